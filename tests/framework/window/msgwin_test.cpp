// The Messages window (dialog 20003): lines appended at the end, the kept text across OK and
// Cancel, the window destroyed with its owner, Save, Print, the clipboard buttons and Erase, and the layout on sizing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "dialogs_env.h"
#include "framework/base/appval.h"
#include "framework/base/tmpl.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/framectl.h"
#include "framework/window/hooks.h"
#include "framework/window/msgwin.h"

namespace {

// Drives the Messages window through its functions and button commands and reads the results back
// from its text control. Showing a line opens the window if needed and appends to it, while
// closing either keeps the text for the next opening or drops it. The window and its kept text are
// shared by the whole program, so each test ends by closing the one and clearing the other.
// Printing is caught by a hook that records its arguments in g_printed, whose starting values
// differ from those the Print button passes.
struct Printed {
    int calls = 0;
    HWND owner = 0;
    std::string text;
    const char* header = "unset";
    int word_wrap = -1;
};
Printed g_printed;

// The text is copied because the caller's buffer need not outlive the call. The header stays a
// pointer, so a test can tell a null header from an empty one.
int fake_print_text(HWND owner, const char* text, const char* header, int word_wrap) {
    ++g_printed.calls;
    g_printed.owner = owner;
    g_printed.text = text ? text : "";
    g_printed.header = header;
    g_printed.word_wrap = word_wrap;
    return 1;
}

class MessagesWindow : public DialogsEnv {
protected:
    // A dialog cannot be created while the window class of one of its controls is unregistered, so
    // both control classes are registered before a test opens the window.
    void SetUp() override {
        DialogsEnv::SetUp();
        ASSERT_TRUE(framectl_register_class(PLATFORM_INSTANCE));
        ASSERT_TRUE(bmpbtn_register_class(PLATFORM_INSTANCE));
        g_printed = Printed{};
        const ReportHooks report{fake_print_text, nullptr};
        hooks_install_report(&report);
    }
    // The window is closed first, without keeping its text, so that msgwin_clear then acts on the
    // kept text and the next test opens an empty window.
    void TearDown() override {
        msgwin_close(0);
        msgwin_clear();
        DialogsEnv::TearDown();
    }

