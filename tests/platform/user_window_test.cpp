// Windows and the message queue: class and window words, creation and destruction order, sent
// and posted messages, timers on the virtual clock, exhaustion of the script.
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "user_fixture.h"

namespace {

// Checks window handling by sending real calls through small window procedures that append a line
// of text to this shared log, in the order the messages arrive. A test registers one of these
// procedures as a class, creates windows, acts on them or runs the message loop, and then compares
// the whole log with an expected list, so an extra, missing or misplaced message fails it. The
// fixture empties the log before each test, and tests whose setup also logs empty it again just
// before the step they examine. The remaining tests use the default procedure or no window and
// check returned values directly.
std::vector<std::string> g_log;

std::string name_of_message(UINT m) {
    switch (m) {
    case WM_NCCREATE: return "nccreate";
    case WM_CREATE: return "create";
    case WM_DESTROY: return "destroy";
    case WM_NCDESTROY: return "ncdestroy";
    default: return std::to_string(m);
    }
}

LRESULT logging_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCCREATE || m == WM_CREATE || m == WM_DESTROY || m == WM_NCDESTROY) {
        char text[64];
        // The title comes from the creation structure here because the default processing, which
        // stores the window text on WM_NCCREATE, runs only at the end of this procedure.
        if (m == WM_NCCREATE)
            std::snprintf(text, sizeof text, "%s", reinterpret_cast<CREATESTRUCTA*>(lp)->lpszName);
        else
            GetWindowTextA(w, text, sizeof text);
        g_log.push_back(name_of_message(m) + " " + text);
    }
    // The result must be passed back: a zero answer to WM_NCCREATE would make the window's
    // creation fail.
    return DefWindowProcA(w, m, wp, lp);
}

// Logs messages by their offset from WM_USER. Offset 0 posts offset 1 and then sends offset 2; the
// send re-enters this procedure and logs before the outer call returns, while the posted one waits
// in the queue. Offset 1 ends the loop with code 5.
LRESULT order_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m >= WM_USER && m < WM_USER + 10) {
        g_log.push_back("msg " + std::to_string(m - WM_USER));
        if (m == WM_USER) {
            PostMessageA(w, WM_USER + 1, 0, 0);
            SendMessageA(w, WM_USER + 2, 0, 0);
        }
        if (m == WM_USER + 1) PostQuitMessage(5);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

LRESULT timer_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_TIMER) {
        g_log.push_back(std::to_string(wp) + "@" + std::to_string(platform_clock_ms()));
        // With periods of 100 and 250 ms the fifth entry falls at 400 ms, so the loop ends before
        // 500 ms, when both timers would be due together.
        if (g_log.size() == 5) {
            KillTimer(w, 1);
            KillTimer(w, 2);
            PostQuitMessage(0);
        }
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

LRESULT parent_notify_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PARENTNOTIFY) {
        char text[16];
        GetWindowTextA(w, text, sizeof text);
        const char* event = LOWORD(wp) == WM_CREATE ? "create" : LOWORD(wp) == WM_DESTROY ? "destroy" : "?";
        // The high word holds the id of the child the event is about, not of the window that
        // passes it on. A zero lParam, which should carry the child's handle, shows up as " null"
        // and breaks the comparison.
        g_log.push_back(std::string(text) + " " + event + " " + std::to_string(HIWORD(wp)) + (lp ? "" : " null"));
    }
    return DefWindowProcA(w, m, wp, lp);
}

class WindowTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_log.clear();
    }
};

