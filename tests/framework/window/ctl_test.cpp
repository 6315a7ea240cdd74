// Dialog controls: kinds, texts and values, field validation messages, enabling and hiding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs_env.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"

namespace {

// The group box and the label use WS_VISIBLE alone, so the Tab key does not stop at them.
constexpr DWORD kVisible = WS_VISIBLE | WS_TABSTOP;

// The ids are fixed by the tests: 101 to 103 must stay consecutive, since ShowRange walks them by
// number, and 999 must stay unused, since several tests take it for a missing control. IDOK has to
// exist as well, because the focus goes there when the focused field is disabled.
const DialogItemTemplate kItems[] = {
    {"Edit", "", 101, 10, 10, 100, 12, kVisible | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"Edit", "", 102, 10, 30, 100, 12, kVisible | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"ListBox", "", 103, 10, 50, 100, 40, kVisible | WS_BORDER, 0},
    {"ComboBox", "", 104, 120, 10, 60, 40, kVisible | CBS_DROPDOWN, 0},
    {"Button", "push", 110, 120, 30, 40, 14, kVisible | BS_PUSHBUTTON, 0},
    {"Button", "default", 111, 120, 50, 40, 14, kVisible | BS_DEFPUSHBUTTON, 0},
    {"Button", "check", 112, 120, 70, 40, 14, kVisible | BS_AUTOCHECKBOX, 0},
    {"Button", "group", 113, 120, 90, 40, 14, WS_VISIBLE | BS_GROUPBOX, 0},
    {"Button", "user", 114, 120, 110, 40, 14, kVisible | BS_USERBUTTON, 0},
    {"Static", "label", 115, 10, 100, 40, 8, WS_VISIBLE, 0},
    {"Button", "OK", IDOK, 10, 120, 40, 14, kVisible, 0},
};
const DialogTemplate kDialog{WS_POPUP | WS_CAPTION, 0, 0, 0, 200, 140, "Controls", nullptr, nullptr, 0, nullptr,
                             kItems, static_cast<int>(std::size(kItems))};

// Each test gets a dialog of its own with empty fields. Results are read back with text() and
// last_box_text(), which do not go through the ctl_ functions, so a fault in a getter cannot hide
// a fault in a setter.
class FrameworkControls : public DialogsEnv {
protected:
    // The base class is set up first, as the dialog needs its environment. A fatal failure here
    // keeps the test body from running on a null dialog.
    void SetUp() override {
        DialogsEnv::SetUp();
        char prog[] = "QLK";
        tmpl_set_var("@PROG", TV_TEXT, prog);
        dialog = make_dialog(kDialog, idle_proc);
        ASSERT_NE(dialog, 0u);
    }

    // The buffer starts zeroed, so an empty field gives an empty string. At most 255 characters
    // are read, enough for the texts compared through it.
    std::string text(int id) const {
        char buf[256] = {};
        GetDlgItemTextA(dialog, id, buf, sizeof buf);
        return buf;
    }

    // The text of the last message box logged ("" when none).
    std::string last_box_text() const {
        std::string last;
        for (const std::string& l : log()) {
            if (l.rfind("box ", 0) != 0) continue;
            // The message lies between the first and the last separator, so one inside the message
            // would be kept. For "box T | Bad. | ok", a is 5 and b is 12: four characters are
            // taken from position 8, "Bad.". The line must hold both separators.
            const std::size_t a = l.find(" | ");
            const std::size_t b = l.rfind(" | ");
            last = l.substr(a + 3, b - a - 3);
        }
        return last;
    }

