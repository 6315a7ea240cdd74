// External programs: start by argument vector, the wait for the program's window on the virtual
// clock, input swallowed while waiting, the modal run until the window closes.
#include "framework/base/extprog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/fsys.h"
#include "framework/base/support/base_env.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/process.h"
#include "platform/user/user.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kClass = "FakeProgramWindow";

// What the fake program's window does: it appears once the program has told its process id.
std::string g_base;          // the fake program writes <base>.args and <base>.pid
HWND g_window = 0;           // the program's window once it has appeared
HWND g_owner = 0;
HWND g_frame = 0;
bool g_disabled_while_running = false;
std::vector<UINT> g_seen;    // messages that reached the test window

LRESULT recording_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER + 1 || m == WM_SYSKEYDOWN || m == WM_KEYDOWN || m == WM_CHAR || m == WM_LBUTTONDOWN ||
        m == WM_NCLBUTTONDOWN)
        g_seen.push_back(m);
    return DefWindowProcA(w, m, wp, lp);
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program runs in real time while the virtual clock races on: the first tick waits (really)
// for the program's process id, then shows a window that belongs to that process.
void appear_proc(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    const std::string pid_file = g_base + ".pid";
    for (int i = 0; i < 500 && !fs::exists(pid_file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const DWORD pid = static_cast<DWORD>(std::stoul(read_text(pid_file)));
    g_window = CreateWindowA(kClass, "program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    platform_set_window_process(g_window, pid);
}

// The program's window closes after a while; meanwhile the program's caller is disabled.
void close_proc(HWND, UINT, UINT_PTR id, DWORD) {
    if (!g_window) return;
    KillTimer(0, id);
    g_disabled_while_running = !IsWindowEnabled(g_owner) && !IsWindowEnabled(g_frame);
    DestroyWindow(g_window);
    fs::remove(g_base + ".hold");
}

class ExtProgTest : public BaseEnv {
protected:
    void SetUp() override {
        BaseEnv::SetUp();
        g_window = g_owner = g_frame = 0;
        g_seen.clear();
        g_disabled_while_running = false;
        WNDCLASSA wc{};
        wc.lpfnWndProc = recording_proc;
        wc.lpszClassName = kClass;
        ASSERT_NE(RegisterClassA(&wc), 0);
        // A program that writes its arguments one per line, then its process id.
        program_ = windows_dir + "/fake-program";
        std::ofstream(program_) << "#!/bin/sh\n"
                                   "out=\"$1\"; shift\n"
                                   "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.args\"\n"
                                   "echo $$ > \"$out.tmp\" && mv \"$out.tmp\" \"$out.pid\"\n";
        chmod(program_.c_str(), 0755);
        g_base = windows_dir + "/run";
    }
    void TearDown() override {
        fsys_install_window_services(nullptr);
        platform_user_reset();
        platform_forget_window_processes();
        platform_reap_processes();
        BaseEnv::TearDown();
    }
    static HWND top_window(const char* title) {
        return CreateWindowA(kClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    }
    std::string program_;
};

TEST_F(ExtProgTest, StartedProgramGetsItsArgumentsAsGivenAndIsFoundByProcess) {
    const HWND own = top_window("ours");  // a window of this process is not the program's
    ASSERT_NE(own, 0u);
    SetTimer(0, 0, 300, appear_proc);
    const char* args[] = {g_base.c_str(), "two words", "a;b", "$HOME", "'quoted'", nullptr};
    const HWND found = prog_start_args(own, "", program_.c_str(), args);
    ASSERT_NE(found, 0u);
    EXPECT_EQ(found, g_window);
    EXPECT_NE(found, own);
    EXPECT_EQ(prog_last_found(), found);
    EXPECT_EQ(read_text(g_base + ".args"), "two words\na;b\n$HOME\n'quoted'\n");  // no shell in between
    EXPECT_EQ(log().size(), 0u);
}

TEST_F(ExtProgTest, ArgumentTextsAndTemplates) {
    EXPECT_EQ(prog_split_arguments("  -l  EN\t-f x "), (std::vector<std::string>{"-l", "EN", "-f", "x"}));
    EXPECT_TRUE(prog_split_arguments(nullptr).empty());
    tmpl_set_var("LANGUAGE", TV_TEXT, "EN");
    tmpl_set_var("FILE", TV_TEXT, "/tmp/my export.csv");
    tmpl_set_var("HANDLE", TV_TEXT, "");
    // A value with blanks stays one argument; one that expands to nothing is left out.
    EXPECT_EQ(prog_expand_arguments("-l %LANGUAGE% -f %FILE% -w %HANDLE%"),
              (std::vector<std::string>{"-l", "EN", "-f", "/tmp/my export.csv", "-w"}));

    SetTimer(0, 0, 100, appear_proc);
    const std::string text = g_base + " one  two";
    EXPECT_NE(prog_start(0, nullptr, program_.c_str(), text.c_str()), 0u);
    EXPECT_EQ(read_text(g_base + ".args"), "one\ntwo\n");
}

TEST_F(ExtProgTest, ProgramThatCannotStartShowsTheError) {
    script("answer ok\nanswer ok\nanswer ok\n");
    EXPECT_EQ(prog_start(0, "", "/no/such/program", ""), 0u);
    EXPECT_EQ(prog_start(0, "", "no-such-program-on-the-path", "x"), 0u);
    EXPECT_EQ(prog_run_modal(0, "", "/no/such/program", ""), 0);
    EXPECT_EQ(prog_start(0, "", nullptr, ""), 0u);  // no box
    std::vector<std::string> boxes;
    for (const auto& line : log())
        if (line.rfind("box ", 0) == 0) boxes.push_back(line);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find("| Can't execute the program /no/such/program. | ok"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("Can't execute the program no-such-program-on-the-path."), std::string::npos);
}

TEST_F(ExtProgTest, NoWindowInTimeGivesNullAfterAboutTenSeconds) {
    const DWORD before = platform_clock_ms();
    EXPECT_EQ(prog_start(0, "NoSuchClass", "true", ""), 0u);
    const DWORD waited = platform_clock_ms() - before;
    EXPECT_GE(waited, 10100u);
    EXPECT_LT(waited, 10300u);
    EXPECT_EQ(log().size(), 0u);  // no message
}

TEST_F(ExtProgTest, RunningCopyIsRestoredAndRaisedInsteadOfStarted) {
    const HWND running = top_window("running");
    ShowWindow(running, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(running));
    // The program does not exist: nothing is started, so no error either.
    EXPECT_EQ(prog_start(0, kClass, "/no/such/program", ""), running);
    EXPECT_FALSE(IsIconic(running));
    EXPECT_EQ(log().size(), 0u);
}

TEST_F(ExtProgTest, WaitSwallowsKeysAndClicksButNotAltTab) {
    const HWND w = top_window("waiting");
    PostMessageA(w, WM_KEYDOWN, 'A', 0);
    PostMessageA(w, WM_LBUTTONDOWN, 0, 0);
    PostMessageA(w, WM_NCLBUTTONDOWN, 0, 0);
    PostMessageA(w, WM_SYSKEYDOWN, 'X', 0);
    PostMessageA(w, WM_SYSKEYDOWN, VK_TAB, 0);
    PostMessageA(w, WM_USER + 1, 0, 0);
    const DWORD before = platform_clock_ms();
    prog_wait_ticks(w, 3);
    EXPECT_EQ(platform_clock_ms() - before, 300u);
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_SYSKEYDOWN, WM_USER + 1}));
    EXPECT_EQ(GetCapture(), 0u);  // released again
    prog_wait_ticks(w, 0);
    EXPECT_EQ(platform_clock_ms() - before, 300u);

    // A quit message ends the wait early and is there again for the loop outside.
    PostQuitMessage(5);
    prog_wait_ticks(w, 50);
    EXPECT_LT(platform_clock_ms() - before, 5000u);
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 5u);
}

