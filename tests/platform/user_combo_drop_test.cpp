// The drop-down list of a combo box on a desktop: a press on the combo box shows its list below it
// as a window that does not take the keyboard; the mouse and the keys pick from it (the selection
// and CBN_SELCHANGE), Esc and a press outside close it without a pick, the wheel scrolls it. Each
// way ends with CBN_CLOSEUP and no list left. Headless, dropping down only changes the state.
#include <memory>
#include <string>
#include <vector>

#include "platform/support/interactive_backend.h"
#include "user_fixture.h"

namespace {

using user::InputEvent;
using K = InputEvent::Kind;

constexpr int kCombo = 300;
std::vector<std::string> g_notes;

LRESULT parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && LOWORD(wp) == kCombo) {
        switch (HIWORD(wp)) {
        case CBN_DROPDOWN: g_notes.push_back("dropdown"); break;
        case CBN_SELCHANGE: g_notes.push_back("selchange"); break;
        case CBN_SELENDOK: g_notes.push_back("selendok"); break;
        case CBN_SELENDCANCEL: g_notes.push_back("selendcancel"); break;
        case CBN_CLOSEUP: g_notes.push_back("closeup"); break;
        default: break;
        }
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

InputEvent mouse(K kind, POINT p, int wheel = 0) {
    InputEvent e;
    e.kind = kind;
    e.point = p;
    e.button = 1;
    e.wheel_delta = wheel;
    return e;
}

// A popup window at (100, 100) with a drop-down list of 20 items made 100 pixels high, the
// second item selected.
HWND make_combo(HWND& top) {
    register_test_class("ComboParent", parent_proc);
    top = CreateWindowExA(0, "ComboParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, 0, 0, 0, nullptr);
    const HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 100, top,
                                       static_cast<HMENU>(kCombo), 0, nullptr);
    for (int i = 0; i < 20; ++i)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i + 10)).c_str()));
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    pump();
    g_notes.clear();
    return combo;
}

class ComboDropTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        auto b = std::make_unique<InteractiveBackend>();
        desktop_ = b.get();
        user::set_backend(std::move(b));
        combo_ = make_combo(top_);
        GetWindowRect(combo_, &field_);
        item_height_ = static_cast<int>(SendMessageA(combo_, CB_GETITEMHEIGHT, 0, 0));
    }
    void TearDown() override {
        UserTest::TearDown();
        user::set_backend(user::make_headless_backend());
    }
    void run(const std::vector<InputEvent>& events) {
        g_notes.clear();
        desktop_->shown.clear();
        for (const InputEvent& e : events) desktop_->events.push_back(e);
        pump();
    }
    POINT arrow() const { return POINT{field_.right - 8, (field_.top + field_.bottom) / 2}; }
    // The middle of a row of the list (rows counted from its top as it shows), below its border.
    POINT row(int shown_row) const {
        return POINT{field_.left + 30, field_.bottom + 1 + shown_row * item_height_ + item_height_ / 2};
    }
    LRESULT selection() const { return SendMessageA(combo_, CB_GETCURSEL, 0, 0); }
    void expect_closed(const std::string& what) const {
        EXPECT_EQ(FindWindowA("ComboLBox", nullptr), 0u) << what;
        EXPECT_EQ(GetCapture(), 0u) << what;
        EXPECT_FALSE(SendMessageA(combo_, CB_GETDROPPEDSTATE, 0, 0)) << what;
    }

    InteractiveBackend* desktop_ = nullptr;
    HWND top_ = 0, combo_ = 0;
    RECT field_{};
    int item_height_ = 0;
};

TEST_F(ComboDropTest, PressShowsTheListBelowAndAReleaseOnAnItemPicksIt) {
    run({mouse(K::button_down, arrow()), mouse(K::button_up, arrow()), mouse(K::mouse_move, row(3)),
         mouse(K::button_down, row(3)), mouse(K::button_up, row(3))});
    ASSERT_EQ(desktop_->shown.size(), 1u);
    const auto& list = desktop_->shown[0];
    EXPECT_EQ(list.window_class, "ComboLBox");
    EXPECT_FALSE(list.activated) << "the list leaves the keyboard with the dialog";
    EXPECT_EQ(list.rect.left, field_.left);
    EXPECT_EQ(list.rect.top, field_.bottom);
    EXPECT_EQ(list.rect.right - list.rect.left, field_.right - field_.left);
    EXPECT_EQ(list.rect.bottom - list.rect.top, 100 - (field_.bottom - field_.top) + 2) << "the rest of the height, and a border";
    EXPECT_EQ(selection(), 3);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"dropdown", "selchange", "selendok", "closeup"}));
    expect_closed("picked by the mouse");
}

