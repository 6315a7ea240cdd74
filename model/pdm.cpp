// Reading and writing the tables of the PDM text table format.
#include "model/pdm.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/base/bytes.h"
#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"
#include "framework/base/stream_io.h"
#include "framework/draw/picfield.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/memory.h"

namespace {

constexpr char kBeginTable[] = "/BEGIN_TABLE";
constexpr char kBeginData[] = "/BEGIN_DATA";
constexpr char kEndTable[] = "/END_TABLE";
constexpr int kBeginTableLen = sizeof kBeginTable - 1;
constexpr int kBeginDataLen = sizeof kBeginData - 1;
constexpr int kEndTableLen = sizeof kEndTable - 1;
// Declaration names are padded to this many characters.
constexpr int kDeclNameWidth = 8;

bool starts_with(const char* line, const char* word, int length) {
    return std::strncmp(line, word, static_cast<size_t>(length)) == 0;
}

int write_keyword_line(Stream* file, const char* keyword, const char* table) {
    char line[PDM_NAME_BUF + 16];
    if (table != nullptr && table[0] != '\0') {
        std::snprintf(line, sizeof line, "%s %s", keyword, table);
    } else {
        std::snprintf(line, sizeof line, "%s", keyword);
    }
    return stream_write_line(line, file, false, true);
}

int write_empty_line(Stream* file) { return stream_write_line("", file, false, true); }

// A single-line text value: CR and LF become blanks, the line goes out in OEM.
int write_text_value(Stream* file, char* text) {
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n') *p = ' ';
    }
    return stream_write_line(text, file, true, true);
}

int write_binary(Stream* file, HGLOBAL handle) {
    if (handle == 0) return write_empty_line(file);
    DWORD size = GlobalSize(handle);
    const void* data = size > 0 ? GlobalLock(handle) : nullptr;
    if (data == nullptr) return write_empty_line(file);
    int ok = stream_write_hex(file, data, size, true);
    GlobalUnlock(handle);
    return ok;
}

// One value of the row in the encoding of its column's type.
int write_value(Stream* file, DatasetRow* row, int index, const DatasetColumn& col) {
    char buf[PDM_LINE_MAX + 1];
    const std::uint8_t* cell = ds_row_values(row) + col.offset;
    switch (ct_kind(col.type)) {
    case CT_TEXT:
        ds_row_get_text(row, index, buf, PDM_LINE_MAX);
        return write_text_value(file, buf);
    case CT_CHAR:
    case CT_FLAG: {
        char c = static_cast<char>(cell[0]);
        if (c == '\0') return stream_write_line(ct_kind(col.type) == CT_CHAR ? "" : "0", file, false, true);
        char text[2] = {c, '\0'};
        return write_text_value(file, text);
    }
    case CT_SHORT:
        std::snprintf(buf, sizeof buf, "%d", ds_row_get_short(row, index));
        return stream_write_line(buf, file, false, true);
    case CT_INT:
    case CT_LONG:
    case CT_ORDER:
        // Written whole: a number wider than its declaration is never cut.
        std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(ds_row_get_int(row, index)));
        return stream_write_line(buf, file, false, true);
    case CT_REAL:
        std::snprintf(buf, sizeof buf, "%f", static_cast<double>(ds_row_get_real(row, index)));
        return stream_write_line(buf, file, false, true);
    case CT_TXT:
        return stream_write_wrapped_gtext(ds_row_get_handle(row, index), file, true, true);
    case CT_BIN:
        return write_binary(file, ds_row_get_handle(row, index));
    case CT_BMP: {
        HGLOBAL h = ds_row_get_handle(row, index);
        return h == 0 ? write_empty_line(file) : bmp_field_write(file, h);
    }
    case CT_PIC: {
        HGLOBAL h = ds_row_get_handle(row, index);
        return h == 0 ? write_empty_line(file) : wmf_field_write(file, h);
    }
    default:
        return stream_write_line("0", file, false, true);
    }
}

