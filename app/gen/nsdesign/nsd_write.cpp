// NS-Design segment files, one per table: <directory>/<segment name>.SEG.
//
// A file (Windows ANSI text, CR LF line ends, each piece cut at 252 characters):
//
//   SEGMENT <segment name>
//   <field type> <column code> (<length>)       one line per column, in list order
//   ENDSEGMENT
//   INDEXES <segment name>                      with indexes asked for, before the first index
//   <column code>,<column code>...              one line per index that has columns
//   ENDINDEXES                                  with indexes asked for, also without any index
//   COMMENT NULL <table label or name>
//   COMMENT <column code> <column label or name>  one line per column
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "app/gen/nsdesign/nsdesign.h"
#include "app/gen/kit/data_types.h"
#include "app/gen/kit/line_writer.h"
#include "app/gen/kit/model_index.h"
#include "app/gen/kit/template_text.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/base/tmpl.h"
#include "framework/window/msgwin.h"

namespace {

constexpr UINT IDS_SEGMENT = 16010;   // "SEGMENT %@TABLCODE%"
constexpr UINT IDS_FIELD = 16011;     // "%@INTDTTP% %@COLNCODE% (%@LEN%)"
constexpr UINT IDS_END_SEGMENT = 16012;
constexpr UINT IDS_INDEXES = 16013;   // "INDEXES %@TABLCODE%"
constexpr UINT IDS_END_INDEXES = 16014;
constexpr UINT IDS_COMMENT = 16015;   // "COMMENT %@COLNCODE% "

constexpr std::size_t kSegmentNameMax = 8;  // NS-DK's segment names; the file name is not cut

constexpr GenTypeKind kFieldKinds[] = {
    {"BINARY", 1},  {"BIT", 2},      {"CHARACTER", 5}, {"CHAR", 5},      {"C", 5},
    {"DATETIME", 1}, {"DATE", 1},    {"DECIMAL", 3},   {"DEC", 3},       {"DOUBLE PRECISION", 3},
    {"FLOAT8", 3},  {"FLOAT4", 3},   {"FLOAT", 3},     {"IMAGE", 1},     {"INTEGER4", 2},
    {"INTEGER2", 2}, {"INTEGER1", 2}, {"INTEGER", 2},  {"INT", 2},       {"LONG", 1},
    {"MONEY", 3},   {"NUMBER", 3},   {"NUMERIC", 3},   {"RAW", 1},       {"REAL", 3},
    {"SERIAL", 2},  {"SMALLFLOAT", 3}, {"SMALLINT", 2}, {"TEXT", 1},     {"TIMESTAMP", 1},
    {"TIME", 1},    {"TINYINT", 2},  {"VARBINARY", 1}, {"VARCHAR2", 5},  {"VARCHAR", 5},
};
static_assert(std::size(kFieldKinds) == 35);

// The variables set for every column, named once (TemplateName).
const TemplateName kIntDttp("@INTDTTP"), kLen("@LEN"), kColnCode("@COLNCODE");

// The field type and length of a column.
void set_field_vars(const PdmColumn* column) {
    const std::int32_t length = column->type.length;
    const char* type = "STRING";
    std::int32_t field_length = length == 0 || length > 255 ? 255 : length;
    switch (gen_nsd_type_kind(column->type.data_type)) {
        case 2:
            type = "INT";
            field_length = length == 0 || length > 4 ? 4 : length;
            break;
        case 3:
            type = "NUM";
            field_length = length <= 4 ? 4 : length <= 8 ? 8 : 10;
            break;
        case 5: type = "CSTRING"; break;
        default: break;
    }
    gen::set_var(kIntDttp, type);
    kLen.set(TV_LONG, &field_length);
    gen::set_var(kColnCode, column->code);
}

std::string label_or_name(const char* label, const char* name) { return *label != '\0' ? label : name; }

// One segment file, written through the run's writer (which keeps the line templates).
int write_segment(HWND parent, const NsDesignOptions* options, const GenModelIndex& model, const PdmTable* table,
                  GenLineWriter& out) {
    const std::string name = std::string(options->directory) + "/" + table->work_name + ".SEG";
    if (name.size() >= PATH_BUF_SIZE) return 0;
    char path[PATH_BUF_SIZE];
    std::snprintf(path, sizeof path, "%s", name.c_str());
    // A segment file generated again is written over in place: emptying thousands of files
    // first would cost many times the writing.
    Stream* file = stream_open_replace(parent, path, 0);
    if (file == nullptr) return 0;
    const auto columns = model.columns_of(table);
    out.restart(file);
    gen::set_var("@TABLCODE", table->work_name);
    out.resource(IDS_SEGMENT);
    for (const PdmColumn* column : columns) {
        set_field_vars(column);
        out.resource(IDS_FIELD);
    }
    out.resource(IDS_END_SEGMENT);
    if (options->generate_indexes) {
        bool first = true;
        for (const PdmIndex* index : model.indexes_of(table)) {
            if (first) out.resource(IDS_INDEXES);
            first = false;
            std::string line;
            for (const PdmIndexColumn* ic : model.index_columns_of(index)) {
                if (ic->column == nullptr) continue;
                if (!line.empty()) line += ',';
                line += ic->column->code;
            }
            if (!line.empty()) out(line);
        }
        out.resource(IDS_END_INDEXES);
    }
    gen::set_var("@COLNCODE", "NULL");
    out.resource(IDS_COMMENT, false)(label_or_name(table->label, table->name));
    for (const PdmColumn* column : columns) {
        gen::set_var(kColnCode, column->code);
        out.resource(IDS_COMMENT, false)(label_or_name(column->label, column->name));
    }
    const bool written = out.flush();
    const bool closed = stream_close(file) != 0;
    return written && closed ? 1 : 0;
}

}  // namespace

int gen_nsd_type_kind(const char* data_type) { return gen_type_kind(data_type, kFieldKinds, 4); }

int gen_nsd_make_segment_names(const GenModelIndex& model) {
    // The names of the tables before the current one; a clash appends a counter's digits to the
    // current name until it is free, keeping the name to eight characters.
    std::unordered_set<std::string> taken;
    for (PdmTable* table : model.tables) {
        // A code may hold characters that a file name must not: the name stays one file of the
        // chosen directory, and the names compared are those of the files.
        std::string name = gen::file_safe(table->code);
        if (name.empty()) return 0;
        for (int counter = 1; taken.count(name) != 0; ++counter) {
            const std::string digits = std::to_string(counter);
            if (name.size() + digits.size() > kSegmentNameMax)
                name.resize(kSegmentNameMax > digits.size() ? kSegmentNameMax - digits.size() : 0);
            name += digits;
        }
        taken.insert(name);
        std::snprintf(table->work_name, sizeof table->work_name, "%s", name.c_str());
    }
    return 1;
}

int gen_nsd_write_segments(HWND parent, const NsDesignOptions* options) {
    if (options == nullptr) return 0;
    msgwin_clear();
    // One index serves the run: naming the segments changes no link of the model.
    const GenModelIndex model = GenModelIndex::build();
    if (!gen_nsd_make_segment_names(model)) return 0;
    GenLineWriter out(nullptr, false);
    for (const PdmTable* table : model.tables)
        if (!write_segment(parent, options, model, table, out)) return 0;
    return 1;
}
