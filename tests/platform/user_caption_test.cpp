// The caption's parts as a window's style asks for them: the system menu box, the minimise,
// maximise and close buttons, the hit codes that tell them apart, a click that carries out the
// button's command; and MDI children whose captions show which one is active.
#include <string>
#include <vector>

#include <memory>

#include "platform/user/backend.h"
#include "support/interactive_backend.h"
#include "user_fixture.h"

namespace {

using user::InputEvent;

std::vector<std::string> g_commands;

LRESULT frame_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SYSCOMMAND) g_commands.push_back(std::to_string(wp & 0xFFF0));
    return DefWindowProcA(w, m, wp, lp);
}

void click(POINT at) {
    InputEvent e;
    e.kind = InputEvent::Kind::button_down;
    e.point = at;
    e.button = 1;
    user::headless_push_event(e);
    e.kind = InputEvent::Kind::button_up;
    user::headless_push_event(e);
    pump();
}

LRESULT hit_at(HWND w, int x, int y) {  // window coordinates
    RECT r;
    GetWindowRect(w, &r);
    return SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(r.left + x), static_cast<WORD>(r.top + y)));
}

class CaptionTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_commands.clear();
        register_test_class("CaptionFrame", frame_proc);
    }
    static HWND make(DWORD style) {
        const HWND w = CreateWindowExA(0, "CaptionFrame", "Quorlink", style | WS_VISIBLE, 20, 20, 300, 200, 0, 0, 0, nullptr);
        pump();
        return w;
    }
};