    HWND dialog = 0;
};

TEST_F(FrameworkControls, Kinds) {
    struct Case {
        int id;
        int edit, listbox, combo, check, state;
    };
    // The button rows show how the style decides. The plain push button 110 is neither kind, 111
    // to 113 are both, and the user button 114 is a check button but not a state button. The label
    // 115 and the missing 999 must give 0 everywhere, not an error.
    const Case cases[] = {
        {101, 1, 0, 0, 0, 0}, {103, 0, 1, 0, 0, 0}, {104, 0, 0, 1, 0, 0}, {110, 0, 0, 0, 0, 0},
        {111, 0, 0, 0, 1, 1}, {112, 0, 0, 0, 1, 1}, {113, 0, 0, 0, 1, 1}, {114, 0, 0, 0, 1, 0},
        {115, 0, 0, 0, 0, 0}, {999, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        EXPECT_EQ(ctl_is_edit(dialog, c.id), c.edit);
        EXPECT_EQ(ctl_is_listbox(dialog, c.id), c.listbox);
        EXPECT_EQ(ctl_is_combo(dialog, c.id), c.combo);
        EXPECT_EQ(ctl_is_check_button(dialog, c.id), c.check);
        EXPECT_EQ(ctl_is_state_button(dialog, c.id), c.state);
    }
    EXPECT_EQ(ctl_class_is(dialog, 101, "EDIT"), 1);  // case is ignored
}

TEST_F(FrameworkControls, TextsAndCharacters) {
    // Filled beforehand, so that the emptying of the buffer by a read of an empty field can be
    // seen.
    char buf[16] = "xxxxxxxx";
    EXPECT_EQ(ctl_get_text(dialog, 101, nullptr, 5), 0);
    EXPECT_EQ(ctl_get_text(dialog, 101, buf, 5), 0);
    EXPECT_STREQ(buf, "");  // emptied
    ctl_set_text(dialog, 101, "abcdef");
    ctl_set_text(dialog, 101, nullptr);  // nothing
    // The limit counts characters without the terminator: 3 yields "abc" and writes four bytes.
    EXPECT_EQ(ctl_get_text(dialog, 101, buf, 3), 1);
    EXPECT_STREQ(buf, "abc");
    // With -1 there is no limit, so the buffer must be large enough for the whole text; here 7 of
    // its 16 bytes are used.
    EXPECT_EQ(ctl_get_text(dialog, 101, buf, -1), 1);
    EXPECT_STREQ(buf, "abcdef");

    // The destination comes before the source: 102 receives the text of 101.
    ctl_copy_text(dialog, 102, 101);
    EXPECT_EQ(text(102), "abcdef");
    ctl_set_char(dialog, 102, 'Q');
    char c = 0;
    EXPECT_EQ(ctl_get_char(dialog, 102, &c), 1);
    EXPECT_EQ(c, 'Q');
    ctl_set_text(dialog, 102, "");
    EXPECT_EQ(ctl_get_char(dialog, 102, &c), 0);

    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int expression.
    ctl_set_int(dialog, 102, -2147483647 - 1);
    EXPECT_EQ(text(102), "-2147483648");
    // No zeros are added here, unlike ctl_validate_real, which rewrites 1.5 as "1.50".
    ctl_set_real(dialog, 102, 2.5f);
    EXPECT_EQ(text(102), "2.5");

    // The accented letter lies outside ASCII: E8 must become C8 and back again, which a conversion
    // limited to a-z would miss.
    ctl_set_text(dialog, 102, "Mod\xE8le ab");
    ctl_set_upper(dialog, 102);
    EXPECT_EQ(text(102), "MOD\xC8LE AB");
    ctl_set_lower(dialog, 102);
    EXPECT_EQ(text(102), "mod\xE8le ab");
}

// The last argument decides whether an empty field is only reported or also complained about. With
// 0 the log stays empty; with 1 the box appears and the focus moves to the field. A filled field
// gives 1 without regard to the complaint.
TEST_F(FrameworkControls, HasTextComplainsOnTheField) {
    script("answer ok\n");
    EXPECT_EQ(ctl_has_text(dialog, 102, 0), 0);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(ctl_has_text(dialog, 102, 1), 0);
    EXPECT_EQ(last_box_text(), "Value must be entered.");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
    ctl_set_text(dialog, 102, "x");
    EXPECT_EQ(ctl_has_text(dialog, 102, 1), 1);
}

// A path is taken whole or refused: a text that fits is copied as it is; one more character shows
// the invalid-name box on the field and leaves the buffer empty, since a cut path names another
// file. Max 0 stands for a path buffer (PATH_BUF_SIZE bytes).
TEST_F(FrameworkControls, PathsAreTakenWholeOrRefused) {
    // The rows sit on both sides of each limit. An explicit max counts characters, so 5 fits in 5
    // and 6 does not. The default speaks of a buffer in bytes, where the terminator takes one, so
    // PATH_BUF_SIZE - 1 is the longest path taken.
    const struct {
        std::size_t length;
        int max;
        int taken;
    } cases[] = {{0, 5, 1}, {5, 5, 1}, {6, 5, 0}, {PATH_BUF_SIZE - 1, 0, 1}, {PATH_BUF_SIZE, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        script("answer ok\n");
        // Length 6 gives "/ppppp". The guard keeps the unsigned 0 - 1 from wrapping to a huge
        // count; typed is then still "/", which is why the lines below choose "" for length 0
        // themselves.
        const std::string typed = "/" + std::string(c.length > 0 ? c.length - 1 : 0, 'p');
        ctl_set_text(dialog, 101, c.length > 0 ? typed.c_str() : "");
        char path[PATH_BUF_SIZE];
        // Leaves no terminator in the buffer, so the empty string expected after a refusal must
        // have been written by the call.
        std::memset(path, 'x', sizeof path);
        // Taken before the call, so that lines already in the log do not count against a path that
        // is accepted silently.
        const std::size_t logged = log().size();
        // A max of 0 is not passed on: it selects the call that leaves the argument out.
        EXPECT_EQ(c.max ? ctl_get_path(dialog, 101, path, c.max) : ctl_get_path(dialog, 101, path), c.taken);
        if (c.taken) {
            EXPECT_EQ(std::string(path), c.length > 0 ? typed : "");
            EXPECT_EQ(log().size(), logged);
        } else {
            EXPECT_STREQ(path, "");
            // Only the start of the message is compared, as the rest depends on the length of the
            // path. The shortest refused path has five p's, so the three expected here are there.
            EXPECT_EQ(last_box_text().rfind("Invalid file name '/ppp", 0), 0u) << last_box_text();
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
        }
    }
}

// One check of a field: the text entered, the answer, the message shown ("" none) and the field's
// text afterwards.
struct Check {
    char kind;  // 'i' int, 'l' long, 'r' real
    int flags;
    // The limits: a is the minimum or the required value, b the maximum, and a range uses both. A
    // double holds the small whole numbers exactly, so one table serves all three kinds;
    // FieldChecks casts them to the type of the called function.
    double a, b;
    const char* entered;
    int valid;
    const char* message;
    const char* after;
};

// The limits themselves pass, although the messages say "greater than" and "less than": 1 is
// accepted for a minimum of 1. Negative numbers are refused unless VALIDATE_NEGATIVE is given. The
// int check refuses trailing text, while the long check keeps the leading number and rewrites the
// field, so "12abc" becomes "12". An accepted field is put in normal form: "+007" becomes "7" and
// "1.5" becomes "1.50".
const Check kChecks[] = {
    {'i', VALIDATE_MIN, 1, 0, "0", 0, "Value must be greater than 1.", "0"},
    {'i', VALIDATE_MIN, 1, 0, "1", 1, "", "1"},
    {'i', VALIDATE_MAX, 0, 10, "11", 0, "Value must be less than 10.", "11"},
    {'i', VALIDATE_RANGE, 1, 10, "11", 0, "Value must be between 1 and 10.", "11"},
    {'i', VALIDATE_RANGE, 1, 10, "10", 1, "", "10"},
    {'i', VALIDATE_RANGE, 5, 5, "4", 0, "Value must be equal to 5.", "4"},
    {'i', VALIDATE_EQUAL, 3, 0, "3", 1, "", "3"},
    {'i', 0, 0, 0, "", 1, "", ""},
    {'i', VALIDATE_REQUIRED, 0, 0, "", 0, "Numeric value must be entered.", ""},
    {'i', 0, 0, 0, "-1", 0, "Value must be positive.", "-1"},
    {'i', 0, 0, 0, "0", 1, "", "0"},
    {'i', VALIDATE_NEGATIVE | VALIDATE_MIN, -3, 0, "-5", 0, "Value must be greater than -3.", "-5"},
    {'i', 0, 0, 0, "+007", 1, "", "7"},
    {'i', 0, 0, 0, "12abc", 0, "Value must be a number.", "12abc"},
    {'l', 0, 0, 0, "12abc", 1, "", "12"},
    {'l', 0, 0, 0, "abc", 0, "Value must be a number.", "abc"},
    {'l', 0, 0, 0, "00", 0, "Value must be a number.", "00"},
    {'l', 0, 0, 0, "0", 1, "", "0"},
    {'l', 0, 0, 0, "99999999999", 0, "Value must be a number.", "99999999999"},
    {'l', VALIDATE_MIN, 100, 0, "50x", 0, "Value must be greater than 100.", "50"},  // rewritten before the rules
    {'l', VALIDATE_REQUIRED, 0, 0, "", 0, "Numeric value must be entered.", ""},
    {'r', 0, 0, 0, "1.5", 1, "", "1.50"},
    {'r', 0, 0, 0, "0.00", 1, "", "0.00"},
    {'r', 0, 0, 0, "abc", 0, "Value must be a number.", "abc"},
    {'r', 0, 0, 0, "-0.5", 0, "Value must be positive.", "-0.5"},
    {'r', VALIDATE_MIN, 2.5, 0, "1", 0, "Value must be greater than 2.500000.", "1"},
    {'r', VALIDATE_RANGE, 1, 2, "1.25", 1, "", "1.25"},
};

TEST_F(FrameworkControls, FieldChecks) {
    for (const Check& c : kChecks) {
        SCOPED_TRACE(std::string(1, c.kind) + " flags " + std::to_string(c.flags) + " text \"" + c.entered + "\"");
        // A row that passes expects no message at all, so no box of an earlier row may still be in
        // the log when last_box_text() reads it.
        script("answer ok\n");
        // The focus is parked on the other field, so finding it on 102 later proves that the check
        // moved it.
        SetFocus(GetDlgItem(dialog, 101));
        ctl_set_text(dialog, 102, c.entered);
        int valid = 0;
        switch (c.kind) {
        case 'i': valid = ctl_validate_int(dialog, 102, c.flags, static_cast<int>(c.a), static_cast<int>(c.b)); break;
        case 'l': valid = ctl_validate_long(dialog, 102, c.flags, static_cast<LONG>(c.a), static_cast<LONG>(c.b)); break;
        default: valid = ctl_validate_real(dialog, 102, c.flags, static_cast<float>(c.a), static_cast<float>(c.b)); break;
        }
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(last_box_text(), c.message);
        EXPECT_EQ(text(102), c.after);
        if (!c.valid) {
            // The refused field has the focus and its whole text selected.
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
            // EM_GETSEL packs the start of the selection in the low word and its end in the high
            // word. For the refused "11" the result is 0x00020000: start 0, end 2. An empty field
            // gives 0 for both.
            const auto sel = static_cast<std::uintptr_t>(SendDlgItemMessageA(dialog, 102, EM_GETSEL, 0, 0));
            EXPECT_EQ(LOWORD(sel), 0);
            EXPECT_EQ(HIWORD(sel), std::strlen(c.after));
        }
    }
}

TEST_F(FrameworkControls, NumbersWithDefaults) {
    int i = 0;
    LONG l = 0;
    float r = 0.0f;
    // A null result pointer is refused, but an empty field is no error: the calls after this one
    // return 1 and store the default.
    EXPECT_EQ(ctl_get_int(dialog, 102, nullptr, 5), 0);
    EXPECT_EQ(ctl_get_int(dialog, 102, &i, 5), 1);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(ctl_get_long(dialog, 102, &l, 6), 1);
    EXPECT_EQ(l, 6);
    EXPECT_EQ(ctl_get_real(dialog, 102, &r, 0.5f), 1);
    EXPECT_EQ(r, 0.5f);

    // The getters take a negative number without a flag, where ctl_validate_int would need
    // VALIDATE_NEGATIVE.
    ctl_set_text(dialog, 102, "-42");
    EXPECT_EQ(ctl_get_int(dialog, 102, &i, 5), 1);
    EXPECT_EQ(i, -42);
    ctl_set_text(dialog, 102, "3.75");
    EXPECT_EQ(ctl_get_real(dialog, 102, &r, 0.5f), 1);
    EXPECT_EQ(r, 3.75f);

    // One answer for each of the two getters that fail below.
    script("answer ok\nanswer ok\n");
    ctl_set_text(dialog, 102, "x1");
    EXPECT_EQ(ctl_get_int(dialog, 102, &i, 5), 0);
    EXPECT_EQ(ctl_get_long(dialog, 102, &l, 6), 0);
    EXPECT_EQ(last_box_text(), "Value must be a number.");
    EXPECT_EQ(i, -42);  // unchanged
}

TEST_F(FrameworkControls, TextToGlobal) {
    // The pointer is good only while the block is locked, so the text is copied out before the
    // unlock.
    auto block_text = [](HGLOBAL h) {
        const auto* p = static_cast<const char*>(GlobalLock(h));
        std::string s = p ? p : "";
        GlobalUnlock(h);
        return s;
    };
    // The same variable goes in and out of the calls: it starts at 0, receives a block, is passed
    // again for a longer text and ends at 0. Use its value after each call, not an earlier copy.
    HGLOBAL block = 0;
    EXPECT_EQ(ctl_get_text_to_global(dialog, 102, nullptr), 0);
    EXPECT_EQ(ctl_get_text_to_global(dialog, 102, &block), 0);  // nothing to store
    EXPECT_EQ(block, 0u);

    ctl_set_text(dialog, 102, "first");
    EXPECT_EQ(ctl_get_text_to_global(dialog, 102, &block), 1);
    ASSERT_NE(block, 0u);
    // Five characters and the terminator. The longer text below has 13 characters and needs 14
    // bytes, so the block must follow the text.
    EXPECT_EQ(GlobalSize(block), 6u);
    EXPECT_EQ(block_text(block), "first");

    ctl_set_text(dialog, 102, "a longer text");
    EXPECT_EQ(ctl_get_text_to_global(dialog, 102, &block), 1);
    EXPECT_EQ(GlobalSize(block), 14u);
    EXPECT_EQ(block_text(block), "a longer text");

    EXPECT_EQ(ctl_set_text_from_global(dialog, 101, 0), 0);
    // The block still belongs to the caller afterwards; the last step of this test passes it on to
    // be freed.
    EXPECT_EQ(ctl_set_text_from_global(dialog, 101, block), 1);
    EXPECT_EQ(text(101), "a longer text");

    ctl_set_text(dialog, 102, "");
    EXPECT_EQ(ctl_get_text_to_global(dialog, 102, &block), 1);  // an empty field frees the block
    EXPECT_EQ(block, 0u);
}

TEST_F(FrameworkControls, DisablingTheFocusMovesItToOk) {
    SetFocus(GetDlgItem(dialog, 101));
    ctl_disable(dialog, 102);  // not focused: the focus stays
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
    ctl_disable(dialog, 101);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 101)));
    // A disabled window cannot take keyboard input, so the focus must not stay on it.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    ctl_enable(dialog, 101);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 101)));
    ctl_disable(dialog, 999);  // no such control: nothing
}

