// The Edit control as a user types into it: characters from key strokes, moving and extending the
// selection, replacing it, the limit, styles that filter what is typed, undo, and cut, copy and
// paste through the clipboard; the notifications the parent receives.
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/memory.h"
#include "platform/user/dlgtemplate.h"
#include "user_fixture.h"

namespace {

std::vector<WORD> g_notes;  // notification codes of the edit control, in order

LRESULT parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && LOWORD(wp) == 100) {
        g_notes.push_back(HIWORD(wp));
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

std::string text_of(HWND h) {
    char buffer[256];
    GetWindowTextA(h, buffer, sizeof buffer);
    return buffer;
}

std::pair<DWORD, DWORD> selection_of(HWND h) {
    DWORD start = 0, end = 0;
    SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

class EditTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        g_notes.clear();
        register_test_class("EditParent", parent_proc);
        parent_ = CreateWindowExA(0, "EditParent", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    }
    HWND make_edit(DWORD style, const char* text = "") {
        const HWND e = CreateWindowExA(0, "Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 200, 60, parent_,
                                       static_cast<HMENU>(100), 0, nullptr);
        SetFocus(e);
        pump();
        g_notes.clear();
        return e;
    }
    // Key strokes as the keyboard sends them: "a", "shift+left", "ctrl+v", "back".
    // The script's key commands are taken while the loop runs; it ends when they are used up.
    static void keys(const std::vector<std::string>& strokes) {
        std::string script;
        for (const std::string& s : strokes) script += "key " + s + "\n";
        script_load_text(script.c_str());
        try {
            MSG m;
            while (GetMessageA(&m, 0, 0, 0)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
        } catch (const ScriptExhausted&) {
        }
    }
    HWND parent_ = 0;
};

TEST_F(EditTest, TypingMovesAndReplacesTheSelection) {
    struct Case {
        const char* start;
        std::vector<std::string> strokes;
        const char* text;
        DWORD sel_start, sel_end;
    };
    const Case cases[] = {
        {"", {"a", "shift+b", "1", "space", "shift+1"}, "aB1 !", 5, 5},
        {"hello", {"end", "shift+left", "shift+left", "x"}, "helx", 4, 4},      // typing replaces the selection
        {"hello", {"home", "right", "shift+end"}, "hello", 1, 5},
        {"hello", {"end", "shift+home", "del"}, "", 0, 0},
        {"hello", {"home", "back", "end", "back", "back"}, "hel", 3, 3},      // nothing before the start
        {"hello", {"home", "del", "right", "del"}, "elo", 1, 1},
        {"hello", {"end", "shift+left", "shift+left", "shift+right"}, "hello", 4, 5},  // the anchor stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const HWND e = make_edit(0, c.start);
        SendMessageA(e, EM_SETSEL, 0, 0);
        keys(c.strokes);
        EXPECT_EQ(text_of(e), c.text);
        EXPECT_EQ(selection_of(e), std::make_pair(c.sel_start, c.sel_end));
        DestroyWindow(e);
    }
}

TEST_F(EditTest, EveryChangeIsNotifiedAndTheLimitStopsTyping) {
    const HWND e = make_edit(0);
    SendMessageA(e, EM_LIMITTEXT, 3, 0);
    keys({"a", "b", "c", "d"});
    EXPECT_EQ(text_of(e), "abc");
    const std::vector<WORD> expected{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT};
    EXPECT_EQ(g_notes, expected);
    EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    // A replacement that does not fit is cut to the room left.
    SendMessageA(e, EM_SETSEL, 1, 2);
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(text_of(e), "aXc");
}

TEST_F(EditTest, StylesFilterWhatIsTyped) {
    struct Case {
        DWORD style;
        const char* typed;  // letters of key strokes
        const char* text;
    };
    const Case cases[] = {
        {ES_NUMBER, "a1b2", "12"},
        {ES_UPPERCASE, "ab", "AB"},
        {ES_READONLY, "ab", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HWND e = make_edit(c.style, c.style == ES_READONLY ? "x" : "");
        SendMessageA(e, EM_SETSEL, 1, 1);
        std::vector<std::string> strokes;
        for (const char* p = c.typed; *p; ++p) strokes.emplace_back(1, *p);
        keys(strokes);
        EXPECT_EQ(text_of(e), c.text);
        DestroyWindow(e);
    }
}

TEST_F(EditTest, MultiLineTakesReturnAndMovesBetweenLines) {
    const HWND e = make_edit(ES_MULTILINE);
    keys({"a", "b", "enter", "c"});
    EXPECT_EQ(text_of(e), "ab\r\nc");
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
    keys({"up", "x"});
    EXPECT_EQ(text_of(e), "axb\r\nc") << "up keeps the column";
    keys({"down", "y"});
    EXPECT_EQ(text_of(e), "axb\r\ncy") << "down stops at the end of a shorter line";
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 5);
    EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 5, 0), 2);
}

