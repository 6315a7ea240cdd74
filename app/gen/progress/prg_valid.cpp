// Validation expressions of the .df file: a table's delete validation (a parent record cannot be
// deleted while mandatory children exist) and a field's validation (its bounds, its value list
// and, with referential integrity, its parent record).
//
// An expression of at most 200 characters stands in the .df as VALEXP "<expression>"; a longer one
// goes to an include file in the current directory, named after the table or column, to which the
// .df refers as VALEXP "{<file>}". The include file holds the expression as it is; in the .df the
// expression's double quotes are doubled, and the 200 characters are counted after that.
#include <cstdio>
#include <string>

#include "framework/window/msgwin.h"
#include "app/gen/progress/prg_common.h"
#include "app/gen/progress/progress.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/str.h"
#include "framework/base/file.h"
#include "framework/base/stream.h"

using namespace prg;

namespace {

constexpr std::size_t kInlineMax = 200;  // longest expression kept in the .df itself

constexpr UINT IDS_TABLE_VALMSG = 10004;    // ' VALMSG "Can't delete the record from %@TABLNAME%"'
constexpr UINT IDS_FIELD_VALMSG = 10005;    // ' VALMSG "Invalid value in field %@COLNNAME%"'
constexpr UINT IDS_MSG_TABLE = 10006;       // "FILE  : %@TABLNAME%"
constexpr UINT IDS_MSG_FIELD = 10007;       // "FIELD : %@TABLNAME%.%@COLNNAME%"
constexpr UINT IDS_MSG_INCLUDE = 10008;     // "      Validation expression in file '%@FILENAME%'"

// Field include files are numbered for the whole run of the program.
int g_include_counter = 1;

// Creates the include file under the name, writes the expression and closes it. 1 when all of it
// was written; 0 after the opener's or the writer's box.
int write_include(HWND parent, const std::string& name, const std::string& expression) {
    char path[PATH_BUF_SIZE];
    std::snprintf(path, sizeof path, "%s", name.c_str());
    Stream* file = stream_open(parent, path, FM_CREATE);
    if (file == nullptr) return 0;
    const int written = write_wrapped(file, expression);
    const int closed = stream_close(file);
    return written && closed ? 1 : 0;
}

const AttrName kTableValMsg(PDM_CLASS_TABLE, "PG_ValMsg"), kColumnValMsg(PDM_CLASS_COLUMN, "PG_ValMsg");

// The VALMSG line: the object's expanded PG_ValMsg, else the string resource. The name goes into
// the variable raw for the attribute (whose expansion is escaped as a whole) and escaped for the
// resource, whose own quotes must stay.
int write_valmsg(Stream* df, const GenRunModel& run, const AttrName& attribute, const PdmObject* object,
                 const char* variable, const char* name, UINT fallback) {
    set_var(variable, name);
    if (const std::optional<std::string> message = run.xattr(attribute, object))
        return write_line(df, " VALMSG " + df_string(expand(*message).value_or("")));
    set_var(variable, df_escaped(name));
    return write_resource(df, fallback);
}

// Tables before this one in list order whose CODE has the same first 8 characters, case aside.
int tables_with_same_prefix(const GenRunModel& run, const PdmTable* table) {
    int count = 0;
    for (const PdmTable* t : run.index().tables) {
        if (t == table) break;
        if (str_compare_n_nocase(t->code, table->code, 8) == 0) ++count;
    }
    return count;
}

// The include file name of a table expression: the CODE cut so that a number can follow it.
std::string table_include_name(const GenRunModel& run, const PdmTable* table) {
    const int a = tables_with_same_prefix(run, table);
    char name[32];
    if (a == 0) std::snprintf(name, sizeof name, "%.8s.v", table->code);
    else if (a <= 9) std::snprintf(name, sizeof name, "%.7s%d.v", table->code, a);
    else if (a <= 99) std::snprintf(name, sizeof name, "%.6s%d.v", table->code, a);
    else if (a <= 999) std::snprintf(name, sizeof name, "%.5s%d.v", table->code, a);
    else std::snprintf(name, sizeof name, "V%07d.v", a);
    return lower(file_safe(name));
}

}  // namespace

bool prg::field_has_validation(const ProgressOptions* options, const PdmColumn* column) {
    return column->type.high_value[0] != '\0' || column->type.low_value[0] != '\0' || column->type.values != 0 ||
           (options->referential_integrity && !options->version7 && column->foreign);
}

int gen_prg_include_counter() { return g_include_counter; }
void gen_prg_set_include_counter(int next) { g_include_counter = next; }

int gen_prg_write_table_validation(HWND parent, Stream* df, const ProgressOptions* /*options*/, const GenRunModel& run,
                                   PdmTable* table) {
    if (table == nullptr) return 0;
    std::string expression;
    for (const PdmReference* r : run.index().references_to(table)) {
        if (r->child == table || r->child == nullptr) continue;
        if (!r->mandatory || r->delete_rule != 1) continue;
        expression += " " + std::string(expression.empty() ? "" : " AND ") + " NOT (CAN-FIND(FIRST " +
                      r->child->code + " OF " + table->code + "))";
    }
    if (!write_valmsg(df, run, kTableValMsg, table, "@TABLNAME", table->name, IDS_TABLE_VALMSG)) return 0;
    if (expression.empty()) return 1;
    const std::string escaped = df_escaped(expression);
    if (escaped.size() <= kInlineMax) return write_wrapped(df, " VALEXP \"" + escaped + "\"");

    const std::string name = table_include_name(run, table);
    if (!write_include(parent, name, expression)) return 0;
    // The reference ends in a line feed of its own before the line's CR LF.
    if (!write_line(df, " VALEXP \"{" + name + "}\"\n")) return 0;
    set_var("@TABLNAME", table->code);
    set_var("@FILENAME", name);
    msgwin_show_string(parent, IDS_MSG_TABLE);
    msgwin_show_string(parent, IDS_MSG_INCLUDE);
    return 1;
}

