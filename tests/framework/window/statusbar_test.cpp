// Status bar: creation and placement, the shown and saved texts, redrawing only on a change,
// string resources, and what it ignores.
#include <string>

#include "framework/draw/font.h"
#include "framework/window/look3d.h"
#include "framework/window/statusbar.h"
#include "framework/window/support/win_env.h"
#include "framework/window/wclass.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

// Drives a status bar in a plain parent window and checks it in two ways: through its record,
// which holds the shown and the saved text, and through pixels read back from its window. To find
// out whether a call redraws, a test paints the text area red behind the bar's back, makes the
// call and looks at whether the red is still there. SetUp leaves a created, painted and current
// bar, and each test starts from that.
class StatusBarTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        parent = plain_window("BarParent", WS_OVERLAPPEDWINDOW, 700, 600);
        ASSERT_TRUE(statusbar_register_class(PLATFORM_INSTANCE));
        bar = statusbar_create_window(PLATFORM_INSTANCE, parent, 0);
        ASSERT_NE(bar, 0u);
        // Handles the messages of the creation now, so that a late paint cannot wipe out the red
        // that a test puts on the bar.
        pump();
    }

    // Reads through the record, so it may be called only while the bar exists; after DestroyWindow
    // the record is null.
    std::string shown() const { return statusbar_record(bar)->text; }
    std::string saved() const { return statusbar_record(bar)->saved; }

    // A pixel inside the text area, where no glyph of a short text reaches.
    COLORREF text_area_pixel() const {
        const HDC dc = GetDC(bar);
        const COLORREF c = GetPixel(dc, 300, 11);
        ReleaseDC(bar, dc);
        return c;
    }
    void paint_text_area_red() const {
        const HDC dc = GetDC(bar);
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // Lies inside the 640 by 22 start size and covers the point 300, 11 that text_area_pixel
        // reads.
        RECT r{8, 4, 632, 19};
        FillRect(dc, &r, red);
        DeleteObject(red);
        ReleaseDC(bar, dc);
    }

    HWND parent = 0;
    HWND bar = 0;
};

TEST_F(StatusBarTest, IsADisabledChildAtItsStartPlaceAndCurrent) {
    EXPECT_EQ(statusbar_current(), bar);
    EXPECT_EQ(GetParent(bar), parent);
    EXPECT_FALSE(IsWindowEnabled(bar));
    RECT r{};
    GetWindowRect(bar, &r);
    POINT origin{r.left, r.top};
    ScreenToClient(parent, &origin);
    EXPECT_EQ(origin.x, 0);
    // The start place is fixed and not fitted to the 700 by 600 parent; fitting is left to
    // statusbar_layout.
    EXPECT_EQ(origin.y, 440);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 22);
    ASSERT_NE(statusbar_record(bar), nullptr);
    EXPECT_EQ(statusbar_record(bar)->parent, parent);
    EXPECT_EQ(shown(), "");

    // A second class registration is accepted; a failed creation leaves no current bar.
    EXPECT_EQ(statusbar_register_class(PLATFORM_INSTANCE), 1);
    // The parent handle names no window, so the creation fails, and the bar that was current until
    // now is no longer so.
    EXPECT_EQ(statusbar_create_window(PLATFORM_INSTANCE, 0xDEAD, 0), 0u);
    EXPECT_EQ(statusbar_current(), 0u);
    // No bar was current before this call, so the answer is the bar just set and not the former
    // one.
    EXPECT_EQ(statusbar_set_current(bar), bar);
    EXPECT_EQ(statusbar_current(), bar);
}

TEST_F(StatusBarTest, HoldsOneReferenceOnTheTableFontUntilDestroyed) {
    // Fetched before the bar is destroyed, because the record that holds the handle goes with it.
    const HFONT font = statusbar_record(bar)->font;
    ASSERT_NE(font, 0u);
    FontSpec spec{};
    ASSERT_EQ(font_spec_of(font, &spec), 1);
    EXPECT_STREQ(spec.face, "MS Sans Serif");
    EXPECT_EQ(spec.size, 8);
    font_add_ref(font);  // a second user of the same table font
    // Two references exist here, the bar's and the test's. Had the bar kept its own, the release
    // below would not be the last and the font would stay in the table.
    DestroyWindow(bar);
    // The bar's reference went: the second user's release now deletes the font.
    EXPECT_EQ(font_release(font), 1);
    EXPECT_EQ(font_number(font), -1);
    font_close();
}

