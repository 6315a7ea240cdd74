// What the Uniface generator's writers share: the CIF output, which writes each piece as it comes
// and stops at the first failed write, and the UN_ attribute lookups of a column or a domain.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/pdmodel.h"

struct Stream;

namespace unf {

// The pieces of CIF records, in the Windows character set without OEM conversion. Each piece is
// cut at the line writer's 252 characters; a CR or LF inside a piece becomes a blank, so that no
// model text ends a record early or starts a forged one. After a failed write nothing more is
// written (the stream has shown its box once) and ok() stays false.
class CifOut {
public:
    explicit CifOut(Stream* stream) : stream_(stream) {}
    CifOut& operator<<(const std::string& piece);
    CifOut& eol();
    // Runs another writer of the same stream (answering 1/0) unless a write failed already.
    template <typename Write>
    CifOut& then(Write write) {
        if (ok_) ok_ = write() != 0;
        return *this;
    }
    bool ok() const { return ok_; }

private:
    Stream* stream_;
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

// The attribute of the object in its class (constants mapped) when it has a value.
std::optional<std::string> attr(std::int32_t class_id, const char* name, const PdmObject* object);
// The three answers of a TRUE/FALSE attribute: compared exactly, as the attributes are defined.
enum class Flag { none, yes, no };
Flag flag(std::int32_t class_id, const char* name, const PdmObject* object);

}  // namespace unf
