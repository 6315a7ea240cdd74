// The toolbar: a strip of bitmap push buttons (class "KuvBmpBtn") in a child window of class
// "KuvToolBar" along the top of a frame. While a button is held the frame's status bar shows the
// command's help text (a WM_MENUSELECT for the command id); a completed click reaches the frame
// as a WM_COMMAND with the id and code 514. One toolbar is current at a time; enabling and
// disabling buttons goes to the current one.
//
// The standard toolbar carries the 24 commands of a document frame and its diagram editor, in
// groups; all but New, Open and Help are document buttons, disabled while no document is active.
#pragma once

#include "platform/types.h"

inline constexpr char TOOLBAR_CLASS[] = "KuvToolBar";

// The toolbar's record (window word 0).
struct ToolbarRecord {
    HWND parent;
};

// 1 when the class is already registered or was registered now.
int toolbar_register_class(HINSTANCE instance);
// An empty toolbar: empty title, the style plus child and visible, at 0,0, 640 x 28, no child id.
// It becomes the current toolbar; null when the creation failed.
HWND toolbar_create_window(HINSTANCE instance, HWND parent, DWORD style);
// toolbar_create_window and the 24 standard buttons; a button that fails is simply missing.
HWND toolbar_create_standard(HINSTANCE instance, HWND parent, DWORD style);
HWND toolbar_current();
HWND toolbar_set_current(HWND toolbar);  // answers the previous current toolbar
// The button of that command in the current toolbar; nothing without a current toolbar.
void toolbar_disable_button(UINT command);
void toolbar_enable_button(UINT command);
// The 21 document buttons of the current toolbar; nothing without one or when it has no record.
void toolbar_disable_document_buttons();
void toolbar_enable_document_buttons();
// At 0,0 with the parent's client width and its own height, without activation or change of
// stacking order; invalidated without erasing.
void toolbar_layout(HWND toolbar);
// For a height above 0: that height and its own client width, not moved; invalidated.
void toolbar_set_height(HWND toolbar, int height);
LRESULT toolbar_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
