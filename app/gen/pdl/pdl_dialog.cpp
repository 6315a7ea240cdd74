// Dialog 11000 of the PDL generator, opened by Development > Axiant and Development > PowerHouse,
// with its settings in section Cognos.
#include <cstdio>
#include <cstring>

#include "app/gen/kit/batch.h"
#include "app/gen/kit/dialog.h"
#include "app/gen/kit/help.h"
#include "app/gen/kit/settings_section.h"
#include "app/gen/pdl/pdl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

constexpr int kDialog = 11000;
constexpr int kFieldModel = 11001, kBrowseModel = 11002, kFieldPdl = 11003, kBrowsePdl = 11004, kCheckNoFk = 11005;
constexpr UINT kTitleModel = 11000, kTitlePdl = 11001, kFilterModel = 11002, kFilterPdl = 11003;
constexpr int kHelpContext = 3080;

// The one record of the dialog and its runs.
PdlOptions g_options{};

void on_init(HWND dialog) {
    const int batch = gen_prepare_batch_dialog(dialog, kFieldModel, kBrowseModel);
    // A saved path is shown whole; one longer than a path buffer holds is left out, not cut.
    const auto show_setting = [&](const char* key, int field) {
        char text[PATH_BUF_SIZE + 1] = {};
        if (settings_section_get_string(PDL_SECTION, key, text, sizeof text, "") && std::strlen(text) < PATH_BUF_SIZE)
            ctl_set_text(dialog, field, text);
    };
    if (!batch) show_setting("ModelFileName", kFieldModel);
    show_setting("PDLFileName", kFieldPdl);
    CheckDlgButton(dialog, kCheckNoFk,
                   settings_section_get_bool(PDL_SECTION, "NoFKColumns", 1) ? BST_CHECKED : BST_UNCHECKED);
}

void on_ok(HWND dialog) {
    if (!ctl_has_text(dialog, kFieldModel, 1) || !ctl_has_text(dialog, kFieldPdl, 1)) return;
    if (!ctl_get_path(dialog, kFieldModel, g_options.model_file) || !ctl_get_path(dialog, kFieldPdl, g_options.pdl_file)) {
        batch_note_run(0);
        return;
    }
    g_options.no_foreign_key_elements = IsDlgButtonChecked(dialog, kCheckNoFk) ? 1 : 0;
    PdlOptions run = g_options;
    const int completed = gen_pdl_run(dialog, &run);
    batch_note_run(completed);
    if (!completed) return;
    // In batch mode the field shows the caller's display name, which is no file to open later.
    if (!batch_request().batch) settings_section_set_string(PDL_SECTION, "ModelFileName", g_options.model_file);
    settings_section_set_string(PDL_SECTION, "PDLFileName", g_options.pdl_file);
    settings_section_set_bool(PDL_SECTION, "NoFKColumns", g_options.no_foreign_key_elements);
    gen_end_dialog(dialog, IDOK);
}

}  // namespace

LRESULT gen_pdl_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        on_init(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case kBrowseModel: gen_browse_file(dialog, kFieldModel, kTitleModel, kFilterModel, PDL_PATH_MAX); return 1;
    case kBrowsePdl: gen_browse_file(dialog, kFieldPdl, kTitlePdl, kFilterPdl, PDL_PATH_MAX); return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, kHelpContext); return 1;
    case IDCANCEL: gen_end_dialog(dialog, 0); return 1;
    case IDOK: on_ok(dialog); return 1;
    default: return 0;
    }
}

INT_PTR gen_pdl_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_pdl_dialog_proc, kDialog); }
INT_PTR gen_pdl_command(HWND parent) { return gen_pdl_open_dialog(parent); }
