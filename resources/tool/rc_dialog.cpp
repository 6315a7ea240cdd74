// DIALOG and DIALOGEX statements: dialog templates (platform/user/dlgtemplate.h).
#include <cstdio>
#include <string_view>

#include "platform/user/constants.h"
#include "resources/tool/rc_typed.h"

namespace rc {

namespace {

constexpr std::uint16_t kDialogType = 5;  // RT_DIALOG

bool accept_any(Parser& p, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (p.accept_keyword(w)) return true;
    return false;
}

// A signed number that fits a template's 16-bit field.
int short_number(Parser& p, const char* what) {
    const int at = p.line();
    const auto v = static_cast<std::int32_t>(p.number());
    if (v < -32768 || v > 32767) p.fail_at(at, std::string(what) + " " + std::to_string(v) + " does not fit 16 bits");
    return v;
}

int control_id(Parser& p) {
    const int at = p.line();
    const auto v = static_cast<std::int32_t>(p.number());
    if (v < -32768 || v > 65535) p.fail_at(at, "control id " + std::to_string(v) + " does not fit 16 bits");
    return v;
}

void expect_comma(Parser& p) { p.expect_punct(","); }

// A resource named by number or name, as a template text ("#123" or the name).
TemplateText resource_text(Parser& p) {
    const ResourceId id = p.id();
    return TemplateText{true, id.is_name ? id.name : "#" + std::to_string(id.number)};
}

// A control's text: a string, or a resource number or name.
TemplateText control_text(Parser& p) {
    if (p.peek().kind == TokenKind::String) return TemplateText{true, p.text()};
    return resource_text(p);
}

struct ControlKind {
    const char* keyword;
    const char* class_name;
    std::uint32_t style;  // the standard style the keyword adds
    bool has_text;
};

constexpr ControlKind kControls[] = {
    {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
    {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
    {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"RADIOBUTTON", "Button", BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"STATE3", "Button", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, true},
    {"GROUPBOX", "Button", BS_GROUPBOX, true},
    {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, false},
    {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
    {"SCROLLBAR", "ScrollBar", SBS_HORZ, false},
};

constexpr std::uint32_t kControlBase = WS_CHILD | WS_VISIBLE;

// The class of a CONTROL: a string, or one of the standard class words.
std::string control_class(Parser& p) {
    if (p.peek().kind == TokenKind::String) return p.text();
    static constexpr std::pair<const char*, const char*> words[] = {
        {"BUTTON", "Button"},   {"EDIT", "Edit"},         {"STATIC", "Static"},
        {"LISTBOX", "ListBox"}, {"COMBOBOX", "ComboBox"}, {"SCROLLBAR", "ScrollBar"},
    };
    for (const auto& [word, name] : words)
        if (p.accept_keyword(word)) return name;
    p.fail("a window class (a string or BUTTON, EDIT, STATIC, LISTBOX, COMBOBOX, SCROLLBAR) expected");
}

void position(Parser& p, DialogItemData& item) {
    item.x = short_number(p, "x");
    expect_comma(p);
    item.y = short_number(p, "y");
    expect_comma(p);
    item.cx = short_number(p, "width");
    expect_comma(p);
    item.cy = short_number(p, "height");
}

// The optional tail ", style [, exstyle [, help id]]" (start_with_style false: ", exstyle ...").
void optional_styles(Parser& p, DialogItemData& item, bool start_with_style, bool extended) {
    if (start_with_style) {
        if (!p.accept_punct(",")) return;
        item.style |= p.number();
    }
    if (!p.accept_punct(",")) return;
    item.ex_style = p.number();
    if (extended && p.accept_punct(",")) p.number();  // help id
}

DialogItemData control(Parser& p, bool extended) {
    const int at = p.line();
    const Token word = p.next();
    if (word.kind != TokenKind::Identifier) p.fail_at(at, "a control statement or END expected");
    const std::string kind = upper(word.text);
    DialogItemData item;
    if (kind == "CONTROL") {
        item.text = control_text(p);
        expect_comma(p);
        item.id = control_id(p);
        expect_comma(p);
        item.class_name = control_class(p);
        expect_comma(p);
        item.style = kControlBase | p.number();
        expect_comma(p);
        position(p, item);
        optional_styles(p, item, false, extended);
        return item;
    }
    if (kind == "ICON") {
        item.class_name = "Static";
        item.text = resource_text(p);
        expect_comma(p);
        item.id = control_id(p);
        expect_comma(p);
        item.x = short_number(p, "x");
        expect_comma(p);
        item.y = short_number(p, "y");
        item.style = kControlBase | SS_ICON;
        if (p.accept_punct(",")) {
            item.cx = short_number(p, "width");
            expect_comma(p);
            item.cy = short_number(p, "height");
            optional_styles(p, item, true, extended);
        }
        return item;
    }
    for (const ControlKind& k : kControls) {
        if (kind != k.keyword) continue;
        item.class_name = k.class_name;
        item.style = kControlBase | k.style;
        if (k.has_text) {
            item.text = TemplateText{true, p.text()};
            expect_comma(p);
        }
        item.id = control_id(p);
        expect_comma(p);
        position(p, item);
        optional_styles(p, item, true, extended);
        return item;
    }
    p.fail_at(at, "unknown control statement " + word.text);
}

void dialog(Parser& p, const ResourceId& name, int line, bool extended) {
    p.skip_memory_options();
    auto d = std::make_shared<DialogData>();
    d->x = short_number(p, "x");
    expect_comma(p);
    d->y = short_number(p, "y");
    expect_comma(p);
    d->cx = short_number(p, "width");
    expect_comma(p);
    d->cy = short_number(p, "height");
    if (extended && p.accept_punct(",")) p.number();  // help id

    std::uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    while (!p.accept_begin()) {
        if (p.accept_keyword("STYLE")) {
            style = p.number();
        } else if (p.accept_keyword("EXSTYLE")) {
            d->ex_style = p.number();
        } else if (p.accept_keyword("CAPTION")) {
            d->caption = TemplateText{true, p.text()};
        } else if (p.accept_keyword("FONT")) {
            d->point_size = p.word_number();
            expect_comma(p);
            d->font_face = TemplateText{true, p.text()};
            while (p.accept_punct(",")) p.number();  // weight, italic, character set
        } else if (p.accept_keyword("MENU")) {
            d->menu = resource_text(p);
        } else if (p.accept_keyword("CLASS")) {
            d->class_name = control_text(p);
        } else if (p.accept_keyword("LANGUAGE")) {
            p.number();
            expect_comma(p);
            p.number();
        } else if (accept_any(p, {"VERSION", "CHARACTERISTICS"})) {
            p.number();
        } else {
            p.fail("BEGIN or a dialog option (STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS) expected");
        }
    }
    if (d->caption.present) style |= WS_CAPTION;
    if (d->font_face.present) style |= DS_SETFONT;
    d->style = style;
    while (!p.accept_end()) {
        if (p.at_end()) p.fail("END of the dialog expected");
        d->items.push_back(control(p, extended));
    }
    add_typed_resource(p, kDialogType, name, std::move(d), line);
}

}  // namespace

void dialog_statement(Parser& p, const ResourceId& name, int line) { dialog(p, name, line, false); }
void dialogex_statement(Parser& p, const ResourceId& name, int line) { dialog(p, name, line, true); }

std::string DialogData::definition(const std::string& symbol) const {
    std::string out;
    const std::string items_symbol = symbol + "_items";
    if (!items.empty()) {
        out += "const DialogItemTemplate " + items_symbol + "[] = {\n";
        for (const DialogItemData& it : items) {
            out += "    {" + cpp_text(TemplateText{true, it.class_name}) + ", " + cpp_text(it.text) + ", " +
                   std::to_string(it.id) + ", " + std::to_string(it.x) + ", " + std::to_string(it.y) + ", " +
                   std::to_string(it.cx) + ", " + std::to_string(it.cy) + ", " + cpp_hex(it.style) + ", " +
                   cpp_hex(it.ex_style) + "},\n";
        }
        out += "};\n";
    }
    out += "const DialogTemplate " + symbol + " = {" + cpp_hex(style) + ", " + cpp_hex(ex_style) + ", " + std::to_string(x) +
           ", " + std::to_string(y) + ", " + std::to_string(cx) + ", " + std::to_string(cy) + ", " + cpp_text(caption) +
           ", " + cpp_text(menu) + ", " + cpp_text(class_name) + ", " + std::to_string(point_size) + ", " +
           cpp_text(font_face) + ", " + (items.empty() ? "nullptr" : items_symbol) + ", " +
           std::to_string(items.size()) + "};\n";
    return out;
}

void add_typed_resource(Parser& p, std::uint16_t type, const ResourceId& name, std::shared_ptr<const TypedData> data,
                        int line) {
    add_resource(p, ResourceId::of(type), name, {}, line);
    p.out().resources.back().typed = std::move(data);
}

std::string cpp_text(const TemplateText& text) { return text.present ? cpp_literal(text.text) : "nullptr"; }

std::string cpp_hex(std::uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%Xu", value);
    return buf;
}

}  // namespace rc
