// Text view: line splitting and measuring on append, selections (set, extend, inverted on screen),
// editing through the selection and the clipboard, scroll ranges and scrolling.
#include <string>
#include <vector>

#include "framework/window/support/win_env.h"
#include "framework/window/textview.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

// Puts texts into a text view, selects, edits and scrolls them, and compares the fields of the
// view's record with positions worked out by hand. Offsets count characters from 0, with a CR LF
// pair as two. A selection runs from its start to its end inclusive, and an end one below the
// start means an empty selection, a caret. The record belongs to the window, so whatever replaces
// the view has to fetch the record again, as fresh() does.
class TextViewTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        parent = plain_window("ViewParent", WS_POPUP, 600, 400);
        ASSERT_TRUE(textview_register_class(PLATFORM_INSTANCE));
        fresh();
    }

    // A new, empty view in place of the one before.
    void fresh() {
        // The old view goes first, and with it the record that r pointed to until now.
        if (view) DestroyWindow(view);
        view = CreateWindowA(TEXTVIEW_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200, parent, 0, PLATFORM_INSTANCE,
                             nullptr);
        ASSERT_NE(view, 0u);
        r = textview_record(view);
        ASSERT_NE(r, nullptr);
    }

    // Resizes the view so that exactly that many rows are visible.
    void show_rows(int rows) {
        // Three pixels come on top of the rows: 10 rows of 16 pixels need a height of 163.
        MoveWindow(view, 0, 0, 400, 3 + rows * r->row_height, TRUE);
        ASSERT_EQ(r->visible_rows, rows);
    }

    // An empty view may have no text block at all; the empty literal stands in for it, and the
    // length is then 0.
    std::string text() const { return std::string(r->text ? r->text : "", textview_text_length(r)); }
    std::vector<int> offsets() const {
        std::vector<int> v;
        for (int i = 0; i < r->count; ++i) v.push_back(r->lines[i].offset);
        return v;
    }
    static std::string lines(int n) {
        std::string s;
        // The break goes between lines and not after the last, so lines(3) makes exactly three
        // lines and the text does not end in an empty one.
        for (int i = 0; i < n; ++i) s += (i ? "\r\n" : "") + std::string("line ") + std::to_string(i);
        return s;
    }

    HWND parent = 0;
    HWND view = 0;
    TextViewRecord* r = nullptr;
};

TEST_F(TextViewTest, AppendSplitsLinesAtCrLfOnly) {
    // The pieces are appended one after the other; offsets are the starts of the lines, and
    // last_length counts the characters after the last break.
    struct Case {
        std::vector<const char*> pieces;
        std::vector<int> offsets;
        int last_length;
    };
    // In "\r\r\n\n" the first CR is a plain character, the pair at 1 and 2 ends the line, and the
    // second line starts at 3 with the lone LF as its one character.
    const Case cases[] = {
        {{"A\r\nB"}, {0, 3}, 1},
        {{"\r\n"}, {0, 2}, 0},
        {{"A\nB\rC"}, {0}, 5},             // lone LF and CR are characters
        {{"AB\r", "\nC"}, {0, 4}, 1},      // the pair may arrive in two appends
        {{"\r\r\n\n"}, {0, 3}, 1},
        {{"", "x"}, {0}, 1},
    };
    for (const Case& c : cases) {
        fresh();
        for (const char* piece : c.pieces) EXPECT_EQ(textview_append(view, piece), 1);
        EXPECT_EQ(offsets(), c.offsets) << c.pieces[0];
        EXPECT_EQ(r->last_line_length, c.last_length) << c.pieces[0];
    }
}

TEST_F(TextViewTest, LinesAreMeasuredWithoutTheirBreak) {
    textview_append(view, "\r\nWWWW\r\nW\tW\r\nW");
    ASSERT_EQ(r->count, 4);
    EXPECT_EQ(r->lines[0].width, 0) << "a line holding only the break";
    EXPECT_GT(r->lines[1].width, 0);
    EXPECT_GT(r->lines[2].width, r->lines[3].width * 2) << "the tab jumps to a stop";
    EXPECT_GT(r->lines[3].width, 0) << "the unfinished last line is measured";
    int widest = 0;
    // The widest line is looked for over all lines, the unfinished last one included, since the
    // record has to count that one too.
    for (int i = 0; i < r->count; ++i) widest = std::max(widest, r->lines[i].width);
    EXPECT_EQ(r->widest, widest);
    EXPECT_EQ(text(), "\r\nWWWW\r\nW\tW\r\nW");
}

