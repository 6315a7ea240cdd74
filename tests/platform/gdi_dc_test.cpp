// Device contexts: capabilities of the configured display, window DCs, saved states, mapping
// modes and the object rules (stock objects, deleting selected objects).
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/display.h"

namespace {

// Puts the process-wide display settings back when the test ends, also when an ASSERT leaves it
// early. Declare it before changing the settings, since it copies them on construction.
struct DisplayGuard {
    DisplayConfig saved = platform_display_config();
    ~DisplayGuard() { platform_set_display_config(saved); }
};

TEST(GdiDeviceCaps, DisplayContextReadsTheConfiguredDisplay) {
    DisplayGuard guard;
    DisplayConfig cfg;
    cfg.width = 1280;
    cfg.height = 1024;
    cfg.dpi_x = 120;
    cfg.dpi_y = 96;
    cfg.bits_per_pixel = 8;
    cfg.width_mm = 320;
    cfg.height_mm = 256;
    platform_set_display_config(cfg);
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(ic, 0u);
    // At 8 bits per pixel the display is a palette device: NUMCOLORS gives the 20 fixed colours
    // and SIZEPALETTE the full 256 entries. At 32 bits, tested below, these become -1 and 0.
    struct Case {
        int index;
        int expected;
    } cases[] = {
        {HORZRES, 1280},       {VERTRES, 1024},    {LOGPIXELSX, 120},   {LOGPIXELSY, 96},
        {BITSPIXEL, 8},        {PLANES, 1},        {HORZSIZE, 320},     {VERTSIZE, 256},
        {NUMCOLORS, 20},       {SIZEPALETTE, 256}, {TECHNOLOGY, DT_RASDISPLAY},
    };
    for (const Case& c : cases) EXPECT_EQ(GetDeviceCaps(ic, c.index), c.expected) << "index " << c.index;
    EXPECT_TRUE(GetDeviceCaps(ic, RASTERCAPS) & RC_BITBLT);
    EXPECT_TRUE(GetDeviceCaps(ic, RASTERCAPS) & RC_PALETTE);
    EXPECT_TRUE(DeleteDC(ic));

    cfg.bits_per_pixel = 32;
    platform_set_display_config(cfg);
    // The driver name is accepted in lower case too.
    HDC dc = CreateDCA("display", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
    EXPECT_FALSE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
    // A memory DC reports the display it is compatible with.
    HDC mem = CreateCompatibleDC(dc);
    EXPECT_EQ(GetDeviceCaps(mem, HORZRES), 1280);
    EXPECT_EQ(GetObjectType(mem), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);
    DeleteDC(mem);
    DeleteDC(dc);
    EXPECT_EQ(CreateDCA("WINSPOOL", "Some printer", nullptr, nullptr), 0u);
    // With no driver the device name counts.
    HDC by_device = CreateICA(nullptr, "Display", nullptr, nullptr);
    EXPECT_NE(by_device, 0u);
    DeleteDC(by_device);
    // The whole name has to match; beginning with "DISPLAY" is not enough.
    EXPECT_EQ(CreateICA(nullptr, "DISPLAYS", nullptr, nullptr), 0u);
}

TEST(GdiMapping, LogicalToDeviceInEveryMappingMode) {
    DisplayGuard guard;
    DisplayConfig cfg;
    cfg.width = 1000;
    cfg.height = 800;
    cfg.width_mm = 250;  // 4 pixels per millimetre both ways
    cfg.height_mm = 200;
    platform_set_display_config(cfg);
    // Zero extents mean the case leaves the mode's own. At 4 pixels per millimetre, 100 units of
    // 0.01 inch are 25.4 mm, or 101.6 pixels, rounded to 102. The anisotropic y is 50 * -50 / 100
    // + 10 = -15. The rounding case turns 2/3 into 1 and -2/3 into -1, so rounding is to nearest
    // on both sides of zero. In the isotropic case the viewport's 400 shrinks to 200 to match the
    // height, so x = 50 * 200 / 100 = 100.
    struct Case {
        const char* name;
        int mode;
        SIZE window_ext, viewport_ext;
        POINT window_org, viewport_org;
        POINT logical, device;
    } cases[] = {
        {"text, window origin", MM_TEXT, {0, 0}, {0, 0}, {10, 20}, {0, 0}, {15, 25}, {5, 5}},
        {"text, viewport origin", MM_TEXT, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0}, {100, 50}},
        {"0.1 mm, y up", MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, -100}, {40, 40}},
        {"0.01 mm", MM_HIMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, -1000}, {40, 40}},
        {"0.01 inch", MM_LOENGLISH, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, -100}, {102, 102}},
        {"twips", MM_TWIPS, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1440, -1440}, {102, 102}},
        {"anisotropic", MM_ANISOTROPIC, {100, 100}, {200, -50}, {0, 0}, {10, 10}, {50, 50}, {110, -15}},
        {"anisotropic, rounding", MM_ANISOTROPIC, {3, 3}, {1, 1}, {0, 0}, {0, 0}, {2, -2}, {1, -1}},
        {"isotropic shrinks x", MM_ISOTROPIC, {100, 100}, {400, -200}, {0, 0}, {0, 0}, {50, 50}, {100, -100}},
    };
    for (const Case& c : cases) {
        HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
        EXPECT_EQ(SetMapMode(dc, c.mode), MM_TEXT) << c.name;
        // The mode is set first because the fixed modes ignore extents, and the window extent goes
        // before the viewport extent because the isotropic mode fits the viewport to the window's
        // proportions.
        if (c.window_ext.cx) SetWindowExtEx(dc, c.window_ext.cx, c.window_ext.cy, nullptr);
        if (c.viewport_ext.cx) SetViewportExtEx(dc, c.viewport_ext.cx, c.viewport_ext.cy, nullptr);
        SetWindowOrgEx(dc, c.window_org.x, c.window_org.y, nullptr);
        SetViewportOrgEx(dc, c.viewport_org.x, c.viewport_org.y, nullptr);
        POINT p = c.logical;
        EXPECT_TRUE(LPtoDP(dc, &p, 1));
        EXPECT_EQ(p.x, c.device.x) << c.name;
        EXPECT_EQ(p.y, c.device.y) << c.name;
        DeleteDC(dc);
    }
    HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    // Extents are fixed outside the two scalable modes.
    SIZE ext;
    // The call reports success even though MM_TEXT keeps its extent of 1.
    EXPECT_TRUE(SetWindowExtEx(dc, 7, 7, nullptr));
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 1);
    // The anisotropic mode keeps the extents of the fixed mode it follows; zero extents are refused.
    SetMapMode(dc, MM_LOMETRIC);
    SetMapMode(dc, MM_ANISOTROPIC);
    GetWindowExtEx(dc, &ext);
    // MM_LOMETRIC describes the whole display: 250 mm is 2500 units of 0.1 mm across, and the 800
    // pixels of height are negative because y points up.
    EXPECT_EQ(ext.cx, 2500);
    GetViewportExtEx(dc, &ext);
    EXPECT_EQ(ext.cy, -800);
    EXPECT_FALSE(SetViewportExtEx(dc, 0, 5, nullptr));
    // Device to logical goes back.
    SetViewportOrgEx(dc, 13, 17, nullptr);
    // One pixel is 2.5 logical units here, so the logical point is rounded; the way back must
    // still land on the same pixel.
    POINT p{40, 40};
    DPtoLP(dc, &p, 1);
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 40);
    DeleteDC(dc);
}

