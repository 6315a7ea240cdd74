// What the boxes of check boxes and radio buttons show: the check mark (grey in the third state),
// the dot, and the looks of a pressed and of a disabled control.
#include "user_fixture.h"

namespace {

class ButtonTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        register_test_class("ButtonParent", DefWindowProcA);
        parent_ = CreateWindowExA(0, "ButtonParent", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    }
    HWND parent_ = 0;
};

TEST_F(ButtonTest, TheCheckBoxShowsItsStateInItsBox) {
    const COLORREF white = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
    const COLORREF black = GetSysColor(COLOR_WINDOWTEXT), grey = GetSysColor(COLOR_BTNSHADOW);
    struct Case {
        const char* what;
        DWORD style;
        int check;
        bool pushed;
        COLORREF mark, inside, frame;  // a pixel of the mark's stroke, of the box's inside, the frame
    };
    const Case cases[] = {
        {"clear", BS_AUTOCHECKBOX, BST_UNCHECKED, false, white, white, black},
        {"ticked", BS_AUTOCHECKBOX, BST_CHECKED, false, black, white, black},
        {"third state", BS_AUTO3STATE, BST_INDETERMINATE, false, grey, face, black},
        {"pressed", BS_AUTOCHECKBOX, BST_CHECKED, true, black, face, black},
        {"disabled", BS_AUTOCHECKBOX | WS_DISABLED, BST_CHECKED, false, grey, face, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND b = CreateWindowExA(0, "Button", "Triggers", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 100, 21, parent_,
                                       static_cast<HMENU>(100), 0, nullptr);
        SendMessageA(b, BM_SETCHECK, static_cast<WPARAM>(c.check), 0);
        SendMessageA(b, BM_SETSTATE, c.pushed, 0);
        pump();
        // The 13-pixel box stands in the middle of the height, the mark 3 pixels inside it.
        const int top = (21 - 13) / 2, x0 = 3, y0 = top + 3;
        EXPECT_EQ(client_pixel(b, x0 + 6, y0), c.mark) << "top of the long stroke";
        EXPECT_EQ(client_pixel(b, x0 + 2, y0 + 6), c.mark) << "foot of the mark";
        EXPECT_EQ(client_pixel(b, x0 + 1, y0 + 4), c.mark) << "the short stroke";
        EXPECT_EQ(client_pixel(b, x0, y0), c.inside) << "left of the long stroke";
        EXPECT_EQ(client_pixel(b, x0 + 5, y0 + 6), c.inside) << "below the long stroke";
        EXPECT_EQ(client_pixel(b, 0, top + 6), c.frame);
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, TheRadioButtonShowsItsDotGreyWhenDisabled) {
    const COLORREF white = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
    const COLORREF black = GetSysColor(COLOR_WINDOWTEXT), grey = GetSysColor(COLOR_BTNSHADOW);
    struct Case {
        DWORD style;
        int check;
        COLORREF centre, ring;  // the middle of the circle, a pixel between the dot and the edge
    };
    const Case cases[] = {
        {0, BST_UNCHECKED, white, white},
        {0, BST_CHECKED, black, white},
        {WS_DISABLED, BST_CHECKED, grey, face},
    };
    for (const Case& c : cases) {
        const HWND b = CreateWindowExA(0, "Button", "Choice", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | c.style, 10, 10,
                                       100, 21, parent_, static_cast<HMENU>(100), 0, nullptr);
        SendMessageA(b, BM_SETCHECK, static_cast<WPARAM>(c.check), 0);
        pump();
        const int top = (21 - 13) / 2;
        EXPECT_EQ(client_pixel(b, 6, top + 6), c.centre);
        EXPECT_EQ(client_pixel(b, 2, top + 6), c.ring);
        DestroyWindow(b);
    }
}

}  // namespace
