// The CSV file of column attributes that TeamWindows imports.
//
// One line per attribute written, no header, OEM characters, CR LF line ends, four fields
// separated by ";" without quoting:
//     <owner>.<table code>;<column code>;<attribute name without SW_>;<attribute text expanded>
// The owner is cut to 8 characters, the codes to 18. Nothing quotes a field, so a ";", CR or LF
// inside a model text would start another field or line: they are written as blanks.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/gen/teamwindows/teamwindows.h"
#include "app/gen/kit/data_types.h"
#include "app/gen/kit/line_writer.h"
#include "app/gen/kit/model_index.h"
#include "app/gen/kit/run.h"
#include "app/gen/kit/template_text.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/msgbox.h"
#include "model/xattr.h"
#include "platform/kernel/codepage.h"

namespace {

constexpr char kPrefix[] = "SW_";
constexpr char kSeparators[] = ";";

std::string cut(const char* text, std::size_t max) {
    std::string s = text != nullptr ? text : "";
    if (s.size() > max) s.resize(max);
    return s;
}

std::string field(const std::string& text) { return gen_flatten_text(text, kSeparators); }

struct TypeInfo {
    const char* name;
    int default_length;
};

TypeInfo type_info(const PdmColumn* column) {
    switch (gen_type_category(column->type.data_type)) {
    case GEN_TYPE_NUMERIC: return {"Number", 6};
    case GEN_TYPE_DATE:
    case GEN_TYPE_TIME:
    case GEN_TYPE_DATETIME: return {"Date/Time", 8};
    default: return {"String", 10};
    }
}

}  // namespace

int gen_swg_write_column(HWND /*parent*/, std::uint32_t file, TwOptions* options, PdmColumn* column) {
    if (options == nullptr || column == nullptr || column->table == nullptr) return 0;
    const TypeInfo type = type_info(column);
    gen_set_text_var("DataType", type.name);
    const int length = column->type.length != 0 ? column->type.length : type.default_length;
    gen_set_text_var("Length", std::to_string(length).c_str());
    ExtAttrStore* store = options->model.xattr;
    if (store == nullptr) return 1;
    const std::string prefix = field(options->owner) + "." + field(cut(column->table->code, TW_CODE_CUT));
    const std::string code = field(cut(column->code, TW_CODE_CUT));
    xattr_defs_rewind(store);
    for (ExtAttrDefinition* d = xattr_defs_next_of_class(store, PDM_CLASS_COLUMN); d != nullptr;
         d = xattr_defs_next_of_class(store, PDM_CLASS_COLUMN)) {
        if (std::strncmp(d->name, kPrefix, sizeof kPrefix - 1) != 0) continue;
        char text[XA_TEXT_MAX + 1] = {};
        pdmodel_get_xattr(store, text, PDM_CLASS_COLUMN, d->name, column, 1);
        if (!*text) continue;
        const std::string value = gen_expand_text(text);
        if (value.empty()) continue;
        std::string line = prefix + ";" + code + ";" + field(d->name + sizeof kPrefix - 1) + ";" + field(value) + "\r\n";
        AnsiToOemBuff(line.data(), line.data(), static_cast<DWORD>(line.size()));
        if (!file_write(file, line.data(), static_cast<DWORD>(line.size()))) return 0;
    }
    return 1;
}

int gen_swg_write_csv(HWND parent, std::uint32_t file, TwOptions* options) {
    if (options == nullptr) return 0;
    options->owner[TW_OWNER_CUT] = '\0';
    const GenModelIndex index = GenModelIndex::build();
    for (PdmColumn* column : index.columns) {
        // Every line needs the column's table: a column without it has none.
        PdmTable* table = column->table;
        if (table == nullptr) continue;
        const std::string table_code = cut(table->code, TW_CODE_CUT);
        gen_set_text_var("TableCode", table_code.c_str());
        gen_set_text_var("TableName", table->name);
        gen_set_text_var("TableLabel", table->label);
        gen_set_text_var("ColumnCode", cut(column->code, TW_CODE_CUT).c_str());
        gen_set_text_var("ColumnName", column->name);
        gen_set_text_var("ColumnLabel", column->label);
        gen_set_text_var("Format", column->type.format);
        if (!gen_swg_write_column(parent, file, options, column)) return 0;
    }
    return 1;
}

int gen_swg_run(HWND parent, TwOptions* options) {
    if (options == nullptr) return 0;
    char csv[PATH_BUF_SIZE];
    GenRun::path_of(csv, options->csv_file);
    if (!file_confirm_overwrite(parent, csv)) return 0;
    GenRun run(parent);
    if (!run.open_model(options->model_file)) return 0;
    const FileHandle file = file_open(parent, csv, FM_CREATE);
    if (file == 0) return 0;
    const bool read = run.read(0, 1);
    options->model.xattr = run.model().xattr;
    bool ok = false;
    bool written = true;
    if (!read) {
        msg_error(parent, IDS_TW_READ_ERROR);
    } else if (!gen_swg_write_csv(parent, file, options)) {
        msg_error(parent, IDS_TW_WRITE_ERROR);
        written = false;
    } else {
        ok = true;
    }
    file_close(file);
    options->model.xattr = nullptr;
    if (ok) return 1;
    // A file that failed to be written is not left for TeamWindows to import half of it.
    if (!written) gen_delete_regular_file(csv);
    return run.finish(false, 0, IDS_TW_TERMINATED);
}