TEST(GdiMapping, OriginAndExtentCallsKeepTheirOwnValueAndAnswerThePreviousOne) {
    HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    // The extent calls further down take effect only in a scalable mode. The origins work in any
    // mode.
    SetMapMode(dc, MM_ANISOTROPIC);
    POINT p{}, prev{};
    SIZE e{}, prev_ext{};
    EXPECT_TRUE(SetWindowOrgEx(dc, 3, 4, nullptr));
    EXPECT_TRUE(SetViewportOrgEx(dc, 30, 40, nullptr));
    // The offset is added to the current origin, (3, 4) to (5, 3), and prev receives the value
    // from before the move. The distinct numbers in this test would expose a call that wrote to
    // another call's field.
    EXPECT_TRUE(OffsetWindowOrgEx(dc, 2, -1, &prev));
    EXPECT_EQ(prev.x, 3);
    EXPECT_EQ(prev.y, 4);
    GetWindowOrgEx(dc, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 3);
    EXPECT_TRUE(OffsetViewportOrgEx(dc, -10, 5, &prev));
    EXPECT_EQ(prev.x, 30);
    GetViewportOrgEx(dc, &p);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 45);
    EXPECT_TRUE(SetBrushOrgEx(dc, 6, 7, nullptr));
    EXPECT_TRUE(MoveToEx(dc, 8, 9, nullptr));
    GetBrushOrgEx(dc, &p);
    EXPECT_EQ(p.x, 6);
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.y, 9);

    EXPECT_TRUE(SetWindowExtEx(dc, 10, 20, nullptr));
    EXPECT_TRUE(SetViewportExtEx(dc, 100, 200, nullptr));
    // The arguments are x multiplier, x divisor, y multiplier, y divisor: 10 * 3 / 2 = 15 and 20 *
    // 1 / 4 = 5.
    EXPECT_TRUE(ScaleWindowExtEx(dc, 3, 2, 1, 4, &prev_ext));
    EXPECT_EQ(prev_ext.cx, 10);
    EXPECT_EQ(prev_ext.cy, 20);
    GetWindowExtEx(dc, &e);
    EXPECT_EQ(e.cx, 15);
    EXPECT_EQ(e.cy, 5);
    // A zero denominator or a result of zero is refused and changes nothing.
    EXPECT_FALSE(ScaleViewportExtEx(dc, 1, 0, 1, 1, nullptr));
    // 100 * 1 / 101 truncates to 0, which is not a usable extent, so the whole call is refused. A
    // negative result is allowed and flips the axis, as the next call shows.
    EXPECT_FALSE(ScaleViewportExtEx(dc, 1, 101, 1, 1, nullptr));
    EXPECT_TRUE(ScaleViewportExtEx(dc, 1, 2, -1, 1, nullptr));
    GetViewportExtEx(dc, &e);
    EXPECT_EQ(e.cx, 50);
    EXPECT_EQ(e.cy, -200);
    // The readers need somewhere to write; a deleted DC answers nothing.
    EXPECT_FALSE(GetWindowOrgEx(dc, nullptr));
    EXPECT_FALSE(GetViewportExtEx(dc, nullptr));
    DeleteDC(dc);
    EXPECT_FALSE(SetWindowOrgEx(dc, 1, 1, nullptr));
    EXPECT_FALSE(GetBrushOrgEx(dc, &p));
    EXPECT_FALSE(ScaleWindowExtEx(dc, 1, 1, 1, 1, nullptr));
}

