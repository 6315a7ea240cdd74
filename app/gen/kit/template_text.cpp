// Template texts and variables of the generators.
#include "app/gen/kit/template_text.h"

#include <cstring>

#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/memory.h"

// Puts std::string in front of the template, string and global memory calls. Texts that the
// template layer allocates go through take_text(), which copies and frees them, and the null
// pointers that set_var() gets become empty texts. gen::expand() keeps "nothing made" apart from
// an empty result, while this function turns both into "".
std::string gen_expand_text(const char* text) { return gen::expand(text != nullptr ? text : "").value_or(""); }

void gen_set_text_var(const char* name, const char* value) { gen::set_var(name, value); }

std::string gen_flatten_text(std::string text, const char* separators) {
    // strchr also finds the terminator of the set, so without the zero test an embedded zero byte
    // would become a blank. The length never changes: with the set ";", "a;b" becomes "a b".
    for (char& c : text)
        if (c == '\r' || c == '\n' || (separators != nullptr && c != '\0' && std::strchr(separators, c) != nullptr))
            c = ' ';
    return text;
}

namespace gen {

std::string file_safe(std::string text) {
    for (char& c : text) {
        // Without the cast, a character above 127 is negative where char is signed, and accented
        // letters would be replaced as control characters.
        if (c == '/' || static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
    }
    return text;
}

std::string lower(std::string text) {
    str_lower(text.data());
    return text;
}

std::string take_text(char* text) {
    // Ownership is taken before the copy, so the block is freed even if building the string
    // throws.
    const MemPtr<> owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

std::optional<std::string> expand(const std::string& text) {
    char* made = tmpl_expand(text.c_str());
    // Tested here because take_text() would turn null into an empty string and lose the
    // difference.
    if (made == nullptr) return std::nullopt;
    return take_text(made);
}

std::string res_expanded(UINT id) { return take_text(res_load_expanded(id)); }

void set_var(const char* name, const std::string& value) { tmpl_set_var(name, TV_TEXT, value.c_str()); }
void set_var(const char* name, const char* value) { tmpl_set_var(name, TV_TEXT, value != nullptr ? value : ""); }
void set_var(const TemplateName& name, const std::string& value) { name.set(TV_TEXT, value.c_str()); }
void set_var(const TemplateName& name, const char* value) { name.set(TV_TEXT, value != nullptr ? value : ""); }

std::string gtext_string(HGLOBAL handle) {
    if (handle == 0) return {};
    const char* p = static_cast<const char*>(GlobalLock(handle));
    // The copy is made while the handle is locked, as the pointer must not be used after the
    // unlock.
    std::string out = p != nullptr ? p : "";
    GlobalUnlock(handle);
    return out;
}

bool starts_with_nocase(const char* text, std::string_view prefix) {
    return text != nullptr && str_compare_n_nocase(text, prefix.data(), static_cast<int>(prefix.size())) == 0;
}

bool equals_nocase(const char* a, const char* b) { return str_compare_nocase(a, b) == 0; }

bool starts_with(const char* text, std::string_view prefix) {
    // strncmp stops at the end of text, so a text shorter than the prefix, "AB" against "ABC",
    // does not match.
    return text != nullptr && std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

}  // namespace gen
