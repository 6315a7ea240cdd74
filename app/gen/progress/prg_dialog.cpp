// Dialog 10000 of the Progress generator and its start of a run.
#include "app/gen/progress/prg_dialog.h"

#include <cstdio>

#include "app/gen/kit/batch.h"
#include "app/gen/kit/dialog.h"
#include "app/gen/kit/help.h"
#include "app/gen/progress/progress.h"
#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kTitleModel = 10000;    // "Select the PDM file name"
constexpr UINT kTitleDf = 10001;       // "Select the Progress file name"
constexpr UINT kFilterModel = 10009;   // "PDM files|*.pdm|"
constexpr UINT kFilterDf = 10010;      // "Progress files|*.df|"

// The values of the last OK, for the next run.
ProgressOptions g_last{};

// Fills g_last field by field, then starts the run from it. An empty model or .df field ends the
// attempt before g_last is touched and without noting a run.
void on_ok(HWND dialog) {
    if (!ctl_has_text(dialog, PRG_FIELD_MODEL, 1) || !ctl_has_text(dialog, PRG_FIELD_DF, 1)) return;
    // A path that cannot be read counts as a run that did not complete, so 0 is noted here; past
    // this point gen_prg_start notes the outcome.
    if (!ctl_get_path(dialog, PRG_FIELD_MODEL, g_last.model_file) || !ctl_get_path(dialog, PRG_FIELD_DF, g_last.df_file)) {
        batch_note_run(0);
        return;
    }
    g_last.referential_integrity = IsDlgButtonChecked(dialog, PRG_CHECK_INTEGRITY) ? 1 : 0;
    g_last.version7 = IsDlgButtonChecked(dialog, PRG_CHECK_VERSION7) ? 1 : 0;
    // g_last must be complete by now, since gen_prg_start takes its options from there and not
    // from the controls.
    if (gen_prg_start(dialog)) gen_end_dialog(dialog, IDOK);
}

}  // namespace

INT_PTR gen_prg_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_prg_dialog_proc, PRG_DIALOG); }

LRESULT gen_prg_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // Colour messages go first because their answer is the value in result, not the plain 1 or 0
    // returned below.
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        // Integrity starts checked at each opening, whatever g_last holds from the last OK.
        CheckDlgButton(dialog, PRG_CHECK_INTEGRITY, BST_CHECKED);
        gen_prepare_batch_dialog(dialog, PRG_FIELD_MODEL, PRG_BROWSE_MODEL);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case PRG_BROWSE_MODEL: gen_browse_file(dialog, PRG_FIELD_MODEL, kTitleModel, kFilterModel, PRG_PATH_MAX); return 1;
    case PRG_BROWSE_DF: gen_browse_file(dialog, PRG_FIELD_DF, kTitleDf, kFilterDf, PRG_PATH_MAX); return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, PRG_HELP_CONTEXT); return 1;
    case IDCANCEL: gen_end_dialog(dialog, 0); return 1;
    // Handled even when on_ok refuses the input or the run fails, so 1 either way.
    case IDOK: on_ok(dialog); return 1;
    default: return 0;
    }
}

int gen_prg_start(HWND parent) {
    // The run gets its own copy, so a later change to g_last does not reach it.
    ProgressOptions options = g_last;
    const int completed = gen_prg_run(parent, &options);
    batch_note_run(completed);
    return completed;
}
