// Text output: glyphs inside their extents, backgrounds, alignment, tabbed text and DrawTextA.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi_canvas.h"

namespace {

struct Canvas : BitmapCanvas {
    using BitmapCanvas::BitmapCanvas;
    SIZE size_of(const char* text) const {
        SIZE s{};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::char_traits<char>::length(text)), &s);
        return s;
    }
};

constexpr COLORREF kInk = RGB(0, 0, 255);
constexpr COLORREF kBack = RGB(255, 0, 0);

TEST(GdiText, GlyphsOfEachFaceLandInsideTheirExtent) {
    struct Case {
        const char* face;
        int height;
        int weight;
        BYTE underline;
        int width = 0;  // the average width asked for: glyphs squeezed or stretched with it
    };
    constexpr Case kCases[] = {{"Arial", -11, FW_NORMAL, 0},           {"Arial", -16, FW_BOLD, 0},
                               {"Times New Roman", -13, FW_NORMAL, 0}, {"Courier New", -13, FW_NORMAL, 0},
                               {"MS Sans Serif", -11, FW_NORMAL, 0},   {"Helv", -16, FW_NORMAL, 1},
                               {"Arial", -16, FW_BOLD, 0, 4},          {"Times New Roman", -13, FW_NORMAL, 0, 10}};
    const char* sample = "Hamburgefonts 0123 (x)";
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.width));
        Canvas canvas(300, 60);
        HFONT font = CreateFontA(c.height, c.width, 0, 0, c.weight, 0, c.underline, 0, 0, 0, 0, 0, 0, c.face);
        HGDIOBJ old = SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, TRANSPARENT);
        SetTextColor(canvas.dc, kInk);
        const SIZE size = canvas.size_of(sample);
        TextOutA(canvas.dc, 10, 20, sample, static_cast<int>(std::char_traits<char>::length(sample)));
        // Pure pixels only: ink or the white of the canvas.
        EXPECT_EQ(canvas.count(kInk) + canvas.count(RGB(255, 255, 255)), 300 * 60);
        const RECT ink = canvas.extent(kInk);
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.right, 10 + size.cx);
        EXPECT_GE(ink.top, 20);
        EXPECT_LE(ink.bottom, 20 + size.cy);
        // The text reaches across most of its extent: these are glyphs, not a blank run.
        EXPECT_GT(ink.right - ink.left, size.cx * 9 / 10);
        EXPECT_GT(canvas.count(kInk), size.cx);
        if (c.underline) {
            // The underline is one unbroken row the whole width of the text, below the baseline.
            TEXTMETRICA tm{};
            GetTextMetricsA(canvas.dc, &tm);
            bool full_row = false;
            for (int y = 20 + tm.tmAscent + 1; y < 20 + tm.tmHeight; ++y)
                full_row = full_row || canvas.count(kInk, 10, y, 10 + size.cx, y + 1) == size.cx;
            EXPECT_TRUE(full_row);
        }
        SelectObject(canvas.dc, old);
        DeleteObject(font);
    }
}

TEST(GdiText, OpaqueTextPaintsItsCellsAndMonochromeTargetsStayPure) {
    Canvas c(80, 30);
    SetBkColor(c.dc, kBack);
    SetTextColor(c.dc, kInk);
    TextOutA(c.dc, 5, 4, "ab c", 4);
    const SIZE size = c.size_of("ab c");
    EXPECT_EQ(c.count(kBack) + c.count(kInk), size.cx * size.cy);
    const RECT cells = c.extent(kBack);
    EXPECT_EQ(cells.left, 5);
    EXPECT_EQ(cells.top, 4);
    EXPECT_EQ(cells.right, 5 + size.cx);
    EXPECT_EQ(cells.bottom, 4 + size.cy);
    // The blank draws no ink.
    const int blank_left = 5 + c.size_of("ab").cx;
    EXPECT_EQ(c.count(kInk, blank_left, 0, blank_left + c.size_of(" ").cx, 30), 0);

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
    EXPECT_GT(white, 0);        // the glyphs
    EXPECT_GT(black, 40 * 10);  // the background
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
}

TEST(GdiText, XorTextDrawnTwiceRestoresTheSurface) {
    // Text ignores the line raster operation; an inverting rectangle over it restores exactly.
    Canvas c(60, 30);
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 2, 2, "Wxyz", 4);
    const int ink = c.count(RGB(0, 0, 0));
    EXPECT_GT(ink, 0);
    PatBlt(c.dc, 0, 0, 60, 30, DSTINVERT);
    EXPECT_EQ(c.count(RGB(255, 255, 255)), ink);
    PatBlt(c.dc, 0, 0, 60, 30, DSTINVERT);
    EXPECT_EQ(c.count(RGB(0, 0, 0)), ink);
}

TEST(GdiText, AlignmentAndCurrentPosition) {
    TEXTMETRICA tm{};
    Canvas c(80, 40);
    GetTextMetricsA(c.dc, &tm);
    SetBkColor(c.dc, kBack);
    EXPECT_EQ(SetTextAlign(c.dc, TA_RIGHT | TA_BASELINE), TA_LEFT | TA_TOP);
    TextOutA(c.dc, 70, 30, "xy", 2);
    const RECT r = c.extent(kBack);
    EXPECT_EQ(r.right, 70);
    EXPECT_EQ(r.left, 70 - c.size_of("xy").cx);
    EXPECT_EQ(r.top, 30 - tm.tmAscent);
    // With TA_UPDATECP the text starts at the current position and moves it on.
    Canvas u(80, 40);
    SetTextAlign(u.dc, TA_UPDATECP);
    MoveToEx(u.dc, 3, 2, nullptr);
    TextOutA(u.dc, 50, 50, "abc", 3);
    POINT p;
    GetCurrentPositionEx(u.dc, &p);
    EXPECT_EQ(p.x, 3 + u.size_of("abc").cx);
    EXPECT_EQ(p.y, 2);
}

