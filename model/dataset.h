// Dataset: the typed-column record table of the model dictionary.
//
// A Dataset is an ordered set of typed columns and a list of rows whose values are packed side by
// side in one block per row (no alignment, offsets are the running sums of the column sizes).
// Every table of a PDM or .exa file is read into a Dataset and written from one (pdm.h); the grid
// and list bindings, the report tables and the sub-model tables use it too.
//
// Blob cells (multi-line texts, bitmaps, pictures, binary blocks) hold the 32-bit handle of a
// global-memory block, 0 for none. They belong to whoever takes them out of the row: freeing rows
// never frees them, ds_row_free_values does.
//
// Every function accepts null arguments and then fails (0, null or -1); a column or row index
// outside 0..count-1 fails the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "framework/base/list.h"
#include "platform/types.h"

// ---- Column types ----

using ColumnType = std::int16_t;

inline constexpr ColumnType CT_TEXT = 1;   // fixed-width text, size = width (at least 1)
inline constexpr ColumnType CT_SHORT = 2;  // 16-bit integer
inline constexpr ColumnType CT_INT = 3;    // 32-bit integer
inline constexpr ColumnType CT_LONG = 4;   // 32-bit long integer
inline constexpr ColumnType CT_REAL = 5;   // single-precision real
inline constexpr ColumnType CT_CHAR = 6;   // one character
inline constexpr ColumnType CT_FLAG = 7;   // the Dataset's true or false character
inline constexpr ColumnType CT_ORDER = 8;  // order number (renumbered by ds_renumber)
inline constexpr ColumnType CT_TXT = 9;    // multi-line text (global block, CR LF between lines)
inline constexpr ColumnType CT_BMP = 10;   // packed DIB (global block)
inline constexpr ColumnType CT_PIC = 11;   // metafile picture (global block)
inline constexpr ColumnType CT_BIN = 12;   // binary block (global block; length = block size)
// Codes that behave exactly as CT_TXT (14, 15) and as CT_BIN (13, 16) everywhere.
inline constexpr ColumnType CT_TXT_14 = 14;
inline constexpr ColumnType CT_TXT_15 = 15;
inline constexpr ColumnType CT_BIN_13 = 13;
inline constexpr ColumnType CT_BIN_16 = 16;

// The code that a column type behaves as: 14 and 15 give CT_TXT, 13 and 16 give CT_BIN, the known
// codes themselves, and 0 for every unknown code.
constexpr ColumnType ct_kind(int type) {
    switch (type) {
    case CT_TEXT: case CT_SHORT: case CT_INT: case CT_LONG: case CT_REAL:
    case CT_CHAR: case CT_FLAG: case CT_ORDER: case CT_TXT: case CT_BMP:
    case CT_PIC: case CT_BIN:
        return static_cast<ColumnType>(type);
    case CT_TXT_14: case CT_TXT_15:
        return CT_TXT;
    case CT_BIN_13: case CT_BIN_16:
        return CT_BIN;
    default:
        return 0;
    }
}
// 1 for the codes whose cells hold a global-block handle (9 to 16).
constexpr bool ct_is_blob(int type) { return type >= CT_TXT && type <= CT_BIN_16; }

// ---- Records ----

inline constexpr int DS_NAME_MAX = 30;
// The longest values row of a Dataset. No table of the system comes near it; a declaration read
// from a file that would pass it (a width such as A2147483647) is refused, since the record length
// would overflow or every row would be a block no memory can give.
inline constexpr std::int32_t DS_RECORD_MAX = 1 << 20;

// Row flags (the bindings use further bits of the same word).
inline constexpr std::uint16_t ROW_NEW = 1;      // added in a dialog, object not yet stored
inline constexpr std::uint16_t ROW_CHANGED = 2;  // changed since loaded
inline constexpr std::uint16_t ROW_DIRTY = 0x10; // the list binding's snapshot row: controls changed

struct DatasetColumn {
    char name[DS_NAME_MAX + 1];  // at most 30 characters (a terminator is forced at position 30)
    ColumnType type;
    std::int32_t link;           // 0 = unbound; 1-based declaration position, or a control id
    std::int32_t size;           // bytes of the value in a row (set by normalisation)
    std::int32_t width;          // characters of the value as text
    std::int32_t display_width;  // 0 = not shown in a grid
    std::int32_t offset;         // byte offset of the value within a row's values
    std::int32_t display_offset; // sum of the display widths of the columns before it
    std::int32_t user1;          // never read by the Dataset
    std::int32_t user2;
};

