// The ObjectView data file. A text file of lines in the Windows character set (no OEM
// conversion), each ending in CR LF and cut at 252 characters; numbers in signed decimal, colours
// as Windows colour values (0x00BBGGRR):
//
//   /BEGIN_APPLICATION, <model code>, <model name>, /END_APPLICATION
//   per table with a window type (OV_WindowType):
//     /BEGIN_FORM, <colour>, <code>, <style>, <width>, <height>, <inner width>, <inner height>,
//       <window kind>, <code>, <title>, 0, 0, /END_DATA_FORM
//     /BEGIN_DATA_OBJECTS
//     per column with an object type (OV_ObjectType):
//       /@Begin_Obv_Object ... /@End_Obv_Object            code and text
//       /@Begin_Obv_ObjectClass ... /@End_Obv_ObjectClass  type, class code, size, style
//       /@Begin_Obv_Visual ... /@End_Obv_Visual            border, fonts, colours, alignment
//       /@Begin_Obv_DataField ... /@End_Obv_DataField      for a data field only
//       /@Begin_Obv_InputBox ... /@End_Obv_InputBox        for an input box only
//       /END_DATA
//     /END_FORM
//
// Each value is a line of its own, so a line break inside a model text would shift every value
// after it: CR and LF in what is written become blanks. Single quotes in names, labels and
// expanded texts become blanks too, as ObjectView reads quoted strings.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/gen/kit/attributes.h"
#include "app/gen/objectview/objectview.h"
#include "app/gen/kit/data_types.h"
#include "app/gen/kit/line_writer.h"
#include "app/gen/kit/model_index.h"
#include "app/gen/kit/template_text.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/draw/colour.h"
#include "framework/draw/font.h"
#include "framework/window/msgwin.h"

namespace {

// ---- Tables ----

struct TypeRow {
    const char* name;
    int type;     // the data type code
    int display;  // the display code
};
// Searched in this order: the first name that begins the column's data type gives its codes.
constexpr TypeRow kTypes[] = {
    {"BINARY", 0, 0},   {"BIT", 1, 0},       {"CHARACTER", 0, 2}, {"CHAR", 0, 2},      {"C", 0, 2},
    {"DATETIME", 4, 0}, {"DATE", 4, 0},      {"DECIMAL", 2, 0},   {"DEC", 2, 0},       {"DOUBLE PRECISION", 2, 0},
    {"FLOAT8", 2, 0},   {"FLOAT4", 2, 0},    {"FLOAT", 2, 0},     {"IMAGE", 0, 2},     {"INTEGER4", 1, 0},
    {"INTEGER2", 1, 0}, {"INTEGER1", 1, 0},  {"INTEGER", 1, 0},   {"INT", 1, 0},       {"LOGICAL", 1, 0},
    {"LONG", 0, 0},     {"MONEY", 2, 1},     {"NUMBER", 2, 0},    {"NUMERIC", 2, 0},   {"RAW", 0, 0},
    {"REAL", 2, 0},     {"SERIAL", 1, 0},    {"SMALLFLOAT", 2, 0}, {"SMALLINT", 1, 0}, {"TEXT", 0, 0},
    {"TIMESTAMP", 4, 0}, {"TIME", 5, 0},     {"TINYINT", 1, 0},   {"VARBINARY", 0, 0}, {"VARCHAR2", 0, 2},
    {"VARCHAR", 0, 2},
};
static_assert(std::size(kTypes) == 36);
// The same rows for the shared prefix search, each answering its row number.
constexpr auto kTypeRows = [] {
    std::array<GenTypeKind, std::size(kTypes)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {kTypes[i].name, static_cast<int>(i)};
    return rows;
}();

enum class ObjectKind { edit_box, input_box, data_field, option_list, combo_box, list_box, check_box, radio_button };
struct ObjectRow {
    const char* name;
    ObjectKind kind;
    const char* class_code;
};
constexpr ObjectRow kObjects[] = {
    {"edit box", ObjectKind::edit_box, "55"},       {"input box", ObjectKind::input_box, "550"},
    {"data field", ObjectKind::data_field, "558"},  {"option list", ObjectKind::option_list, "570"},
    {"combo box", ObjectKind::combo_box, "556"},    {"list box", ObjectKind::list_box, "555"},
    {"check box", ObjectKind::check_box, "551"},    {"radio button", ObjectKind::radio_button, "551"},
};
constexpr char kUnknownClassCode[] = "599";

struct WindowRow {
    const char* name;
    std::int32_t style;
    int kind;
};
constexpr WindowRow kWindows[] = {
    {"POPUP", static_cast<std::int32_t>(0x80000000u), 0},
    {"CHILD", 0x40000000, 0},
    {"MDI PARENT", static_cast<std::int32_t>(0x80000000u), 4},
    {"MDI CHILD", 0x40000000, 26},
};

struct BorderRow {
    const char* name;
    const char* line;
};
constexpr BorderRow kBorders[] = {
    {"flat", "-1895825408"}, {"lowered", "-1895694336"}, {"raised", "-1895563264"}, {"framed", "-1895759872"}};
constexpr char kOtherBorder[] = "2";

constexpr char kDefaultWindowColour[] = "255 255 255";
constexpr int kDefaultWidth = 640, kDefaultHeight = 480;
constexpr int kFrameWidth = 6, kFrameHeight = 26;  // what the window's frame and caption take
constexpr char kNoDefault[] = "2147483647";       // the default of a numeric field without one

bool same_word(const std::string& a, const char* b) { return str_compare_nocase(a.c_str(), b) == 0; }

// The text with its CR, LF and (when asked) single quotes made blanks.
std::string flat(std::string text, bool quotes = false) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || (quotes && c == '\'')) c = ' ';
    return text;
}
// Single quotes of a text field of the model become blanks, in the model.
template <std::size_t N>
void unquote_field(char (&field)[N]) {
    for (char& c : field)
        if (c == '\'') c = ' ';
}