TEST_F(TextViewTest, BlocksGrowForLongTexts) {
    const std::string many = lines(3000);
    EXPECT_EQ(textview_append(view, many.c_str()), 1);
    EXPECT_EQ(r->count, 3000);
    EXPECT_EQ(text(), many);
    // Each line takes at least 8 bytes in the block, so 3000 lines need 24000.
    EXPECT_GE(GlobalSize(r->line_block), 8u * 3000);
}

TEST_F(TextViewTest, SetSelectionBounds) {
    // Twelve characters: a to h at 0 to 7, the break at 8 and 9, i and j at 10 and 11. The second
    // line therefore starts at 10.
    textview_append(view, "abcdefgh\r\nij");
    struct Case {
        int a, b, answer, start, end, start_line, end_line;
    };
    // An end of -1, or one past the text, becomes 11, the last character. A start of 12 is still
    // allowed as the caret behind the text; 13 is refused.
    const Case cases[] = {
        {5, 4, 1, 5, 4, 0, 0},      // a caret at 5
        {5, 3, 0, -1, -1, 0, 0},    // end before start - 1: refused
        {-1, 4, 0, -1, -1, 0, 0},
        {13, -1, 0, -1, -1, 0, 0},  // beyond the text
        {2, -1, 1, 2, 11, 0, 1},    // to the end
        {0, 50, 1, 0, 11, 0, 1},
        {10, 10, 1, 10, 10, 1, 1},
        {12, 11, 1, 12, 11, 1, 1},  // a caret at the very end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textview_set_selection(view, c.a, c.b), c.answer) << c.a << "," << c.b;
        // A refused call does not keep the former selection: start and anchor both drop to -1.
        EXPECT_EQ(r->sel_start, c.start) << c.a << "," << c.b;
        EXPECT_EQ(r->anchor, c.start) << c.a << "," << c.b;
        // After a refusal only the start and the anchor are given, so the end and the lines are
        // compared for accepted calls alone.
        if (c.answer) {
            EXPECT_EQ(r->sel_end, c.end) << c.a << "," << c.b;
            EXPECT_EQ(r->start_line, c.start_line) << c.a << "," << c.b;
            EXPECT_EQ(r->end_line, c.end_line) << c.a << "," << c.b;
        }
    }
}

TEST_F(TextViewTest, SelectionIsInvertedOnScreenWithTheFocus) {
    textview_append(view, "abcdefgh");
    UpdateWindow(view);
    // The test looks at the selection of a view that has the focus, so it is given before anything
    // is selected.
    SetFocus(view);
    const int y = r->rows[0].top + r->row_height / 2;
    auto pixel = [&](int x) {
        const HDC dc = GetDC(view);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(view, dc);
        return c;
    };
    // Lies right of the eight letters; kept to show that the inversion stops at the end of the
    // text.
    const COLORREF beyond = pixel(300);
    ASSERT_EQ(textview_set_selection(view, 0, -1), 1);
    EXPECT_GT(r->end_x, r->start_x);
    EXPECT_EQ(pixel(300), beyond) << "nothing past the line";
    // start_x and end_x count from the start of the line, so the scroll offset is taken off to get
    // a window position. With the view at its left end the offset is -3, which moves the point 3
    // pixels to the right.
    const int mid = (r->start_x + r->end_x) / 2 - r->offset;
    const COLORREF inverted = pixel(mid);
    // Inverting the same span once more would restore the plain pixels, so the old selection has
    // to be taken off the screen before the new one is drawn.
    textview_set_selection(view, 0, -1);  // un-inverted, then inverted again
    EXPECT_EQ(pixel(mid), inverted);
    textview_set_selection(view, 8, 7);   // a caret: the span is un-inverted
    EXPECT_NE(pixel(mid), inverted);
    EXPECT_EQ(r->caret_shown, 1);
}

TEST_F(TextViewTest, ExtendSelectionAroundTheAnchor) {
    textview_append(view, "0123456789");
    // A caret at 4, which becomes the fixed anchor of the steps below.
    textview_set_selection(view, 4, 3);
    struct Step {
        int to, start, end;
    };
    // Beyond the anchor the selection runs from 4 to one before the target, so 7 gives 4 to 6.
    // Before the anchor it runs from the target to 3, so 1 gives 1 to 3. The steps build on each
    // other.
    const Step steps[] = {
        {7, 4, 6},  // after the anchor
        {9, 4, 8},
        {6, 4, 5},  // shrinking back
        {1, 1, 3},  // jumps to the other side
        {0, 0, 3},
        {4, 4, 3},  // back at the anchor: empty
        {4, 4, 3},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(textview_extend_selection(view, s.to, 0, s.to * 7), 1);
        EXPECT_EQ(r->sel_start, s.start) << "to " << s.to;
        EXPECT_EQ(r->sel_end, s.end) << "to " << s.to;
        // Extending moves either end but not the anchor; if it moved, the next step would turn
        // around the wrong place.
        EXPECT_EQ(r->anchor, 4);
    }
}

