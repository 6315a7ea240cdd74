// The Messages window: the framework's one modeless dialog (resource 20003), a sizable window
// with a multi-line text into which the program writes notable events line by line, and which the
// user can edit, save, print, clear or copy from.
//
// There is one program-wide window (msgwin_window, framework/base/appval.h, null while closed) and
// one kept text: what OK saved when the window was last closed, shown again at its next opening.
// The message loop routes the window's keyboard navigation. Print goes through the report writer's
// hook (prn_print_text, framework/window/hooks.h).
#pragma once

#include "platform/types.h"

inline constexpr int MSGWIN_DIALOG = 20003;
// Controls of dialog 20003.
inline constexpr int MSGWIN_TOOL_STRIP = 20043;  // KuvFrame across the top
inline constexpr int MSGWIN_SAVE = 20017;
inline constexpr int MSGWIN_PRINT = 20038;
inline constexpr int MSGWIN_CUT = 20018;
inline constexpr int MSGWIN_COPY = 20019;
inline constexpr int MSGWIN_PASTE = 20020;
inline constexpr int MSGWIN_ERASE = 20021;
inline constexpr int MSGWIN_OK = 20004;
inline constexpr int MSGWIN_CANCEL = 2;
inline constexpr int MSGWIN_TEXT = 20022;        // the multi-line edit control

// The smallest size of the window, in pixels.
inline constexpr int MSGWIN_MIN_WIDTH = 360;
inline constexpr int MSGWIN_MIN_HEIGHT = 180;

// 1 when the window is open: made on the first call, owned by the owner, with msgwin_dialog_proc;
// 0 when it cannot be made.
int msgwin_open(HWND owner);
// Nothing and 1 when the resource number or the procedure is 0. Otherwise the Messages window is
// closed without keeping its text, the kept text is forgotten, and the given dialog becomes the
// Messages window with the given procedure; 1 when it was made.
int msgwin_open_with(HWND owner, int resource, DLGPROC proc);
// Opens the window when needed (0 when that fails) and appends the text when one is given; 1.
int msgwin_show_text(HWND owner, const char* text);
// The same with the string resource expanded (nothing appended for id 0 or a missing string).
int msgwin_show_string(HWND owner, UINT string_id);
// 0 when the window is closed or the text null; else 1. When control 20022 is an edit control the
// text becomes a new last line (no empty first line), the caret after it.
int msgwin_append_text(const char* text);
// 0 when the window is closed or the id is 0; else the expanded string appended (nothing when it
// does not load), 1.
int msgwin_append_string(UINT string_id);
// Forgets the kept text; empties the edit control of an open window.
void msgwin_clear();
// 0 when the window is closed. With the keep flag the whole text of control 20022 replaces the
// kept text; the window is destroyed and forgotten; 1. When no memory can be had for the kept
// text the window stays open (its text is not lost) and the answer is 0.
int msgwin_close(int keep);
LRESULT msgwin_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Tests: the kept text's block (0 when none).
HGLOBAL msgwin_kept_text();
