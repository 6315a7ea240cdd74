// Start-up, WinMain and the message loop: the program values set at start, the refusal when a
// desk-top frame runs, missing start-up strings, the init and exit hooks, the exit code carried
// by the quit message (also through a nested modal loop), and the order in which the loop offers
// a message to the Messages window, the MDI system accelerators and the main accelerators.
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/appval.h"
#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "framework/window/hooks.h"
#include "framework/window/support/win_env.h"
#include "framework/window/wclass.h"
#include "framework/window/winmain.h"
#include "platform/kernel/resource.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/user.h"

namespace {

std::vector<std::string> g_events;
int g_init_answer = 1;
void (*g_init_body)() = nullptr;
HWND g_exit_window = 1;
int g_printer_inits = 0;

void note(const std::string& e) { g_events.push_back(e); }

int test_init(HINSTANCE instance, const char* command_line) {
    note("init " + std::string(command_line ? command_line : "(null)") + (instance ? "" : " no-instance"));
    if (g_init_body) g_init_body();
    return g_init_answer;
}

int test_exit(HWND window) {
    note("exit");
    g_exit_window = window;
    return 1;
}

int test_show_help(HWND, int context) {
    note("help " + std::to_string(context));
    return 1;
}

int test_prn_init() {
    ++g_printer_inits;
    return 1;
}

std::string var(const char* name) {
    char* text = tmpl_var_text(name);
    std::string s = text ? text : "(none)";
    mem_free(text);
    return s;
}

// The main window class of the loop tests: commands, keys, characters and system commands noted.
int main_create(HWND window, EventRecord*) { return win_create_record(window, 0) ? 1 : 0; }
int main_command(HWND, EventRecord* e) {
    note("command " + std::to_string(e->command.id));
    return 1;
}
int main_key(HWND, EventRecord* e) {
    note("key " + std::to_string(e->key.key));
    return 1;
}
int main_char(HWND, EventRecord* e) {
    note("char " + std::string(1, static_cast<char>(e->key.key)));
    return 1;
}
int main_sys_command(HWND, EventRecord* e) {
    note("syscommand " + std::to_string(e->command.id));
    return 1;
}

// A modal dialog that asks the program to end while it runs.
constexpr DialogItemTemplate kQuitItems[] = {
    {"Button", "OK", IDOK, 10, 10, 40, 14, WS_VISIBLE | BS_DEFPUSHBUTTON, 0},
};
constexpr DialogTemplate kQuitDialog = {WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 80, 40, "Quit", nullptr,
                                        nullptr, 0, nullptr, kQuitItems, 1};
LRESULT quit_dialog_proc(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        PostQuitMessage(5);
        return TRUE;
    }
    return FALSE;
}

int main_other(HWND window, EventRecord* e) {
    if (e->message != WM_USER) return 0;
    const INT_PTR r = DialogBoxIndirectParamA(app_instance(), &kQuitDialog, window, quit_dialog_proc, 0);
    note("dialog ended " + std::to_string(r));
    return 1;
}

HandlerTable* main_factory(HWND window) {
    HandlerTable* t = win_create_handler_table(window);
    t->on_create = main_create;
    t->on_command = main_command;
    t->on_key_down = main_key;
    t->on_char = main_char;
    t->on_sys_command = main_sys_command;
    t->on_other = main_other;
    return t;
}

HWND make_main() {
    return CreateWindowA("KuvMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, app_instance(),
                         nullptr);
}

class WinMainTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        g_events.clear();
        g_init_answer = 1;
        g_init_body = nullptr;
        g_exit_window = 1;
        g_printer_inits = 0;
        AppHooks app{};
        app.init = test_init;
        app.exit = test_exit;
        hooks_install_app(&app);
        FrameServices services{};
        services.prn_init = test_prn_init;
        hooks_install_frame_services(&services);
        ASSERT_EQ(win_register_class("KuvMain", nullptr, nullptr, main_factory), 1);
    }

    static bool quit_posted(int* code) {
        MSG msg;
        if (!PeekMessageA(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
        *code = static_cast<int>(msg.wParam);
        return true;
    }
};

TEST_F(WinMainTest, StartupSetsTheProgramValuesAndTheTemplateVariables) {
    app_set_instance(0);
    EXPECT_EQ(app_startup(PLATFORM_INSTANCE, 0, "", SW_SHOWMAXIMIZED), 1);
    EXPECT_EQ(app_instance(), PLATFORM_INSTANCE);
    EXPECT_EQ(app_show_command(), SW_SHOWMAXIMIZED);
    EXPECT_EQ(app_main_accelerators(), 0u);
    EXPECT_EQ(var("@PROG"), "Morvanta / Quorlink");
    EXPECT_EQ(var("@VERSION"), "Version 1.0");
    EXPECT_EQ(var("@MODEL"), "(untitled)");
    EXPECT_EQ(g_printer_inits, 1);
    EXPECT_TRUE(g_events.empty());

    char name[DESK_CLASS_NAME_MAX + 1];
    EXPECT_EQ(desk_class_name(name), 1);
    EXPECT_STREQ(name, "KuvDeskTop/Morvanta/QLK");
    EXPECT_EQ(desk_class_name(nullptr), 0);
}

TEST_F(WinMainTest, StartupGivesTheFileChoosersTheirWindowServices) {
    fsys_install_window_services(nullptr);
    AppHooks app{};
    app.show_help = test_show_help;
    hooks_install_app(&app);
    EXPECT_EQ(app_startup(PLATFORM_INSTANCE, 0, "", SW_SHOW), 1);
    EXPECT_EQ(fsys_show_help(0, 20210), 1);
    EXPECT_EQ(g_events, std::vector<std::string>{"help 20210"});
    EXPECT_EQ(fsys_frame_window(), app_frame_window());
}

TEST_F(WinMainTest, RunningDeskTopFrameRefusesTheStartWithoutCallingTheHooks) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "KuvDeskTop/Morvanta/QLK";
    ASSERT_NE(RegisterClassA(&wc), 0);
    const HWND running = CreateWindowA(wc.lpszClassName, "MV/QLK", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                       0, 0, 0, nullptr);
    ShowWindow(running, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(running));

    EXPECT_EQ(app_win_main(PLATFORM_INSTANCE, 0, "-m PRG", SW_SHOWNORMAL), 0);
    EXPECT_TRUE(g_events.empty());  // neither init nor exit
    EXPECT_FALSE(IsIconic(running));
    EXPECT_EQ(g_printer_inits, 1);  // the metrics and the printer defaults are still read
    int code = -1;
    EXPECT_FALSE(quit_posted(&code));
}

TEST_F(WinMainTest, MissingStartupStringEndsTheProgramAfterItsBox) {
    add_string(20011, "");  // an empty string counts as missing
    script("answer ok\n");
    EXPECT_EQ(app_win_main(PLATFORM_INSTANCE, 0, "", SW_SHOWNORMAL), 0);
    EXPECT_TRUE(g_events.empty());
    ASSERT_EQ(log().size(), 1u);
    EXPECT_NE(log()[0].find("String #20011 not found !"), std::string::npos) << log()[0];
}

TEST_F(WinMainTest, FailingInitHookIsFollowedByTheExitHookAndAQuitMessage) {
    g_init_answer = 0;
    EXPECT_EQ(app_win_main(PLATFORM_INSTANCE, 0, "-m PRG -f a.pdm", SW_SHOWNORMAL), 0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"init -m PRG -f a.pdm", "exit"}));
    EXPECT_EQ(g_exit_window, 0u);
    EXPECT_EQ(app_is_running(), 0);
    int code = -1;
    ASSERT_TRUE(quit_posted(&code));
    EXPECT_EQ(code, 0);
}

