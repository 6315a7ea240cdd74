// The Name and Code dialog (203): the user edits the naming rules of names and codes; OK checks
// the four character lists, stores both rules and writes them to the settings file.
#pragma once

#include "platform/types.h"
#include "platform/user/constants.h"

inline constexpr int NRDLG_DIALOG = 203;

INT_PTR naming_dialog_run(HWND parent);  // 1 after OK, 0 after Cancel
LRESULT nrdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void nrdlg_show_side(HWND dialog, int names);
void nrdlg_fill(HWND dialog, int names);
int nrdlg_check_list(HWND dialog, int id);  // 0 after the error box on the field
int nrdlg_store(HWND dialog, int names);
