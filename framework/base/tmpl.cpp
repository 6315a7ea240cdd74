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

#include "framework/base/appval.h"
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

// A name's key as lookups compare it: its first kTemplateNameMax characters, ASCII letters in
// lower case, and a hash of them (FNV-1a), made on the stack as the name is read.
struct IndexKey {
    char text[kTemplateNameMax];
    std::uint32_t size = 0;
    std::uint32_t hash = 2166136261u;
    explicit IndexKey(const char* name) {
        for (; size < static_cast<std::uint32_t>(kTemplateNameMax) && name[size] != '\0'; ++size) {
            const char c = name[size];
            text[size] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            hash = (hash ^ static_cast<unsigned char>(text[size])) * 16777619u;
        }
    }
};

// The rows by key, open-addressed: every set and every placeholder of an expansion finds its row
// without a walk of the whole table and without an allocation. Rows are never removed one by one.
class VarIndex {
public:
    TemplateVar* find(const IndexKey& key) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = key.hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.var == nullptr) return nullptr;
            if (slot.hash == key.hash && slot.size == key.size && std::memcmp(slot.key, key.text, key.size) == 0)
                return slot.var;
        }
    }
    // Adds a row for a key not in the index (may throw std::bad_alloc).
    void add(const IndexKey& key, TemplateVar* var) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        place(key.hash, key.size, key.text, var);
        ++count_;
    }
    void clear() {
        slots_.clear();
        mask_ = count_ = 0;
    }

private:
    struct Slot {
        TemplateVar* var = nullptr;  // null: free
        std::uint32_t hash = 0;
        std::uint32_t size = 0;
        char key[kTemplateNameMax];
    };
    std::size_t mask() const { return mask_; }
    void place(std::uint32_t hash, std::uint32_t size, const char* text, TemplateVar* var) {
        std::size_t i = hash & mask();
        while (slots_[i].var != nullptr) i = (i + 1) & mask();
        Slot& slot = slots_[i];
        slot.var = var;
        slot.hash = hash;
        slot.size = size;
        std::memcpy(slot.key, text, size);
    }
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old)
            if (slot.var != nullptr) place(slot.hash, slot.size, slot.key, slot.var);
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
        default: out.append(v.value.text, strnlen(v.value.text, sizeof v.value.text)); return;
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
// kept cleared past the value, so that a text clears only what the former value used.
void store_value(TemplateVar* v, int type, const void* value) {
    const std::size_t used = v->type == TV_TEXT ? strnlen(v->value.text, sizeof v->value.text) : sizeof v->value.d;
    v->type = static_cast<std::int16_t>(type);
    if (type != TV_TEXT) std::memset(&v->value, 0, sizeof v->value);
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

int tmpl_set_var(const char* name, int type, const void* value) {
    if (!name || !value || type < TV_SHORT || type > TV_TEXT) return 0;
    TemplateVar* v = tmpl_find_var(name);
    if (!v) {
        try {
            if (!g_vars) g_vars = std::make_unique<std::deque<TemplateVar>>();
            v = &g_vars->emplace_back();
            g_index.add(IndexKey(name), v);
        } catch (const std::bad_alloc&) {
            msg_out_of_memory();
            return 0;
        }
        ++g_version;
        std::memset(v, 0, sizeof *v);
        str_copy_n(v->name, name, kTemplateNameMax);
        v->name[kTemplateNameMax] = '\0';
    }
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
        if (!insert_value(piece, piece.var, out)) {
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
