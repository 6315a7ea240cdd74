// Block transfers: ternary raster operations, monochrome/colour conversion, stretching, bitmaps.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"

namespace {

struct MemDc {
    HDC dc;
    HBITMAP bitmap, old;
    MemDc(int w, int h, int bpp, COLORREF fill) {
        dc = CreateCompatibleDC(0);
        bitmap = CreateBitmap(w, h, 1, static_cast<UINT>(bpp), nullptr);
        old = SelectObject(dc, bitmap);
        HBRUSH b = CreateSolidBrush(fill);
        const RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~MemDc() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

TEST(GdiBlit, EveryTernaryOperationFollowsItsTruthTable) {
    // With pattern 0xF0, source 0xCC and destination 0xAA in every byte, the result of any
    // operation is its own operation byte in every byte.
    const DWORD named[] = {SRCCOPY,  SRCPAINT,   SRCAND,    SRCINVERT, SRCERASE,  NOTSRCCOPY, NOTSRCERASE, MERGECOPY,
                           MERGEPAINT, PATCOPY, PATPAINT, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS,
                           0x00B8074A, 0x00E20746};
    MemDc src(4, 2, 32, RGB(0xCC, 0xCC, 0xCC));
    for (DWORD rop : named) {
        MemDc dst(4, 2, 32, RGB(0xAA, 0xAA, 0xAA));
        HBRUSH pattern = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
        HGDIOBJ old = SelectObject(dst.dc, pattern);
        EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, rop));
        const BYTE op = static_cast<BYTE>(rop >> 16);
        EXPECT_EQ(GetPixel(dst.dc, 3, 1), RGB(op, op, op)) << std::hex << rop;
        SelectObject(dst.dc, old);
        DeleteObject(pattern);
    }
    // Every one of the 256 operation bytes, on a pattern-only or source-using path alike.
    for (unsigned op = 0; op < 256; ++op) {
        MemDc dst(1, 1, 32, RGB(0xAA, 0xAA, 0xAA));
        HBRUSH pattern = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
        HGDIOBJ old = SelectObject(dst.dc, pattern);
        StretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, op << 16);
        ASSERT_EQ(GetPixel(dst.dc, 0, 0), RGB(op, op, op)) << op;
        SelectObject(dst.dc, old);
        DeleteObject(pattern);
    }
}

TEST(GdiBlit, PatBltRefusesOperationsThatNeedASource) {
    MemDc dst(2, 2, 32, RGB(10, 20, 30));
    EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(PatBlt(dst.dc, 0, 0, 2, 2, DSTINVERT));
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(245, 235, 225));
    EXPECT_TRUE(PatBlt(dst.dc, 1, 1, -1, -1, BLACKNESS));  // negative sizes count back
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(245, 235, 225));
}