TEST_F(TextViewTest, ReplacingThreeLinesKeepsTheLinesAfter) {
    textview_append(view, "first\r\nsecond line\r\nthird\r\nWWWWWWWWWW\r\nlast");
    // Measured before the edit, because these two lines move up to indexes 1 and 2 and have to
    // keep their widths.
    const int width3 = r->lines[3].width, width4 = r->lines[4].width;
    // From offset 2 of the first line to the "r" of "third".
    ASSERT_EQ(textview_set_selection(view, 2, 22), 1);
    ASSERT_EQ(r->start_line, 0);
    ASSERT_EQ(r->end_line, 2);
    // Takes out 21 characters, 2 to 22, and puts in 2, so all that follows moves by 19: the line
    // starts 27 and 39 become 8 and 20.
    EXPECT_EQ(textview_edit(view, WM_CHAR, 0, "XY"), 1);
    EXPECT_EQ(text(), "fiXYrd\r\nWWWWWWWWWW\r\nlast");
    ASSERT_EQ(r->count, 3);
    EXPECT_EQ(offsets(), (std::vector<int>{0, 8, 20}));
    EXPECT_EQ(r->lines[1].width, width3);
    EXPECT_EQ(r->lines[2].width, width4);
    EXPECT_EQ(r->widest, width3);
    EXPECT_EQ(r->sel_start, 4) << "the caret follows the replacement";
    EXPECT_EQ(r->sel_end, 3);
}

TEST_F(TextViewTest, EditsAtTheBreaksAndTheEnds) {
    // Selects a to b in the text before, replaces that with the replacement, and expects the text
    // after and its number of lines.
    struct Case {
        const char* before;
        int a, b;
        const char* replacement;
        const char* after;
        int lines;
    };
    // Splitting a break or completing one changes the line count, so the edit has to look at the
    // characters on both sides of the cut. The pairs 6,5 and 1,0 are carets, where nothing is
    // removed.
    const Case cases[] = {
        {"ab\r\ncd", 2, 2, "", "ab\ncd", 1},        // a CR alone removed: its LF is now a character
        {"ab\r\ncd", 2, 3, "", "abcd", 1},          // the whole break
        {"ab\r\ncd", 3, 3, "", "ab\rcd", 1},
        {"ab\r\ncd", 0, -1, "new", "new", 1},       // everything
        {"ab\r\ncd", 6, 5, "\r\nef", "ab\r\ncd\r\nef", 3},  // at the end
        {"ab", 1, 0, "\r\n", "a\r\nb", 2},
        {"", 0, -1, "x\r\ny", "x\r\ny", 2},
    };
    for (const Case& c : cases) {
        fresh();
        textview_append(view, c.before);
        ASSERT_EQ(textview_set_selection(view, c.a, c.b), 1) << c.before;
        textview_edit(view, WM_CHAR, 0, c.replacement);
        EXPECT_EQ(text(), c.after) << c.before << " " << c.a << "," << c.b;
        EXPECT_EQ(r->count, c.lines) << c.before << " " << c.a << "," << c.b;
        // The caret ends up behind the new text: "\r\nef" put in at 6 leaves it at 10.
        EXPECT_EQ(r->sel_start, c.a + static_cast<int>(std::string(c.replacement).size()));
    }
}

TEST_F(TextViewTest, ClipboardCutCopyPaste) {
    textview_append(view, "hello world");
    EXPECT_EQ(textview_edit(view, WM_PASTE, 0, nullptr), 0) << "no selection";
    textview_set_selection(view, 0, 4);
    // With nothing to paste the edit is refused as a whole, so the selected "hello" is not deleted
    // either.
    EXPECT_EQ(textview_edit(view, WM_PASTE, 0, nullptr), 0) << "an empty clipboard";
    EXPECT_EQ(text(), "hello world");

    EXPECT_EQ(textview_edit(view, WM_COPY, 0, nullptr), 1);
    EXPECT_EQ(text(), "hello world");
    textview_set_selection(view, 5, -1);
    // Cutting puts " world" on the clipboard in place of the "hello" copied before.
    EXPECT_EQ(textview_edit(view, WM_CUT, 0, nullptr), 1);
    EXPECT_EQ(text(), "hello");
    ASSERT_TRUE(OpenClipboard(0));
    const HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, 0u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), " world");
    // The block still belongs to the clipboard, so it is unlocked but not freed.
    GlobalUnlock(data);
    CloseClipboard();

    textview_set_selection(view, 0, -1);
    EXPECT_EQ(textview_edit(view, WM_PASTE, 0, nullptr), 1);
    EXPECT_EQ(text(), " world");
    EXPECT_EQ(textview_edit(view, WM_CHAR, 0, nullptr), 0) << "a null replacement";
    // The end is inclusive: 0 to 2 covers the blank, w and o, which leaves "rld".
    textview_set_selection(view, 0, 2);
    EXPECT_EQ(textview_edit(view, WM_CLEAR, 0, nullptr), 1);
    EXPECT_EQ(text(), "rld");
}