int gen_prg_write_field_validation(HWND parent, Stream* df, const ProgressOptions* options, const GenRunModel& run,
                                   PdmColumn* column) {
    if (column == nullptr || column->table == nullptr || options == nullptr) return 0;
    if (!prg::field_has_validation(options, column)) return 1;
    const bool parent_check = options->referential_integrity && !options->version7 && column->foreign;
    const PdmTable* table = column->table;
    const char* dttp = column->type.data_type;
    const std::string quote = equals_nocase(dttp, "CHAR") || equals_nocase(dttp, "DATE") ? "'" : "";
    const std::string code = column->code;

    std::string e;
    auto joiner = [&e] { return std::string(e.empty() ? "" : " AND "); };
    if (column->type.high_value[0] != '\0')
        e += " " + joiner() + " " + code + " <= " + quote + column->type.high_value + quote;
    if (column->type.low_value[0] != '\0')
        e += " " + joiner() + " " + code + " >= " + quote + column->type.low_value + quote;
    const std::vector<ValueEntry> entries = value_entries(column->type.values);
    if (!entries.empty()) {
        std::string term = "(LOOKUP( " + code + ",'";
        for (std::size_t i = 0; i < entries.size(); ++i) term += (i == 0 ? "" : ",") + entries[i].value;
        e += joiner() + term + "') <> 0)";
    }
    if (parent_check) {
        const PdmColumnCouple* couple = gen_prg_find_couple_of_child(run, column->object_id);
        if (couple != nullptr && couple->parent != nullptr && couple->parent->table != nullptr) {
            const std::string pt = couple->parent->table->code;
            const std::string p = couple->parent->code;
            const std::string t = table->code;
            std::string term;
            if (column->mandatory) {
                term = "CAN-FIND( FIRST " + pt + " WHERE " + pt + "." + p + " = " + t + "." + code + ") ";
            } else {
                term = "(IF STRING(" + code + ") <> '' THEN (CAN-FIND( FIRST " + pt + " WHERE " + pt + "." + p +
                       " = " + t + "." + code + " ) ) ELSE TRUE)";
            }
            e += joiner() + term;
        }
    }
    if (e.empty()) return 1;

    const std::string escaped = df_escaped(e);
    if (escaped.size() <= kInlineMax) {
        if (!write_line(df, " VALEXP \"" + escaped + "\"")) return 0;
    } else {
        const std::string name =
            lower(file_safe("C" + code.substr(0, 4) + std::to_string(g_include_counter++) + ".v"));
        if (!write_include(parent, name, e)) return 0;
        if (!write_line(df, " VALEXP \"{" + name + "}\"")) return 0;
        set_var("@TABLNAME", table->code);
        set_var("@COLNNAME", code);
        set_var("@FILENAME", name);
        msgwin_show_string(parent, IDS_MSG_FIELD);
        msgwin_show_string(parent, IDS_MSG_INCLUDE);
    }
    return write_valmsg(df, run, kColumnValMsg, column, "@COLNNAME", column->name, IDS_FIELD_VALMSG);
}

PdmColumnCouple* gen_prg_find_couple_of_child(const GenRunModel& run, std::int32_t column_id) {
    return run.index().couple_of_child(column_id);
}

PdmTable* gen_prg_find_table(const GenRunModel& run, std::int32_t table_id) {
    for (PdmTable* t : run.index().tables)
        if (t->object_id == table_id) return t;
    return nullptr;
}

int gen_prg_reference_renames(const GenRunModel& run, PdmReference* reference) {
    for (const PdmColumnCouple* c : run.couples_of(reference))
        if (c->parent != nullptr && c->child != nullptr && str_compare(c->parent->code, c->child->code) != 0) return 1;
    return 0;
}

char* gen_prg_join_condition(const GenRunModel& run, PdmReference* reference, const char* prefix) {
    if (reference == nullptr || reference->parent == nullptr || reference->child == nullptr) return nullptr;
    std::string out;
    bool first = true;
    for (const PdmColumnCouple* c : run.couples_of(reference)) {
        if (c->parent == nullptr || c->child == nullptr) continue;
        out += std::string("\r\n ") + (prefix != nullptr ? prefix : "") + " " + (first ? "" : " AND ") + " " +
               reference->parent->code + "." + c->parent->code + " = " + reference->child->code + "." +
               c->child->code;
        first = false;
    }
    if (first) return nullptr;
    char* text = static_cast<char*>(mem_alloc(static_cast<DWORD>(out.size() + 1)));
    if (text != nullptr) str_copy(text, out.c_str());
    return text;
}
