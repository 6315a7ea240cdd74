// What the Uniface generator's writers share: the CIF output (the kit's writer), the UN_ attribute
// lookups of a table, column or domain, and what one run finds once for all its records.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/gen/kit/attributes.h"
#include "app/gen/kit/output_writer.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/bytes.h"
#include "framework/base/stream.h"
#include "framework/base/tmpl.h"

struct Stream;

namespace unf {

// CIF records are written through the kit's writer, in the Windows character set without OEM
// conversion: every piece closed by end() follows the line rule (252 characters, CR and LF of a
// model text made blanks), so that no model text ends a record early or starts a forged one.
using CifOut = gen::OutputWriter;

// A short literal of a record head is kept in a block of this many bytes and copied whole.
inline constexpr std::size_t kShortLit = 16;

// The field being described: a column, or a domain when the column is null.
struct Field {
    PdmColumn* column;
    PdmDomain* domain;
    std::int32_t class_id() const { return column != nullptr ? PDM_CLASS_COLUMN : PDM_CLASS_DOMAIN; }
    PdmObject* object() const { return column != nullptr ? static_cast<PdmObject*>(column) : domain; }
    PdmDataType& type() const { return column != nullptr ? column->type : domain->type; }
    bool valid() const { return column != nullptr || domain != nullptr; }
};

// The UN_ extended attributes that the writers ask for, by handle.
enum class Un : int {
    InDatabase, FieldDataPacking, DBMS, NumberOfOccMax, NumberOfOccMin, Update, FixedLengthOfOccurence,
    EntityFixedLength, DataType, DisplayEditPrompt, AutoJump, EntryFormat, FieldLengthMin, FieldLengthMax,
    Overstrike, DeleteControl, DeleteLeadingControl, DeleteLeadingSpaces, DeleteLeadingZeroes,
    DeleteTextControl, DeleteTrailingControl, BracketMatchCheck, CharactersAllowed, CheckDigitModulo,
    ReplaceSpaces, AllowedBold, AllowedItalic, AllowedUnderline, Alignment, CursorVideo, VideoBlink,
    VideoBorderLines, VideoBright, VideoInverse, VideoUnderline,
    count,
};

// A template variable that the writers set for every record while only an expansion reads it: a
// set keeps the parts of the value by address, and store() puts the value into the variable table
// only when an expansion may read it (see Lookups::store_vars). The parts must stay valid until
// then. A record head made by Lookups::head reads the value directly.
// A part of a run variable's value: a text field of the model or a literal, with the characters
// it can hold.
struct VarPart {
    const char* text = "";
    std::size_t max = 0;
    constexpr VarPart() = default;
    template <std::size_t N>
    constexpr VarPart(const char (&field)[N]) : text(field), max(N - 1) {}  // NOLINT: a field is a part
};

class RunVar {
public:
    explicit RunVar(const char* name) : name_(name) {}
    const char* name() const { return name_.name(); }
    void set(VarPart a) {
        parts_[0] = a;
        count_ = 1;
        short_ = a.max <= kTextMax;
        is_number_ = false;
        dirty_ = true;
    }
    void set(VarPart a, VarPart b, VarPart c = {}, VarPart d = {}) {
        parts_ = {a, b, c, d};
        count_ = d.max != 0 ? 4 : c.max != 0 ? 3 : 2;
        short_ = a.max + b.max + c.max + d.max <= kTextMax;
        is_number_ = false;
        dirty_ = true;
    }
    // A value that stays for the whole run, set before the first record: the heads take it as
    // literal text.
    void set_fixed(VarPart a) {
        set(a);
        fixed_ = true;
    }
    bool fixed() const { return fixed_; }
    // The value as a text (what store() puts into the table).
    std::string value() const;
    void set_number(long value) {
        number_ = value;
        is_number_ = true;
        dirty_ = true;
    }
    // Appends the value as the table gives it back: a text cut at its 160 characters, a number as
    // the 32 bits that a long variable keeps.
    void append_to(CifOut& out) const { out.advance(write_to(out.reserve(kRoom))); }
    // The same written at `to`, which has room for kRoom bytes; the length written.
    static constexpr std::size_t kTextMax = kTemplateTextMax;
    static constexpr std::size_t kRoom = kTextMax + 1;
    std::size_t write_to(char* to) const {
        if (is_number_) [[unlikely]]
            return write_number(to);
        // Each part is copied as a field of at most the characters left (copy_text may fill one
        // byte more), so that the whole value has room at once; parts that cannot reach the
        // limit together are copied whole.
        std::size_t size = 0;
        if (short_) {
            for (std::size_t i = 0; i < count_; ++i) size += bytes::copy_line_text(to + size, parts_[i].text, parts_[i].max);
            return size;
        }
        for (std::size_t i = 0; i < count_; ++i)
            size += bytes::copy_line_text(to + size, parts_[i].text, std::min(parts_[i].max, kTextMax - size));
        return size;
    }
    void store();

private:
    std::size_t write_number(char* to) const;

