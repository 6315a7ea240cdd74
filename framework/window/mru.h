// Recent files: per window class, the four files last used by windows of that class, shown as
// numbered items (commands 21401 to 21404) at the end of the frame's File menu and kept in the
// main settings section under the keys "%sFile%d" (a caller's prefix and 1 to 4).
//
// The frame shows the list of the active document's class or, with no document open, the first
// class's list (the last class's while Shift is held). Every lookup sets a program-wide current
// record (null when nothing is found).
//
// A path is kept whole: one that does not fit its 1024-byte field is refused rather than cut, so
// that a recent-file command never opens a file other than the one that was used.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr int MRU_FIRST_COMMAND = 21401;
inline constexpr int MRU_MAX_FILES = 4;
inline constexpr int MRU_CLASS_FIELD = 31;   // class names of up to 30 characters
inline constexpr int MRU_PATH_FIELD = 1024;  // paths of up to 1023 characters

struct RecentFileRecord {
    char class_name[MRU_CLASS_FIELD];
    std::int32_t count;                          // 0 to 4
    char paths[MRU_MAX_FILES][MRU_PATH_FIELD];  // the most recent first
};

int mru_lists_create();  // 1/0: the record list is made
int mru_lists_free();    // 1/0: the record list is freed; 0 when there was none
// The record of the window's class, or with no document open and the frame window the first
// record visited (from the end while Shift is held); null when none.
RecentFileRecord* mru_find_for_window(HWND window);
RecentFileRecord* mru_find_for_class(const char* class_name);
int mru_add_class(const char* class_name);  // 1/0: an empty record appended
// Puts the path first in the list of the window's class (making the record when the class has
// none); an equal path already there moves up, a fifth drops the oldest. With refresh the
// window's menu is rebuilt. 1; 0 when nothing was stored (no record, or a path that is too long).
int mru_add_path(HWND window, const char* path, int refresh);
// 1 and the path of the command when the window's class has one; otherwise an empty path and 0.
int mru_path_for_window(HWND window, int command, char* out);
int mru_path_for_class(HWND window, int command, const char* class_name, char* out);
// Rebuilds the recent-file items of the menu (null: the window's menu) from the class's record.
int mru_refresh_menu(HWND window, HMENU menu);
int mru_refresh_menu_for_class(HWND window, HMENU menu, const char* class_name);
// Keys 1 to count get the paths; keys above the count are left as they are.
int mru_save(HWND window, const char* key_prefix);
// Only when the class has no record yet: keys 4 to 1, each non-empty value added (for a window
// through mru_add_path, merging equal paths; for a class pushed to the front as it is).
int mru_load_for_window(HWND window, const char* key_prefix);
int mru_load_for_class(const char* class_name, const char* key_prefix);
// The record the last lookup found, or null.
RecentFileRecord* mru_current();
