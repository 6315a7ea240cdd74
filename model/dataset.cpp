// Dataset: columns, rows and cells of the typed record table.
#include "model/dataset.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/base/mem.h"
#include "framework/draw/picfield.h"
#include "platform/kernel/bulk.h"
#include "platform/kernel/codepage.h"

namespace {

// Characters of a text that ds_row_set_text parses for a number.
constexpr int kParseChars = 20;
// Characters of each cell text that ds_sort compares.
constexpr int kSortChars = 1024;

struct TypeInfo {
    int size;           // bytes in a row (text: the width)
    int default_width;  // given to a column declared with width 0 (text: none)
};

constexpr TypeInfo type_info(int type) {
    switch (ct_kind(type)) {
    case CT_TEXT: return {0, 0};
    case CT_SHORT: return {2, 6};
    case CT_INT: return {4, 8};
    case CT_LONG: return {4, 12};
    case CT_REAL: return {4, 20};
    case CT_CHAR: return {1, 1};
    case CT_FLAG: return {1, 1};
    default: return {4, 8};  // order numbers, blob handles and unknown codes
    }
}

// The column of a row's Dataset, or null when the row cannot hold its value.
const DatasetColumn* row_column(const DatasetRow* row, int column) {
    if (row == nullptr || row->dataset == nullptr) return nullptr;
    const List& cols = row->dataset->columns;
    if (column < 0 || column >= cols.count || cols.data == nullptr) return nullptr;
    const DatasetColumn* col = static_cast<const DatasetColumn*>(cols.data) + column;
    if (col->offset < 0 || col->size <= 0) return nullptr;
    // A column added after the row was made lies beyond the row's block.
    if (col->offset + col->size > row->length) return nullptr;
    return col;
}

std::int32_t read_i32(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The character and flag cells of a zero-filled row get their cleared values (a blank, the false
// character); every other type clears to zeros.
void write_cleared_chars(DatasetRow* row) {
    std::uint8_t* values = ds_row_values(row);
    const DatasetColumn* cols = ds_columns(row->dataset);
    const int count = ds_column_count(row->dataset);
    for (int i = 0; i < count; ++i) {
        const DatasetColumn& col = cols[i];
        // Only the codes themselves behave as characters and flags.
        if (col.type != CT_CHAR && col.type != CT_FLAG) continue;
        if (col.offset >= 0 && col.size > 0 && col.offset + col.size <= row->length) {
            values[col.offset] = col.type == CT_CHAR ? ' ' : static_cast<std::uint8_t>(row->dataset->false_char);
        }
    }
}

// Row lists grow by their step while small and by half their size once large, so that reading a
// table of many rows stays linear in its size.
constexpr int kGeometricRows = 1000;

bool room_for_one_more(List* rows) {
    const int count = list_count(rows);
    if (count < rows->capacity || count < kGeometricRows) return true;
    return list_reserve(rows, count + count / 2) != 0;
}

void free_row_list(List* list) {
    for (int i = 0; i < list_count(list); ++i) ds_row_free(static_cast<DatasetRow*>(plist_at(list, i)));
    list_clear(list);
}

// Cuts a number text to min(width, max) characters.
void put_number_text(const char* text, const DatasetColumn& col, char* out, int max) {
    int limit = col.width;
    if (max >= 0 && max < limit) limit = max;
    if (limit < 0) limit = 0;
    int n = 0;
    while (n < limit && text[n] != '\0') {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

}  // namespace

// ---- Number parsing ----

namespace {

// The saturating tail of a number: digits after the first ones, the value kept just past the
// 32-bit range so that the sign can still be applied before it is clamped.
std::int32_t finish_long(std::int64_t value, bool negative, const char* text, int i, int max_chars) {
    while ((max_chars < 0 || i < max_chars) && text[i] >= '0' && text[i] <= '9') {
        if (value <= 0x80000000LL) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

constexpr bool is_digit(char c) { return static_cast<unsigned>(c - '0') <= 9u; }

}  // namespace

std::int32_t ds_parse_long(const char* text, int max_chars) {
    if (text == nullptr) return 0;
    if (max_chars < 0) {
        // The common case, a terminated text: up to nine digits cannot leave the 32-bit range, so
        // they are taken without the checks of the general loop.
        const char* p = text;
        while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') {
            negative = *p == '-';
            ++p;
        }
        std::uint32_t value = 0;
        const char* const first_digits_end = p + 9;
        while (p < first_digits_end && is_digit(*p)) value = value * 10 + static_cast<std::uint32_t>(*p++ - '0');
        if (!is_digit(*p)) {
            const auto v = static_cast<std::int32_t>(value);
            return negative ? -v : v;
        }
        return finish_long(value, negative, p, 0, -1);
    }
    int i = 0;
    auto in = [&](int k) { return k < max_chars && text[k] != '\0'; };
    while (in(i) && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (in(i) && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return finish_long(0, negative, text, i, max_chars);
}

float ds_parse_real(const char* text, int max_chars) {
    if (text == nullptr) return 0.0f;
    char buf[64];
    int limit = max_chars < 0 || max_chars > 63 ? 63 : max_chars;
    int n = 0;
    while (n < limit && text[n] != '\0') {
        buf[n] = text[n];
        ++n;
    }
    buf[n] = '\0';
    int i = 0;
    while (buf[i] == ' ' || (buf[i] >= '\t' && buf[i] <= '\r')) ++i;
    bool negative = false;
    if (buf[i] == '+' || buf[i] == '-') {
        negative = buf[i] == '-';
        ++i;
    }
    // Take only what the format allows: digits, a point, digits, an exponent with digits.
    int start = i;
    int j = i;
    bool digits = false;
    while (buf[j] >= '0' && buf[j] <= '9') { ++j; digits = true; }
    if (buf[j] == '.') {
        ++j;
        while (buf[j] >= '0' && buf[j] <= '9') { ++j; digits = true; }
    }
    if (!digits) return 0.0f;
    if (buf[j] == 'e' || buf[j] == 'E') {
        int k = j + 1;
        if (buf[k] == '+' || buf[k] == '-') ++k;
        if (buf[k] >= '0' && buf[k] <= '9') {
            while (buf[k] >= '0' && buf[k] <= '9') ++k;
            j = k;
        }
    }
    float value = 0.0f;
    auto res = std::from_chars(buf + start, buf + j, value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a single-precision real: the nearest one the type has.
        double d = 0.0;
        std::from_chars(buf + start, buf + j, d);
        value = d > 1.0 ? 3.4028235e38f : 0.0f;
    }
    return negative ? -value : value;
}

// ---- Creation and teardown ----

int ds_init(Dataset* ds, int column_capacity) {
    if (ds == nullptr) return 0;
    std::memset(ds, 0, sizeof *ds);
    ds->sort_column = -1;
    ds->current_row = -1;
    ds->true_char = '*';
    ds->false_char = ' ';
    if (!list_init(&ds->columns, sizeof(DatasetColumn), column_capacity > 0 ? column_capacity : 4, 0)) return 0;
    if (!plist_init(&ds->rows, 0, 100) || !plist_init(&ds->removed, 0, 10)) {
        list_clear(&ds->columns);
        return 0;
    }
    return 1;
}

int ds_column_normalize(DatasetColumn* column) {
    if (column == nullptr) return 0;
    column->name[DS_NAME_MAX] = '\0';
    if (ct_kind(column->type) == CT_TEXT) {
        column->size = column->width > 0 ? column->width : 1;
    } else {
        TypeInfo info = type_info(column->type);
        column->size = info.size;
        if (column->width == 0) column->width = info.default_width;
    }
    return 1;
}

int ds_column_fill(DatasetColumn* columns, int index, const char* name, int type, int width) {
    if (columns == nullptr || index < 0) return 0;
    DatasetColumn& col = columns[index];
    std::memset(col.name, 0, sizeof col.name);
    if (name != nullptr) std::strncpy(col.name, name, DS_NAME_MAX);
    col.type = static_cast<ColumnType>(type);
    col.size = width;
    col.width = width;
    col.link = 0;
    return 1;
}

int ds_add_column(Dataset* ds, DatasetColumn* column) {
    if (ds == nullptr || column == nullptr) return 0;
    ds_column_normalize(column);
    if (column->size < 0 || column->size > DS_RECORD_MAX - ds->record_length) {
        msg_out_of_memory();
        return 0;
    }
    column->offset = ds->record_length;
    // The display widths of the columns before it: the last one's offset and width. Summing them
    // all again would make a Dataset of many columns (a damaged table's) quadratic to build.
    const int count = list_count(&ds->columns);
    const DatasetColumn* last = count > 0 ? ds_column(ds, count - 1) : nullptr;
    column->display_offset = last != nullptr ? last->display_offset + last->display_width : 0;
    if (!list_append(&ds->columns, column)) return 0;
    ds->record_length += column->size;
    return 1;
}

Dataset* ds_create(DatasetColumn* columns, int count) {
    if (count < 0 || (count > 0 && columns == nullptr)) return nullptr;
    auto* ds = static_cast<Dataset*>(mem_alloc(sizeof(Dataset)));
    if (ds == nullptr) return nullptr;
    if (!ds_init(ds, count)) {
        mem_free(ds);
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        if (!ds_add_column(ds, &columns[i])) {
            ds_destroy(ds);
            return nullptr;
        }
    }
    return ds;
}

Dataset* ds_create_layout(std::span<const DatasetColumnSpec> layout) {
    std::vector<DatasetColumn> columns(layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        ds_column_fill(columns.data(), static_cast<int>(i), layout[i].name, layout[i].type, layout[i].width);
    }
    return ds_create(columns.data(), static_cast<int>(columns.size()));
}

int ds_free_rows(Dataset* ds) {
    if (ds == nullptr) return 0;
    free_row_list(&ds->rows);
    free_row_list(&ds->removed);
    ds_row_free(ds->work_row);
    ds->work_row = nullptr;
    return 1;
}

int ds_free_removed(Dataset* ds) {
    if (ds == nullptr) return 0;
    free_row_list(&ds->removed);
    return 1;
}

int ds_clear(Dataset* ds) {
    if (ds == nullptr) return 0;
    ds_free_rows(ds);
    list_clear(&ds->columns);
    return 1;
}

int ds_destroy(Dataset* ds) {
    if (ds == nullptr) return 0;
    ds_clear(ds);
    mem_free(ds);
    return 1;
}

// ---- Columns ----

int ds_column_count(const Dataset* ds) { return ds == nullptr ? 0 : list_count(&ds->columns); }

DatasetColumn* ds_column(const Dataset* ds, int index) {
    if (ds == nullptr) return nullptr;
    return static_cast<DatasetColumn*>(list_at(&ds->columns, index));
}

int ds_column_size(const Dataset* ds, int index) {
    const DatasetColumn* col = ds_column(ds, index);
    return col == nullptr ? 0 : col->size;
}

int ds_column_index(const Dataset* ds, const char* name) {
    if (ds == nullptr || name == nullptr) return -1;
    for (int i = 0; i < ds_column_count(ds); ++i) {
        if (std::strcmp(ds_column(ds, i)->name, name) == 0) return i;
    }
    return -1;
}

// ---- Rows ----

DatasetRow* ds_row_new(Dataset* ds) {
    if (ds == nullptr) return nullptr;
    // Rows are zero-filled bulk blocks (a large table holds many of one size): ds_row_free is the
    // only way they go.
    void* block = bulk_alloc(sizeof(DatasetRow) + static_cast<size_t>(ds->record_length > 0 ? ds->record_length : 0));
    if (block == nullptr) {
        msg_out_of_memory();
        return nullptr;
    }
    auto* row = static_cast<DatasetRow*>(block);
    row->dataset = ds;
    row->length = ds->record_length;
    // The block is zeros already: only the cells that clear to another byte are written.
    write_cleared_chars(row);
    return row;
}

int ds_append_row(Dataset* ds, DatasetRow* row) {
    if (ds == nullptr || row == nullptr || !room_for_one_more(&ds->rows)) return 0;
    return plist_append(&ds->rows, row) ? 1 : 0;
}

int ds_insert_row(Dataset* ds, int index, DatasetRow* row) {
    if (ds == nullptr || row == nullptr || !room_for_one_more(&ds->rows)) return 0;
    return plist_insert_at(&ds->rows, index, row) ? 1 : 0;
}

int ds_remove_row(Dataset* ds, int index) {
    DatasetRow* row = ds_row(ds, index);
    if (row == nullptr) return 0;
    // Keep the row owned somewhere at every moment: add it to removed before taking it out.
    if (!plist_append(&ds->removed, row)) return 0;
    list_remove_at(&ds->rows, index);
    return 1;
}

int ds_swap_rows(Dataset* ds, int a, int b) {
    if (ds == nullptr || a == b) return 0;
    return plist_swap(&ds->rows, a, b) ? 1 : 0;
}

int ds_move_row(Dataset* ds, int from, int to) {
    DatasetRow* row = ds_row(ds, from);
    if (row == nullptr) return 0;
    int count = ds_row_count(ds);
    if (to < 0 || to > count - 1) to = count - 1;
    return plist_move_to(&ds->rows, row, to) ? 1 : 0;
}

int ds_row_count(const Dataset* ds) { return ds == nullptr ? 0 : list_count(&ds->rows); }
int ds_removed_count(const Dataset* ds) { return ds == nullptr ? 0 : list_count(&ds->removed); }

DatasetRow* ds_row(const Dataset* ds, int index) {
    if (ds == nullptr) return nullptr;
    return static_cast<DatasetRow*>(plist_at(&ds->rows, index));
}

DatasetRow* ds_removed_row(const Dataset* ds, int index) {
    if (ds == nullptr) return nullptr;
    return static_cast<DatasetRow*>(plist_at(&ds->removed, index));
}

void ds_set_current(Dataset* ds, int index) {
    if (ds != nullptr) ds->current_row = index;
}

int ds_current(const Dataset* ds) { return ds == nullptr ? 0 : ds->current_row; }

void ds_row_free(DatasetRow* row) { bulk_free(row); }

void ds_row_free_value(DatasetRow* row, int column) {
    if (row == nullptr || row->dataset == nullptr || column < 0 || column >= ds_column_count(row->dataset)) return;
    const DatasetColumn& col = ds_columns(row->dataset)[column];
    if (!ct_is_blob(col.type) || col.offset < 0 || col.offset + 4 > row->length) return;
    HGLOBAL h = static_cast<HGLOBAL>(read_i32(ds_row_values(row) + col.offset));
    if (h == 0) return;
    if (ct_kind(col.type) == CT_PIC) {
        wmf_free(h);
    } else {
        gmem_free(h);
    }
}

void ds_row_free_values(DatasetRow* row) {
    if (row == nullptr || row->dataset == nullptr) return;
    const int count = ds_column_count(row->dataset);
    for (int i = 0; i < count; ++i) ds_row_free_value(row, i);
}

// ---- Cells ----

int ds_row_clear(DatasetRow* row) {
    if (row == nullptr || row->dataset == nullptr) return 0;
    row->object = nullptr;
    row->flags = 0;
    std::memset(ds_row_values(row), 0, static_cast<size_t>(row->length));
    write_cleared_chars(row);
    return 1;
}

int ds_row_get(const DatasetRow* row, int column, void* out, int max) {
    const DatasetColumn* col = row_column(row, column);
    if (col == nullptr || out == nullptr) return 0;
    int n = col->size;
    if (max >= 0 && max < n) n = max;
    std::memcpy(out, ds_row_values(row) + col->offset, static_cast<size_t>(n));
    return 1;
}

int ds_row_get_text(const DatasetRow* row, int column, char* out, int max) {
    const DatasetColumn* col = row_column(row, column);
    if (col == nullptr || out == nullptr) return 0;
    out[0] = '\0';
    const std::uint8_t* p = ds_row_values(row) + col->offset;
    char number[48];
    switch (ct_kind(col->type)) {
    case CT_TEXT: {
        int limit = col->size < col->width ? col->size : col->width;
        if (max >= 0 && max < limit) limit = max;
        const auto n = limit > 0 ? strnlen(reinterpret_cast<const char*>(p), static_cast<std::size_t>(limit)) : 0;
        std::memcpy(out, p, n);
        out[n] = '\0';
        return 1;
    }
    case CT_CHAR:
    case CT_FLAG:
        if (max != 0) {
            out[0] = static_cast<char>(p[0]);
            out[1] = '\0';
        }
        return 1;
    case CT_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, sizeof v);
        std::snprintf(number, sizeof number, "%d", v);
        put_number_text(number, *col, out, max);
        return 1;
    }
    case CT_INT:
    case CT_ORDER:
    case CT_LONG:
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(read_i32(p)));
        put_number_text(number, *col, out, max);
        return 1;
    case CT_REAL: {
        float v;
        std::memcpy(&v, p, sizeof v);
        std::snprintf(number, sizeof number, "%f", static_cast<double>(v));
        put_number_text(number, *col, out, max);
        return 1;
    }
    default:
        return 1;  // blobs and unknown codes: empty text
    }
}

int ds_row_get_flag(const DatasetRow* row, int column, int* out) {
    if (out == nullptr) return 0;
    *out = 0;
    const DatasetColumn* col = row_column(row, column);
    if (col == nullptr) return 1;
    *out = static_cast<char>(ds_row_values(row)[col->offset]) == row->dataset->true_char ? 1 : 0;
    return 1;
}

int ds_row_set(DatasetRow* row, int column, const void* data, int max) {
    const DatasetColumn* col = row_column(row, column);
    if (col == nullptr || data == nullptr) return 0;
    int n = col->size;
    if (max >= 0 && max < n) n = max;
    std::memcpy(ds_row_values(row) + col->offset, data, static_cast<size_t>(n));
    return 1;
}

int ds_row_set_text(DatasetRow* row, int column, const char* text) {
    const DatasetColumn* col = row_column(row, column);
    if (col == nullptr || text == nullptr) return 0;
    std::uint8_t* p = ds_row_values(row) + col->offset;
    switch (ct_kind(col->type)) {
    case CT_TEXT: {
        size_t n = strnlen(text, static_cast<size_t>(col->size));
        std::memcpy(p, text, n);
        if (n < static_cast<size_t>(col->size)) std::memset(p + n, 0, static_cast<size_t>(col->size) - n);
        return 1;
    }
    case CT_SHORT:
        return ds_row_set_short(row, column, static_cast<std::int16_t>(ds_parse_long(text, kParseChars)));
    case CT_INT:
    case CT_ORDER:
        return ds_row_set_int(row, column, ds_parse_long(text, kParseChars));
    case CT_LONG:
        return ds_row_set_long(row, column, ds_parse_long(text, kParseChars));
    case CT_REAL:
        return ds_row_set_real(row, column, ds_parse_real(text, kParseChars));
    case CT_CHAR:
        return ds_row_set_char(row, column, text[0]);
    case CT_FLAG:
        return ds_row_set_char(row, column,
                               text[0] == row->dataset->true_char ? row->dataset->true_char
                                                                  : row->dataset->false_char);
    default:
        return 1;  // blobs and unknown codes are not parsed
    }
}

int ds_row_set_short(DatasetRow* row, int column, std::int16_t value) { return ds_row_set(row, column, &value, 2); }
int ds_row_set_int(DatasetRow* row, int column, std::int32_t value) { return ds_row_set(row, column, &value, 4); }
int ds_row_set_long(DatasetRow* row, int column, std::int32_t value) { return ds_row_set(row, column, &value, 4); }
int ds_row_set_real(DatasetRow* row, int column, float value) { return ds_row_set(row, column, &value, 4); }
int ds_row_set_char(DatasetRow* row, int column, char value) { return ds_row_set(row, column, &value, 1); }

int ds_row_set_flag(DatasetRow* row, int column, int value) {
    if (row == nullptr || row->dataset == nullptr) return 0;
    return ds_row_set_char(row, column, value ? row->dataset->true_char : row->dataset->false_char);
}

int ds_cell_text(const Dataset* ds, int row, int column, char* out, int max) {
    DatasetRow* r = ds_row(ds, row);
    if (r == nullptr || out == nullptr) return 0;
    return ds_row_get_text(r, column, out, max);
}

int ds_cell_set_text(Dataset* ds, int row, int column, const char* text) {
    DatasetRow* r = ds_row(ds, row);
    if (r == nullptr || text == nullptr) return 0;
    return ds_row_set_text(r, column, text);
}

std::int32_t ds_row_get_int_converted(const DatasetRow* row, int column) {
    const DatasetColumn* col = row_column(row, column);
    if (col == nullptr) return 0;
    const std::uint8_t* p = ds_row_values(row) + col->offset;
    switch (ct_kind(col->type)) {
    case CT_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case CT_CHAR:
    case CT_FLAG:
    case CT_TEXT:
        return 0;
    case CT_REAL:
        return static_cast<std::int32_t>(ds_row_get_real(row, column));
    default:
        return read_i32(p);
    }
}

std::int16_t ds_row_get_short(const DatasetRow* row, int column) {
    return static_cast<std::int16_t>(ds_row_get_int(row, column));
}

float ds_row_get_real(const DatasetRow* row, int column) {
    const DatasetColumn* col = row_column(row, column);
    if (col == nullptr || ct_kind(col->type) != CT_REAL) return 0.0f;
    float v;
    std::memcpy(&v, ds_row_values(row) + col->offset, sizeof v);
    return v;
}

HGLOBAL ds_row_get_handle(const DatasetRow* row, int column) {
    const DatasetColumn* col = row_column(row, column);
    if (col == nullptr || !ct_is_blob(col->type)) return 0;
    return static_cast<HGLOBAL>(read_i32(ds_row_values(row) + col->offset));
}

// ---- Order ----

int ds_renumber(Dataset* ds, int first) {
    if (ds == nullptr) return 0;
    int order = -1;
    for (int i = 0; i < ds_column_count(ds); ++i) {
        if (ct_kind(ds_column(ds, i)->type) == CT_ORDER) {
            order = i;
            break;
        }
    }
    if (order < 0) return 1;
    const DatasetColumn* col = ds_column(ds, order);
    for (int i = first < 0 ? 0 : first; i < ds_row_count(ds); ++i) {
        DatasetRow* row = ds_row(ds, i);
        if (row_column(row, order) == nullptr) continue;
        if (read_i32(ds_row_values(row) + col->offset) != i + 1) {
            ds_row_set_int(row, order, i + 1);
            if (col->link != 0) row->flags |= ROW_CHANGED;
        }
    }
    return 1;
}

int ds_sort(Dataset* ds) {
    if (ds == nullptr || ds->sort_column < 0 || ds->sort_column >= ds_column_count(ds)) return -1;
    const int n = ds_row_count(ds);
    if (n == 0) return -1;
    int lowest = n;
    char a[kSortChars + 1];
    char b[kSortChars + 1];
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            for (int j = i - gap; j >= 0; j -= gap) {
                ds_row_get_text(ds_row(ds, j), ds->sort_column, a, kSortChars);
                ds_row_get_text(ds_row(ds, j + gap), ds->sort_column, b, kSortChars);
                if (lstrcmpiA(a, b) <= 0) break;
                plist_swap(&ds->rows, j, j + gap);
                if (ds->current_row == j) {
                    ds->current_row = j + gap;
                } else if (ds->current_row == j + gap) {
                    ds->current_row = j;
                }
                if (j < lowest) lowest = j;
            }
        }
    }
    ds_renumber(ds, lowest);
    return lowest == n ? -1 : lowest;
}
