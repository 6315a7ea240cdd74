// A whole headless session as a program runs it: the input script and the log named by
// MVQLK_SCRIPT and MVQLK_LOG, a modal dialog filled from the script, a question answered by it,
// and the end with exit code 3 once the program waits for input that the script no longer has.
// Each run happens in a child process (the program really ends).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/resource.h"
#include "platform/user/dlgtemplate.h"
#include "user_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr DialogItemTemplate kItems[] = {
    {"Edit", "", 101, 10, 10, 100, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"Button", "OK", IDOK, 10, 30, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
};
constexpr DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 0, 20, 20, 120, 50, "Export",
                                    nullptr, nullptr, 8, "MS Sans Serif", kItems, static_cast<int>(std::size(kItems))};

LRESULT export_proc(HWND dlg, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && LOWORD(wp) == IDOK) {
        char name[64];
        GetDlgItemTextA(dlg, 101, name, sizeof name);
        const std::string question = std::string("Replace ") + name + "?";
        if (MessageBoxA(dlg, question.c_str(), "Question", MB_YESNO) == IDYES) {
            WinHelpA(dlg, "MORVANTA.HLP", HELP_CONTEXT, 10000);
            EndDialog(dlg, IDOK);
        }
        return TRUE;
    }
    return m == WM_INITDIALOG;
}

// The program: takes its script and log from the environment, runs the dialog until the script
// gives out. Never returns.
[[noreturn]] void run_program(const fs::path& script, const fs::path& log) {
    setenv("MVQLK_SCRIPT", script.c_str(), 1);
    setenv("MVQLK_LOG", log.c_str(), 1);
    script_set_exhausted_handler(nullptr);  // the program's own ending, not the tests' throw
    script_init_from_env();
    const PlatformResource r{nullptr, 5, nullptr, 500, &kDialog, sizeof kDialog};
    platform_register_resources(&r, 1);
    register_test_class("Main", DefWindowProcA);
    const HWND main = CreateWindowExA(0, "Main", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    for (;;) DialogBoxParamA(0, MAKEINTRESOURCE(500), main, export_proc, 0);
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SessionTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        dir_ = fs::temp_directory_path() / ("user_session_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        UserTest::TearDown();
    }
    fs::path dir_;
};

TEST_F(SessionTest, ScriptAndLogFromTheEnvironmentThenExitCodeThreeWhenUsedUp) {
    const fs::path script = dir_ / "run.txt", log = dir_ / "run.log";
    // UTF-8 in the script file ("\xE9"), ANSI inside the program, UTF-8 again in the log.
    // No help viewer is set and there is no help file: the help engine's box names it.
    std::ofstream(script, std::ios::binary)
        << "dialog 500\r\nset 101 caf\xC3\xA9.pdm\r\nclick 1\r\nanswer yes\r\nanswer ok\r\n";
    EXPECT_EXIT(run_program(script, log), ::testing::ExitedWithCode(3), "mvqlk: error: .*script .*used up after line 5");
    EXPECT_EQ(read_file(log),
              "box Question | Replace caf\xC3\xA9.pdm? | yes\n"
              "help MORVANTA.HLP | context | 10000\n"
              "box Windows Help | Cannot find the MORVANTA.HLP file. | ok\n"
              "error: the message loop (the active window is \"Export\" (dialog #500)) needs input from the "
              "script and the script " + script.string() + " is used up after line 5\n");
}

TEST_F(SessionTest, AScriptThatDoesNotFitEndsWithTheReason) {
    struct Case {
        const char* script;  // null: MVQLK_SCRIPT names a file that does not exist
        std::string error;
        int code = 3;        // 1: no script could be read, as in a terminal without one
    };
    const Case cases[] = {
        {"dialog 500\nset 999 x\n", "error: script line 2 (set 999 x): no control 999 in the active window"},
        {"dialog 501\n", "error: the program waits for input (the active window is \"Export\" (dialog #500)), but "
                         "script line 1 waits for dialog 501, which is not open"},
        {"dialog 500\nclick 1\nanswer maybe\n",
         "error: script line 3 answers \"maybe\" to message box \"Question\", which has no such button"},
        {nullptr,
         "mvqlk: the message loop (the active window is \"Export\" (dialog #500)) needs input, and there is no "
         "display or input script to give it: run mvqlk on a desktop (DISPLAY) or with an input script (MVQLK_SCRIPT=file)",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script ? c.script : "(no script file)");
        const fs::path script = dir_ / "run.txt", log = dir_ / "run.log";
        fs::remove(script);
        if (c.script) std::ofstream(script, std::ios::binary) << c.script;
        EXPECT_EXIT(run_program(script, log), ::testing::ExitedWithCode(c.code), "");
        std::string text = read_file(log);
        ASSERT_FALSE(text.empty());
        text.pop_back();
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.error);
    }
}

}  // namespace
