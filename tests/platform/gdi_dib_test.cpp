// Device-independent bitmaps: the check, DIB rows to and from bitmaps, StretchDIBits, DIB pattern
// brushes with the button-face raster operations, resource bitmaps, and the PNG and BMP files of
// surfaces read back by an independent reader.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "gdi_canvas.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/support/dib_builder.h"
#include "platform/support/image_reader.h"

namespace {

// A copy of the bytes in a heap block of exactly their size, so that AddressSanitizer reports a
// read past the end.
std::unique_ptr<BYTE[]> exact_copy(const std::vector<BYTE>& v) {
    auto p = std::make_unique<BYTE[]>(v.size());
    std::memcpy(p.get(), v.data(), v.size());
    return p;
}

HBITMAP bitmap_of(const std::vector<BYTE>& dib) {
    DibLayout l{};
    if (!gdi_dib_check(dib.data(), dib.size(), true, &l)) return 0;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    return CreateDIBitmap(0, &info->bmiHeader, CBM_INIT, dib.data() + l.bits_offset, info, DIB_RGB_COLORS);
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0), kWhite = RGB(255, 255, 255);

// A picture with a different colour in each corner region, to see rows and columns in place.
COLORREF quadrants(int x, int y) { return x < 2 ? (y < 1 ? kRed : kGreen) : (y < 1 ? kBlue : kWhite); }

TEST(GdiDib, MalformedDibsAreRefusedWithoutReadingPastThem) {
    const std::vector<BYTE> good = make_dib({.width = 4, .height = 3, .bits = 4, .table = {kRed, kBlue}});
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> spoil;
    };
    const Case cases[] = {
        {"shorter than a core header", [](auto& v) { v.resize(11); }},
        {"header size 20", [](auto& v) { put32(v, 0, 20); }},
        {"header size 200", [](auto& v) { put32(v, 0, 200); }},
        {"header longer than the block", [](auto& v) { v.resize(39); }},
        {"two planes", [](auto& v) { put16(v, 12, 2); }},
        {"3 bits per pixel", [](auto& v) { put16(v, 14, 3); }},
        {"0 bits per pixel", [](auto& v) { put16(v, 14, 0); }},
        {"run-length compressed", [](auto& v) { put32(v, 16, BI_RLE4); }},
        {"bit fields", [](auto& v) { put32(v, 16, BI_BITFIELDS); }},
        {"17 colours at 4 bits", [](auto& v) { put32(v, 32, 17); }},
        {"width 0", [](auto& v) { put32(v, 4, 0); }},
        {"negative width", [](auto& v) { put32(v, 4, static_cast<DWORD>(-4)); }},
        {"width 32768", [](auto& v) { put32(v, 4, 32768); }},
        {"height 0", [](auto& v) { put32(v, 8, 0); }},
        {"height -32768", [](auto& v) { put32(v, 8, static_cast<DWORD>(-32768)); }},
        {"more than 64 M pixels", [](auto& v) { put32(v, 4, 32767), put32(v, 8, 2049); }},
        {"colour table past the end", [](auto& v) { put32(v, 32, 16); }},
        {"last row one byte short", [](auto& v) { v.pop_back(); }},
        {"rows of a wider picture", [](auto& v) { put32(v, 4, 9); }},
        {"rows of a taller picture", [](auto& v) { put32(v, 8, static_cast<DWORD>(-4)); }},
    };
    DibLayout l{};
    ASSERT_TRUE(gdi_dib_check(good.data(), good.size(), true, &l));
    EXPECT_EQ(l.colours, 2u);
    EXPECT_EQ(l.row_bytes, 4u);
    EXPECT_EQ(l.bits_offset, 48u);
    for (const Case& c : cases) {
        std::vector<BYTE> v = good;
        c.spoil(v);
        const auto block = exact_copy(v);
        EXPECT_FALSE(gdi_dib_check(block.get(), v.size(), true, &l)) << c.what;
    }
    // A core header: 16-bit sides, 3-byte colour entries, all rows inside.
    std::vector<BYTE> core = make_dib({.width = 3, .height = 2, .bits = 1, .table = {kRed, kBlue}, .core = true});
    ASSERT_TRUE(gdi_dib_check(core.data(), core.size(), true, &l));
    EXPECT_EQ(l.entry_size, 3u);
    EXPECT_EQ(l.bits_offset, 18u);
    core.pop_back();
    EXPECT_FALSE(gdi_dib_check(core.data(), core.size(), true, &l));
    // The header alone is enough when the rows are held apart.
    EXPECT_TRUE(gdi_dib_check(good.data(), 48, false, &l));
    EXPECT_FALSE(gdi_dib_check(good.data(), 47, false, &l));
    EXPECT_FALSE(gdi_dib_check(nullptr, 100, false, &l));
}

