// Drawing into memory bitmaps, checked pixel by pixel: edge rules of the shapes, pens and their
// styles, raster operations, brushes, polygon fill modes and clipping.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi_canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Equal to the colour of the stock LTGRAY_BRUSH, so a canvas filled with that brush reads back as
// 'o'.
constexpr COLORREF kGrey = RGB(192, 192, 192);

// A memory DC with a white colour bitmap selected.
struct Canvas : BitmapCanvas {
    using BitmapCanvas::BitmapCanvas;
    // One character per pixel: '.' white, '#' black, 'o' grey, 'r' red, '?' anything else.
    // Read from the bitmap itself, so that the DC's clipping does not hide pixels.
    COLORREF at(int x, int y) const {
        // Surfaces keep red in the high byte, while a COLORREF keeps it in the low one, so the
        // channels are taken apart and swapped. A stored 0xFF0000 comes back as RGB(255, 0, 0),
        // which is 0x0000FF.
        const std::uint32_t p = gdi_bitmap_surface(bitmap)->get(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Two different unexpected colours both print as '?', so a comparison that needs exact values
    // has to use pixels() instead.
    std::vector<std::string> picture() const {
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) {
                const COLORREF c = at(x, y);
                row += c == kWhite ? '.' : c == kBlack ? '#' : c == kGrey ? 'o' : c == kRed ? 'r' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Builds the whole picture to return one line of it. The index is not checked, so y must lie
    // in 0 to h - 1.
    std::string row(int y) const { return picture()[static_cast<std::size_t>(y)]; }
    // Exact colours in row order, top row first, so that two states of a canvas can be compared as
    // one value.
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(at(x, y));
        return out;
    }
};

// Selects an object for the scope and deletes it afterwards.
struct Selected {
    HDC dc;
    // The members are initialised in the order they are declared: dc and object are stored first,
    // then the selection yields the object to put back.
    HGDIOBJ object, old;
    Selected(HDC d, HGDIOBJ o) : dc(d), object(o), old(SelectObject(d, o)) {}
    ~Selected() {
        // The old object goes back first, because GDI does not delete a pen or brush properly
        // while a DC still has it selected. For the same reason a Selected is declared after its
        // canvas: it is destroyed before the canvas, while the DC still exists.
        SelectObject(dc, old);
        DeleteObject(object);
    }
};

using Picture = std::vector<std::string>;

TEST(GdiShapes, RectangleCoversLeftTopButNotRightBottom) {
    Canvas c(7, 6);
    Selected brush(c.dc, CreateSolidBrush(kGrey));
    // The outline comes from the default black pen of a new DC. Right and bottom are exclusive, so
    // the sides 1 to 5 cover pixels 1 to 4: a black ring of 4 x 4 around 2 x 2 grey pixels.
    Rectangle(c.dc, 1, 1, 5, 5);
    EXPECT_EQ(c.picture(), (Picture{
                               ".......",
                               ".####..",
                               ".#oo#..",
                               ".#oo#..",
                               ".####..",
                               ".......",
                           }));
}

TEST(GdiShapes, NullPenFillsOnePixelLessAndFillRectTheWholeRectangle) {
    Canvas c(7, 6);
    // Stock objects are never deleted, so plain SelectObject calls are enough here and no Selected
    // is needed.
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // Without a pen the outline's right column and bottom row are not given to the brush: pixels 1
    // to 3 are filled. FillRect below takes the same numbers and fills 1 to 4.
    Rectangle(c.dc, 1, 1, 5, 5);
    EXPECT_EQ(c.picture(), (Picture{
                               ".......",
                               ".###...",
                               ".###...",
                               ".###...",
                               ".......",
                               ".......",
                           }));
    Canvas f(7, 6);
    const RECT r{1, 1, 5, 5};
    FillRect(f.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(f.picture(), (Picture{
                               ".......",
                               ".####..",
                               ".####..",
                               ".####..",
                               ".####..",
                               ".......",
                           }));
    // An empty or turned-over rectangle fills nothing.
    const RECT turned{5, 1, 1, 5};
    Canvas e(7, 6);
    FillRect(e.dc, &turned, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A fresh canvas is the expected value, so the check says that no pixel at all was touched.
    EXPECT_EQ(e.picture(), Canvas(7, 6).picture());
}

TEST(GdiShapes, FrameRectFocusRectAndSystemColourBrushValues) {
    Canvas c(6, 5);
    const RECT r{0, 0, 6, 5};
    FrameRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.picture(), (Picture{
                               "######",
                               "#....#",
                               "#....#",
                               "#....#",
                               "######",
                           }));
    Canvas f(6, 5);
    DrawFocusRect(f.dc, &r);
    // A dot falls on the frame pixels where x + y is even: (0, 0) and (5, 1) are set, (0, 1) and
    // (5, 0) are not. The corners follow the same rule.
    EXPECT_EQ(f.picture(), (Picture{
                               "#.#.#.",
                               ".....#",
                               "#.....",
                               ".....#",
                               "#.#.#.",
                           }));
    // The dots are drawn by exclusive or, so the same call a second time removes them.
    DrawFocusRect(f.dc, &r);
    EXPECT_EQ(f.picture(), Canvas(6, 5).picture());
    // A frame one pixel wide or high is all frame.
    Canvas thin(4, 5);
    const RECT column{1, 0, 2, 5}, line{0, 4, 4, 5};
    FrameRect(thin.dc, &column, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FrameRect(thin.dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(thin.picture(), (Picture{".#..", ".#..", ".#..", ".#..", "####"}));
    Canvas dots(3, 5);
    const RECT narrow{1, 0, 2, 5};
    // The left and right edges are the same column here. If both were drawn, each dot would be
    // inverted twice and vanish; the dots at y = 1 and y = 3 show that the column is inverted
    // once.
    DrawFocusRect(dots.dc, &narrow);
    EXPECT_EQ(dots.picture(), (Picture{"...", ".#.", "...", ".#.", "..."}));
    // COLOR_xxx + 1 in place of a brush is that system colour.
    Canvas s(2, 2);
    const RECT all{0, 0, 2, 2};
    // The added one keeps colour index 0 apart from a null brush handle. The value is a number and
    // not an object, so there is nothing to delete.
    FillRect(s.dc, &all, static_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(GetPixel(s.dc, 1, 1), GetSysColor(COLOR_BTNFACE));
}

TEST(GdiShapes, EllipseIsSymmetricAndInsideItsBox) {
    Canvas c(13, 9);
    Selected brush(c.dc, CreateSolidBrush(kGrey));
    // The box covers columns 1 to 11 and rows 1 to 7. A pixel's mirror image is therefore at 12 -
    // x and 8 - y, since first and last add up to 12 and 8: column 1 pairs with 11, row 1 with 7.
    Ellipse(c.dc, 1, 1, 12, 8);
    const Picture p = c.picture();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const char ch = p[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (x < 1 || x >= 12 || y < 1 || y >= 8) {
                EXPECT_EQ(ch, '.') << x << "," << y;
                continue;
            }
            EXPECT_EQ(ch, p[static_cast<std::size_t>(y)][static_cast<std::size_t>(12 - x)]) << x << "," << y;
            EXPECT_EQ(ch, p[static_cast<std::size_t>(8 - y)][static_cast<std::size_t>(x)]) << x << "," << y;
        }
    EXPECT_EQ(p[4][1], '#');   // left end of the middle row
    EXPECT_EQ(p[4][11], '#');  // right end
    EXPECT_EQ(p[1][6], '#');   // top
    EXPECT_EQ(p[4][6], 'o');   // inside
    EXPECT_EQ(p[1][1], '.');   // corner of the box
}

TEST(GdiShapes, ArcsRunCounterClockwiseFromStartToEnd) {
    // Start on the right, end at the top: the upper right quarter only.
    Canvas c(21, 21);
    // The box holds pixels 0 to 20 with the centre at (10, 10). The last two points only give
    // directions from the centre: (20, 10) is to the right and (10, 0) is up.
    Arc(c.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_EQ(GetPixel(c.dc, 20, 9), kBlack);
    // Seven pixels right of and above the centre is a distance of about 9.9, which is on the
    // circle of radius 10. The other diagonal probes are the same point mirrored into the other
    // quarters.
    EXPECT_EQ(GetPixel(c.dc, 17, 3), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 3, 3), kWhite);
    EXPECT_EQ(GetPixel(c.dc, 17, 17), kWhite);
    // The same radials the other way round give the other three quarters.
    Canvas d(21, 21);
    Arc(d.dc, 0, 0, 21, 21, 10, 0, 20, 10);
    EXPECT_EQ(GetPixel(d.dc, 17, 3), kWhite);
    EXPECT_EQ(GetPixel(d.dc, 3, 3), kBlack);
    EXPECT_EQ(GetPixel(d.dc, 17, 17), kBlack);
    // A pie of that quarter fills it; a chord only the part beyond the line.
    Canvas pie(21, 21);
    SelectObject(pie.dc, GetStockObject(BLACK_BRUSH));
    // The probe at (13, 7) is only about 4 pixels from the centre, far from the arc, so it is
    // black only if the wedge reaches down to the centre.
    Pie(pie.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_EQ(GetPixel(pie.dc, 13, 7), kBlack);
    EXPECT_EQ(GetPixel(pie.dc, 7, 13), kWhite);
    Canvas chord(21, 21);
    // A brush unlike the black pen lets the probes tell the filled part from the lines around it.
    Selected grey(chord.dc, CreateSolidBrush(kGrey));
    // The line joins (20, 10) and (10, 0), so it runs along y = x - 10. At x = 15 that is y = 5,
    // on the line. At x = 17 it is 7, so (17, 6) lies above, towards the arc. At x = 13 it is 3,
    // so (13, 7) lies below, on the centre's side.
    Chord(chord.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_EQ(GetPixel(chord.dc, 17, 3), kBlack);  // the arc
    EXPECT_EQ(GetPixel(chord.dc, 15, 5), kBlack);  // the chord line
    EXPECT_EQ(GetPixel(chord.dc, 17, 6), kGrey);   // between the line and the arc
    EXPECT_EQ(GetPixel(chord.dc, 13, 7), kWhite);  // between the line and the centre
}

TEST(GdiLines, LineLeavesOutItsLastPointAndMovesThePosition) {
    Canvas c(6, 3);
    MoveToEx(c.dc, 1, 1, nullptr);
    // Pixels 1 to 4 are drawn, but the position becomes 5. A following LineTo starts with the
    // pixel left out here, so a joint is drawn once, which matters when the raster operation
    // inverts.
    LineTo(c.dc, 5, 1);
    EXPECT_EQ(c.row(1), ".####.");
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 1);
    // A diagonal visits one pixel per step.
    Canvas d(5, 5);
    MoveToEx(d.dc, 0, 0, nullptr);
    LineTo(d.dc, 4, 4);
    EXPECT_EQ(d.picture(), (Picture{"#....", ".#...", "..#..", "...#.", "....."}));
}

TEST(GdiLines, NotRasterOperationInvertsWhatIsUnderTheLine) {
    Canvas c(8, 1);
    const RECT left{0, 0, 4, 1};
    FillRect(c.dc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // SetROP2 returns the mode it replaces, and a new DC starts with R2_COPYPEN.
    EXPECT_EQ(SetROP2(c.dc, R2_NOT), R2_COPYPEN);
    EXPECT_EQ(GetROP2(c.dc), R2_NOT);
    Selected pen(c.dc, CreatePen(PS_SOLID, 1, kRed));  // the colour does not matter
    MoveToEx(c.dc, 2, 0, nullptr);
    // The line covers pixels 2 to 5. Pixels 2 and 3 were black and turn white, 4 and 5 were white
    // and turn black, which gives "##..##..".
    LineTo(c.dc, 6, 0);
    EXPECT_EQ(c.row(0), "##..##..");
    // The modes run from 1 to 16, so 0 and 17 are the nearest values on either side. A return of 0
    // means failure, as it is not itself a mode.
    EXPECT_EQ(SetROP2(c.dc, 0), 0);  // refused
    EXPECT_EQ(SetROP2(c.dc, 17), 0);
}

TEST(GdiRasterOps, EveryBinaryOperationCombinesPenAndDestination) {
    using Op = COLORREF (*)(COLORREF, COLORREF);
    // One row for each of the sixteen modes, with the same operation written as plain C++ on whole
    // colours. The lambdas capture nothing, so they convert to the function pointer.
    struct Case {
        int rop;
        Op expected;
    } cases[] = {
        {R2_BLACK, [](COLORREF, COLORREF) -> COLORREF { return 0; }},
        {R2_NOTMERGEPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~(p | d); }},
        {R2_MASKNOTPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~p & d; }},
        {R2_NOTCOPYPEN, [](COLORREF p, COLORREF) -> COLORREF { return ~p; }},
        {R2_MASKPENNOT, [](COLORREF p, COLORREF d) -> COLORREF { return p & ~d; }},
        {R2_NOT, [](COLORREF, COLORREF d) -> COLORREF { return ~d; }},
        {R2_XORPEN, [](COLORREF p, COLORREF d) -> COLORREF { return p ^ d; }},
        {R2_NOTMASKPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~(p & d); }},
        {R2_MASKPEN, [](COLORREF p, COLORREF d) -> COLORREF { return p & d; }},
        {R2_NOTXORPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~(p ^ d); }},
        {R2_NOP, [](COLORREF, COLORREF d) -> COLORREF { return d; }},
        {R2_MERGENOTPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~p | d; }},
        {R2_COPYPEN, [](COLORREF p, COLORREF) -> COLORREF { return p; }},
        {R2_MERGEPENNOT, [](COLORREF p, COLORREF d) -> COLORREF { return p | ~d; }},
        {R2_MERGEPEN, [](COLORREF p, COLORREF d) -> COLORREF { return p | d; }},
        {R2_WHITE, [](COLORREF, COLORREF) -> COLORREF { return 0xFFFFFF; }},
    };
    // The values are picked so that one channel shows the whole truth table. Red is 11001100 in
    // the pen and 10101010 in the target, so the bit pairs 11, 10, 01 and 00 each occur twice and
    // no two modes give the same red byte. XOR gives 0x66, for instance.
    const COLORREF pen_colour = RGB(0xCC, 0x35, 0x0F), dest = RGB(0xAA, 0x5C, 0xF0);
    for (const Case& k : cases) {
        Canvas c(3, 1);
        HBRUSH fill = CreateSolidBrush(dest);
        const RECT all{0, 0, 3, 1};
        FillRect(c.dc, &all, fill);
        DeleteObject(fill);
        // Set after the fill, so that the target colour is laid down exactly and only the line is
        // combined.
        SetROP2(c.dc, k.rop);
        Selected pen(c.dc, CreatePen(PS_SOLID, 1, pen_colour));
        MoveToEx(c.dc, 0, 0, nullptr);
        LineTo(c.dc, 2, 0);
        // The complement also sets the unused top byte of a COLORREF, which at() never returns, so
        // it is masked off. For R2_NOT the target 0x00F05CAA becomes 0xFF0FA355, and 0x0FA355 is
        // compared.
        EXPECT_EQ(c.at(1, 0), k.expected(pen_colour, dest) & 0xFFFFFF) << "rop " << k.rop;
        EXPECT_EQ(c.at(2, 0), dest) << "rop " << k.rop;  // the last point stays untouched
    }
}

TEST(GdiLines, PenStylesOnAOnePixelLine) {
    struct Case {
        int style;
        std::string row;
    } cases[] = {
        {PS_SOLID, "########################################"},
        {PS_DOT, "###...###...###...###...###...###...###."},
        {PS_DASH, "##################......################"},
        {PS_DASHDOT, "#########......###......#########......#"},
        {PS_DASHDOTDOT, "#########...###...###...#########...###."},
        {PS_NULL, "........................................"},
    };
    // The patterns repeat from the start of the line. Dots are 3 on and 3 off. The others have a
    // period of 24 pixels: a dash is 18 on and 6 off, dash-dot 9, 6, 3, 6, and dash-dot-dot 9
    // followed by five runs of 3. Forty pixels show the pattern start again.
    for (const Case& k : cases) {
        Canvas c(40, 1);
        SetBkMode(c.dc, TRANSPARENT);
        Selected pen(c.dc, CreatePen(k.style, 1, kBlack));
        MoveToEx(c.dc, 0, 0, nullptr);
        // The end point lies beyond the canvas, so the pixel that a line leaves out cannot be
        // mistaken for a gap in column 39.
        LineTo(c.dc, 41, 0);
        EXPECT_EQ(c.row(0), k.row) << "style " << k.style;
    }
    // In opaque mode the gaps take the background colour; wide dashed pens draw solid.
    Canvas o(12, 1);
    SetBkColor(o.dc, kRed);
    Selected dotted(o.dc, CreatePen(PS_DOT, 1, kBlack));
    MoveToEx(o.dc, 0, 0, nullptr);
    LineTo(o.dc, 13, 0);
    EXPECT_EQ(o.row(0), "###rrr###rrr");
    Canvas w(12, 5);
    Selected wide(w.dc, CreatePen(PS_DOT, 3, kBlack));
    MoveToEx(w.dc, 2, 2, nullptr);
    // The three-pixel pen covers rows 1 to 3 around y = 2. Its ends reach one pixel past both
    // points, so columns 1 to 10 are black, including the end point that a thin line would leave
    // out.
    LineTo(w.dc, 9, 2);
    EXPECT_EQ(w.row(2), ".##########.");
    EXPECT_EQ(w.row(1), ".##########.");
    EXPECT_EQ(w.row(0), "............");
}

TEST(GdiLines, WidePenIsCentredOnRectangleOutlineUnlessInsideFrame) {
    Canvas c(9, 9);
    // With no fill, the pixel left white in the middle shows how far the pen reaches inwards.
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    Selected pen(c.dc, CreatePen(PS_SOLID, 3, kBlack));
    // The outline runs along pixels 2 and 6. A pen of 3 adds one pixel on each side, covering 1 to
    // 3 and 5 to 7, so only (4, 4) stays open.
    Rectangle(c.dc, 2, 2, 7, 7);
    EXPECT_EQ(c.picture(), (Picture{
                               ".........",
                               ".#######.",
                               ".#######.",
                               ".#######.",
                               ".###.###.",
                               ".#######.",
                               ".#######.",
                               ".#######.",
                               ".........",
                           }));
    Canvas f(9, 9);
    SelectObject(f.dc, GetStockObject(NULL_BRUSH));
    // This style moves the whole width inside the box: the outline takes pixels 2, 3 and 5, 6 and
    // nothing outside 2 to 6.
    Selected inside(f.dc, CreatePen(PS_INSIDEFRAME, 2, kBlack));
    Rectangle(f.dc, 2, 2, 7, 7);
    EXPECT_EQ(f.picture(), (Picture{
                               ".........",
                               ".........",
                               "..#####..",
                               "..#####..",
                               "..##.##..",
                               "..#####..",
                               "..#####..",
                               ".........",
                               ".........",
                           }));
}

TEST(GdiRasterOps, InvertingDrawingTwiceRestoresThePicture) {
    // Each of these modes flips a set of bits that does not depend on the target: the pen's bits,
    // all bits, or the bits the pen has clear. Flipping twice gives the old value, and overlapping
    // shapes cancel too, whatever their order.
    for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
        Canvas c(40, 30);
        // Something to draw over.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) SetPixel(c.dc, x, y, RGB(x * 6, y * 8, (x * y) & 0xFF));
        // The colours vary with both x and y, so a pixel restored wrongly or in another place
        // would show up.
        const std::vector<COLORREF> before = c.pixels();
        SetROP2(c.dc, rop);
        Selected pen(c.dc, CreatePen(PS_SOLID, 3, RGB(12, 200, 77)));
        // In the default opaque mode the gaps of the hatch are painted as well, so they too have
        // to go through the raster operation and cancel.
        Selected brush(c.dc, CreateHatchBrush(HS_DIAGCROSS, RGB(90, 10, 250)));
        const POINT star[] = {{20, 2}, {30, 28}, {5, 10}, {35, 10}, {10, 28}};
        const POINT crossing[] = {{0, 0}, {39, 29}, {39, 0}, {0, 29}, {20, 0}};
        auto draw = [&] {
            Rectangle(c.dc, 2, 2, 20, 15);
            Ellipse(c.dc, 10, 5, 38, 27);
            RoundRect(c.dc, 1, 12, 25, 29, 8, 6);
            Pie(c.dc, 15, 0, 40, 25, 40, 12, 15, 0);
            SetPolyFillMode(c.dc, WINDING);
            Polygon(c.dc, star, 5);
            Polyline(c.dc, crossing, 5);
            const RECT r{3, 3, 30, 20};
            DrawFocusRect(c.dc, &r);
            InvertRect(c.dc, &r);
        };
        draw();
        // Without this, drawing that did nothing would pass the check after the second call.
        EXPECT_NE(c.pixels(), before);
        draw();
        EXPECT_EQ(c.pixels(), before) << "rop " << rop;
    }
}

TEST(GdiBrushes, HatchPatternsRepeatFromTheBrushOrigin) {
    struct Case {
        int hatch;
        Picture tile;
    } cases[] = {
        {HS_HORIZONTAL, {"........", "........", "........", "........", "........", "........", "........", "########"}},
        {HS_VERTICAL, {".......#", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#"}},
        {HS_FDIAGONAL, {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}},
        {HS_BDIAGONAL, {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......."}},
        {HS_CROSS, {".......#", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#", "########"}},
        {HS_DIAGCROSS, {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"}},
    };
    for (const Case& k : cases) {
        // Twice the tile in each direction, so that the repeat is seen as well as the pattern.
        Canvas c(16, 16);
        HBRUSH brush = CreateHatchBrush(k.hatch, kBlack);
        const RECT all{0, 0, 16, 16};
        FillRect(c.dc, &all, brush);
        const Picture p = c.picture();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(p[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)],
                          k.tile[static_cast<std::size_t>(y % 8)][static_cast<std::size_t>(x % 8)])
                    << "hatch " << k.hatch << " at " << x << "," << y;
        DeleteObject(brush);
    }
    // The origin moves the pattern; the gaps take the background colour.
    Canvas o(8, 8);
    // Pattern row 7, the solid one, moves to row 10, which is row 2 of the repeating eight. Row 3
    // is then pattern row 0, all gap and therefore red.
    SetBrushOrgEx(o.dc, 0, 3, nullptr);
    SetBkColor(o.dc, kRed);
    HBRUSH brush = CreateHatchBrush(HS_HORIZONTAL, kBlack);
    const RECT all{0, 0, 8, 8};
    FillRect(o.dc, &all, brush);
    EXPECT_EQ(o.row(2), "########");
    EXPECT_EQ(o.row(3), "rrrrrrrr");
    DeleteObject(brush);
}

TEST(GdiBrushes, TransparentHatchKeepsTheBackgroundAndPatternBrushesTile) {
    Canvas c(8, 8);
    const RECT all{0, 0, 8, 8};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    SetBkMode(c.dc, TRANSPARENT);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Selected brush(c.dc, CreateHatchBrush(HS_VERTICAL, kBlack));
    // With the null pen the fill stops one pixel short, so the sides of 9 cover exactly the 8 x 8
    // canvas.
    Rectangle(c.dc, 0, 0, 9, 9);
    EXPECT_EQ(c.row(4), "ooooooo#");

    // A 2 x 2 monochrome pattern: black takes the text colour, white the background colour.
    const BYTE bits[] = {0x80, 0x00, 0x40, 0x00};  // rows "#." and ".#" (1 = white)
    // The rows given to CreateBitmap are padded to 16 bits, so each row of two pixels takes two
    // bytes and the second is padding.
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, bits);
    HBRUSH pattern = CreatePatternBrush(mono);
    DeleteObject(mono);  // the brush keeps its own copy
    Canvas p(4, 2);
    SetTextColor(p.dc, kRed);
    SetBkColor(p.dc, kBlack);
    const RECT r{0, 0, 4, 2};
    FillRect(p.dc, &r, pattern);
    // The first row has bits 1 and 0: the 1 takes the background colour, black here, and the 0 the
    // text colour, red, giving "#r". The second row is the reverse, and both repeat after two
    // columns.
    EXPECT_EQ(p.picture(), (Picture{"#r#r", "r#r#"}));
    DeleteObject(pattern);
}

TEST(GdiPolygons, FillModesDecideTheInsideOfAStar) {
    // The points are joined by skipping every other tip, so the edges cross and go round the
    // middle twice. Twice is even, which is outside for ALTERNATE, but not zero, which is inside
    // for WINDING. The tips are enclosed once and are filled in both modes.
    const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(21, 20);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c.dc, mode);
        Polygon(c.dc, star, 5);
        EXPECT_EQ(GetPixel(c.dc, 10, 11), mode == WINDING ? kBlack : kWhite) << "centre, mode " << mode;
        EXPECT_EQ(GetPixel(c.dc, 10, 3), kBlack) << "top point, mode " << mode;
        EXPECT_EQ(GetPixel(c.dc, 2, 8), kBlack) << "left point, mode " << mode;
        EXPECT_EQ(GetPixel(c.dc, 10, 19), kWhite) << "between the feet, mode " << mode;
    }
    // A polygon's inside meets its outline: a square covers the same pixels as Rectangle.
    Canvas poly(6, 6), rect(6, 6);
    for (Canvas* c : {&poly, &rect}) SelectObject(c->dc, GetStockObject(GRAY_BRUSH));
    // Polygon points are pixels of the outline itself, so the far corner is 4 where Rectangle
    // needs the exclusive 5.
    const POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    Polygon(poly.dc, square, 4);
    Rectangle(rect.dc, 1, 1, 5, 5);
    EXPECT_EQ(poly.pixels(), rect.pixels());
}

TEST(GdiClipping, DrawingStaysInsideTheClipping) {
    Canvas c(8, 4);
    EXPECT_EQ(IntersectClipRect(c.dc, 2, 0, 6, 4), SIMPLEREGION);
    // A hole in the middle cannot be described by one rectangle, so the result turns from
    // SIMPLEREGION to COMPLEXREGION.
    EXPECT_EQ(ExcludeClipRect(c.dc, 3, 1, 5, 3), COMPLEXREGION);
    const RECT all{0, 0, 8, 4};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.picture(), (Picture{"..####..", "..#..#..", "..#..#..", "..####.."}));
    RECT box;
    // The box is the bounding rectangle of the clipping: it reports 2 to 6 although the hole
    // inside it is not drawn on.
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), CLR_INVALID);  // outside the clipping

    // A clipping region is copied: changing the region afterwards changes nothing. Null removes it.
    Canvas r(6, 6);
    const POINT tri[] = {{0, 0}, {6, 0}, {0, 6}};
    HRGN rgn = CreatePolygonRgn(tri, 3, ALTERNATE);
    SelectClipRgn(r.dc, rgn);
    // Makes the region the full square. If the DC shared it, the fill below would cover the whole
    // canvas instead of the triangle.
    SetRectRgn(rgn, 0, 0, 6, 6);
    const RECT all6{0, 0, 6, 6};
    FillRect(r.dc, &all6, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Pixels whose centres lie inside the triangle: x + y < 5.
    EXPECT_EQ(r.picture(), (Picture{"#####.", "####..", "###...", "##....", "#.....", "......"}));
    // GetClipRgn writes into a region that already exists, so an empty one is made first. It
    // returns 1 when the DC has a clipping region and 0 when it has none.
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(r.dc, got), 1);
    // The copy read back follows the same rule as the picture: 0 + 4 is below 5 and inside, 1 + 4
    // is not.
    EXPECT_TRUE(PtInRegion(got, 0, 4));
    EXPECT_FALSE(PtInRegion(got, 1, 4));
    SelectClipRgn(r.dc, 0);
    EXPECT_EQ(GetClipRgn(r.dc, got), 0);
    DeleteObject(rgn);
    DeleteObject(got);

    // SaveDC keeps the clipping; RestoreDC brings it back.
    Canvas s(4, 1);
    const int level = SaveDC(s.dc);
    IntersectClipRect(s.dc, 0, 0, 1, 1);
    // Had the narrowed clipping stayed in force, the fill would reach only the first pixel and the
    // row would read "#...".
    RestoreDC(s.dc, level);
    const RECT row{0, 0, 4, 1};
    FillRect(s.dc, &row, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(s.row(0), "####");
}

TEST(GdiClipping, WindowDcDrawsAtItsOriginInsideItsVisibleArea) {
    // The DC draws straight into this surface, so the surface has to stay alive until the DC is
    // released.
    gdi::Surface surface(20, 10, 0xFFFFFF);
    const RECT visible{0, 0, 10, 5};
    // The visible rectangle is in the DC's own coordinates and the point says where its (0, 0)
    // lies on the surface. Columns 0 to 9 become 5 to 14 and rows 0 to 4 become 2 to 6. The 42 is
    // the window handle that gdi_dc_window gives back.
    HDC dc = gdi_create_window_dc(42, &surface, POINT{5, 2}, &visible);
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(gdi_dc_window(dc), 42u);
    // It reaches past all four sides of the visible area and starts at negative coordinates, so
    // clipping is needed on every edge.
    const RECT huge{-100, -100, 100, 100};
    FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 2 && y < 7;
            EXPECT_EQ(surface.get(x, y), inside ? 0u : 0xFFFFFFu) << x << "," << y;
        }
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 5);
    EXPECT_EQ(SetPixel(dc, 0, 0, kRed), kRed);
    EXPECT_EQ(surface.get(5, 2), 0xFF0000u);  // surfaces hold 0xRRGGBB
    // The snapshot is as wide as the visible area, not as the surface of 20.
    EXPECT_EQ(gdi_dc_snapshot(dc).width(), 10);

    // Retargeting keeps the DC's attributes.
    SetBkColor(dc, kRed);
    const RECT smaller{0, 0, 2, 2};
    // The same handle gets a new origin and visible area. The red background set just before would
    // be lost if the DC were made anew.
    EXPECT_TRUE(gdi_update_window_dc(dc, &surface, POINT{0, 0}, &smaller));
    EXPECT_EQ(GetBkColor(dc), kRed);
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 2);
    EXPECT_FALSE(DeleteDC(dc));  // not the way to release a window DC
    // The refused DeleteDC has to leave the DC intact, or this release would fail. Afterwards the
    // handle no longer names an object, so its type is 0.
    EXPECT_TRUE(gdi_release_window_dc(dc));
    EXPECT_EQ(GetObjectType(dc), 0u);
}

TEST(GdiLines, CoordinatesFarOutsideTheSurfaceAreClippedNotWalked) {
    Canvas c(10, 10);
    // A line through the whole 32-bit range crosses the canvas on its diagonal.
    MoveToEx(c.dc, -2000000000, -2000000000, nullptr);
    // The two ends are 4000000000 apart, more than a signed 32-bit integer holds, so the
    // differences need a wider type. Stepping along the line from its start would take two billion
    // steps to reach the canvas. Pixel (9, 9) is drawn, as the end point left out lies far away.
    LineTo(c.dc, 2000000000, 2000000000);
    EXPECT_EQ(c.picture(), (Picture{"#.........", ".#........", "..#.......", "...#......", "....#.....",
                                    ".....#....", "......#...", ".......#..", "........#.", ".........#"}));
    Selected brush(c.dc, CreateSolidBrush(kGrey));
    // The centre is at (0, 0) and the outline is two billion pixels away, so the whole canvas is
    // interior and takes the grey fill.
    Ellipse(c.dc, -2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(c.at(5, 5), kGrey);
    // A triangle with its flat edge along y = 5 and its tip far below. Row 9 is inside and turns
    // black, while row 4 lies above the edge and keeps the ellipse's grey.
    const POINT huge[] = {{-2000000000, 5}, {2000000000, 5}, {0, 2000000000}};
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Polygon(c.dc, huge, 3);
    EXPECT_EQ(c.at(5, 9), kBlack);
    EXPECT_EQ(c.at(5, 4), kGrey);
}

}  // namespace
