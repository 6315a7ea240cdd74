// Text with the built-in cell font: metrics, extents, backgrounds, alignment and DrawTextA.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi_canvas.h"

namespace {

struct Canvas : BitmapCanvas {
    using BitmapCanvas::BitmapCanvas;
    int count(COLORREF colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
        if (x1 < 0) x1 = w;
        if (y1 < 0) y1 = h;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += GetPixel(dc, x, y) == colour;
        return n;
    }
    // The leftmost and rightmost columns and the top and bottom rows holding the colour.
    RECT extent(COLORREF colour) const {
        RECT r{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (GetPixel(dc, x, y) == colour) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
};

TEST(GdiText, MetricsAndExtentsAgree) {
    Canvas c(10, 10);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    SIZE sz{};
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "Hello", 5, &sz));
    EXPECT_EQ(sz.cx, 5 * tm.tmAveCharWidth);
    EXPECT_EQ(sz.cy, tm.tmHeight);
    EXPECT_TRUE(GetTextExtentPoint32A(c.dc, "", 0, &sz));
    EXPECT_EQ(sz.cx, 0);
    int widths[3] = {};
    EXPECT_TRUE(GetCharWidthA(c.dc, 'a', 'c', widths));
    EXPECT_EQ(widths[2], tm.tmAveCharWidth);
    // The face of the selected font.
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(c.dc, font);
    char face[LF_FACESIZE] = {};
    EXPECT_EQ(GetTextFaceA(c.dc, sizeof face, face), 5);
    EXPECT_STREQ(face, "Arial");
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

TEST(GdiText, OpaqueTextPaintsItsCellsAndTransparentTextOnlyItsGlyphs) {
    TEXTMETRICA tm{};
    Canvas c(60, 30);
    GetTextMetricsA(c.dc, &tm);
    SetBkColor(c.dc, RGB(255, 0, 0));
    SetTextColor(c.dc, RGB(0, 0, 255));
    TextOutA(c.dc, 5, 4, "ab c", 4);
    const int cells = 4 * tm.tmAveCharWidth * tm.tmHeight;
    EXPECT_EQ(c.count(RGB(255, 0, 0)) + c.count(RGB(0, 0, 255)), cells);
    const RECT red = c.extent(RGB(255, 0, 0));
    EXPECT_EQ(red.left, 5);
    EXPECT_EQ(red.top, 4);
    EXPECT_EQ(red.right, 5 + 4 * tm.tmAveCharWidth);
    EXPECT_EQ(red.bottom, 4 + tm.tmHeight);
    // The blank draws no ink.
    EXPECT_EQ(c.count(RGB(0, 0, 255), 5 + 2 * tm.tmAveCharWidth, 0, 5 + 3 * tm.tmAveCharWidth, 30), 0);

    Canvas t(60, 30);
    SetBkMode(t.dc, TRANSPARENT);
    SetTextColor(t.dc, RGB(0, 0, 255));
    TextOutA(t.dc, 5, 4, "ab", 2);
    EXPECT_GT(t.count(RGB(0, 0, 255)), 0);
    EXPECT_EQ(t.count(RGB(0, 0, 255)) + t.count(RGB(255, 255, 255)), 60 * 30);

    // On a monochrome bitmap the colours become the nearest of black and white.
    HDC mono = CreateCompatibleDC(0);
    HBITMAP bits = CreateBitmap(40, 20, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mono, bits);
    PatBlt(mono, 0, 0, 40, 20, WHITENESS);
    SetBkColor(mono, RGB(0, 0, 128));
    SetTextColor(mono, RGB(255, 255, 0));
    const RECT cell{0, 0, 40, 20};
    ExtTextOutA(mono, 0, 0, ETO_OPAQUE, &cell, "ab", 2, nullptr);
    int black = 0, white = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const COLORREF p = GetPixel(mono, x, y);
            black += p == RGB(0, 0, 0);
            white += p == RGB(255, 255, 255);
        }
    EXPECT_EQ(black + white, 40 * 20);
    EXPECT_GT(white, 0);                  // the glyphs
    EXPECT_GT(black, 40 * 20 - 2 * tm.tmAveCharWidth * tm.tmHeight);  // the background
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
}

TEST(GdiText, AlignmentAndCurrentPosition) {
    TEXTMETRICA tm{};
    Canvas c(80, 40);
    GetTextMetricsA(c.dc, &tm);
    SetBkColor(c.dc, RGB(255, 0, 0));
    EXPECT_EQ(SetTextAlign(c.dc, TA_RIGHT | TA_BASELINE), TA_LEFT | TA_TOP);
    TextOutA(c.dc, 70, 30, "xy", 2);
    const RECT r = c.extent(RGB(255, 0, 0));
    EXPECT_EQ(r.right, 70);
    EXPECT_EQ(r.left, 70 - 2 * tm.tmAveCharWidth);
    EXPECT_EQ(r.top, 30 - tm.tmAscent);
    // With TA_UPDATECP the text starts at the current position and moves it on.
    Canvas u(80, 40);
    SetTextAlign(u.dc, TA_UPDATECP);
    MoveToEx(u.dc, 3, 2, nullptr);
    TextOutA(u.dc, 50, 50, "abc", 3);
    POINT p;
    GetCurrentPositionEx(u.dc, &p);
    EXPECT_EQ(p.x, 3 + 3 * tm.tmAveCharWidth);
    EXPECT_EQ(p.y, 2);
}

TEST(GdiText, ExtTextOutFillsItsRectangleAndClips) {
    Canvas c(40, 30);
    SetBkColor(c.dc, RGB(255, 0, 0));
    const RECT r{2, 3, 12, 9};
    // No text at all: the usual way to fill a rectangle with the background colour.
    EXPECT_TRUE(ExtTextOutA(c.dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr));
    EXPECT_EQ(c.count(RGB(255, 0, 0)), 10 * 6);
    EXPECT_EQ(c.extent(RGB(255, 0, 0)).left, 2);
    Canvas k(40, 30);
    SetBkColor(k.dc, RGB(255, 0, 0));
    ExtTextOutA(k.dc, 0, 0, ETO_CLIPPED, &r, "WWWWWW", 6, nullptr);
    const RECT e = k.extent(RGB(255, 0, 0));
    EXPECT_GE(e.left, 2);
    EXPECT_LE(e.right, 12);
    EXPECT_LE(e.bottom, 9);
}

TEST(GdiText, DrawTextMeasuresWrapsAndAligns) {
    TEXTMETRICA tm{};
    Canvas c(200, 100);
    GetTextMetricsA(c.dc, &tm);
    const int cw = tm.tmAveCharWidth, lh = tm.tmHeight;

    RECT calc{10, 10, 10, 10};
    EXPECT_EQ(DrawTextA(c.dc, "one\r\nthree", -1, &calc, DT_CALCRECT), 2 * lh);
    EXPECT_EQ(calc.right, 10 + 5 * cw);
    EXPECT_EQ(calc.bottom, 10 + 2 * lh);
    // "&&" is one ampersand, "&x" underlines x: neither prefix takes room.
    RECT pre{0, 0, 0, 0};
    DrawTextA(c.dc, "&File && more", -1, &pre, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(pre.right, 11 * cw);
    RECT raw{0, 0, 0, 0};
    DrawTextA(c.dc, "&File", -1, &raw, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(raw.right, 5 * cw);
    // Word wrap at the width: words stay whole, one too wide takes a line of its own.
    RECT wrap{0, 0, 9 * cw, 0};
    EXPECT_EQ(DrawTextA(c.dc, "aaa bbb ccc verylongword d", -1, &wrap, DT_CALCRECT | DT_WORDBREAK), 4 * lh);
    EXPECT_EQ(wrap.right, 12 * cw);  // the long word
    // Centred both ways on one line.
    Canvas d(100, 60);
    SetBkColor(d.dc, RGB(255, 0, 0));
    RECT box{0, 0, 100, 60};
    DrawTextA(d.dc, "abcd", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const RECT e = d.extent(RGB(255, 0, 0));
    EXPECT_EQ(e.left, (100 - 4 * cw) / 2);
    EXPECT_EQ(e.top, (60 - lh) / 2);
    // Clipped to the rectangle unless DT_NOCLIP.
    Canvas k(100, 60);
    SetBkColor(k.dc, RGB(255, 0, 0));
    RECT small{0, 0, 2 * cw, lh};
    DrawTextA(k.dc, "abcdef", -1, &small, DT_SINGLELINE);
    EXPECT_EQ(k.extent(RGB(255, 0, 0)).right, 2 * cw);
    DrawTextA(k.dc, "abcdef", -1, &small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(k.extent(RGB(255, 0, 0)).right, 6 * cw);
}

}  // namespace
