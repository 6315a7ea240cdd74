// Screenshots of the exchange dialogs: PowerBuilder's export 13000 and import 13100, TeamWindows'
// export 14000 and import 14100, each as the modelling tool's batch call shows it.
// argv[1]: the output folder.
#include <string>

#include "app/cmdline.h"
#include "app/gen/powerbuilder/powerbuilder.h"
#include "app/gen/teamwindows/teamwindows.h"
#include "app/shell.h"
#include "framework/base/appval.h"
#include "framework/window/winmain.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "shots/shot.h"

namespace {

// The dialog is modeless, so this returns at once and the picture can be taken directly, with no
// timer. A failed creation gives null.
HWND open_dialog(HWND parent, int resource, DLGPROC proc) {
    const HWND dialog = CreateDialogParamA(app_instance(), MAKEINTRESOURCE(resource), parent, proc, 0);
    if (dialog) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

// The words must be parsed before the dialog is created, so that its start-up can find them.
// Resetting before and after keeps one dialog's options from reaching the next.
bool shoot_dialog(HWND main, int resource, DLGPROC proc, const std::vector<std::string>& words,
                  const std::string& file) {
    batch_reset();
    batch_parse(words);
    const HWND dialog = open_dialog(main, resource, proc);
    // A dialog that could not be created counts as a failure without a shot being tried.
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
    // shell_init runs only when app_startup has succeeded; if either fails, the program ends with
    // 1 before a dialog is opened.
    if (!app_startup(instance, 0, "", SW_SHOWDEFAULT) || !shell_init(instance, "")) return 1;
    const HWND main = app_main_window();
    bool ok = shoot_dialog(main, PBG_DIALOG, gen_pbg_dialog_proc, {"-m", "PBG", "-f", "/models/shop.pdm", "-n", "Shop"},
                           out + "/exchange_pbg.png");
    // The call stands left of "&& ok", so this dialog is still shot after an earlier failure. The
    // exports pass a name with -n, the imports a file with -c.
    ok = shoot_dialog(main, PBR_DIALOG, gen_pbr_dialog_proc, {"-m", "PBR", "-f", "/models/shop.pdm", "-c", "/tmp/b.exa"},
                      out + "/exchange_pbr.png") && ok;
    ok = shoot_dialog(main, SWG_DIALOG, gen_swg_dialog_proc, {"-m", "SWG", "-f", "/models/shop.pdm", "-n", "Shop"},
                      out + "/exchange_swg.png") && ok;
    ok = shoot_dialog(main, SWR_DIALOG, gen_swr_dialog_proc, {"-m", "SWR", "-f", "/models/shop.pdm", "-c", "/tmp/b.exa"},
                      out + "/exchange_swr.png") && ok;
    DestroyWindow(main);
    return ok ? 0 : 1;
}
