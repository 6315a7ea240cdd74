// The statements of the Progress data definitions file (.df).
//
// Layout, one statement per table, column and index, each preceded by a lone line feed:
//     LF "ADD FILE "<code>" TYPE PROGRESS" CR LF, then one property a line, each starting with a
//        blank: CAN-CREATE, CAN-READ, CAN-WRITE, CAN-DELETE, the TABLE-TRIGGER lines (version 7)
//        or the table's VALMSG / VALEXP, DESCRIPTION, DUMP-NAME;
//     LF "ADD FIELD "<code>" OF "<table>" AS <type>" CR LF, then DESCRIPTION, FORMAT, DECIMALS,
//        EXTENT, CASE-SENSITIVE, INITIAL, VALEXP / VALMSG, LABEL, COLUMN-LABEL, HELP, MANDATORY,
//        CAN-READ, CAN-WRITE, the VIEW-AS phrase (version 7) and ORDER;
//     " " LF "ADD [ UNIQUE ][ PRIMARY ] INDEX "<code>" ON "<table>"" CR LF, then INACTIVE, WORD and
//        one INDEX-FIELD line per index column.
// Lines are written in the OEM code page (850) and end in CR LF. Texts between double quotes
// have their own quotes doubled, so that each stays one string for the dictionary's loader.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/gen/progress/prg_common.h"
#include "app/gen/progress/progress.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"

using namespace prg;

