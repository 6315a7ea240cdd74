// Scroll bars as a user meets them: the arrows, the track and a thumb sized to the page and
// placed by the position; a press on an arrow or the track that repeats while held, a dragged
// thumb; the wheel; and a press on a list's bar that scrolls it without choosing an item.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/backend.h"
#include "user_fixture.h"

namespace {

using user::InputEvent;

constexpr int kList = 100;
constexpr int kRows = 10;
constexpr int kItems = 40;

std::vector<std::string> g_log;  // notifications of the list and scroll messages of the control

LRESULT parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && LOWORD(wp) == kList && HIWORD(wp) == LBN_SELCHANGE) g_log.push_back("selchange");
    if (m == WM_HSCROLL && lp) g_log.push_back("hscroll " + std::to_string(LOWORD(wp)));
    return DefWindowProcA(w, m, wp, lp);
}

void click(POINT at) {
    push_mouse(InputEvent::Kind::button_down, at);
    push_mouse(InputEvent::Kind::button_up, at);
    pump();
}

// A bar's range, page and positions.
SCROLLINFO scroll_info(HWND window, int bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &si);
    return si;
}

POINT g_release_at{};
void release(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    push_mouse(InputEvent::Kind::button_up, g_release_at);
}

class ScrollTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_log.clear();
        register_test_class("ScrollParent", parent_proc);
        top_ = CreateWindowExA(0, "ScrollParent", "Lists", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 0, nullptr);
        list_ = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 10, 10, 150, 10, top_,
                                static_cast<HMENU>(kList), 0, nullptr);
        for (int i = 0; i < kItems; ++i)
            SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
        const int item = static_cast<int>(SendMessageA(list_, LB_GETITEMHEIGHT, 0, 0));
        MoveWindow(list_, 10, 10, 150, kRows * item, TRUE);
        SendMessageA(list_, LB_SETCURSEL, 0, 0);
        SetFocus(list_);
        pump();
        GetWindowRect(list_, &bar_);
        bar_.left = bar_.right - 16;
        g_log.clear();
    }
    LRESULT top_index() const { return SendMessageA(list_, LB_GETTOPINDEX, 0, 0); }
    COLORREF bar_pixel(int x, int y) const {  // in the bar's own coordinates
        const HDC dc = GetWindowDC(list_);
        RECT r;
        GetWindowRect(list_, &r);
        const COLORREF c = GetPixel(dc, bar_.left - r.left + x, bar_.top - r.top + y);
        ReleaseDC(list_, dc);
        return c;
    }
    POINT in_bar(int x, int y) const { return POINT{bar_.left + x, bar_.top + y}; }
    int height() const { return bar_.bottom - bar_.top; }
    HWND top_ = 0, list_ = 0;
    RECT bar_{};
};

TEST_F(ScrollTest, TheThumbIsSizedToThePageAndFollowsTheTopIndex) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE), ink = GetSysColor(COLOR_BTNTEXT);
    // The track is a check of grey and white; the thumb is all face.
    auto on_thumb = [&](int y) { return bar_pixel(8, y) == face && bar_pixel(9, y) == face; };
    // The arrows: a triangle in the middle of each box.
    EXPECT_EQ(bar_pixel(7, 7), ink);
    EXPECT_EQ(bar_pixel(7, height() - 9), ink);
    // A quarter of the items show: the thumb takes a quarter of the track, at its start.
    const int track_length = height() - 32;
    auto thumb_rows = [&] {
        std::vector<int> rows;
        for (int y = 16; y < height() - 16; ++y)
            if (on_thumb(y)) rows.push_back(y);
        return rows;
    };
    std::vector<int> rows = thumb_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 17) << "under the thumb's light edge";
    EXPECT_NEAR(static_cast<int>(rows.size()), track_length / 4 - 3, 1);  // less its edges
    EXPECT_FALSE(on_thumb(height() - 17));
    // The last page: the thumb touches the lower arrow.
    SendMessageA(list_, LB_SETTOPINDEX, kItems - kRows, 0);
    pump();
    rows = thumb_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.back(), height() - 16 - 3, 1);
    EXPECT_FALSE(on_thumb(17));
    // A top index past the last page (the list allows it) leaves the thumb at the end, and
    // painting settles.
    SendMessageA(list_, LB_SETTOPINDEX, kItems - 2, 0);
    pump();
    EXPECT_FALSE(GetUpdateRect(list_, nullptr, FALSE));
    rows = thumb_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.back(), height() - 16 - 3, 1);
    // Half way.
    SendMessageA(list_, LB_SETTOPINDEX, (kItems - kRows) / 2, 0);
    pump();
    rows = thumb_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR((rows.front() + rows.back()) / 2, height() / 2, 2);
}

