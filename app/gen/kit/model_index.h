// The model's objects by class and by owner, made in one walk of the object list. A generator's
// run builds one and keeps it for the run: nothing is stored in the objects themselves.
//
// Every group holds its objects in list order, wherever the owner stands in the list. An object
// joins a group only when its owner is listed: a column or index whose table is in the list, an
// index column whose index is (with that index's table), a reference couple whose reference is,
// a reference whose parent table is.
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
    const PdmTable* listed(const PdmTable* t) const { return table_number(t) >= 0 ? t : nullptr; }
    // The table's number among the distinct tables (0, 1, ... in order of their first place), or
    // -1 when the list does not hold it.
    int table_number(const PdmTable* t) const;
    int table_count() const { return static_cast<int>(table_columns_.start.size()) - 1; }
    // Whether tables[at] (references[at]) is that object's first place in the list.
    bool first_place_of_table(std::size_t at) const { return table_first_[at] != 0; }
    bool first_place_of_reference(std::size_t at) const { return reference_first_[at] != 0; }

    // The table number of tables[at], and the reference number of references[at].
    int table_number_at(std::size_t at) const { return table_numbers_[at]; }
    int reference_number_at(std::size_t at) const { return reference_numbers_[at]; }

    std::span<PdmColumn* const> columns_of(const PdmTable* t) const { return columns_of_table(table_number(t)); }
    std::span<PdmIndex* const> indexes_of(const PdmTable* t) const { return indexes_of_table(table_number(t)); }
    std::span<PdmIndexColumn* const> index_columns_of(const PdmIndex* x) const;
    std::span<PdmReferenceCouple* const> couples_of(const PdmReference* r) const;

    // The same by number, for a walk that knows it: nothing for -1.
    std::span<PdmColumn* const> columns_of_table(int number) const { return table_columns_.of(number); }
    // The list positions of columns_of_table(number), one for one.
    std::span<const int> column_positions_of_table(int number) const { return column_positions_.of(number); }
    std::span<PdmIndex* const> indexes_of_table(int number) const { return table_indexes_.of(number); }
    // The index columns of indexes_of_table(number)[k].
    std::span<PdmIndexColumn* const> index_columns_of_table(int number, std::size_t k) const;
    std::span<PdmReferenceCouple* const> couples_of_reference(int number) const { return reference_couples_.of(number); }

    // The list position of the first column without a table, or -1; whether an index has none.
    int first_orphan_column = -1;
    bool orphan_index = false;

    // ---- References by their tables ----
    // The places in references of those whose parent or child is table number `number`, in list
    // order; a self-reference stands once.
    std::span<const int> references_of_table(int number) const { return table_references_.of(number); }
    // The table numbers of references[at]'s parent and child; -1 for a table the list does not hold.
    int parent_number_at(std::size_t at) const { return reference_tables_[at].parent; }
    int child_number_at(std::size_t at) const { return reference_tables_[at].child; }

    // ---- References by parent, couples by child column ----
    // The references whose parent is the table, in list order.
    std::span<PdmReference* const> references_to(const PdmTable* parent) const {
        return parent_references_.of(table_number(parent));
    }
    // The first column couple in list order whose child is the column (by id); null for none or 0.
    PdmColumnCouple* couple_of_child(std::int32_t column_id) const;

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

    // Owners by address, each with its number.
    struct Numbers {
        std::unordered_map<const PdmObject*, std::int32_t> of;
        std::int32_t find(const PdmObject* o) const;
    };
    template <typename T>
    static void number_owners(const std::vector<T*>& listed, Numbers& numbers, std::vector<char>& first,
                              std::vector<std::int32_t>& number_at);
    static std::vector<std::int32_t> numbers_of(const std::vector<const PdmObject*>& owners, const Numbers& numbers);

    Numbers table_slots_;
    Numbers index_slots_;  // an index's place in table_indexes_.items
    Numbers reference_slots_;
    std::vector<std::int32_t> table_numbers_;
    std::vector<std::int32_t> reference_numbers_;
    std::vector<char> table_first_;
    std::vector<char> reference_first_;
    Groups<PdmColumn*> table_columns_;
    Groups<int> column_positions_;
    Groups<PdmIndex*> table_indexes_;
    Groups<PdmIndexColumn*> index_columns_;
    Groups<PdmReferenceCouple*> reference_couples_;

    // References by their tables.
    struct ReferenceTables {
        std::int32_t parent, child;
    };
    void group_references_by_table();
    std::vector<ReferenceTables> reference_tables_;  // by place in references
    Groups<int> table_references_;

    Groups<PdmReference*> parent_references_;
    std::unordered_map<std::int32_t, PdmColumnCouple*> couple_of_child_;
};
