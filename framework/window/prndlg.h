// The dialog " Choose a printer " (dialog 20007): the printers of WIN.INI, one line per device
// and port, printing to a port or to a file, and the printer's own set-up.
#pragma once

#include "platform/types.h"
#include "platform/user/constants.h"

inline constexpr int PRN_CHOOSE_DIALOG = 20007;
inline constexpr int PRN_CHOOSE_LIST = 100;
inline constexpr int PRN_CHOOSE_TO_PORT = 101;
inline constexpr int PRN_CHOOSE_TO_FILE = 102;
inline constexpr int PRN_CHOOSE_FILE = 104;
inline constexpr int PRN_CHOOSE_SETUP = 105;

// Fills the list with "device" + " on " + "port" for every port of every device of [devices]
// and selects the current one. Each line carries its device and port, so that a device name
// holding " on " is taken back whole. 1.
int prn_fill_printer_list(HWND dialog, int list);
// Takes the selected line as the current printer (device, its driver, port). 0 when nothing is
// selected or the device has no [devices] entry any more.
int prn_take_list_choice(HWND dialog, int list);
LRESULT prn_choose_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs dialog 20007; when it answers non-zero, the printer is queried again and the printer
// fonts are rebuilt. Answers the dialog's result.
INT_PTR prn_choose_printer(HWND owner);