TEST_F(CaptionTest, TheStyleChoosesTheCaptionsButtonsAndTheirHitCodes) {
    // A thick frame is 4 pixels, the caption's bar 18: the buttons stand 2 pixels inside it, 16 wide,
    // the close button apart from the other two.
    const int y = 4 + 9, right = 300 - 4 - 2;
    struct Case {
        const char* what;
        DWORD style;
        LRESULT at_close, at_maximize, at_minimize, at_left;
    };
    const Case cases[] = {
        {"all", WS_OVERLAPPEDWINDOW, HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTSYSMENU},
        {"no boxes", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, HTCLOSE, HTCAPTION, HTCAPTION, HTSYSMENU},
        {"no system menu", WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, HTMAXBUTTON, HTCAPTION, HTCAPTION, HTCAPTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND w = make(c.style);
        EXPECT_EQ(hit_at(w, right - 8, y), c.at_close);
        EXPECT_EQ(hit_at(w, right - 16 - 2 - 8, y), c.at_maximize);
        EXPECT_EQ(hit_at(w, right - 16 - 2 - 16 - 8, y), c.at_minimize);
        EXPECT_EQ(hit_at(w, 4 + 8, y), c.at_left);
        EXPECT_EQ(hit_at(w, 150, y), HTCAPTION);
        // A button is a grey face: its glyph is drawn in the button text colour.
        const HDC dc = GetWindowDC(w);
        int ink = 0;
        for (int x = right - 16; x < right; ++x)
            for (int row = 4 + 2; row < 4 + 16; ++row) ink += GetPixel(dc, x, row) == GetSysColor(COLOR_BTNTEXT);
        ReleaseDC(w, dc);
        if (c.at_close == HTCLOSE) {
            EXPECT_GE(ink, 14) << "the two strokes of the cross";
        }
        DestroyWindow(w);
    }
}

TEST_F(CaptionTest, TheDrawnCaptionTheHitTestAndTheMetricAgree) {
    // SM_CYCAPTION counts the bar and the line under it; the client area starts below both.
    const int cap = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(cap, 19);
    struct Case {
        const char* what;
        DWORD style;
        int border;
    };
    const Case cases[] = {
        {"sizing frame", WS_OVERLAPPEDWINDOW, 4},
        {"dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND w = make(c.style);
        RECT window, client;
        GetWindowRect(w, &window);
        GetClientRect(w, &client);
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.y - window.top, c.border + cap);
        EXPECT_EQ(client.bottom, 200 - 2 * c.border - cap);
        RECT adjusted{0, 0, 100, 50};
        AdjustWindowRect(&adjusted, c.style, FALSE);
        EXPECT_EQ(-adjusted.top, c.border + cap);
        const HDC dc = GetWindowDC(w);
        const COLORREF bar = GetSysColor(COLOR_ACTIVECAPTION), line = GetSysColor(COLOR_WINDOWFRAME);
        EXPECT_EQ(GetPixel(dc, 150, c.border), bar);
        EXPECT_EQ(GetPixel(dc, 150, c.border + cap - 2), bar);
        EXPECT_EQ(GetPixel(dc, 150, c.border + cap - 1), line);
        ReleaseDC(w, dc);
        EXPECT_EQ(hit_at(w, 150, c.border + cap - 1), HTCAPTION) << "the line is the caption's";
        EXPECT_EQ(hit_at(w, 150, c.border + cap), HTCLIENT);
        DestroyWindow(w);
    }
}

TEST_F(CaptionTest, AClickOnAButtonCarriesOutItsCommand) {
    const HWND w = make(WS_OVERLAPPEDWINDOW);
    RECT r;
    GetWindowRect(w, &r);
    const int y = r.top + 4 + 9, right = r.right - 4 - 2;
    click(POINT{right - 16 - 2 - 8, y});
    EXPECT_TRUE(IsZoomed(w));
    GetWindowRect(w, &r);
    click(POINT{r.right - 4 - 2 - 16 - 2 - 8, r.top + 4 + 9});  // the same button now restores
    EXPECT_FALSE(IsZoomed(w));
    GetWindowRect(w, &r);
    click(POINT{r.right - 4 - 2 - 8, r.top + 4 + 9});
    const std::vector<std::string> expected{std::to_string(SC_MAXIMIZE), std::to_string(SC_RESTORE), std::to_string(SC_CLOSE)};
    EXPECT_EQ(g_commands, expected);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(CaptionTest, ALetGoAwayFromTheButtonDoesNothing) {
    const HWND w = make(WS_OVERLAPPEDWINDOW);
    RECT r;
    GetWindowRect(w, &r);
    InputEvent e;
    e.button = 1;
    e.kind = InputEvent::Kind::button_down;
    e.point = POINT{r.right - 4 - 2 - 8, r.top + 4 + 9};
    user::headless_push_event(e);
    e.kind = InputEvent::Kind::mouse_move;
    e.point = POINT{r.left + 100, r.top + 100};
    user::headless_push_event(e);
    e.kind = InputEvent::Kind::button_up;
    user::headless_push_event(e);
    pump();
    EXPECT_TRUE(g_commands.empty());
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(CaptionTest, OnlyTheActiveMdiChildsCaptionIsDrawnActive) {
    const HWND frame = make(WS_OVERLAPPEDWINDOW);
    CLIENTCREATESTRUCT ccs{};
    const HWND client = CreateWindowExA(0, "MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 280, 150, frame, 0, 0, &ccs);
    register_test_class("CaptionChild", DefMDIChildProcA);
    MDICREATESTRUCTA mcs{};
    mcs.szClass = "CaptionChild";
    mcs.szTitle = "first";
    mcs.x = 0;
    mcs.y = 0;
    mcs.cx = 120;
    mcs.cy = 80;
    const HWND first = static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    mcs.szTitle = "second";
    mcs.x = 130;
    const HWND second = static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    ASSERT_TRUE(first && second);
    SendMessageA(client, WM_MDIACTIVATE, static_cast<WPARAM>(second), 0);
    RedrawWindow(first, nullptr, 0, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    RedrawWindow(second, nullptr, 0, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    pump();
    auto caption_colour = [](HWND w) {
        const HDC dc = GetWindowDC(w);
        const COLORREF c = GetPixel(dc, 60, 4 + 3);
        ReleaseDC(w, dc);
        return c;
    };
    EXPECT_EQ(caption_colour(second), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(caption_colour(first), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(CaptionTest, OnADesktopTheMinimiseButtonIconifiesTheWindowThere) {
    auto desktop = std::make_unique<InteractiveBackend>();
    InteractiveBackend* seen = desktop.get();
    user::set_backend(std::move(desktop));
    const HWND w = make(WS_OVERLAPPEDWINDOW);
    RECT before;
    GetWindowRect(w, &before);
    SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(seen->minimized, std::vector<HWND>{w});
    // The desktop gives the window back as it was.
    RECT after;
    GetWindowRect(w, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(IsWindowVisible(w));
    DestroyWindow(w);
    user::set_backend(user::make_headless_backend());
}

}  // namespace