TEST(GdiDib, EveryDepthAndRowOrderBecomesTheSamePicture) {
    const std::vector<COLORREF> four = {kRed, kGreen, kBlue, kWhite};
    std::vector<COLORREF> sixteen = four;  // a core header always has the whole table
    sixteen.resize(16, RGB(1, 2, 3));
    const DibRecipe recipes[] = {
        {.width = 4, .height = 2, .bits = 4, .table = four, .colour = quadrants},
        {.width = 4, .height = -2, .bits = 4, .table = four, .colour = quadrants},
        {.width = 4, .height = 2, .bits = 8, .table = four, .colour = quadrants},
        {.width = 4, .height = 2, .bits = 16, .colour = quadrants},
        {.width = 4, .height = 2, .bits = 24, .colour = quadrants},
        {.width = 4, .height = -2, .bits = 32, .colour = quadrants},
        {.width = 4, .height = 2, .bits = 4, .table = sixteen, .core = true, .colour = quadrants},
    };
    for (const DibRecipe& s : recipes) {
        const HBITMAP bmp = bitmap_of(make_dib(s));
        ASSERT_NE(bmp, 0u) << s.bits;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap_pixel(bmp, x, y), quadrants(x, y)) << s.bits << " " << x << "," << y;
        DeleteObject(bmp);
    }
    // One bit per pixel through a colour table of two colours.
    const HBITMAP mono = bitmap_of(make_dib({.width = 9, .height = 1, .bits = 1, .table = {kRed, kBlue},
                                             .colour = [](int x, int) { return x == 8 ? kBlue : kRed; }}));
    EXPECT_EQ(bitmap_pixel(mono, 7, 0), kRed);
    EXPECT_EQ(bitmap_pixel(mono, 8, 0), kBlue);
    DeleteObject(mono);
}

TEST(GdiDib, GetDIBitsAnswersTheFormatAndTheRowsBottomUp) {
    // A 16-colour 5 x 3 bitmap: rows of 4 bytes, image size 12, 16 colour-table entries.
    const HBITMAP bmp = CreateBitmap(5, 3, 1, 4, nullptr);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 5, 3, WHITENESS);
    SetPixel(dc, 0, 0, kRed);   // top left
    SetPixel(dc, 4, 2, kBlue);  // bottom right
    SelectObject(dc, old);

    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } info{};
    info.h.biSize = 40;
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_EQ(GetDIBits(screen, bmp, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 1);
    EXPECT_EQ(info.h.biWidth, 5);
    EXPECT_EQ(info.h.biHeight, 3);
    EXPECT_EQ(info.h.biBitCount, 4);
    EXPECT_EQ(info.h.biSizeImage, 12u);
    EXPECT_EQ(info.colours[0].rgbRed, 0);  // the query leaves the colour table alone

    std::vector<BYTE> rows(12, 0xEE);
    ASSERT_EQ(GetDIBits(screen, bmp, 0, 3, rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 3);
    auto colour_of = [&](unsigned index) {
        return RGB(info.colours[index].rgbRed, info.colours[index].rgbGreen, info.colours[index].rgbBlue);
    };
    // The first stored row is the bottom one: its last pixel is blue; the top row starts red.
    EXPECT_EQ(colour_of(rows[2] >> 4), kBlue);
    EXPECT_EQ(colour_of(rows[8] >> 4), kRed);
    EXPECT_EQ(colour_of(rows[0] >> 4), kWhite);
    EXPECT_EQ(rows[3] & 0x0F, 0);  // padding cleared
    // Rows back in through SetDIBits keep the picture.
    const HBITMAP copy = CreateBitmap(5, 3, 1, 32, nullptr);
    EXPECT_EQ(SetDIBits(screen, copy, 0, 3, rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 3);
    EXPECT_EQ(bitmap_pixel(copy, 0, 0), kRed);
    EXPECT_EQ(bitmap_pixel(copy, 4, 2), kBlue);
    EXPECT_EQ(bitmap_pixel(copy, 2, 1), kWhite);
    DeleteObject(copy);
    DeleteDC(screen);
    DeleteDC(dc);
    DeleteObject(bmp);
}

TEST(GdiDib, StretchDIBitsTakesSourceRowsFromTheBottomEdge) {
    const std::vector<BYTE> dib = make_dib({.width = 4, .height = 2, .bits = 24, .colour = quadrants});
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const BYTE* bits = dib.data() + 40;
    BitmapCanvas canvas(8, 4);
    // The whole picture doubled.
    EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 8, 4, 0, 0, 4, 2, bits, info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 7, 3), kWhite);
    // Source row 0 of a bottom-up DIB is its bottom row (green and white).
    PatBlt(canvas.dc, 0, 0, 8, 4, BLACKNESS);
    StretchDIBits(canvas.dc, 0, 0, 4, 1, 0, 0, 4, 1, bits, info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kGreen);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 1), RGB(0, 0, 0));
    // A malformed header draws nothing.
    std::vector<BYTE> bad = dib;
    put16(bad, 14, 7);
    EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 4, 2, 0, 0, 4, 2, bits, reinterpret_cast<const BITMAPINFO*>(bad.data()),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
}