TEST_F(ScrollTest, ArrowsAndTrackScrollTheListWithoutChoosingAnItem) {
    click(in_bar(8, height() - 4));  // the lower arrow
    EXPECT_EQ(top_index(), 1);
    click(in_bar(8, 4));  // the upper arrow
    EXPECT_EQ(top_index(), 0);
    click(in_bar(8, height() - 20));  // the track below the thumb: a page
    EXPECT_EQ(top_index(), kRows);
    EXPECT_EQ(SendMessageA(list_, LB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(g_log.empty()) << g_log.front();
    // Held, the arrow repeats: once at the press, after 400 ms and then every 50 ms.
    SendMessageA(list_, LB_SETTOPINDEX, 0, 0);
    g_release_at = in_bar(8, height() - 4);
    push_mouse(InputEvent::Kind::button_down, g_release_at);
    SetTimer(0, 0, 1000, release);
    pump();
    EXPECT_NEAR(top_index(), 2 + (1000 - 400) / 50, 1);
    // Held on the track, the list pages until the thumb reaches the point.
    SendMessageA(list_, LB_SETTOPINDEX, 0, 0);
    g_release_at = in_bar(8, height() - 17);
    push_mouse(InputEvent::Kind::button_down, g_release_at);
    SetTimer(0, 0, 2000, release);
    pump();
    EXPECT_EQ(top_index(), kItems - kRows);
}

LRESULT g_top_while_dragged = -1;

TEST_F(ScrollTest, TheDraggedThumbMovesTheListAndTheWheelScrollsIt) {
    // Taken near its top, the thumb is dragged half way, looked at, and then past the end.
    static HWND list;
    static POINT end;
    list = list_;
    end = in_bar(8, height() + 40);
    // The thumb is a quarter of the track: half of the rest of the track is the middle.
    const int half_way = (height() - 32) * 3 / 8;
    push_mouse(InputEvent::Kind::button_down, in_bar(8, 20));
    push_mouse(InputEvent::Kind::mouse_move, in_bar(8, 20 + half_way));
    SetTimer(0, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(0, id);
        g_top_while_dragged = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
        push_mouse(InputEvent::Kind::mouse_move, end);
        push_mouse(InputEvent::Kind::button_up, end);
    });
    pump();
    EXPECT_NEAR(g_top_while_dragged, (kItems - kRows) / 2, 1) << "the list follows while the thumb is dragged";
    EXPECT_EQ(top_index(), kItems - kRows);
    EXPECT_EQ(SendMessageA(list_, LB_GETCURSEL, 0, 0), 0);
    // A notch of the wheel towards the user scrolls three rows down; away, three up.
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::wheel;
    wheel.point = in_bar(-40, 20);
    wheel.wheel_delta = WHEEL_DELTA;
    user::headless_push_event(wheel);
    pump();
    EXPECT_EQ(top_index(), kItems - kRows - 3);
    wheel.wheel_delta = -2 * WHEEL_DELTA;
    user::headless_push_event(wheel);
    pump();
    EXPECT_EQ(top_index(), kItems - kRows);
}

TEST_F(ScrollTest, TheScrollBarControlTellsItsParent) {
    const HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 200, 200, 16, top_,
                                     static_cast<HMENU>(101), 0, nullptr);
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    pump();
    RECT r;
    GetWindowRect(bar, &r);
    EXPECT_EQ(client_pixel(bar, 17, 8), GetSysColor(COLOR_BTNFACE)) << "the thumb at the start";
    click(POINT{r.right - 30, r.top + 8});
    click(POINT{r.left + 4, r.top + 8});
    const std::vector<std::string> expected{"hscroll " + std::to_string(SB_PAGEDOWN), "hscroll " + std::to_string(SB_ENDSCROLL),
                                            "hscroll " + std::to_string(SB_LINEUP), "hscroll " + std::to_string(SB_ENDSCROLL)};
    EXPECT_EQ(g_log, expected);
}

