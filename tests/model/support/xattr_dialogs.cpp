// Templates and texts of the extended-attribute dialogs (see xattr_dialogs.h). The layouts are
// ours: the dialogs address their controls by id only.
#include "model/support/xattr_dialogs.h"

#include <iterator>
#include <string>

#include "platform/kernel/resource.h"
#include "platform/user/constants.h"
#include "platform/user/user.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/grid.h"

namespace {

// Holds six dialog layouts and a table of texts as constant data and hands both to the platform's
// resource layer. Each layout is a pair: an array of control rows and a DialogTemplate that points
// to the array and counts it. xattr_dialogs_register lists the templates under the numbers 210 to
// 215 and then registers the strings, so it must run before a dialog is opened or a text is looked
// up by number. The arrays and templates are constants that live as long as the program, which
// keeps the pointers between them valid.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
// DS_SETFONT goes with the font size and face at the end of each template. Win32 measures a dialog
// in units taken from its font, so another font would rescale the positions and sizes in the
// tables below.
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// A row gives window class, text, id, x, y, width, height and style, and the order of the rows is
// also the tab order. The combo box 105 is CBS_DROPDOWN, so a type that is not in its list can be
// typed. Its height of 80 covers the opened list, not the closed box.
constexpr DialogItemTemplate kTypesItems[] = {
    {"MVDataTbl", "", 101, 4, 4, 292, 110, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL, 0},
    {"Static", "&Type:", 104, 4, 120, 24, 8, WS_VISIBLE, 0},
    {"ComboBox", "", 105, 30, 118, 90, 80, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 0},
    {"Button", "...", 107, 124, 118, 16, 12, kButton, 0},
    {"Button", "by name", 102, 150, 118, 50, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"Button", "by type", 103, 204, 118, 50, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"Button", "&Add", 20009, 4, 140, 36, 14, kButton, 0},
    {"Button", "&Modify", 20010, 42, 140, 36, 14, kButton, 0},
    {"Button", "&Delete", 20011, 80, 140, 36, 14, kButton, 0},
    {"Button", ">", 20024, 120, 140, 14, 14, kButton, 0},
    {"Button", "<", 20025, 136, 140, 14, 14, kButton, 0},
    {"Button", "<<", 20026, 152, 140, 14, 14, kButton, 0},
    {"Button", ">>", 20027, 168, 140, 14, 14, kButton, 0},
    {"Button", "&Help", 20008, 186, 140, 34, 14, kButton, 0},
    {"Button", "OK", IDOK, 224, 140, 34, 14, kButton | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 262, 140, 34, 14, kButton, 0},
};
// The count is taken from the array, here 16, so a control added above needs no second change.
constexpr DialogTemplate kTypes = {kDialog, 0, 20, 20, 300, 158, " Attribute types ", nullptr, nullptr, 8,
                                   "MS Sans Serif", kTypesItems, static_cast<int>(std::size(kTypesItems))};

// LBS_OWNERDRAWFIXED leaves the painting of the rows to the dialog, while LBS_HASSTRINGS keeps the
// strings in the list box, so a row's text can still be asked for. Without LBS_NOTIFY the dialog
// would not hear of selections and double clicks.
constexpr DialogItemTemplate kValueItems[] = {
    {"Static", "", 101, 4, 4, 200, 8, WS_VISIBLE, 0},
    {"ListBox", "", 102, 4, 16, 240, 100, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0},
    {"Button", "&Types...", 103, 4, 120, 50, 14, kButton, 0},
    {"Button", "OK", IDOK, 150, 120, 44, 14, kButton | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 200, 120, 44, 14, kButton, 0},
};
// Ids need to differ within one dialog only: 101 is a caption here and the grid in the type, class
// and object dialogs.
constexpr DialogTemplate kValues = {kDialog, 0, 30, 30, 250, 140, " List of values ", nullptr, nullptr, 8,
                                    "MS Sans Serif", kValueItems, static_cast<int>(std::size(kValueItems))};

// The edit field 108 and the combo box 109 share one place (116, 120) and the width 100. The combo
// box lacks WS_VISIBLE, so the edit field shows when the dialog opens. Code that swaps them must
// hide one as it shows the other, or they overlap.
constexpr DialogItemTemplate kClassItems[] = {
    {"ComboBox", "", 102, 4, 4, 120, 80, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0},
    {"Button", "by name", 103, 150, 4, 50, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"Button", "by type", 104, 204, 4, 50, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"MVDataTbl", "", 101, 4, 20, 292, 96, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL, 0},
    {"Static", "&Type:", 105, 4, 122, 24, 8, WS_VISIBLE, 0},
    {"ComboBox", "", 106, 30, 120, 70, 80, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 0},
    {"Static", "", 107, 104, 122, 10, 8, WS_VISIBLE, 0},
    {"Edit", "", 108, 116, 120, 100, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"ComboBox", "", 109, 116, 120, 100, 80, WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 0},
    {"Button", "...", 110, 220, 120, 16, 12, kButton, 0},
    {"Button", "T&ypes", 112, 240, 120, 28, 12, kButton, 0},
    {"Button", "&Users", 20014, 270, 120, 26, 12, kButton, 0},
    {"Button", "&Add", 20009, 4, 140, 36, 14, kButton, 0},
    {"Button", "&Modify", 20010, 42, 140, 36, 14, kButton, 0},
    {"Button", "&Delete", 20011, 80, 140, 36, 14, kButton, 0},
    {"Button", ">", 20024, 120, 140, 14, 14, kButton, 0},
    {"Button", "<", 20025, 136, 140, 14, 14, kButton, 0},
    {"Button", "<<", 20026, 152, 140, 14, 14, kButton, 0},
    {"Button", ">>", 20027, 168, 140, 14, 14, kButton, 0},
    {"Button", "&Help", 20008, 186, 140, 34, 14, kButton, 0},
    {"Button", "OK", IDOK, 224, 140, 34, 14, kButton | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 262, 140, 34, 14, kButton, 0},
};
// The grid ends at 4 + 292 = 296 of 300, which leaves the left margin of 4 on the right too.
// Nothing is computed from the width, so a wider dialog needs new numbers in the rows above.
constexpr DialogTemplate kClass = {kDialog, 0, 20, 20, 300, 158, " Class attributes ", nullptr, nullptr, 8,
                                   "MS Sans Serif", kClassItems, static_cast<int>(std::size(kClassItems))};

// The fields 111 and 112 share a place as 108 and 109 do in the class dialog, with 112 hidden at
// first. Field 109 is ES_READONLY and no tab stop, so it shows a text that is not typed there. Of
// Add, Modify and Delete this dialog has Modify alone.
constexpr DialogItemTemplate kObjectItems[] = {
    {"ComboBox", "", 102, 4, 4, 100, 80, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0},
    {"ComboBox", "", 103, 108, 4, 100, 80, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0},
    {"Button", "names", 104, 212, 2, 40, 8, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"Button", "codes", 105, 254, 2, 40, 8, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"Button", "by name", 106, 212, 11, 40, 8, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"Button", "by type", 107, 254, 11, 40, 8, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"MVDataTbl", "", 101, 4, 22, 292, 94, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL, 0},
    {"Edit", "", 109, 4, 120, 60, 12, WS_VISIBLE | ES_READONLY, 0},
    {"Static", "", 110, 68, 122, 10, 8, WS_VISIBLE, 0},
    {"Edit", "", 111, 80, 120, 110, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"ComboBox", "", 112, 80, 120, 110, 80, WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 0},
    {"Button", "&Default", 113, 194, 120, 34, 12, kButton, 0},
    {"Button", "...", 114, 230, 120, 14, 12, kButton, 0},
    {"Button", "T&ypes", 115, 246, 120, 24, 12, kButton, 0},
    {"Button", "&Attrs", 116, 272, 120, 24, 12, kButton, 0},
    {"Button", "&Modify", 20010, 4, 140, 36, 14, kButton, 0},
    {"Button", ">", 20024, 120, 140, 14, 14, kButton, 0},
    {"Button", "<", 20025, 136, 140, 14, 14, kButton, 0},
    {"Button", "<<", 20026, 152, 140, 14, 14, kButton, 0},
    {"Button", ">>", 20027, 168, 140, 14, 14, kButton, 0},
    {"Button", "&Help", 20008, 186, 140, 34, 14, kButton, 0},
    {"Button", "OK", IDOK, 224, 140, 34, 14, kButton | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 262, 140, 34, 14, kButton, 0},
};
// The arrow buttons (20024 to 20027), Help, OK and Cancel have the same ids and places here as in
// the type and class dialogs, so a change to one of them belongs in all three.
constexpr DialogTemplate kObjects = {kDialog, 0, 20, 20, 300, 158, " Object values ", nullptr, nullptr, 8,
                                     "MS Sans Serif", kObjectItems, static_cast<int>(std::size(kObjectItems))};

// ES_AUTOHSCROLL lets a path grow past the 180 units of the field; without it typing stops at the
// right edge. BS_AUTOCHECKBOX turns its own mark on and off, so a handler need only read it.
constexpr DialogItemTemplate kFileItems[] = {
    {"Edit", "", 101, 4, 6, 180, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"Button", "...", 102, 188, 6, 16, 12, kButton, 0},
    {"Button", "&Use the default file", 103, 4, 24, 120, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {"Button", "&Help", 20008, 4, 42, 40, 14, kButton, 0},
    {"Button", "OK", IDOK, 120, 42, 40, 14, kButton | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 164, 42, 40, 14, kButton, 0},
};
constexpr DialogTemplate kFile = {kDialog, 0, 30, 30, 210, 60, " Definition file ", nullptr, nullptr, 8,
                                  "MS Sans Serif", kFileItems, static_cast<int>(std::size(kFileItems))};

// There is no Cancel button: Close carries IDOK and is the default, so Enter and a click give the
// same command. Escape still sends IDCANCEL in a Win32 dialog, so a handler has to take both.
constexpr DialogItemTemplate kUsersItems[] = {
    {"Static", "", 101, 4, 4, 80, 8, WS_VISIBLE, 0},
    {"Static", "", 102, 88, 4, 80, 8, WS_VISIBLE, 0},
    {"Static", "", 103, 4, 14, 80, 8, WS_VISIBLE, 0},
    {"Static", "", 104, 88, 14, 150, 8, WS_VISIBLE, 0},
    {"ListBox", "", 105, 4, 26, 240, 90, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0},
    {"Button", "names", 106, 4, 122, 40, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"Button", "codes", 107, 48, 122, 40, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"Button", "Close", IDOK, 200, 120, 44, 14, kButton | BS_DEFPUSHBUTTON, 0},
};
constexpr DialogTemplate kUsers = {kDialog, 0, 30, 30, 250, 140, " Attribute users ", nullptr, nullptr, 8,
                                   "MS Sans Serif", kUsersItems, static_cast<int>(std::size(kUsersItems))};

// The length is worked out from the text, so the two cannot drift apart. It counts the bytes
// before the closing null: "(Text)" gives 6.
constexpr PlatformString S(UINT id, const char* text) {
    // The cast is needed where size_t is wider than DWORD, since a braced list refuses a narrowing
    // conversion.
    return {id, text, static_cast<DWORD>(std::char_traits<char>::length(text))};
}

// The standard types: seven of free text, then those with a value chooser.
const PlatformString kStrings[] = {
    S(26701, "(Text)"), S(26702, "(Integer)"), S(26703, "(Boolean)"), S(26704, "(Real)"), S(26705, "(Date)"),
    S(26706, "(Time)"), S(26707, "(Object)"), S(26708, "(Color)"), S(26709, "(Font)"), S(26710, "(Font name)"),
    S(26711, "(Font size)"), S(26712, "(Font style)"), S(26713, "(File)"), S(26714, "(Directory)"),
    S(26720, "The type %TYPE% does not exist yet. Do you want to create it ?"),
    S(26721, "The value %VALE% is the value of a constant. Do you want to choose the constant ?"),
    S(26724, "The default definitions have been loaded."),
    S(26728, "Choose the file of default definitions"),
    S(26729, "Do you want to load the default definitions now ?"),
    S(26752, "A constant %NAME% of type %TYPE% already exists."),
    S(26754, "An attribute named %NAME% already exists."),
    S(26755, "A type must be entered."),
    S(26756, "A type name must be written between two parentheses."),
    S(26757, "This type does not exist."),
    S(26758, "The file %@FILENAME% holds no constants."),
};

}  // namespace

void xattr_dialogs_register() {
    // Type 5 is RT_DIALOG in Win32. The size is that of the DialogTemplate record alone; the
    // control rows are reached through its pointer and are not counted in it.
    const PlatformResource items[] = {
        {nullptr, 5, nullptr, 210, &kTypes, sizeof kTypes},
        {nullptr, 5, nullptr, 211, &kClass, sizeof kClass},
        {nullptr, 5, nullptr, 212, &kObjects, sizeof kObjects},
        {nullptr, 5, nullptr, 213, &kValues, sizeof kValues},
        {nullptr, 5, nullptr, 214, &kFile, sizeof kFile},
        {nullptr, 5, nullptr, 215, &kUsers, sizeof kUsers},
    };
    // Both calls count entries, not bytes: 6 templates here and 25 strings below.
    platform_register_resources(items, std::size(items));
    platform_register_strings(kStrings, std::size(kStrings));
}