TEST(GdiMapping, PenWidthsAndShapesScaleWithTheMapping) {
    DisplayGuard guard;
    DisplayConfig cfg;
    cfg.width = 1000;
    cfg.height = 800;
    cfg.width_mm = 250;
    cfg.height_mm = 200;
    platform_set_display_config(cfg);
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bmp = CreateBitmap(20, 20, 1, 32, nullptr);
    HGDIOBJ old_bmp = SelectObject(dc, bmp);
    // Painted while the mode is still MM_TEXT, so 20 by 20 means pixels and covers the whole
    // bitmap.
    PatBlt(dc, 0, 0, 20, 20, WHITENESS);
    SetMapMode(dc, MM_LOMETRIC);  // 0.1 mm = 0.4 pixel, y up
    HPEN pen = CreatePen(PS_SOLID, 10, RGB(0, 0, 0));  // 1 mm: 4 pixels
    HGDIOBJ old_pen = SelectObject(dc, pen);
    MoveToEx(dc, 0, -25, nullptr);  // device (0, 10)
    LineTo(dc, 50, -25);            // device (20, 10)
    // GetPixel takes logical coordinates, so the mapping returns to pixels before reading. Column
    // 10 lies halfway along the line, clear of its end caps, and its black pixels give the pen's
    // thickness.
    SetMapMode(dc, MM_TEXT);
    int thickness = 0;
    for (int y = 0; y < 20; ++y) thickness += GetPixel(dc, 10, y) == RGB(0, 0, 0);
    EXPECT_EQ(thickness, 4);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0));
    // Both objects must leave the DC first, since DeleteObject refuses one that is selected.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_bmp);
    DeleteObject(pen);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST(GdiObjects, StockObjectsAreSharedAndNeverDeleted) {
    // Colour and style are compared for brushes and pens; the zeros in the font and palette rows
    // are not used.
    struct Case {
        int index;
        DWORD type;
        COLORREF colour;  // brushes and pens
        UINT style;
    } cases[] = {
        {WHITE_BRUSH, OBJ_BRUSH, RGB(255, 255, 255), BS_SOLID}, {LTGRAY_BRUSH, OBJ_BRUSH, RGB(192, 192, 192), BS_SOLID},
        {GRAY_BRUSH, OBJ_BRUSH, RGB(128, 128, 128), BS_SOLID},  {DKGRAY_BRUSH, OBJ_BRUSH, RGB(64, 64, 64), BS_SOLID},
        {BLACK_BRUSH, OBJ_BRUSH, RGB(0, 0, 0), BS_SOLID},       {NULL_BRUSH, OBJ_BRUSH, 0, BS_NULL},
        {WHITE_PEN, OBJ_PEN, RGB(255, 255, 255), PS_SOLID},     {BLACK_PEN, OBJ_PEN, RGB(0, 0, 0), PS_SOLID},
        {NULL_PEN, OBJ_PEN, 0, PS_NULL},                        {SYSTEM_FONT, OBJ_FONT, 0, 0},
        {ANSI_VAR_FONT, OBJ_FONT, 0, 0},                        {DEFAULT_GUI_FONT, OBJ_FONT, 0, 0},
        {DEFAULT_PALETTE, OBJ_PAL, 0, 0},
    };
    for (const Case& c : cases) {
        const HGDIOBJ obj = GetStockObject(c.index);
        ASSERT_NE(obj, 0u) << c.index;
        EXPECT_EQ(GetStockObject(c.index), obj);
        EXPECT_EQ(GetObjectType(obj), c.type) << c.index;
        if (c.type == OBJ_BRUSH) {
            LOGBRUSH lb{};
            EXPECT_EQ(GetObjectA(obj, sizeof lb, &lb), static_cast<int>(sizeof lb));
            EXPECT_EQ(lb.lbStyle, c.style) << c.index;
            EXPECT_EQ(lb.lbColor, c.colour) << c.index;
        }
        if (c.type == OBJ_PEN) {
            LOGPEN lp{};
            GetObjectA(obj, sizeof lp, &lp);
            EXPECT_EQ(lp.lopnStyle, c.style) << c.index;
            EXPECT_EQ(lp.lopnColor, c.colour) << c.index;
        }
        // Deleting a stock object reports success but does nothing, so code that deletes whatever
        // it holds keeps working.
        EXPECT_TRUE(DeleteObject(obj));
        EXPECT_EQ(GetObjectType(obj), c.type) << "still there: " << c.index;
    }
    WORD entries = 0;
    // For a palette GetObjectA fills in a WORD with the number of entries, not a structure.
    GetObjectA(GetStockObject(DEFAULT_PALETTE), sizeof entries, &entries);
    EXPECT_EQ(entries, 20);
    // Index 9 lies in a gap between the stock objects and gives no handle.
    EXPECT_EQ(GetStockObject(9), 0u);
    // A new DC starts with the black pen, the white brush and the system font.
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    DeleteDC(dc);
}

