// The Uniface generator's dialog 17000, "Generate CIF file for Uniface": the model file, the CIF
// file and the DBMS code (preset to "DEF" at each opening). OK runs the generator (gen_unf_run);
// the dialog stays open after a failed run. The values of the last OK are kept for the program's
// run, not in the settings.
#pragma once

#include "platform/types.h"
#include "platform/user/constants.h"

inline constexpr int UNF_DIALOG = 17000;
inline constexpr int UNF_HELP_CONTEXT = 3065;

// Controls of dialog 17000.
inline constexpr int UNF_FIELD_MODEL = 17001;
inline constexpr int UNF_BROWSE_MODEL = 17002;
inline constexpr int UNF_FIELD_CIF = 17003;
inline constexpr int UNF_BROWSE_CIF = 17004;
inline constexpr int UNF_FIELD_DBMS = 17005;

// Runs the dialog (command 11051) through gen_run_dialog (app/gen/kit/dialog.h).
INT_PTR gen_unf_open_dialog(HWND parent);
LRESULT gen_unf_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs the generator with the dialog's last values; 1 when the CIF file was written completely.
int gen_unf_start(HWND parent);
