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

struct ExtAttrStore;

inline constexpr int XATTR_PREFIX_MAX = 6;

// The 14 standard attribute types: string resources 26701 to 26714, each a word in parentheses;
// their string ids serve as type ids.
inline constexpr unsigned IDS_XATTR_STD_TYPE_FIRST = 26701;
inline constexpr unsigned IDS_XATTR_STD_TYPE_LAST = 26714;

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