TEST_F(ScrollTest, AComboBoxsScrollBarStyleIsItsLists) {
    // Templates give drop-down combo boxes WS_VSCROLL for their list: the field has no bar, so
    // that nothing stands beside its arrow.
    const HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 10, 200,
                                       120, 100, top_, static_cast<HMENU>(102), 0, nullptr);
    pump();
    RECT window, client;
    GetWindowRect(combo, &window);
    GetClientRect(combo, &client);
    EXPECT_EQ(client.right, window.right - window.left);
    EXPECT_EQ(GetWindowLongPtrA(combo, GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(ScrollTest, AMultiLineEditsBarFollowsItsLines) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    text += "last";
    const HWND edit = CreateWindowExA(0, "Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 170, 10,
                                      100, 60, top_, static_cast<HMENU>(103), 0, nullptr);
    pump();
    SCROLLINFO si = scroll_info(edit, SB_VERT);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 20);
    const int rows = static_cast<int>(si.nPage);
    EXPECT_GT(rows, 1);
    EXPECT_LT(rows, 10);
    // The bar's lower arrow scrolls a line; the page below the thumb a page.
    RECT r;
    GetWindowRect(edit, &r);
    click(POINT{r.right - 8, r.bottom - 4});
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    GetScrollInfo(edit, SB_VERT, &si);
    EXPECT_EQ(si.nPos, 1);
    click(POINT{r.right - 8, r.bottom - 20});
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1 + rows);
    // A text that fits keeps the bar, with nothing to scroll.
    SetWindowTextA(edit, "short");
    pump();
    EXPECT_NE(GetWindowLongPtrA(edit, GWL_STYLE) & WS_VSCROLL, 0);
    GetScrollInfo(edit, SB_VERT, &si);
    EXPECT_EQ(si.nMax, 0);
}


