// Input from the display back end: mouse events go to the window under the pointer or to the
// capture, with signed client coordinates (negative left of and above a captured window), button
// and key state, double clicks and activation by a click; key events go to the focus.
#include <string>
#include <vector>

#include "platform/user/backend.h"
#include "user_fixture.h"

namespace {

using user::InputEvent;

std::vector<std::string> g_mouse;

std::string mouse_name(UINT m) {
    switch (m) {
    case WM_MOUSEMOVE: return "move";
    case WM_LBUTTONDOWN: return "down";
    case WM_LBUTTONUP: return "up";
    case WM_LBUTTONDBLCLK: return "double";
    case WM_RBUTTONDOWN: return "rdown";
    case WM_KEYDOWN: return "key";
    default: return {};
    }
}

LRESULT mouse_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    const std::string name = mouse_name(m);
    if (name.empty()) return DefWindowProcA(w, m, wp, lp);
    char text[16];
    GetWindowTextA(w, text, sizeof text);
    std::string line = std::string(text) + " " + name;
    if (m == WM_KEYDOWN) {
        line += " " + std::to_string(wp);
    } else {
        line += " " + std::to_string(GET_X_LPARAM(lp)) + "," + std::to_string(GET_Y_LPARAM(lp));
        if (wp & MK_LBUTTON) line += " L";
    }
    g_mouse.push_back(line);
    if (m == WM_LBUTTONDOWN) SetCapture(w);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return 0;
}

InputEvent mouse(InputEvent::Kind kind, int x, int y, int button = 1) {
    InputEvent e;
    e.kind = kind;
    e.point = {x, y};
    e.button = button;
    return e;
}

class InputTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_mouse.clear();
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = mouse_proc;
        wc.lpszClassName = "Mouse";
        RegisterClassA(&wc);
        // Two frameless windows side by side: client coordinates are window coordinates.
        a_ = CreateWindowExA(0, "Mouse", "A", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, 0, 0, 0, nullptr);
        b_ = CreateWindowExA(0, "Mouse", "B", WS_POPUP | WS_VISIBLE, 400, 100, 200, 150, 0, 0, 0, nullptr);
        pump();
        g_mouse.clear();
    }
    HWND a_ = 0, b_ = 0;
};

TEST_F(InputTest, CapturedMouseReportsSignedCoordinatesAndButtonState) {
    using K = InputEvent::Kind;
    const InputEvent events[] = {
        mouse(K::button_down, 110, 120),  // captures
        mouse(K::mouse_move, 90, 95),     // left of and above the window, still A's
        mouse(K::mouse_move, 450, 130),   // over B, still A's
        mouse(K::button_up, 50, 60),      // releases
        mouse(K::mouse_move, 450, 130),   // B's again
    };
    for (const InputEvent& e : events) user::headless_push_event(e);
    pump();
    const std::vector<std::string> expected{
        "A down 10,20 L", "A move -10,-5 L", "A move 350,30 L", "A up -50,-40", "B move 50,30",
    };
    EXPECT_EQ(g_mouse, expected);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(InputTest, ClicksActivateAndPairIntoDoubleClicks) {
    using K = InputEvent::Kind;
    ASSERT_EQ(GetActiveWindow(), b_);
    for (int i = 0; i < 3; ++i) {
        user::headless_push_event(mouse(K::button_down, 110, 120));
        user::headless_push_event(mouse(K::button_up, 110, 120));
    }
    pump();
    EXPECT_EQ(GetActiveWindow(), a_) << "a click activates the window under it";
    const std::vector<std::string> expected{
        "A down 10,20 L", "A up 10,20", "A double 10,20 L", "A up 10,20", "A down 10,20 L", "A up 10,20",
    };
    EXPECT_EQ(g_mouse, expected) << "the third click starts a new pair";

    // Keys go to the window with the focus.
    g_mouse.clear();
    SetFocus(b_);
    InputEvent key;
    key.kind = K::key_down;
    key.virtual_key = VK_F2;
    user::headless_push_event(key);
    pump();
    EXPECT_EQ(g_mouse, std::vector<std::string>{"B key " + std::to_string(VK_F2)});
}

}  // namespace