TEST_F(EditTest, UndoAndTheClipboard) {
    const HWND e = make_edit(0, "model.pdm");
    // Cut the name, paste it at the end, undo the paste.
    SendMessageA(e, EM_SETSEL, 0, 5);
    keys({"ctrl+x"});
    EXPECT_EQ(text_of(e), ".pdm");
    keys({"end", "ctrl+v"});
    EXPECT_EQ(text_of(e), ".pdmmodel");
    EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
    keys({"ctrl+z"});
    EXPECT_EQ(text_of(e), ".pdm");
    // The clipboard holds the text cut.
    ASSERT_TRUE(OpenClipboard(parent_));
    const HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(data);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "model");
    GlobalUnlock(data);
    CloseClipboard();
    // Messages do the same; a paste into a single line stops at the line end; clear removes.
    SendMessageA(e, EM_SETSEL, 0, -1);
    SendMessageA(e, WM_COPY, 0, 0);
    SendMessageA(e, EM_SETSEL, 4, 4);
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(e), ".pdm.pdm");
    SendMessageA(e, EM_SETSEL, 0, 4);
    SendMessageA(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(e), ".pdm");
    SendMessageA(e, WM_UNDO, 0, 0);
    EXPECT_EQ(text_of(e), ".pdm.pdm");
    // A password is never copied out.
    const HWND secret = make_edit(ES_PASSWORD, "secret");
    SendMessageA(secret, EM_SETSEL, 0, -1);
    SendMessageA(secret, WM_COPY, 0, 0);
    SendMessageA(e, EM_SETSEL, 0, -1);
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(e), ".pdm");
}

// In a dialog, Return in a multi-line edit presses the default button unless the edit wants it.
constexpr DialogItemTemplate kItems[] = {
    {"Edit", "", 101, 4, 4, 100, 30, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE, 0},
    {"Edit", "", 102, 4, 40, 100, 30, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN, 0},
    {"Button", "OK", IDOK, 4, 80, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
};
constexpr DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 120, 100, "Notes",
                                    nullptr, nullptr, 0, nullptr, kItems, static_cast<int>(std::size(kItems))};
std::string g_notes_text;

LRESULT notes_proc(HWND dlg, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && LOWORD(wp) == IDOK) {
        char a[64], b[64];
        GetDlgItemTextA(dlg, 101, a, sizeof a);
        GetDlgItemTextA(dlg, 102, b, sizeof b);
        g_notes_text = std::string(a) + "|" + b;
        EndDialog(dlg, IDOK);
        return TRUE;
    }
    return m == WM_INITDIALOG;
}

TEST_F(EditTest, ReturnInADialogGoesToTheEditOnlyWithWantReturn) {
    script_load_text("key a\nkey tab\nkey b\nkey enter\nkey c\nkey shift+tab\nkey enter\n");
    EXPECT_EQ(DialogBoxIndirectParamA(0, &kDialog, parent_, notes_proc, 0), IDOK);
    EXPECT_EQ(g_notes_text, "a|b\r\nc");
}

// The line height of an edit's text, and the width of a text in its font.
int line_height(HWND edit) {
    const HDC dc = GetDC(edit);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    ReleaseDC(edit, dc);
    return tm.tmHeight;
}

TEST_F(EditTest, TheFormattingRectangleLiesInsideTheMargins) {
    // 200 x 60 with a border: a client area of 198 x 58, the text 2 pixels in from the sides and
    // 1 from the top; a multi-line edit's rectangle holds whole lines.
    struct Case {
        const char* what;
        DWORD style;
        int right;
        bool whole_lines;
    };
    const Case cases[] = {
        {"single line", ES_AUTOHSCROLL, 198 - 2, false},
        {"multi-line", ES_MULTILINE, 198 - 2, true},
        {"multi-line with a bar", ES_MULTILINE | WS_VSCROLL, 198 - 16 - 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND e = make_edit(c.style, "text");
        const int h = line_height(e);
        RECT r{};
        SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.top, 1);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.bottom, 1 + (c.whole_lines ? (58 - 1) / h : 1) * h);
        DestroyWindow(e);
    }
}

