// Start-up and the main window.
#include "app/shell/shell.h"

#include <algorithm>

#include "app/shell/cmdline.h"
#include "app/shell/commands.h"
#include "framework/base/appval.h"
#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/tmpl.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/colour.h"
#include "framework/draw/dc.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/wmf.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/btnface.h"
#include "framework/window/dlg.h"
#include "framework/window/frame.h"
#include "framework/window/framectl.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "framework/window/menu.h"
#include "framework/window/statusbar.h"
#include "framework/window/toolbar.h"
#include "framework/window/wclass.h"
#include "framework/window/wmfbtn.h"
#include "graph/install.h"
#include "graph/symclass.h"
#include "graph/titleblock.h"
#include "report/document.h"
#include "platform/user/user.h"

namespace {

// Starts the program and runs its main window. shell_install hands the hooks to the framework;
// shell_init then registers the window classes, creates the window and, given a command line, runs
// a generator dialog while the window stays hidden. The window's handlers share g_shell: the show
// state must be set before the window is created, because the create handler applies it, and the
// pictures are loaded while painting and given back on destroy.
constexpr UINT kStringTitle = 20002;
// Both values go to ShowWindow, where 0 is SW_HIDE and 5 is SW_SHOW.
constexpr int kShowHidden = 0;
constexpr int kShowShown = 5;

// The picture of the client area, in pixels from its edges.
constexpr int kMargin = 20;
constexpr int kDictSide = 64;
// The bitmap at the left ends at 20 + 64 = 84, so a left edge of 94 keeps 10 pixels between the
// two pictures.
constexpr int kToolsLeft = 94, kToolsTop = 10, kToolsWidth = 350, kToolsHeight = 55;
constexpr int kLogoWidth = 100, kLogoHeight = 40;
constexpr int kLogoGap = 10;        // the logo is drawn only this far below the pictures above
constexpr int kStatusBarRoom = 20;  // the logo rises by this while the status bar is shown

// A zero handle means not loaded yet: app_on_paint tries to load it, and app_on_destroy sets it
// back to zero.
struct ShellState {
    int show = kShowShown;
    MetafilePict logo = 0;
    MetafilePict tools = 0;
    HBITMAP dict = 0;
};

ShellState g_shell;

}  // namespace

void shell_install() {
    AppHooks hooks{};
    hooks.init = shell_init;
    hooks.exit = shell_exit;
    hooks.file_command = shell_file_command;
    hooks.edit_command = shell_edit_command;
    hooks.help_command = shell_help_command;
    hooks.show_help = shell_show_help;
    hooks_install_app(&hooks);
    graph_install();
    report_install();
}

int shell_exit(HWND) { return 1; }

int shell_init(HINSTANCE instance, const char* command_line) {
    // Looks for a running main window before anything is opened or registered, so returning 0 here
    // leaves nothing to undo. The command line plays no part in this check.
    if (const HWND running = FindWindowA(APP_MAIN_CLASS, nullptr)) {
        if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
        BringWindowToTop(running);
        return 0;
    }
    if (!font_open(nullptr) || !bmpbtn_register_class(instance) || !wmfbtn_register_class(instance) ||
        !framectl_register_class(instance) || !statusbar_register_class(instance) ||
        !toolbar_register_class(instance))
        return 0;
    // These services are opened ahead of the main window, whose destroy handler closes them.
    btnface_open();
    dlg_settings_open();
    // Drawing contexts draw bitmaps through the bitmap module (the main window's picture).
    bmp_install_draw_service();
    if (!app_register_main_class(instance) || !view_register_class(instance)) return 0;
    symclass_register_builtins();
    titlesym_register_class();

    const char* line = command_line ? command_line : "";
    tmpl_set_var("COMMANDLINE", TV_TEXT, line);
    // Must come before the window is created, since app_on_create passes this state to ShowWindow.
    // A line of one blank is not empty: the window starts hidden, the parser finds no words, and
    // the window is shown further down.
    app_set_show_state(*line ? kShowHidden : kShowShown);
    const HWND main = app_create_main_window(0);
    if (!main) return 0;
    if (!*line) return 1;

    win_center(main);
    // The dialog has already ended when this returns 1, whatever its outcome. The quit message
    // waits in the queue with the exit code, and start-up still reports success.
    if (batch_run_command_line(main, line)) {
        PostQuitMessage(batch_exit_code());
    } else {
        // batch_parse raises the batch flag before it checks the switches, so a refused line must
        // drop it before the user goes on from the menus.
        batch_clear_flag();
        ShowWindow(main, SW_SHOW);
    }
    return 1;
}