TEST_F(ComboDropTest, KeysMoveAndPickEscAndPressesOutsideClose) {
    struct Case {
        const char* what;
        std::vector<int> keys;  // after F4 opened the list
        LRESULT selection;
        bool picked;
    };
    const Case cases[] = {
        {"Down twice and Enter", {VK_DOWN, VK_DOWN, VK_RETURN}, 3, true},
        {"End scrolls to the last item, F4 picks it", {VK_END, VK_F4}, 19, true},
        {"Home, then Esc closes without a pick", {VK_HOME, VK_ESCAPE}, 1, false},
    };
    for (const Case& c : cases) {
        SendMessageA(combo_, CB_SETCURSEL, 1, 0);
        SetFocus(combo_);
        std::vector<InputEvent> events;
        auto press = [&](int vk) {
            InputEvent e;
            e.kind = K::key_down;
            e.virtual_key = vk;
            events.push_back(e);
            e.kind = K::key_up;
            events.push_back(e);
        };
        press(VK_F4);
        for (int vk : c.keys) press(vk);
        run(events);
        EXPECT_EQ(selection(), c.selection) << c.what;
        const std::vector<std::string> notes =
            c.picked ? std::vector<std::string>{"dropdown", "selchange", "selendok", "closeup"}
                     : std::vector<std::string>{"dropdown", "selendcancel", "closeup"};
        EXPECT_EQ(g_notes, notes) << c.what;
        expect_closed(c.what);
    }
    // A press outside the list closes it; the selection stays.
    run({mouse(K::button_down, arrow()), mouse(K::button_up, arrow()), mouse(K::button_down, POINT{380, 280}),
         mouse(K::button_up, POINT{380, 280})});
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"dropdown", "selendcancel", "closeup"}));
    expect_closed("a press outside");
}

TEST_F(ComboDropTest, TheWheelAndTheScrollBarScrollTheRowsThatAPressPicksFrom) {
    const int list_bottom = field_.bottom + 100 - (field_.bottom - field_.top) + 2;
    // The scroll bar's lower arrow, a point of its track, and its bottom, where a drag ends.
    const POINT lower_arrow{field_.right - 9, list_bottom - 9}, track{field_.right - 9, field_.bottom + 20},
        bottom{field_.right - 9, list_bottom - 3};
    struct Case {
        const char* what;
        std::vector<InputEvent> scroll;
        LRESULT picked;  // from the top row as it then shows
    };
    const Case cases[] = {
        // A notch towards the person scrolls three rows.
        {"the wheel", {mouse(K::wheel, row(1), -WHEEL_DELTA)}, 3},
        {"the lower arrow of the scroll bar", {mouse(K::button_down, lower_arrow), mouse(K::button_up, lower_arrow)}, 1},
        {"the track dragged to its end: the last rows show",
         {mouse(K::button_down, track), mouse(K::mouse_move, bottom), mouse(K::button_up, bottom)},
         20 - (100 - (field_.bottom - field_.top)) / item_height_},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events{mouse(K::button_down, arrow()), mouse(K::button_up, arrow())};
        events.insert(events.end(), c.scroll.begin(), c.scroll.end());
        for (const InputEvent& e : {mouse(K::mouse_move, row(0)), mouse(K::button_down, row(0)), mouse(K::button_up, row(0))})
            events.push_back(e);
        run(events);
        EXPECT_EQ(selection(), c.picked) << c.what;
        expect_closed(c.what);
    }
}

class ComboHeadlessTest : public UserTest {};

TEST_F(ComboHeadlessTest, DroppingDownOnlyChangesTheState) {
    HWND top = 0;
    const HWND combo = make_combo(top);
    EXPECT_TRUE(SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0));
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(FindWindowA("ComboLBox", nullptr), 0u);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"dropdown", "closeup"}));
}

}  // namespace