TEST_F(EditTest, AMultiLineEditKeepsTheRectangleItIsGivenUntilItIsSized) {
    const HWND e = make_edit(ES_MULTILINE, "MMMM");
    const int h = line_height(e);
    RECT want{20, 10, 150, 10 + 2 * h + h / 2};
    SendMessageA(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&want));
    pump();
    RECT r{};
    SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 150);
    EXPECT_EQ(r.bottom, 10 + 2 * h) << "whole lines";
    // The text is drawn there, and a click there finds its characters.
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    auto inked = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += client_pixel(e, x, y) == ink;
        return n;
    };
    EXPECT_EQ(inked(0, 19, 0, 58), 0);
    EXPECT_GT(inked(20, 40, 10, 10 + h), 0);
    SendMessageA(e, WM_LBUTTONDOWN, 0, MAKELPARAM(200, 12));
    EXPECT_EQ(selection_of(e), std::make_pair(DWORD{4}, DWORD{4}));
    // Sized, it takes the default again; a single line takes none.
    MoveWindow(e, 10, 10, 180, 60, TRUE);
    SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 178 - 2);
    const HWND single = make_edit(ES_AUTOHSCROLL, "x");
    SendMessageA(single, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&want));
    SendMessageA(single, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 2);
}

// A multi-line edit in a fixed-pitch font whose formatting rectangle holds `columns` characters,
// so that every case says where its lines break in characters.
class WrapTest : public EditTest {
protected:
    void TearDown() override {
        if (font_) DeleteObject(font_);
        EditTest::TearDown();
    }
    HWND make_wrapping(const char* text, int columns, DWORD style = ES_MULTILINE) {
        if (!font_) font_ = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New");
        const HWND e = make_edit(style);
        SendMessageA(e, WM_SETFONT, static_cast<WPARAM>(font_), TRUE);
        SetWindowTextA(e, text);
        const HDC dc = GetDC(e);
        const HGDIOBJ old = SelectObject(dc, font_);
        SIZE m{};
        GetTextExtentPoint32A(dc, "M", 1, &m);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(e, dc);
        advance_ = m.cx;
        row_ = tm.tmHeight;
        // A pixel to spare: a line holds what fits, not a character more.
        const RECT r{2, 1, 2 + columns * advance_ + 1, 58};
        SendMessageA(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
        pump();
        return e;
    }
    static std::vector<std::string> lines(HWND e) {
        std::vector<std::string> out;
        const auto count = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char buffer[128] = {};
            const WORD max = sizeof buffer - 1;
            std::memcpy(buffer, &max, sizeof max);
            const auto n = SendMessageA(e, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
            out.emplace_back(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    HFONT font_ = 0;
    int advance_ = 0;  // of every character
    int row_ = 0;      // a line's height
};

TEST_F(WrapTest, WordsWrapToTheRectangleWidth) {
    struct Case {
        const char* text;
        int columns;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the quick brown fox", 10, {"the quick ", "brown fox"}},                         // after a blank
        {"abcdefgh\tijk", 10, {"abcdefgh\t", "ijk"}},                                     // after a tab
        {"abcdefghijklmnopqrstuvwxy", 10, {"abcdefghij", "klmnopqrst", "uvwxy"}},         // a word too long
        {"ab abcdefghijklm", 10, {"ab ", "abcdefghij", "klm"}},                           // ...after a short one
        {"one two\r\nthree four five\r\n", 10, {"one two", "three four ", "five", ""}},  // paragraphs
        {"word        more", 10, {"word        ", "more"}},  // blanks at the break end their line
        {"abc defgh     ", 10, {"abc defgh     "}},          // and a paragraph's trailing blanks
        {"   abcdefghijkl", 10, {"   ", "abcdefghij", "kl"}},
        {"", 10, {""}},
        {"x y", 1, {"x ", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HWND e = make_wrapping(c.text, c.columns);
        EXPECT_EQ(lines(e), c.lines);
        EXPECT_EQ(text_of(e), c.text) << "the soft line ends are not in the text";
        DestroyWindow(e);
    }
    // With a way to scroll sideways nothing wraps.
    for (const DWORD style : {ES_MULTILINE | ES_AUTOHSCROLL, ES_MULTILINE | WS_HSCROLL}) {
        const HWND e = make_wrapping("the quick brown fox", 10, style);
        EXPECT_EQ(lines(e), std::vector<std::string>{"the quick brown fox"});
        DestroyWindow(e);
    }
}

TEST_F(WrapTest, TheLineMessagesCountTheLinesAsShown) {
    // the quick |brown fox |jumps over |the lazy |dog
    const HWND e = make_wrapping("the quick brown fox jumps over the lazy dog", 10);
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 5);
    struct Case {
        WPARAM index;
        LRESULT line, line_start, line_length;
    };
    const Case cases[] = {{0, 0, 0, 10}, {9, 0, 0, 10}, {10, 1, 10, 10}, {25, 2, 20, 11}, {42, 4, 40, 3}, {43, 4, 40, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, c.index, 0), c.line);
        EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(c.line), 0), c.line_start);
        EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, c.index, 0), c.line_length);
    }
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 5, 0), -1);
    SendMessageA(e, EM_LINESCROLL, 0, 3);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    SendMessageA(e, EM_LINESCROLL, 0, 10);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 4) << "no further than the last line";
    // The wrap follows the rectangle and the font.
    const RECT wide{2, 1, 2 + 20 * advance_ + 1, 58};
    SendMessageA(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(lines(e), (std::vector<std::string>{"the quick brown fox ", "jumps over the lazy ", "dog"}));
    const HFONT big = CreateFontA(-26, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New");
    SendMessageA(e, WM_SETFONT, static_cast<WPARAM>(big), TRUE);
    EXPECT_GT(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
    SendMessageA(e, WM_SETFONT, 0, TRUE);
    DeleteObject(big);
}

TEST_F(WrapTest, TheVerticalBarScrollsTheLinesAsShown) {
    // Five lines as shown, three rows: the bar's range and page, and a scroll to the end.
    const HWND e = make_wrapping("the quick brown fox jumps over the lazy dog", 10, ES_MULTILINE | WS_VSCROLL);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 4);
    EXPECT_EQ(info.nPage, static_cast<UINT>(57 / row_));
    SendMessageA(e, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 5 - 57 / row_);
}

TEST_F(WrapTest, TheCaretMovesOnTheLinesAsShown) {
    // the quick |brown fox |jumps
    const HWND e = make_wrapping("the quick brown fox jumps", 10);
    auto caret_at = [&]() {
        POINT p{};
        GetCaretPos(&p);
        return p;
    };
    struct Step {
        const char* key;
        DWORD caret;
        LRESULT line;  // the line the caret is shown on
    };
    const Step steps[] = {
        {"down", 12, 1},  // the same column across the soft break
        {"down", 22, 2},
        {"down", 22, 2},
        {"up", 12, 1},
        {"up", 2, 0},
        {"end", 10, 0},   // the end of a wrapped line is the next one's start, shown on this line
        {"down", 20, 1},  // the same column: the end of the line below, shown there
        {"home", 10, 1},
        {"end", 20, 1},
        {"right", 21, 2},
        {"left", 20, 2},  // moved there sideways, the caret starts the next line
        {"up", 10, 1},
    };
    SendMessageA(e, EM_SETSEL, 2, 2);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        keys({step.key});
        EXPECT_EQ(selection_of(e), std::make_pair(step.caret, step.caret));
        EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), step.line);
        pump();
        EXPECT_EQ(caret_at().y, 1 + static_cast<int>(step.line) * row_);
    }
    // Typed at the end of a wrapped line, the text goes there.
    keys({"up", "end", "x"});
    EXPECT_EQ(text_of(e), "the quick xbrown fox jumps");
}

