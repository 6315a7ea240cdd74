// The resource statements whose data are the platform's in-memory templates (DIALOG, MENU,
// ACCELERATORS): what they hold once read, and their handlers.
//
//   name DIALOG x, y, cx, cy          (DIALOGEX: an optional help id may follow; it is ignored)
//   STYLE expr | EXSTYLE expr | CAPTION "text" | FONT size, "face" [, weight, italic, charset]
//   | MENU name | CLASS "name" | LANGUAGE a, b | VERSION n | CHARACTERISTICS n
//   BEGIN
//     LTEXT | RTEXT | CTEXT | PUSHBUTTON | DEFPUSHBUTTON | CHECKBOX | AUTOCHECKBOX
//     | RADIOBUTTON | AUTORADIOBUTTON | STATE3 | AUTO3STATE | GROUPBOX
//                     "text", id, x, y, cx, cy [, style [, exstyle [, help id]]]
//     EDITTEXT | LISTBOX | COMBOBOX | SCROLLBAR
//                     id, x, y, cx, cy [, style [, exstyle [, help id]]]
//     ICON name, id, x, y [, cx, cy [, style [, exstyle]]]
//     CONTROL "text", id, class, style, x, y, cx, cy [, exstyle [, help id]]
//   END
// Without STYLE a dialog is WS_POPUP | WS_BORDER | WS_SYSMENU; CAPTION adds WS_CAPTION and FONT
// adds DS_SETFONT. Every control is WS_CHILD | WS_VISIBLE; a keyword control adds its standard
// style (LTEXT: SS_LEFT | WS_GROUP, PUSHBUTTON: BS_PUSHBUTTON | WS_TABSTOP, EDITTEXT: ES_LEFT |
// WS_BORDER | WS_TABSTOP, ...) to the style given. A CONTROL's class is a string or one of the
// words BUTTON, EDIT, STATIC, LISTBOX, COMBOBOX, SCROLLBAR. A text may be a number or a name for
// a resource (ICON, SS_ICON, SS_BITMAP): it is then kept as "#number" or as the name.
//
//   name MENU
//   BEGIN
//     MENUITEM "text", id [, options]      options: GRAYED INACTIVE CHECKED MENUBREAK
//     MENUITEM SEPARATOR                            MENUBARBREAK HELP (commas or blanks)
//     POPUP "text" [, options] BEGIN ... END
//   END
//
//   name ACCELERATORS
//   BEGIN
//     event, id [, ASCII | VIRTKEY] [, NOINVERT] [, ALT] [, SHIFT] [, CONTROL]
//   END
// An event is a character ("a"; "^C" is Ctrl+C, the character 3) or a number (a character code,
// or with VIRTKEY a virtual key such as VK_F1). A character with VIRTKEY is the key of its upper
// case letter or digit. SHIFT and CONTROL need VIRTKEY.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/tool/rc.h"

namespace rc {

// A text of a template: none, or a string (a resource name or "#number" where a name is meant).
struct TemplateText {
    bool present = false;
    std::string text;
};

struct DialogItemData {
    std::string class_name;
    TemplateText text;
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
};

struct DialogData final : TypedData {
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    TemplateText caption;
    TemplateText menu;        // resource name or "#number"
    TemplateText class_name;
    std::uint16_t point_size = 0;
    TemplateText font_face;
    std::vector<DialogItemData> items;

    std::string definition(const std::string& symbol) const override;
};

struct MenuItemData {
    std::uint32_t flags = 0;  // MF_* including MF_POPUP and MF_END
    std::uint32_t id = 0;
    TemplateText text;        // absent for a separator
};

struct MenuData final : TypedData {
    std::vector<MenuItemData> items;  // a popup's items follow it; MF_END ends each level
    std::string definition(const std::string& symbol) const override;
};

struct AcceleratorEntry {
    std::uint8_t flags = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT; FLASTACCEL on the last
    std::uint16_t key = 0;
    std::uint16_t command = 0;
};

struct AcceleratorData final : TypedData {
    std::vector<AcceleratorEntry> entries;
    std::string definition(const std::string& symbol) const override;
};

// Statement handlers (entered in the table of rc_statements.cpp).
void dialog_statement(Parser& p, const ResourceId& name, int line);
void dialogex_statement(Parser& p, const ResourceId& name, int line);
void menu_statement(Parser& p, const ResourceId& name, int line);
void accelerators_statement(Parser& p, const ResourceId& name, int line);

// Helpers shared by the typed statements.
void add_typed_resource(Parser& p, std::uint16_t type, const ResourceId& name, std::shared_ptr<const TypedData> data,
                        int line);
// A C++ string literal of the bytes, or nullptr for an absent text.
std::string cpp_text(const TemplateText& text);
// A 32-bit number as a C++ hexadecimal literal ("0x50000003u").
std::string cpp_hex(std::uint32_t value);

}  // namespace rc
