// The bitmap button through the window system: mouse input from the display back end, the codes
// posted to the parent, faces pressed and released, toggles, image buttons with their check mark
// and colours, and what a button gives back when it goes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/base/appval.h"
#include "framework/draw/bitmap.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/btnface.h"
#include "framework/window/support/win_env.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/resource.h"
#include "platform/support/dib_builder.h"
#include "platform/user/backend.h"
#include "platform/user/user.h"

namespace {

using Kind = user::InputEvent::Kind;

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);
constexpr POINT kParentAt{100, 100};  // a frameless parent: client coordinates are window ones

// (command id, code) of every WM_COMMAND the parent receives.
std::vector<std::pair<int, int>> g_commands;

LRESULT parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) {
        g_commands.emplace_back(LOWORD(wp), HIWORD(wp));
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

class BmpBtnTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        g_commands.clear();
        // A 16 x 15 image on the face colour with a red top-left pixel.
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        image_ = make_dib({.width = 16, .height = 15, .bits = 24,
                           .colour = [face](int x, int y) { return x == 0 && y == 0 ? kRed : face; }});
        const PlatformResource r{nullptr, 2, "BTN_TEST", 0, image_.data(), static_cast<DWORD>(image_.size())};
        platform_register_resources(&r, 1);
        ASSERT_EQ(bmpbtn_register_class(app_instance()), 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = parent_proc;
        wc.lpszClassName = "BmpBtnParent";
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, "BmpBtnParent", "", WS_POPUP | WS_VISIBLE, kParentAt.x, kParentAt.y, 200, 100, 0,
                                  0, 0, nullptr);
        objects_ = gdi_object_count();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        btnface_close();
        bmp_cache_free_all();
        WinEnv::TearDown();
    }

    HWND button(DWORD style, int id = 7, const char* image = "BTN_TEST", const BmpBtnCreateData* data = nullptr) {
        const HWND b = bmpbtn_create(app_instance(), parent_, image, id, data, style, 10, 10, 24, 22);
        pump();
        return b;
    }
    // Mouse events at client points of the parent, then the queue emptied.
    static void mouse(Kind kind, int x, int y) {
        user::InputEvent e;
        e.kind = kind;
        e.point = {kParentAt.x + x, kParentAt.y + y};
        e.button = 1;
        user::headless_push_event(e);
        pump();
    }
    static void click(int x, int y) {
        mouse(Kind::button_down, x, y);
        mouse(Kind::button_up, x, y);
        platform_clock_advance(2000);  // the next click is a click of its own, not a double click
    }
    COLORREF at(HWND w, int x, int y) const {
        const HDC dc = GetDC(w);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(w, dc);
        return c;
    }

    std::vector<BYTE> image_;
    HWND parent_ = 0;
    int objects_ = 0;
};

using Codes = std::vector<std::pair<int, int>>;

TEST_F(BmpBtnTest, ToolbarButtonReportsPressDragAndClick) {
    const HWND b = button(BMPBTN_PUSH | BMPBTN_TRACK);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(GetWindowLongA(b, GWL_EXSTYLE), static_cast<LONG>(WS_EX_TRANSPARENT));
    EXPECT_EQ(at(b, 4, 2), kRed);  // raised: the image's corner at (4, 2)
    mouse(Kind::button_down, 20, 20);
    EXPECT_EQ(at(b, 5, 3), kRed);  // pressed: one pixel right and down
    EXPECT_EQ(GetCapture(), b);
    mouse(Kind::mouse_move, 80, 20);  // off the button
    EXPECT_EQ(at(b, 4, 2), kRed);     // drawn raised again
    mouse(Kind::mouse_move, 21, 21);  // back
    EXPECT_EQ(at(b, 5, 3), kRed);
    mouse(Kind::button_up, 21, 21);
    EXPECT_EQ(g_commands, (Codes{{7, 512}, {0, 512}, {7, 512}, {7, 514}}))
        << "the press, the moves while held (0 outside), then the click";
    EXPECT_EQ(at(b, 4, 2), kRed);
    EXPECT_EQ(GetCapture(), 0u);

    // A release outside sends nothing.
    g_commands.clear();
    platform_clock_advance(2000);
    mouse(Kind::button_down, 20, 20);
    mouse(Kind::mouse_move, 80, 20);
    mouse(Kind::button_up, 80, 20);
    EXPECT_EQ(g_commands, (Codes{{7, 512}, {0, 512}}));
}

TEST_F(BmpBtnTest, PlainPushButtonPostsOnlyTheClick) {
    button(BMPBTN_PUSH);
    click(20, 20);
    EXPECT_EQ(g_commands, (Codes{{7, 514}}));
}

