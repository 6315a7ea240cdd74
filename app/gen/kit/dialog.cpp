// What the generator dialogs call: batch mode's preparation and end, the modal run, the model
// file, and the choosers.
#include "app/gen/kit/dialog.h"

#include <algorithm>
#include <string>

#include "app/gen/kit/batch.h"
#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/wclass.h"
#include "platform/script/script.h"
#include "platform/user/user.h"

// Carries generator dialogs from setup to result, with the batch state deciding at each stage
// whether the request or the user supplies the model. Setup fills and locks the model field in
// batch mode, and opening the model then takes the request's file over the path passed in. The
// value given when a dialog ends comes back through the modal run, which reduces it to the shell's
// result. The choosers work on a field's text in place and leave it alone unless something was
// chosen.
void gen_browse_file(HWND dialog, int field, UINT title_id, UINT filter_id, int max) {
    const MemPtr<> filter(res_load_string(filter_id));
    char path[PATH_BUF_SIZE] = {};
    // A max of 120 asks for 121; from PATH_BUF_SIZE - 2 upward the request stays at PATH_BUF_SIZE
    // - 1, within the buffer.
    ctl_get_text(dialog, field, path, std::min(max + 1, static_cast<int>(PATH_BUF_SIZE) - 1));
    // Without its filter string the chooser is not opened at all.
    if (filter && filedlg_open(dialog, title_id, filter.get(), path)) ctl_set_text(dialog, field, path);
}

void gen_browse_directory(HWND dialog, int field, UINT title_id, int max) {
    char directory[PATH_BUF_SIZE] = {};
    ctl_get_text(dialog, field, directory, std::min(max + 1, static_cast<int>(PATH_BUF_SIZE) - 1));
    if (dirdlg_choose(dialog, title_id, directory)) ctl_set_text(dialog, field, directory);
}

int gen_prepare_batch_dialog(HWND dialog, int model_field, int browse_button) {
    // Outside batch mode no control is touched.
    if (!batch_state().batch) return 0;
    win_center(dialog);
    // A field or button number of 0 means the dialog has none.
    if (model_field) {
        const BatchRequest& r = batch_request();
        ctl_set_text(dialog, model_field, r.display_name ? r.display_name : r.model_file);
        ctl_disable(dialog, model_field);
    }
    if (browse_button) ctl_disable(dialog, browse_button);
    return 1;
}

void gen_end_dialog(HWND dialog, INT_PTR result) {
    if (batch_state().calling_window)
        script_log("window " + std::to_string(batch_state().calling_window) + " | enabled raised");
    EndDialog(dialog, result);
}

INT_PTR gen_run_dialog(HWND parent, DLGPROC proc, int resource) {
    const INT_PTR result = dlg_run_modal(parent, proc, resource);
    // A negative result passes unchanged, so failure stays distinct from Cancel; IDCANCEL (2),
    // like 0, becomes 0.
    return result < 0 ? result : result == IDOK ? 1 : 0;
}

Stream* gen_open_model_file(HWND parent, char* path, int mode) {
    char model[PATH_BUF_SIZE];
    char* name = path;
    if (batch_state().batch) {
        // A failed copy ends here: the caller's path is not tried instead.
        if (!batch_copy_model_file(model, sizeof model)) return nullptr;
        name = model;
    }
    // A named pipe or a device as the model would block the run or never end: a regular file only.
    return stream_open_regular(parent, name, mode);
}
