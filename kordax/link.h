// Index key expressions and the linking of indexes to the tables that hold their columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kordax/reclist.h"

namespace kordax {

// Name lists hold records of this type.
struct NameRecord {
    char name[kNameSize];
};
// Table lists hold records of this type.
struct TableRef {
    ScanItem* table;
};

// The column names of a key expression, upper case, each at most 30 characters, without
// repeats, in the order met (function names and the texts of strings and logical constants
// are left out).
std::vector<std::string> idxexpr_names(std::string_view expression);

// Adds the expression's names that the list does not hold yet; 1 when it added at least one.
int idxexpr_collect_names(const char* expression, RecList* names);

// Adds to `tables` every table having a column for every name of `names`, in the order of their
// columns of the first name on the master list; 1 when it added at least one.
int link_find_candidate_tables(RecList* names, RecList* tables);

// Adds the index columns of one link of `index` to `table`.
int link_add_index_columns(ScanItem* table, ScanItem* index, RecList* names);

// Links every unlinked index record of the master list.
void link_single_indexes();

// Links the staged tags of one compound index file; 1 when linked, 0 (after a message) when not.
int link_compound_tags(RecList* tag_names, RecList* tags, RecList* tag_columns, const char* base_name,
                       const char* database_name);

}  // namespace kordax