TEST_F(BmpBtnTest, ToggleButtonFlipsBeforeEachClickIsPosted) {
    const HWND b = button(BMPBTN_TOGGLE);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    click(20, 20);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 1);
    // Checked (face state 11): the pressed image on a dithered face.
    EXPECT_EQ(at(b, 5, 3), kRed);
    EXPECT_NE(at(b, 12, 17), at(b, 13, 17));
    EXPECT_TRUE(at(b, 12, 17) == face || at(b, 12, 17) == highlight);
    click(20, 20);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(at(b, 4, 2), kRed);  // raised again
    EXPECT_EQ(at(b, 12, 17), face);
    EXPECT_EQ(at(b, 13, 17), face);
    EXPECT_EQ(g_commands, (Codes{{7, 514}, {7, 514}}));
    // BM_SETCHECK checks and unchecks; a disabled checked toggle is drawn checked and disabled.
    EXPECT_EQ(SendMessageA(b, BM_SETCHECK, 1, 0), 1);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 1);
    EnableWindow(b, FALSE);
    pump();
    EXPECT_NE(at(b, 5, 3), kRed);  // no image colours when disabled
    click(20, 20);                 // ignored while disabled
    EXPECT_EQ(g_commands.size(), 2u);
}

TEST_F(BmpBtnTest, ImageButtonChecksOnPressAndReportsWithoutAnId) {
    const BmpBtnCreateData data{0x0000FF, 0x0000FF, 0x000000, {}, 0, 0};  // blue (0xRRGGBB)
    const HWND b = button(BMPBTN_IMAGE, 0, "BTN_TEST", &data);
    EXPECT_EQ(bmpbtn_colour(b), 0x0000FFu);
    EXPECT_EQ(GetWindowLongA(b, GWL_EXSTYLE), 0);
    // The image centred on the 24 x 22 client area: its corner at (4, 4); blue around it.
    EXPECT_EQ(at(b, 4, 4), kRed);
    EXPECT_EQ(at(b, 1, 1), kBlue);
    mouse(Kind::button_down, 20, 20);
    mouse(Kind::button_up, 20, 20);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(at(b, 1, 1), RGB(255, 255, 0));  // the check mark inverts the client area
    // A second press (a double click here) posts 515; a later press of the checked button 513 again.
    mouse(Kind::button_down, 20, 20);
    mouse(Kind::button_up, 20, 20);
    platform_clock_advance(2000);
    mouse(Kind::button_down, 20, 20);
    mouse(Kind::button_up, 20, 20);
    EXPECT_EQ(g_commands, (Codes{{0xFFFF, 513}, {0xFFFF, 515}, {0xFFFF, 513}}));
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(at(b, 1, 1), RGB(255, 255, 0));  // still one inversion
    bmpbtn_uncheck(b);
    EXPECT_EQ(at(b, 1, 1), kBlue);
}

TEST_F(BmpBtnTest, ColoursOfImageButtonsOnly) {
    // Two colours: the client area in the second one, the erase in the first.
    const BmpBtnCreateData data{0xFF0000, 0x0000FF, 0x000000, {}, 0, 0};
    const HWND image = button(BMPBTN_IMAGE, 0, "NO_SUCH_BITMAP", &data);
    EXPECT_EQ(at(image, 1, 1), kBlue);
    bmpbtn_set_colour(image, 0x00FF00);
    pump();
    EXPECT_EQ(bmpbtn_colour(image), 0x00FF00u);
    EXPECT_EQ(at(image, 1, 1), RGB(0, 255, 0));  // both equal: only the erase colour shows
    EXPECT_EQ(bmpbtn_record(image)->image_width, 16);  // no bitmap: 16 x 15
    EXPECT_EQ(bmpbtn_record(image)->image_height, 15);

    const HWND push = button(BMPBTN_PUSH, 8);
    bmpbtn_set_colour(push, 0x00FF00);
    EXPECT_EQ(bmpbtn_colour(push), 0xFFFFFFu);  // unchanged: white, as without creation data
    EXPECT_EQ(bmpbtn_record(push)->command_id, 8);
}

TEST_F(BmpBtnTest, DestroyingGivesTheImageAndPenBack) {
    const HWND b = button(BMPBTN_PUSH);
    EXPECT_EQ(bmp_cache_count("BTN_TEST"), 1);
    EXPECT_EQ(bmpbtn_set_image_name(b, "BTN_TEST"), 1);
    EXPECT_EQ(bmp_cache_count("BTN_TEST"), 1);  // the old reference went, the new one came
    DestroyWindow(b);
    EXPECT_EQ(bmp_cache_size(), 0);
    btnface_close();
    EXPECT_EQ(gdi_object_count(), objects_);
}

}  // namespace
