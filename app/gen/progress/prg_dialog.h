// The Progress generator's dialog 10000, "Generate Progress definition files": the model file and
// the .df file, referential integrity and Progress version 7. OK runs the generator
// (gen_prg_run); the dialog stays open after a failed run. The values of the last OK are kept for
// the program's run, not in the settings.
#pragma once

#include "platform/types.h"
#include "platform/user/constants.h"

inline constexpr int PRG_DIALOG = 10000;
inline constexpr int PRG_HELP_CONTEXT = 3050;

// Controls of dialog 10000.
inline constexpr int PRG_FIELD_MODEL = 10001;
inline constexpr int PRG_BROWSE_MODEL = 10002;
inline constexpr int PRG_FIELD_DF = 10003;
inline constexpr int PRG_BROWSE_DF = 10004;
inline constexpr int PRG_CHECK_INTEGRITY = 10005;
inline constexpr int PRG_CHECK_VERSION7 = 10006;

// Runs the dialog (command 11048) through gen_run_dialog (app/gen/kit/dialog.h).
INT_PTR gen_prg_open_dialog(HWND parent);
LRESULT gen_prg_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs the generator with the dialog's last values; 1 when the .df file was written completely.
int gen_prg_start(HWND parent);
