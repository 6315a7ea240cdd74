// Moving and sizing an MDI child by its caption, its borders and the keyboard: the window follows
// the mouse's offset, a size stops at the tracking limits with the far edge in place, Esc puts the
// window back, arrow keys move or size it by steps (the system menu's Move among them), a
// maximised child stays, and the client's scroll bars follow a child dragged partly out.
#include <algorithm>
#include <string>
#include <vector>

#include "support/interactive_backend.h"
#include "user_fixture.h"

namespace {

using user::InputEvent;

std::vector<std::string> g_seen;  // the moving and sizing messages the child saw
POINT g_min_track{0, 0};          // the child's own smallest tracking size (0: the system's)

LRESULT child_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_SYSCOMMAND: g_seen.push_back("syscommand " + std::to_string(wp)); break;
    case WM_ENTERSIZEMOVE: g_seen.push_back("enter"); break;
    case WM_EXITSIZEMOVE: g_seen.push_back("exit"); break;
    case WM_MOVING:
        if (g_seen.empty() || g_seen.back() != "moving") g_seen.push_back("moving");
        break;
    case WM_SIZING:
        if (g_seen.empty() || g_seen.back() != "sizing " + std::to_string(wp)) g_seen.push_back("sizing " + std::to_string(wp));
        break;
    case WM_GETMINMAXINFO:
        if (g_min_track.x) reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = g_min_track;
        break;
    default: break;
    }
    return DefMDIChildProcA(w, m, wp, lp);
}

void push_key(int vk) {
    InputEvent e;
    e.kind = InputEvent::Kind::key_down;
    e.virtual_key = vk;
    user::headless_push_event(e);
    e.kind = InputEvent::Kind::key_up;
    user::headless_push_event(e);
}

class MoveSizeTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_seen.clear();
        g_min_track = {0, 0};
        register_test_class("MoveFrame", DefWindowProcA);
        register_test_class("MoveChild", child_proc);
        const MdiWindows w = make_mdi_windows("MoveFrame", SIZE{500, 400}, SIZE{400, 300}, "MoveChild", RECT{40, 30, 200, 120});
        frame_ = w.frame;
        client_ = w.client;
        child_ = w.child;
        pump();
        g_seen.clear();
    }
    RECT place() const {  // in the client's coordinates
        RECT r;
        GetWindowRect(child_, &r);
        MapWindowPoints(0, client_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // A point of the child's window (window coordinates) on the screen, checked to hit as expected.
    POINT at(int x, int y, LRESULT hit) const {
        RECT r;
        GetWindowRect(child_, &r);
        const POINT p{r.left + x, r.top + y};
        EXPECT_EQ(SendMessageA(child_, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y))), hit)
            << "at " << x << "," << y;
        return p;
    }
    // A press at from, the mouse moved by (dx, dy) in two steps, and let go there.
    static void drag(POINT from, int dx, int dy) {
        push_mouse(InputEvent::Kind::button_down, from);
        push_mouse(InputEvent::Kind::mouse_move, POINT{from.x + dx / 2, from.y + dy / 2});
        push_mouse(InputEvent::Kind::mouse_move, POINT{from.x + dx, from.y + dy});
        push_mouse(InputEvent::Kind::button_up, POINT{from.x + dx, from.y + dy});
        pump();
    }
    COLORREF frame_pixel(POINT screen) const {
        RECT r;
        GetWindowRect(frame_, &r);
        const HDC dc = GetWindowDC(frame_);
        const COLORREF c = GetPixel(dc, screen.x - r.left, screen.y - r.top);
        ReleaseDC(frame_, dc);
        return c;
    }
    HWND frame_ = 0, client_ = 0, child_ = 0;
};

TEST_F(MoveSizeTest, ADragOfTheCaptionMovesTheChildByTheMouseOffset) {
    const POINT grip = at(40, 12, HTCAPTION);
    drag(grip, 60, 45);
    const RECT r = place();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 75);
    EXPECT_EQ(r.right - r.left, 200) << "a move keeps the size";
    EXPECT_EQ(r.bottom - r.top, 120);
    const std::vector<std::string> expected{"syscommand " + std::to_string(SC_MOVE | HTCAPTION), "enter", "moving", "exit"};
    EXPECT_EQ(g_seen, expected);
    // The child is drawn at its new place: its caption under the mouse, the client's ground where
    // it stood.
    EXPECT_EQ(frame_pixel(POINT{grip.x + 60, grip.y + 45}), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(frame_pixel(grip), GetSysColor(COLOR_APPWORKSPACE));
}