TEST_F(WindowTest, ClassAndWindowWordsAreSeparateAndBounded) {
    register_test_class("Words", DefWindowProcA, 16, 8);
    const HWND a = CreateWindowExA(0, "Words", "a", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
    const HWND b = CreateWindowExA(0, "Words", "b", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_TRUE(a && b);
    SetClassLongPtrA(a, 0, 32123);
    // The value needs more than 32 bits, so it survives only if a class word is a full 8 bytes.
    // Offsets 0 and 8 together fill the 16 extra bytes exactly.
    SetClassLongPtrA(a, 8, 0x1234567890);
    SetWindowLongPtrA(a, 0, 77);
    // Class words are shared by the class's windows, window words are each window's own.
    EXPECT_EQ(GetClassLongPtrA(b, 0), 32123);
    EXPECT_EQ(GetClassLongPtrA(b, 8), 0x1234567890);
    EXPECT_EQ(GetWindowLongPtrA(a, 0), 77);
    EXPECT_EQ(GetWindowLongPtrA(b, 0), 0);
    // A word beyond the extra bytes is refused.
    EXPECT_EQ(SetClassLongPtrA(a, 12, 5), 0);
    // The whole word must fit, not just its start: 12 + 8 = 20 exceeds the 16 class bytes, and
    // below 4 + 8 = 12 exceeds the 8 window bytes.
    EXPECT_EQ(GetClassLongPtrA(a, 12), 0);
    EXPECT_EQ(GetWindowLongPtrA(a, 4), 0);
    // Negative indexes reach the fields.
    EXPECT_EQ(GetClassLongA(a, GCL_CBCLSEXTRA), 16u);
    EXPECT_EQ(GetClassLongA(a, GCL_CBWNDEXTRA), 8u);
    SetWindowLongPtrA(a, GWLP_USERDATA, 99);
    EXPECT_EQ(GetWindowLongPtrA(a, GWLP_USERDATA), 99);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(a, GWLP_WNDPROC)), &DefWindowProcA);
    char name[32];
    EXPECT_EQ(GetClassNameA(b, name, sizeof name), 5);
    EXPECT_STREQ(name, "Words");
    // A class with windows cannot go; without them it can.
    EXPECT_FALSE(UnregisterClassA("Words", 0));
    DestroyWindow(a);
    DestroyWindow(b);
    // The lower-case name finds "Words" because class names are compared without regard to case.
    EXPECT_TRUE(UnregisterClassA("words", 0));
}

TEST_F(WindowTest, CreationAndDestructionOrder) {
    register_test_class("Logged", logging_proc);
    const HWND parent = CreateWindowExA(0, "Logged", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
    // For a WS_CHILD window the menu argument carries the child's id, which GetDlgItem and
    // GetDlgCtrlID use below.
    const HWND one = CreateWindowExA(0, "Logged", "one", WS_CHILD, 0, 0, 10, 10, parent, static_cast<HMENU>(1), 0, nullptr);
    const HWND two = CreateWindowExA(0, "Logged", "two", WS_CHILD, 0, 0, 10, 10, parent, static_cast<HMENU>(2), 0, nullptr);
    ASSERT_TRUE(parent && one && two);
    EXPECT_EQ(GetDlgItem(parent, 2), two);
    EXPECT_EQ(GetDlgCtrlID(one), 1);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), one);
    EXPECT_EQ(GetWindow(one, GW_HWNDNEXT), two);
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    // WM_DESTROY goes down the tree while every window still exists; WM_NCDESTROY comes back up.
    const std::vector<std::string> expected{"destroy parent", "destroy one", "destroy two",
                                            "ncdestroy one", "ncdestroy two", "ncdestroy parent"};
    // The entries contain titles, so each window's text must still be readable during its
    // WM_NCDESTROY.
    EXPECT_EQ(g_log, expected);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(one));
    EXPECT_EQ(platform_window_count(), 0);
}