TEST(GdiText, ExtTextOutFillsItsRectangleAndClips) {
    Canvas c(40, 30);
    SetBkColor(c.dc, kBack);
    const RECT r{2, 3, 12, 9};
    // No text at all: the usual way to fill a rectangle with the background colour.
    EXPECT_TRUE(ExtTextOutA(c.dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr));
    EXPECT_EQ(c.count(kBack), 10 * 6);
    EXPECT_EQ(c.extent(kBack).left, 2);
    Canvas k(40, 30);
    SetBkColor(k.dc, kBack);
    ExtTextOutA(k.dc, 0, 0, ETO_CLIPPED, &r, "WWWWWW", 6, nullptr);
    const RECT e = k.extent(kBack);
    EXPECT_GE(e.left, 2);
    EXPECT_LE(e.right, 12);
    EXPECT_LE(e.bottom, 9);
    // Advances given by the caller replace the font's.
    Canvas d(60, 30);
    SetBkColor(d.dc, kBack);
    const int dx[3] = {10, 10, 10};
    ExtTextOutA(d.dc, 0, 0, 0, nullptr, "iii", 3, dx);
    EXPECT_EQ(d.extent(kBack).right, 30);
}

TEST(GdiText, TabbedTextMovesToItsStops) {
    Canvas c(400, 40);
    const int a = c.size_of("a").cx;
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc, &tm);
    struct Case {
        const char* text;
        std::vector<int> stops;
        int width;
    };
    const Case kCases[] = {
        {"a\ta", {}, 8 * tm.tmAveCharWidth + a},  // every eight average widths
        {"a\t\ta", {30}, 60 + a},                 // every 30 units
        {"a\t\ta", {25, 50}, 50 + a},             // the given stops
        {"a\t\ta", {25}, 50 + a},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.width);
        const DWORD e =
            GetTabbedTextExtentA(c.dc, k.text, static_cast<int>(std::char_traits<char>::length(k.text)),
                                 static_cast<int>(k.stops.size()), k.stops.empty() ? nullptr : k.stops.data());
        EXPECT_EQ(LOWORD(e), k.width);
        EXPECT_EQ(HIWORD(e), tm.tmHeight);
    }
    // A tab beyond the last of several stops advances as a blank.
    const int stops[2] = {25, 50};
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(c.dc, "a\t\t\ta", 5, 2, stops)), 50 + c.size_of(" a").cx);
    // Drawn: the last character stands at its stop, measured from the tab origin.
    SetBkColor(c.dc, kBack);
    const int one[1] = {40};
    const LONG drawn = TabbedTextOutA(c.dc, 100, 5, "a\ta", 3, 1, one, 90);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(drawn)), 30 + a);  // the stop at 90 + 40 = 130
    EXPECT_EQ(c.extent(kBack).right, 130 + a);
}

TEST(GdiText, DrawTextMeasuresWrapsAndAligns) {
    Canvas c(200, 100);
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc, &tm);
    const int lh = tm.tmHeight;

    RECT calc{10, 10, 10, 10};
    EXPECT_EQ(DrawTextA(c.dc, "one\r\nthree", -1, &calc, DT_CALCRECT), 2 * lh);
    EXPECT_EQ(calc.right, 10 + c.size_of("three").cx);
    EXPECT_EQ(calc.bottom, 10 + 2 * lh);
    // "&&" is one ampersand, "&x" underlines x: neither prefix takes room.
    RECT pre{0, 0, 0, 0};
    DrawTextA(c.dc, "&File && more", -1, &pre, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(pre.right, c.size_of("File & more").cx);
    RECT raw{0, 0, 0, 0};
    DrawTextA(c.dc, "&File", -1, &raw, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(raw.right, c.size_of("&File").cx);
    // Word wrap at the width: words stay whole, one too wide takes a line of its own.
    RECT wrap{0, 0, c.size_of("aaa bbb").cx, 0};
    EXPECT_EQ(DrawTextA(c.dc, "aaa bbb ccc verylongword d", -1, &wrap, DT_CALCRECT | DT_WORDBREAK), 4 * lh);
    EXPECT_EQ(wrap.right, c.size_of("verylongword").cx);
    // Centred both ways on one line.
    Canvas d(100, 60);
    SetBkColor(d.dc, kBack);
    RECT box{0, 0, 100, 60};
    DrawTextA(d.dc, "abcd", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const RECT e = d.extent(kBack);
    EXPECT_EQ(e.left, (100 - d.size_of("abcd").cx) / 2);
    EXPECT_EQ(e.top, (60 - lh) / 2);
    // Clipped to the rectangle unless DT_NOCLIP.
    Canvas k(100, 60);
    SetBkColor(k.dc, kBack);
    RECT small{0, 0, 20, lh};
    DrawTextA(k.dc, "abcdef", -1, &small, DT_SINGLELINE);
    EXPECT_EQ(k.extent(kBack).right, 20);
    DrawTextA(k.dc, "abcdef", -1, &small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(k.extent(kBack).right, k.size_of("abcdef").cx);
}

}  // namespace
