// Input from the display back end: mouse events go to the window under the pointer or to the
// capture, with signed client coordinates (negative left of and above a captured window), button
// and key state, double clicks and activation by a click; key events go to the focus. The window
// under the pointer passes over group boxes, labels and disabled controls to what lies below,
// and a window a modal dialog disabled hands its clicks and keys to the dialog.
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

// A control under a group box, a label over a check box, a disabled control over another: the
// point belongs to what the person sees as the control there.
TEST_F(InputTest, WindowFromPointPassesOverFramesLabelsAndDisabledControls) {
    const auto child = [this](const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy) {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, a_, 0, 0, nullptr);
    };
    // Created first: on top of the later ones in the z-order, as a template's first items.
    const HWND frame = child("Button", " Files ", BS_GROUPBOX, 0, 0, 200, 150);
    const HWND label = child("Static", "&Name", SS_LEFT, 10, 10, 40, 20);
    const HWND check = child("Button", "Check", BS_AUTOCHECKBOX, 10, 10, 100, 20);
    const HWND notify = child("Static", "Link", SS_NOTIFY, 10, 40, 40, 20);
    const HWND off = child("Mouse", "Off", WS_DISABLED, 120, 10, 60, 60);
    const HWND under = child("Mouse", "Under", 0, 120, 40, 60, 60);
    const HWND hidden = CreateWindowExA(0, "Mouse", "Hidden", WS_CHILD, 10, 100, 40, 20, a_, 0, 0, nullptr);
    ASSERT_TRUE(frame && label && check && notify && off && under && hidden);
    struct Case {
        POINT at;  // screen: a_'s client area starts at 100, 100
        HWND expected;
        const char* what;
    };
    const Case cases[] = {
        {{115, 115}, check, "a label without SS_NOTIFY lets the click through"},
        {{160, 115}, check, "a group box lets the click through"},
        {{115, 145}, notify, "a label with SS_NOTIFY takes the click"},
        {{230, 115}, a_, "a disabled control is passed over: its parent below"},
        {{230, 145}, under, "a disabled control is passed over: its sibling below"},
        {{115, 205}, a_, "a hidden control is passed over, and so is the frame around it"},
        {{500, 120}, b_, "top-level windows hold their area"},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.at), c.expected) << c.what;

    // A click in the frame toggles the check box below it.
    using K = InputEvent::Kind;
    user::headless_push_event(mouse(K::button_down, 160, 115));
    user::headless_push_event(mouse(K::button_up, 160, 115));
    pump();
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetFocus(), check);
}

// While a modal dialog runs its owner is disabled: a press on the owner makes the dialog active
// again and reaches nothing in the owner; keys go to the dialog, never to the disabled owner.
TEST_F(InputTest, DisabledOwnerHandsClicksAndKeysToItsDialog) {
    const HWND dialog = CreateWindowExA(0, "Mouse", "D", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 300, 100, 80, a_, 0, 0, nullptr);
    ASSERT_TRUE(dialog);
    EnableWindow(a_, FALSE);
    SetActiveWindow(a_);  // as a desktop or a closing box may leave it
    EXPECT_EQ(SetFocus(a_), 0u);
    EXPECT_NE(GetFocus(), a_) << "a disabled window never takes the focus";
    pump();
    g_mouse.clear();
    using K = InputEvent::Kind;
    user::headless_push_event(mouse(K::button_down, 110, 120));
    user::headless_push_event(mouse(K::button_up, 110, 120));
    InputEvent key;
    key.kind = K::key_down;
    key.virtual_key = VK_F2;
    user::headless_push_event(key);
    pump();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(g_mouse, std::vector<std::string>{"D key " + std::to_string(VK_F2)});
}

}  // namespace