std::string colour_line(const std::string& text) {
    return std::to_string(static_cast<std::int32_t>(color_to_gdi(color_parse(text.c_str()))));
}

const ObjectRow* object_row(const std::string& type) {
    for (const ObjectRow& row : kObjects)
        if (same_word(type, row.name)) return &row;
    return nullptr;
}

// ---- The writer of one run ----

struct Writer {
    Writer(Stream* stream, PdmModel* model) : out(stream, false), attrs(model), index(GenModelIndex::build()) {}

    GenLineWriter out;
    GenAttrs attrs;
    GenModelIndex index;
    std::string object_type;  // the OV_ObjectType of the column being written

    Writer& line(const std::string& text) {
        out(flat(text));
        return *this;
    }
    Writer& number(long value) { return line(std::to_string(value)); }

    std::optional<std::string> table_attr(const PdmTable* t, const char* name, bool mapped = true) {
        return attrs.get(PDM_CLASS_TABLE, name, t, mapped);
    }
    std::optional<std::string> column_attr(const PdmColumn* c, const char* name, bool mapped = true) {
        return attrs.get(PDM_CLASS_COLUMN, name, c, mapped);
    }
    bool table_true(const PdmTable* t, const char* name) { return attrs.is_true(PDM_CLASS_TABLE, name, t); }
    bool column_true(const PdmColumn* c, const char* name) { return attrs.is_true(PDM_CLASS_COLUMN, name, c); }
    // An attribute expanded with its quotes made blanks; nothing when absent or not expanded.
    std::optional<std::string> column_text(const PdmColumn* c, const char* name) {
        const auto value = attrs.expanded(PDM_CLASS_COLUMN, name, c, false);
        if (!value) return std::nullopt;
        return flat(*value, true);
    }

    const WindowRow* window_of(const PdmTable* table) {
        const auto type = table_attr(table, "OV_WindowType");
        if (!type) return nullptr;
        for (const WindowRow& row : kWindows)
            if (same_word(*type, row.name)) return &row;
        return nullptr;
    }