namespace {

constexpr int kLineMax = 252;  // characters of a written line (stream_write_line cuts there)
constexpr int kFormatFrame = 10;  // ' FORMAT ""' around the format
constexpr int kFormatMax = kLineMax - kFormatFrame;
constexpr int kFormatField = 20;  // characters of a column's FRMT

// The Progress data type of a model data type; the first rule that applies wins. A type that no
// rule maps stays as it is.
const char* progress_type(const PdmColumn* column) {
    const char* type = column->type.data_type;
    // The rules' prefixes differ in their first letter but for DEC and DATE: only the rules of
    // the type's first letter are tried.
    switch (type[0]) {
        case 'C':
        case 'c':
            if (starts_with_nocase(type, "CHAR")) return "CHAR";
            break;
        case 'S':
        case 's':
            if (starts_with_nocase(type, "SMALLINT")) return "INTEGER";
            break;
        case 'I':
        case 'i':
            if (starts_with_nocase(type, "INT")) return "INTEGER";
            break;
        case 'N':
        case 'n':
            if (starts_with_nocase(type, "NUMERIC")) return column->type.precision != 0 ? "DECIMAL" : "INTEGER";
            break;
        case 'D':
        case 'd':
            if (starts_with_nocase(type, "DEC")) return "DECIMAL";
            if (starts_with_nocase(type, "DATE")) return "DATE";
            break;
        case 'F':
        case 'f':
            if (starts_with_nocase(type, "FLOAT")) return "DECIMAL";
            break;
        default:
            break;
    }
    return type;
}

// Appends the display format Progress would need for the column's length and decimals. Repeated
// characters are capped so that the FORMAT line is never cut.
enum class FormatKind { kNone, kInteger, kDecimal, kChar, kDate };

// Which format the type takes: INTEGER and DECIMAL as written, CHAR and DATE in any case, tried in
// that order (only those that the type's first letter allows).
FormatKind format_kind(const char* type) {
    switch (type[0]) {
        case 'I': return starts_with(type, "INTEGER") ? FormatKind::kInteger : FormatKind::kNone;
        case 'D':
            if (starts_with(type, "DECIMAL")) return FormatKind::kDecimal;
            [[fallthrough]];
        case 'd': return equals_nocase(type, "DATE") ? FormatKind::kDate : FormatKind::kNone;
        case 'C':
        case 'c': return equals_nocase(type, "CHAR") ? FormatKind::kChar : FormatKind::kNone;
        default: return FormatKind::kNone;
    }
}

void append_computed_format(std::string& f, const PdmColumn* column) {
    const FormatKind kind = format_kind(column->type.data_type);
    const int length = std::max(0, column->type.length);
    const int precision = std::max(0, column->type.precision);
    if (kind == FormatKind::kInteger) {
        const int arrows = std::min(length - 1, kFormatMax - 2);
        f += '-';
        f.append(static_cast<std::size_t>(std::max(0, arrows)), '>');
        f += '9';
    } else if (kind == FormatKind::kDecimal) {
        const int decimals = std::min(precision, kFormatMax - 3);
        const int k = length < precision ? 0 : length - precision;
        const int room = kFormatMax - 2 - (decimals != 0 ? decimals + 1 : 0);
        const int arrows = std::min(k - 1, room);
        f += '-';
        f.append(static_cast<std::size_t>(std::max(0, arrows)), '>');
        f += '9';
        if (decimals != 0) {
            f += '.';
            f.append(static_cast<std::size_t>(decimals), '9');
        }
    } else if (kind == FormatKind::kChar) {
        f += "x(";
        char digits[16];
        f.append(digits, std::to_chars(digits, digits + sizeof digits, length).ptr);
        f += ')';
    } else if (kind == FormatKind::kDate) {
        f += "99/99/99";
    }
}

// The rooms of the statements below live for the program, so that no line costs an
// allocation; none of them is used by two statements at once.
gen::OutputRoom g_table_room, g_field_room, g_format_room, g_index_room;
std::string g_format;  // the computed format being made

// The variables set for every table and column, named once (TemplateName).
const TemplateName kTableCode("TableCode"), kTableName("TableName"), kColumnCode("ColumnCode"),
    kColumnName("ColumnName"), kColumnLabel("ColumnLabel");

// The attributes asked for, each keeping whether the model defines it.
const AttrName kDumpName(PDM_CLASS_TABLE, "PG_DumpName"), kExtent(PDM_CLASS_COLUMN, "PG_Extent"),
    kCaseSensitive(PDM_CLASS_COLUMN, "PG_CaseSensitive"), kLabel(PDM_CLASS_COLUMN, "PG_Label"),
    kColumnLabelAttr(PDM_CLASS_COLUMN, "PG_ColumnLabel"), kHelpMsg(PDM_CLASS_COLUMN, "PG_HelpMsg"),
    kActive(PDM_CLASS_INDEX, "PG_Active"), kWordIndex(PDM_CLASS_INDEX, "PG_WordIndex");

// The keyword and the number, as one line.
void number_line(LineWriter& out, std::string_view keyword, std::int64_t value) {
    out.lit(keyword).number(static_cast<long>(value)).eol();
}

// The FORMAT line computed for the column, which keeps the format (cut to its field) as its own.
// A computed format holds no quote: it goes between the quotes as it is.
void default_format(LineWriter& out, PdmColumn* column) {
    g_format.clear();
    append_computed_format(g_format, column);
    const std::size_t kept = std::min(g_format.size(), static_cast<std::size_t>(kFormatField));
    std::memcpy(column->type.format, g_format.data(), kept);
    column->type.format[kept] = '\0';
    column->type.format[kFormatField] = '\0';
    out.lit(" FORMAT \"").lit(g_format).lit("\"").eol();
}

// The index's ADD INDEX statement without its fields.
void index_head(LineWriter& out, const ProgressOptions* options, const GenRunModel& run, const PdmIndex* index) {
    out.lit(" \nADD ");
    if (index->unique) out.lit(" UNIQUE ");
    if (index->primary) out.lit(" PRIMARY ");
    out.lit(" INDEX ").df_string(index->code).lit(" ON ").df_string(index->table->code).eol();
    const std::optional<std::string> active = run.xattr(kActive, index);
    if (active && equals_nocase(active->c_str(), "FALSE")) out(" INACTIVE");
    if (options->version7 && run.xattr_true(kWordIndex, index)) out(" WORD");
}

void index_field(LineWriter& out, const PdmIndexColumn* index_column) {
    out.lit(" INDEX-FIELD ").df_string(index_column->column->code);
    out(index_column->ascending ? "  ASCENDING" : "  DESCENDING");
}

// The INDEX-FIELD lines of the index; false at a field without its column, after which no line
// is added.
bool index_fields(LineWriter& out, const GenRunModel& run, const PdmIndex* index) {
    for (const PdmIndexColumn* ic : run.index().index_columns_of(index)) {
        if (ic == nullptr || ic->column == nullptr) return false;
        index_field(out, ic);
    }
    return true;
}

}  // namespace

int gen_prg_write_table(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                        PdmTable* table) {
    if (table == nullptr || options == nullptr) return 0;
    set_var(kTableCode, table->code);
    set_var(kTableName, table->name);
    LineWriter out(df, g_table_room);
    out.lit("\nADD FILE ").df_string(table->code);
    out(" TYPE PROGRESS");
    out(" CAN-CREATE \"*\"")(" CAN-READ \"*\"")(" CAN-WRITE \"*\"")(" CAN-DELETE \"*\"");
    if (options->referential_integrity) {
        if (!out.flush()) return 0;
        if (options->version7) {
            if (!gen_prg_write_delete_trigger(parent, df, options, run, table)) return 0;
            if (!gen_prg_write_write_trigger(parent, df, options, run, table)) return 0;
            if (!gen_prg_write_create_trigger(parent, df, options, run, table)) return 0;
        } else if (!gen_prg_write_table_validation(parent, df, options, run, table)) {
            return 0;
        }
    }
    if (table->label[0] != '\0') {
        out.lit(" DESCRIPTION ").df_string(table->label);
        out(" ");
    }
    const std::optional<std::string> dump = run.xattr(kDumpName, table);
    out.quoted(" DUMP-NAME ", dump ? expand(*dump).value_or("") : std::string(table->code));
    return out.flush() ? 1 : 0;
}