TEST_F(MoveSizeTest, ABorderDragSizesTheChildAndStopsAtTheMinimum) {
    const int min_x = GetSystemMetrics(SM_CXMINTRACK), min_y = GetSystemMetrics(SM_CYMINTRACK);
    struct Case {
        const char* what;
        int x, y;  // window coordinates of the press
        LRESULT hit;
        int dx, dy;
        POINT own_min;  // the child's WM_GETMINMAXINFO (0: the system's)
        RECT expected;  // client coordinates
    } cases[] = {
        {"right border out", 198, 60, HTRIGHT, 30, 0, {0, 0}, {40, 30, 270, 150}},
        {"bottom border out", 100, 118, HTBOTTOM, 0, 25, {0, 0}, {40, 30, 240, 175}},
        {"right border in past the minimum", 198, 60, HTRIGHT, -190, 0, {0, 0}, {40, 30, 40 + min_x, 150}},
        {"left border in past the minimum: the right edge stays", 1, 60, HTLEFT, 190, 0, {0, 0}, {240 - min_x, 30, 240, 150}},
        {"top border down past the minimum: the bottom edge stays", 100, 1, HTTOP, 0, 115, {0, 0}, {40, 150 - min_y, 240, 150}},
        {"left border out", 1, 60, HTLEFT, -25, 0, {0, 0}, {15, 30, 240, 150}},
        {"bottom-right corner out", 198, 118, HTBOTTOMRIGHT, 20, 10, {0, 0}, {40, 30, 260, 160}},
        {"top-left corner in", 1, 1, HTTOPLEFT, 20, 10, {0, 0}, {60, 40, 240, 150}},
        {"the right edge's end just past the corner", 198, 118 - 4 - 18, HTRIGHT, 20, 10, {0, 0}, {40, 30, 260, 150}},
        {"the child's own minimum", 1, 60, HTLEFT, 190, 10, {150, 90}, {90, 30, 240, 150}},
    };
    for (const Case& c : cases) {
        SetWindowPos(child_, 0, 40, 30, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE);
        pump();
        g_min_track = c.own_min;
        g_seen.clear();
        drag(at(c.x, c.y, c.hit), c.dx, c.dy);
        const RECT r = place();
        EXPECT_TRUE(EqualRect(&r, &c.expected))
            << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        const WPARAM edge = static_cast<WPARAM>(c.hit - HTLEFT) + WMSZ_LEFT;
        ASSERT_FALSE(g_seen.empty()) << c.what;
        EXPECT_EQ(g_seen.front(), "syscommand " + std::to_string(SC_SIZE | edge)) << c.what;
        EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), "sizing " + std::to_string(edge)), g_seen.end()) << c.what;
    }
}

TEST_F(MoveSizeTest, EscPutsTheChildBack) {
    const RECT before = place();
    const POINT grip = at(40, 12, HTCAPTION);
    push_mouse(InputEvent::Kind::button_down, grip);
    push_mouse(InputEvent::Kind::mouse_move, POINT{grip.x + 50, grip.y + 40});
    push_key(VK_ESCAPE);
    push_mouse(InputEvent::Kind::button_up, POINT{grip.x + 50, grip.y + 40});
    pump();
    const RECT r = place();
    EXPECT_TRUE(EqualRect(&r, &before)) << r.left << "," << r.top;
    EXPECT_EQ(g_seen.back(), "exit");
    EXPECT_EQ(frame_pixel(grip), GetSysColor(COLOR_ACTIVECAPTION)) << "drawn back at its place";
}