    // The steps of the file, each named as the file's layout names it.
    void gen_obv_write_application(const PdmModel* model);
    void gen_obv_write_form(PdmTable* table, const WindowRow& window);
    bool gen_obv_write_data_objects(PdmTable* table);
    bool gen_obv_write_column(PdmColumn* column);
    void gen_obv_write_object(const PdmColumn* column, ObjectKind kind);
    void gen_obv_write_object_class(const PdmColumn* column, const ObjectRow& row);
    void gen_obv_write_style(const PdmColumn* column, ObjectKind kind);
    void font_lines(const std::optional<std::string>& spec);
    void gen_obv_write_visual(const PdmColumn* column, ObjectKind kind);
    void gen_obv_write_data_field(const PdmColumn* column);
    void gen_obv_write_input_box(const PdmColumn* column);
};

void Writer::gen_obv_write_application(const PdmModel* model) {
    line("/BEGIN_APPLICATION").line(model->code).line(flat(model->name, true)).line("/END_APPLICATION");
}

void Writer::gen_obv_write_form(PdmTable* table, const WindowRow& window) {
    gen::set_var("TableCode", table->code);
    gen::set_var("TableName", table->name);
    gen::set_var("TableLabel", table->label);
    unquote_field(table->name);
    unquote_field(table->label);
    line("/BEGIN_FORM");
    line(colour_line(table_attr(table, "OV_WindowColor").value_or(kDefaultWindowColour)));
    line(table->code);

    std::int32_t style = window.style;
    const auto attribute = table_attr(table, "OV_WindowAttribute");
    const bool sizable = attribute && (same_word(*attribute, "THICK FRAME") || same_word(*attribute, "THIN BORDERS"));
    if (attribute && same_word(*attribute, "DIALOG FRAME")) style |= 0x400000;
    else if (attribute && same_word(*attribute, "THIN BORDERS")) style |= 0x800000;
    else style |= 0x40000;
    if (table_true(table, "OV_Caption")) style |= 0xC00000;
    if (table_true(table, "OV_HorzScroll")) style |= 0x100000;
    if (table_true(table, "OV_VertScroll")) style |= 0x200000;
    if (table_true(table, "OV_ClipChildren")) style |= 0x2000000;
    if (sizable && table_true(table, "OV_Minimize")) style |= 0x20020000;
    if (sizable && table_true(table, "OV_Maximize")) style |= 0x1010000;
    number(style);

    // A size that is a whole number is written as given; the inner size follows from it.
    const auto whole = [&](const char* name) -> std::optional<std::string> {
        auto value = table_attr(table, name);
        if (value && str_is_number(value->data())) return value;
        return std::nullopt;
    };
    const auto width = whole("OV_Width");
    const auto height = whole("OV_Height");
    line(width.value_or(std::to_string(kDefaultWidth)));
    line(height.value_or(std::to_string(kDefaultHeight)));
    number((width ? std::strtol(width->c_str(), nullptr, 10) : kDefaultWidth) - kFrameWidth);
    number((height ? std::strtol(height->c_str(), nullptr, 10) : kDefaultHeight) - kFrameHeight);
    number(window.kind);
    line(table->code);
    const auto title = attrs.expanded(PDM_CLASS_TABLE, "OV_WindowTitle", table, false);
    line(title ? flat(*title, true) : table->name);
    line("0").line("0").line("/END_DATA_FORM");
}

bool Writer::gen_obv_write_data_objects(PdmTable* table) {
    line("/BEGIN_DATA_OBJECTS");
    bool ok = true;
    for (PdmColumn* c : index.columns_of(table))
        if (!gen_obv_write_column(c)) {
            ok = false;
            break;
        }
    line("/END_FORM");
    return ok;
}

bool Writer::gen_obv_write_column(PdmColumn* c) {
    if (c->table == nullptr) return false;
    object_type.clear();
    gen::set_var("ColumnCode", c->code);
    gen::set_var("ColumnName", c->name);
    gen::set_var("ColumnLabel", c->label);
    unquote_field(c->name);
    unquote_field(c->label);
    const auto type = column_attr(c, "OV_ObjectType");
    const ObjectRow* row = type ? object_row(*type) : nullptr;
    if (row == nullptr) return true;
    object_type = *type;
    const ObjectKind kind = row->kind;
    gen_obv_write_object(c, kind);
    gen_obv_write_object_class(c, *row);
    gen_obv_write_visual(c, kind);
    if (kind == ObjectKind::data_field) gen_obv_write_data_field(c);
    if (kind == ObjectKind::input_box) gen_obv_write_input_box(c);
    line("/END_DATA");
    return true;
}

