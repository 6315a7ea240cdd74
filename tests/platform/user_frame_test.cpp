// What frame windows and their bars need from the window system: size limits asked with
// WM_GETMINMAXINFO, the script's size and dblclick commands, transparent siblings painted over
// what lies beneath them, the hand-over when an active MDI child is destroyed, and tabbed text.
#include <string>
#include <vector>

#include "user_fixture.h"

namespace {

// Tests windows by letting their procedures write down what they receive and comparing that
// record, or the resulting rectangles, pixels and text widths, with fixed expectations.
// limited_proc serves as the procedure of most top-level windows here and answers size questions
// from g_limits once g_set_limits is on. The record and the limits are globals because a window
// procedure has no access to the fixture, so SetUp resets them before a test, and a test clears
// the record again where set-up messages would disturb the order. Script commands run inside
// run_loop, which leaves by ScriptExhausted when the script ends.
std::vector<UINT> g_messages;
MINMAXINFO g_limits{};
bool g_set_limits = false;

LRESULT limited_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETMINMAXINFO) {
        g_messages.push_back(m);
        // With the switch off, the structure goes back as the system filled it, so a window can be
        // created under the default limits and restricted later.
        if (g_set_limits) {
            auto* info = reinterpret_cast<MINMAXINFO*>(l);
            info->ptMinTrackSize = g_limits.ptMinTrackSize;
            info->ptMaxTrackSize = g_limits.ptMaxTrackSize;
            // A zero width means that no maximised size was chosen. The system's own size and
            // position then stay, instead of being overwritten with zeros.
            if (g_limits.ptMaxSize.x) info->ptMaxSize = g_limits.ptMaxSize;
            if (g_limits.ptMaxSize.x) info->ptMaxPosition = g_limits.ptMaxPosition;
        }
        return 0;
    }
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK || m == WM_ENTERSIZEMOVE ||
        m == WM_EXITSIZEMOVE)
        g_messages.push_back(m);
    // The recorded mouse and sizing messages still get their default handling; only the size
    // question is answered here.
    return DefWindowProcA(h, m, w, l);
}

class FrameSupportTest : public UserTest {
protected:
    void SetUp() override {
        // The base class resets the window system, so it has to run before the class is
        // registered.
        UserTest::SetUp();
        g_messages.clear();
        g_set_limits = false;
        g_limits = {};
        register_test_class("Limited", limited_proc);
    }
    static RECT window_rect(HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return r;
    }
};

