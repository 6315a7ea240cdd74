// Menus picked by a person: Alt and a mnemonic or a press on the menu bar open it, the arrow
// keys, Enter, mnemonics and Esc move in it (a mnemonic shared by two items selects them in turn
// and picks neither), a release on an item picks it. The owner gets
// WM_COMMAND for the pick (nothing for a grayed item or a cancelled menu) and stays active while
// the popups show.
#include <string>
#include <vector>

#include "platform/user/backend.h"
#include "platform/user/internal.h"
#include "user_fixture.h"

namespace {

using user::InputEvent;
using K = InputEvent::Kind;

constexpr UINT kNew = 101, kOpen = 102, kExit = 103, kCopy = 201, kPaste = 202, kPrint = 203;

std::vector<UINT> g_commands;
bool g_popup_seen = false;
bool g_owner_stayed_active = true;

LRESULT frame_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) {
        g_commands.push_back(LOWORD(wp));
        return 0;
    }
    if (m == WM_MENUSELECT && HIWORD(wp) != 0xFFFF) {
        if (FindWindowA("#32768", nullptr)) g_popup_seen = true;
        if (GetActiveWindow() != w) g_owner_stayed_active = false;
    }
    return DefWindowProcA(w, m, wp, lp);
}

InputEvent key(K kind, int vk) {
    InputEvent e;
    e.kind = kind;
    e.virtual_key = vk;
    return e;
}

void press(std::vector<InputEvent>& events, int vk) {
    events.push_back(key(K::key_down, vk));
    events.push_back(key(K::key_up, vk));
}

// Alt held while a letter is pressed.
void alt_letter(std::vector<InputEvent>& events, char letter) {
    events.push_back(key(K::key_down, VK_MENU));
    press(events, letter);
    events.push_back(key(K::key_up, VK_MENU));
}

InputEvent click(K kind, POINT p) {
    InputEvent e;
    e.kind = kind;
    e.point = p;
    e.button = 1;
    return e;
}

class MenuTrackTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_commands.clear();
        g_popup_seen = false;
        g_owner_stayed_active = true;
        register_test_class("MenuFrame", frame_proc);
        const HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, kNew, "&New");
        AppendMenuA(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_STRING, kExit, "E&xit");
        const HMENU edit = CreatePopupMenu();
        AppendMenuA(edit, MF_STRING | MF_GRAYED, kCopy, "&Copy");
        AppendMenuA(edit, MF_STRING, kPaste, "&Paste");
        AppendMenuA(edit, MF_STRING, kPrint, "&Print");
        bar_ = CreateMenu();
        AppendMenuA(bar_, MF_POPUP, static_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar_, MF_POPUP, static_cast<UINT_PTR>(edit), "&Edit");
        frame_ = CreateWindowExA(0, "MenuFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 400, 300, 0, bar_, 0,
                                 nullptr);
        pump();
    }
    void run(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) user::headless_push_event(e);
        pump();
    }
    // The middle of a title of the menu bar, in screen coordinates.
    POINT title(int index) {
        const HDC dc = GetWindowDC(frame_);
        const std::vector<RECT> items = user::menu_bar_item_rects(*user::find_window(frame_), dc);
        ReleaseDC(frame_, dc);
        RECT w;
        GetWindowRect(frame_, &w);
        const RECT& r = items.at(static_cast<std::size_t>(index));
        title_bottom_ = w.top + r.bottom;
        title_left_ = w.left + r.left;
        return POINT{w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2};
    }
    // The middle of a row of the popup below a title (rows above it: items, separators).
    POINT row(int items_above, int separators_above) {
        const HDC dc = GetDC(0);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        ReleaseDC(0, dc);
        const int height = tm.tmHeight + 8;
        return POINT{title_left_ + 30, title_bottom_ + 1 + items_above * height + separators_above * 8 + height / 2};
    }
    HMENU bar_ = 0;
    HWND frame_ = 0;
    int title_bottom_ = 0, title_left_ = 0;
};

TEST_F(MenuTrackTest, KeyboardPicksAndCancels) {
    struct Case {
        const char* what;
        std::vector<int> keys;  // after Alt+letter
        char letter;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"Down from the first item, Enter", {VK_DOWN, VK_RETURN}, 'F', {kOpen}},
        {"Up wraps past the top, over the separator", {VK_UP, VK_RETURN}, 'F', {kExit}},
        {"Right opens the next title; a grayed item is not picked; Esc closes", {VK_RIGHT, VK_RETURN, VK_ESCAPE}, 'F', {}},
        {"a mnemonic of one item picks it", {'X'}, 'F', {kExit}},
        {"a shared mnemonic selects the first of its items", {'P', VK_RETURN}, 'E', {kPaste}},
        {"and then the next one", {'P', 'P', VK_RETURN}, 'E', {kPrint}},
        {"and round again", {'P', 'P', 'P', VK_RETURN}, 'E', {kPaste}},
        {"Left from the first title wraps to the last", {VK_LEFT, VK_DOWN, VK_RETURN}, 'F', {kPaste}},
    };
    for (const Case& c : cases) {
        g_commands.clear();
        std::vector<InputEvent> events;
        alt_letter(events, c.letter);
        for (int k : c.keys) press(events, k);
        run(events);
        EXPECT_EQ(g_commands, c.commands) << c.what;
        EXPECT_EQ(FindWindowA("#32768", nullptr), 0u) << c.what << ": the popups are gone";
        EXPECT_EQ(GetCapture(), 0u) << c.what;
    }
    EXPECT_TRUE(g_popup_seen);
    EXPECT_TRUE(g_owner_stayed_active) << "a popup menu never becomes the active window";
}

TEST_F(MenuTrackTest, MousePressOnTitleAndReleaseOnItem) {
    const POINT file = title(0);
    const POINT exit = row(2, 1);
    run({click(K::button_down, file), click(K::button_up, file), click(K::mouse_move, exit), click(K::button_down, exit),
         click(K::button_up, exit)});
    EXPECT_EQ(g_commands, std::vector<UINT>{kExit});

    // Dragging from the title to an item picks it on release; a press outside closes the menu.
    g_commands.clear();
    const POINT open = row(1, 0);
    run({click(K::button_down, file), click(K::mouse_move, open), click(K::button_up, open)});
    EXPECT_EQ(g_commands, std::vector<UINT>{kOpen});
    g_commands.clear();
    run({click(K::button_down, file), click(K::button_up, file), click(K::button_down, POINT{300, 250}),
         click(K::button_up, POINT{300, 250})});
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(FindWindowA("#32768", nullptr), 0u);
}

}  // namespace