TEST(GdiDib, DibPatternBrushKeepsItsColoursThroughTheMaskOperations) {
    // An 8 x 8 chequer of red and blue, as the button faces' dither brush is made.
    const std::vector<BYTE> dib = make_dib({.width = 8, .height = 8, .bits = 1, .table = {kRed, kBlue},
                                            .colour = [](int x, int y) { return (x + y) % 2 ? kBlue : kRed; }});
    const HBRUSH brush = CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS);
    ASSERT_NE(brush, 0u);
    LOGBRUSH lb{};
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_DIBPATTERN);

    // A monochrome mask: black left half, white right half.
    HDC mask_dc = CreateCompatibleDC(0);
    const HBITMAP mask = CreateBitmap(4, 2, 1, 1, nullptr);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask);
    PatBlt(mask_dc, 0, 0, 4, 2, WHITENESS);
    PatBlt(mask_dc, 0, 0, 2, 2, BLACKNESS);

    BitmapCanvas canvas(4, 2);
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    SetBkColor(canvas.dc, kWhite);
    HGDIOBJ old_brush = SelectObject(canvas.dc, brush);
    PatBlt(canvas.dc, 0, 0, 4, 2, WHITENESS);
    // 0xB8074A: the brush where the mask is black, the target kept where it is white.
    BitBlt(canvas.dc, 0, 0, 4, 2, mask_dc, 0, 0, 0x00B8074A);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 1), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc, 2, 0), kWhite);
    // 0xE20746: the brush where the mask is white, the target kept where it is black.
    PatBlt(canvas.dc, 0, 0, 4, 2, BLACKNESS);
    BitBlt(canvas.dc, 0, 0, 4, 2, mask_dc, 0, 0, 0x00E20746);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 0), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), kBlue);
    SelectObject(canvas.dc, old_brush);
    DeleteObject(brush);
    SelectObject(mask_dc, old_mask);
    DeleteObject(mask);
    DeleteDC(mask_dc);

    std::vector<BYTE> bad = dib;
    put32(bad, 32, 3);  // three colours at one bit
    EXPECT_EQ(CreateDIBPatternBrushPt(bad.data(), DIB_RGB_COLORS), 0u);
}

TEST(GdiDib, LoadBitmapReadsCheckedResources) {
    const std::vector<BYTE> good = make_dib({.width = 4, .height = 2, .bits = 24, .colour = quadrants});
    std::vector<BYTE> short_rows = good;
    short_rows.resize(short_rows.size() - 1);
    const PlatformResource items[] = {
        {nullptr, 2, "TEST_GOOD", 0, good.data(), static_cast<DWORD>(good.size())},
        {nullptr, 2, nullptr, 77, good.data(), static_cast<DWORD>(good.size())},
        {nullptr, 2, "TEST_SHORT", 0, short_rows.data(), static_cast<DWORD>(short_rows.size())},
    };
    platform_register_resources(items, std::size(items));
    const HINSTANCE program = GetModuleHandleA(nullptr);
    const HBITMAP named = LoadBitmapA(program, "test_good");
    ASSERT_NE(named, 0u);
    BITMAP bm{};
    GetObjectA(named, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmPlanes * bm.bmBitsPixel, 32);  // compatible with the display
    EXPECT_EQ(bitmap_pixel(named, 3, 1), kWhite);
    const HBITMAP numbered = LoadBitmapA(program, MAKEINTRESOURCE(77));
    EXPECT_EQ(bitmap_pixel(numbered, 0, 0), kRed);
    EXPECT_EQ(LoadBitmapA(program, "TEST_SHORT"), 0u);
    EXPECT_EQ(LoadBitmapA(program, "TEST_MISSING"), 0u);
    DeleteObject(named);
    DeleteObject(numbered);
    platform_clear_resources();
}

TEST(GdiDib, PngAndBmpFilesReadBackWithAnIndependentReader) {
    if (!image_reader_available()) GTEST_SKIP() << "python3 with PIL is not installed";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gdi_dib_test_files";
    std::filesystem::create_directories(dir);
    gdi::Surface s(301, 7, 0x102030);  // an odd width: BMP rows are padded
    s.set(0, 0, 0xFF0000);
    s.set(300, 6, 0x00FF00);
    s.set(150, 3, 0xA0B0C0);
    for (const char* name : {"s.png", "s.bmp"}) {
        const std::string path = (dir / name).string();
        ASSERT_TRUE(name[2] == 'p' ? s.write_png(path) : s.write_bmp(path));
        const auto image = read_image_with_pil(path);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->format, name[2] == 'p' ? "PNG" : "BMP");
        ASSERT_EQ(image->width, 301);
        ASSERT_EQ(image->height, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 301; ++x) ASSERT_EQ(image->at(x, y), s.get(x, y)) << name << " " << x << "," << y;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
