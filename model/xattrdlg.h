// What the extended-attribute dialogs share: the dialog state, the combo boxes of object classes
// and of the objects of one class with their labels, the reserved marks of grid rows, and the
// value chooser that fills an attribute value through the colour, font, file or directory dialog
// its standard type calls for.
//
// Fields: an id up to 10 names a column of the grid 101 (the cell of its current row), a larger
// one a dialog control.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "platform/types.h"

struct ExtAttrDefinition;
struct ExtAttrObjectType;
struct ExtAttrStore;
struct ExtAttrValue;
struct ModelObject;

inline constexpr int XATTRDLG_GRID = 101;
inline constexpr int XATTRDLG_LAST_COLUMN = 10;

// Standard types with a value chooser (their string ids).
inline constexpr unsigned XATTR_STD_COLOUR = 26708;
inline constexpr unsigned XATTR_STD_FONT = 26709;
inline constexpr unsigned XATTR_STD_FONT_FACE = 26710;
inline constexpr unsigned XATTR_STD_FONT_SIZE = 26711;
inline constexpr unsigned XATTR_STD_FONT_STYLE = 26712;
inline constexpr unsigned XATTR_STD_FILE = 26713;
inline constexpr unsigned XATTR_STD_DIRECTORY = 26714;

inline constexpr unsigned IDS_XATTRDLG_BAD_FILE = 22152;       // %@FILENAME%
inline constexpr unsigned IDS_XATTRDLG_BAD_DIRECTORY = 22153;  // %@DIRNAME%

struct XattrDialogState {
    std::int32_t class_id;  // the object type chosen in the class combo box, 0 when none
    int class_index;
    List* objects;          // the objects of the object combo box, owned
    ModelObject* object;
    int object_index;
    std::int32_t preset_class;
    ModelObject* preset_object;
    ExtAttrDefinition* definition;  // shown by the attribute users dialog
};

XattrDialogState* xattrdlg_state();

// A field's text (at most max characters; out holds max + 1) and its new text.
void xattrdlg_read_field(HWND dialog, int field, char* out, int max);
void xattrdlg_write_field(HWND dialog, int field, const char* text);

// ---- Class and object combo boxes ----
int xattrdlg_fill_class_combo(HWND dialog, int combo_id, ExtAttrStore* store, std::int32_t class_id);
std::int32_t xattrdlg_current_class(HWND dialog, int combo_id, ExtAttrStore* store);
void xattrdlg_fill_object_combo(HWND dialog, int combo_id, ExtAttrStore* store, ModelObject* object, int keep_selection);
ModelObject* xattrdlg_current_object(HWND dialog, int combo_id);
int xattrdlg_build_objects(ExtAttrStore* store, const ExtAttrObjectType* type, ModelObject* object);
int xattrdlg_sort_objects(List* objects, const ExtAttrObjectType* type);
void xattrdlg_free_objects();
// out holds 2 * 30 + 2 characters.
inline constexpr int XATTRDLG_LABEL_MAX = 62;
int xattrdlg_object_label(char* out, const ExtAttrObjectType* type, const ModelObject* object);

// ---- Rows and buttons ----
int xattrdlg_row_flag(HWND dialog, int list_id, int column);
// While Ctrl is held: the current row's flag set (cleared with Shift as well) and the row redrawn.
void xattrdlg_mark_reserved(HWND dialog, int list_id, int column);
void xattrdlg_enable_chooser(HWND dialog, int type_id, int button_id);
int xattrdlg_def_has_values(ExtAttrDefinition* definition);
int xattrdlg_value_is_live(ExtAttrStore* store, const ExtAttrValue* value);

// ---- Value chooser ----
// 1 when the type has a chooser (also after Cancel, except in the font dialog); 0 otherwise.
int xattrdlg_choose_value(HWND dialog, int type_id, int value_id, ExtAttrStore* store, int map_constants);

// ---- Attribute types dialog (210): the named constants of the store ----
inline constexpr int TYPESDLG_DIALOG = 210;
inline constexpr int TYPESDLG_BY_NAME = 102;
inline constexpr int TYPESDLG_BY_TYPE = 103;
inline constexpr int TYPESDLG_DUPLICATE_FOCUS = 104;
inline constexpr int TYPESDLG_TYPE = 105;
inline constexpr int TYPESDLG_CHOOSER = 107;
inline constexpr int XATTRDLG_ADD = 20009;
inline constexpr int XATTRDLG_MODIFY = 20010;
inline constexpr int XATTRDLG_DELETE = 20011;
inline constexpr unsigned IDS_TYPESDLG_DUPLICATE = 26752;  // %NAME%, %TYPE%
inline constexpr int TYPESDLG_HELP = 20201;

int typesdlg_run(HWND owner, ExtAttrStore* store);
LRESULT typesdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT typesdlg_validate_row(HWND dialog, int row, ExtAttrStore* store);
int typesdlg_duplicate_exists(HWND dialog, int row);
void typesdlg_update_buttons(HWND dialog);
int typesdlg_apply(HWND dialog, ExtAttrStore* store);
struct Dataset;
int typesdlg_apply_removals(Dataset* ds, ExtAttrStore* store);
int typesdlg_discard_new(HWND dialog, ExtAttrStore* store);
struct ExtAttrConstant;
int typesdlg_resolve_uses(ExtAttrStore* store, const ExtAttrConstant* constant);
int typesdlg_rename_uses(ExtAttrStore* store, const ExtAttrConstant* constant, const char* name, const char* type,
                         const char* value);

// ---- Value list dialog (213): one constant of a type chosen into a value field ----
inline constexpr int VALUELIST_DIALOG = 213;
inline constexpr int VALUELIST_TYPE = 101;
inline constexpr int VALUELIST_LIST = 102;
inline constexpr int VALUELIST_TYPES = 103;

int valuelist_run(HWND dialog, int type_id, int value_id, ExtAttrStore* store, int filter);
LRESULT valuelist_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int valuelist_fill(HWND dialog, ExtAttrStore* store);
