// Regions: polygon regions under both fill modes, combinations, hit tests.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace {

// Owns one region handle and deletes it at scope end, so the tests below can fail an expectation
// without cleaning up by hand. Build each from a newly created handle and don't copy it: every
// copy would delete the same handle again.
struct Rgn {
    HRGN h;
    explicit Rgn(HRGN r) : h(r) {}
    ~Rgn() { DeleteObject(h); }
};

TEST(GdiRegions, PointsInAPolygonRegion) {
    // An L shape: the bar (0,0)-(10,4) and the leg (0,4)-(4,10).
    const POINT ell[] = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    Rgn r(CreatePolygonRgn(ell, 6, ALTERNATE));
    // Right and bottom edges are exclusive: the bar covers x 0 to 9 and y 0 to 3, so (9,3) is
    // inside while (10,0) and (9,4) are not.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {0, 0, true},  {9, 0, true},  {10, 0, false}, {9, 3, true},  {9, 4, false},
        {3, 9, true},  {4, 9, false}, {3, 10, false}, {5, 5, false}, {-1, 2, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PtInRegion(r.h, c.x, c.y) != 0, c.inside) << c.x << "," << c.y;
    RECT box;
    EXPECT_EQ(GetRgnBox(r.h, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 10);
    // Both lie within the bounding box. The first falls wholly in the notch of the L; the second
    // reaches into it but shares pixels such as (3,3) with the shape.
    const RECT hole{5, 5, 9, 9}, corner{3, 3, 6, 6};
    EXPECT_FALSE(RectInRegion(r.h, &hole));
    EXPECT_TRUE(RectInRegion(r.h, &corner));

    // Two overlapping squares in one outline, both turning the same way: the overlap is inside
    // under WINDING and outside under ALTERNATE.
    const POINT twice[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {3, 3}, {9, 3}, {9, 9}, {3, 9}, {3, 3}};
    // The overlap is (3,3)-(6,6). At (4,4) the outline winds round twice: an even count is outside
    // for ALTERNATE, a non-zero one inside for WINDING. The link between the squares is walked out
    // and back, so it encloses nothing.
    Rgn alt(CreatePolygonRgn(twice, 10, ALTERNATE));
    Rgn wind(CreatePolygonRgn(twice, 10, WINDING));
    EXPECT_FALSE(PtInRegion(alt.h, 4, 4));
    EXPECT_TRUE(PtInRegion(wind.h, 4, 4));
    EXPECT_TRUE(PtInRegion(alt.h, 1, 1));
    EXPECT_TRUE(PtInRegion(alt.h, 8, 8));
    EXPECT_EQ(CreatePolygonRgn(twice, 10, 3), 0u);  // no such fill mode
}

TEST(GdiRegions, CombiningRegions) {
    Rgn a(CreateRectRgn(0, 0, 10, 10));
    Rgn b(CreateRectRgn(5, 5, 15, 15));
    Rgn out(CreateRectRgn(0, 0, 0, 0));
    struct Case {
        int mode;
        int type;
        POINT in, out;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, {2, 7}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {7, 7}, {12, 12}},
    };
    // Each call replaces what the destination held, so one region serves all modes. For RGN_OR,
    // (12,2) lies in the bounding box of the union but in neither square.
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(out.h, a.h, b.h, c.mode), c.type) << c.mode;
        EXPECT_TRUE(PtInRegion(out.h, c.in.x, c.in.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(out.h, c.out.x, c.out.y)) << c.mode;
    }
    // A region combined with itself; an empty result; equality and moves.
    EXPECT_EQ(CombineRgn(out.h, a.h, a.h, RGN_DIFF), NULLREGION);
    // The destination is also a source here, and from now on this region holds the union.
    EXPECT_EQ(CombineRgn(a.h, a.h, b.h, RGN_OR), COMPLEXREGION);
    Rgn c(CreateRectRgn(0, 0, 10, 10));
    Rgn d(CreateRectRgn(5, 5, 15, 15));
    CombineRgn(c.h, c.h, d.h, RGN_OR);
    EXPECT_TRUE(EqualRgn(a.h, c.h));
    EXPECT_EQ(OffsetRgn(c.h, 1, 0), COMPLEXREGION);
    EXPECT_FALSE(EqualRgn(a.h, c.h));
    // (9,0) moved one to the right; before the move (10,0) was outside.
    EXPECT_TRUE(PtInRegion(c.h, 10, 0));
    EXPECT_EQ(CombineRgn(out.h, a.h, 0, RGN_AND), ERROR);
    // Reversed corners are put in order; a rectangle of no width is empty.
    Rgn rev(CreateRectRgn(10, 10, 0, 0));
    EXPECT_TRUE(PtInRegion(rev.h, 0, 0));
    Rgn flat(CreateRectRgn(0, 0, 0, 10));
    RECT box;
    EXPECT_EQ(GetRgnBox(flat.h, &box), NULLREGION);
}

TEST(GdiRegions, EllipticRegionsAndPaintingThem) {
    Rgn e(CreateEllipticRgn(0, 0, 10, 6));
    EXPECT_TRUE(PtInRegion(e.h, 5, 3));
    EXPECT_TRUE(PtInRegion(e.h, 0, 3));
    EXPECT_FALSE(PtInRegion(e.h, 0, 0));
    EXPECT_FALSE(PtInRegion(e.h, 9, 5));

    HDC dc = CreateCompatibleDC(0);
    // Larger than the 10 by 6 ellipse, so the loops also catch pixels painted outside the region.
    HBITMAP bmp = CreateBitmap(12, 8, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 12, 8, WHITENESS);
    EXPECT_TRUE(FillRgn(dc, e.h, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    int painted = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool black = GetPixel(dc, x, y) == RGB(0, 0, 0);
            EXPECT_EQ(black, PtInRegion(e.h, x, y) != 0) << x << "," << y;
            painted += black;
        }
    // The ellipse covers about 47 pixels (pi * 5 * 3); this rules out agreement on a nearly empty
    // shape.
    EXPECT_GT(painted, 30);
    // The region of an ellipse covers the pixels that Ellipse draws in the same box.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // The last box has its corners reversed, so both calls must order them alike.
    for (const RECT& box : {RECT{0, 0, 10, 6}, RECT{1, 0, 12, 7}, RECT{11, 8, 2, 1}}) {
        PatBlt(dc, 0, 0, 12, 8, WHITENESS);
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        Rgn same(CreateEllipticRgnIndirect(&box));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(GetPixel(dc, x, y) != RGB(255, 255, 255), PtInRegion(same.h, x, y) != 0)
                    << box.left << "," << box.top << " at " << x << "," << y;
    }
    PatBlt(dc, 0, 0, 12, 8, WHITENESS);
    FillRgn(dc, e.h, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Black inside turns white and the outside already was, leaving an all-white bitmap for the
    // frame check.
    EXPECT_TRUE(InvertRgn(dc, e.h));
    EXPECT_EQ(GetPixel(dc, 5, 3), RGB(255, 255, 255));
    // A frame of one pixel: the region less its inside.
    Rgn sq(CreateRectRgn(1, 1, 6, 6));
    EXPECT_TRUE(FrameRgn(dc, sq.h, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1));
    EXPECT_EQ(GetPixel(dc, 1, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
    // The bitmap must be out of the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

}  // namespace
