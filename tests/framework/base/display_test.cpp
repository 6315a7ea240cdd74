// Display metrics read from the configured display, and the conversions built on them.
#include "framework/base/display.h"

#include <gtest/gtest.h>

#include "platform/kernel/display.h"

namespace {

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = platform_display_config();
        display_forget();
    }
    void TearDown() override {
        platform_set_display_config(saved_);
        display_forget();
    }
    static void configure(int dpi_x, int dpi_y, int width = 1280, int width_mm = 320, int height = 1024,
                          int height_mm = 256, int bits = 32, int planes = 1) {
        DisplayConfig c;
        c.dpi_x = dpi_x;
        c.dpi_y = dpi_y;
        c.width = width;
        c.width_mm = width_mm;
        c.height = height;
        c.height_mm = height_mm;
        c.bits_per_pixel = bits;
        c.planes = planes;
        platform_set_display_config(c);
    }
    DisplayConfig saved_;
};

TEST_F(DisplayTest, ReadsTheDeviceOnce) {
    configure(96, 72);
    EXPECT_EQ(display_width_px(), 0);  // nothing read yet
    ASSERT_EQ(display_init(), 1);
    EXPECT_EQ(display_width_px(), 1280);
    EXPECT_EQ(display_height_px(), 1024);
    EXPECT_EQ(display_width_mm(), 320);
    EXPECT_EQ(display_height_mm(), 256);
    EXPECT_FLOAT_EQ(display_dpi_x(), 96.0f);
    EXPECT_FLOAT_EQ(display_dpi_y(), 72.0f);
    EXPECT_EQ(display_bits_per_pixel(), 32);
    EXPECT_EQ(display_planes(), 1);
    EXPECT_EQ(display_is_colour(), 1);
    EXPECT_EQ(display_metrics()->can_blit, 1);

    configure(120, 120, 800);  // a second init does not read the device again
    EXPECT_EQ(display_init(), 1);
    EXPECT_EQ(display_width_px(), 1280);
    EXPECT_EQ(display_xpix_to_ypix(10), 8);
}

TEST_F(DisplayTest, MonochromeScreen) {
    configure(96, 96, 1280, 320, 1024, 256, 1, 1);
    ASSERT_EQ(display_init(), 1);
    EXPECT_EQ(display_is_colour(), 0);  // 1 plane + 1 bit
}

TEST_F(DisplayTest, Conversions) {
    configure(96, 72);  // conversions read the metrics themselves
    EXPECT_EQ(display_xpix_to_ypix(10), 8);   // 7.5 + 0.5 truncated
    EXPECT_EQ(display_ypix_to_xpix(9), 12);
    EXPECT_EQ(display_xpix_to_ypix(-10), -7);  // -7.5 + 0.5 truncated toward zero
    EXPECT_EQ(display_xpix_to_mm(100), 25);
    EXPECT_EQ(display_ypix_to_mm(100), 25);
    EXPECT_EQ(display_xpix_to_twips(100), 1417);
    EXPECT_EQ(display_ypix_to_twips(100), 1417);
    display_forget();
    configure(96, 96);
    EXPECT_EQ(display_xpix_to_ypix(10), 10);
}

}  // namespace
