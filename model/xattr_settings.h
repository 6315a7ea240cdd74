// Settings of the extended attributes and the standard attribute types.
//
// Main section of the program's settings file:
//   ExaSortName      yes   lists of objects are sorted by name (yes) or by code (no)
//   ExaDispName      yes   objects are labelled by their name (yes) or their code (no)
//   <prefix>ExaUseDefFile  a store with that code takes its definitions from its definition file
//   <prefix>ExaDefFile     path of that definition file (empty: none)
// The prefix is a store's code ("Pdm" for stores read from model files), at most 6 characters.
// The two booleans are read once per run; the per-prefix values again whenever another prefix is
// asked for.
#pragma once

#include "platform/types.h"

struct ExtAttrStore;

inline constexpr int XATTR_PREFIX_MAX = 6;

// The 14 standard attribute types: string resources 26701 to 26714, each a word in parentheses;
// their string ids serve as type ids.
inline constexpr unsigned IDS_XATTR_STD_TYPE_FIRST = 26701;
inline constexpr unsigned IDS_XATTR_STD_TYPE_LAST = 26714;
// Messages of the type fields.
inline constexpr unsigned IDS_XATTR_ADD_TYPE = 26720;        // Yes, No; template variable TYPE
inline constexpr unsigned IDS_XATTR_TYPE_EMPTY = 26755;
inline constexpr unsigned IDS_XATTR_TYPE_PARENTHESIS = 26756;  // only one of the two parentheses
inline constexpr unsigned IDS_XATTR_TYPE_UNKNOWN = 26757;      // an unknown name in parentheses
// Type names are compared and read on this many characters.
inline constexpr int XATTR_TYPE_FIELD_MAX = 20;

int xattr_settings_load();
int xattr_read_sort_name();
void xattr_set_sort_name(int flag);
int xattr_sort_by_name();
int xattr_read_disp_name();
void xattr_set_disp_name(int flag);
int xattr_show_names();

int xattr_use_def_file(const char* prefix);
int xattr_read_use_def_file(const char* prefix);
void xattr_set_use_def_file(const char* prefix, int flag);
// The held definition-file path (read again when the prefix differs from the one held).
const char* xattr_def_file(const char* prefix);
void xattr_read_def_file(const char* prefix);
void xattr_set_def_file(const char* prefix, const char* path);

// Marks the store's owner model modified.
void xattr_store_touch_owner(ExtAttrStore* store);

// The id of the standard type the text spells (the text normalised in place and, on a match,
// replaced by the standard spelling); 0 otherwise.
unsigned xattr_std_type_id(char* text);
// xattr_std_type_id of a field's text: a field number of 10 or less is a column of the grid 101,
// read in its current row; a larger one is a control id (20 characters read).
unsigned xattr_std_type_of_field(HWND dialog, int field);

// ---- Type fields and combos ----

// Empties the combo and adds the standard type names in id order. 1; 0 without the combo.
int xattr_fill_std_types(HWND dialog, int combo_id);
// The standard names, then the type name of every constant and definition of the store (null:
// none), each added once. 1; 0 without the combo.
int xattr_fill_type_combo(HWND dialog, int combo_id, ExtAttrStore* store);
// Empties the combo and adds the name of every constant whose type name equals the type control's
// text (case ignored). 1 when a name was added; 0 otherwise and without store.
int xattr_fill_const_combo(HWND dialog, int combo_id, int type_id, ExtAttrStore* store);
// 1 when the type control's text is acceptable: a name of the user's own without parentheses, a
// standard type (respelled in the control when messages are shown), or in a combo box a name its
// list holds (then selected) or any name while Ctrl is held. 0 otherwise, with messages 26755,
// 26756 or 26757 on the control when show_messages is set.
int xattr_check_type_field(HWND dialog, int control_id, int show_messages);
// 1 when the combo holds the name, or after the user agreed (26720) to add it (then selected).
int xattr_offer_new_type(HWND dialog, int combo_id, const char* type_name);