TEST_F(StatusBarTest, TheSameTextIsNotRedrawnButStillSaved) {
    statusbar_set_text(bar, "Ready", 0);
    EXPECT_EQ(shown(), "Ready");
    // The colour of the untouched area, kept as the mark of a proper redraw further down.
    const COLORREF face = text_area_pixel();
    EXPECT_NE(face, RGB(255, 0, 0));

    paint_text_area_red();
    statusbar_set_text(bar, "Ready", 0);
    EXPECT_EQ(text_area_pixel(), RGB(255, 0, 0)) << "an unchanged text is drawn again";

    statusbar_set_text(bar, "Other", 0);
    // The same text again, this time with the save flag: nothing is redrawn, yet the shown text
    // must reach the saved one.
    statusbar_set_text(bar, "Other", 1);
    EXPECT_EQ(saved(), "Other") << "the save comes before the comparison";

    paint_text_area_red();
    statusbar_set_text(bar, "Changed", 0);
    EXPECT_EQ(text_area_pixel(), face) << "a new text redraws the text area at once";

    statusbar_set_text(bar, nullptr, 0);
    EXPECT_EQ(shown(), "");
}

TEST_F(StatusBarTest, TextIsCutAt160Characters) {
    const std::string long_text(200, 'x');
    statusbar_set_text(bar, long_text.c_str(), 0);
    EXPECT_EQ(shown(), std::string(160, 'x'));
}

TEST_F(StatusBarTest, TextsFromStringResources) {
    add_string(31001, "Opens a document");
    statusbar_set_text(bar, "before", 0);
    statusbar_set_text_id(bar, 0, 1);
    EXPECT_EQ(shown(), "before");
    EXPECT_EQ(saved(), "") << "id 0 does nothing, not even the save";
    statusbar_set_text_id(bar, 31001, 1);
    EXPECT_EQ(shown(), "Opens a document");
    EXPECT_EQ(saved(), "before");
    // No string has this number, and unlike id 0 it still changes the bar.
    statusbar_set_text_id(bar, 31999, 0);
    EXPECT_EQ(shown(), "") << "a missing string empties the bar";
}

TEST_F(StatusBarTest, MenuHelpReachesTheCurrentBar) {
    add_string(31002, "Help of the item");
    EventRecord event{};
    event.message = WM_MENUSELECT;
    event.menu_select.menu = CreatePopupMenu();
    // The item's number doubles as the number of its help string.
    event.menu_select.item = 31002;
    win_show_menu_help(parent, &event);
    EXPECT_EQ(shown(), "Help of the item");
    // Item 0 empties the bar here, while statusbar_set_text_id leaves the text alone for id 0.
    event.menu_select.item = 0;
    win_show_menu_help(parent, &event);
    EXPECT_EQ(shown(), "");
    DestroyMenu(event.menu_select.menu);
}

TEST_F(StatusBarTest, SaveAndRestore) {
    statusbar_set_text(bar, "first", 0);
    statusbar_save_text(bar);
    statusbar_set_text(bar, "second", 0);
    statusbar_restore_text(bar);
    EXPECT_EQ(shown(), "first");
    EXPECT_EQ(saved(), "");
    // The first restore used up the saved text, so a second one shows an empty bar and does not
    // bring back "first".
    statusbar_restore_text(bar);
    EXPECT_EQ(shown(), "");
}

TEST_F(StatusBarTest, LayoutAlongTheParentsBottom) {
    RECT client{};
    GetClientRect(parent, &client);
    statusbar_layout(bar);
    RECT r{};
    GetWindowRect(bar, &r);
    POINT origin{r.left, r.top};
    ScreenToClient(parent, &origin);
    EXPECT_EQ(origin.x, 0);
    // Flush with the bottom edge: a client height of 500 puts the bar's top at 478.
    EXPECT_EQ(origin.y, client.bottom - 22);
    EXPECT_EQ(r.right - r.left, client.right);
    EXPECT_EQ(r.bottom - r.top, 22);
}

TEST_F(StatusBarTest, PaintsFramesAndIgnoresWindowTextAndNullBars) {
    statusbar_set_text(bar, "shown", 0);
    SendMessageA(bar, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ignored"));
    EXPECT_EQ(shown(), "shown");
    // Even a message that asks to enable the bar is answered without enabling it.
    EXPECT_EQ(SendMessageA(bar, WM_ENABLE, TRUE, 0), 1);
    EXPECT_FALSE(IsWindowEnabled(bar));

    InvalidateRect(bar, nullptr, TRUE);
    // Paints at once; without it the pixels below could be read before the frames are drawn.
    UpdateWindow(bar);
    const HDC dc = GetDC(bar);
    // The raised outer frame: a light top line below the first row; the sunken inner frame: a dark
    // top line at y 3.
    const COLORREF light = GetPixel(dc, 20, 1);
    const COLORREF dark = GetPixel(dc, 20, 3);
    ReleaseDC(bar, dc);
    EXPECT_NE(light, dark);

    // Neither the null handle nor the parent has a status bar record, and the calls must come back
    // from both without touching one.
    for (HWND none : {HWND{0}, parent}) {
        statusbar_set_text(none, "x", 1);
        statusbar_set_text_id(none, 1, 1);
        statusbar_save_text(none);
        statusbar_restore_text(none);
        statusbar_layout(none);
    }
    DestroyWindow(bar);
    EXPECT_EQ(statusbar_record(bar), nullptr);
}

}  // namespace
