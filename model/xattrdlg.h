// What the extended-attribute dialogs share: the dialog state, the combo boxes of object classes
// and of the objects of one class with their labels, the reserved marks of grid rows, and the
// value chooser that fills an attribute value through the colour, font, file or directory dialog
// its standard type calls for.
//
// Fields: an id up to 10 names a column of the grid 101 (the cell of its current row), a larger
// one a dialog control.
#pragma once

#include <cstdint>
#include <unordered_set>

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
// Every live value of the store's live definitions, for checking many rows at once.
std::unordered_set<const ExtAttrValue*> xattrdlg_live_values(ExtAttrStore* store);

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

// ---- A value typed in an edit control or chosen among the constants of its type ----
// The two controls share one place: the combo box shows while it holds constants, else the edit.
void xattrdlg_show_value_control(HWND dialog, int edit_id, int combo_id);
// The enabled control's id, and its text (out holds XA_TEXT_MAX + 1 characters).
int xattrdlg_value_control(HWND dialog, int edit_id, int combo_id);
void xattrdlg_read_value(HWND dialog, int edit_id, int combo_id, char* out);
// The combo box refilled with the constants of the type in type_id, the edit's text kept in it.
void xattrdlg_refresh_const_combo(HWND dialog, int edit_id, int combo_id, int type_id, ExtAttrStore* store);
// After a change of type: the enabled control's text kept in both, the combo box refilled.
void xattrdlg_value_type_changed(HWND dialog, int edit_id, int combo_id, int type_id, ExtAttrStore* store);
// When a constant of the type has the value as its value under another name: question 26721 and,
// on Yes, the value list to pick it. 1 when a constant was picked.
inline constexpr unsigned IDS_XATTRDLG_CONSTANT_MEANT = 26721;  // %VALE%
int xattrdlg_offer_constant(HWND dialog, int type_id, int value_id, ExtAttrStore* store, const char* type,
                            const char* value);

// ---- Class attributes dialog (211) ----
inline constexpr int CLASSATTR_DIALOG = 211;
inline constexpr int CLASSATTR_CLASS = 102;
inline constexpr int CLASSATTR_BY_NAME = 103;
inline constexpr int CLASSATTR_BY_TYPE = 104;
inline constexpr int CLASSATTR_DUPLICATE_FOCUS = 105;
inline constexpr int CLASSATTR_TYPE = 106;
inline constexpr int CLASSATTR_CLEARED = 107;
inline constexpr int CLASSATTR_DEFAULT = 108;
inline constexpr int CLASSATTR_DEFAULT_CONST = 109;
inline constexpr int CLASSATTR_CHOOSER = 110;
inline constexpr int CLASSATTR_TYPES = 112;
inline constexpr int CLASSATTR_USERS = 20014;
inline constexpr int CLASSATTR_HELP = 20202;
inline constexpr unsigned IDS_CLASSATTR_DUPLICATE = 26754;  // %NAME%
// Domains and columns: an attribute of one is kept in step with the same-named one of the other.
inline constexpr std::int32_t CLASSATTR_DOMAIN_CLASS = 41;
inline constexpr std::int32_t CLASSATTR_COLUMN_CLASS = 35;

int classattr_run(HWND owner, ExtAttrStore* store, std::int32_t class_id);
LRESULT classattr_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT classattr_validate_row(HWND dialog, int row, ExtAttrStore* store);
int classattr_on_stored(HWND dialog, int row);
void classattr_update_buttons(HWND dialog);
int classattr_fill(HWND dialog, ExtAttrStore* store);
int classattr_apply(HWND dialog, ExtAttrStore* store);
int classattr_apply_removals(Dataset* ds, ExtAttrStore* store);
int classattr_discard_new(HWND dialog, ExtAttrStore* store);

// ---- Object values dialog (212) ----
inline constexpr int OBJVALUES_DIALOG = 212;
inline constexpr int OBJVALUES_CLASS = 102;
inline constexpr int OBJVALUES_OBJECT = 103;
inline constexpr int OBJVALUES_BY_NAME_SHOWN = 104;
inline constexpr int OBJVALUES_BY_CODE_SHOWN = 105;
inline constexpr int OBJVALUES_SORT_NAME = 106;
inline constexpr int OBJVALUES_SORT_TYPE = 107;
inline constexpr int OBJVALUES_TYPE = 109;
inline constexpr int OBJVALUES_CLEARED = 110;
inline constexpr int OBJVALUES_VALUE = 111;
inline constexpr int OBJVALUES_VALUE_CONST = 112;
inline constexpr int OBJVALUES_DEFAULT = 113;
inline constexpr int OBJVALUES_CHOOSER = 114;
inline constexpr int OBJVALUES_TYPES = 115;
inline constexpr int OBJVALUES_CLASS_ATTRS = 116;
inline constexpr int OBJVALUES_HELP = 20203;

int objvalues_run(HWND owner, ExtAttrStore* store, std::int32_t class_id, ModelObject* object);
LRESULT objvalues_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT objvalues_validate_row(HWND dialog, int row, ExtAttrStore* store);
int objvalues_on_stored(HWND dialog, int row);
void objvalues_update_buttons(HWND dialog);
int objvalues_fill(HWND dialog, ExtAttrStore* store);
int objvalues_apply(HWND dialog, ExtAttrStore* store);
int objvalues_discard(HWND dialog, ExtAttrStore* store);

// ---- Definition file (214) and attribute users (215) dialogs ----
inline constexpr int EXAFILE_DIALOG = 214;
inline constexpr int EXAFILE_NAME = 101;
inline constexpr int EXAFILE_BROWSE = 102;
inline constexpr int EXAFILE_USE = 103;
inline constexpr int EXAFILE_NAME_MAX = 120;
inline constexpr int EXAFILE_HELP = 20204;
inline constexpr unsigned IDS_EXAFILE_LOADED = 26724;
inline constexpr unsigned IDS_EXAFILE_CHOOSE = 26728;
inline constexpr unsigned IDS_EXAFILE_LOAD_NOW = 26729;  // Yes, No

inline constexpr int ATTRUSERS_DIALOG = 215;
inline constexpr int ATTRUSERS_CLASS = 101;
inline constexpr int ATTRUSERS_NAME = 102;
inline constexpr int ATTRUSERS_TYPE = 103;
inline constexpr int ATTRUSERS_DEFAULT = 104;
inline constexpr int ATTRUSERS_LIST = 105;
inline constexpr int ATTRUSERS_BY_NAME = 106;
inline constexpr int ATTRUSERS_BY_CODE = 107;

int exafile_run(HWND owner, ExtAttrStore* store);
LRESULT exafile_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int attrusers_run(HWND owner, ExtAttrStore* store, ExtAttrDefinition* definition);
LRESULT attrusers_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int attrusers_fill(HWND dialog, ExtAttrStore* store, ExtAttrDefinition* definition);
