// Dialog 15000 of the NS-Access generator. It keeps no settings: every opening starts with empty
// fields (the model field excepted in batch mode).
#include <cstring>

#include "app/gen/kit/batch.h"
#include "app/gen/kit/dialog.h"
#include "app/gen/kit/help.h"
#include "app/gen/nsaccess/nsaccess.h"
#include "framework/base/str.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

// Gathers the input of one NS-Access run and starts it. The dialog procedure hands OK to on_ok,
// which copies the fields into g_options; gen_nsa_start then runs the generator on that record and
// notes the outcome for batch mode. The record is the only link between the two, so it must be
// filled before the start.
constexpr int kDialog = 15000;
constexpr int kFieldModel = 15001, kBrowseModel = 15002, kFieldOut = 15003, kBrowseOut = 15004;
constexpr int kCheckExternals = 15005, kFieldDb = 15006, kFieldUi = 15007;
constexpr UINT kTitleModel = 15000, kTitleOut = 15001, kFilterModel = 15004, kFilterOut = 15005;
constexpr int kHelpContext = 3070;
constexpr int kDbTypingLimit = 31;

// The program's one record, filled just before each run.
NsAccessOptions g_options{};

// A target name: its first 30 characters, trimmed, accents folded and upper-cased.
void read_target(HWND dialog, int field, char (&out)[81]) {
    out[0] = '\0';
    ctl_get_text(dialog, field, out, NSA_TARGET_MAX);
    // The trim follows the cut, so leading blanks use up part of the 30 characters: two blanks and
    // 30 letters leave 28 letters.
    str_trim_right(out);
    str_trim_left(out);
    str_upper_folded(out);
}

void on_ok(HWND dialog) {
    if (!ctl_has_text(dialog, kFieldModel, 1) || !ctl_has_text(dialog, kFieldOut, 1)) return;
    if (!ctl_get_path(dialog, kFieldModel, g_options.model_file) ||
        !ctl_get_path(dialog, kFieldOut, g_options.output_file)) {
        // gen_nsa_start, which notes the outcome otherwise, is not reached from here, so the
        // failed run is noted before leaving.
        batch_note_run(0);
        return;
    }
    read_target(dialog, kFieldDb, g_options.db_target);
    read_target(dialog, kFieldUi, g_options.ui_target);
    g_options.externals_only = IsDlgButtonChecked(dialog, kCheckExternals) ? 1 : 0;
    // A run that does not complete leaves the dialog open with its fields as typed.
    if (gen_nsa_start(dialog)) gen_end_dialog(dialog, IDOK);
}

}  // namespace

INT_PTR gen_nsa_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_nsa_dialog_proc, kDialog); }

LRESULT gen_nsa_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        // Limits typing only; the cut that counts for both target fields is made in read_target.
        SendDlgItemMessageA(dialog, kFieldDb, EM_LIMITTEXT, kDbTypingLimit, 0);
        gen_prepare_batch_dialog(dialog, kFieldModel, kBrowseModel);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case kBrowseModel: gen_browse_file(dialog, kFieldModel, kTitleModel, kFilterModel, NSA_PATH_MAX); return 1;
    case kBrowseOut: gen_browse_file(dialog, kFieldOut, kTitleOut, kFilterOut, NSA_PATH_MAX); return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, kHelpContext); return 1;
    case IDCANCEL: gen_end_dialog(dialog, 0); return 1;
    case IDOK: on_ok(dialog); return 1;
    case kCheckExternals:
    case kFieldDb:
    case kFieldUi: return 1;
    default: return 0;
    }
}

int gen_nsa_start(HWND parent) {
    // The run gets a copy, since it takes a record it may change: target names replaced from one
    // model's attributes must not stay in g_options.
    NsAccessOptions options = g_options;
    const int completed = gen_nsa_run(parent, &options);
    batch_note_run(completed);
    return completed;
}
