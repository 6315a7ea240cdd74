// The caret and the selection on the screen: the caret functions invert pixels of any window and
// put them back, painting does not smear the caret, and the Edit control shows its caret where
// the typing goes and its selection in highlight colours while it has the focus.
#include <string>
#include <vector>

#include "user_fixture.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

LRESULT white_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) {
        paint_client_solid(w, kWhite);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

// Pixels of a client row between two columns that have the colour.
int count_in_row(HWND w, int y, int from, int to, COLORREF colour) {
    int n = 0;
    for (int x = from; x < to; ++x) n += client_pixel(w, x, y) == colour;
    return n;
}

class CaretTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        register_test_class("White", white_proc);
        parent_ = CreateWindowExA(0, "White", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 200, 0, 0, 0, nullptr);
        pump();
    }
    HWND make_edit(DWORD style, const char* text, int height = 24) {
        const HWND e = CreateWindowExA(0, "Edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, height, parent_,
                                       static_cast<HMENU>(100), 0, nullptr);
        pump();
        return e;
    }
    HWND parent_ = 0;
};

TEST_F(CaretTest, TheCaretInvertsItsRectangleAndPaintingLeavesItWhole) {
    ASSERT_TRUE(CreateCaret(parent_, 0, 2, 10));
    SetCaretPos(5, 4);
    EXPECT_EQ(client_pixel(parent_, 5, 4), kWhite) << "created hidden";
    ShowCaret(parent_);
    EXPECT_EQ(count_in_row(parent_, 8, 0, 40, kBlack), 2);
    EXPECT_EQ(client_pixel(parent_, 6, 13), kBlack);
    EXPECT_EQ(client_pixel(parent_, 5, 14), kWhite);
    // Hidden twice, it needs two shows.
    HideCaret(parent_);
    HideCaret(parent_);
    EXPECT_EQ(count_in_row(parent_, 8, 0, 40, kBlack), 0);
    ShowCaret(parent_);
    EXPECT_EQ(count_in_row(parent_, 8, 0, 40, kBlack), 0);
    ShowCaret(parent_);
    SetCaretPos(20, 4);
    EXPECT_EQ(client_pixel(parent_, 5, 8), kWhite);
    EXPECT_EQ(client_pixel(parent_, 20, 8), kBlack);
    // The window paints over the caret: it is off while the window paints and back afterwards,
    // neither lost nor inverted twice.
    InvalidateRect(parent_, nullptr, TRUE);
    UpdateWindow(parent_);
    EXPECT_EQ(count_in_row(parent_, 8, 0, 40, kBlack), 2);
    EXPECT_EQ(client_pixel(parent_, 20, 8), kBlack);
    DestroyCaret();
    EXPECT_EQ(count_in_row(parent_, 8, 0, 40, kBlack), 0);
    EXPECT_FALSE(ShowCaret(parent_));
}

TEST_F(CaretTest, TheEditsCaretStandsWhereTheTypingGoesAndOnlyWhileItHasTheFocus) {
    const HWND e = make_edit(0, "");
    SetFocus(e);
    pump();
    POINT at{};
    GetCaretPos(&at);
    EXPECT_EQ(at.x, 2);
    for (char c : std::string("mmm")) SendMessageA(e, WM_CHAR, static_cast<unsigned char>(c), 0);
    pump();
    const HDC dc = GetDC(e);
    SelectObject(dc, static_cast<HFONT>(SendMessageA(e, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, "mmm", 3, &size);
    ReleaseDC(e, dc);
    GetCaretPos(&at);
    EXPECT_EQ(at.x, 2 + size.cx);
    EXPECT_EQ(client_pixel(e, at.x, at.y + 1), kBlack);
    EXPECT_EQ(client_pixel(e, at.x + 1, at.y + 1), kWhite);
    // Home moves it to the start; the focus leaving takes it away.
    SendMessageA(e, WM_KEYDOWN, VK_END, 0);
    SendMessageA(e, WM_KEYDOWN, VK_HOME, 0);
    pump();
    EXPECT_EQ(client_pixel(e, at.x, at.y + 1), kWhite);
    EXPECT_EQ(client_pixel(e, 2, at.y + 1), kBlack);
    SetFocus(parent_);
    pump();
    EXPECT_EQ(client_pixel(e, 2, at.y + 1), kWhite);
}

TEST_F(CaretTest, TheSelectionShowsInHighlightColoursWhileTheEditHasTheFocus) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    struct Case {
        DWORD style;
        bool focused;
        bool shown;
    };
    const Case cases[] = {
        {0, true, true},
        {0, false, false},
        {ES_NOHIDESEL, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SCOPED_TRACE(c.focused);
        const HWND e = make_edit(c.style, "selected text");
        if (c.focused) SetFocus(e);
        SendMessageA(e, EM_SETSEL, 0, 8);  // "selected"
        pump();
        const int band = count_in_row(e, 4, 0, 200, highlight);
        if (c.shown) {
            EXPECT_GT(band, 30);
            EXPECT_EQ(client_pixel(e, 1, 4), kWhite) << "the band starts at the text";
            EXPECT_EQ(client_pixel(e, 150, 4), kWhite) << "and ends with the selection";
        } else {
            EXPECT_EQ(band, 0);
        }
        DestroyWindow(e);
        SetFocus(parent_);
        pump();
    }
}

TEST_F(CaretTest, TheCaretStaysInsideTheFieldAndOnItsLine) {
    // A text longer than the field: the end is scrolled into view with the caret.
    const HWND single = make_edit(0, "/a/rather/long/path/to/a/model/file/that/does/not/fit.pdm");
    SetFocus(single);
    SendMessageA(single, EM_SETSEL, 0, -1);
    pump();
    POINT at{};
    GetCaretPos(&at);
    EXPECT_GT(at.x, 100);
    EXPECT_LT(at.x, 200);
    SendMessageA(single, WM_KEYDOWN, VK_HOME, 0);
    pump();
    GetCaretPos(&at);
    EXPECT_EQ(at.x, 2);
    DestroyWindow(single);

    // In a multi-line edit two lines high the caret goes down a line with the text, and the
    // lines scroll to keep it in view.
    const HWND multi = make_edit(ES_MULTILINE, "one\r\ntwo\r\nthree\r\nfour", 40);
    SetFocus(multi);
    SendMessageA(multi, EM_SETSEL, 5, 5);  // after the "t" of "two"
    pump();
    GetCaretPos(&at);
    const int line = at.y - 1;
    EXPECT_GT(line, 8);
    SendMessageA(multi, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(multi, WM_KEYDOWN, VK_DOWN, 0);
    pump();
    GetCaretPos(&at);
    EXPECT_LT(at.y + line, 40);
    EXPECT_EQ(SendMessageA(multi, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
    // The wheel scrolls the lines without moving the caret's character.
    SendMessageA(multi, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
    EXPECT_EQ(SendMessageA(multi, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(SendMessageA(multi, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 3);
}

}  // namespace
