// Raster surfaces and their image files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gdi/gdi.h"

namespace {

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

TEST(GdiSurface, PixelsFillAndResize) {
    gdi::Surface s(4, 3, 0x123456);
    EXPECT_EQ(s.get(3, 2), 0x123456u);
    s.set(1, 1, 0xFFABCDEF);  // the top byte is dropped
    EXPECT_EQ(s.get(1, 1), 0xABCDEFu);
    s.set(9, 9, 1);  // outside: ignored
    EXPECT_EQ(s.get(9, 9), 0u);
    s.fill(-5, 2, 2, 10, 0);  // cut to the surface
    EXPECT_EQ(s.get(1, 2), 0u);
    EXPECT_EQ(s.get(2, 2), 0x123456u);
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
    EXPECT_EQ(le32(b, 30), 0u);
    // First stored row is the bottom one: its last pixel is blue (B G R order).
    EXPECT_EQ(b[54 + 6], 0xFF);
    EXPECT_EQ(b[54 + 8], 0x00);
    // Second stored row is the top one: its first pixel is red.
    EXPECT_EQ(b[54 + stride + 0], 0x00);
    EXPECT_EQ(b[54 + stride + 2], 0xFF);
    EXPECT_EQ(b[54 + 9], 0);  // padding
}

TEST(GdiSurface, PngChunksCarryTheRowsInStoredBlocks) {
    gdi::Surface s(300, 80, 0x102030);  // more than one 64 KiB stored block
    s.set(299, 79, 0xA0B0C0);
    const std::vector<std::uint8_t> b = s.encode_png();
    ASSERT_GT(b.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    // Walk the chunks; the IEND chunk's CRC is the well-known AE 42 60 82.
    std::size_t at = 8;
    std::vector<std::uint8_t> zlib;
    std::string types;
    while (at + 12 <= b.size()) {
        const std::uint32_t len = be32(b, at);
        const std::string type(b.begin() + static_cast<long>(at) + 4, b.begin() + static_cast<long>(at) + 8);
        types += type + " ";
        if (type == "IHDR") {
            EXPECT_EQ(be32(b, at + 8), 300u);
            EXPECT_EQ(be32(b, at + 12), 80u);
            EXPECT_EQ(b[at + 16], 8);  // bit depth
            EXPECT_EQ(b[at + 17], 2);  // RGB
        }
        if (type == "IDAT") zlib.insert(zlib.end(), b.begin() + static_cast<long>(at) + 8, b.begin() + static_cast<long>(at + 8 + len));
        if (type == "IEND") {
            EXPECT_EQ(be32(b, at + 8), 0xAE426082u);
        }
        at += 12 + len;
    }
    EXPECT_EQ(types, "IHDR IDAT IEND ");
    EXPECT_EQ(at, b.size());
    // Unpack the stored blocks and find the pixels again.
    std::vector<std::uint8_t> raw;
    std::size_t z = 2;
    bool last = false;
    while (!last) {
        last = zlib[z] & 1;
        const std::size_t n = zlib[z + 1] | (zlib[z + 2] << 8);
        EXPECT_EQ((zlib[z + 3] | (zlib[z + 4] << 8)) ^ 0xFFFF, n);
        raw.insert(raw.end(), zlib.begin() + static_cast<long>(z) + 5, zlib.begin() + static_cast<long>(z + 5 + n));
        z += 5 + n;
    }
    ASSERT_EQ(raw.size(), 80u * (1 + 300 * 3));
    EXPECT_EQ(raw[0], 0);  // filter byte
    EXPECT_EQ(raw[1], 0x10);
    EXPECT_EQ(raw[3], 0x30);
    EXPECT_EQ(raw[raw.size() - 3], 0xA0);
    EXPECT_EQ(raw[raw.size() - 1], 0xC0);
}

TEST(GdiSurface, SavingADcOrABitmapWritesItsPicture) {
    const auto dir = std::filesystem::temp_directory_path() / "gdi_surface_test";
    std::filesystem::create_directories(dir);
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bmp = CreateBitmap(5, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 5, 4, WHITENESS);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    const std::string bmp_path = (dir / "dc.bmp").string(), png_path = (dir / "dc.PNG").string();
    EXPECT_TRUE(gdi_save_dc_image(dc, bmp_path));
    EXPECT_TRUE(gdi_save_bitmap_image(bmp, png_path));
    std::ifstream in(bmp_path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, gdi_dc_snapshot(dc).encode_bmp());
    std::ifstream png(png_path, std::ios::binary);
    EXPECT_EQ(png.get(), 0x89);
    EXPECT_FALSE(gdi_save_bitmap_image(bmp, (dir / "missing" / "x.bmp").string()));
    HDC info = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_FALSE(gdi_save_dc_image(info, bmp_path));  // draws nothing: nothing to save
    DeleteDC(info);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    std::filesystem::remove_all(dir);
}

}  // namespace
