// Dialog 19500 of the ViewPoint generator, "Generate SuperViews for ViewPoint": the model file, the
// work directory and the superviews owner, empty at each opening (nothing is kept in the
// settings). OK runs the generator; the dialog stays open after a failed run.
#include "app/gen/kit/batch.h"
#include "app/gen/kit/dialog.h"
#include "app/gen/viewpoint/viewpoint.h"
#include "framework/base/fsys.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

constexpr int kDialog = 19500;
constexpr int kFieldModel = 19501, kBrowseModel = 19502, kFieldDirectory = 19503, kChooseDirectory = 19504;
constexpr int kFieldOwner = 19505;
constexpr UINT kTitleModel = 19500;      // "Select the PDM file name"
constexpr UINT kTitleDirectory = 19501;  // "Select the ViewPoint directory"
constexpr UINT kFilterModel = 19504;     // "PDM files|*.pdm|"

// The values of the last OK, for its run.
ViewPointOptions g_options{};

void on_ok(HWND dialog) {
    if (!ctl_has_text(dialog, kFieldModel, 1) || !ctl_has_text(dialog, kFieldDirectory, 1) ||
        !ctl_has_text(dialog, kFieldOwner, 1))
        return;
    if (!ctl_get_path(dialog, kFieldModel, g_options.model_file) ||
        !ctl_get_path(dialog, kFieldDirectory, g_options.directory)) {
        batch_note_run(0);
        return;
    }
    ctl_get_text(dialog, kFieldOwner, g_options.owner, sizeof g_options.owner - 1);
    if (gen_vwp_start(dialog)) gen_end_dialog(dialog, IDOK);
}

}  // namespace

INT_PTR gen_vwp_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_vwp_dialog_proc, kDialog); }

LRESULT gen_vwp_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        gen_prepare_batch_dialog(dialog, kFieldModel, kBrowseModel);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case kBrowseModel: gen_browse_file(dialog, kFieldModel, kTitleModel, kFilterModel, VWP_PATH_MAX); return 1;
    case kChooseDirectory: gen_browse_directory(dialog, kFieldDirectory, kTitleDirectory, VWP_PATH_MAX); return 1;
    case DLG_HELP_BUTTON: return 1;  // the generator has no help page
    case IDCANCEL: gen_end_dialog(dialog, 0); return 1;
    case IDOK: on_ok(dialog); return 1;
    default: return 0;
    }
}

int gen_vwp_start(HWND parent) {
    const int completed = gen_vwp_run(parent, &g_options);
    batch_note_run(completed);
    return completed;
}