TEST_F(MoveSizeTest, ArrowKeysMoveOrSizeTheChildFromTheSystemMenuCommands) {
    const int step = 8;
    // Moving: each arrow a step, Enter keeps the place.
    for (int vk : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}) push_key(vk);
    SendMessageA(child_, WM_SYSCOMMAND, SC_MOVE, 0);
    RECT r = place();
    EXPECT_EQ(r.left, 40 + 2 * step);
    EXPECT_EQ(r.top, 30 + step);
    EXPECT_EQ(r.right - r.left, 200);
    // Sizing: the first arrow picks the right edge, one across it the bottom-right corner; the
    // next ones move it.
    for (int vk : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_LEFT, VK_RETURN}) push_key(vk);
    SendMessageA(child_, WM_SYSCOMMAND, SC_SIZE, 0);
    r = place();
    EXPECT_EQ(r.left, 40 + 2 * step) << "the left edge stays";
    EXPECT_EQ(r.right - r.left, 200 + step);
    EXPECT_EQ(r.bottom - r.top, 120 + step);
    // The system menu's Move, picked by its mnemonic, runs the same loop.
    const RECT menu_start = place();
    push_mouse(InputEvent::Kind::button_down, at(10, 12, HTSYSMENU));
    push_mouse(InputEvent::Kind::button_up, at(10, 12, HTSYSMENU));
    for (int vk : {int{'M'}, VK_DOWN, VK_RETURN}) push_key(vk);
    pump();
    r = place();
    EXPECT_EQ(r.left, menu_start.left);
    EXPECT_EQ(r.top, menu_start.top + step);
    // Esc gives back the place the loop started from.
    for (int vk : {VK_LEFT, VK_LEFT, VK_UP, VK_ESCAPE}) push_key(vk);
    const RECT before = r;
    SendMessageA(child_, WM_SYSCOMMAND, SC_MOVE, 0);
    r = place();
    EXPECT_TRUE(EqualRect(&r, &before));
}

TEST_F(MoveSizeTest, AMaximisedChildIsNeitherMovedNorSized) {
    ShowWindow(child_, SW_SHOWMAXIMIZED);
    pump();
    const RECT before = place();
    for (WPARAM command : {SC_MOVE, SC_SIZE}) {
        for (int vk : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}) push_key(vk);
        SendMessageA(child_, WM_SYSCOMMAND, command, 0);
        pump();  // the keys, not taken by a loop, go to the child
        const RECT r = place();
        EXPECT_TRUE(EqualRect(&r, &before)) << command;
    }
    EXPECT_EQ(std::find(g_seen.begin(), g_seen.end(), "enter"), g_seen.end()) << "no loop ran";
}

TEST_F(MoveSizeTest, TheClientsBarsFollowAChildDraggedPartlyOut) {
    EXPECT_EQ(GetWindowLongPtrA(client_, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    drag(at(40, 12, HTCAPTION), 250, 0);
    EXPECT_EQ(place().left, 290);
    EXPECT_EQ(GetWindowLongPtrA(client_, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(client_, SB_HORZ, &si);
    EXPECT_EQ(si.nMax, 290 + 200 - 1);
    // The mouse is kept inside the client area: a drag far beyond leaves the caption in reach.
    drag(at(40, 12, HTCAPTION), 500, 0);
    RECT c;
    GetClientRect(client_, &c);
    EXPECT_LT(place().left + 40, c.right);
}

// On a desktop the window manager moves and sizes a top-level window from its caption and
// borders: the layer runs no loop of its own for those presses. A child still follows the mouse.
class MoveSizeOnADesktop : public UserTest {
protected:
    void TearDown() override {
        UserTest::TearDown();
        user::set_backend(user::make_headless_backend());
    }
};

TEST_F(MoveSizeOnADesktop, OnlyTheWindowManagerMovesATopLevelWindowByTheMouse) {
    auto owned = std::make_unique<InteractiveBackend>();
    InteractiveBackend* desktop = owned.get();
    user::set_backend(std::move(owned));
    register_test_class("DeskFrame", DefWindowProcA);
    register_test_class("DeskChild", child_proc);
    g_seen.clear();
    const MdiWindows w = make_mdi_windows("DeskFrame", SIZE{500, 400}, SIZE{400, 300}, "DeskChild", RECT{40, 30, 200, 120});
    pump();
    RECT before, after;
    GetWindowRect(w.frame, &before);
    SendMessageA(w.frame, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(before.left + 60, before.top + 10));
    SendMessageA(w.frame, WM_SYSCOMMAND, SC_SIZE | WMSZ_RIGHT, MAKELPARAM(before.right - 2, before.top + 60));
    GetWindowRect(w.frame, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    RECT child;
    GetWindowRect(w.child, &child);
    const POINT grip{child.left + 40, child.top + 12};
    for (InputEvent::Kind kind : {InputEvent::Kind::button_down, InputEvent::Kind::mouse_move, InputEvent::Kind::button_up}) {
        InputEvent e;
        e.kind = kind;
        e.point = kind == InputEvent::Kind::button_down ? grip : POINT{grip.x + 30, grip.y + 20};
        e.button = 1;
        desktop->events.push_back(e);
    }
    pump();
    RECT moved;
    GetWindowRect(w.child, &moved);
    EXPECT_EQ(moved.left, child.left + 30);
    EXPECT_EQ(moved.top, child.top + 20);
}

}  // namespace
