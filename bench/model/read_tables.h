// The reading that the benchmarks measure: every table of a model file into a new Dataset of the
// columns its declarations name, row by row.
#pragma once

#include <vector>

#include "framework/base/mem.h"
#include "framework/draw/picfield.h"
#include "model/dataset.h"
#include "model/pdm.h"

// Reads the tables from the file's position on; each(Dataset) takes each table once read (keeps it
// or gives it back). Answers the rows read; tables counts the tables.
template <typename Each>
long bench_read_tables(Stream* file, long* tables, Each each) {
    long rows = 0;
    char table[PDM_NAME_BUF];
    while (pdm_next_table(file, table)) {
        Dataset* ds = ds_create(nullptr, 0);
        if (pdm_read_field_decls(file, table, ds) == 0) {
            ds_destroy(ds);
            continue;
        }
        for (;;) {
            DatasetRow* row = ds_row_new(ds);
            if (row == nullptr || !pdm_read_row(file, table, row)) {
                ds_row_free(row);
                break;
            }
            ds_append_row(ds, row);
            ++rows;
        }
        ++*tables;
        each(ds);
    }
    return rows;
}

void bench_free_dataset(Dataset* ds);

// bench_read_tables where each table is kept to the end (keep) or given back at once, the time
// of giving back added to giving_back by the benchmark's Clock.
template <typename Clock>
long bench_read_tables_timed(Stream* file, long* tables, bool keep, std::vector<Dataset*>& kept,
                             typename Clock::duration& giving_back) {
    return bench_read_tables(file, tables, [&](Dataset* ds) {
        if (keep) {
            kept.push_back(ds);
            return;
        }
        const auto given_from = Clock::now();
        bench_free_dataset(ds);
        giving_back += Clock::now() - given_from;
    });
}

// Gives a Dataset back with its multi-line texts and pictures, as a loader that took them over
// would (the blob columns found once, not for every row).
inline void bench_free_dataset(Dataset* ds) {
    std::vector<int> blobs;
    for (int c = 0; c < ds_column_count(ds); ++c) {
        if (ct_is_blob(ds_column(ds, c)->type)) blobs.push_back(c);
    }
    for (int i = 0; i < ds_row_count(ds); ++i) {
        for (int c : blobs) {
            const HGLOBAL h = ds_row_get_handle(ds_row(ds, i), c);
            if (h == 0) continue;
            if (ct_kind(ds_column(ds, c)->type) == CT_PIC) {
                wmf_free(h);
            } else {
                gmem_free(h);
            }
        }
    }
    ds_destroy(ds);
}
