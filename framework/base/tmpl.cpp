// Template variables, placeholder expansion and string resources.
#include "framework/base/tmpl.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "framework/base/appval.h"
#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

// The variable table; a deque keeps the address of every row stable while the table grows.
std::unique_ptr<std::deque<TemplateVar>> g_vars;
// The rows by name as lookups compare it (its first kTemplateNameMax characters, ASCII letters in
// lower case): every set and every placeholder of an expansion finds its row without a walk of
// the whole table.
std::unordered_map<std::string, TemplateVar*> g_index;

std::string index_key(const char* name) {
    std::string key(name, strnlen(name, kTemplateNameMax));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Set to 1 at the start of each expansion, 0 when an optional variable was unknown or empty.
int g_expand_complete = 1;

constexpr int kPieceSize = 512;
constexpr int kPieceFlushAt = 496;
constexpr int kWidthMax = 30;

// A text owned by this module that came from mem_alloc.
struct MemText {
    char* p = nullptr;
    explicit MemText(char* text) : p(text) {}
    MemText(const MemText&) = delete;
    MemText& operator=(const MemText&) = delete;
    ~MemText() { mem_free(p); }
};

// Copies a std::string into a new block.
char* to_mem_text(const std::string& s) {
    auto* out = static_cast<char*>(mem_alloc(static_cast<DWORD>(s.size() + 1)));
    if (out) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// What a placeholder's options ask for.
struct PlaceholderOptions {
    bool optional = false;
    int width = 0;  // 0: none
    char quote = '\0';
    bool justify = false;
    bool trim = false;
    int letter_case = 0;  // 1 upper, 2 lower
};

// Splits a placeholder into its options and the variable name.
std::string parse_placeholder(std::string name, PlaceholderOptions& opt) {
    if (!name.empty() && name[0] == '?') {
        opt.optional = true;
        name.erase(0, 1);
    }
    if (name.empty() || name[0] != '.') return name;

    const std::size_t colon = name.find(':');
    const std::string options = name.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    int width = -1;
    bool in_digits = false;
    for (const char c : options) {
        if (c >= '0' && c <= '9') {
            // A new run of digits replaces the width of an earlier one.
            width = (in_digits ? width * 10 : 0) + (c - '0');
            if (width > 1000) width = 1000;
            in_digits = true;
            continue;
        }
        in_digits = false;
        switch (c) {
            case '\'':
            case '"': opt.quote = c; break;
            case '?': opt.optional = true; break;
            case 'J':
            case 'j': opt.justify = true; break;
            case 'T':
            case 't': opt.trim = true; break;
            case 'U':
            case 'u': opt.letter_case = 1; break;
            case 'L':
            case 'l': opt.letter_case = 2; break;
            default: break;  // '.' separates options; anything else is ignored
        }
    }
    opt.width = width < 0 ? 0 : (width > kWidthMax ? kWidthMax : width);
    return colon == std::string::npos ? std::string() : name.substr(colon + 1);
}

// Replaces one placeholder. Answers false when an optional variable ends the whole expansion.
bool replace_placeholder(const std::string& placeholder, std::string& out) {
    PlaceholderOptions opt;
    const std::string name = parse_placeholder(placeholder, opt);
    MemText value(name.empty() ? nullptr : tmpl_var_text(name.c_str()));
    if (opt.optional && (!value.p || !*value.p)) return false;
    if (!value.p) return true;

    if (opt.width || opt.quote || opt.justify || opt.trim) str_trim(value.p);
    int pad = 0;
    if (opt.width) {
        const int len = str_length(value.p);
        if (len > opt.width)
            str_cut(value.p, opt.width);
        else if (opt.justify)
            pad = opt.width - len;
    }
    if (opt.letter_case == 1) str_upper_folded(value.p);
    if (opt.letter_case == 2) str_lower(value.p);

    if (opt.quote) out += opt.quote;
    out += value.p;
    if (opt.quote) out += opt.quote;
    out.append(static_cast<std::size_t>(pad), ' ');
    return true;
}

// The expansion proper. Answers false when an optional variable emptied the result.
bool expand_into(const char* text, std::string& out) {
    bool open = false;  // a placeholder name is being collected
    std::string name;
    char prev = '\0';
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c != '%') {
            if (!open) {
                out += c;
            } else if (name.size() < static_cast<std::size_t>(kTemplateNameMax)) {
                name += c;
            } else {
                // Too long to be a name: everything collected goes out as it stands.
                out += '%';
                out += name;
                out += c;
                open = false;
                name.clear();
            }
            prev = c;
            continue;
        }
        if (prev == '%') {
            // "%%": one percent sign; an open name is dropped.
            open = false;
            name.clear();
            out += '%';
            continue;
        }
        prev = '%';
        if (!open) {
            open = true;
            continue;
        }
        if (name.find(' ') != std::string::npos) {
            // Not a placeholder: copied as text, and this '%' opens a new name at once.
            out += '%';
            out += name;
            name.clear();
            continue;
        }
        open = false;
        if (!replace_placeholder(name, out)) return false;
        name.clear();
        prev = '\0';
    }
    if (open) {
        out += '%';
        out += name;
    }
    return true;
}

}  // namespace

// ---- Variables -------------------------------------------------------------------------------

TemplateVar* tmpl_find_var(const char* name) {
    if (!name || !g_vars) return nullptr;
    const auto found = g_index.find(index_key(name));
    return found != g_index.end() ? found->second : nullptr;
}

void* tmpl_var_value(const char* name, int* type) {
    TemplateVar* v = tmpl_find_var(name);
    if (type) *type = v ? v->type : 0;
    return v ? static_cast<void*>(&v->value) : nullptr;
}