struct Dataset;

// A row: one zero-filled block; the packed values follow the header (ds_row_values).
struct DatasetRow {
    Dataset* dataset;       // the owning Dataset
    void* object;           // the object the row stands for, never owned
    std::uint16_t flags;    // ROW_*
    std::int32_t length;    // bytes of values the block holds (the record length when made)
};

struct Dataset {
    List columns;               // DatasetColumn elements by value (grow step 0)
    std::int32_t record_length; // sum of the column sizes
    std::int32_t sort_column;   // column ds_sort orders by, -1 = none (set by the users)
    std::int32_t current_row;   // -1 = none
    List rows;                  // pointer list of DatasetRow, owned (grow step 100)
    List removed;               // pointer list of rows taken out by ds_remove_row, owned (grow 10)
    DatasetRow* work_row;       // scratch row or null, owned
    std::int32_t file_columns;  // field declarations of the PDM table last read
    char true_char;             // '*' by default
    char false_char;            // ' ' by default
};

// The packed values of a row.
inline std::uint8_t* ds_row_values(DatasetRow* row) {
    return reinterpret_cast<std::uint8_t*>(row) + sizeof(DatasetRow);
}
inline const std::uint8_t* ds_row_values(const DatasetRow* row) {
    return reinterpret_cast<const std::uint8_t*>(row) + sizeof(DatasetRow);
}

// The Dataset's columns as one array of ds_column_count elements (null when there are none).
inline DatasetColumn* ds_columns(const Dataset* ds) {
    return ds == nullptr ? nullptr : static_cast<DatasetColumn*>(ds->columns.data);
}

// ---- Creation and teardown ----

// A new Dataset with the given columns (each descriptor normalised and given its offsets in the
// caller's array, a copy appended); null on memory failure.
Dataset* ds_create(DatasetColumn* columns, int count);
// One column of a fixed table layout, as ds_column_fill takes it.
struct DatasetColumnSpec {
    const char* name;
    ColumnType type;
    int width;
};
// A new Dataset with the layout's columns in order (each filled by ds_column_fill); null on memory
// failure.
Dataset* ds_create_layout(std::span<const DatasetColumnSpec> layout);
// Sets up an embedded or fresh Dataset (column capacity 4 when 0). 1, 0 on memory failure.
int ds_init(Dataset* ds, int column_capacity);
// Normalises the descriptor in place, gives it its offsets and appends a copy. 1; 0 for bad
// arguments or when the column list cannot grow; 0 after the out-of-memory box when the record
// length would pass DS_RECORD_MAX (the rows could not be had).
int ds_add_column(Dataset* ds, DatasetColumn* column);
// Terminates the name at 30 characters and sets size (and width when 0) by the type. 1 (0: null).
int ds_column_normalize(DatasetColumn* column);
// Fills one element of a caller's array: name (cut at 30, empty for null), type, size and width
// both = width, link 0. 1/0.
int ds_column_fill(DatasetColumn* columns, int index, const char* name, int type, int width);
// Frees every row of rows and removed and the work row; the columns stay. 1.
int ds_free_rows(Dataset* ds);
// Frees the removed rows. 1.
int ds_free_removed(Dataset* ds);
// ds_free_rows, then frees the column array. 1/0.
int ds_clear(Dataset* ds);
// ds_clear, then frees the Dataset itself. 1/0.
int ds_destroy(Dataset* ds);

// ---- Columns ----

int ds_column_count(const Dataset* ds);
// The Dataset's own column (changes made through it change the Dataset), or null.
DatasetColumn* ds_column(const Dataset* ds, int index);
int ds_column_size(const Dataset* ds, int index);

// ---- Rows ----

