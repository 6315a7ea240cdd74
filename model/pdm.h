// The PDM text table format: tables of a model file, an .exa file or the graph tables, read into
// and written from Datasets.
//
// A table is: "/BEGIN_TABLE name"; one declaration per column (the name padded with blanks to 8
// characters, then the type word: A<width>, N<width>, N20,2, TXT, BIN, BMP, PIC); "/BEGIN_DATA
// name"; the rows, each the values of the declared columns in order; "/END_TABLE name"; one empty
// line. Single-line values and continued texts are OEM text in the file and ANSI in memory; the
// structure lines and hexadecimal lines are written and read without conversion.
//
// Numbers are written whole, whatever width their column declares; the reader takes the line's
// whole number.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/dataset.h"

struct Stream;

// Size of the name buffer of pdm_next_table.
inline constexpr int PDM_NAME_BUF = 512;
// Characters the reader takes of a structure line or a single-line value.
inline constexpr int PDM_LINE_MAX = 511;

// ---- Writing (each answers 1, or 0 when a line could not be written) ----

int pdm_write_begin_table(Stream* file, const char* table);
int pdm_write_begin_data(Stream* file, const char* table);
// The end line and an empty line; 1 only when both were written.
int pdm_write_end_table(Stream* file, const char* table);
// One declaration line per column; stops with 0 at the first failed line.
int pdm_write_field_decls(Stream* file, const Dataset* ds);
// One value per column; stops with 0 at the first failed value. Nothing is freed; a TXT text loses
// its trailing CR, LF and backslash characters in place.
int pdm_write_row(Stream* file, DatasetRow* row);
// The whole KUVHEAD table with one row of the three texts; 0 when an argument is null or a head
// line fails, else the result of writing the end.
int pdm_write_header(Stream* file, const char* name, const char* version, const char* user);
// The declaration line of one column ("NAME    A30").
void pdm_field_decl_text(const DatasetColumn* column, char* out, int size);

// ---- Reading ----

// 1 with the upper-cased, trimmed name of the next table (out holds PDM_NAME_BUF characters), 0 at
// the end of the file. The stream mark is the start of the head line found.
int pdm_next_table(Stream* file, char* out_name);
// Back to the mark, so that pdm_next_table finds the same table again.
void pdm_unread_table(Stream* file);
// 1 when a head line of that (upper-case) name was found, 0 at the end of the file.
int pdm_find_table(Stream* file, const char* name);
// Reads the declarations up to "/BEGIN_DATA", tying each to the Dataset's column of that name
// (columns added for unknown names, a text column at most PDM_LINE_MAX wide). The number of
// declarations (also stored as file_columns). 0 as well when the table failed (pdm_table_failed):
// at the end of the file, at a "/END_TABLE" or "/BEGIN_TABLE" line among the declarations (a table
// that lost its data head), or when a column could not be added.
int pdm_read_field_decls(Stream* file, const char* table, Dataset* ds);
// 1 after one complete row, 0 at the table's end or at the end of the file (the table failed: the
// file ends inside a row or before the table's end line).
int pdm_read_row(Stream* file, const char* table, DatasetRow* row);
// 1 when the table last read from the file failed: its declarations or rows ended before the table
// did (see above). A reader answers 0 for such a table, whatever rows it read: the rest of the
// table is gone. Cleared when the next table's declarations are read.
int pdm_table_failed(const Stream* file);
// A text column whose values a reader puts straight into a field of its own record rather than into
// the row: the field of capacity bytes (its terminator included) at offset in the record.
struct PdmTextField {
    int column;
    int offset;
    int capacity;
};
// pdm_read_row, with the values of the fields' columns (text columns of the Dataset) written into
// the record instead of the row, each as ds_row_get_text would give it from the row: cut at the
// column's width and at the field, and at a NUL character. The record comes zero-filled: only the
// characters are written. Their cells in the row stay cleared. The fields stay the caller's and
// unchanged while the table is read.
int pdm_read_row_into(Stream* file, const char* table, DatasetRow* row, void* record,
                      std::span<const PdmTextField> fields);
// 1 when the line begins with "/END_TABLE".
int pdm_is_end_table(Stream* file, const char* table, const char* line);
// 1 when the column exists and was declared in the table last read.
int ds_column_in_file(const Dataset* ds, int column);
// 1 when the row is to be dropped: its 32-bit state has both the new (1) and the deleted (4) flag;
// its blob values are then freed. Also 1 for a null row or a row without Dataset.
int ds_row_drop_if_deleted(DatasetRow* row, int column);
// The same on the 16-bit state with the deleted flag alone.
int ds_row_drop_if_deleted16(DatasetRow* row, int column);

// One table being read: a Dataset made by make() with the file's declarations read into it (the
// file just after the table's head line), and its work row. ok is false when either could not be
// had; declared is the number of declarations read (0 also at the end of the file).
//
// A reader that takes no blob value out of the row, or clears each cell whose value it takes,
// reads its rows with next(): the values left in the row (those of columns the file declares and
// the table lacks, and those of a row cut short by the end of the file) are freed before each row
// and when the reader goes.
struct PdmTableReader {
    DatasetPtr ds;
    DatasetRowPtr row;
    int declared = 0;
    bool ok = false;

    PdmTableReader(Dataset* (*make)(), Stream* file, const char* name) : ds(make()) {
        if (!ds) return;
        declared = pdm_read_field_decls(file, name, ds.get());
        row.reset(ds_row_new(ds.get()));
        ok = row != nullptr;
        // The blob columns, found once: the leftovers are looked for in every row.
        for (int c = 0; c < ds_column_count(ds.get()); ++c) {
            if (ct_is_blob(ds_column(ds.get(), c)->type)) blobs_.push_back(c);
        }
    }
    ~PdmTableReader() {
        if (frees_leftovers_) free_leftovers();
    }
    PdmTableReader(const PdmTableReader&) = delete;
    PdmTableReader& operator=(const PdmTableReader&) = delete;

    int next(Stream* file, const char* name) {
        frees_leftovers_ = true;
        free_leftovers();
        return pdm_read_row(file, name, row.get());
    }
    // The same with the fields' texts read into the record (see pdm_read_row_into).
    int next_into(Stream* file, const char* name, void* record, std::span<const PdmTextField> fields) {
        frees_leftovers_ = true;
        free_leftovers();
        return pdm_read_row_into(file, name, row.get(), record, fields);
    }

private:
    // A reader that takes its blob values leaves their cells 0: those need no call.
    void free_leftovers() {
        for (int c : blobs_) {
            if (ds_row_get_int(row.get(), c) != 0) ds_row_free_value(row.get(), c);
        }
    }

    bool frees_leftovers_ = false;
    std::vector<int> blobs_;
};