int gen_prg_write_fields(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                         PdmTable* table) {
    for (PdmColumn* column : run.index().columns_of(table))
        if (!gen_prg_write_field(parent, df, options, run, column)) return 0;
    return 1;
}

int gen_prg_write_default_format(HWND /*parent*/, Stream* df, PdmColumn* column) {
    if (column == nullptr) return 0;
    LineWriter out(df, g_format_room);
    default_format(out, column);
    return out.flush() ? 1 : 0;
}

int gen_prg_write_field(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                        PdmColumn* column) {
    if (column == nullptr || column->table == nullptr || options == nullptr) return 0;
    set_var(kColumnCode, column->code);
    set_var(kColumnName, column->name);
    set_var(kColumnLabel, column->label);

    // Later steps, the validation and the VIEW-AS phrase read the mapped type.
    if (const char* type = progress_type(column); type != column->type.data_type) {
        str_copy_n(column->type.data_type, type, static_cast<int>(sizeof column->type.data_type) - 1);
        column->type.data_type[sizeof column->type.data_type - 1] = '\0';
    }
    const char* dttp = column->type.data_type;
    const bool logical = dttp[0] == 'L' && starts_with(dttp, "LOGICAL");

    LineWriter out(df, g_field_room);
    out.lit("\nADD FIELD ").df_string(column->code).lit(" OF ").df_string(column->table->code).lit(" AS ");
    out(dttp);
    out.quoted(" DESCRIPTION ", column->label);
    if (column->type.format[0] != '\0') {
        out.quoted(" FORMAT ", column->type.format);
    } else if (column->type.length > 0) {
        default_format(out, column);
    } else if (logical) {
        out(" FORMAT \"yes/no\"");
    }
    if ((dttp[0] == 'D' || dttp[0] == 'd') && equals_nocase(dttp, "DECIMAL")) number_line(out, " DECIMALS ", std::max(0, column->type.precision));
    if (const std::optional<std::string> extent = run.xattr(kExtent, column)) {
        out.lit(" EXTENT ");
        out(expand(*extent).value_or("") + " ");
    }
    if (run.xattr_true(kCaseSensitive, column)) out(" CASE-SENSITIVE ");
    const char* initial = column->type.default_value[0] != '\0' ? column->type.default_value : logical ? "no" : "";
    out.quoted(" INITIAL ", initial);
    if (field_has_validation(options, column) &&
        (!out.flush() || !gen_prg_write_field_validation(parent, df, options, run, column)))
        return 0;
    if (const auto label = run.xattr_expanded(kLabel, column)) out.quoted(" LABEL ", *label);
    if (const auto label = run.xattr_expanded(kColumnLabelAttr, column)) out.quoted(" COLUMN-LABEL ", *label);
    if (const std::optional<std::string> help = run.xattr(kHelpMsg, column))
        out.quoted(" HELP ", expand(*help).value_or(""));
    else
        out.quoted(" HELP ", column->name);
    if (column->mandatory) out(" MANDATORY");
    out(" CAN-READ \"*\"")(" CAN-WRITE \"*\"");
    if (options->version7 && (!out.flush() || !gen_prg_write_view_as(parent, df, options, run, column))) return 0;
    number_line(out, " ORDER ", static_cast<std::int64_t>(column->number) * 10);
    return out.flush() ? 1 : 0;
}

int gen_prg_write_indexes(HWND /*parent*/, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                          PdmTable* table) {
    // The table's indexes make one statement; at an index that cannot be written, what comes
    // before it is written all the same.
    LineWriter out(df, g_index_room);
    for (PdmIndex* index : run.index().indexes_of(table)) {
        if (index == nullptr || index->table == nullptr || options == nullptr) {
            out.flush();
            return 0;
        }
        index_head(out, options, run, index);
        if (!index_fields(out, run, index)) {
            out.flush();
            return 0;
        }
    }
    return out.flush() ? 1 : 0;
}

int gen_prg_write_index(HWND /*parent*/, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                        PdmIndex* index) {
    if (index == nullptr || index->table == nullptr || options == nullptr) return 0;
    LineWriter out(df, g_index_room);
    index_head(out, options, run, index);
    return out.flush() ? 1 : 0;
}

int gen_prg_write_index_fields(HWND /*parent*/, Stream* df, const GenRunModel& run, PdmIndex* index) {
    LineWriter out(df, g_index_room);
    const bool whole = index_fields(out, run, index);
    return out.flush() && whole ? 1 : 0;
}

int gen_prg_write_index_field(HWND /*parent*/, Stream* df, PdmIndexColumn* index_column) {
    if (index_column == nullptr || index_column->column == nullptr) return 0;
    LineWriter out(df, g_index_room);
    index_field(out, index_column);
    return out.flush() ? 1 : 0;
}
