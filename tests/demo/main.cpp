// A small framework program: it starts through the framework's WinMain, registers its main window
// class through the handler-table machinery, loads its menu through the menu cache and opens a
// dialog from the resources through the modal dialog runner when its menu command is picked
// (F1 there opens the help through the application's help hook). Driven by an input script
// (MVQLK_SCRIPT), it writes its message boxes to the log (MVQLK_LOG).
#include <cstdio>
#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "framework/window/dlg.h"
#include "framework/window/hooks.h"
#include "framework/window/menu.h"
#include "framework/window/wclass.h"
#include "framework/window/winmain.h"
#include "platform/kernel/resource.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

constexpr UINT kMenuId = 600;
constexpr UINT kDialogId = 500;
constexpr UINT kCommandGreet = 100;
constexpr UINT kCommandQuit = 101;
constexpr UINT kStringGreeting = 30001;
constexpr int kFieldName = 101;
constexpr int kBoxVerbose = 102;

constexpr MenuTemplateItem kMenu[] = {
    {MF_POPUP | MF_END, 0, "&Demo"},
    {0, kCommandGreet, "&Greet..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, kCommandQuit, "E&xit"},
};

constexpr DialogItemTemplate kDialogItems[] = {
    {"Static", "&Name:", -1, 5, 7, 30, 8, WS_VISIBLE, 0},
    {"Edit", "", kFieldName, 40, 5, 100, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"Button", "&Verbose", kBoxVerbose, 40, 22, 100, 12, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {"Button", "OK", IDOK, 40, 40, 45, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 95, 40, 45, 14, WS_VISIBLE | WS_TABSTOP, 0},
    {"Button", "&Help", DLG_HELP_BUTTON, 150, 40, 45, 14, WS_VISIBLE | WS_TABSTOP, 0},
};
constexpr DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                    0, 20, 20, 200, 60, "Greeting", nullptr, nullptr, 8, "MS Sans Serif",
                                    kDialogItems, static_cast<int>(sizeof kDialogItems / sizeof kDialogItems[0])};

constexpr char kGreeting[] = "Hello %@NAME%, verbose %@VERBOSE%";

void register_resources() {
    resources_install();
    const PlatformResource items[] = {
        {nullptr, 4, nullptr, static_cast<WORD>(kMenuId), kMenu, sizeof kMenu},
        {nullptr, 5, nullptr, static_cast<WORD>(kDialogId), &kDialog, sizeof kDialog},
    };
    platform_register_resources(items, 2);
    const PlatformString greeting{kStringGreeting, kGreeting, static_cast<DWORD>(std::strlen(kGreeting))};
    platform_register_strings(&greeting, 1);
}

LRESULT greeting_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) {
        win_center(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wparam);
    if (id == IDOK) {
        char name[64] = {};
        GetDlgItemTextA(dialog, kFieldName, name, sizeof name);
        const char* verbose = IsDlgButtonChecked(dialog, kBoxVerbose) ? "1" : "0";
        tmpl_set_var("@NAME", TV_TEXT, name);
        tmpl_set_var("@VERBOSE", TV_TEXT, verbose);
        msg_info(dialog, kStringGreeting);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (id == DLG_HELP_BUTTON) {
        app_show_help(dialog, static_cast<int>(kDialogId));
        return TRUE;
    }
    return FALSE;
}

// ---- The main window's handlers ----

int main_create(HWND window, EventRecord*) {
    WindowRecord* record = win_create_record(window, 0);
    if (!record) return -1;
    record->menu = menu_load_by_id(kMenuId);
    SetMenu(window, record->menu);
    return 1;
}

int main_destroy(HWND window, EventRecord* event) {
    SetMenu(window, 0);
    menu_release(event->record->menu);
    PostQuitMessage(0);
    return 1;
}

int main_command(HWND window, EventRecord* event) {
    switch (event->command.id) {
    case kCommandGreet:
        dlg_run_modal(window, greeting_proc, static_cast<int>(kDialogId));
        return 1;
    case kCommandQuit: PostMessageA(window, WM_CLOSE, 0, 0); return 1;
    default: return 0;
    }
}

HandlerTable* main_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = main_create;
    table->on_destroy = main_destroy;
    table->on_command = main_command;
    return table;
}

// ---- The application's hooks ----

int demo_init(HINSTANCE, const char*) {
    if (!win_register_class("KuvDemo", nullptr, nullptr, main_handlers)) return 0;
    const HWND main = win_create_window(0, "KuvDemo", "Framework demo");
    if (!main) return 0;
    menu_extend_system_menu(main);
    app_set_accelerators(main, 0);
    ShowWindow(main, app_show_command());
    UpdateWindow(main);
    return 1;
}

int demo_exit(HWND) { return 1; }

int demo_show_help(HWND owner, int context) {
    WinHelpA(owner, "DEMO.HLP", HELP_CONTEXT, static_cast<std::uintptr_t>(context));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    register_resources();
    AppHooks hooks{};
    hooks.init = demo_init;
    hooks.exit = demo_exit;
    hooks.show_help = demo_show_help;
    hooks_install_app(&hooks);
    return app_main(argc, argv);
}
