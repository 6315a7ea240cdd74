// Drawing contexts: defaults and display settings, colour and black-and-white selection, attach and
// detach, inverted drawing, handles and arcs.
#include "framework/draw/dc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/base/display.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/support/temp_dir.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/display.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

class DcTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        resources_install();
        platform_set_display_config(DisplayConfig{});
        display_forget();
        dc_forget_display_settings();
        mem_dc_ = CreateCompatibleDC(0);
        bitmap_ = CreateBitmap(kW, kH, 1, 32, nullptr);
        old_bitmap_ = SelectObject(mem_dc_, bitmap_);
    }
    void TearDown() override {
        SelectObject(mem_dc_, old_bitmap_);
        DeleteObject(bitmap_);
        DeleteDC(mem_dc_);
        gdi_pen_cache_free();
        gdi_brush_cache_free();
        platform_user_reset();
        dc_install_device_services(nullptr);
        platform_set_display_config(DisplayConfig{});
        display_forget();
        dc_forget_display_settings();
    }

    void write_settings(const std::string& lines) const { dir_.write("MVQLK.INI", "[Morvanta/QLK]\r\n" + lines); }
    std::string settings_text() const { return dir_.read("MVQLK.INI"); }
    // Paints the surface with a pattern of colours, so that an inversion shows everywhere.
    void paint_pattern() const {
        gdi::Surface* s = gdi_dc_surface(mem_dc_);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) s->set(x, y, static_cast<std::uint32_t>((x * 37 + y * 11) * 0x010305));
    }
    // Empties the caches; the memory DC lets go of the cached objects first so that they can go.
    void drop_caches() const {
        SelectObject(mem_dc_, GetStockObject(BLACK_PEN));
        SelectObject(mem_dc_, GetStockObject(WHITE_BRUSH));
        gdi_pen_cache_free();
        gdi_brush_cache_free();
    }
    std::uint32_t pixel(int x, int y) const { return gdi_dc_surface(mem_dc_)->get(x, y); }

    TempDir dir_{"mvqlk-dc", TempDir::Use::WindowsDirectory};
    HDC mem_dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ old_bitmap_ = 0;
};

TEST_F(DcTest, NewContextDefaults) {
    write_settings("Back_Color=0 0 255\r\n");
    DrawContext* dc = dc_create(0, mem_dc_);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->dc, mem_dc_);
    EXPECT_EQ(dc->owns_dc, 0);
    EXPECT_FLOAT_EQ(dc->zoom, 1.0f);
    EXPECT_EQ(dc->colour_mode, 1);
    EXPECT_EQ(dc->screen, 1);
    EXPECT_EQ(dc->printer, 0);
    EXPECT_EQ(dc->line_direction, 1);
    EXPECT_EQ(GetBkMode(mem_dc_), OPAQUE);
    EXPECT_EQ(GetROP2(mem_dc_), R2_COPYPEN);
    EXPECT_EQ(GetTextColor(mem_dc_), RGB(0, 0, 0));
    // The shared black pen and the shared brush of the background colour from the settings.
    GdiCacheEntry pen{};
    ASSERT_EQ(gdi_pen_entry(dc->current_pen, &pen), 1);
    EXPECT_EQ(pen.style, 1);
    EXPECT_EQ(pen.colour, 0u);
    EXPECT_EQ(pen.hatch_width, 0);
    EXPECT_EQ(GetCurrentObject(mem_dc_, OBJ_PEN), dc->current_pen);
    EXPECT_EQ(dc->background_colour, 0x0000FFu);
    EXPECT_EQ(GetBkColor(mem_dc_), RGB(0, 0, 255));
    EXPECT_EQ(gdi_brush_color(dc->current_brush), 0x0000FFu);
    EXPECT_EQ(gdi_brush_color(dc->background_brush), 0x0000FFu);

    // A printer context draws on white whatever the setting.
    dc->screen = 0;
    dc->printer = 1;
    dc_reset(dc);
    EXPECT_EQ(dc->background_colour, COLOUR_WHITE);
    EXPECT_EQ(GetBkColor(mem_dc_), RGB(255, 255, 255));

    // A new background colour releases the brush of the old one.
    const HBRUSH white = dc->background_brush;
    GdiCacheEntry before{}, after{};
    gdi_brush_entry(white, &before);
    dc_set_back_color(dc, 0x00FF00);
    gdi_brush_entry(white, &after);
    EXPECT_EQ(after.refs, before.refs - 1);
    EXPECT_EQ(gdi_brush_color(dc->background_brush), 0x00FF00u);
    dc_destroy(dc);
}