// The column type a declaration's type word gives to a column the reader adds, and its width.
void type_of_word(const char* word, ColumnType* type, int* width) {
    *width = 0;
    if (std::strcmp(word, "TXT") == 0) {
        *type = CT_TXT;
    } else if (std::strcmp(word, "PIC") == 0) {
        *type = CT_PIC;
    } else if (std::strcmp(word, "BMP") == 0) {
        *type = CT_BMP;
    } else if (std::strcmp(word, "BIN") == 0) {
        *type = CT_BIN;
    } else if (word[0] == 'N') {
        *type = CT_LONG;
        *width = 12;
    } else {
        // "A<width>", and any other word: a text column, so that its values are read as one line.
        // No line gives a value longer than PDM_LINE_MAX: a wider declaration needs no more room.
        *type = CT_TEXT;
        int w = word[0] == '\0' ? 0 : ds_parse_long(word + 1, -1);
        *width = w > 0 ? std::min(w, PDM_LINE_MAX) : 0;
    }
}

HGLOBAL read_blob(Stream* file, ColumnType type) {
    switch (type) {
    case CT_TXT: return stream_read_continued(file, true);
    case CT_BIN: return stream_read_hex(file);
    case CT_BMP: return bmp_field_read(file);
    case CT_PIC: return wmf_field_read(file);
    default: return 0;
    }
}

void free_blob(ColumnType type, HGLOBAL handle) {
    if (handle == 0) return;
    if (type == CT_PIC) {
        wmf_free(handle);
    } else {
        gmem_free(handle);
    }
}

}  // namespace

