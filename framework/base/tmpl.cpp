// Template variables, placeholder expansion and string resources.
#include "framework/base/tmpl.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/base/appval.h"
#include "framework/base/bytes.h"
#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

// The variable table; a deque keeps the address of every row stable while the table grows.
std::unique_ptr<std::deque<TemplateVar>> g_vars;

// The shape of the table, for the rows that a TemplateText keeps: the version grows with every row
// added and at every clear; a row found stays valid until the next clear, a name not found until
// the next row.
std::uint64_t g_version = 1;
std::uint64_t g_cleared_at = 1;

// A name's key as lookups compare it: its first kTemplateNameMax characters with ASCII letters in
// lower case, zero-filled to three words, and a hash of the words. The words are made eight
// characters at a time, so that the sets of a writer (a dozen or more per object) cost little.
constexpr int kKeyWords = 3;
static_assert(kKeyWords * 8 >= kTemplateNameMax);

struct IndexKey {
    std::uint64_t words[kKeyWords] = {};
    std::uint32_t hash;
    explicit IndexKey(const char* name) {
        std::memcpy(words, name, strnlen(name, kTemplateNameMax));
        std::uint64_t h = 0;
        for (std::uint64_t& word : words) {
            word = bytes::lower_ascii(word);
            h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
        }
        hash = static_cast<std::uint32_t>(h >> 32);
    }
    // The zero filling makes equal words equal keys: a name holds no zero.
    bool operator==(const IndexKey& other) const {
        return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2];
    }
};

// The rows by key, open-addressed: every set and every placeholder of an expansion finds its row
// without a walk of the whole table and without an allocation. Rows are never removed one by one.
// Side by side, a std::unordered_map of the folded names in its place made the generators' model
// load about a tenth slower; tests/framework/base/tmpl_test.cpp checks the rows found against a
// plain map.
class VarIndex {
public:
    TemplateVar* find(const IndexKey& key) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = key.hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.var == nullptr) return nullptr;
            if (slot.key.hash == key.hash && slot.key == key) return slot.var;
        }
    }
    // Adds a row for a key not in the index (may throw std::bad_alloc).
    void add(const IndexKey& key, TemplateVar* var) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        place(key, var);
        ++count_;
    }
    void clear() {
        slots_.clear();
        mask_ = count_ = 0;
    }

private:
    struct Slot {
        TemplateVar* var = nullptr;  // null: free
        IndexKey key{""};
    };
    void place(const IndexKey& key, TemplateVar* var) {
        std::size_t i = key.hash & mask_;
        while (slots_[i].var != nullptr) i = (i + 1) & mask_;
        slots_[i].var = var;
        slots_[i].key = key;
    }
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old)
            if (slot.var != nullptr) place(slot.key, slot.var);
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;  // slots minus 1 (a power of two)
    std::size_t count_ = 0;
};
VarIndex g_index;

// Set to 1 at the start of each expansion, 0 when an optional variable was unknown or empty.
int g_expand_complete = 1;

constexpr int kPieceSize = 512;
constexpr int kPieceFlushAt = 496;
constexpr int kWidthMax = 30;

