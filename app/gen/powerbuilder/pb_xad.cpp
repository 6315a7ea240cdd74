// The XAD file that carries the model's PowerBuilder attributes to PowerBuilder's import.
//
// Text in the OEM character set, every line ending in CR LF:
//     %TBL
//     one table record of 24 lines per table, in the order of the object list
//     %END
//     %COL
//     one column record of 21 lines per column, in the order of the object list
//     %END
//     %END
// Table record: code, tables owner, then the data, heading and label fonts of seven lines each
// (height as minus the points, weight 700/400, italic Y/N, underline Y/N, 0, 34, face of at most 18
// characters), then the comment. Column record: table code, tables owner, column code, label and
// its justification, heading and its justification, data justification, case, height, width,
// bitmap flag, initial value, display format, validation rule and edit style names, comment, XAD
// type code, display format text, validation text and validation message.
//
// A record is a fixed number of lines, so a line break inside a model text would shift every
// record after it: CR and LF in texts are written as blanks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/gen/powerbuilder/powerbuilder.h"
#include "app/gen/kit/data_types.h"
#include "app/gen/kit/line_writer.h"
#include "app/gen/kit/model_index.h"
#include "app/gen/kit/run.h"
#include "app/gen/kit/template_text.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/msgbox.h"
#include "framework/base/str.h"
#include "framework/draw/font.h"
#include "model/xattr.h"
#include "platform/kernel/codepage.h"

namespace {

constexpr int kLongText = 80;    // labels, headings, comments, texts of formats and rules
constexpr int kNameText = 30;    // names of formats, rules and edit styles
constexpr int kFaceMax = 18;     // characters of a face name
constexpr int kDefaultSize = 10; // points of a font without its attribute
constexpr char kDefaultFace[] = "Arial";
constexpr int kDefaultHeight = 65;
constexpr double kWidthPerChar = 18.28;  // width units per character of the column's length
constexpr double kWidthExtra = 56.05;

// XAD type codes by data-type category.
enum XadType { XAD_CHAR = 80, XAD_NUMBER = 81, XAD_DATE = 82, XAD_TIME = 83, XAD_DATETIME = 84 };

// Justification and case codes.
constexpr int kLeft = 23, kRight = 24, kCenter = 25;
constexpr int kCaseAny = 26, kCaseUpper = 27, kCaseLower = 28;

struct Attribute {
    bool has_value;
    std::string text;  // the value, else the default, else empty
};

Attribute attribute(ExtAttrStore* store, std::int32_t class_id, const char* name, const ModelObject* object) {
    char out[XA_TEXT_MAX + 1] = {};
    const int found = store != nullptr ? pdmodel_get_xattr(store, out, class_id, name, object, 1) : 0;
    return {found != 0, out};
}

std::string cut(std::string text, std::size_t max) {
    if (text.size() > max) text.resize(max);
    return text;
}

// The attribute's text expanded and cut when it has a value; else empty.
std::string expanded(const Attribute& a, std::size_t max) {
    return a.has_value ? cut(gen_expand_text(a.text.c_str()), max) : std::string();
}

int xad_type(const PdmColumn* column) {
    switch (gen_type_category(column->type.data_type)) {
    case GEN_TYPE_NUMERIC: return XAD_NUMBER;
    case GEN_TYPE_DATE: return XAD_DATE;
    case GEN_TYPE_TIME: return XAD_TIME;
    case GEN_TYPE_DATETIME: return XAD_DATETIME;
    default: return XAD_CHAR;
    }
}

int default_length(int type) {
    switch (type) {
    case XAD_NUMBER: return 6;
    case XAD_DATE:
    case XAD_TIME: return 8;
    case XAD_DATETIME: return 14;
    default: return 10;
    }
}

void add(std::string& record, const std::string& line) {
    record += gen_flatten_text(line);
    record += "\r\n";
}

void add(std::string& record, long value) { add(record, std::to_string(value)); }

// The seven lines of a font attribute; a value the font parser refuses gives the defaults.
void add_font(std::string& record, const Attribute& a) {
    char face[FONT_FACE_SIZE] = {};
    int size = kDefaultSize;
    int style = 0;
    if (!a.has_value || !font_parse_spec(face, &size, &style, a.text.c_str(), 0)) {
        std::snprintf(face, sizeof face, "%s", kDefaultFace);
        size = kDefaultSize;
        style = 0;
    }
    add(record, -static_cast<long>(size));
    add(record, (style & 2) ? 700L : 400L);
    add(record, (style & 4) ? "Y" : "N");
    add(record, (style & 8) ? "Y" : "N");
    add(record, 0L);
    add(record, 34L);
    add(record, cut(face, kFaceMax));
}

void set_table_vars(const PdmTable* table) {
    gen_set_text_var("TableCode", table->code);
    gen_set_text_var("TableName", table->name);
    gen_set_text_var("TableLabel", table->label);
}

// The range condition of a validation rule.
std::string min_max(const PdmColumn* column, int type) {
    const char* low = column->type.low_value;
    const char* high = column->type.high_value;
    const char* quote = type == XAD_CHAR ? "'" : "";
    std::string condition;
    if (*low) condition = std::string("@col >= ") + quote + low + quote;
    if (*high) {
        if (*low) condition += " and ";
        condition += std::string("@col <= ") + quote + high + quote;
    }
    return cut(condition, kLongText);
}

bool write_text(std::uint32_t file, const std::string& text) {
    std::string oem = text;
    AnsiToOemBuff(oem.data(), oem.data(), static_cast<DWORD>(oem.size()));
    return file_write(file, oem.data(), static_cast<DWORD>(oem.size())) != 0;
}

}  // namespace