namespace {

// How the values of one row are read: for each declaration position, the column that takes it.
// Built when a table's declarations have been read and again whenever the Dataset, its column
// storage, its number of columns or its record length differ from those it was built for.
struct Slot {
    int index;         // column index, -1 when no column holds the position
    ColumnType type;   // the encoding of the value
    int offset;        // of the value in the row
    int size;
    bool blob = false;      // ct_is_blob(type)
    bool text = false;      // a text, character or flag: converted from OEM
    bool fits = false;      // a column that a row of the plan's record length has room for
    int field = -1;         // offset of the caller's field that takes the text instead of the row
    int field_limit = 0;    // characters that field takes
};
struct ReadPlan {
    const Dataset* ds = nullptr;
    const void* columns = nullptr;
    int count = -1;
    int positions = -1;
    int record_length = -1;
    char false_char = 0;
    const PdmTextField* fields = nullptr;
    std::size_t field_count = 0;
    std::vector<Slot> slots;
    // The values of a cleared row of record_length bytes, copied into each row before it is read.
    std::vector<std::uint8_t> cleared;
};

ReadPlan g_plan;

// The OEM conversion of values read from the stream's buffer.
const unsigned char* const g_oem_to_ansi = platform_oem_to_ansi_table();

const ReadPlan& plan_for(const Dataset* ds, std::span<const PdmTextField> fields) {
    const DatasetColumn* cols = ds_columns(ds);
    const int count = ds_column_count(ds);
    if (g_plan.ds == ds && g_plan.columns == cols && g_plan.count == count && g_plan.positions == ds->file_columns &&
        g_plan.record_length == ds->record_length && g_plan.false_char == ds->false_char &&
        g_plan.fields == fields.data() && g_plan.field_count == fields.size()) {
        return g_plan;
    }
    g_plan.fields = fields.data();
    g_plan.field_count = fields.size();
    g_plan.ds = ds;
    g_plan.columns = cols;
    g_plan.count = count;
    g_plan.positions = ds->file_columns;
    g_plan.record_length = ds->record_length;
    g_plan.false_char = ds->false_char;
    g_plan.cleared.assign(static_cast<size_t>(ds->record_length > 0 ? ds->record_length : 0), 0);
    for (int i = 0; i < count; ++i) {
        const DatasetColumn& col = cols[i];
        if (col.offset < 0 || col.size <= 0 || col.offset + col.size > ds->record_length) continue;
        if (ct_kind(col.type) == CT_CHAR) g_plan.cleared[static_cast<size_t>(col.offset)] = ' ';
        if (ct_kind(col.type) == CT_FLAG) g_plan.cleared[static_cast<size_t>(col.offset)] = static_cast<std::uint8_t>(ds->false_char);
    }
    // A position no column holds is read with the encoding of the last column.
    const ColumnType fallback = count > 0 ? ct_kind(cols[count - 1].type) : CT_TEXT;
    g_plan.slots.assign(static_cast<size_t>(ds->file_columns) + 1, Slot{-1, fallback, 0, 0});
    for (int i = 0; i < count; ++i) {
        const int link = cols[i].link;
        if (link >= 1 && link <= ds->file_columns && g_plan.slots[static_cast<size_t>(link)].index < 0) {
            g_plan.slots[static_cast<size_t>(link)] = Slot{i, ct_kind(cols[i].type), cols[i].offset, cols[i].size};
        }
    }
    for (Slot& slot : g_plan.slots) {
        slot.blob = ct_is_blob(slot.type);
        slot.text = slot.type == CT_TEXT || slot.type == CT_CHAR || slot.type == CT_FLAG;
        slot.fits = slot.index >= 0 && slot.offset + slot.size <= ds->record_length;
    }
    // A text column of the caller's fields: its position, if the file declares it, fills the field
    // with what ds_row_get_text would give of the cell.
    for (const PdmTextField& field : fields) {
        if (field.column < 0 || field.column >= count || field.capacity <= 0) continue;
        const DatasetColumn& col = cols[field.column];
        if (ct_kind(col.type) != CT_TEXT || col.link < 1 || col.link > ds->file_columns) continue;
        Slot& slot = g_plan.slots[static_cast<size_t>(col.link)];
        if (slot.index != field.column) continue;
        slot.field = field.offset;
        slot.field_limit = std::min({col.size, col.width, field.capacity - 1});
    }
    return g_plan;
}

void put_bytes(std::uint8_t* values, const Slot& slot, const void* data, int bytes) {
    if (bytes > slot.size) bytes = slot.size;
    std::memcpy(values + slot.offset, data, static_cast<size_t>(bytes));
}

// A 32-bit number into a column of at least 4 bytes (the common case), or cut to a smaller one.
void put_i32(std::uint8_t* values, const Slot& slot, std::int32_t value) {
    if (slot.size >= 4) {
        std::memcpy(values + slot.offset, &value, 4);
    } else {
        put_bytes(values, slot, &value, 4);
    }
}

// A number line: the short unsigned numbers that most values are, parsed here; every other form
// by ds_parse_long. The bytes after the line end a number (see store_value).
std::int32_t parse_long_line(const char* line, int length) {
    if (length <= 0) return 0;
    if (length <= 9) {
        std::int32_t value = 0;
        int i = 0;
        for (; i < length && static_cast<unsigned>(line[i] - '0') <= 9u; ++i) value = value * 10 + (line[i] - '0');
        if (i == length) return value;
    }
    return ds_parse_long(line, -1);
}

// strnlen for the short texts of a row, taken eight characters at a time and without a call:
// every text that goes to a caller's field is measured, most of them empty or a few words.
std::size_t text_length(const std::uint8_t* text, std::size_t n) {
    return bytes::find_below(reinterpret_cast<const char*>(text), n, 1);
}

// The two characters of a Dataset's flags.
struct FlagChars {
    char true_char;
    char false_char;
};

// A single-line value stored into its column of a row's values. The line is as stream_read_line_cut
// gives it: converted from OEM for texts, characters and flags when converted is set, raw
// otherwise. Its bytes are followed by one that ends a number (a terminator, or a line-end
// character in the stream's buffer), so that numbers are parsed in place.
// A text that goes to a field of the caller's record (a record is given when the plan has fields)
// is written there, up to its first NUL character.
inline void store_value(std::uint8_t* values, std::uint8_t* record, const Slot& slot, FlagChars flags,
                        const char* line, int length, bool converted) {
    std::uint8_t* cell = values + slot.offset;
    switch (slot.type) {
    case CT_TEXT: {
        const bool to_field = slot.field >= 0;
        if (to_field) cell = record + slot.field;
        const int room = to_field ? slot.field_limit : slot.size;
        const int n = length < room ? length : room;
        if (converted) {
            std::memcpy(cell, line, static_cast<size_t>(n));
        } else {
            codepage_convert(g_oem_to_ansi, line, reinterpret_cast<char*>(cell), static_cast<size_t>(n));
        }
        if (to_field) {
            // A NUL character ends the text, as in the cell that ds_row_get_text would read.
            const std::size_t kept = text_length(cell, static_cast<size_t>(n));
            if (kept < static_cast<size_t>(n)) std::memset(cell + kept, 0, static_cast<size_t>(n) - kept);
        }
        // The rest of the cell or field is zeros: the row was cleared before its values were
        // read, the record comes zero-filled, and each column takes one position only.
        break;
    }
    case CT_CHAR:
    case CT_FLAG: {
        char c = length > 0 ? line[0] : '\0';
        if (!converted) c = static_cast<char>(g_oem_to_ansi[static_cast<unsigned char>(c)]);
        // The writer puts the cell's character; it reads back as the same flag.
        if (slot.type == CT_FLAG) c = c == flags.true_char ? flags.true_char : flags.false_char;
        if (slot.size > 0) *cell = static_cast<std::uint8_t>(c);
        break;
    }
    case CT_SHORT: {
        const auto v = static_cast<std::int16_t>(parse_long_line(line, length));
        put_bytes(values, slot, &v, 2);
        break;
    }
    case CT_REAL: {
        const float v = ds_parse_real(line, length);
        put_bytes(values, slot, &v, 4);
        break;
    }
    default:
        // An empty line is 0 (a blank line is empty once trimmed, and its line end must not be
        // skipped as leading white space).
        put_i32(values, slot, parse_long_line(line, length));
        break;
    }
}

// A value line that is the table's end mark. For a text the mark is looked for in the converted
// characters, as stream_read_line_cut would give them.
bool is_end_mark(const char* line, int length, bool convert) {
    if (length < kEndTableLen || line[0] != '/') return false;
    if (!convert) return std::memcmp(line, kEndTable, kEndTableLen) == 0;
    char head[kEndTableLen];
    codepage_convert(g_oem_to_ansi, line, head, kEndTableLen);
    return std::memcmp(head, kEndTable, kEndTableLen) == 0;
}

// The values of a row of the plan's record length from position first on, taken straight from the
// stream's buffer for as long as their lines lie whole in it. Answers the first position left to
// read (positions + 1 when none is), or 0 when a value was the table's end mark. Stops at a blob
// other than an empty text and at a line that is not whole in the buffer: those go through the
// stream's own readers.
// The stream's state is held in locals: every store into the row could otherwise be taken to
// change it.
int read_buffered_values(Stream* s, const ReadPlan& plan, std::uint8_t* values, std::uint8_t* record, FlagChars flags,
                         int first) {
    constexpr std::size_t kRoom = stream_line_view_room(PDM_NAME_BUF);
    const char* const buffer = s->buf.get();
    const std::size_t stop = s->rstop;
    const Slot* const slots = plan.slots.data();
    const int positions = plan.positions;
    std::size_t pos = s->rpos;
    int p = first;
    for (; p <= positions; ++p) {
        const Slot& slot = slots[p];
        if (pos >= stop) break;
        const char* const line = buffer + pos;
        if (slot.blob) {
            // An empty line is no multi-line text (as its reader would answer); every other blob
            // value goes through its reader.
            const std::size_t end = line[0] == '\n' ? 1 : line[0] == '\r' && pos + 1 < stop && line[1] == '\n' ? 2 : 0;
            if (slot.type != CT_TXT || end == 0) break;
            pos += end;
            if (slot.fits) put_i32(values, slot, 0);
            continue;
        }
        const char* const nl = stream_find_lf(line, std::min(stop - pos, kRoom));
        if (nl == nullptr) break;
        auto length = static_cast<std::size_t>(nl - line);
        pos += length + 1;
        if (length > 0 && line[length - 1] == '\r') --length;
        while (length > 0 && stream_is_trailing_control(line[length - 1])) --length;
        const int n = static_cast<int>(length);
        if (is_end_mark(line, n, slot.text)) {
            s->rpos = pos;
            return 0;
        }
        if (slot.fits) store_value(values, record, slot, flags, line, n, !slot.text);
    }
    s->rpos = pos;
    return p;
}

}  // namespace