// Copies a std::string into a new block.
char* to_mem_text(const std::string& s) {
    auto* out = static_cast<char*>(mem_alloc(static_cast<DWORD>(s.size() + 1)));
    if (out) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// The length of the row's text (kept in a byte) for copies and clearing.
std::size_t text_length_of(const TemplateVar& v) { return v.text_length; }

// The value of the row as text ("%d", "%ld", "%f", the character or the text), appended.
void append_value(const TemplateVar& v, std::string& out) {
    char buf[16];  // a 32-bit integer in decimal, as "%d" writes it
    std::to_chars_result made{buf, {}};
    switch (v.type) {
        case TV_SHORT: made = std::to_chars(buf, buf + sizeof buf, v.value.s); break;
        case TV_INT:
        case TV_INT32:
        case TV_LONG: made = std::to_chars(buf, buf + sizeof buf, v.value.i); break;
        case TV_FLOAT:
        case TV_DOUBLE: {
            // "%f" of a huge value is long: give it the room it needs.
            const double d = v.type == TV_FLOAT ? static_cast<double>(v.value.f) : v.value.d;
            const std::size_t at = out.size();
            const int need = std::snprintf(nullptr, 0, "%f", d);
            out.resize(at + static_cast<std::size_t>(need) + 1);
            std::snprintf(out.data() + at, static_cast<std::size_t>(need) + 1, "%f", d);
            out.resize(at + static_cast<std::size_t>(need));
            return;
        }
        case TV_CHAR:
            if (v.value.c != '\0') out += v.value.c;
            return;
        default: out.append(v.value.text, text_length_of(v)); return;
    }
    out.append(buf, made.ptr);
}

// Splits a placeholder into its options and the variable name.
std::string parse_placeholder(std::string name, TemplateText::Piece& opt) {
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

// Inserts the value of one placeholder (its row, or null for an unknown name). Answers false when
// an optional variable ends the whole expansion.
bool insert_value(const TemplateText::Piece& opt, const TemplateVar* v, std::string& out) {
    if (!v) return !opt.optional;
    const bool plain = !opt.width && !opt.quote && !opt.justify && !opt.trim && !opt.letter_case;
    if (plain) {
        const std::size_t at = out.size();
        append_value(*v, out);
        return !opt.optional || out.size() != at;
    }
    std::string value;
    append_value(*v, value);
    if (opt.optional && value.empty()) return false;
    if (opt.width || opt.quote || opt.justify || opt.trim) value.resize(std::strlen(str_trim(value.data())));
    int pad = 0;
    if (opt.width) {
        const int len = static_cast<int>(value.size());
        if (len > opt.width)
            value.resize(static_cast<std::size_t>(opt.width));
        else if (opt.justify)
            pad = opt.width - len;
    }
    if (opt.letter_case == 1) str_upper_folded(value.data());
    if (opt.letter_case == 2) str_lower(value.data());

    if (opt.quote) out += opt.quote;
    out += value;
    if (opt.quote) out += opt.quote;
    out.append(static_cast<std::size_t>(pad), ' ');
    return true;
}

// Walks the text as an expansion reads it, handing its literal characters to sink.text and each
// placeholder's inside (between its two '%') to sink.placeholder, which answers false to end the
// walk (an optional variable that empties the result). Answers false when the walk was ended.
template <typename Sink>
bool walk_text(const char* text, Sink& sink) {
    bool open = false;  // a placeholder name is being collected
    std::string name;
    char prev = '\0';
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c != '%') {
            if (!open) {
                sink.text(c);
            } else if (name.size() < static_cast<std::size_t>(kTemplateNameMax)) {
                name += c;
            } else {
                // Too long to be a name: everything collected goes out as it stands.
                sink.text('%');
                sink.text(name);
                sink.text(c);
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
            sink.text('%');
            continue;
        }
        prev = '%';
        if (!open) {
            open = true;
            continue;
        }
        if (name.find(' ') != std::string::npos) {
            // Not a placeholder: copied as text, and this '%' opens a new name at once.
            sink.text('%');
            sink.text(name);
            name.clear();
            continue;
        }
        open = false;
        if (!sink.placeholder(name)) return false;
        name.clear();
        prev = '\0';
    }
    if (open) {
        sink.text('%');
        sink.text(name);
    }
    return true;
}

// Expands as it walks: one expansion of a text.
struct ExpandingSink {
    std::string& out;
    void text(char c) { out += c; }
    void text(const std::string& s) { out += s; }
    bool placeholder(const std::string& inside) {
        TemplateText::Piece opt;
        const std::string name = parse_placeholder(inside, opt);
        return insert_value(opt, name.empty() ? nullptr : tmpl_find_var(name.c_str()), out);
    }
};

// Records the pieces of a TemplateText.
struct RecordingSink {
    std::vector<TemplateText::Piece>& pieces;
    TemplateText::Piece& run() {
        if (pieces.empty() || pieces.back().placeholder) pieces.emplace_back();
        return pieces.back();
    }
    void text(char c) { run().literal += c; }
    void text(const std::string& s) { run().literal += s; }
    bool placeholder(const std::string& inside) {
        TemplateText::Piece piece;
        piece.literal = parse_placeholder(inside, piece);
        piece.placeholder = true;
        piece.plain = !piece.width && !piece.quote && !piece.justify && !piece.trim && !piece.letter_case;
        pieces.push_back(std::move(piece));
        return true;
    }
};

}  // namespace