TEST_F(WindowTest, ParentNotificationsClimbUntilAWindowAsksForNone) {
    register_test_class("Notified", parent_notify_proc);
    const auto make = [](const char* text, DWORD ex, HWND parent, int id) {
        return CreateWindowExA(ex, "Notified", text, WS_CHILD, 0, 0, 10, 10, parent,
                               static_cast<HMENU>(id), 0, nullptr);
    };
    const HWND top = CreateWindowExA(0, "Notified", "top", WS_OVERLAPPED, 0, 0, 200, 200, 0, 0, 0, nullptr);
    const HWND mid = make("mid", 0, top, 1);
    const HWND quiet = make("quiet", WS_EX_NOPARENTNOTIFY, top, 2);
    // Creating "mid" already notified "top"; those entries are dropped here.
    g_log.clear();
    const HWND leaf = make("leaf", 0, mid, 7);
    make("silent", WS_EX_NOPARENTNOTIFY, mid, 8);  // asks for no notification of itself
    make("under", 0, quiet, 9);                    // the quiet window is told, its parent is not
    ASSERT_TRUE(top && mid && quiet && leaf);
    DestroyWindow(leaf);
    const std::vector<std::string> expected{"mid create 7",  "top create 7", "quiet create 9",
                                            "mid destroy 7", "top destroy 7"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(WindowTest, SentMessagesRunAtOncePostedOnesInTurn) {
    register_test_class("Order", order_proc);
    const HWND w = CreateWindowExA(0, "Order", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
    PostMessageA(w, WM_USER, 0, 0);
    PostMessageA(w, WM_USER + 3, 0, 0);
    EXPECT_EQ(run_loop(), 5);
    // The queue starts as 0, 3. Handling 0 posts 1 behind 3 and runs 2 at once, which leaves 3 and
    // then 1.
    const std::vector<std::string> expected{"msg 0", "msg 2", "msg 3", "msg 1"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(WindowTest, TimersRunOnTheVirtualClock) {
    register_test_class("Timed", timer_proc);
    const HWND w = CreateWindowExA(0, "Timed", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
    const DWORD start = platform_clock_ms();
    SetTimer(w, 1, 100, nullptr);
    SetTimer(w, 2, 250, nullptr);
    EXPECT_EQ(run_loop(), 0);
    std::vector<std::string> expected;
    // Times are relative to the start because the clock need not begin at zero. They can be
    // compared exactly only because the clock is virtual.
    for (const auto& [id, at] : std::vector<std::pair<int, DWORD>>{{1, 100}, {1, 200}, {2, 250}, {1, 300}, {1, 400}})
        expected.push_back(std::to_string(id) + "@" + std::to_string(start + at));
    EXPECT_EQ(g_log, expected);
}

TEST_F(WindowTest, ALoopWithoutInputCallsTheExhaustionHandler) {
    register_test_class("Idle", DefWindowProcA);
    CreateWindowExA(0, "Idle", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    // The messages caused by showing the window are drained first; with one left, GetMessageA
    // would return it and the test would reach FAIL.
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    try {
        GetMessageA(&m, 0, 0, 0);
        FAIL() << "GetMessage returned without input";
    } catch (const ScriptExhausted& e) {
        EXPECT_NE(e.what.find("Main"), std::string::npos) << e.what;
    }
}

TEST_F(WindowTest, DefaultProcessingAnswersMenuCharWithClose) {
    register_test_class("Plain", DefWindowProcA);
    const HWND w = CreateWindowExA(0, "Plain", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
    // The high word 1 is MNC_CLOSE, and the low word is 0.
    EXPECT_EQ(SendMessageA(w, WM_MENUCHAR, 'x', 0), 0x10000);
}

TEST_F(WindowTest, GeometryOfFramesAndChildren) {
    register_test_class("Geo", DefWindowProcA);
    // The one-pixel border on each side leaves a client area of 202 - 2 = 200 by 102 - 2 = 100.
    const HWND top = CreateWindowExA(0, "Geo", "", WS_POPUP | WS_BORDER, 100, 50, 202, 102, 0, 0, 0, nullptr);
    const HWND child = CreateWindowExA(0, "Geo", "", WS_CHILD, 10, 20, 30, 40, top, 0, 0, nullptr);
    RECT r;
    GetClientRect(top, &r);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 100);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 111);  // 100 + border 1 + 10
    EXPECT_EQ(r.top, 71);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 111);
    // The point still holds screen values but is taken as a child client point, so the mapping
    // simply adds the child's offset of 10 within the parent.
    MapWindowPoints(child, top, &p, 1);
    EXPECT_EQ(p.x, 111 + 10);
    MoveWindow(child, 5, 5, 50, 60, TRUE);
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 60);
}

TEST_F(WindowTest, WsprintfReadsTheSystemsLongAsThirtyTwoBits) {
    char buffer[64];
    // On a host whose own long has 64 bits, reading %ld at that width could turn -5 into a large
    // positive number. 4000000000 is above the signed 32-bit maximum, so %lu must also stay
    // unsigned.
    const LONG negative = -5;
    const DWORD big = 4000000000u;
    const int n = wsprintfA(buffer, "%ld|%lu|%lx|%05ld|%s|%c|%%|%d", negative, big, DWORD{0xBEEF}, LONG{42}, "pdm", 'y', 9);
    EXPECT_STREQ(buffer, "-5|4000000000|beef|00042|pdm|y|%|9");
    // The count leaves out the terminating null: 34 characters here.
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
}

}  // namespace
