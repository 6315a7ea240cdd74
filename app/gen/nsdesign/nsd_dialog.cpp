// Dialog 16000 of the NS-Design generator. It keeps no settings; "Generate indexes" is ticked at
// each opening.
#include "app/gen/kit/batch.h"
#include "app/gen/kit/dialog.h"
#include "app/gen/kit/help.h"
#include "app/gen/nsdesign/nsdesign.h"
#include "framework/window/winmain.h"
#include "framework/base/fsys.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

// Takes a model file, a directory and the index choice, and starts the NS-Design run on them. On
// OK the procedure calls on_ok, which fills g_options and calls gen_nsd_start; that reads the same
// record, so the order matters.
constexpr int kDialog = 16000;
constexpr int kFieldModel = 16001, kBrowseModel = 16002, kFieldDirectory = 16003, kChooseDirectory = 16004;
constexpr int kCheckIndexes = 16005;
constexpr UINT kTitleModel = 16000, kTitleDirectory = 16001, kFilterModel = 16004;
constexpr int kHelpContext = 3075;

NsDesignOptions g_options{};

void on_ok(HWND dialog) {
    // An empty field ends the attempt with the dialog still open and no run noted.
    if (!ctl_has_text(dialog, kFieldModel, 1) || !ctl_has_text(dialog, kFieldDirectory, 1)) return;
    if (!ctl_get_path(dialog, kFieldModel, g_options.model_file) ||
        !ctl_get_path(dialog, kFieldDirectory, g_options.directory)) {
        // A refused path counts as a failed run; it is noted here because gen_nsd_start is never
        // called.
        batch_note_run(0);
        return;
    }
    g_options.generate_indexes = IsDlgButtonChecked(dialog, kCheckIndexes) ? 1 : 0;
    // Closes only after a completed run, so a failed one can be tried again with the same fields.
    if (gen_nsd_start()) gen_end_dialog(dialog, IDOK);
}

}  // namespace

INT_PTR gen_nsd_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_nsd_dialog_proc, kDialog); }

LRESULT gen_nsd_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        CheckDlgButton(dialog, kCheckIndexes, BST_CHECKED);
        gen_prepare_batch_dialog(dialog, kFieldModel, kBrowseModel);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case kBrowseModel: gen_browse_file(dialog, kFieldModel, kTitleModel, kFilterModel, NSD_PATH_MAX); return 1;
    case kChooseDirectory: gen_browse_directory(dialog, kFieldDirectory, kTitleDirectory, NSD_PATH_MAX); return 1;
    // The tick is read once, at OK; a click needs no work of its own.
    case kCheckIndexes: return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, kHelpContext); return 1;
    case IDCANCEL: gen_end_dialog(dialog, 0); return 1;
    case IDOK: on_ok(dialog); return 1;
    default: return 0;
    }
}

int gen_nsd_start() {
    // The parent is the application's frame window, not this dialog. The record is passed
    // directly, as the run takes it as const.
    const int completed = gen_nsd_run(app_frame_window(), &g_options);
    batch_note_run(completed);
    return completed;
}
