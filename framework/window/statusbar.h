// The status bar: a one-line child window of class "KuvStatusBar" along the bottom of a frame,
// always disabled, that shows one text: the help text of the menu item or toolbar button under
// the pointer, or a message that other code puts there. One status bar is current at a time;
// menu help goes to the current one.
//
// The bar's record (window word 0) holds its parent, its font and two texts of at most 160
// characters: the one shown and one saved for a later restore. Every operation does nothing for
// a null window or a window without a record.
#pragma once

#include "platform/types.h"

inline constexpr char STATUSBAR_CLASS[] = "KuvStatusBar";
inline constexpr int STATUSBAR_TEXT_MAX = 160;

struct StatusBarRecord {
    HWND parent;
    HFONT font;
    char text[STATUSBAR_TEXT_MAX + 1];   // shown
    char saved[STATUSBAR_TEXT_MAX + 1];  // kept by statusbar_save_text or a set with the save flag
};

// 1 when the class is already registered or was registered now; 0 on failure.
int statusbar_register_class(HINSTANCE instance);
// A new bar: empty title, the style plus child and visible, at 0,440 with size 640 x 22, no child
// id. It becomes the current bar, also when the creation failed (the current bar is then null).
HWND statusbar_create_window(HINSTANCE instance, HWND parent, DWORD style);
HWND statusbar_current();
HWND statusbar_set_current(HWND bar);  // answers the bar
// With save the shown text is first copied to the saved one. Null empties the shown text; a text
// equal to the shown one ends the call without redrawing; another is copied, cut at 160
// characters, and the text area redrawn at once.
void statusbar_set_text(HWND bar, const char* text, int save);
// Id 0: nothing. Else the string resource of the bar's own module (at most 159 characters), or an
// empty text when it is missing, goes to statusbar_set_text.
void statusbar_set_text_id(HWND bar, UINT id, int save);
void statusbar_save_text(HWND bar);
// Shown text := saved text, saved text emptied, redrawn.
void statusbar_restore_text(HWND bar);
// At x 0 along the bottom of the parent's client area, as wide as it, keeping its own height.
void statusbar_layout(HWND bar);
// The bar's record, or null.
StatusBarRecord* statusbar_record(HWND bar);
LRESULT statusbar_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