    // Looked up on each call, because closing or replacing the window makes an earlier handle
    // stale.
    static HWND text_control() { return GetDlgItem(msgwin_window(), MSGWIN_TEXT); }
    static std::string text() {
        const HWND edit = text_control();
        std::string out(static_cast<std::size_t>(GetWindowTextLengthA(edit)), '\0');
        // The size passed counts the terminating null, which lands on the string's own terminator.
        // For five characters the string has length 5 and the call gets 6.
        GetWindowTextA(edit, out.data(), static_cast<int>(out.size()) + 1);
        return out;
    }
    // SendMessageA returns only after the button's command has run, so the result can be checked
    // on the next line.
    static void press(int id) { SendMessageA(msgwin_window(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
    static void select(int start, int end) { SendMessageA(text_control(), EM_SETSEL, start, end); }

    static std::string file_bytes(const std::string& path) {
        // Binary mode keeps the "\r\n" pairs as they are on disk.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(MessagesWindow, LinesGoToTheEndWhereverTheCaretIs) {
    EXPECT_EQ(msgwin_window(), 0u);
    EXPECT_EQ(msgwin_append_text("lost"), 0);  // closed: nothing to append to
    ASSERT_EQ(msgwin_show_text(0, "a"), 1);
    ASSERT_NE(msgwin_window(), 0u);
    EXPECT_EQ(text(), "a");  // no empty line before the first
    // With the caret before "a", inserting at the caret would put "b" first.
    select(0, 0);
    msgwin_show_text(0, "b");
    // With "a" selected, an append that replaced the selection would lose it.
    select(0, 1);
    msgwin_show_text(0, "c");
    EXPECT_EQ(text(), "a\r\nb\r\nc");
    DWORD start = 0, end = 0;
    SendMessageA(text_control(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Three letters and two line breaks of two characters make 7, so the caret ends behind the
    // last line.
    EXPECT_EQ(start, 7u);
    EXPECT_EQ(end, 7u);

    // Resource strings are expanded; id 0 opens and adds nothing.
    add_string(30500, "Table %@T% done");
    char table[] = "CUSTOMER";
    tmpl_set_var("@T", TV_TEXT, table);
    EXPECT_EQ(msgwin_show_string(0, 30500), 1);
    // The show functions report that the window is open, so they return 1 even with nothing to
    // add; msgwin_append_string returns 0 for id 0.
    EXPECT_EQ(msgwin_show_string(0, 0), 1);
    EXPECT_EQ(msgwin_show_text(0, nullptr), 1);
    EXPECT_EQ(msgwin_append_string(0), 0);
    EXPECT_EQ(text(), "a\r\nb\r\nc\r\nTable CUSTOMER done");
}

TEST_F(MessagesWindow, ALongRunKeepsEveryLine) {
    // Far beyond the edit control's default limit of 30000 characters.
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const std::string line = "Line " + std::to_string(i) + " of a long generation run";
        msgwin_show_text(0, line.c_str());
        expected += (i ? "\r\n" : "") + line;
    }
    // Guards the test itself: the text must be well past the default limit to prove anything. Each
    // line has 30 characters plus its number, which with the line breaks comes to 70888.
    ASSERT_GT(expected.size(), 60000u);
    EXPECT_EQ(text(), expected);
}

TEST_F(MessagesWindow, OkKeepsTheTextForTheNextOpeningCancelDropsIt) {
    msgwin_show_text(0, "old");
    // Showing a line keeps nothing yet; only closing with OK does.
    EXPECT_EQ(msgwin_kept_text(), 0u);
    press(MSGWIN_OK);
    EXPECT_EQ(msgwin_window(), 0u);
    EXPECT_NE(msgwin_kept_text(), 0u);
    EXPECT_EQ(msgwin_close(1), 0);  // already closed

    msgwin_show_text(0, "new");
    // The opening puts back the kept "old" before the new line is appended.
    EXPECT_EQ(text(), "old\r\nnew");
    press(MSGWIN_CANCEL);
    EXPECT_EQ(msgwin_window(), 0u);
    EXPECT_NE(msgwin_kept_text(), 0u);  // Cancel leaves what OK kept before
    msgwin_open(0);
    // "new" went with Cancel, so only the text kept by the earlier OK returns.
    EXPECT_EQ(text(), "old");

    // OK again, then clear while closed: the next opening starts empty.
    press(MSGWIN_OK);
    msgwin_clear();
    EXPECT_EQ(msgwin_kept_text(), 0u);
    msgwin_show_text(0, "fresh");
    EXPECT_EQ(text(), "fresh");
    msgwin_clear();  // open: the text goes
    EXPECT_EQ(text(), "");
}

// A generator's dialog owns the window: when the dialog ends the window goes with it, and the
// next run's lines open a new one.
TEST_F(MessagesWindow, DestroyedWithItsOwnerTheNextLineOpensANewWindow) {
    const HWND owner = CreateWindowExA(0, "Static", "owner", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_NE(owner, 0u);
    msgwin_show_text(owner, "first run");
    const HWND first = msgwin_window();
    ASSERT_NE(first, 0u);
    // Windows destroys owned windows together with their owner, so the Messages window goes
    // without any msgwin call.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(msgwin_window(), 0u);
    // A return of 0 shows that the destroyed window's handle was forgotten, not written to.
    EXPECT_EQ(msgwin_append_text("lost"), 0);

    msgwin_show_text(0, "second run");
    ASSERT_NE(msgwin_window(), 0u);
    EXPECT_TRUE(IsWindow(msgwin_window()));
    EXPECT_EQ(text(), "second run");
}

TEST_F(MessagesWindow, OpenWithReplacesTheWindowAndForgetsTheKeptText) {
    // The item carries the id MSGWIN_TEXT, so the module and text_control both find it as the text
    // control.
    static const DialogItemTemplate items[] = {
        {"Static", "status", MSGWIN_TEXT, 4, 4, 100, 40, WS_VISIBLE, 0},
    };
    static const DialogTemplate other{WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 0, 120, 60, "Other", nullptr, nullptr,
                                      8, "Helv", items, 1};
    add_dialog(30600, other);

    // Leaves both a kept text and an open window, so the replacement below has each of them to
    // remove.
    msgwin_show_text(0, "kept");
    press(MSGWIN_OK);
    msgwin_show_text(0, "shown");
    const HWND first = msgwin_window();
    EXPECT_EQ(msgwin_open_with(0, 0, idle_proc), 1);  // nothing for a 0 number or procedure
    EXPECT_EQ(msgwin_open_with(0, 30600, nullptr), 1);
    EXPECT_EQ(msgwin_window(), first);

    ASSERT_EQ(msgwin_open_with(0, 30600, idle_proc), 1);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(msgwin_window(), first);
    EXPECT_EQ(msgwin_kept_text(), 0u);
    // Its text control is no edit control: lines are accepted but not shown.
    EXPECT_EQ(msgwin_append_text("line"), 1);
    // A static control ignores the edit messages used for appending, so its own text stays.
    EXPECT_EQ(text(), "status");
    EXPECT_EQ(msgwin_close(1), 1);  // keeps whatever the control holds
    msgwin_open(0);
    // The standard window opens with "status", which shows that the text was kept from the
    // replacement dialog.
    EXPECT_EQ(text(), "status");
}

TEST_F(MessagesWindow, SaveWritesTheLinesToTheChosenFile) {
    msgwin_open(0);
    press(MSGWIN_SAVE);  // an empty text asks for no file
    EXPECT_TRUE(log().empty());

    msgwin_show_text(0, "first");
    msgwin_show_text(0, "second");
    const std::string file = path("messages.txt");
    // The answer must be queued before the press, because the file dialog runs inside that call.
    script(("choose-file " + file + "\n").c_str());
    press(MSGWIN_SAVE);
    // The file has a line break after the last line too, which the text in the control does not.
    EXPECT_EQ(file_bytes(file), "first\r\nsecond\r\n");
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].rfind("file ", 0), 0u);
}

TEST_F(MessagesWindow, PrintHandsTheTextToTheReportWriter) {
    msgwin_open(0);
    press(MSGWIN_PRINT);
    EXPECT_EQ(g_printed.calls, 0);  // nothing to print
    msgwin_show_text(0, "one");
    msgwin_show_text(0, "two");
    press(MSGWIN_PRINT);
    EXPECT_EQ(g_printed.calls, 1);
    EXPECT_EQ(g_printed.owner, msgwin_window());
    EXPECT_EQ(g_printed.text, "one\r\ntwo");
    // A null header and a word wrap of 0 differ from the starting "unset" and -1, so the button
    // must have passed them.
    EXPECT_EQ(g_printed.header, nullptr);
    EXPECT_EQ(g_printed.word_wrap, 0);
}

TEST_F(MessagesWindow, ClipboardButtonsAndErase) {
    msgwin_show_text(0, "alpha beta");
    select(0, 5);
    press(MSGWIN_COPY);
    // Position 10 is the end of "alpha beta", so the copied word is pasted behind it.
    select(10, 10);
    press(MSGWIN_PASTE);
    EXPECT_EQ(text(), "alpha betaalpha");
    // Characters 5 to 10 are " beta". Cut replaces "alpha" on the clipboard, and so the next paste
    // puts " beta" at the front.
    select(5, 10);
    press(MSGWIN_CUT);
    EXPECT_EQ(text(), "alphaalpha");
    select(0, 0);
    press(MSGWIN_PASTE);
    EXPECT_EQ(text(), " betaalphaalpha");
    press(MSGWIN_ERASE);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(msgwin_window() != 0, true);  // Erase keeps the window open
}

TEST_F(MessagesWindow, SizingKeepsTheButtonsRightAndStopsAtTheMinimum) {
    msgwin_open(0);
    const HWND window = msgwin_window();
    // Converts dialog units to pixels for this window's font, so the expected places hold whatever
    // the font size.
    auto du = [window](int x, int y) {
        RECT r{0, 0, x, y};
        MapDialogRect(window, &r);
        return POINT{r.right, r.bottom};
    };
    auto rect_of = [window](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(window, id), &r);
        // GetWindowRect gives screen coordinates; the rectangle is mapped as two points into the
        // window's client area, where the layout is measured.
        MapWindowPoints(0, window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };

    SetWindowPos(window, 0, 0, 0, 100, 50, SWP_NOMOVE | SWP_NOZORDER);
    RECT outer{};
    GetWindowRect(window, &outer);
    // The minimum applies to the whole window with its frame, so the outer rectangle is compared,
    // not the client area.
    EXPECT_EQ(outer.right - outer.left, MSGWIN_MIN_WIDTH);
    EXPECT_EQ(outer.bottom - outer.top, MSGWIN_MIN_HEIGHT);

    SetWindowPos(window, 0, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right, h = client.bottom;
    // Distances from the right edge to each button's left side, in dialog units. With a width of
    // 32, OK at 34 leaves a margin of 2, and each further step of 34 leaves a gap of 2.
    const struct {
        int id, from_right;
    } buttons[] = {{MSGWIN_OK, 34}, {MSGWIN_CANCEL, 68}, {MSGWIN_ERASE, 102}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.id);
        const RECT r = rect_of(b.id);
        EXPECT_EQ(r.left, w - du(b.from_right, 0).x);
        EXPECT_EQ(r.top, du(0, 2).y);
        EXPECT_EQ(r.right - r.left, du(32, 0).x);  // the size is kept
        EXPECT_EQ(r.bottom - r.top, du(0, 14).y);
    }
    const RECT edit = rect_of(MSGWIN_TEXT);
    EXPECT_EQ(edit.left, du(2, 0).x);
    EXPECT_EQ(edit.top, du(0, 22).y);
    // The text takes what the window leaves: 2 units free at the left, right and bottom, and 22 at
    // the top for the buttons.
    EXPECT_EQ(edit.right - edit.left, w - 2 * du(2, 0).x);
    EXPECT_EQ(edit.bottom - edit.top, h - du(0, 2).y - du(0, 22).y);
    const RECT strip = rect_of(MSGWIN_TOOL_STRIP);
    // The strip is made wider than the client area, by 4 pixels and one dialog unit.
    EXPECT_EQ(strip.right - strip.left, w + 4 + du(1, 0).x);
    EXPECT_EQ(strip.bottom - strip.top, du(0, 20).y);
    // The bitmap buttons stay where they were.
    EXPECT_EQ(rect_of(MSGWIN_SAVE).left, du(2, 0).x);
}

}  // namespace
