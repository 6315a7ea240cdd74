// The grid control: columns and row images, rows fetched from the parent on demand, the order of
// the notifications a user's moves cause, refusals inside them, the parent's own moves, keys and
// the script verbs that reach its cells; an edit in place reaches its row however it ends.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/grid.h"
#include "user_fixture.h"

namespace {

constexpr int kGridId = 100;

// The parent: 20 rows of (text[10] name, short number, flag), a log of what the grid asked and
// told, and a switch that refuses the next check.
struct Parent {
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<std::string> log;
    std::vector<int> fetched;
    bool refuse_check = false;
    bool refuse_leave = false;
};
Parent* g_parent = nullptr;

constexpr int kImageSize = 11 + 2 + 4;

std::vector<std::uint8_t> make_row(const std::string& name, short number, int flag) {
    std::vector<std::uint8_t> image(kImageSize, 0);
    std::memcpy(image.data(), name.data(), std::min<std::size_t>(name.size(), 10));
    std::memcpy(image.data() + 11, &number, 2);
    std::memcpy(image.data() + 13, &flag, 4);
    return image;
}

LRESULT parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    Parent& p = *g_parent;
    if (m == GRQ_ROW) {
        auto* req = reinterpret_cast<GridRowRequest*>(lp);
        p.fetched.push_back(req->index);
        if (req->index < 0 || req->index >= static_cast<int>(p.rows.size())) {
            req->result = GRQ_OUTSIDE;
        } else {
            std::memcpy(req->buffer, p.rows[static_cast<std::size_t>(req->index)].data(), kImageSize);
            req->result = 0;
        }
        return 1;
    }
    if (m == WM_COMMAND && LOWORD(wp) == kGridId) {
        const HWND grid = static_cast<HWND>(lp);
        const WORD code = HIWORD(wp);
        std::string line = std::to_string(code);
        if (code == GN_ROWLEAVE)
            line += " from " + std::to_string(SendMessageA(grid, GM_GETEVENTROW, 0, 0)) + " to " +
                    std::to_string(SendMessageA(grid, GM_GETCURROW, 0, 0));
        if (code == GN_CELLCHANGED) {
            char value[32] = {};
            SendMessageA(grid, GM_GETCELL, 1, reinterpret_cast<LPARAM>(value));
            line += " " + std::to_string(SendMessageA(grid, GM_GETEVENTROW, 0, 0)) + "," +
                    std::to_string(SendMessageA(grid, GM_GETEVENTCOL, 0, 0)) + " " + value;
        }
        p.log.push_back(line);
        if ((code == GN_CHECKROW && p.refuse_check) || (code == GN_ROWLEAVE && p.refuse_leave))
            SendMessageA(grid, GM_REFUSEMOVE, 0, 1);
        if (code == GN_APPENDROW) p.rows.push_back(make_row("new", 0, 0));
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

class GridTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_parent = &parent_;
        for (int i = 0; i < 20; ++i) parent_.rows.push_back(make_row("row" + std::to_string(i), static_cast<short>(i * 10), i % 2));
        register_test_class("GridParent", parent_proc);
        top_ = CreateWindowExA(0, "GridParent", "grid", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
        grid_ = CreateWindowExA(0, kGridClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 300, 200, top_,
                                static_cast<HMENU>(kGridId), 0, nullptr);
        const GridColumnDef columns[] = {
            {"Name", 120, GRID_TEXT, 10, 0, "NAME"},
            {"Number", 60, GRID_SHORT, 2, 148, "NUMBER"},
            {"On", 30, GRID_FLAG, 4, 0, "ON"},
        };
        for (const auto& c : columns) SendMessageA(grid_, GM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&c));
        SendMessageA(grid_, GM_SETROWCOUNT, 0, 20);
        SendMessageA(grid_, GM_EDITMODE, 1, 0);
        SetFocus(grid_);
        pump();
        parent_.log.clear();
        parent_.fetched.clear();
    }
    void TearDown() override {
        DestroyWindow(top_);
        g_parent = nullptr;
        UserTest::TearDown();
    }
    std::string cell_text(int col, int row) {
        SendMessageA(grid_, GM_SETCURSOR, static_cast<WPARAM>(col), row);
        char buf[32] = {};
        SendMessageA(grid_, GM_GETCELL, 0, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    LRESULT cur_row() { return SendMessageA(grid_, GM_GETCURROW, 0, 0); }
    void type(int col, const char* text) { SendMessageA(grid_, GM_USERTYPE, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(text)); }
    void move(int row) { SendMessageA(grid_, GM_USERMOVE, static_cast<WPARAM>(SendMessageA(grid_, GM_GETCURCOL, 0, 0)), row); }
    using Log = std::vector<std::string>;

    Parent parent_;
    HWND top_ = 0, grid_ = 0;
};

TEST_F(GridTest, ColumnsAnswerTheirNamesAndKinds) {
    EXPECT_EQ(0, SendMessageA(grid_, GM_GETCOLUMNKIND, 0, 0));
    EXPECT_EQ(148, SendMessageA(grid_, GM_GETCOLUMNKIND, 1, 0));
    char name[36] = "junk";
    SendMessageA(grid_, GM_GETCOLUMNNAME, 1, reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ("NUMBER", name);
    SendMessageA(grid_, GM_GETCOLUMNNAME, 7, reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ("", name);
    EXPECT_EQ(20, SendMessageA(grid_, GM_GETROWCOUNT, 0, 0));
    EXPECT_EQ(0, cur_row());
}

TEST_F(GridTest, RowsAreFetchedOnlyWhenNeededAndKeptUntilTheViewIsReset) {
    // Row 17 is out of view: the first paint did not ask for it.
    EXPECT_EQ("row17", cell_text(0, 17));
    EXPECT_EQ("row17", cell_text(0, 17));
    EXPECT_EQ(std::vector<int>{17}, parent_.fetched);
    short number = 0;
    SendMessageA(grid_, GM_SETCURSOR, 1, 17);
    SendMessageA(grid_, GM_GETCELL, 0, reinterpret_cast<LPARAM>(&number));
    EXPECT_EQ(170, number);
    // The parent reorders its rows: GM_SETVIEW makes the grid ask again.
    std::swap(parent_.rows[17], parent_.rows[18]);
    SendMessageA(grid_, GM_SETVIEW, 0, SendMessageA(grid_, GM_GETVIEW, 0, 0));
    EXPECT_EQ("row18", cell_text(0, 17));
    // A row the parent does not supply reads empty and is asked for again.
    parent_.rows.resize(10);
    SendMessageA(grid_, GM_SETVIEW, 0, 0);
    parent_.fetched.clear();
    EXPECT_EQ("", cell_text(0, 15));
    EXPECT_EQ("", cell_text(0, 15));
    EXPECT_EQ((std::vector<int>{15, 15}), parent_.fetched);
}

TEST_F(GridTest, ParentWritesRowsAndCells) {
    const auto image = make_row("written", 5, 1);
    SendMessageA(grid_, GM_SETCURSOR, 0, 3);
    SendMessageA(grid_, GM_SETROWDATA, 0, reinterpret_cast<LPARAM>(image.data()));
    EXPECT_EQ("written", cell_text(0, 3));
    // A text longer than the column is cut to its size.
    SendMessageA(grid_, GM_SETCURSOR, 0, 4);
    SendMessageA(grid_, GM_SETCELL, 0, reinterpret_cast<LPARAM>("abcdefghijKLM"));
    EXPECT_EQ("abcdefghij", cell_text(0, 4));
    // Insert before row 2, append at -2, delete the cursor row and the current row.
    const auto inserted = make_row("ins", 1, 0);
    SendMessageA(grid_, GM_SETCURSOR, 0, 2);
    SendMessageA(grid_, GM_INSERTROW, 0, reinterpret_cast<LPARAM>(inserted.data()));
    SendMessageA(grid_, GM_SETCURSOR, 0, GRID_AFTER_LAST);
    SendMessageA(grid_, GM_INSERTROW, 0, reinterpret_cast<LPARAM>(inserted.data()));
    EXPECT_EQ(22, SendMessageA(grid_, GM_GETROWCOUNT, 0, 0));
    EXPECT_EQ("ins", cell_text(0, 2));
    EXPECT_EQ("ins", cell_text(0, 21));
    EXPECT_EQ("written", cell_text(0, 4));
    SendMessageA(grid_, GM_SETCURSOR, 0, 2);
    SendMessageA(grid_, GM_DELETEROW, 0, 0);
    EXPECT_EQ("written", cell_text(0, 3));
    SendMessageA(grid_, GM_DELETEROW, 1, 0);  // the current row, 0
    EXPECT_EQ("row1", cell_text(0, 0));
    EXPECT_EQ(20, SendMessageA(grid_, GM_GETROWCOUNT, 0, 0));
    EXPECT_EQ(Log{}, parent_.log);  // the parent's own changes are not reported
}

TEST_F(GridTest, AUsersMoveNotifiesInOrder) {
    type(0, "edited");
    EXPECT_EQ((Log{"12 0,0 edited"}), parent_.log);
    parent_.log.clear();
    move(1);
    EXPECT_EQ((Log{"34", "28 from 0 to 1", "19"}), parent_.log);
    // An edit still open when the user moves is ended first; the same text is no change.
    parent_.log.clear();
    SendMessageA(grid_, WM_CHAR, 'x', 0);
    SendMessageA(grid_, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ((Log{"12 1,0 x", "34", "28 from 1 to 2", "19"}), parent_.log);
    parent_.log.clear();
    type(0, "row2");
    EXPECT_EQ(Log{}, parent_.log);
    // A number typed into a number cell arrives as its binary value.
    type(1, "42");  // a move to the column within the row, then the edit
    ASSERT_EQ((Log{"19", "12 2,1 *"}), parent_.log);
    short number = 0;
    SendMessageA(grid_, GM_GETCELL, 1, reinterpret_cast<LPARAM>(&number));
    EXPECT_EQ(42, number);
}

TEST_F(GridTest, RefusalsKeepTheUserOnTheRow) {
    parent_.refuse_check = true;
    move(5);
    EXPECT_EQ((Log{"34"}), parent_.log);
    EXPECT_EQ(0, cur_row());
    parent_.refuse_check = false;
    parent_.refuse_leave = true;
    parent_.log.clear();
    move(5);
    EXPECT_EQ((Log{"34", "28 from 0 to 5"}), parent_.log);
    EXPECT_EQ(0, cur_row());
}

TEST_F(GridTest, MovingPastTheLastRowAppendsOne) {
    SendMessageA(grid_, GM_SETCURCELL, 0, 19);
    parent_.log.clear();
    SendMessageA(grid_, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ((Log{"34", "32", "28 from 19 to 20", "19"}), parent_.log);
    EXPECT_EQ(21, SendMessageA(grid_, GM_GETROWCOUNT, 0, 0));
    EXPECT_EQ(20, cur_row());
    // Without edit mode the last row is the end.
    SendMessageA(grid_, GM_EDITMODE, 2, 0);
    parent_.log.clear();
    SendMessageA(grid_, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Log{}, parent_.log);
    EXPECT_EQ(0, SendMessageA(grid_, GM_EDITMODE, 0, 0));
}

TEST_F(GridTest, TheParentsMovesEndTheEditAndReportTheRowLeftOnly) {
    SendMessageA(grid_, WM_CHAR, 'z', 0);
    SendMessageA(grid_, GM_SETCURCELL, 1, 6);
    EXPECT_EQ((Log{"12 0,0 z", "28 from 0 to 6"}), parent_.log);
    EXPECT_EQ(1, SendMessageA(grid_, GM_GETCURCOL, 0, 0));
    // A row the grid does not have is not made current.
    parent_.log.clear();
    SendMessageA(grid_, GM_SETCURCELL, 1, 20);
    SendMessageA(grid_, GM_SETCURCELL, 1, -1);
    EXPECT_EQ(6, cur_row());
    EXPECT_EQ(Log{}, parent_.log);
}

TEST_F(GridTest, FlagsToggleAndForwardedKeysReachTheParent) {
    SendMessageA(grid_, GM_SETCURCELL, 2, 0);
    SendMessageA(grid_, WM_CHAR, ' ', 0);
    SendMessageA(grid_, WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ((Log{"12 0,2 \x01", "40"}), parent_.log);
    int flag = 0;
    SendMessageA(grid_, GM_SETCURSOR, 2, 0);
    SendMessageA(grid_, GM_GETCELL, 0, reinterpret_cast<LPARAM>(&flag));
    EXPECT_EQ(1, flag);
    // Escape drops an edit without a report.
    parent_.log.clear();
    SendMessageA(grid_, GM_SETCURCELL, 0, 0);
    SendMessageA(grid_, WM_CHAR, 'q', 0);
    SendMessageA(grid_, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(grid_, GM_EDITMODE, 2, 0);
    EXPECT_EQ(Log{}, parent_.log);
    EXPECT_EQ("row0", cell_text(0, 0));
}

TEST_F(GridTest, ScriptVerbsTypeIntoCellsAndMoveRows) {
    script_load_text("set 100 0 scripted\nselect 100 3\n");
    while (platform_script_window_step()) pump();
    EXPECT_EQ((Log{"12 0,0 scripted", "34", "28 from 0 to 3", "19"}), parent_.log);
}

TEST_F(GridTest, ScrollingFollowsTheCurrentRow) {
    const LRESULT page = SendMessageA(grid_, GM_GETPAGEROWS, 0, 0);
    ASSERT_GT(page, 2);
    ASSERT_LT(page, 20);
    SendMessageA(grid_, GM_SHOWCELL, 0, 19);
    EXPECT_EQ(20 - page, SendMessageA(grid_, GM_GETVIEW, 0, 0));
    SendMessageA(grid_, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(0, SendMessageA(grid_, GM_GETVIEW, 0, 0));
    SendMessageA(grid_, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(20 - page, SendMessageA(grid_, GM_GETVIEW, 0, 0));
    // A notch of the wheel scrolls three rows.
    SendMessageA(grid_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
    EXPECT_EQ(20 - page - 3, SendMessageA(grid_, GM_GETVIEW, 0, 0));
    // Painting fetches only the rows in view.
    SendMessageA(grid_, GM_SETVIEW, 0, SendMessageA(grid_, GM_GETVIEW, 0, 0));
    parent_.fetched.clear();
    InvalidateRect(grid_, nullptr, TRUE);
    UpdateWindow(grid_);
    EXPECT_GE(parent_.fetched.size(), static_cast<std::size_t>(page));
    EXPECT_LE(parent_.fetched.size(), static_cast<std::size_t>(page) + 1);  // a partly shown last row
}

TEST_F(GridTest, AnEditInPlaceShowsTheCaretAfterItsTextWhileTheGridHasTheFocus) {
    SendMessageA(grid_, WM_CHAR, 'm', 0);
    SendMessageA(grid_, WM_CHAR, 'm', 0);
    pump();
    POINT at{};
    ASSERT_TRUE(GetCaretPos(&at));
    const HDC dc = GetDC(grid_);
    SelectObject(dc, static_cast<HFONT>(SendMessageA(grid_, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, "mm", 2, &size);
    ReleaseDC(grid_, dc);
    const int header = static_cast<int>(SendMessageA(grid_, GM_GETROWMEASURE, 0, 0));
    EXPECT_GT(at.x, size.cx);
    EXPECT_LT(at.x, size.cx + 8);  // past the cell's padding, right after the text
    EXPECT_GE(at.y, header);
    // The caret's column is inverted: black over the white cell, the typed text left alone.
    EXPECT_EQ(client_pixel(grid_, at.x, at.y + 3), RGB(0, 0, 0));
    EXPECT_EQ(client_pixel(grid_, at.x + 2, at.y + 3), RGB(255, 255, 255));
    // Leaving the grid ends the edit and takes the caret away.
    SetFocus(top_);
    pump();
    EXPECT_NE(client_pixel(grid_, at.x, at.y + 3), RGB(0, 0, 0));
}

// Text typed into a cell reaches the row when the edit ends by Enter, by Tab, by a click on
// another cell or by the focus going to a button (a click on it or its mnemonic).
TEST_F(GridTest, AnEditReachesItsRowHoweverItEnds) {
    const HWND button = CreateWindowExA(0, "Button", "&Create", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 310, 10, 60, 20, top_,
                                        static_cast<HMENU>(1), 0, nullptr);
    ASSERT_TRUE(button);
    SendMessageA(grid_, GM_SETCURSOR, 0, GRID_HEADER);
    const int header = static_cast<int>(SendMessageA(grid_, GM_GETROWMEASURE, 0, 0));
    SendMessageA(grid_, GM_SETCURSOR, 0, 0);
    const int row_height = static_cast<int>(SendMessageA(grid_, GM_GETROWMEASURE, 0, 0));
    const LPARAM third_row_number = MAKELPARAM(130, header + 2 * row_height + row_height / 2);
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"Enter", [&] { SendMessageA(grid_, WM_KEYDOWN, VK_RETURN, 0); }},
        {"Tab", [&] { SendMessageA(grid_, WM_KEYDOWN, VK_TAB, 0); }},
        {"a click on another cell", [&] { SendMessageA(grid_, WM_LBUTTONDOWN, MK_LBUTTON, third_row_number); }},
        {"the focus on a button", [&] { SetFocus(button); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetFocus(grid_);
        SendMessageA(grid_, GM_SETCURCELL, 0, 0);
        parent_.log.clear();
        for (const char ch : std::string("North")) SendMessageA(grid_, WM_CHAR, static_cast<WPARAM>(ch), 0);
        c.end();
        EXPECT_EQ("North", cell_text(0, 0));
        ASSERT_FALSE(parent_.log.empty());
        EXPECT_EQ("12 0,0 North", parent_.log.front());
        SendMessageA(grid_, GM_SETCURSOR, 0, 0);
        SendMessageA(grid_, GM_SETCELL, 0, reinterpret_cast<LPARAM>("row0"));
    }
}

}  // namespace