TEST_F(TextViewTest, ScrollRangesAndFollowingTheEnd) {
    show_rows(10);
    textview_insert(view, lines(25).c_str(), 0);
    // The last page starts at a whole multiple of the visible rows: 25 lines in pages of 10 give
    // 0, 10 and 20.
    EXPECT_EQ(r->last_first_line, 20);
    EXPECT_EQ(r->vbar_max, 20);
    EXPECT_EQ(r->first, 0) << "without following the end the view stays";

    textview_insert(view, "\r\nmore", 1);
    EXPECT_EQ(r->first, 0) << "the last page is not in view: the view stays";
    // The two codes of a real drag: the first moves the view along with the thumb, the second ends
    // the tracking.
    textview_scroll(view, WM_VSCROLL, SB_THUMBTRACK, 15);
    textview_scroll(view, WM_VSCROLL, SB_THUMBPOSITION, 15);
    ASSERT_EQ(r->first, 15);
    // Rows 15 to 24 are in view, so the last page, which starts at 20, can be seen. With 27 lines
    // the view moves to 27 - 10 = 17, the first position that shows the new end.
    textview_insert(view, "\r\nend", 1);
    EXPECT_EQ(r->count, 27);
    EXPECT_EQ(r->first, 17) << "scrolled by the missing lines";
    textview_insert(view, ("\r\n" + lines(30)).c_str(), 1);
    EXPECT_EQ(r->last_first_line, 50);
    EXPECT_EQ(r->first, 17) << "the new last page is not in view: the view stays";

    // A line wider than the text area gives a horizontal range of whole area widths.
    const std::string wide(200, 'W');
    textview_insert(view, ("\r\n" + wide).c_str(), 0);
    EXPECT_GT(r->widest + 3, r->right_edge);
    EXPECT_EQ(r->hrange % r->right_edge, 0);
    // The division rounds down to whole widths of the area: a widest line of 997 in an area of 380
    // gives 1000 / 380 = 2 widths, a range of 760.
    EXPECT_EQ(r->hrange, (r->widest + 3) / r->right_edge * r->right_edge);
    // The scroll bar itself counts no further than 1000, however wide the range is.
    EXPECT_EQ(r->hbar_max, std::min(r->hrange, 1000));
}

