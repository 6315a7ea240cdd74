// Raster surfaces and their image files.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gdi/gdi.h"

namespace {

// Checks raster surfaces from single pixels out to files on disk. One test works on pixels in
// memory, two encode a surface and check the result byte by byte or through libpng's decoder, and
// the last draws through a device context, saves and reads the files back. Colours are written
// 0xRRGGBB, while BMP bytes run blue, green, red. No test depends on another.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is made unsigned before its shift; as an int, 0x80 or more would reach the sign
    // bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(GdiSurface, PixelsFillAndResize) {
    gdi::Surface s(4, 3, 0x123456);
    EXPECT_EQ(s.get(3, 2), 0x123456u);
    s.set(1, 1, 0xFFABCDEF);  // the top byte is dropped
    EXPECT_EQ(s.get(1, 1), 0xABCDEFu);
    s.set(9, 9, 1);  // outside: ignored
    EXPECT_EQ(s.get(9, 9), 0u);
    // The arguments are edges, with right and bottom exclusive: columns -5 to 1 and rows 2 to 9
    // shrink to columns 0 and 1 of row 2.
    s.fill(-5, 2, 2, 10, 0);  // cut to the surface
    EXPECT_EQ(s.get(1, 2), 0u);
    EXPECT_EQ(s.get(2, 2), 0x123456u);
    // Wider but shorter: kept pixels must stay at their coordinates although the row length
    // changes.
    s.resize(5, 2, 0xFFFFFF);
    EXPECT_EQ(s.get(1, 1), 0xABCDEFu);
    EXPECT_EQ(s.get(4, 0), 0xFFFFFFu);
    EXPECT_EQ(s.height(), 2);
}

TEST(GdiSurface, BmpIsTwentyFourBitBottomUpWithPaddedRows) {
    gdi::Surface s(3, 2, 0xFFFFFF);
    s.set(0, 0, 0xFF0000);  // top-left red
    s.set(2, 1, 0x0000FF);  // bottom-right blue
    const std::vector<std::uint8_t> b = s.encode_bmp();
    const std::uint32_t stride = 12;  // 9 bytes padded to 12
    // Stops the test on a wrong size, since the checks below index without bounds.
    ASSERT_EQ(b.size(), 54 + 2 * stride);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 2), b.size());
    EXPECT_EQ(le32(b, 10), 54u);
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 3u);
    EXPECT_EQ(le32(b, 22), 2u);
    EXPECT_EQ(b[26] | (b[27] << 8), 1);
    EXPECT_EQ(b[28] | (b[29] << 8), 24);
    // Pixel (2, 1) starts 2 * 3 = 6 bytes into its row.
    EXPECT_EQ(le32(b, 30), 0u);
    // First stored row is the bottom one: its last pixel is blue (B G R order).
    EXPECT_EQ(b[54 + 6], 0xFF);
    EXPECT_EQ(b[54 + 8], 0x00);
    // Second stored row is the top one: its first pixel is red.
    EXPECT_EQ(b[54 + stride + 0], 0x00);
    EXPECT_EQ(b[54 + stride + 2], 0xFF);
    EXPECT_EQ(b[54 + 9], 0);  // padding
}

TEST(GdiSurface, PngDecodesToTheSurfacePixels) {
    gdi::Surface s(300, 80, 0x102030);
    s.set(299, 79, 0xA0B0C0);
    s.set(0, 0, 0xFF0000);
    const std::vector<std::uint8_t> b = s.encode_png();
    ASSERT_GT(b.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, b.data(), b.size()));
    EXPECT_EQ(image.width, 300u);
    EXPECT_EQ(image.height, 80u);
    image.format = PNG_FORMAT_RGB;
    // The size depends on the format, so that is set first: 300 * 80 * 3 = 72000 bytes.
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(rgb[0], 0xFF);
    EXPECT_EQ(rgb[3], 0x10);
    EXPECT_EQ(rgb[5], 0x30);
    EXPECT_EQ(rgb[rgb.size() - 3], 0xA0);
    EXPECT_EQ(rgb[rgb.size() - 1], 0xC0);
    EXPECT_TRUE(gdi::Surface().encode_png().empty());  // a picture without pixels has no PNG form
}

TEST(GdiSurface, SavingADcOrABitmapWritesItsPicture) {
    const auto dir = std::filesystem::temp_directory_path() / "gdi_surface_test";
    std::filesystem::create_directories(dir);
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bmp = CreateBitmap(5, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 5, 4, WHITENESS);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    // The upper-case extension must still select PNG.
    const std::string bmp_path = (dir / "dc.bmp").string(), png_path = (dir / "dc.PNG").string();
    EXPECT_TRUE(gdi_save_dc_image(dc, bmp_path));
    EXPECT_TRUE(gdi_save_bitmap_image(bmp, png_path));
    std::ifstream in(bmp_path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, gdi_dc_snapshot(dc).encode_bmp());
    std::ifstream png(png_path, std::ios::binary);
    EXPECT_EQ(png.get(), 0x89);
    // A missing directory makes the save fail; it is not created.
    EXPECT_FALSE(gdi_save_bitmap_image(bmp, (dir / "missing" / "x.bmp").string()));
    HDC info = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_FALSE(gdi_save_dc_image(info, bmp_path));  // draws nothing: nothing to save
    DeleteDC(info);
    // The bitmap must leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    std::filesystem::remove_all(dir);
}

}  // namespace