void app_set_show_state(int show) { g_shell.show = show; }

int app_register_main_class(HINSTANCE) {
    return win_register_class(APP_MAIN_CLASS, nullptr, MAKEINTRESOURCE(APP_MENU), app_fill_main_handlers);
}

HandlerTable* app_fill_main_handlers(HWND window) {
    if (!window) return nullptr;
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = app_on_create;
    table->on_destroy = app_on_destroy;
    table->on_close = app_on_close;
    table->on_erase = app_on_erase_background;
    table->on_paint = app_on_paint;
    table->on_size = app_on_size;
    table->on_init_menu_popup = app_on_menu_init;
    table->on_command = app_on_command;
    table->on_other = app_on_other_message;
    return table;
}

HWND app_create_main_window(HWND parent) {
    // A missing title string stops the creation, and shell_init then refuses to start.
    const MemPtr<> title(res_load_string(kStringTitle));
    if (!title) return 0;
    return win_create_window(parent, APP_MAIN_CLASS, title.get());
}

// A missing menu or accelerator table is no failure: its handle is stored as 0 and the window goes
// on without it.
int app_install_menu(FrameRecord* record, HWND window, UINT menu_id, UINT accelerator_id) {
    if (!record || !window) return 0;
    const HMENU menu = menu_load_by_id(menu_id);
    if (menu) {
        SetMenu(window, menu);
        DrawMenuBar(window);
        menu_extend_system_menu(window);
    }
    const HACCEL accelerators = LoadAcceleratorsA(app_instance(), MAKEINTRESOURCE(accelerator_id));
    if (accelerators) app_set_accelerators(window, accelerators);
    WindowRecord& header = record->window;
    // Clears the whole header, so this must run before anything else is stored there;
    // app_on_create calls it right after making the record.
    header = WindowRecord{};
    header.menu = menu;
    header.accelerators = accelerators;
    header.flags = 0;  // messages no handler takes go to the system's default processing
    return 1;
}

int app_save_window_position(HWND window) {
    // A minimised window has no useful rectangle, so the position saved earlier is kept.
    if (!window || IsIconic(window)) return 1;
    RECT r{};
    GetWindowRect(window, &r);
    settings_set_int("WindowLeft", r.left);
    settings_set_int("WindowTop", r.top);
    settings_set_int("WindowRight", r.right);
    settings_set_int("WindowBottom", r.bottom);
    return 1;
}

int app_on_create(HWND window, EventRecord*) {
    auto* record = reinterpret_cast<FrameRecord*>(win_create_record(window, sizeof(FrameRecord)));
    if (!record) return 0;
    app_install_menu(record, window, APP_MENU, APP_MENU);
    // Comes after app_install_menu, which resets the header of the record passed here.
    if (settings_get_bool("ShowStatBar", 1)) frame_create_status_bar(window, record);
    const int left = settings_get_int("WindowLeft", 0);
    const int top = settings_get_int("WindowTop", 0);
    const int right = settings_get_int("WindowRight", 0);
    const int bottom = settings_get_int("WindowBottom", 0);
    // Zero stands for no saved value, and the window then keeps the size it was created with.
    // Edges are stored, not sizes: left 100 and right 900 give a width of 800.
    if (right && bottom)
        SetWindowPos(window, 0, left, top, right - left, bottom - top, SWP_NOACTIVATE | SWP_NOZORDER);
    ShowWindow(window, g_shell.show);
    UpdateWindow(window);
    return 1;
}

