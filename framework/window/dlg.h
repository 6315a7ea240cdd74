// Modal dialogs and the dialog message hook.
//
// Every modal dialog runs through dlg_run_modal: while it runs, a message-filter hook gives all
// dialogs two keys, F1 for the dialog's Help button (command 20008) and F6 for going back to the
// grid control before the focused field. A dialog procedure gets its arguments through the two
// program-wide dialog parameters, set by the caller right before the run; a procedure that needs
// them later binds them to its window (dlg_bind_params) and unbinds at its end.
//
// The module also keeps the list-dialog settings DlgSortName and DlgDispName (main settings
// section, default yes) and starts the 3-D look with them.
#pragma once

#include "platform/types.h"
#include "platform/user/constants.h"

// The framework dialogs' "&Help" button.
inline constexpr int DLG_HELP_BUTTON = 20008;
// The framework's About dialog.
inline constexpr int DLG_ABOUT = 20001;

// A window bound to two values. One row per window, in one program-wide List.
struct DialogBinding {
    HWND window;
    void* first;
    void* second;
};

// Runs the dialog resource with the procedure, owned by the parent (or none), with the hook
// installed. Answers the dialog's end value, -1 when it cannot be created; the parent, when given,
// is repainted at once afterwards.
INT_PTR dlg_run_modal(HWND parent, DLGPROC proc, int resource);

// The hook is counted: dialogs run from dialogs share one installation. Both answer 1.
int dlg_hook_install();
int dlg_hook_remove();
// The message-filter hook procedure (lParam: the MSG).
LRESULT dlg_msg_filter_hook(int code, WPARAM wparam, LPARAM lparam);
// Tests: how many runs hold the hook now (0: not installed).
int dlg_hook_depth();

// The dialog parameters (not cleared after use).
void dlg_set_param(void* value);
void* dlg_set_param2(void* value);  // answers the value
void* dlg_param();
void* dlg_param2();
// A number handed as a dialog parameter, and back.
inline void* dlg_value(std::intptr_t n) { return reinterpret_cast<void*>(n); }
inline std::intptr_t dlg_number(void* value) { return reinterpret_cast<std::intptr_t>(value); }

// Bindings. dlg_bind answers 1 when the window's row holds the two values (an earlier row of the
// window is replaced), 0 when the binding list cannot be made.
int dlg_bind(HWND window, void* first, void* second);
int dlg_bind_params(HWND window);             // the two current dialog parameters
int dlg_bind_with(HWND window, void* value);  // the value and the current second parameter
// which 1: the first value, else the second; null when the window has no row.
void* dlg_bound_value(HWND window, int which);
void* dlg_bound_data(HWND window);
void* dlg_bound_data2(HWND window);
// Removes the window's row: 1, also when it had none; 0 when there is no binding list.
int dlg_unbind(HWND window);
void dlg_bindings_free();

// A procedure for dialogs that only have OK (ends with 1) and Cancel (ends with 0).
LRESULT dlg_plain_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR dlg_run_about(HWND parent);

// The dialog settings. dlg_settings_open reads them on its first call and starts the 3-D look;
// dlg_settings_close stops the 3-D look. Both answer 1.
int dlg_settings_open();
int dlg_settings_close();
// Forgets the settings read, so that the next use reads them again (the settings file changed).
void dlg_settings_reset();
int dlg_sort_by_name();
void dlg_set_sort_by_name(int flag);
int dlg_show_names();
void dlg_set_show_names(int flag);

// The grid control of window class "MVDataTbl" belongs to the model dictionary's grid binding.
// The F6 key and the list helpers reach it through these operations; the binding installs its
// own (a null entry keeps the built-in one). Built in: a control is a grid when its class name,
// read into 20 characters, is exactly "MVDataTbl"; its current row is the answer of the grid's
// current-row message (1060); moving to a row does nothing.
struct DlgGridOps {
    int (*is_grid)(HWND dialog, int id);
    int (*current_row)(HWND dialog, int id);
    void (*goto_row)(HWND dialog, int id, int target);
};
void dlg_set_grid_ops(const DlgGridOps* ops);  // null: the built-in operations only
int dlg_grid_is_grid(HWND dialog, int id);
int dlg_grid_current_row(HWND dialog, int id);
void dlg_grid_goto_row(HWND dialog, int id, int target);