TEST_F(WrapTest, AClickFindsTheCharacterOnTheLineAsShown) {
    // the quick |brown fox |jumps
    const HWND e = make_wrapping("the quick brown fox jumps", 10);
    struct Case {
        int column10;  // tenths of a character from the left
        int row;
        DWORD caret;
        LRESULT line;
    };
    const Case cases[] = {
        {24, 1, 12, 1},   // the middle of a character rounds to the nearer side
        {26, 1, 13, 1},
        {4, 2, 20, 2},
        {150, 0, 10, 0},  // right of a wrapped line: its end, shown on it
        {150, 2, 25, 2},
        {10, 9, 21, 2},   // below the text: the last line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column10);
        const int x = 2 + c.column10 * advance_ / 10, y = 1 + c.row * row_ + row_ / 2;
        SendMessageA(e, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
        EXPECT_EQ(selection_of(e), std::make_pair(c.caret, c.caret));
        EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), c.line);
    }
}

TEST_F(EditTest, ALongLineIsDrawnOnTwoRows) {
    const char* text = "a description long enough to need two rows";
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    auto inked_rows = [&](HWND e) {
        const int h = line_height(e);
        std::vector<int> rows(3);
        for (int row = 0; row < 3; ++row)
            for (int y = 1 + row * h; y < 1 + (row + 1) * h; ++y)
                for (int x = 0; x < 198; ++x) rows[static_cast<std::size_t>(row)] += client_pixel(e, x, y) == ink;
        return rows;
    };
    const HWND wrapping = make_edit(ES_MULTILINE, text);
    const auto wrapped = inked_rows(wrapping);
    EXPECT_GT(wrapped[0], 0);
    EXPECT_GT(wrapped[1], 0);
    EXPECT_EQ(wrapped[2], 0);
    DestroyWindow(wrapping);
    const HWND scrolling = make_edit(ES_MULTILINE | ES_AUTOHSCROLL, text);
    const auto one_row = inked_rows(scrolling);
    EXPECT_GT(one_row[0], wrapped[0]) << "the words that wrapped stand on the first row here";
    EXPECT_EQ(one_row[1], 0);
}

