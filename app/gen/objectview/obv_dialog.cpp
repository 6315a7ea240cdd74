// Dialog 18000 of the ObjectView generator, "Generate data file for ObjectView": the model file
// and the data file, empty at each opening (nothing is kept in the settings). OK runs the
// generator; the dialog stays open after a failed run.
#include "app/gen/kit/batch.h"
#include "app/gen/kit/dialog.h"
#include "app/gen/kit/help.h"
#include "app/gen/objectview/objectview.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

constexpr int kDialog = 18000;
constexpr int kFieldModel = 18001, kBrowseModel = 18002, kFieldData = 18003, kBrowseData = 18004;
constexpr UINT kTitleModel = 18000;   // "Select the PDM file name"
constexpr UINT kTitleData = 18001;    // "Select the data file name"
constexpr UINT kFilterModel = 18009;  // "PDM files|*.pdm|"
constexpr UINT kFilterData = 18010;   // "Data files|*.xad|"
constexpr int kHelpContext = 1;

// The values of the last OK, for its run.
ObjectViewOptions g_options{};

void on_ok(HWND dialog) {
    if (!ctl_has_text(dialog, kFieldModel, 1) || !ctl_has_text(dialog, kFieldData, 1)) return;
    if (!ctl_get_path(dialog, kFieldModel, g_options.model_file) || !ctl_get_path(dialog, kFieldData, g_options.data_file)) {
        batch_note_run(0);
        return;
    }
    if (gen_obv_start(dialog)) gen_end_dialog(dialog, IDOK);
}

}  // namespace

INT_PTR gen_obv_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_obv_dialog_proc, kDialog); }

LRESULT gen_obv_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        gen_prepare_batch_dialog(dialog, kFieldModel, kBrowseModel);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case kBrowseModel: gen_browse_file(dialog, kFieldModel, kTitleModel, kFilterModel, OBV_PATH_MAX); return 1;
    case kBrowseData: gen_browse_file(dialog, kFieldData, kTitleData, kFilterData, OBV_PATH_MAX); return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, kHelpContext); return 1;
    case IDCANCEL: gen_end_dialog(dialog, 0); return 1;
    case IDOK: on_ok(dialog); return 1;
    default: return 0;
    }
}

int gen_obv_start(HWND parent) {
    const int completed = gen_obv_run(parent, &g_options);
    batch_note_run(completed);
    return completed;
}