TEST_F(WinMainTest, QuitMessageValueIsTheExitCode) {
    g_init_body = [] { PostQuitMessage(7); };
    EXPECT_EQ(app_win_main(PLATFORM_INSTANCE, 0, "", SW_SHOWNORMAL), 7);
    EXPECT_EQ(app_is_running(), 1);
    EXPECT_EQ(g_events, std::vector<std::string>{"init "});
}

TEST_F(WinMainTest, QuitMetInsideAModalDialogStillEndsTheProgram) {
    g_init_body = [] { PostMessageA(make_main(), WM_USER, 0, 0); };
    EXPECT_EQ(app_win_main(PLATFORM_INSTANCE, 0, "", SW_SHOWNORMAL), 5);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[1].rfind("dialog ended", 0), 0u);
}

// The Messages window stand-in: a modeless dialog with an edit field and a default OK button.
constexpr DialogItemTemplate kMessagesItems[] = {
    {"Edit", "", 20022, 5, 5, 100, 40, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"Button", "OK", IDOK, 5, 50, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
};
constexpr DialogTemplate kMessagesDialog = {WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 120, 70, "Messages",
                                            nullptr, nullptr, 0, nullptr, kMessagesItems, 2};
LRESULT messages_proc(HWND, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        note("messages command " + std::to_string(LOWORD(wparam)));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

TEST_F(WinMainTest, LoopOffersKeysToTheMessagesWindowThenTheMainAccelerators) {
    const HWND main = make_main();
    const HWND messages =
        CreateDialogIndirectParamA(app_instance(), &kMessagesDialog, 0, messages_proc, 0);
    ASSERT_TRUE(main && messages);
    msgwin_set_window(messages);
    const ACCEL keys[] = {{FVIRTKEY, VK_RETURN, 500}, {FVIRTKEY, 'A', 501}};
    const HACCEL table = CreateAcceleratorTableA(keys, 2);
    app_set_accelerators(main, table);
    SetActiveWindow(main);

    const HWND edit = GetDlgItem(messages, 20022);
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);  // dialog navigation, not the accelerator 500
    PostMessageA(main, WM_KEYDOWN, 'A', 1);         // the main accelerator
    PostMessageA(main, WM_KEYDOWN, 'B', 1);         // translated and dispatched
    PostQuitMessage(3);
    EXPECT_EQ(app_message_loop(), 3);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"messages command 1", "command 501", "key 66", "char b"}));

    // Without a table the main window is registered but nothing is translated.
    g_events.clear();
    msgwin_set_window(0);
    app_set_accelerators(main, 0);
    PostMessageA(main, WM_KEYDOWN, 'A', 1);
    PostQuitMessage(0);
    EXPECT_EQ(app_message_loop(), 0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"key 65", "char a"}));
    DestroyAcceleratorTable(table);
}

TEST_F(WinMainTest, LoopTranslatesMdiSystemKeysWhenAClientExistsAtItsStart) {
    const HWND frame = make_main();
    CLIENTCREATESTRUCT ccs{0, 21310};
    const HWND client = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, frame, 0,
                                      app_instance(), &ccs);
    mdi_set_client(client);
    const HWND child = win_create_window(frame, "KuvMain", "doc");
    ASSERT_TRUE(child);
    SendMessageA(client, WM_MDIACTIVATE, static_cast<WPARAM>(child), 0);
    EXPECT_EQ(app_frame_window(), frame);

    BYTE state[256] = {};
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    PostMessageA(child, WM_KEYDOWN, VK_F4, 1);
    PostQuitMessage(0);
    app_message_loop();
    EXPECT_EQ(g_events, std::vector<std::string>{"syscommand " + std::to_string(SC_CLOSE)});

    mdi_set_client(0);
    EXPECT_EQ(app_frame_window(), app_main_window());
}

}  // namespace