// Dragging with the left button held: the selection runs from the press to the character under
// the mouse, and the text scrolls one step per move beyond the formatting rectangle.
class DragTest : public WrapTest {
protected:
    // A point of the client area, in tenths of a character from the text's left and in rows.
    LPARAM at(int column10, int row) const {
        return MAKELPARAM(2 + column10 * advance_ / 10, 1 + row * row_ + row_ / 2);
    }
    static void drag(HWND e, LPARAM from, const std::vector<LPARAM>& moves) {
        SendMessageA(e, WM_LBUTTONDOWN, MK_LBUTTON, from);
        for (const LPARAM to : moves) SendMessageA(e, WM_MOUSEMOVE, MK_LBUTTON, to);
        SendMessageA(e, WM_LBUTTONUP, 0, moves.empty() ? from : moves.back());
    }
};

TEST_F(DragTest, ADragSelectsFromThePressToTheMouse) {
    // the quick |brown fox |jumps over |the lazy |dog, three rows shown
    const char* text = "the quick brown fox jumps over the lazy dog";
    const HWND e = make_wrapping(text, 10);  // which measures the font that the points follow
    const int below = 57 + row_;  // a row under the formatting rectangle
    struct Case {
        const char* what;
        LPARAM from;
        std::vector<LPARAM> moves;
        DWORD start, end;
        LRESULT first_line;
    };
    const Case cases[] = {
        {"forwards", at(40, 0), {at(60, 0), at(90, 0)}, 4, 9, 0},
        {"backwards", at(90, 0), {at(40, 0)}, 4, 9, 0},
        {"back over the anchor", at(40, 0), {at(90, 0), at(20, 0)}, 2, 4, 0},
        {"across a wrapped line", at(40, 0), {at(20, 1)}, 4, 12, 0},
        {"back across two", at(10, 2), {at(60, 0)}, 6, 21, 0},
        {"right of a wrapped line", at(0, 0), {at(150, 0)}, 0, 10, 0},
        {"no move", at(30, 1), {}, 13, 13, 0},
        // Under the rectangle each move scrolls a line, until the last line shows.
        {"one line down", at(0, 0), {MAKELPARAM(2 + advance_, below)}, 0, 32, 1},
        {"to the last line", at(0, 0), {MAKELPARAM(2 + advance_, below), MAKELPARAM(2 + advance_, below),
                                        MAKELPARAM(2 + advance_, below)}, 0, 41, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWindowTextA(e, text);
        drag(e, c.from, c.moves);
        EXPECT_EQ(selection_of(e), std::make_pair(c.start, c.end));
        EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), c.first_line);
    }
    // Above the rectangle it scrolls back a line per move.
    SetWindowTextA(e, text);
    SendMessageA(e, EM_LINESCROLL, 0, 2);
    drag(e, at(0, 2), {MAKELPARAM(2 + advance_, -5)});
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ(selection_of(e), std::make_pair(DWORD{11}, DWORD{40}));
}