// ---- Writing ----

int pdm_write_begin_table(Stream* file, const char* table) {
    if (file == nullptr) return 0;
    return write_keyword_line(file, kBeginTable, table);
}

int pdm_write_begin_data(Stream* file, const char* table) {
    if (file == nullptr) return 0;
    return write_keyword_line(file, kBeginData, table);
}

int pdm_write_end_table(Stream* file, const char* table) {
    if (file == nullptr) return 0;
    int ok = write_keyword_line(file, kEndTable, table);
    int empty = write_empty_line(file);
    return ok && empty ? 1 : 0;
}

void pdm_field_decl_text(const DatasetColumn* column, char* out, int size) {
    if (out == nullptr || size <= 0) return;
    out[0] = '\0';
    if (column == nullptr) return;
    char word[24];
    switch (ct_kind(column->type)) {
    case CT_TEXT: std::snprintf(word, sizeof word, "A%d", column->width); break;
    case CT_REAL: std::snprintf(word, sizeof word, "N%d,2", 20); break;
    case CT_CHAR: std::snprintf(word, sizeof word, "A1"); break;
    case CT_TXT: std::snprintf(word, sizeof word, "TXT"); break;
    case CT_BMP: std::snprintf(word, sizeof word, "BMP"); break;
    case CT_PIC: std::snprintf(word, sizeof word, "PIC"); break;
    case CT_BIN: std::snprintf(word, sizeof word, "BIN"); break;
    default: std::snprintf(word, sizeof word, "N%d", column->width); break;
    }
    std::snprintf(out, static_cast<size_t>(size), "%-*s%s", kDeclNameWidth, column->name, word);
}