TEST_F(DcTest, DisplayModeSetting) {
    struct Case {
        const char* lines;
        int colour;
    } const cases[] = {
        {"", 1},                       // missing: colour
        {"DisplayMode=color\r\n", 1},
        {"DisplayMode=COLOR\r\n", 1},  // lower-cased
        {"DisplayMode=Colorful\r\n", 1},  // only five characters are read
        {"DisplayMode=bw\r\n", 0},
        {"DisplayMode=colour\r\n", 0},  // "colou"
        {"DisplayMode=col\r\n", 0},
    };
    for (const auto& c : cases) {
        write_settings(c.lines);
        dc_forget_display_settings();
        dc_load_display_settings();
        EXPECT_EQ(dc_color_display(), c.colour) << c.lines;
    }
    write_settings("ExportColor=yes\r\n");
    dc_forget_display_settings();
    dc_load_display_settings();
    EXPECT_EQ(dc_export_color(), 1);

    // Without colours on the display the settings are not read.
    DisplayConfig mono;
    mono.bits_per_pixel = 1;
    mono.planes = 1;
    platform_set_display_config(mono);
    display_forget();
    write_settings("DisplayMode=color\r\nBack_Color=0 0 255\r\n");
    dc_forget_display_settings();
    dc_load_display_settings();
    EXPECT_EQ(dc_color_display(), 0);
    EXPECT_EQ(dc_default_back_color(), COLOUR_WHITE);
    DrawContext* dc = dc_create(0, mem_dc_);
    EXPECT_EQ(dc->colour_mode, 0);
    dc_destroy(dc);
}

TEST_F(DcTest, DisplaySettingsAreWrittenOnChangeOnly) {
    write_settings("");
    dc_load_display_settings();
    dc_set_color_display(1);  // already on: nothing written
    EXPECT_EQ(settings_text().find("DisplayMode"), std::string::npos);
    dc_set_color_display(0);
    EXPECT_NE(settings_text().find("DisplayMode=bw"), std::string::npos);
    EXPECT_EQ(dc_color_display(), 0);
    dc_set_export_color(0);  // always written
    EXPECT_NE(settings_text().find("ExportColor=no"), std::string::npos);
}