TEST_F(ScrollTest, AMultiLineEditsHorizontalBarFollowsItsWidestLine) {
    const char* long_line = "a line far too long for the edit to show at once";
    const std::string text = std::string("short\r\n") + long_line + "\r\nend";
    const HWND edit = CreateWindowExA(0, "Edit", text.c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL, 170, 10,
                                      100, 80, top_, static_cast<HMENU>(103), 0, nullptr);
    pump();
    const HDC dc = GetDC(edit);
    SIZE widest{};
    GetTextExtentPoint32A(dc, long_line, static_cast<int>(std::strlen(long_line)), &widest);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    ReleaseDC(edit, dc);
    RECT format{};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int page = format.right - format.left, last = widest.cx - page;
    ASSERT_GT(last, 0);
    SCROLLINFO si{};
    auto horizontal = [&] {
        pump();
        return si = scroll_info(edit, SB_HORZ);
    };
    horizontal();
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, widest.cx - 1);
    EXPECT_EQ(static_cast<int>(si.nPage), page);
    EXPECT_EQ(si.nPos, 0);
    // The bar's arrow moves a character's width, the track a page; the thumb to where it is let go.
    RECT r;
    GetWindowRect(edit, &r);
    click(POINT{r.right - 16 - 4, r.bottom - 8});
    EXPECT_EQ(horizontal().nPos, tm.tmAveCharWidth);
    click(POINT{r.left + 4, r.bottom - 8});
    EXPECT_EQ(horizontal().nPos, 0);
    SendMessageA(edit, WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(horizontal().nPos, std::min(page, last));
    SendMessageA(edit, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
    EXPECT_EQ(horizontal().nPos, 7);
    // Scrolled, a click finds the character under it; the caret at the long line's end brings it in.
    SendMessageA(edit, WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(horizontal().nPos, last);
    const int row = static_cast<int>(tm.tmHeight) + static_cast<int>(tm.tmHeight) / 2;
    SendMessageA(edit, WM_LBUTTONDOWN, 0, MAKELPARAM(format.left + page - 1, row));
    DWORD start = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(start, 7 + std::strlen(long_line)) << "the end of the long line";
    SendMessageA(edit, EM_SETSEL, 7, 7);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(horizontal().nPos, 0);
    const std::size_t end = 7 + std::strlen(long_line);
    SendMessageA(edit, EM_SETSEL, end, end);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(horizontal().nPos, last);
    // A text that fits keeps the bar, with nothing to scroll.
    SetWindowTextA(edit, "short");
    horizontal();
    EXPECT_NE(GetWindowLongPtrA(edit, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(si.nPos, 0);
    EXPECT_LT(si.nMax, page);
}

// An MDI client's bars, against the children it holds.
class MdiScrollTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        register_test_class("MdiFrame", DefWindowProcA);
        register_test_class("MdiChild", DefMDIChildProcA);
        const MdiWindows w = make_mdi_windows("MdiFrame", SIZE{400, 300}, SIZE{300, 200}, "MdiChild", RECT{10, 10, 100, 80});
        frame_ = w.frame;
        client_ = w.client;
        child_ = w.child;
        pump();
    }
    DWORD bars() const { return static_cast<DWORD>(GetWindowLongPtrA(client_, GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL); }
    // Whether the arrow at the start of a bar is drawn where the bar stands when shown.
    bool arrow_drawn(int bar) const {
        RECT c;
        GetClientRect(client_, &c);
        const HDC dc = GetWindowDC(client_);
        const COLORREF ink = bar == SB_HORZ ? GetPixel(dc, 7, c.bottom + 7) : GetPixel(dc, c.right + 7, 7);
        ReleaseDC(client_, dc);
        return ink == GetSysColor(COLOR_BTNTEXT);
    }
    RECT child_place() const {  // in the client's coordinates
        RECT r;
        GetWindowRect(child_, &r);
        MapWindowPoints(0, client_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    HWND frame_ = 0, client_ = 0, child_ = 0;
};

TEST_F(MdiScrollTest, ABarShowsOnlyWhileAChildLiesOutside) {
    EXPECT_EQ(bars(), 0u) << "the children fit: the bars the style allows stay hidden";
    EXPECT_FALSE(arrow_drawn(SB_HORZ));
    RECT c;
    GetClientRect(client_, &c);
    EXPECT_EQ(c.right, 300);
    // Partly out to the right: the horizontal bar covers the client area and the child.
    SetWindowPos(child_, 0, 250, 10, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(bars(), static_cast<DWORD>(WS_HSCROLL));
    EXPECT_TRUE(arrow_drawn(SB_HORZ));
    SCROLLINFO si = scroll_info(client_, SB_HORZ);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 349);
    EXPECT_EQ(si.nPage, 300u);
    EXPECT_EQ(si.nPos, 0);
    // Partly out above and to the left as well: both bars, the thumbs where the client area is.
    SetWindowPos(child_, 0, -30, -20, 400, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(bars(), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
    si = scroll_info(client_, SB_VERT);
    EXPECT_EQ(si.nMin, -20);
    EXPECT_EQ(si.nPos, 0);
    // Maximised, the child fills the client area: no bar.
    ShowWindow(child_, SW_SHOWMAXIMIZED);
    pump();
    EXPECT_EQ(bars(), 0u);
    ShowWindow(child_, SW_RESTORE);
    pump();
    EXPECT_EQ(bars(), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
    // Back inside, the bars go.
    SetWindowPos(child_, 0, 10, 10, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(bars(), 0u);
}

TEST_F(MdiScrollTest, AClientMadeSmallerThanItsChildShowsBothBars) {
    SetWindowPos(child_, 0, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(bars(), 0u);
    MoveWindow(client_, 0, 0, 200, 150, TRUE);
    pump();
    EXPECT_EQ(bars(), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
    MoveWindow(client_, 0, 0, 300, 200, TRUE);
    pump();
    EXPECT_EQ(bars(), 0u);
}

TEST_F(MdiScrollTest, TheArrowsMoveTheChildrenUntilTheyFit) {
    SetWindowPos(child_, 0, 250, 10, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    ASSERT_EQ(bars(), static_cast<DWORD>(WS_HSCROLL));
    RECT bar;
    GetWindowRect(client_, &bar);
    const POINT right_arrow{bar.right - 8, bar.bottom - 8};
    click(right_arrow);
    EXPECT_EQ(child_place().left, 250 - 16);
    EXPECT_EQ(bars(), static_cast<DWORD>(WS_HSCROLL));
    for (int i = 0; i < 8 && bars(); ++i) click(right_arrow);
    EXPECT_EQ(bars(), 0u) << "once the child fits the bar goes";
    EXPECT_LE(child_place().right, 300);
    EXPECT_GT(child_place().right, 300 - 16);
}

bool g_thumb_left_start = true;

TEST_F(MdiScrollTest, TheDraggedThumbIsDrawnWhereItIsAndMovesTheChildrenWhenLetGo) {
    SetWindowPos(child_, 0, 250, 10, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    ASSERT_EQ(bars(), static_cast<DWORD>(WS_HSCROLL));
    // The range is 350 pixels, the page 300: the thumb takes 268 * 300 / 350 of the track and
    // has 39 pixels to go for the 50 positions.
    static HWND client;
    static POINT end;
    client = client_;
    RECT r;
    GetWindowRect(client_, &r);
    const int y = r.bottom - 8;
    end = POINT{r.left + 100 + 39, y};
    push_mouse(InputEvent::Kind::button_down, POINT{r.left + 100, y});
    push_mouse(InputEvent::Kind::mouse_move, end);
    SetTimer(0, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(0, id);
        UpdateWindow(client);
        RECT c;
        GetClientRect(client, &c);
        const HDC dc = GetWindowDC(client);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        g_thumb_left_start = GetPixel(dc, 18, c.bottom + 8) == face && GetPixel(dc, 19, c.bottom + 8) == face;
        ReleaseDC(client, dc);
        push_mouse(InputEvent::Kind::button_up, end);
    });
    pump();
    EXPECT_FALSE(g_thumb_left_start) << "while dragged, the thumb is drawn where the mouse took it";
    EXPECT_EQ(child_place().left, 250 - 50);
    EXPECT_EQ(bars(), 0u) << "the child fits";
}

TEST(ScrollDefaults, AWindowsBarsStartAtZeroToAHundredAControlsEmpty) {
    platform_user_reset();
    register_test_class("PlainBars", DefWindowProcA);
    const HWND w = CreateWindowExA(0, "PlainBars", "", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr);
    const HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, 100, 16, w, 0, 0, nullptr);
    pump();
    int min = -1, max = -1;
    GetScrollRange(w, SB_VERT, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    EXPECT_NE(GetWindowLongPtrA(w, GWL_STYLE) & WS_VSCROLL, 0) << "never set, the bar shows";
    GetScrollRange(bar, SB_CTL, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    // An empty range hides a window's bar.
    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE) & WS_VSCROLL, 0);
    platform_user_reset();
}

}  // namespace
