// The model's objects as the CIF writer walks them, grouped once: every table finds its columns
// and indexes, every index its columns and every reference its column couples as one run of a
// shared array, in list order, instead of a walk over the whole list or a vector of its own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/pdmodel.h"

namespace unf {

// Positions by key (an object's address, or any 64-bit key), open-addressed: the grouping looks
// up the table of every column and index and the reference of every couple.
class PositionIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    explicit PositionIndex(std::size_t expected = 0);
    // The position kept for the key; the first one given stays.
    std::uint32_t& at(std::uint64_t key);
    std::uint32_t find(std::uint64_t key) const;
    std::uint32_t find(const void* object) const { return find(reinterpret_cast<std::uintptr_t>(object)); }
    void add(const void* object, std::uint32_t position) {
        std::uint32_t& slot = at(reinterpret_cast<std::uintptr_t>(object));
        if (slot == kNone) slot = position;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t position = kNone;
        bool used = false;
    };
    static std::size_t hash(std::uint64_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 20); }
    void grow();
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

struct IndexEntry {
    PdmIndex* index;
    std::uint32_t first = 0, count = 0;  // its columns in ModelLists::index_columns
    bool primary_key = false;            // numbered 1
};

struct TableEntry {
    PdmTable* table;
    std::uint32_t first_column = 0, columns = 0;  // in ModelLists::columns and positions
    std::uint32_t first_index = 0, indexes = 0;   // in ModelLists::indexes
    bool primary_column = false;                  // a column of the table is primary
};

struct ReferenceEntry {
    PdmReference* reference;
    std::uint32_t first = 0, count = 0;  // its couples in ModelLists::couples
    bool role = false;                   // written with a role name
};

struct ModelLists {
    std::vector<PdmDomain*> domains;
    std::vector<TableEntry> tables;
    std::vector<PdmColumn*> columns;
    std::vector<int> positions;  // list position of each column
    std::vector<IndexEntry> indexes;
    std::vector<PdmColumn*> index_columns;
    std::vector<ReferenceEntry> references;
    std::vector<PdmColumnCouple*> couples;
    PositionIndex table_at;
    int first_orphan = -1;  // list position of the first column without its table

    const TableEntry* entry_of(const PdmTable* table) const {
        const std::uint32_t at = table != nullptr ? table_at.find(table) : PositionIndex::kNone;
        return at != PositionIndex::kNone ? &tables[at] : nullptr;
    }
    std::span<PdmColumn* const> columns_of(const TableEntry& t) const { return {columns.data() + t.first_column, t.columns}; }
    std::span<const int> positions_of(const TableEntry& t) const { return {positions.data() + t.first_column, t.columns}; }
    std::span<IndexEntry> indexes_of(const TableEntry& t) { return {indexes.data() + t.first_index, t.indexes}; }
    std::span<const IndexEntry> indexes_of(const TableEntry& t) const { return {indexes.data() + t.first_index, t.indexes}; }
    std::span<PdmColumn* const> columns_of(const IndexEntry& x) const { return {index_columns.data() + x.first, x.count}; }
    std::span<PdmColumnCouple* const> couples_of(const ReferenceEntry& r) const { return {couples.data() + r.first, r.count}; }
};

// The lists of the model in the object list.
ModelLists gather();

// Asks for every cache line of the object ahead of its use: the writers read nearly all of each
// object, and the objects lie apart in the model's pools.
template <typename T>
void prefetch_object(const T* object) {
    const char* p = reinterpret_cast<const char*>(object);
    for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(p + at);
}

}  // namespace unf