// A new cleared row of this Dataset, not yet in rows; null on memory failure.
DatasetRow* ds_row_new(Dataset* ds);
// 1/0 (0 also when the row list cannot grow).
int ds_append_row(Dataset* ds, DatasetRow* row);
// Inserts with the List rules (index -1, or at or past the count, appends). 1/0.
int ds_insert_row(Dataset* ds, int index, DatasetRow* row);
// The row moves from rows to the end of removed (not freed). 1/0.
int ds_remove_row(Dataset* ds, int index);
// 0 when a equals b or either is not a row index, else 1 after exchanging the rows.
int ds_swap_rows(Dataset* ds, int a, int b);
// The row taken out at from and inserted at to (counted after the removal). 1/0.
int ds_move_row(Dataset* ds, int from, int to);
int ds_row_count(const Dataset* ds);
int ds_removed_count(const Dataset* ds);
DatasetRow* ds_row(const Dataset* ds, int index);
DatasetRow* ds_removed_row(const Dataset* ds, int index);
void ds_set_current(Dataset* ds, int index);
int ds_current(const Dataset* ds);
// Frees the row block only.
void ds_row_free(DatasetRow* row);
// Frees every blob value of the row (global blocks; pictures through wmf_free); the cells keep
// their handles, the caller frees or clears the row next.
void ds_row_free_values(DatasetRow* row);

// ---- Cells ----

// object null, flags 0, every value its cleared value. 1/0.
int ds_row_clear(DatasetRow* row);
// Raw value bytes, at most the column's size (and max unless -1); no terminator. 1/0.
int ds_row_get(const DatasetRow* row, int column, void* out, int max);
// The value as text, always terminated (out holds max + 1 characters; -1 = no limit). 1/0.
int ds_row_get_text(const DatasetRow* row, int column, char* out, int max);
// out = 1 when the cell holds the true character, else 0. 1/0.
int ds_row_get_flag(const DatasetRow* row, int column, int* out);
// Raw bytes into the value, at most the column's size (and max unless -1). 1/0.
int ds_row_set(DatasetRow* row, int column, const void* data, int max);
// The value from a text (see the column types). 1/0; blob and unknown codes store nothing: 1.
int ds_row_set_text(DatasetRow* row, int column, const char* text);
int ds_row_set_short(DatasetRow* row, int column, std::int16_t value);
int ds_row_set_int(DatasetRow* row, int column, std::int32_t value);  // also blob handles
int ds_row_set_long(DatasetRow* row, int column, std::int32_t value);
int ds_row_set_real(DatasetRow* row, int column, float value);
int ds_row_set_char(DatasetRow* row, int column, char value);
int ds_row_set_flag(DatasetRow* row, int column, int value);
// ds_row_get_text / ds_row_set_text on the row at the index.
int ds_cell_text(const Dataset* ds, int row, int column, char* out, int max);
int ds_cell_set_text(Dataset* ds, int row, int column, const char* text);

// Convenience readers of one cell (0 when the cell cannot be read).
std::int32_t ds_row_get_int(const DatasetRow* row, int column);
std::int16_t ds_row_get_short(const DatasetRow* row, int column);
float ds_row_get_real(const DatasetRow* row, int column);
HGLOBAL ds_row_get_handle(const DatasetRow* row, int column);
// Index of the column with exactly this name, -1 when none.
int ds_column_index(const Dataset* ds, const char* name);

// ---- Order ----

// Numbers the rows from the first row index in the first CT_ORDER column; 1 (0 for null).
int ds_renumber(Dataset* ds, int first);
// Shell sort on the text of sort_column; the index of the first row that moved, or -1.
int ds_sort(Dataset* ds);

// ---- Number parsing shared with the table reader ----

// The decimal integer at the start of the text (leading white space, optional sign, digits up to
// the first other character), saturated to 32 bits; 0 when there are no digits.
std::int32_t ds_parse_long(const char* text, int max_chars);
// The decimal real at the start of the text (sign, digits, point, exponent); 0 when none.
float ds_parse_real(const char* text, int max_chars);

// Owners that free a Dataset (ds_destroy) or a row (ds_row_free) when they go.
struct DatasetDeleter {
    void operator()(Dataset* ds) const { ds_destroy(ds); }
};
struct DatasetRowDeleter {
    void operator()(DatasetRow* row) const { ds_row_free(row); }
};
using DatasetPtr = std::unique_ptr<Dataset, DatasetDeleter>;
using DatasetRowPtr = std::unique_ptr<DatasetRow, DatasetRowDeleter>;