int pdm_write_field_decls(Stream* file, const Dataset* ds) {
    if (file == nullptr || ds == nullptr) return 0;
    char line[64];
    for (int i = 0; i < ds_column_count(ds); ++i) {
        pdm_field_decl_text(ds_column(ds, i), line, sizeof line);
        if (!stream_write_line(line, file, false, true)) return 0;
    }
    return 1;
}

int pdm_write_row(Stream* file, DatasetRow* row) {
    if (file == nullptr || row == nullptr || row->dataset == nullptr) return 0;
    const Dataset* ds = row->dataset;
    for (int i = 0; i < ds_column_count(ds); ++i) {
        const DatasetColumn* col = ds_column(ds, i);
        if (col->offset + col->size > row->length) {
            // A column the row has no room for is written as its cleared value: an empty line for
            // texts, characters and absent blobs, "0" for the numbers.
            const ColumnType kind = ct_kind(col->type);
            const bool empty = kind == CT_TEXT || kind == CT_CHAR || ct_is_blob(col->type);
            if (!stream_write_line(empty ? "" : "0", file, false, true)) return 0;
            continue;
        }
        if (!write_value(file, row, i, *col)) return 0;
    }
    return 1;
}

int pdm_write_header(Stream* file, const char* name, const char* version, const char* user) {
    if (file == nullptr || name == nullptr || version == nullptr || user == nullptr) return 0;
    static constexpr const char* kTable = "KUVHEAD";
    if (!pdm_write_begin_table(file, kTable)) return 0;
    if (!stream_write_line("NAME A30", file, false, true) || !stream_write_line("VERS A8", file, false, true) ||
        !stream_write_line("USER A30", file, false, true)) {
        return 0;
    }
    if (!pdm_write_begin_data(file, kTable)) return 0;
    // The header's texts are values like any other: OEM in the file.
    for (const char* text : {name, version, user}) {
        char buf[PDM_LINE_MAX + 1];
        std::snprintf(buf, sizeof buf, "%s", text);
        if (!write_text_value(file, buf)) return 0;
    }
    return pdm_write_end_table(file, kTable);
}

// ---- Reading ----

namespace {

// The stream whose last table could not be read whole (see pdm_table_failed).
const Stream* g_failed_file = nullptr;

// Notes that the table being read from the file is cut or damaged; answers 0 for the reader.
int table_failed(const Stream* file) {
    g_failed_file = file;
    return 0;
}

// Reads up to the next head line and answers its upper-cased, trimmed name (inside line, which
// holds PDM_NAME_BUF characters), or null at the end of the file. With mark set, the stream mark
// is taken before each line, so that afterwards it is the start of the head line found.
const char* read_head_line(Stream* file, char* line, bool mark) {
    for (;;) {
        if (mark) stream_mark(file);
        int length = stream_read_line_cut(file, line, PDM_NAME_BUF, false);
        if (length == 0) {
            if (stream_eof(file)) return nullptr;
            continue;
        }
        if (length < kBeginTableLen || line[0] != '/') continue;
        str_upper_folded(line);
        if (!starts_with(line, kBeginTable, kBeginTableLen)) continue;
        return str_trim(line + kBeginTableLen);
    }
}

}  // namespace

