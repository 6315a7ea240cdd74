// What the Uniface generator's writers share: the CIF output, which writes a record line by line
// and stops at the first failed write, the UN_ attribute lookups of a table, column or domain, and
// what one run finds once for all its records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/gen/genattr.h"
#include "app/pdmodel.h"
#include "framework/base/tmpl.h"

struct Stream;

namespace unf {

// The pieces of CIF records, in the Windows character set without OEM conversion. Each piece is
// cut at the line writer's 252 characters; a CR or LF inside a piece becomes a blank, so that no
// model text ends a record early or starts a forged one. A line is gathered and goes to the
// stream whole at its end, before another writer of the stream runs, and at flush(). After a
// failed write nothing more is written (the stream has shown its box once) and ok() stays false.
class CifOut {
public:
    explicit CifOut(Stream* stream) : stream_(stream) {}
    ~CifOut() { flush(); }
    CifOut(const CifOut&) = delete;
    CifOut& operator=(const CifOut&) = delete;
    CifOut& operator<<(const std::string& piece);
    CifOut& eol();
    // Writes what is gathered; ok().
    bool flush();
    // Runs another writer of the same stream (answering 1/0) unless a write failed already.
    template <typename Write>
    CifOut& then(Write write) {
        if (flush()) ok_ = write() != 0;
        return *this;
    }
    bool ok() const { return ok_; }

private:
    Stream* stream_;
    std::string line_;
    bool ok_ = true;
};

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
    // The string resource expanded; its text unexpanded when the expansion made nothing.
    const std::string& resource(UINT id);

private:
    static int class_row(std::int32_t class_id) {
        return class_id == PDM_CLASS_TABLE ? 0 : class_id == PDM_CLASS_COLUMN ? 1 : class_id == PDM_CLASS_DOMAIN ? 2 : -1;
    }
    std::optional<std::string> other_class(std::int32_t class_id, Un name, const PdmObject* object) const;

    static inline Lookups* current_ = nullptr;
    mutable GenAttrs attrs_;
    static constexpr int kClasses = 3;  // tables, columns, domains
    const GenAttrs::Attribute* handles_[kClasses][static_cast<int>(Un::count)] = {};
    std::unordered_map<UINT, TemplateText> templates_;
    std::string expansion_;
};

// The attribute of the object in its class (constants mapped) when it has a value.
std::optional<std::string> attr_outside_run(std::int32_t class_id, Un name, const PdmObject* object);
inline std::optional<std::string> attr(std::int32_t class_id, Un name, const PdmObject* object) {
    if (const Lookups* run = Lookups::current()) return run->attr(class_id, name, object);
    return attr_outside_run(class_id, name, object);
}
// The three answers of a TRUE/FALSE attribute: compared exactly, as the attributes are defined.
enum class Flag { none, yes, no };
Flag flag(std::int32_t class_id, Un name, const PdmObject* object);
// The string resource expanded, as res_load_expanded gives it.
std::string resource(UINT id);

}  // namespace unf