TEST_F(FrameworkControls, HidingClearsThePaintedFrame) {
    RECT control{};
    GetWindowRect(GetDlgItem(dialog, 101), &control);
    // The update rectangle is given in client coordinates of the dialog, so the control's screen
    // rectangle is converted for comparison. A RECT is mapped as two points.
    MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&control), 2);

    for (const int look : {1, 0}) {
        SCOPED_TRACE(look ? "3-D look on" : "3-D look off");
        look3d_change_setting(look);
        // The first pass leaves the control hidden, so the second has to show it again.
        ShowWindow(GetDlgItem(dialog, 101), SW_SHOW);
        pump();
        // Pending painting is done and the rest of the update area dropped, so what is found below
        // comes from ctl_hide alone.
        ValidateRect(dialog, nullptr);
        ctl_hide(dialog, 101);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 101)));
        RECT update{};
        const BOOL any = GetUpdateRect(dialog, &update, FALSE);
        if (look) {
            ASSERT_TRUE(any);
            // The frame is painted one pixel outside the control. For a control from 20 to 120 the
            // update area must reach at least from 19 to 121, or a piece of the frame would stay
            // on the dialog.
            EXPECT_LE(update.left, control.left - 1);
            EXPECT_LE(update.top, control.top - 1);
            EXPECT_GE(update.right, control.right + 1);
            EXPECT_GE(update.bottom, control.bottom + 1);
        } else {
            // Without the look the control's own area may still need painting; only the extra
            // pixel beside it must not be included.
            EXPECT_FALSE(any && update.left <= control.left - 1);
        }
    }
}