int pdm_next_table(Stream* file, char* out_name) {
    if (file == nullptr || out_name == nullptr) return 0;
    out_name[0] = '\0';
    char line[PDM_NAME_BUF];
    const char* name = read_head_line(file, line, true);
    if (name == nullptr) return 0;
    std::snprintf(out_name, PDM_NAME_BUF, "%s", name);
    return 1;
}

void pdm_unread_table(Stream* file) {
    if (file != nullptr) stream_return_to_mark(file);
}

int pdm_find_table(Stream* file, const char* name) {
    if (file == nullptr || name == nullptr) return 0;
    char line[PDM_NAME_BUF];
    for (const char* found; (found = read_head_line(file, line, false)) != nullptr;) {
        if (std::strcmp(found, name) == 0) return 1;
    }
    return 0;
}

int pdm_read_field_decls(Stream* file, const char* /*table*/, Dataset* ds) {
    if (file == nullptr || ds == nullptr) return 0;
    g_plan.ds = nullptr;
    g_failed_file = nullptr;
    // The columns by name, the first of each name as a walk would find it: a damaged table whose
    // rows are read as declarations (its data head lost) then costs no more than its lines.
    std::unordered_map<std::string, int> by_name;
    for (int i = 0; i < ds_column_count(ds); ++i) by_name.emplace(ds_column(ds, i)->name, i);
    char line[PDM_NAME_BUF];
    int n = 0;
    for (;;) {
        int length = stream_read_line_cut(file, line, PDM_NAME_BUF, false);
        if (length == 0) {
            if (stream_eof(file)) return table_failed(file);
            continue;
        }
        if (starts_with(line, kBeginData, kBeginDataLen)) {
            ds->file_columns = n;
            return n;
        }
        // A table's end or the next table's head before any data head: the table is damaged.
        if (line[0] == '/' && (strncasecmp(line, kEndTable, kEndTableLen) == 0 ||
                               strncasecmp(line, kBeginTable, kBeginTableLen) == 0)) {
            return table_failed(file);
        }
        // Name before the first blank, the type word after it.
        char* blank = std::strchr(line, ' ');
        char* word = line + length;
        if (blank != nullptr) {
            *blank = '\0';
            word = blank + 1;
        }
        str_trim(word);
        for (char* p = word; *p != '\0'; ++p) {
            if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
        }
        if (auto match = by_name.find(line); match != by_name.end()) {
            ds_column(ds, match->second)->link = n + 1;
        } else {
            DatasetColumn col{};
            const size_t name_length = strnlen(line, DS_NAME_MAX);
            std::memcpy(col.name, line, name_length);
            col.name[name_length] = '\0';
            int width = 0;
            type_of_word(word, &col.type, &width);
            col.width = width;
            col.link = n + 1;
            // The storage grows by doubling: a column at a time would copy all of them each time.
            List* columns = &ds->columns;
            if (columns->count == columns->capacity && !list_reserve(columns, 2 * columns->count + 16)) {
                return table_failed(file);
            }
            // Without room for the column the table's values cannot be read (the box was shown).
            if (!ds_add_column(ds, &col)) return table_failed(file);
            by_name.emplace(col.name, ds_column_count(ds) - 1);
        }
        ++n;
    }
}

int pdm_table_failed(const Stream* file) { return file != nullptr && file == g_failed_file ? 1 : 0; }

int pdm_read_row(Stream* file, const char* table, DatasetRow* row) {
    return pdm_read_row_into(file, table, row, nullptr, {});
}

