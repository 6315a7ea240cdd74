// The model's objects by class and by owner, made in one walk of the object list. A generator's
// run builds one and keeps it for the run: nothing is stored in the objects themselves.
//
// Every group holds its objects in list order, wherever the owner stands in the list. An object
// joins a group only when its owner is listed: a column or index whose table is in the list, an
// index column whose index is (with that index's table), a reference couple whose reference is.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/pdmodel/pdmodel.h"

struct GenModelIndex {
    std::vector<PdmTable*> tables;          // in list order; a table listed twice stands twice
    std::vector<PdmReference*> references;  // the same
    std::vector<PdmDomain*> domains;        // in list order
    std::vector<PdmColumn*> columns;        // every column, with or without its table

    // The index of the loaded model; the list's cursor is not moved.
    static GenModelIndex build();

    // The table when the list holds it, else null.
    const PdmTable* listed(const PdmTable* t) const { return t != nullptr && table_slots_.count(t) != 0 ? t : nullptr; }
    // The table's number among the distinct tables (0, 1, ... in order of their first place), or
    // -1 when the list does not hold it.
    int table_number(const PdmTable* t) const;
    int table_count() const { return static_cast<int>(table_columns_.start.size()) - 1; }
    // Whether tables[at] (references[at]) is that object's first place in the list.
    bool first_place_of_table(std::size_t at) const { return table_first_[at] != 0; }
    bool first_place_of_reference(std::size_t at) const { return reference_first_[at] != 0; }

    std::span<PdmColumn* const> columns_of(const PdmTable* t) const { return table_columns_.of(table_number(t)); }
    // The list positions of columns_of(t), one for one.
    std::span<const int> column_positions_of(const PdmTable* t) const { return column_positions_.of(table_number(t)); }
    std::span<PdmIndex* const> indexes_of(const PdmTable* t) const { return table_indexes_.of(table_number(t)); }
    std::span<PdmIndexColumn* const> index_columns_of(const PdmIndex* x) const;
    std::span<PdmReferenceCouple* const> couples_of(const PdmReference* r) const;

    // The list position of the first column without a table, or -1; whether an index has none.
    int first_orphan_column = -1;
    bool orphan_index = false;

private:
    // Objects grouped by their owner's number: owner n's objects are items[start[n], start[n+1]).
    template <typename T>
    struct Groups {
        std::vector<std::uint32_t> start{0};
        std::vector<T> items;
        std::span<const T> of(int owner) const {
            if (owner < 0) return {};
            const auto at = static_cast<std::size_t>(owner);
            return std::span<const T>(items.data() + start[at], start[at + 1] - start[at]);
        }
    };
    template <typename T>
    static void group(Groups<T>& groups, std::size_t owners, const std::vector<std::int32_t>& owner_of,
                      const std::vector<T>& items);

    std::unordered_map<const PdmObject*, std::int32_t> table_slots_;
    std::unordered_map<const PdmObject*, std::int32_t> index_slots_;
    std::unordered_map<const PdmObject*, std::int32_t> reference_slots_;
    std::vector<char> table_first_;
    std::vector<char> reference_first_;
    Groups<PdmColumn*> table_columns_;
    Groups<int> column_positions_;
    Groups<PdmIndex*> table_indexes_;
    Groups<PdmIndexColumn*> index_columns_;
    Groups<PdmReferenceCouple*> reference_couples_;
};