TEST(GdiObjects, SelectedObjectsAreNotDeleted) {
    // Counted before the test creates anything; the comparison at the end shows that every object
    // made here was released.
    const int baseline = gdi_object_count();
    HDC dc = CreateCompatibleDC(0);
    HPEN a = CreatePen(PS_DASH, 3, RGB(255, 0, 0));
    HPEN b = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(dc, a), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(a));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(a, sizeof lp, &lp), static_cast<int>(sizeof lp));  // still alive
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));

    // A saved state holds its objects too, and RestoreDC brings them back.
    EXPECT_EQ(SaveDC(dc), 1);
    EXPECT_EQ(SelectObject(dc, b), a);
    EXPECT_FALSE(DeleteObject(a));
    SetBkColor(dc, RGB(1, 2, 3));
    EXPECT_EQ(SaveDC(dc), 2);
    // Just two states are saved, so level 3 does not exist and the refused call must leave the DC
    // as it is.
    EXPECT_FALSE(RestoreDC(dc, 3));
    EXPECT_TRUE(RestoreDC(dc, 1));  // drops level 2 as well
    // Going back to level 1 used up that state and dropped the one above, so a relative step finds
    // nothing to restore.
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), a);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    // The restore put pen a back and discarded level 2, the last holder of b, so b can be deleted.
    // Pen a must first be replaced by the stock pen.
    EXPECT_TRUE(DeleteObject(b));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_EQ(GetObjectType(a), 0u);
    EXPECT_FALSE(DeleteObject(a));

    // Deleting the DC lets go of what it had selected; a stale handle reaches nothing.
    HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 128, 0));
    SelectObject(dc, brush);
    EXPECT_TRUE(DeleteDC(dc));
    LOGBRUSH lb{};
    // With no buffer the call answers the size needed, here that of a LOGBRUSH.
    EXPECT_EQ(GetObjectA(brush, 0, nullptr), static_cast<int>(sizeof lb));
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, static_cast<UINT_PTR>(HS_CROSS));
    EXPECT_TRUE(DeleteObject(brush));
    // A new object made right after the deletion must not get the old handle value, or the stale
    // handle would reach the new brush.
    const HBRUSH next = CreateSolidBrush(0);
    EXPECT_NE(next, brush);
    EXPECT_EQ(GetObjectType(brush), 0u);
    DeleteObject(next);
    EXPECT_EQ(gdi_object_count(), baseline);
}

TEST(GdiSysColors, ClassicDefaultsAndBrushesThatFollowChanges) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(99), 0u);
    // The system brush is shared: asking again gives the same handle, and deleting it reports
    // success but leaves it usable. Its colour follows the table, so a handle fetched earlier
    // shows the new colour after a change.
    const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    EXPECT_TRUE(DeleteObject(face));
    platform_set_sys_color(COLOR_BTNFACE, RGB(10, 20, 30));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
    LOGBRUSH lb{};
    GetObjectA(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
    // The colours are shared by the whole process, so the defaults are put back for the tests that
    // follow.
    platform_reset_sys_colors();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
}

}  // namespace