int pdm_read_row_into(Stream* file, const char* /*table*/, DatasetRow* row, void* record_arg,
                      std::span<const PdmTextField> fields) {
    if (file == nullptr || row == nullptr || row->dataset == nullptr) return 0;
    auto* const record = static_cast<std::uint8_t*>(record_arg);
    // Without a record the texts stay in the row.
    if (record == nullptr) fields = {};
    const ReadPlan& plan = plan_for(row->dataset, fields);
    if (row->length == plan.record_length && !plan.cleared.empty()) {
        // As ds_row_clear, from the cleared image of the plan.
        row->object = nullptr;
        row->flags = 0;
        std::memcpy(ds_row_values(row), plan.cleared.data(), plan.cleared.size());
    } else {
        ds_row_clear(row);
    }
    // Without declarations no row can be read: answering 1 would make every reader loop forever.
    if (plan.positions <= 0) return 0;
    char line[PDM_NAME_BUF];
    // The stream's state is looked at again only after a call that may change it.
    constexpr std::size_t kViewRoom = stream_line_view_room(PDM_NAME_BUF);
    static_assert(PDM_NAME_BUF >= 2);
    bool direct = stream_line_view_ready(file);
    const bool full_length = row->length == plan.record_length;
    std::uint8_t* const values = ds_row_values(row);
    const FlagChars flags{row->dataset->true_char, row->dataset->false_char};
    for (int p = 1; p <= plan.positions; ++p) {
        if (direct && full_length) {
            // Most values of a row are taken from the buffer in one go.
            p = read_buffered_values(file, plan, values, record, flags, p);
            if (p == 0) return 0;
            if (p > plan.positions) break;
        }
        // The end of the file is noticed when a value read there comes back empty.
        const Slot& slot = plan.slots[static_cast<size_t>(p)];
        // A column the row has no room for takes nothing.
        const bool fits = full_length ? slot.fits : slot.index >= 0 && slot.offset + slot.size <= row->length;
        if (slot.blob) {
            HGLOBAL handle = read_blob(file, slot.type);
            direct = stream_line_view_ready(file);
            if (handle == 0 && stream_eof(file)) return table_failed(file);
            if (fits) {
                put_i32(values, slot, static_cast<std::int32_t>(handle));
            } else {
                free_blob(slot.type, handle);
            }
            continue;
        }
        const bool text = slot.text;
        // A line that lies whole in the stream's buffer is taken from there; the others are copied
        // (and converted) by stream_read_line_cut.
        std::string_view view;
        if (direct && stream_take_buffered_line(file, kViewRoom, view)) {
            const int length = static_cast<int>(view.size());
            if (is_end_mark(view.data(), length, text)) return 0;
            if (fits) store_value(values, record, slot, flags, view.data(), length, !text);
            continue;
        }
        const int length = stream_read_line_cut(file, line, PDM_NAME_BUF, text);
        direct = stream_line_view_ready(file);
        // The file ends before the table's end mark: inside a row or where the next row would be.
        if (length == 0 && stream_eof(file)) return table_failed(file);
        if (line[0] == '/' && starts_with(line, kEndTable, kEndTableLen)) return 0;
        if (fits) store_value(values, record, slot, flags, line, length, true);
    }
    return 1;
}

int pdm_is_end_table(Stream* /*file*/, const char* /*table*/, const char* line) {
    if (line == nullptr) return 0;
    return starts_with(line, kEndTable, kEndTableLen) ? 1 : 0;
}

int ds_column_in_file(const Dataset* ds, int column) {
    const DatasetColumn* col = ds_column(ds, column);
    return col != nullptr && col->link != 0 ? 1 : 0;
}

int ds_row_drop_if_deleted(DatasetRow* row, int column) {
    if (row == nullptr || row->dataset == nullptr) return 1;
    std::int32_t state = 0;
    ds_row_get(row, column, &state, 4);
    if ((state & 1) != 0 && (state & 4) != 0) {
        ds_row_free_values(row);
        return 1;
    }
    return 0;
}

int ds_row_drop_if_deleted16(DatasetRow* row, int column) {
    if (row == nullptr || row->dataset == nullptr) return 1;
    std::int16_t state = 0;
    ds_row_get(row, column, &state, 2);
    if ((state & 4) != 0) {
        ds_row_free_values(row);
        return 1;
    }
    return 0;
}