TEST_F(DcTest, BlackAndWhiteAndAllBlackSelection) {
    DrawContext* dc = dc_create(0, mem_dc_);
    const HPEN stock_black_pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    const HPEN red_dash = gdi_pen_get(2, 0xFF0000, 3);
    const HPEN red_thin = gdi_pen_get(1, 0xFF0000, 1);
    const HPEN red_wide = gdi_pen_get(1, 0xFF0000, 4);
    const HBRUSH red = gdi_brush_get(1, 0xFF0000, 0);
    const HBRUSH hollow = gdi_brush_get(4, 0xFF0000, 0);

    dc_select_pen(dc, red_dash);
    EXPECT_EQ(GetCurrentObject(mem_dc_, OBJ_PEN), red_dash);  // colour mode: as given
    dc_select_brush(dc, red);
    EXPECT_EQ(dc->current_brush, red);

    dc->colour_mode = 0;
    struct PenCase {
        HPEN pen;
        int style;  // of the pen selected; 0: the stock black pen
        int width;
    } const pens[] = {{red_dash, 2, 3}, {red_thin, 0, 0}, {red_wide, 1, 4}};
    for (const auto& c : pens) {
        dc_select_pen(dc, c.pen);
        const HPEN selected = static_cast<HPEN>(GetCurrentObject(mem_dc_, OBJ_PEN));
        if (c.style == 0) {
            EXPECT_EQ(selected, stock_black_pen);
        } else {
            GdiCacheEntry e{};
            ASSERT_EQ(gdi_pen_entry(selected, &e), 1);
            EXPECT_EQ(e.style, c.style);
            EXPECT_EQ(e.colour, 0u);
            EXPECT_EQ(e.hatch_width, c.width);
        }
        EXPECT_EQ(dc->current_pen, red_dash);  // the current pen stays
    }
    dc_select_brush(dc, red);
    EXPECT_EQ(GetCurrentObject(mem_dc_, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    dc_select_brush(dc, hollow);
    EXPECT_EQ(GetCurrentObject(mem_dc_, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc->current_brush, red);
    dc_set_text_color(dc, 0xFF0000);
    EXPECT_EQ(dc->text_colour, 0u);
    EXPECT_EQ(GetTextColor(mem_dc_), RGB(0, 0, 0));

    // All black wins over both modes; the black brush call still takes the cached brush.
    for (const int mode : {0, 1}) {
        dc->colour_mode = mode;
        dc->all_black = 1;
        dc_select_pen(dc, red_dash);
        EXPECT_EQ(GetCurrentObject(mem_dc_, OBJ_PEN), stock_black_pen);
        dc_select_brush(dc, red);
        EXPECT_EQ(GetCurrentObject(mem_dc_, OBJ_BRUSH), GetStockObject(BLACK_BRUSH));
        dc_select_black_brush(dc);
        EXPECT_EQ(GetCurrentObject(mem_dc_, OBJ_BRUSH), dc->current_brush);
        EXPECT_EQ(gdi_brush_color(dc->current_brush), 0u);
        dc->all_black = 0;
    }
    dc_destroy(dc);
}

LRESULT plain_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

TEST_F(DcTest, AttachKeepsOneSavedDcAndReleasesOwnedOnes) {
    HDC second = CreateCompatibleDC(0);
    DrawContext* dc = dc_create(0, mem_dc_);
    dc_attach(dc, 0, second);
    EXPECT_EQ(dc->dc, second);
    EXPECT_EQ(dc->saved_dc, mem_dc_);
    dc_detach(dc);
    EXPECT_EQ(dc->dc, mem_dc_);
    EXPECT_EQ(dc->saved_dc, 0u);
    dc_detach(dc);
    EXPECT_EQ(dc->dc, 0u);
    dc_rectangle(dc, nullptr);  // no DC: nothing, no crash
    Rect r{1, 1, 5, 5};
    dc_rectangle(dc, &r);
    dc_destroy(dc);
    DeleteDC(second);

    // A DC obtained from the window belongs to the context and goes with it.
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "DcTestWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
    const HWND window = CreateWindowA("DcTestWindow", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    drop_caches();
    const int objects = gdi_object_count();
    DrawContext* owned = dc_create(window, 0);
    ASSERT_NE(owned->dc, 0u);
    EXPECT_EQ(owned->owns_dc, 1);
    Rect page{};
    EXPECT_EQ(dc_page_rect(owned, &page), 1);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(page.x1, client.right);
    EXPECT_EQ(page.y1, client.bottom);
    dc_ensure_attached(owned);  // already attached: the same DC
    EXPECT_EQ(owned->saved_dc, 0u);
    // A third DC over two: the owned window DC that drops out of reach is released.
    dc_attach(owned, window, mem_dc_);
    dc_attach(owned, window, mem_dc_);
    dc_destroy(owned);
    drop_caches();
    EXPECT_EQ(gdi_object_count(), objects);
}

TEST_F(DcTest, InvertedDrawingTwiceRestoresThePicture) {
    DrawContext* dc = dc_create(0, mem_dc_);
    paint_pattern();
    const gdi::Surface original = *gdi_dc_surface(mem_dc_);
    const Point line[] = {{2, 2}, {40, 30}, {60, 5}};
    const std::pair<const char*, std::function<void()>> shapes[] = {
        {"rect", [&] { Rect r{30, 20, 5, 8}; dc_xor_rect(dc, &r); }},
        {"frame", [&] { Rect r{5, 8, 30, 20}; dc_xor_frame(dc, &r); }},
        {"ellipse", [&] { Rect r{4, 4, 50, 40}; dc_xor_ellipse(dc, &r); }},
        {"round rect", [&] { Rect r{4, 4, 50, 40}; dc_xor_round_rect(dc, &r); }},
        {"line", [&] { dc_xor_line(dc, &line[0], &line[1]); }},
        {"polyline", [&] { dc_xor_polyline(dc, line, 3); }},
        {"rect handles", [&] { Rect r{50, 40, 10, 10}; dc_draw_rect_handles(dc, &r); }},
    };
    for (const auto& [name, draw] : shapes) {
        draw();
        const gdi::Surface& once = *gdi_dc_surface(mem_dc_);
        int inverted = 0;
        bool only_inversions = true;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t a = original.get(x, y), b = once.get(x, y);
                if (b == (~a & 0xFFFFFF))
                    ++inverted;
                else if (b != a)
                    only_inversions = false;
            }
        EXPECT_GT(inverted, 0) << name;
        EXPECT_TRUE(only_inversions) << name;
        draw();
        EXPECT_TRUE(*gdi_dc_surface(mem_dc_) == original) << name;
        // Back to normal drawing with the context's own pen and brush.
        EXPECT_EQ(GetROP2(mem_dc_), R2_COPYPEN) << name;
        EXPECT_EQ(GetCurrentObject(mem_dc_, OBJ_PEN), dc->current_pen) << name;
        EXPECT_EQ(GetCurrentObject(mem_dc_, OBJ_BRUSH), dc->current_brush) << name;
    }
    // The area variant inverts the inside, the frame only the outline.
    Rect area{5, 8, 30, 20};
    dc_xor_rect(dc, &area);
    EXPECT_EQ(pixel(15, 14), ~original.get(15, 14) & 0xFFFFFF);
    dc_xor_rect(dc, &area);
    dc_xor_frame(dc, &area);
    EXPECT_EQ(pixel(15, 14), original.get(15, 14));
    EXPECT_EQ(pixel(15, 8), ~original.get(15, 8) & 0xFFFFFF);
    dc_destroy(dc);
}

TEST_F(DcTest, HandleBoxFollowsTheScreenAspect) {
    DisplayConfig tall;
    tall.dpi_y = 120;  // vertical pixels are smaller: 3 across look like 4 down
    platform_set_display_config(tall);
    display_forget();
    DrawContext* dc = dc_create(0, mem_dc_);
    Rect box{};
    const Point centre{20, 30};
    dc_handle_box(dc, &box, &centre);
    EXPECT_EQ(box.x0, 17);
    EXPECT_EQ(box.x1, 23);
    EXPECT_EQ(box.y0, 26);
    EXPECT_EQ(box.y1, 34);
    dc_handle_box(dc, &box, nullptr);
    EXPECT_EQ(box.x0, -3);
    EXPECT_EQ(box.y1, 4);
    EXPECT_EQ(dc_aspect_to_x(dc, 4), 3);
    dc->screen = 0;
    EXPECT_EQ(dc_aspect_to_y(dc, 3), 3);  // other devices: unchanged
    dc_destroy(dc);
}

TEST_F(DcTest, RoundRectDerivesMissingCorners) {
    DisplayConfig tall;
    tall.dpi_y = 120;  // 96 across: 4 pixels across look as long as 5 down
    platform_set_display_config(tall);
    display_forget();
    DrawContext* dc = dc_create(0, mem_dc_);
    const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const RECT all{0, 0, kW, kH};
    auto picture = [&] {
        std::vector<std::uint32_t> p;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) p.push_back(pixel(x, y));
        return p;
    };
    struct Case {
        Rect rect;       // as passed (sides in any order)
        int cw, ch;      // corner sizes asked
        int want_cw, want_ch;  // the corners drawn; 0 and 0: a plain rectangle
    } const cases[] = {
        {{44, 24, 4, 4}, 0, 0, 4, 5},    // quarter sizes 10 and 5: the width follows the height
        {{2, 2, 34, 46}, 0, 0, 8, 10},   // quarter sizes 8 and 11: the height follows the width
        {{2, 2, 60, 40}, 0, 10, 8, 10},  // the missing width from the height
        {{2, 2, 60, 40}, -8, 0, 8, 10},  // the missing height from the width (sign dropped)
        {{2, 2, 60, 40}, 6, 7, 6, 7},    // both given
        {{2, 2, 4, 4}, 0, 0, 0, 0},      // nothing left to round: a rectangle
    };
    for (const auto& c : cases) {
        FillRect(mem_dc_, &all, white);
        Rect r = c.rect;
        dc_round_rect(dc, &r, c.cw, c.ch);
        EXPECT_LE(r.x0, r.x1);
        EXPECT_LE(r.y0, r.y1);
        const auto drawn = picture();
        FillRect(mem_dc_, &all, white);
        if (c.want_cw)
            RoundRect(mem_dc_, r.x0, r.y0, r.x1, r.y1, c.want_cw, c.want_ch);
        else
            Rectangle(mem_dc_, r.x0, r.y0, r.x1, r.y1);
        EXPECT_TRUE(drawn == picture()) << c.rect.x0 << "," << c.rect.y0 << " " << c.cw << "x" << c.ch;
    }
    dc_destroy(dc);
}

TEST_F(DcTest, ArcEndPointNudgeAndNarrowBoxes) {
    DrawContext* dc = dc_create(0, mem_dc_);
    const Rect box{0, 0, 40, 40};
    const Point start{40, 20};
    struct Case {
        Point end;
        Point expected;
    } const cases[] = {
        {{0, 20}, {0, 21}},   // on the left side: moved away from y0
        {{0, 0}, {0, -1}},    // the corner: down by one
        {{10, 0}, {11, 0}},   // on the top side: moved away from x0
        {{40, 40}, {40, 40}}, // elsewhere: kept
    };
    for (const auto& c : cases) {
        Point end = c.end;
        dc_arc(dc, &box, &start, &end);
        EXPECT_EQ(end.x, c.expected.x);
        EXPECT_EQ(end.y, c.expected.y);
    }
    // A box three units wide draws the straight line from start to end.
    const Rect narrow{8, 5, 11, 40};
    const Point from{10, 10};
    Point to{10, 30};
    dc_arc(dc, &narrow, &from, &to);
    EXPECT_EQ(pixel(10, 20), 0u);
    EXPECT_EQ(pixel(10, 10), 0u);
    dc_destroy(dc);
}

TEST_F(DcTest, DeviceInformationByKind) {
    DrawContext* dc = dc_create(0, mem_dc_);
    EXPECT_FLOAT_EQ(dc_dpi_x(dc), 96.0f);
    EXPECT_EQ(dc_width_px(dc), 1024);
    EXPECT_EQ(dc_width_mm(dc), 270);
    EXPECT_EQ(dc_has_colours(dc), 1);
    dc->screen = 0;
    EXPECT_FLOAT_EQ(dc_dpi_x(dc), 72.0f);  // a metafile
    EXPECT_EQ(dc_width_px(dc), 1);
    EXPECT_EQ(dc_height_mm(dc), 1);
    EXPECT_EQ(dc_planes(dc), 1);
    EXPECT_FLOAT_EQ(dc_dpi_y(nullptr), 72.0f);

    DrawDeviceServices printer{};
    printer.prn_dpi_x = [] { return 300.0f; };
    printer.prn_page_width_dots = [] { return 2480; };
    printer.prn_printable_dots = [](Rect* out) {
        *out = Rect{0, 0, 2400, 3400};
        return 1;
    };
    dc_install_device_services(&printer);
    dc->printer = 1;
    EXPECT_FLOAT_EQ(dc_dpi_x(dc), 300.0f);
    EXPECT_EQ(dc_width_px(dc), 2480);
    EXPECT_EQ(dc_has_colours(dc), 0);
    Rect page{};
    dc_page_rect(dc, &page);
    EXPECT_EQ(page.x1, 2400);
    EXPECT_EQ(page.y1, 3400);
    dc_destroy(dc);
}

TEST_F(DcTest, PointInPolygon) {
    DrawContext* dc = dc_create(0, mem_dc_);
    const Point triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    const Point inside{10, 10}, outside{35, 35};
    EXPECT_EQ(dc_point_in_polygon(dc, triangle, 3, &inside), 1);
    EXPECT_EQ(dc_point_in_polygon(dc, triangle, 3, &outside), 0);
    EXPECT_EQ(dc_point_in_polygon(dc, triangle, 0, &inside), 0);
    dc_destroy(dc);
}

}  // namespace