// ---- Variables -------------------------------------------------------------------------------

TemplateVar* tmpl_find_var(const char* name) {
    if (!name || !g_vars) return nullptr;
    return g_index.find(IndexKey(name));
}

void* tmpl_var_value(const char* name, int* type) {
    TemplateVar* v = tmpl_find_var(name);
    if (type) *type = v ? v->type : 0;
    return v ? static_cast<void*>(&v->value) : nullptr;
}

namespace {

// Copies the value into the row by its type (a text up to 160 characters). The value area is
// kept cleared past the value, so that a set clears only what the former value used.
[[gnu::always_inline]] inline void store_value(TemplateVar* v, int type, const void* value) {
    const std::size_t used = v->type == TV_TEXT ? text_length_of(*v) : sizeof v->value.d;
    v->type = static_cast<std::int16_t>(type);
    if (type != TV_TEXT) {
        std::memset(&v->value, 0, std::max(used, sizeof v->value.d));
        v->text_length = 0;
    }
    switch (type) {
        case TV_SHORT: std::memcpy(&v->value.s, value, sizeof v->value.s); break;
        case TV_INT:
        case TV_LONG:
        case TV_INT32: std::memcpy(&v->value.i, value, sizeof v->value.i); break;
        case TV_FLOAT: std::memcpy(&v->value.f, value, sizeof v->value.f); break;
        case TV_DOUBLE: std::memcpy(&v->value.d, value, sizeof v->value.d); break;
        case TV_CHAR: v->value.c = *static_cast<const char*>(value); break;
        case TV_TEXT: {
            const std::size_t len = strnlen(static_cast<const char*>(value), kTemplateTextMax);
            std::memmove(v->value.text, value, len);
            if (used > len) std::memset(v->value.text + len, 0, used - len);
            v->text_length = static_cast<std::uint8_t>(len);
            break;
        }
    }
}

}  // namespace

int TemplateName::set(int type, const void* value) const {
    if (!name_ || !value || type < TV_SHORT || type > TV_TEXT) return 0;
    if (var_ == nullptr || seen_ < g_cleared_at) {
        if (!tmpl_set_var(name_, type, value)) return 0;
        var_ = tmpl_find_var(name_);
        seen_ = g_version;
        return 1;
    }
    store_value(var_, type, value);
    return 1;
}

namespace {

// A new, empty row for the name; null (after the box) when the table cannot grow. Apart from the
// sets of known names, which need no room saved for it.
[[gnu::noinline]] TemplateVar* add_var(const char* name) {
    TemplateVar* v = nullptr;
    try {
        if (!g_vars) g_vars = std::make_unique<std::deque<TemplateVar>>();
        v = &g_vars->emplace_back();
        g_index.add(IndexKey(name), v);
    } catch (const std::bad_alloc&) {
        msg_out_of_memory();
        return nullptr;
    }
    ++g_version;
    std::memset(v, 0, sizeof *v);
    str_copy_n(v->name, name, kTemplateNameMax);
    v->name[kTemplateNameMax] = '\0';
    return v;
}

}  // namespace

int tmpl_set_var(const char* name, int type, const void* value) {
    if (!name || !value || type < TV_SHORT || type > TV_TEXT) return 0;
    TemplateVar* v = tmpl_find_var(name);
    if (!v && !(v = add_var(name))) return 0;
    store_value(v, type, value);
    return 1;
}

