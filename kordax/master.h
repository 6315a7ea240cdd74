// The master list of everything found, with lookup tables that answer the linking step's searches
// (columns by name, a table's columns by name, tables by name) without walking the list, with
// the same answers and in the same order as a walk of the list.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "kordax/reclist.h"

namespace kordax {

struct ColumnRef {
    std::size_t seq;  // orders columns as the master list does
    ScanItem* column;
};

// Creates the master list of the run (initial capacity 100, growth 100); 1/0.
int master_create();
// Destroys the master list and its lookup tables.
void master_destroy();
// Appends a copy of `item` to the master list and answers the stored record. Columns (with their
// table) and tables are entered in the lookup tables.
ScanItem* master_append(const ScanItem& item);

// Columns named exactly `name`, in master list order.
std::vector<ColumnRef> master_columns_named(std::string_view name);
// The first column of `table` named exactly `name`, or null.
ScanItem* master_table_column(const ScanItem* table, std::string_view name);
// The columns of `table` named exactly `name`, in master list order.
std::vector<ColumnRef> master_table_columns(const ScanItem* table, std::string_view name);
// Tables named exactly `name`, and tables whose name equals `name` ignoring the case of ASCII
// letters, both in master list order.
std::vector<ScanItem*> master_tables_named(std::string_view name);
std::vector<ScanItem*> master_tables_named_nocase(std::string_view name);

}  // namespace kordax