void Writer::gen_obv_write_object(const PdmColumn* c, ObjectKind kind) {
    line("/@Begin_Obv_Object").line(c->code);
    if (kind == ObjectKind::list_box || kind == ObjectKind::edit_box || kind == ObjectKind::input_box ||
        kind == ObjectKind::combo_box) {
        line("");
    } else {
        const auto text = column_text(c, "OV_TextInfo");
        line(text ? *text : c->label[0] != '\0' ? c->label : c->name);
    }
    line("/@End_Obv_Object");
}

void Writer::gen_obv_write_object_class(const PdmColumn* c, const ObjectRow& row) {
    line("/@Begin_Obv_ObjectClass").line(c->code).line(object_type).line(row.class_code);
    line(column_attr(c, "OV_ObjectHeight", false).value_or("20"));
    line(column_attr(c, "OV_ObjectWidth", false).value_or("60"));
    gen_obv_write_style(c, row.kind);
    line("/@End_Obv_ObjectClass");
}

// The style line, by the kind of the current object type.
void Writer::gen_obv_write_style(const PdmColumn* c, ObjectKind kind) {
    const auto on = [&](const char* name) { return column_true(c, name); };
    std::int32_t style = 0;
    switch (kind) {
    case ObjectKind::edit_box:
        style = 0x40010004;
        if (on("OV_HorzScroll")) style |= 0x40110084;
        if (on("OV_VertScroll")) style |= 0x40810004;
        if (on("OV_Border")) style |= 0x40B100C4;
        break;
    case ObjectKind::input_box:
        if (on("OV_Border")) style = 0x800000;
        break;
    case ObjectKind::data_field: style = 0x800000; break;
    case ObjectKind::option_list:
        style = 0x40810000;
        if (on("OV_Sort")) style |= 0x40810002;
        if (on("OV_MultiSelection")) style |= 0x40810800;
        break;
    case ObjectKind::combo_box: {
        const bool edit = on("OV_WithEditBox");
        style = edit ? 0x40210103 : 0x40210003;
        if (on("OV_Sort")) style = edit ? 0x40210142 : 0x40A10181;
        break;
    }
    case ObjectKind::list_box:
        style = 0x40A10181;
        if (on("OV_Sort")) style |= 0x40A10183;
        if (on("OV_MultiSelection")) style |= 0x40A10981;
        if (on("OV_Caption")) style |= 0x40E10181;
        break;
    case ObjectKind::check_box: style = 0x40010003; break;
    case ObjectKind::radio_button: style = 0x40010004; break;
    }
    number(style);
}

// Face, size and flags of a font: Arial 8 plain unless the description says otherwise.
void Writer::font_lines(const std::optional<std::string>& spec) {
    char face[FONT_FACE_SIZE] = "Arial";
    int size = 8;
    int style = 0;
    if (spec) font_parse_spec(face, &size, &style, spec->c_str(), 0);
    long flags = 0x1900;
    if (style & FONT_UNDERLINE) flags |= 0x1906;
    if (style & FONT_STRIKEOUT) flags |= 0x1905;
    if (style & FONT_ITALIC) flags |= 0x190A;
    else if (style & FONT_BOLD) flags |= 0x2904;
    line(face).number(size).number(flags);
}

void Writer::gen_obv_write_visual(const PdmColumn* c, ObjectKind kind) {
    line("/@Begin_Obv_Visual").line(c->code);
    std::string border;
    if (kind == ObjectKind::data_field) {
        if (const auto value = column_attr(c, "OV_BorderStyle")) {
            border = kOtherBorder;
            for (const BorderRow& row : kBorders)
                if (same_word(*value, row.name)) border = row.line;
        }
    }
    line(border);
    font_lines(column_attr(c, "OV_TextFont"));
    const auto colour_or_zero = [&](const char* name) {
        const auto value = column_attr(c, name);
        line(value ? colour_line(*value) : "0");
    };
    colour_or_zero("OV_TextColor");
    font_lines(column_attr(c, "OV_TitleFont", false));
    colour_or_zero("OV_TitleColor");
    line("1").line("16777215");
    // The vertical alignment takes the same words as the horizontal one.
    int align = 0;
    if (const auto h = column_attr(c, "OV_HorzAlign")) align += same_word(*h, "RIGHT") ? 2 : same_word(*h, "CENTER") ? 1 : 0;
    if (const auto v = column_attr(c, "OV_VertAlign")) align += same_word(*v, "RIGHT") ? 8 : same_word(*v, "CENTER") ? 4 : 0;
    number(align);
    line("0").line("1").line("0").line("0");
    const auto object_colour = column_attr(c, "OV_ObjectColor");
    line(object_colour ? colour_line(*object_colour) : "0");
    line(colour_line(object_colour.value_or(kDefaultWindowColour)));
    line("42").line("/@End_Obv_Visual");
}