TEST_F(FrameworkControls, ShowRange) {
    // The last two arguments are show and enable. The result is the id after the range, 104 for
    // 101 to 103, so a caller can go on from there.
    EXPECT_EQ(ctl_show_range(dialog, 101, 103, 0, 1), 104);
    for (int id : {101, 102, 103}) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, id)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id)));
    }
    EXPECT_EQ(ctl_show_range(dialog, 101, 102, 1, 0), 103);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 101)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 101)));  // enabling was not asked
    EXPECT_EQ(ctl_show_range(dialog, 101, 102, 1, 1), 103);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 102)));
}

TEST_F(FrameworkControls, Notifications) {
    // A dialog procedure that keeps the last command it was sent.
    static WPARAM last_w = 0;
    static LPARAM last_l = 0;
    // A lambda without captures converts to a plain procedure pointer, so the values it keeps have
    // to be static.
    auto proc = [](HWND, UINT message, WPARAM w, LPARAM l) -> LRESULT {
        if (message == WM_COMMAND) {
            last_w = w;
            last_l = l;
        }
        return message == WM_INITDIALOG ? 1 : 0;
    };
    const HWND d = make_dialog(kDialog, proc);
    ctl_send_notify(d, 103, LBN_SELCHANGE);
    // The same packing as a real notification: the control id in the low word, the code in the
    // high word and the control's window in lParam.
    EXPECT_EQ(last_w, MAKEWPARAM(103, LBN_SELCHANGE));
    EXPECT_EQ(last_l, static_cast<LPARAM>(GetDlgItem(d, 103)));
    // Cleared so that the posted message can be told from the one sent before.
    last_w = 0;
    ctl_post_notify(d, 101, EN_CHANGE);
    EXPECT_EQ(last_w, 0u);  // posted, not yet delivered
    pump();
    EXPECT_EQ(last_w, MAKEWPARAM(101, EN_CHANGE));
}