TEST(GdiBlit, MonochromeAndColourConvertThroughTheDcColours) {
    // Colour to monochrome: pixels of the source DC's background colour become white.
    const COLORREF face = RGB(192, 192, 192), other = RGB(0, 0, 128);
    MemDc image(3, 1, 32, face);
    SetPixel(image.dc, 1, 0, other);
    MemDc mask(3, 1, 1, RGB(0, 0, 0));
    SetBkColor(image.dc, face);
    BitBlt(mask.dc, 0, 0, 3, 1, image.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mask.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mask.dc, 1, 0), RGB(0, 0, 0));
    // Monochrome to colour: black takes the destination's text colour, white its background.
    MemDc out(3, 1, 32, RGB(0, 255, 0));
    SetTextColor(out.dc, RGB(255, 0, 0));
    SetBkColor(out.dc, RGB(0, 0, 255));
    BitBlt(out.dc, 0, 0, 3, 1, mask.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(out.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(out.dc, 1, 0), RGB(255, 0, 0));
    // Drawing into a monochrome bitmap takes the nearest of black and white.
    HBRUSH light = CreateSolidBrush(RGB(200, 200, 200));
    const RECT r{0, 0, 3, 1};
    FillRect(mask.dc, &r, light);
    EXPECT_EQ(GetPixel(mask.dc, 2, 0), RGB(255, 255, 255));
    DeleteObject(light);
    EXPECT_EQ(GetNearestColor(mask.dc, RGB(200, 200, 200)), RGB(255, 255, 255));
    EXPECT_EQ(GetNearestColor(mask.dc, RGB(0, 0, 128)), RGB(0, 0, 0));
    EXPECT_EQ(GetNearestColor(out.dc, RGB(0, 0, 128)), RGB(0, 0, 128));
    // A brush applied through a mask: 0xB8074A paints the brush where the mask is black.
    MemDc target(3, 1, 32, RGB(0, 255, 0));
    SetTextColor(target.dc, RGB(0, 0, 0));
    SetBkColor(target.dc, RGB(255, 255, 255));
    BitBlt(mask.dc, 0, 0, 3, 1, image.dc, 0, 0, SRCCOPY);  // mask again: white, black, white
    HBRUSH highlight = CreateSolidBrush(RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(target.dc, highlight);
    BitBlt(target.dc, 0, 0, 3, 1, mask.dc, 0, 0, 0x00B8074A);
    EXPECT_EQ(GetPixel(target.dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(target.dc, 1, 0), RGB(255, 255, 255));
    SelectObject(target.dc, old);
    DeleteObject(highlight);
}

TEST(GdiBlit, StretchingScalesMirrorsAndKeepsBlackWhenShrinking) {
    MemDc src(2, 2, 32, RGB(255, 255, 255));
    SetPixel(src.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(src.dc, 1, 1, RGB(255, 0, 0));
    MemDc big(4, 4, 32, RGB(0, 255, 0));
    StretchBlt(big.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(GetPixel(big.dc, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(big.dc, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(big.dc, 3, 0), RGB(255, 255, 255));
    // A negative width mirrors.
    MemDc mirror(2, 2, 32, RGB(0, 255, 0));
    StretchBlt(mirror.dc, 1, 0, -2, 2, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(GetPixel(mirror.dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mirror.dc, 0, 1), RGB(255, 0, 0));
    // Shrinking a thin black line: kept by BLACKONWHITE (the default), may vanish otherwise.
    MemDc line(4, 1, 32, RGB(255, 255, 255));
    SetPixel(line.dc, 3, 0, RGB(0, 0, 0));
    MemDc dot(1, 1, 32, RGB(0, 255, 0));
    EXPECT_EQ(GetStretchBltMode(dot.dc), BLACKONWHITE);
    StretchBlt(dot.dc, 0, 0, 1, 1, line.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(dot.dc, 0, 0), RGB(0, 0, 0));
    SetStretchBltMode(dot.dc, COLORONCOLOR);
    StretchBlt(dot.dc, 0, 0, 1, 1, line.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(dot.dc, 0, 0), RGB(255, 255, 255));
}

TEST(GdiBlit, OverlappingCopyWithinOneBitmapReadsThePictureBeforeTheMove) {
    MemDc m(5, 1, 32, RGB(255, 255, 255));
    for (int x = 0; x < 5; ++x) SetPixel(m.dc, x, 0, RGB(x * 10, 0, 0));
    BitBlt(m.dc, 1, 0, 4, 1, m.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 5; ++x) EXPECT_EQ(GetPixel(m.dc, x, 0), RGB((x - 1) * 10, 0, 0)) << x;
}

TEST(GdiBitmaps, BitsRoundTripAndDescribeTheirFormat) {
    // 1 bpp rows are padded to 16 bits; 1 is white.
    const BYTE mono_bits[] = {0xA0, 0x00, 0x40, 0x00};  // "#.#" above ".#." with 1 = white: ".#." / "#.#"
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, mono_bits);
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    BYTE back[4] = {};
    EXPECT_EQ(GetBitmapBits(mono, sizeof back, back), 4);
    EXPECT_EQ(std::memcmp(back, mono_bits, 4), 0);
    const gdi::Surface* s = gdi_bitmap_surface(mono);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->get(0, 0), 0xFFFFFFu);
    EXPECT_EQ(s->get(1, 0), 0u);
    EXPECT_EQ(s->get(1, 1), 0xFFFFFFu);

    // 24 bpp rows: blue, green, red, padded to an even length.
    const BYTE colour_bits[] = {0x00, 0x00, 0xFF, 0x00};  // one red pixel, one padding byte
    HBITMAP colour = CreateBitmap(1, 1, 1, 24, colour_bits);
    GetObjectA(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidthBytes, 4);
    EXPECT_EQ(gdi_bitmap_surface(colour)->get(0, 0), 0xFF0000u);
    // The row size described is the one the bits are read and written with, whatever the depth.
    struct Depth {
        UINT planes, bits_pixel;
        LONG width_bytes;
    } depths[] = {{1, 1, 2}, {1, 2, 4}, {3, 1, 4}, {1, 4, 4}, {1, 8, 6}, {1, 16, 12}, {1, 24, 18}, {1, 32, 24}};
    for (const Depth& d : depths) {
        HBITMAP b = CreateBitmap(6, 3, d.planes, d.bits_pixel, nullptr);
        GetObjectA(b, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidthBytes, d.width_bytes) << d.planes << " x " << d.bits_pixel;
        EXPECT_EQ(GetBitmapBits(b, 0, nullptr), 3 * bm.bmWidthBytes) << d.planes << " x " << d.bits_pixel;
        DeleteObject(b);
    }

    // Compatible bitmaps follow the DC: monochrome while a monochrome bitmap is selected.
    HDC dc = CreateCompatibleDC(0);
    HBITMAP first = CreateCompatibleBitmap(dc, 4, 4);
    GetObjectA(first, sizeof bm, &bm);
    EXPECT_EQ(bm.bmPlanes * bm.bmBitsPixel, 1);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP second = CreateCompatibleBitmap(screen, 4, 4);
    GetObjectA(second, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL));
    // Sizes beyond the limits are refused instead of allocated.
    EXPECT_EQ(CreateBitmap(40000, 10, 1, 32, nullptr), 0u);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 30000, 30000), 0u);
    for (HGDIOBJ o : {mono, colour, first, second}) EXPECT_TRUE(DeleteObject(o));
    DeleteDC(dc);
    DeleteDC(screen);
}

TEST(GdiBitmaps, ABitmapLivesInOneDcAtATime) {
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HBITMAP bmp = CreateBitmap(2, 2, 1, 32, nullptr);
    const HGDIOBJ old = SelectObject(a, bmp);
    EXPECT_NE(old, 0u);
    EXPECT_EQ(SelectObject(b, bmp), 0u);
    EXPECT_FALSE(DeleteObject(bmp));
    SelectObject(a, old);
    EXPECT_NE(SelectObject(b, bmp), 0u);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(SelectObject(screen, bmp), 0u);  // only memory DCs take bitmaps
    DeleteDC(b);                               // deselects
    EXPECT_TRUE(DeleteObject(bmp));
    DeleteDC(a);
    DeleteDC(screen);
}

TEST(GdiBitmaps, ASavedStateKeepsItsBitmapUntilItIsDropped) {
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HBITMAP first = CreateBitmap(2, 2, 1, 32, nullptr), second = CreateBitmap(2, 2, 1, 32, nullptr);
    const HGDIOBJ stock = SelectObject(a, first);
    EXPECT_EQ(SaveDC(a), 1);
    EXPECT_EQ(SelectObject(a, second), first);
    EXPECT_FALSE(DeleteObject(first));        // the saved state holds it
    EXPECT_EQ(SelectObject(b, first), 0u);    // and it stays a's
    EXPECT_EQ(SaveDC(a), 2);
    EXPECT_TRUE(RestoreDC(a, 1));             // drops level 2 too: second is free again
    EXPECT_EQ(GetCurrentObject(a, OBJ_BITMAP), first);
    EXPECT_NE(SelectObject(b, second), 0u);
    EXPECT_FALSE(DeleteObject(second));       // now b's
    EXPECT_EQ(SaveDC(a), 1);
    EXPECT_EQ(SelectObject(a, stock), first);
    EXPECT_TRUE(DeleteDC(a));                 // lets go of every state
    EXPECT_TRUE(DeleteObject(first));
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(second));
}

}  // namespace
