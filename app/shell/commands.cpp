// The main window's menu-init and command handlers, the generator dispatcher, the help hook and
// the About box.
#include "app/shell/commands.h"

#include <cstdio>
#include <cstring>

#include "app/shell/cmdline.h"
#include "app/gen/nsaccess/nsaccess.h"
#include "app/gen/nsdesign/nsdesign.h"
#include "app/gen/objectview/objectview.h"
#include "app/gen/pdl/pdl.h"
#include "app/gen/powerbuilder/powerbuilder.h"
#include "app/gen/progress/prg_dialog.h"
#include "app/gen/teamwindows/teamwindows.h"
#include "app/gen/uniface/unf_dialog.h"
#include "app/gen/viewpoint/viewpoint.h"
#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/window/dlg.h"
#include "framework/window/frame.h"
#include "framework/window/look3d.h"
#include "framework/window/menu.h"
#include "framework/window/wclass.h"
#include "framework/window/winmain.h"
#include "platform/user/user.h"

namespace {

// Carries out the main window's menu commands and runs the generator dialogs. One table ties a
// command id and a module code to the function that opens the dialog, so menu choices and batch
// mode both end in the same dispatcher, which hands the dialog's result to the batch module. The
// two option items are checked afresh from the current settings when a popup opens, and their
// toggles redraw the window because its picture and background depend on them.
constexpr UINT kStringTitle = 20002;     // the program title
constexpr char kUsingHelpFile[] = "WINHELP.HLP";
constexpr char kVersion[] = "2.01.05";
constexpr int kAboutVersionText = 1001;
// Characters of the caption that are read, without the closing null; the buffer in
// about_dialog_proc is one larger.
constexpr int kAboutCaptionMax = 59;

// Commands 11041 and 11047 open the same PDL dialog; 11044 and 11052 have no menu item and come
// from batch mode only.
constexpr GenCommand kGenerators[] = {
    {11041, "AXN", gen_pdl_command, 3080}, {11042, "NSA", gen_nsa_open_dialog, 3070},
    {11043, "NSD", gen_nsd_open_dialog, 3075}, {11044, "OBV", gen_obv_open_dialog, 1},
    {11045, "PBG", gen_pbg_open_dialog, PBG_HELP_CONTEXT}, {11046, "PBR", gen_pbr_open_dialog, PBR_HELP_CONTEXT},
    {11047, "PHS", gen_pdl_command, 3080}, {CMD_GEN_PROGRESS, "PRG", gen_prg_open_dialog, PRG_HELP_CONTEXT},
    {11049, "SWG", gen_swg_open_dialog, SWG_HELP_CONTEXT}, {11050, "SWR", gen_swr_open_dialog, SWR_HELP_CONTEXT},
    {11051, "UNF", gen_unf_open_dialog, UNF_HELP_CONTEXT}, {11052, "VWP", gen_vwp_open_dialog, 0},
};

void set_check(HMENU menu, UINT command, bool on) {
    if (on)
        menu_check(menu, command);
    else
        menu_uncheck(menu, command);
}

// The event carries the check mark as it was before the click. A checked item therefore hides the
// bar and stores 0, which app_on_create reads at the next start to leave the bar out.
void toggle_status_bar(HWND window, EventRecord* event) {
    const bool was_shown = event->command.checked != 0;
    if (was_shown)
        frame_hide_status_bar();
    else
        frame_show_status_bar();
    // The logo stands higher while the bar is visible, so the whole client area is erased and
    // painted again.
    RedrawWindow(window, nullptr, 0, RDW_INVALIDATE | RDW_ERASE);
    settings_set_bool("ShowStatBar", was_shown ? 0 : 1);
    menu_toggle_check(win_menu_of(window), CMD_STATUS_BAR);
}

void toggle_grayed_dialogs(HWND window) {
    const HMENU menu = win_menu_of(window);
    // The mark is flipped first and then read back as the new setting; reading it before the flip
    // would store the old value again.
    menu_toggle_check(menu, CMD_GRAYED_DIALOGS);
    look3d_change_setting(menu_is_checked(menu, CMD_GRAYED_DIALOGS) ? 1 : 0);
    RedrawWindow(window, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace

const GenCommand* gen_command_by_code(const char* code) {
    // Shorter codes are turned away before the three-character comparison. Longer ones match by
    // their start: "pbrx" finds PBR, "PB" finds nothing.
    if (!code || std::strlen(code) < 3) return nullptr;
    for (const GenCommand& g : kGenerators)
        if (str_compare_n_nocase(code, g.code, 3) == 0) return &g;
    return nullptr;
}

const GenCommand* gen_command_by_id(UINT command) {
    for (const GenCommand& g : kGenerators)
        if (g.command == command) return &g;
    return nullptr;
}

// Returns after the dialog has ended, so shell_init can ask for the batch exit code straight
// afterwards. An unknown id also gives 1, which counts the command as handled.
int gen_dispatch_command(HWND parent, UINT command) {
    const GenCommand* g = gen_command_by_id(command);
    if (!g || !g->open) return 1;
    batch_note_dialog_result(g->open(parent));
    return 1;
}

int app_on_menu_init(HWND, EventRecord* event) {
    if (!event) return 1;
    // For this message wparam is the handle of the popup about to open, so the marks are right
    // before the user sees them.
    const auto popup = static_cast<HMENU>(event->wparam);
    set_check(popup, CMD_GRAYED_DIALOGS, look3d_setting() != 0);
    int visible = 0;
    const HWND bar = frame_status_bar(&visible);
    set_check(popup, CMD_STATUS_BAR, bar && visible);
    return 1;
}

int app_on_command(HWND window, EventRecord* event) {
    if (!event || !event->record) return 0;
    const UINT id = event->command.id;
    // Both ends belong to the range, and its twelve ids all have a row in kGenerators. A generator
    // with an id outside it needs the range widened as well as a new row.
    if (id >= CMD_GEN_FIRST && id <= CMD_GEN_LAST) return gen_dispatch_command(window, id);
    switch (id) {
    // Posted rather than sent, so this handler returns before the window starts to close, by the
    // same route as its close box.
    case CMD_EXIT: PostMessageA(app_frame_window(), WM_CLOSE, 0, 0); return 1;
    case CMD_STATUS_BAR: toggle_status_bar(window, event); return 1;
    case CMD_GRAYED_DIALOGS: toggle_grayed_dialogs(window); return 1;
    case CMD_HELP_INDEX: shell_show_help(window, 1); return 1;
    case CMD_HELP_USING: WinHelpA(window, kUsingHelpFile, HELP_CONTENTS, 0); return 1;
    case CMD_ABOUT: about_show(window); return 1;
    default: return 0;
    }
}

int shell_file_command(HWND, int) { return 0; }
int shell_edit_command(HWND, int) { return 0; }
int shell_help_command(HWND, int) { return 1; }

INT_PTR about_show(HWND parent) { return dlg_run_modal(parent, about_dialog_proc, DLG_ABOUT); }

LRESULT about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // Colour messages are answered first, and their result is returned unchanged because the
    // system takes it as the brush to paint with.
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        char version[32];
        std::snprintf(version, sizeof version, "Version %s", kVersion);
        SetDlgItemTextA(dialog, kAboutVersionText, version);
        const MemPtr<> title(res_load_string(kStringTitle));
        char caption[kAboutCaptionMax + 1] = {};
        if (title && GetWindowTextA(dialog, caption, sizeof caption) > 0) {
            // The dialog's own caption serves as the template, so the variable must be set before
            // the expansion. If the title or the expansion fails, the caption stays as the
            // resource has it.
            tmpl_set_var("@PROGNAME", TV_TEXT, title.get());
            if (const MemPtr<> expanded{tmpl_expand(caption)}) SetWindowTextA(dialog, expanded.get());
        }
        return 1;
    }
    // Only OK (or Enter) ends the box: Esc and the close box leave it open.
    if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
        EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}
