// Counting queries over the columns and tables of the loaded model (the caller's list position is
// kept).
#pragma once

struct PdmColumn;
struct PdmTable;

// 1 when no other column has a CODE equal to this column's work name.
int pdmodel_column_code_unique(const PdmColumn* column);
// The columns before this one in list order with its CODE, among those that pass the filters
// (key bits: 1 primary, 2 foreign; include: at least one of its bits, exclude: none of its bits).
// When the column itself does not pass, every other passing column of its CODE counts.
int pdmodel_count_same_code_columns(const PdmColumn* column, int include, int exclude);
// The tables before this one whose CODE begins with the same length characters as its CODE.
int pdmodel_count_tables_with_prefix(const PdmTable* table, int length);
