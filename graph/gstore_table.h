// The row loop that every graph-table reader shares (graph/gstore*.cpp): one table read through
// its work row, and the table's answer.
#pragma once

#include "model/dataset.h"
#include "model/pdm.h"

struct Stream;

// Reads every row of the table whose head line was just read, calling take(row) for each. 1 also
// when the columns can't be made (nothing is read); 0 when the work row can't be made, and 0 when
// the table ends before its end line (cut inside a row, after its data head, inside a multi-line
// value, or damaged among its declarations): the rows read whole until then have been taken, and
// what they made stays with the caller, who finishes it as after a whole table.
template <typename Take>
int gstore_read_table(Stream* file, const char* name, Dataset* (*make)(), Take take) {
    PdmTableReader table(make, file, name);
    if (!table.ds) return 1;
    if (!table.ok) return 0;
    if (table.declared > 0) {
        while (table.next(file, name)) take(table.row.get());
    }
    return pdm_table_failed(file) ? 0 : 1;
}