int app_on_paint(HWND window, EventRecord* event) {
    if (!event || !event->paint.dc) return 1;
    DrawContext* dc = event->paint.dc;
    // Loaded at the first paint and kept for later ones. A picture that fails to load stays 0, is
    // left out of the drawing and is tried again at the next paint.
    if (!g_shell.logo) g_shell.logo = wmf_load_resource("WMF_LOGO");
    if (!g_shell.tools) g_shell.tools = wmf_load_resource("WMF_KUVTOOLS");
    if (!g_shell.dict) g_shell.dict = bmp_cache_get("BMP_DICT");
    RECT client{};
    GetClientRect(window, &client);
    // Bottom edge of the pictures drawn at the top, which decides whether the logo fits. With both
    // present it is the larger of 20 + 64 = 84 and 10 + 55 = 65, so 84.
    int lowest = 0;
    if (g_shell.dict) {
        const Rect square{client.left + kMargin, client.top + kMargin, client.left + kMargin + kDictSide,
                          client.top + kMargin + kDictSide};
        dc_draw_bitmap(dc, g_shell.dict, 0, &square, nullptr, 0);
        lowest = square.y1;
    }
    if (g_shell.tools) {
        Rect tools{client.left + kToolsLeft, client.top + kToolsTop, client.left + kToolsLeft + kToolsWidth,
                   client.top + kToolsTop + kToolsHeight};
        // Room to spare at the right moves the picture right by half of it.
        const int room = client.right - kMargin - tools.x1;
        // In a client area 800 wide the right edge starts at 444, the room is 800 - 20 - 444 =
        // 336, and the picture moves 168 to the right. In a narrow window the room is not positive
        // and the picture stays at its left position.
        if (room > 0) {
            tools.x0 += room / 2;
            tools.x1 += room / 2;
        }
        wmf_play(dc, g_shell.tools, &tools);
        lowest = std::max(lowest, tools.y1);
    }
    if (g_shell.logo) {
        int visible = 0;
        frame_status_bar(&visible);
        const int bottom = client.bottom - kMargin - (visible ? kStatusBarRoom : 0);
        Rect logo{client.left + kMargin, bottom - kLogoHeight, client.left + kMargin + kLogoWidth, bottom};
        // With lowest at 84 the logo's top must be at 94 or below. That takes a client height of
        // 154 (154 - 20 - 40 = 94), or 174 while the status bar is visible; in a lower window the
        // logo is left out rather than drawn over the other pictures.
        if (logo.y0 >= lowest + kLogoGap) wmf_play(dc, g_shell.logo, &logo);
    }
    return 1;
}

int app_on_erase_background(HWND, EventRecord* event) {
    if (!event || !event->paint.dc) return 1;
    // The background follows the same setting as the grayed dialogs, which is why toggling that
    // option erases this window too.
    const int colour = look3d_setting() ? COLOR_BTNFACE : COLOR_APPWORKSPACE;
    dc_set_back_color(event->paint.dc, color_from_gdi(GetSysColor(colour)));
    dc_erase_rect(event->paint.dc, event->paint.area);
    return 1;
}

int app_on_size(HWND window, EventRecord*) {
    frame_layout_toolbar(window);
    frame_layout_status_bar(window);
    return 1;
}

// Returning 0 leaves the message to the system's default processing, which destroys the window and
// so leads to app_on_destroy.
int app_on_close(HWND, EventRecord*) { return 0; }

int app_on_destroy(HWND window, EventRecord* event) {
    if (!event) return 1;
    // Done first, while the window still has its rectangle.
    app_save_window_position(window);
    if (event->record) {
        // The menu leaves the window before it is released, so no window keeps a destroyed menu.
        SetMenu(window, 0);
        menu_release(event->record->menu);
        event->record->menu = 0;
    }
    font_close();
    gdi_pen_cache_free();
    gdi_brush_cache_free();
    bmp_cache_free_all();
    btnface_close();
    dlg_settings_close();
    wmf_free(g_shell.logo);
    wmf_free(g_shell.tools);
    // Cleared so that no freed picture can be played again; a later paint would load them anew.
    g_shell.logo = g_shell.tools = 0;
    bmp_cache_release(g_shell.dict);
    g_shell.dict = 0;
    // A main window with a parent leaves the message loop running; one without ends it with exit
    // code 0.
    if (!GetParent(window)) PostQuitMessage(0);
    return 1;
}

// Returning 0 for other messages passes them on to the default processing.
int app_on_other_message(HWND window, EventRecord* event) {
    if (!event || event->message != APP_MESSAGE_COUCOU) return 0;
    MessageBoxA(window, "coucou", "coucou", MB_OK);
    return 1;
}
