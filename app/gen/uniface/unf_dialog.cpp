// Dialog 17000 of the Uniface generator and its start of a run.
#include "app/gen/kit/batch.h"
#include "app/gen/kit/dialog.h"
#include "app/gen/kit/help.h"
#include "app/gen/uniface/unf_dialog.h"

#include "app/gen/uniface/uniface.h"
#include "framework/base/str.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

// The dialog procedure sends each button to its action, and on_ok moves the field texts into
// g_last. gen_unf_start takes its options from there, so g_last must be filled before it is
// called. Its result decides whether the dialog closes.
constexpr UINT kTitleModel = 17000;   // "Select the PDM file name"
constexpr UINT kTitleCif = 17001;     // "Select the CIF file name"
constexpr UINT kFilterModel = 17009;  // "PDM files|*.pdm|"
constexpr UINT kFilterCif = 17010;    // "CIF files|*.cif|"

// The values of the last OK, for the next run.
UnifaceOptions g_last{};

void on_ok(HWND dialog) {
    // A field without text ends the OK here, before g_last changes and with no result noted for
    // the batch.
    if (!ctl_has_text(dialog, UNF_FIELD_MODEL, 1) || !ctl_has_text(dialog, UNF_FIELD_CIF, 1)) return;
    if (!ctl_get_path(dialog, UNF_FIELD_MODEL, g_last.model_file) || !ctl_get_path(dialog, UNF_FIELD_CIF, g_last.cif_file)) {
        // gen_unf_start, which notes the result of a run, is not reached on this path, so the
        // failure is noted here.
        batch_note_run(0);
        return;
    }
    ctl_get_text(dialog, UNF_FIELD_DBMS, g_last.dbms, sizeof g_last.dbms - 1);
    str_upper_folded(g_last.dbms);
    if (gen_unf_start(dialog)) gen_end_dialog(dialog, IDOK);
}

}  // namespace

INT_PTR gen_unf_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_unf_dialog_proc, UNF_DIALOG); }

LRESULT gen_unf_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        ctl_set_text(dialog, UNF_FIELD_DBMS, "DEF");
        gen_prepare_batch_dialog(dialog, UNF_FIELD_MODEL, UNF_BROWSE_MODEL);
        // Nonzero lets Windows give the focus to the default control.
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    // The low word is the control's id; the notification code in the high word is not looked at.
    switch (LOWORD(wparam)) {
    case UNF_BROWSE_MODEL:
        gen_browse_file(dialog, UNF_FIELD_MODEL, kTitleModel, kFilterModel, UNF_PATH_MAX);
        return 1;
    case UNF_BROWSE_CIF: gen_browse_file(dialog, UNF_FIELD_CIF, kTitleCif, kFilterCif, UNF_PATH_MAX); return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, UNF_HELP_CONTEXT); return 1;
    case IDCANCEL: gen_end_dialog(dialog, 0); return 1;
    case IDOK: on_ok(dialog); return 1;
    default: return 0;
    }
}

int gen_unf_start(HWND parent) {
    // The run works on a copy, so a change made through the pointer does not reach g_last.
    UnifaceOptions options = g_last;
    const int completed = gen_unf_run(parent, &options);
    batch_note_run(completed);
    return completed;
}