TEST_F(ExtProgTest, RunModalDisablesCallersUntilTheProgramsWindowCloses) {
    g_owner = top_window("owner");
    g_frame = top_window("frame");
    EnableWindow(g_frame, FALSE);  // already disabled: stays so
    WindowServices services{};
    services.frame_window = [] { return g_frame; };
    fsys_install_window_services(&services);
    // A program that runs until its window has closed (the window's closing removes the hold file).
    const std::string lasting = program_ + "-lasting";
    std::ofstream(lasting) << read_text(program_) << "while [ -e \"$out.hold\" ]; do sleep 0.05; done\n";
    std::ofstream(g_base + ".hold") << "";
    chmod(lasting.c_str(), 0755);
    SetTimer(0, 0, 200, appear_proc);
    SetTimer(0, 0, 1000, close_proc);
    const std::string args = g_base;
    EXPECT_EQ(prog_run_modal(g_owner, "", lasting.c_str(), args.c_str()), 1);
    EXPECT_FALSE(IsWindow(g_window));
    EXPECT_TRUE(g_disabled_while_running);
    EXPECT_TRUE(IsWindowEnabled(g_owner));
    EXPECT_FALSE(IsWindowEnabled(g_frame));
    EXPECT_EQ(GetActiveWindow(), g_owner);
}

TEST_F(ExtProgTest, RunModalEndsWithTheProgramThoughItsWindowStays) {
    g_owner = top_window("owner");
    fs::remove(g_base + ".pid");
    SetTimer(0, 0, 200, appear_proc);
    const std::string args = g_base;
    // The program ends at once; the window that stood for it is still there.
    EXPECT_EQ(prog_run_modal(g_owner, "", program_.c_str(), args.c_str()), 1);
    EXPECT_TRUE(IsWindow(g_window));
    EXPECT_TRUE(IsWindowEnabled(g_owner));
}

}  // namespace