std::string gen_pbg_table_record(PdmTable* table, const PbExportOptions& options, ExtAttrStore* store) {
    constexpr std::int32_t T = PDM_CLASS_TABLE;
    std::string r;
    add(r, table->code);
    add(r, options.tables_owner);
    add_font(r, attribute(store, T, "PB_DataFont", table));
    add_font(r, attribute(store, T, "PB_HeaderFont", table));
    add_font(r, attribute(store, T, "PB_LabelFont", table));
    add(r, expanded(attribute(store, T, "PB_Comment", table), kLongText));
    return r;
}

std::string gen_pbg_column_record(PdmColumn* column, const PbExportOptions& options, ExtAttrStore* store) {
    constexpr std::int32_t C = PDM_CLASS_COLUMN;
    const auto get = [&](const char* name) { return attribute(store, C, name, column); };
    const int type = xad_type(column);
    std::string r;
    add(r, column->table->code);
    add(r, options.tables_owner);
    add(r, column->code);
    add(r, expanded(get("PB_Label"), kLongText));
    add(r, get("PB_LabelJustify").text == "Right" ? kRight : kLeft);
    add(r, expanded(get("PB_Header"), kLongText));
    const Attribute header_justify = get("PB_HeaderJustify");
    add(r, !header_justify.has_value           ? kCenter
           : header_justify.text == "Right" ? kRight
           : header_justify.text == "Left"  ? kLeft
                                            : kCenter);
    const Attribute data_justify = get("PB_DataJustify");
    add(r, !data_justify.has_value           ? (type == XAD_NUMBER ? kRight : kLeft)
           : data_justify.text == "Center" ? kCenter
           : data_justify.text == "Right"  ? kRight
                                           : kLeft);
    add(r, column->type.upper ? kCaseUpper : column->type.lower ? kCaseLower : kCaseAny);
    const Attribute height = get("PB_Height");
    add(r, height.has_value ? std::atol(height.text.c_str()) : kDefaultHeight);
    const Attribute width = get("PB_Width");
    const int length = column->type.length > 0 ? column->type.length : default_length(type);
    add(r, width.has_value ? std::atol(width.text.c_str())
                           : static_cast<long>(std::floor(length * kWidthPerChar + kWidthExtra)));
    add(r, get("PB_BitMap").text == "TRUE" ? "Y" : "N");
    add(r, column->type.default_value);
    const std::string format = expanded(get("PB_FormatCode"), kNameText);
    const std::string rule = expanded(get("PB_ValidCode"), kNameText);
    add(r, format);
    add(r, rule);
    add(r, expanded(get("PB_EditCode"), kNameText));
    add(r, expanded(get("PB_Comment"), kLongText));
    add(r, type);
    std::string format_text, rule_text, rule_message;
    if (!format.empty()) {
        gen_set_text_var("Format", column->type.format);
        format_text = cut(gen_expand_text(get("PB_FormatText").text.c_str()), kLongText);
    }
    if (!rule.empty()) {
        gen_set_text_var("MinMax", min_max(column, type).c_str());
        rule_text = cut(gen_expand_text(get("PB_ValidText").text.c_str()), kLongText);
        rule_message = cut(gen_expand_text(get("PB_ValidMsg").text.c_str()), kLongText);
    }
    add(r, format_text);
    add(r, rule_text);
    add(r, rule_message);
    return r;
}

int gen_pbg_write(HWND /*parent*/, std::uint32_t file, PbExportOptions* options) {
    if (options == nullptr || file == 0) return 0;
    ExtAttrStore* store = options->model.xattr;
    const GenModelIndex index = GenModelIndex::build();
    bool ok = write_text(file, "%TBL\r\n");
    for (PdmTable* table : index.tables) {
        if (!ok) break;
        set_table_vars(table);
        ok = write_text(file, gen_pbg_table_record(table, *options, store));
    }
    ok = ok && write_text(file, "%END\r\n%COL\r\n");
    for (PdmColumn* column : index.columns) {
        if (!ok) break;
        if (column->table == nullptr) {
            ok = false;
            break;
        }
        set_table_vars(column->table);
        gen_set_text_var("ColumnCode", column->code);
        gen_set_text_var("ColumnName", column->name);
        gen_set_text_var("ColumnLabel", column->label);
        gen_set_text_var("DomainCode", column->domain != nullptr ? column->domain->code : "");
        ok = write_text(file, gen_pbg_column_record(column, *options, store));
    }
    // The file is closed properly even after a failure.
    const bool ended = write_text(file, "%END\r\n%END\r\n");
    return ok && ended ? 1 : 0;
}

int gen_pbg_run(HWND parent, PbExportOptions* options) {
    if (options == nullptr) return 0;
    GenRun run(parent);
    if (!run.open_model(options->model_file)) return 0;
    char xad[PATH_BUF_SIZE];
    GenRun::path_of(xad, options->xad_file);
    const FileHandle file = file_open(parent, xad, FM_CREATE);
    if (file == 0) return 0;
    const bool read = run.read(0, 1);
    options->model.xattr = run.model().xattr;
    bool ok = false;
    if (!read) {
        msg_error(parent, IDS_PB_READ_ERROR);
    } else if (!gen_pbg_write(parent, file, options)) {
        msg_error(parent, IDS_PB_WRITE_ERROR);
    } else {
        ok = true;
    }
    file_close(file);
    options->model.xattr = nullptr;
    if (!ok) {
        gen_delete_regular_file(xad);
        return run.finish(false, 0, IDS_PB_TERMINATED);
    }
    // No box on success: the dialog reports the end of the whole export. The run frees the model.
    return 1;
}