TEST_F(TextViewTest, ScrollCodes) {
    show_rows(10);
    // 46 lines in all, so the last page starts at 40; the wide line at the end is there for the
    // horizontal part.
    textview_insert(view, (lines(45) + "\r\n" + std::string(150, 'W')).c_str(), 0);
    ASSERT_EQ(r->last_first_line, 40);
    struct Step {
        int code, thumb, first;
    };
    // Each step starts where the one before ended. Lines move by 1 and pages by the 10 visible
    // rows, and both stop at 0 and at 40.
    const Step vertical[] = {
        {SB_LINEUP, 0, 0},  {SB_LINEDOWN, 0, 1},   {SB_PAGEDOWN, 0, 11}, {SB_PAGEDOWN, 0, 21},
        {SB_BOTTOM, 0, 40}, {SB_LINEDOWN, 0, 40},  {SB_PAGEUP, 0, 30},   {SB_THUMBTRACK, 35, 35},
        {SB_THUMBPOSITION, 35, 35}, {SB_TOP, 0, 0}, {SB_PAGEUP, 0, 0},
    };
    for (const Step& s : vertical) {
        EXPECT_EQ(textview_scroll(view, WM_VSCROLL, s.code, s.thumb), 1);
        EXPECT_EQ(r->first, s.first) << "code " << s.code;
    }
    EXPECT_EQ(r->vtracking, 0);

    // The offset runs from -3, which leaves a margin of 3 pixels before the text, to the range
    // less the same 3.
    const int high = r->hrange - 3;
    ASSERT_GT(high, 0);
    textview_scroll(view, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(r->offset, -3);
    textview_scroll(view, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(r->offset, -3 + r->line_step);
    textview_scroll(view, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(r->offset, high);
    textview_scroll(view, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(r->offset, high);
    textview_scroll(view, WM_HSCROLL, SB_PAGELEFT, 0);
    // A page is the area's width without the margin, and it stops at the left end if less than a
    // page is left.
    EXPECT_EQ(r->offset, std::max(-3, high - (r->right_edge - 3)));
    // The thumb counts in 1000 steps once the range is wider than that.
    textview_scroll(view, WM_HSCROLL, SB_THUMBTRACK, 10);
    // With a range of 2000 the thumb at 10 means 10 * 2000 / 1000 - 3 = 17; with a range of 1000
    // or less it means 10 - 3 = 7.
    EXPECT_EQ(r->offset, (r->hrange > 1000 ? 10 * r->hrange / 1000 : 10) - 3);
    // Still tracking, as no SB_THUMBPOSITION has ended the drag.
    EXPECT_EQ(r->htracking, 1);
    textview_scroll(view, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(r->offset, -3);

    // The answer is the new state. The switch must not change where a scroll ends, so the same
    // line step follows.
    EXPECT_EQ(textview_toggle_full_repaint(view), 1);
    EXPECT_EQ(r->full_repaint, 1);
    textview_scroll(view, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(r->offset, -3 + r->line_step);
}

TEST_F(TextViewTest, AViewWithoutRoomHasNoRanges) {
    // Not laid out to any size yet: nothing to divide the ranges by.
    DestroyWindow(view);
    // Made by hand because fresh() gives the view a size of 400 by 200. The new record replaces r,
    // which died with the old window.
    view = CreateWindowA(TEXTVIEW_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, 0, PLATFORM_INSTANCE, nullptr);
    r = textview_record(view);
    ASSERT_NE(r, nullptr);
    // The text is taken in even without room to show it; only the ranges stay at 0.
    EXPECT_EQ(textview_insert(view, lines(30).c_str(), 1), 1);
    EXPECT_EQ(r->hrange, 0);
    EXPECT_EQ(r->last_first_line, 0);
    EXPECT_EQ(r->first, 0);
    EXPECT_EQ(textview_scroll(view, WM_VSCROLL, SB_PAGEDOWN, 0), 1);
    EXPECT_EQ(textview_scroll(view, WM_HSCROLL, SB_THUMBTRACK, 500), 1);
    EXPECT_EQ(r->offset, -3);
}

TEST_F(TextViewTest, NoRecordAnswersZero) {
    // A null handle, and a real window of another class that therefore has no text view record.
    for (HWND none : {HWND{0}, parent}) {
        EXPECT_EQ(textview_append(none, "x"), 0);
        EXPECT_EQ(textview_insert(none, "x", 1), 0);
        EXPECT_EQ(textview_update_scroll(none, 1, 1), 0);
        EXPECT_EQ(textview_set_selection(none, 0, 0), 0);
        EXPECT_EQ(textview_extend_selection(none, 0, 0, 0), 0);
        EXPECT_EQ(textview_edit(none, WM_COPY, 0, nullptr), 0);
        EXPECT_EQ(textview_scroll(none, WM_VSCROLL, SB_LINEDOWN, 0), 0);
        EXPECT_EQ(textview_toggle_full_repaint(none), 0);
    }
}

TEST_F(TextViewTest, TypingAndTheMouse) {
    SetFocus(view);
    // In an empty view 0 to -1 is a caret at 0; typing needs a selection to replace, even an empty
    // one.
    textview_set_selection(view, 0, -1);
    // The CR is entered as a CR LF pair and the backspace takes the c away again, which leaves
    // "ab", a break and "d".
    for (char c : std::string("ab\rc\bd")) SendMessageA(view, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    EXPECT_EQ(text(), "ab\r\nd");
    SendMessageA(view, WM_KEYDOWN, VK_HOME, 0);
    // The second line starts at 4, behind a, b and the two characters of the break.
    EXPECT_EQ(r->sel_start, 4);
    const int y = r->rows[0].top + 1;
    // x 3 is where the text begins when the view is at its left end, so the click lands before the
    // a.
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, y));
    EXPECT_EQ(r->sel_start, 0);
    SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, y));
    SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(300, y));
    EXPECT_EQ(r->sel_start, 0);
    // The b at 1 is the last character taken: a drag past the end of the line does not select the
    // break.
    EXPECT_EQ(r->sel_end, 1) << "dragged to the end of the first line";
    // Removes the two selected letters and leaves the break, so the first line stays as an empty
    // one.
    SendMessageA(view, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(text(), "\r\nd");
}

}  // namespace