    TemplateName name_;
    std::array<VarPart, 4> parts_{};
    std::size_t count_ = 1;  // of the parts in use
    bool short_ = true;      // the parts cannot hold more than kTemplateTextMax characters together
    bool fixed_ = false;
    long number_ = 0;
    bool is_number_ = false;
    bool dirty_ = false;
};

// The variables that the writers set per record, by handle.
enum class Var : int {
    ModCode, DomnCode, EnttCode, RlshCode, ColnCode, IndxCode, TableName, TableCode, TableLabel, ColumnName,
    ColumnCode, ColumnLabel, SeqNo, Format,
    count,
};

// What one CIF run looks up for every object: the attributes, each found once in its class and
// then asked by object in constant time, and the string resources, each loaded and parsed once
// and filled anew for every record. Outside a run the writers look up as they are asked.
class Lookups {
public:
    explicit Lookups(const PdmModel* model);
    ~Lookups();
    Lookups(const Lookups&) = delete;
    Lookups& operator=(const Lookups&) = delete;

    // The run's lookups, or null outside a run.
    static Lookups* current() { return current_; }
    std::optional<std::string> attr(std::int32_t class_id, Un name, const PdmObject* object) const {
        const int row = class_row(class_id);
        if (row < 0) return other_class(class_id, name, object);
        const GenAttrs::Attribute& handle = *handles_[row][static_cast<int>(name)];
        // Most models define few of the attributes: those give nothing at once.
        if (handle.definition == nullptr) return std::nullopt;
        return attrs_.get(handle, object, true);
    }
    // False when the model defines none of the UN_ attributes for the class: every lookup of
    // them gives nothing, and the writers skip them all.
    bool any(std::int32_t class_id) const {
        const int row = class_row(class_id);
        return row < 0 || any_[row];
    }
    // The string resource expanded; its text unexpanded when the expansion made nothing. Stores
    // the run's variables first.
    const std::string& resource(UINT id);
    // The string resource expanded as one piece of out, as resource(id) followed by out << would
    // give it; the length before the piece was cut. Heads whose placeholders all name run
    // variables are filled from those directly; a record head (a variable between two short
    // literals) at once.
    std::size_t head(CifOut& out, UINT id) {
        // A run uses a handful of heads, mostly the same one several times in a row: the last one
        // is looked at first, then along them, which is quicker than a hash.
        if (last_head_ >= heads_.size() || heads_[last_head_].first != id) {
            last_head_ = 0;
            while (last_head_ < heads_.size() && heads_[last_head_].first != id) ++last_head_;
            if (last_head_ == heads_.size()) return new_head(out, id);
        }
        const Head& h = heads_[last_head_].second;
        if (h.one_var < 0) return head_pieces(out, id, h);
        // At most 16 + 160 + 16 characters, below a line's 252: never cut, and every part clean.
        static_assert(2 * kShortLit + RunVar::kRoom <= STREAM_LINE_MAX);
        char* const to = out.reserve(2 * kShortLit + RunVar::kRoom);
        std::memcpy(to, h.before, kShortLit);
        std::size_t size = h.before_size;
        size += vars_[static_cast<std::size_t>(h.one_var)].write_to(to + size);
        std::memcpy(to + size, h.after, kShortLit);
        size += h.after_size;
        out.advance(size);
        return size;
    }

