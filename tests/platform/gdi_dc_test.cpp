// Device contexts: capabilities of the configured display, window DCs, saved states, mapping
// modes and the object rules (stock objects, deleting selected objects).
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/display.h"

namespace {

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
}

}  // namespace