TEST_F(FrameSupportTest, SizingKeepsToTheWindowsLimits) {
    const HWND w = CreateWindowA("Limited", "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, 0, 0, 0, nullptr);
    g_set_limits = true;
    g_limits.ptMinTrackSize = {200, 150};
    g_limits.ptMaxTrackSize = {500, 400};
    struct Case {
        int cx, cy, want_cx, want_cy;
    };
    // One size below the minimum, one between the limits and one above the maximum: 100 x 100
    // grows to 200 x 150, 350 x 250 stays, and 900 x 900 shrinks to 500 x 400.
    for (const Case& c : {Case{100, 100, 200, 150}, Case{350, 250, 350, 250}, Case{900, 900, 500, 400}}) {
        g_messages.clear();
        SetWindowPos(w, 0, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);
        const RECT r = window_rect(w);
        EXPECT_EQ(r.right - r.left, c.want_cx) << c.cx;
        EXPECT_EQ(r.bottom - r.top, c.want_cy) << c.cy;
        // Exactly one question per resize, and no other recorded message.
        EXPECT_EQ(g_messages, std::vector<UINT>{WM_GETMINMAXINFO});
    }
    // Moving alone asks nothing; a child without a sizing frame is not asked either.
    g_messages.clear();
    SetWindowPos(w, 0, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const HWND child = CreateWindowA("Limited", "c", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, w, 0, 0, nullptr);
    SetWindowPos(child, 0, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(window_rect(child).right - window_rect(child).left, 10);

    // Maximising takes the window's maximised size and place.
    g_limits.ptMaxSize = {400, 300};
    g_limits.ptMaxPosition = {20, 30};
    ShowWindow(w, SW_SHOWMAXIMIZED);
    const RECT max = window_rect(w);
    EXPECT_EQ(max.left, 20);
    EXPECT_EQ(max.top, 30);
    EXPECT_EQ(max.right - max.left, 400);
    EXPECT_EQ(max.bottom - max.top, 300);
}

TEST_F(FrameSupportTest, ScriptSizesTheActiveWindowAndDoubleClicks) {
    const HWND w = CreateWindowA("Limited", "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, 0, 0, 0, nullptr);
    WNDCLASSA wc{};
    // Only this class asks for double clicks. Child 102 uses "Limited", registered without the
    // style, so the same script command reaches it as two plain clicks.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = limited_proc;
    wc.lpszClassName = "Doubles";
    RegisterClassA(&wc);
    CreateWindowA("Doubles", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, w, static_cast<HMENU>(101), 0, nullptr);
    CreateWindowA("Limited", "", WS_CHILD | WS_VISIBLE, 50, 0, 40, 20, w, static_cast<HMENU>(102), 0, nullptr);
    // The size command names no window; it acts on the active one.
    SetActiveWindow(w);
    script_load_text("size 420 330\ndblclick 101\ndblclick 102\n");
    EXPECT_THROW(run_loop(), ScriptExhausted);  // the script is used up at the end
    const RECT r = window_rect(w);
    EXPECT_EQ(r.right - r.left, 420);
    EXPECT_EQ(r.bottom - r.top, 330);
    // The sizing is bracketed by the enter and exit messages, then child 101 gets down, up, double
    // click, up, and child 102 gets down, up twice. The record is not cleared after the windows
    // are made, so this also requires that creating them asks for no limits.
    const std::vector<UINT> want = {WM_ENTERSIZEMOVE, WM_GETMINMAXINFO, WM_EXITSIZEMOVE,
                                    WM_LBUTTONDOWN,   WM_LBUTTONUP,     WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                    WM_LBUTTONDOWN,   WM_LBUTTONUP,     WM_LBUTTONDOWN,   WM_LBUTTONUP};
    EXPECT_EQ(g_messages, want);

    // A command that lacks an argument or names an unknown control ends in the same exception as a
    // used-up script, so only the text, which must name the script line, tells them apart.
    for (const char* bad : {"size 10\n", "dblclick 999\n"}) {
        script_load_text(bad);
        try {
            run_loop();
            ADD_FAILURE() << bad;
        } catch (const ScriptExhausted& e) {
            EXPECT_NE(e.what.find("script line 1"), std::string::npos) << e.what;
        }
    }
}

// Two overlapping children: the older one stands above. Painting the lower one again must leave
// the transparent upper one on top of the overlap.
LRESULT solid_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        paint_client_solid(h, static_cast<COLORREF>(GetWindowLongPtrA(h, GWLP_USERDATA)));
        return 0;
    }
    // Claims the erasing as done, so that the colour filled in WM_PAINT is the only thing this
    // window draws.
    if (m == WM_ERASEBKGND) return 1;
    return DefWindowProcA(h, m, w, l);
}

TEST_F(FrameSupportTest, TransparentSiblingsStayOnTopOfWhatTheyOverlap) {
    register_test_class("Solid", solid_proc);
    const HWND top = CreateWindowA("Limited", "t", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    struct Case {
        DWORD ex_style;
        COLORREF overlap;
    };
    for (const Case c : {Case{WS_EX_TRANSPARENT, RGB(255, 0, 0)}, Case{0, RGB(0, 0, 255)}}) {
        // The upper child covers columns 0 to 23 and the lower one starts at 23, so they share the
        // single column 23. Neither has WS_CLIPSIBLINGS, so the lower one may draw into it.
        const HWND upper = CreateWindowExA(c.ex_style, "Solid", "", WS_CHILD | WS_VISIBLE, 0, 0, 24, 22, top, 0, 0, nullptr);
        const HWND lower = CreateWindowExA(0, "Solid", "", WS_CHILD | WS_VISIBLE, 23, 0, 24, 22, top, 0, 0, nullptr);
        // The colours must be in place before the first paint, since solid_proc reads them from
        // the user data.
        SetWindowLongPtrA(upper, GWLP_USERDATA, RGB(255, 0, 0));
        SetWindowLongPtrA(lower, GWLP_USERDATA, RGB(0, 0, 255));
        UpdateWindow(top);
        pump();
        // Only the lower child is invalidated. At column 23 a transparent upper child must come
        // out red again, while a plain one is left covered by blue; column 30 belongs to the lower
        // child alone.
        InvalidateRect(lower, nullptr, TRUE);
        UpdateWindow(lower);
        pump();
        EXPECT_EQ(client_pixel(top, 23, 5), c.overlap) << c.ex_style;
        EXPECT_EQ(client_pixel(top, 30, 5), RGB(0, 0, 255));
        DestroyWindow(upper);
        DestroyWindow(lower);
    }
}

std::vector<std::string> g_activations;

LRESULT child_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_MDIACTIVATE) {
        char text[16] = {};
        GetWindowTextA(h, text, sizeof text);
        // Both the child losing and the child gaining activation get this message, with the
        // gaining window in lParam, so comparing it with the receiver tells which side this is.
        const bool on = static_cast<HWND>(l) == h;
        g_activations.push_back(std::string(text) + (on ? " on" : " off"));
        return 0;
    }
    if (m == WM_DESTROY) {
        char text[16] = {};
        GetWindowTextA(h, text, sizeof text);
        g_activations.push_back(std::string(text) + " destroyed");
    }
    return DefMDIChildProcA(h, m, w, l);
}

TEST_F(FrameSupportTest, DestroyingTheActiveChildHandsOverFirst) {
    register_test_class("Child", child_proc);
    const HWND frame = CreateWindowA("Limited", "f", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    CLIENTCREATESTRUCT ccs{0, 100};
    const HWND client = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame, 0, 0, &ccs);
    MDICREATESTRUCTA mcs{"Child", "A", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    const HWND a = static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    mcs.szTitle = "B";
    const HWND b = static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    ASSERT_TRUE(a && b);
    // Drops the activations caused by creating the two children; B, created last, is the active
    // one now.
    g_activations.clear();
    SendMessageA(client, WM_MDIDESTROY, static_cast<WPARAM>(b), 0);
    SendMessageA(client, WM_MDIDESTROY, static_cast<WPARAM>(a), 0);
    // A takes over while B still exists. When A goes there is no successor, so it is only switched
    // off before it is destroyed.
    const std::vector<std::string> want = {"B off", "A on", "B destroyed", "A off", "A destroyed"};
    EXPECT_EQ(g_activations, want);
    EXPECT_EQ(SendMessageA(client, WM_MDIGETACTIVE, 0, 0), 0);
}

TEST_F(FrameSupportTest, TabbedTextJumpsToTheStops) {
    const HDC dc = GetDC(0);
    SIZE x{};
    GetTextExtentPoint32A(dc, "x", 1, &x);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(dc, "x", 1, 0, nullptr)), x.cx);
    EXPECT_EQ(HIWORD(GetTabbedTextExtentA(dc, "x", 1, 0, nullptr)), tm.tmHeight);
    // Without given stops, a tab goes to the next multiple of eight average character widths. The
    // x before it is narrower than that, so the second x starts at the first stop.
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(dc, "x\tx", 3, 0, nullptr)), 8 * tm.tmAveCharWidth + x.cx);
    const int every[] = {50};
    // A single stop repeats at its own distance: two tabs reach 50 and then 100.
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(dc, "\t\tx", 3, 1, every)), 100 + x.cx);
    const int stops[] = {30, 70};
    // With several stops, each tab takes the next one beyond the text so far: the first x ends
    // before 30, the second starts there and ends before 70, and the third starts at 70.
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(dc, "x\tx\tx", 5, 2, stops)), 70 + x.cx);
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(dc, "", 0, 0, nullptr)), 0);
    ReleaseDC(0, dc);
}

}  // namespace