    RunVar& var(Var v) { return vars_[static_cast<int>(v)]; }
    // Stores every variable set since its last store: before any expansion other than a head,
    // and at the end of the run, so that the table holds what setting every value at once gives.
    void store_vars() {
        for (RunVar& v : vars_) v.store();
    }

private:
    static int class_row(std::int32_t class_id) {
        return class_id == PDM_CLASS_TABLE ? 0 : class_id == PDM_CLASS_COLUMN ? 1 : class_id == PDM_CLASS_DOMAIN ? 2 : -1;
    }
    std::optional<std::string> other_class(std::int32_t class_id, Un name, const PdmObject* object) const;
    const TemplateText& text_of(UINT id);

    // A head cut into literal runs and run variables; `simple` false when it holds anything else.
    struct Head {
        struct Piece {
            std::string literal;
            int var = -1;  // a Var, or -1 for a literal run
            char block[kShortLit] = {};  // a short literal, for the heads of one variable
        };
        bool simple = false;
        std::vector<Piece> pieces;
        // A variable between two literals of at most kShortLit characters, not both empty: the
        // variable, else -1; the literals as blocks for one move each.
        int one_var = -1;
        std::uint8_t before_size = 0;
        std::uint8_t after_size = 0;
        char before[kShortLit] = {};
        char after[kShortLit] = {};
    };
    Head parse_head(const std::string& text) const;
    std::size_t new_head(CifOut& out, UINT id);
    std::size_t head_pieces(CifOut& out, UINT id, const Head& head);

    static inline Lookups* current_ = nullptr;
    mutable GenAttrs attrs_;
    static constexpr int kClasses = 3;  // tables, columns, domains
    const GenAttrs::Attribute* handles_[kClasses][static_cast<int>(Un::count)] = {};
    bool any_[kClasses] = {};
    std::unordered_map<UINT, TemplateText> templates_;
    std::vector<std::pair<UINT, Head>> heads_;
    std::size_t last_head_ = 0;  // in heads_, the one asked for last
    std::string expansion_;
    std::array<RunVar, static_cast<int>(Var::count)> vars_;
};

// The attribute of the object in its class (constants mapped) when it has a value.
std::optional<std::string> attr_outside_run(std::int32_t class_id, Un name, const PdmObject* object);
inline std::optional<std::string> attr(std::int32_t class_id, Un name, const PdmObject* object) {
    if (const Lookups* run = Lookups::current()) return run->attr(class_id, name, object);
    return attr_outside_run(class_id, name, object);
}
// False only when a run knows that the class has none of the UN_ attributes.
inline bool any_attr(std::int32_t class_id) {
    const Lookups* run = Lookups::current();
    return run == nullptr || run->any(class_id);
}
// The three answers of a TRUE/FALSE attribute: compared exactly, as the attributes are defined.
enum class Flag { none, yes, no };
Flag flag(std::int32_t class_id, Un name, const PdmObject* object);
// The string resource expanded, as res_load_expanded gives it.
std::string resource(UINT id);
// Sets a per-record variable: kept by the run, else stored at once.
void set_var_outside_run(Var v, VarPart value);
inline void set_run_var(Var v, VarPart value) {
    if (Lookups* run = Lookups::current()) run->var(v).set(value);
    else set_var_outside_run(v, value);
}
// Stores the run's variables before an expansion that may read them (none outside a run).
void store_vars();

// The pieces of domain and field records (unf_fields.cpp), written into out as the gen_unf_write_*
// functions write them into a stream.
// The type table's codes of a data type (gen_unf_type_code, gen_unf_interface_code), found once.
struct TypeCodes {
    int type;
    int interface;
};
using DataTypeText = decltype(PdmDataType::data_type);
TypeCodes type_codes(const DataTypeText& data_type);
// The pieces of a domain or field record after its head: " #D ", type, interface, syntax and
// layout.
void put_field_pieces(CifOut& out, const Field& f, const TypeCodes& codes);
void put_type(CifOut& out, const Field& f, const TypeCodes& codes);
void put_interface(CifOut& out, const Field& f, const TypeCodes& codes);
void put_syntax(CifOut& out, const Field& f);
void put_layout(CifOut& out, const Field& f);
void put_checks_of(CifOut& out, const Field& f);
// The check trigger; most fields have no range and no values, and no trigger.
inline void put_checks(CifOut& out, const Field& f) {
    const PdmDataType& t = f.type();
    if (t.low_value[0] == '\0' && t.high_value[0] == '\0' && t.values == 0) return;
    put_checks_of(out, f);
}

}  // namespace unf
