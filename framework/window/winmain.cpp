// WinMain, the framework start-up and the message loop.
#include "framework/window/winmain.h"

#include <cstdio>
#include <string>

#include "framework/base/appval.h"
#include "framework/base/display.h"
#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/draw/bitmap.h"
#include "framework/window/dlg.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "platform/kernel/resource.h"
#include "platform/script/script.h"
#include "platform/user/display_choice.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kStringTitle = 20002;
constexpr UINT kStringVersion = 20011;
constexpr UINT kStringUntitled = 20005;
constexpr UINT kStringDeskSuffix = 20014;
constexpr char kDeskClassStem[] = "KuvDeskTop";

// The loaded start-up texts, freed whichever way the start-up ends.
struct StartupTexts {
    char* title = nullptr;
    char* version = nullptr;
    char* untitled = nullptr;
    ~StartupTexts() {
        mem_free(title);
        mem_free(version);
        mem_free(untitled);
    }
};

}  // namespace

// A start-up that answers 0, which includes finding another running copy, returns before app_init,
// so app_exit is not run. Once start-up has succeeded, a failing app_init does go through
// app_exit. Only the path through the message loop returns an exit code other than a fixed 0.
int app_win_main(HINSTANCE instance, HINSTANCE previous, const char* command_line, int show) {
    if (!app_startup(instance, previous, command_line, show)) return 0;
    if (app_init(instance, command_line)) {
        app_set_running(1);
        return app_message_loop();
    }
    app_exit(0);
    PostQuitMessage(0);
    return 0;
}

int app_startup(HINSTANCE instance, HINSTANCE, const char*, int show) {
    // The file and directory choosers of the base layer reach the help file, the dialog hook, the
    // 3-D look and the frame window through this table, which the window layer fills at start.
    static constexpr WindowServices window_services = {app_show_help, dlg_hook_install, dlg_hook_remove,
                                                       look3d_ctl_color, app_frame_window};
    fsys_install_window_services(&window_services);
    // Drawing contexts draw bitmaps only through the service the bitmap module installs.
    bmp_install_draw_service();

    app_set_instance(instance);
    app_set_show_command(show);
    app_clear_accelerators();

    StartupTexts texts;
    texts.title = res_load_string(kStringTitle);
    texts.version = res_load_string(kStringVersion);
    texts.untitled = res_load_string(kStringUntitled);
    // One missing text ends the start-up here, before the search for a running copy and before the
    // display is set up; the destructor of texts frees those that did load.
    if (!texts.title || !texts.version || !texts.untitled) return 0;
    if (!tmpl_set_var("@MODEL", TV_TEXT, texts.untitled) || !tmpl_set_var("@PROG", TV_TEXT, texts.title) ||
        !tmpl_set_var("@VERSION", TV_TEXT, texts.version))
        return 0;

    int answer = 1;
    char desk[DESK_CLASS_NAME_MAX + 1];
    desk_class_name(desk);
    // The null title matches any window of the desk class, so its caption does not matter. A match
    // is restored if minimised and raised, and answer becomes 0. The display and printer steps
    // below still run before that 0 is returned.
    if (const HWND running = FindWindowA(desk, nullptr)) {
        if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
        BringWindowToTop(running);
        answer = 0;
    }

    const int display_ok = display_init();
    // The printer hook is optional: without one the step counts as successful, so only a hook that
    // answers 0 can stop the start-up.
    const auto prn_init = frame_services().prn_init;
    const int printer_ok = prn_init ? prn_init() : 1;
    return answer && display_ok && printer_ok ? 1 : 0;
}

int app_message_loop() {
    // The MDI client is read once, so it must exist before the loop starts. The message window,
    // main window and accelerators are read again for each message and may change while the loop
    // runs.
    const HWND client = mdi_client();
    MSG msg{};
    for (;;) {
        const BOOL got = GetMessageA(&msg, 0, 0, 0);
        // GetMessageA answers 0 for WM_QUIT, whose wParam is the code given to PostQuitMessage.
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got < 0) continue;
        // From here the first taker ends the handling of a message, so the order sets priority:
        // message window, MDI system keys, then the program's accelerators. A key taken by one of
        // them never reaches TranslateMessage and so yields no WM_CHAR.
        if (const HWND messages = msgwin_window(); messages && IsDialogMessageA(messages, &msg)) continue;
        if (client && TranslateMDISysAccel(client, &msg)) continue;
        const HWND main = app_main_window();
        const HACCEL accelerators = app_main_accelerators();
        if (main && accelerators && TranslateAcceleratorA(main, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The buffer must hold DESK_CLASS_NAME_MAX + 1 bytes; a longer name is cut to fit and still
// terminated. With a suffix "X" the result is "KuvDeskTop/X", without one just "KuvDeskTop".
int desk_class_name(char* buffer) {
    if (!buffer) return 0;
    char* suffix = res_load_string(kStringDeskSuffix);
    if (suffix)
        std::snprintf(buffer, DESK_CLASS_NAME_MAX + 1, "%s/%s", kDeskClassStem, suffix);
    else
        std::snprintf(buffer, DESK_CLASS_NAME_MAX + 1, "%s", kDeskClassStem);
    mem_free(suffix);
    return 1;
}

// The frame is taken as the parent of the MDI client; before a client exists the main window
// stands in.
HWND app_frame_window() {
    const HWND client = mdi_client();
    return client ? GetParent(client) : app_main_window();
}

HMENU app_frame_menu() { return GetMenu(app_frame_window()); }

void app_redraw_menu_bar() { DrawMenuBar(app_frame_window()); }

int app_main(int argc, char** argv) {
    script_init_from_env();
    platform_choose_display();
    std::string command_line;
    // Starts at 1 to leave out the program name. Arguments holding a space or tab are quoted to
    // stay in one piece: a b and c, passed as two arguments, become "a b" c.
    for (int i = 1; i < argc; ++i) {
        if (!command_line.empty()) command_line += ' ';
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg.find_first_of(" \t") != std::string::npos)
            command_line += '"' + arg + '"';
        else
            command_line += arg;
    }
    return app_win_main(GetModuleHandleA(nullptr), 0, command_line.c_str(), SW_SHOWDEFAULT);
}