TEST_F(DragTest, BeyondTheEdgeASingleLineScrollsACharacterPerMove) {
    const HWND e = make_wrapping("abcdefghijklmnopqrstuvwxyz0123456789", 10, ES_AUTOHSCROLL);
    RECT r{};
    SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    const int y = r.top + row_ / 2;
    const DWORD shown = static_cast<DWORD>((r.right - r.left) / advance_);  // whole characters shown
    SendMessageA(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left, y));
    SendMessageA(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + 20, y));
    const DWORD first = selection_of(e).second;
    EXPECT_GE(first, shown);
    for (DWORD step = 1; step <= 3; ++step) {
        SendMessageA(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + 20, y));
        EXPECT_EQ(selection_of(e), std::make_pair(DWORD{0}, first + step));
    }
    for (int i = 0; i < 40; ++i) SendMessageA(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + 20, y));
    EXPECT_EQ(selection_of(e), std::make_pair(DWORD{0}, DWORD{36})) << "no further than the text's end";
    // Scrolled to the end, the rectangle's left edge shows a character far from the first.
    SendMessageA(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.left, y));
    const DWORD left_edge = selection_of(e).second;
    EXPECT_EQ(left_edge, 36 - shown);
    SendMessageA(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.left - 20, y));
    EXPECT_EQ(selection_of(e).second, left_edge - 1) << "left of the rectangle it scrolls back";
    SendMessageA(e, WM_LBUTTONUP, 0, MAKELPARAM(r.left - 20, y));
}

TEST_F(DragTest, ThePressCapturesTheMouseUntilTheButtonIsLetGo) {
    const HWND e = make_wrapping("the quick brown fox", 10);
    SendMessageA(e, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 0));
    EXPECT_EQ(GetCapture(), e);
    SendMessageA(e, WM_MOUSEMOVE, 0, at(50, 0));
    EXPECT_EQ(selection_of(e), std::make_pair(DWORD{0}, DWORD{0})) << "a move without the button selects nothing";
    SendMessageA(e, WM_MOUSEMOVE, MK_LBUTTON, at(50, 0));
    SendMessageA(e, WM_LBUTTONUP, 0, at(50, 0));
    EXPECT_EQ(GetCapture(), HWND{0});
    SendMessageA(e, WM_MOUSEMOVE, MK_LBUTTON, at(90, 0));
    EXPECT_EQ(selection_of(e), std::make_pair(DWORD{0}, DWORD{5})) << "after the release";
    // A capture taken by another window ends the drag.
    SendMessageA(e, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 0));
    SetCapture(parent_);
    SendMessageA(e, WM_MOUSEMOVE, MK_LBUTTON, at(50, 0));
    EXPECT_EQ(selection_of(e), std::make_pair(DWORD{0}, DWORD{0}));
    ReleaseCapture();
}

TEST_F(DragTest, ADoubleClickSelectsTheWordWithTheBlanksAfterIt) {
    struct Case {
        const char* text;
        int column10;
        DWORD start, end;
    };
    const Case cases[] = {
        {"copy files  now", 70, 5, 12},  // in a word
        {"copy files  now", 50, 5, 12},  // at its first character
        {"copy files  now", 140, 12, 15},
        {"copy files  now", 35, 0, 5},   // between a word and its blank: the word before
        {"one\r\ntwo", 20, 0, 3},        // no further than the line's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column10);
        const HWND e = make_wrapping(c.text, 20);
        SendMessageA(e, WM_LBUTTONDOWN, MK_LBUTTON, at(c.column10, 0));
        SendMessageA(e, WM_LBUTTONUP, 0, at(c.column10, 0));
        SendMessageA(e, WM_LBUTTONDBLCLK, MK_LBUTTON, at(c.column10, 0));
        SendMessageA(e, WM_LBUTTONUP, 0, at(c.column10, 0));
        EXPECT_EQ(selection_of(e), std::make_pair(c.start, c.end));
        DestroyWindow(e);
    }
}

}  // namespace