TEST_F(FrameworkControls, OwnerDrawnItems) {
    const HDC screen = GetDC(0);
    const HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would lose the colours.
    const HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(0, screen);
    const HGDIOBJ old = SelectObject(dc, bmp);
    RECT all{0, 0, 40, 40};
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);

    DRAWITEMSTRUCT item{};
    item.hDC = dc;
    // The right and bottom edges are exclusive, so the item covers pixels 10 to 19. Grown by 2 it
    // covers 8 to 21: (8,8) and (21,21) are filled, (7,7) keeps the red.
    item.rcItem = RECT{10, 10, 20, 20};
    item.itemState = ODS_SELECTED;
    ctl_draw_item_selection(&item, 2, 1);  // filled, grown by 2
    EXPECT_EQ(GetPixel(dc, 8, 8), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 21, 21), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(255, 0, 0));

    // Back to red, so the centre pixel shows that a frame leaves the inside alone.
    FillRect(dc, &all, red);
    ctl_draw_item_selection(&item, 0, 0);  // framed in black
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 0, 0));
    // The bitmap is not repainted here: the new frame has to cover the black one left by the
    // selected state.
    item.itemState = 0;
    ctl_draw_item_selection(&item, 0, 0);  // unselected: framed in the window colour
    EXPECT_EQ(GetPixel(dc, 10, 10), GetSysColor(COLOR_WINDOW));

    // A bitmap cannot be deleted while it is selected in a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(red);
    DeleteObject(bmp);
    DeleteDC(dc);
}

}  // namespace