int tmpl_set_var(const char* name, int type, const void* value) {
    if (!name || !value || type < TV_SHORT || type > TV_TEXT) return 0;
    TemplateVar* v = tmpl_find_var(name);
    if (!v) {
        try {
            if (!g_vars) g_vars = std::make_unique<std::deque<TemplateVar>>();
            v = &g_vars->emplace_back();
            g_index[index_key(name)] = v;
        } catch (const std::bad_alloc&) {
            msg_out_of_memory();
            return 0;
        }
        std::memset(v, 0, sizeof *v);
        str_copy_n(v->name, name, kTemplateNameMax);
        v->name[kTemplateNameMax] = '\0';
    }
    v->type = static_cast<std::int16_t>(type);
    std::memset(&v->value, 0, sizeof v->value);
    switch (type) {
        case TV_SHORT: std::memcpy(&v->value.s, value, sizeof v->value.s); break;
        case TV_INT:
        case TV_LONG:
        case TV_INT32: std::memcpy(&v->value.i, value, sizeof v->value.i); break;
        case TV_FLOAT: std::memcpy(&v->value.f, value, sizeof v->value.f); break;
        case TV_DOUBLE: std::memcpy(&v->value.d, value, sizeof v->value.d); break;
        case TV_CHAR: v->value.c = *static_cast<const char*>(value); break;
        case TV_TEXT:
            str_copy_n(v->value.text, static_cast<const char*>(value), kTemplateTextMax);
            v->value.text[kTemplateTextMax] = '\0';
            break;
    }
    return 1;
}

char* tmpl_var_text(const char* name) {
    const TemplateVar* v = tmpl_find_var(name);
    if (!v) return nullptr;
    char buf[kTemplateTextMax + 64];
    switch (v->type) {
        case TV_SHORT: std::snprintf(buf, sizeof buf, "%d", v->value.s); break;
        case TV_INT:
        case TV_INT32: std::snprintf(buf, sizeof buf, "%d", v->value.i); break;
        case TV_LONG: std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(v->value.i)); break;
        case TV_FLOAT: std::snprintf(buf, sizeof buf, "%f", static_cast<double>(v->value.f)); break;
        case TV_DOUBLE: {
            // "%f" of a huge value is long: give it the room it needs.
            const int len = std::snprintf(nullptr, 0, "%f", v->value.d);
            auto* out = static_cast<char*>(mem_alloc(static_cast<DWORD>(len + 1)));
            if (out) std::snprintf(out, static_cast<std::size_t>(len) + 1, "%f", v->value.d);
            return out;
        }
        case TV_CHAR:
            buf[0] = v->value.c;
            buf[1] = '\0';
            break;
        default: str_copy(buf, v->value.text); break;
    }
    auto* out = static_cast<char*>(mem_alloc(static_cast<DWORD>(std::strlen(buf) + 1)));
    if (out) str_copy(out, buf);
    return out;
}

int tmpl_clear_vars() {
    g_vars.reset();
    g_index.clear();
    return 1;
}

// ---- Expansion -------------------------------------------------------------------------------

int tmpl_expand_flush(char** result, char* piece, int room, int force) {
    if (!result || !piece) return 0;
    if (!force && str_length(piece) < kPieceFlushAt - room) return 0;
    *result = str_append_alloc(*result, piece, 0);
    piece[0] = '\0';
    return 1;
}

int tmpl_expand_complete() { return g_expand_complete; }

char* tmpl_expand(const char* text) {
    if (!text) return nullptr;
    g_expand_complete = 1;
    std::string out;
    try {
        out.reserve(kPieceSize);
        if (!expand_into(text, out)) {
            g_expand_complete = 0;
            out.clear();
            return to_mem_text(out);
        }
    } catch (const std::bad_alloc&) {
        msg_out_of_memory();
        return nullptr;
    }
    // A text that produced nothing at all (only unknown variables) gives null.
    if (out.empty() && *text) return nullptr;
    return to_mem_text(out);
}

// ---- String resources ------------------------------------------------------------------------

namespace {

void resource_missing_box(const char* format, UINT id) {
    char text[64];
    std::snprintf(text, sizeof text, format, id);
    MessageBoxA(0, text, "Error", MB_OK);
}

}  // namespace

char* res_load_string(UINT id) {
    char buf[kPieceSize] = {};
    const int len = LoadStringA(app_instance(), id, buf, sizeof buf);
    if (len <= 0) {
        resource_missing_box("String #%u not found !", id);
        return nullptr;
    }
    auto* out = static_cast<char*>(mem_alloc(static_cast<DWORD>(len + 1)));
    if (out) std::memcpy(out, buf, static_cast<std::size_t>(len) + 1);
    return out;
}

char* res_load_expanded(UINT id) {
    char* loaded = res_load_string(id);
    if (!loaded) return nullptr;
    char* expanded = tmpl_expand(loaded);
    if (!expanded) return loaded;
    mem_free(loaded);
    return expanded;
}

char* res_load_long_string(UINT number) {
    const HINSTANCE inst = app_instance();
    const HRSRC res = FindResourceA(inst, MAKEINTRESOURCE(number), "LONGSTRING");
    const HGLOBAL data = res ? LoadResource(inst, res) : 0;
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes) {
        resource_missing_box("Long String #%u not found !", number);
        return nullptr;
    }
    const DWORD size = SizeofResource(inst, res);
    auto* out = static_cast<char*>(mem_alloc(size + 1));
    if (out) std::memcpy(out, bytes, size);
    return out;
}