char* tmpl_var_text(const char* name) {
    const TemplateVar* v = tmpl_find_var(name);
    if (!v) return nullptr;
    std::string text;
    try {
        append_value(*v, text);
    } catch (const std::bad_alloc&) {
        msg_out_of_memory();
        return nullptr;
    }
    return to_mem_text(text);
}

int tmpl_clear_vars() {
    g_vars.reset();
    g_index.clear();
    g_cleared_at = ++g_version;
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
        ExpandingSink sink{out};
        if (!walk_text(text, sink)) {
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

TemplateText::TemplateText(const char* text) : text_(text != nullptr ? text : "") {
    RecordingSink sink{pieces_};
    walk_text(text_.c_str(), sink);
}

bool TemplateText::expand(std::string& out) const {
    out.clear();
    g_expand_complete = 1;
    for (const Piece& piece : pieces_) {
        if (!piece.placeholder) {
            out += piece.literal;
            continue;
        }
        const bool known = piece.var != nullptr ? piece.seen >= g_cleared_at : piece.seen == g_version;
        if (!known) {
            piece.var = piece.literal.empty() ? nullptr : tmpl_find_var(piece.literal.c_str());
            piece.seen = g_version;
        }
        // Most placeholders of a line template are plain texts: appended here as they stand.
        const TemplateVar* v = piece.var;
        if (piece.plain && v != nullptr && v->type == TV_TEXT && (v->text_length > 0 || !piece.optional)) {
            out.append(v->value.text, text_length_of(*v));
            continue;
        }
        if (!insert_value(piece, v, out)) {
            g_expand_complete = 0;
            out.clear();
            return true;
        }
    }
    // A text that produced nothing at all (only unknown variables) gives nothing.
    return !out.empty() || text_.empty();
}

// ---- String resources ------------------------------------------------------------------------

namespace {

void resource_missing_box(const char* format, UINT id) {
    char text[64];
    std::snprintf(text, sizeof text, format, id);
    MessageBoxA(0, text, "Error", MB_OK);
}

}  // namespace

namespace {

// Loads the string resource into buf (kPieceSize bytes); its length, or 0 after the box when it is
// missing.
int load_string(UINT id, char* buf) {
    const int len = LoadStringA(app_instance(), id, buf, kPieceSize);
    if (len <= 0) resource_missing_box("String #%u not found !", id);
    return len > 0 ? len : 0;
}

// The string resources expanded so far, parsed once: the messages and lines that a run expands
// again and again. An entry is used only while the resource still holds the text it was made of.
// Made once and never destroyed, so that a message at the program's end still finds it.
struct ParsedResources {
    std::unordered_map<UINT, TemplateText> texts;
    std::string expanded;  // the last expansion, kept for its room
};
ParsedResources& parsed_resources() {
    static ParsedResources& parsed = *new ParsedResources;
    return parsed;
}

}  // namespace

char* res_load_string(UINT id) {
    char buf[kPieceSize] = {};
    const int len = load_string(id, buf);
    if (len == 0) return nullptr;
    auto* out = static_cast<char*>(mem_alloc(static_cast<DWORD>(len + 1)));
    if (out) std::memcpy(out, buf, static_cast<std::size_t>(len) + 1);
    return out;
}

char* res_load_expanded(UINT id) {
    char buf[kPieceSize] = {};
    if (load_string(id, buf) == 0) return nullptr;
    // What tmpl_expand makes of the loaded text, through the text parsed at its first use.
    ParsedResources& parsed = parsed_resources();
    try {
        auto found = parsed.texts.find(id);
        if (found == parsed.texts.end() || found->second.text() != std::string_view(buf))
            found = parsed.texts.insert_or_assign(id, TemplateText(buf)).first;
        // A text whose expansion gives nothing stands as it is.
        if (!found->second.expand(parsed.expanded)) return to_mem_text(found->second.text());
    } catch (const std::bad_alloc&) {
        msg_out_of_memory();
        return nullptr;
    }
    return to_mem_text(parsed.expanded);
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
