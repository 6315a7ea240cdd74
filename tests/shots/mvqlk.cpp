// Screenshots of the mvqlk program: its main window with the status bar, the Progress
// generator's dialog 10000 filled in as batch mode shows it, the PowerBuilder and TeamWindows
// exchange dialogs (13000, 13100, 14000, 14100) as the modelling tool's batch call shows them (13000
// also with "Grayed dialog boxes" off), the NS-Access and NS-Design dialogs (15000, 16000), and the
// About box.
// argv[1]: the output folder.
#include <string>
#include <tuple>
#include <vector>

#include "app/shell/cmdline.h"
#include "app/shell/commands.h"
#include "app/gen/nsaccess/nsaccess.h"
#include "app/gen/nsdesign/nsdesign.h"
#include "app/gen/powerbuilder/powerbuilder.h"
#include "app/gen/progress/prg_dialog.h"
#include "app/gen/teamwindows/teamwindows.h"
#include "app/shell/shell.h"
#include "framework/base/appval.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "framework/window/winmain.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shots/shot.h"
#include "resources/resources.h"

namespace {

// A dialog of the resources, modeless, so that it can be drawn without running its loop.
HWND open_dialog(HWND parent, int resource, DLGPROC proc) {
    const HWND dialog = CreateDialogParamA(app_instance(), MAKEINTRESOURCE(resource), parent, proc, 0);
    if (dialog) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

// The dialog as the batch call of the words shows it.
bool shoot_batch_dialog(HWND main, int resource, DLGPROC proc, const std::vector<std::string>& words,
                        const std::string& file) {
    batch_parse(words);
    const HWND dialog = open_dialog(main, resource, proc);
    const bool ok = dialog && shot::shoot(dialog, file);
    DestroyWindow(dialog);
    batch_reset();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    resources_install();
    shell_install();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!app_startup(instance, 0, "", SW_SHOWDEFAULT) || !shell_init(instance, "")) return 1;
    const HWND main = app_main_window();
    MoveWindow(main, 0, 0, 640, 400, TRUE);
    bool ok = shot::shoot(main, out + "/mvqlk_main.png");

    // Dialog 10000 as the modelling tool's call shows it: the model field locked on the name.
    batch_parse({"-m", "PRG", "-f", "/models/shop.pdm", "-n", "Shop"});
    const HWND progress = open_dialog(main, PRG_DIALOG, gen_prg_dialog_proc);
    SetDlgItemTextA(progress, PRG_FIELD_DF, "/models/shop.df");
    ok = progress && shot::shoot(progress, out + "/mvqlk_progress.png") && ok;
    DestroyWindow(progress);
    batch_reset();

    const std::string model = "/models/shop.pdm";
    ok = shoot_batch_dialog(main, PBG_DIALOG, gen_pbg_dialog_proc, {"-m", "PBG", "-f", model, "-n", "Shop"},
                            out + "/mvqlk_pbg.png") && ok;
    look3d_change_setting(0);
    ok = shoot_batch_dialog(main, PBG_DIALOG, gen_pbg_dialog_proc, {"-m", "PBG", "-f", model, "-n", "Shop"},
                            out + "/mvqlk_pbg_plain.png") && ok;
    look3d_change_setting(1);
    ok = shoot_batch_dialog(main, PBR_DIALOG, gen_pbr_dialog_proc, {"-m", "PBR", "-f", model, "-c", "/tmp/b.exa"},
                            out + "/mvqlk_pbr.png") && ok;
    ok = shoot_batch_dialog(main, SWG_DIALOG, gen_swg_dialog_proc, {"-m", "SWG", "-f", model, "-n", "Shop"},
                            out + "/mvqlk_swg.png") && ok;
    ok = shoot_batch_dialog(main, SWR_DIALOG, gen_swr_dialog_proc, {"-m", "SWR", "-f", model, "-c", "/tmp/b.exa"},
                            out + "/mvqlk_swr.png") && ok;

    for (const auto& [resource, proc, file] : {std::tuple{15000, &gen_nsa_dialog_proc, "/mvqlk_nsaccess.png"},
                                               std::tuple{16000, &gen_nsd_dialog_proc, "/mvqlk_nsdesign.png"}}) {
        const HWND dialog = open_dialog(main, resource, proc);
        ok = dialog && shot::shoot(dialog, out + file) && ok;
        DestroyWindow(dialog);
    }

    const HWND about = open_dialog(main, DLG_ABOUT, about_dialog_proc);
    ok = about && shot::shoot(about, out + "/mvqlk_about.png") && ok;
    DestroyWindow(about);
    DestroyWindow(main);
    return ok ? 0 : 1;
}