void Writer::gen_obv_write_data_field(const PdmColumn* c) {
    line("/@Begin_Obv_DataField");
    const auto own_type = column_attr(c, "OV_DataType");
    int type_code = gen_obv_type_codes(c->type.data_type, 1);
    if (type_code == 2 && c->type.precision == 0) type_code = 1;
    const std::string type_line = own_type ? *own_type : std::to_string(type_code);
    line(type_line).line("128");
    const auto own_display = column_attr(c, "OV_DisplayCat");
    const int display_code = gen_obv_type_codes(c->type.data_type, 0);
    line(own_display ? *own_display : std::to_string(display_code));
    number(c->type.precision);
    // With both attributes given, the display code of the data type decides.
    const int k = own_display && !own_type ? type_code : display_code;
    if (k == 2) line("5");
    line(k == 1 ? "1" : "0");
    line("").line("").number(c->type.length);
    if (c->type.default_value[0] != '\0') line(flat(c->type.default_value, true));
    else line(type_line == "1" || type_line == "2" ? kNoDefault : "");
    line("");
    const auto control = column_attr(c, "OV_ControlExp", false);
    const bool has_control = control && !control->empty();
    const auto check = has_control ? gen::expand(*control) : std::nullopt;
    line(check ? flat(*check, true) : c->type.low_value);
    line(has_control ? "2" : "0");
    line(column_text(c, "OV_HelpMessage").value_or(""));
    line("/@End_Obv_DataField");
}

void Writer::gen_obv_write_input_box(const PdmColumn* c) {
    line("/@Begin_Obv_InputBox");
    line(column_attr(c, "OV_AcceptedDataType").value_or("0"));
    number(c->type.length).number(c->type.precision).line("");
    const auto control = column_attr(c, "OV_ControlExp", false);
    const bool has_bounds = c->type.low_value[0] != '\0' || c->type.high_value[0] != '\0';
    line(control ? "2" : has_bounds ? "1" : "0");
    const auto check = control ? gen::expand(*control) : std::nullopt;
    line(check ? flat(*check, true) : c->type.low_value);
    if (control || c->type.high_value[0] == '\0') line(column_text(c, "OV_HelpMessage").value_or(""));
    else line(c->type.high_value);
    line("/@End_Obv_InputBox");
}

}  // namespace

int gen_obv_type_codes(const char* data_type, int which) {
    const int row = gen_type_kind(data_type, kTypeRows, -1);
    if (row < 0) return 0;
    return which == 1 ? kTypes[row].type : kTypes[row].display;
}

std::string gen_obv_class_code(const std::string& object_type) {
    const ObjectRow* row = object_row(object_type);
    return row != nullptr ? row->class_code : kUnknownClassCode;
}

int gen_obv_write(HWND, Stream* out, const ObjectViewOptions* options, PdmModel* model) {
    if (out == nullptr || options == nullptr || model == nullptr) return 0;
    msgwin_clear();
    Writer w(out, model);
    w.gen_obv_write_application(model);
    bool ok = true;
    for (PdmTable* table : w.index.tables) {
        const WindowRow* window = w.window_of(table);
        if (window == nullptr) continue;
        w.gen_obv_write_form(table, *window);
        if (!w.gen_obv_write_data_objects(table) || !w.out.ok()) {
            ok = false;
            break;
        }
    }
    return w.out.flush() && ok ? 1 : 0;
}
