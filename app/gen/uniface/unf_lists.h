// The model's objects as the CIF writer walks them, found in one walk of the object list: every
// table finds its columns and indexes, every index its columns and every reference its column
// couples, each in list order.
//
// The groups are chains kept in the objects' work names, which belong to the running generator:
// an owner keeps the first and last object of its chain, every object the next one, so that the
// grouping needs no memory of its own beyond the lists of tables, references and domains. Each
// chained object carries the run's stamp, which also tells that an owner was met in this walk
// (an object that the list holds twice is chained once). Layouts (byte offsets in work_name):
//     table      stamp 0, place 8 (its first place in `tables`), flags 12, columns 16/24, indexes 32/40
//     column     stamp 0, next 8, list position 16
//     index      key number text 0..15 (written by the writer), stamp 16, next 24, columns 32/40
//     index col. stamp 0, next 8
//     reference  stamp 0, last couple 8 while walking; role name 0..32 afterwards; place 36, couples 40
//     ref. coup. stamp 0, next 8
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/pdmodel/pdmodel.h"

namespace unf {

// A value kept at a byte offset of an object's work name.
template <typename T, std::size_t At>
struct WorkSlot {
    static_assert(At + sizeof(T) <= PDM_WORK_NAME_MAX + 1);
    static T get(const PdmObject* o) {
        T value;
        std::memcpy(&value, o->work_name + At, sizeof value);
        return value;
    }
    static void set(PdmObject* o, T value) { std::memcpy(o->work_name + At, &value, sizeof value); }
};

// The objects of a chain, from its first; Item is the chained class, Next the slot of its next.
template <typename Item, typename Next>
class Chain {
public:
    explicit Chain(Item* first) : first_(first) {}
    class iterator {
    public:
        explicit iterator(Item* at) : at_(at) {}
        Item* operator*() const { return at_; }
        iterator& operator++() {
            at_ = static_cast<Item*>(Next::get(at_));
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

    private:
        Item* at_;
    };
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(nullptr); }
    bool empty() const { return first_ == nullptr; }

private:
    Item* first_;
};

namespace slots {
using TableStamp = WorkSlot<std::uint64_t, 0>;
using TablePlace = WorkSlot<std::uint32_t, 8>;
using TableFlags = WorkSlot<std::uint32_t, 12>;
using TableColumns = WorkSlot<PdmObject*, 16>;
using TableLastColumn = WorkSlot<PdmObject*, 24>;
using TableIndexes = WorkSlot<PdmObject*, 32>;
using TableLastIndex = WorkSlot<PdmObject*, 40>;
using ColumnStamp = WorkSlot<std::uint64_t, 0>;
using ColumnNext = WorkSlot<PdmObject*, 8>;
using ColumnPosition = WorkSlot<std::int32_t, 16>;
inline constexpr std::size_t kKeyTextMax = 15;  // characters of an index's key number
using IndexStamp = WorkSlot<std::uint64_t, 16>;
using IndexNext = WorkSlot<PdmObject*, 24>;
using IndexColumns = WorkSlot<PdmObject*, 32>;
using IndexLastColumn = WorkSlot<PdmObject*, 40>;
using IndexColumnStamp = WorkSlot<std::uint64_t, 0>;
using IndexColumnNext = WorkSlot<PdmObject*, 8>;
inline constexpr std::size_t kRoleTextMax = 32;  // characters of a reference's role name
using ReferenceStamp = WorkSlot<std::uint64_t, 0>;
using ReferenceLastCouple = WorkSlot<PdmObject*, 8>;
using ReferencePlace = WorkSlot<std::uint32_t, 36>;
using ReferenceCouples = WorkSlot<PdmObject*, 40>;
using CoupleStamp = WorkSlot<std::uint64_t, 0>;
using CoupleNext = WorkSlot<PdmObject*, 8>;
// TableFlags: a column of the table is primary (set by the writer as it writes the columns: the
// walk does not read that far into a column).
inline constexpr std::uint32_t kPrimaryColumn = 1;
}  // namespace slots

using ColumnChain = Chain<PdmColumn, slots::ColumnNext>;
using IndexChain = Chain<PdmIndex, slots::IndexNext>;
using IndexColumnChain = Chain<PdmIndexColumn, slots::IndexColumnNext>;
using CoupleChain = Chain<PdmReferenceCouple, slots::CoupleNext>;

struct ModelLists {
    std::vector<PdmDomain*> domains;
    std::vector<PdmTable*> tables;  // in list order; a table listed twice gets its objects at its first place
    std::vector<PdmReference*> references;  // the same
    int first_orphan = -1;          // list position of the first column without its table
    std::uint64_t stamp = 0;        // the walk's
    PdmObject* const* entries = nullptr;  // the object list walked, and its length
    int count = 0;

    // The table when the walk met it (its chains are this run's), else null.
    const PdmTable* listed(const PdmTable* t) const {
        return t != nullptr && slots::TableStamp::get(t) == stamp ? t : nullptr;
    }
    // The table's objects at its place `at` in `tables`: none at a second place.
    ColumnChain columns_of(const PdmTable* t, std::size_t at) const {
        return ColumnChain(slots::TablePlace::get(t) == at ? static_cast<PdmColumn*>(slots::TableColumns::get(t)) : nullptr);
    }
    IndexChain indexes_of(const PdmTable* t, std::size_t at) const {
        return IndexChain(slots::TablePlace::get(t) == at ? static_cast<PdmIndex*>(slots::TableIndexes::get(t)) : nullptr);
    }
    // At the table's first place.
    ColumnChain columns_of(const PdmTable* t) const { return columns_of(t, slots::TablePlace::get(t)); }
    IndexChain indexes_of(const PdmTable* t) const { return indexes_of(t, slots::TablePlace::get(t)); }
    static bool primary_column(const PdmTable* t) { return (slots::TableFlags::get(t) & slots::kPrimaryColumn) != 0; }
    static void set_primary_column(PdmTable* t) { slots::TableFlags::set(t, slots::TableFlags::get(t) | slots::kPrimaryColumn); }
    static int position_of(const PdmColumn* c) { return slots::ColumnPosition::get(c); }
    // The object at a list position, or null.
    const PdmObject* entry(int position) const {
        return position >= 0 && position < count ? entries[position] : nullptr;
    }
    static IndexColumnChain columns_of(const PdmIndex* x) {
        return IndexColumnChain(static_cast<PdmIndexColumn*>(slots::IndexColumns::get(x)));
    }
    CoupleChain couples_of(const PdmReference* r, std::size_t at) const {
        const bool first = slots::ReferencePlace::get(r) == at;
        return CoupleChain(first ? static_cast<PdmReferenceCouple*>(slots::ReferenceCouples::get(r)) : nullptr);
    }
};

// The lists of the model in the object list; chains its objects.
ModelLists gather();

// Asks for every cache line of the object ahead of its use: the writer reads nearly all of it.
inline void prefetch_bytes(const void* start, std::size_t size) {
    const char* p = static_cast<const char*>(start);
    for (std::size_t at = 0; at < size; at += 64) __builtin_prefetch(p + at);
}
template <typename T>
void prefetch_object(const T* object) {
    prefetch_bytes(object, sizeof(T));
}

}  // namespace unf
