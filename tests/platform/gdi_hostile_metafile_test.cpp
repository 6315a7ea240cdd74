// Metafiles made to cost or break: pens far wider than the picture, origins and clipping regions
// moved past the range of 32-bit coordinates. Each plays without a sanitizer report, draws what
// the plain form of the same picture draws, and costs what the visible part costs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi_canvas.h"
#include "tests/platform/support/metafile_builder.h"

namespace {

constexpr int kSide = 40;
constexpr COLORREF kRed = RGB(255, 0, 0);

std::vector<std::uint32_t> pixels_of(const BitmapCanvas& c) { return gdi_bitmap_surface(c.bitmap)->pixels(); }

// Plays the bits into a fresh 40 x 40 white canvas, times times; answers the seconds taken.
double play(const std::vector<std::uint8_t>& bits, BitmapCanvas& canvas, int times = 1) {
    const HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
    EXPECT_NE(mf, 0u);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) EXPECT_TRUE(PlayMetaFile(canvas.dc, mf));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    DeleteMetaFile(mf);
    return took.count();
}

// A red pen of the width selected in a mapping that makes one logical unit 40 pixels, then the
// drawing records.
std::vector<std::uint8_t> scaled_by_40(int pen_width, const std::vector<std::vector<int>>& drawing) {
    std::vector<std::vector<int>> records = {
        rec(0x0103, {MM_ANISOTROPIC}),           // SetMapMode
        rec(0x020C, {1, 1}),                     // SetWindowExt cy, cx
        rec(0x020E, {40, 40}),                   // SetViewportExt cy, cx
        rec(0x02FA, {PS_SOLID, pen_width, 0, 0x00FF, 0}),  // CreatePenIndirect: style, width, colour
        rec(0x012D, {0}),                        // SelectObject
    };
    records.insert(records.end(), drawing.begin(), drawing.end());
    return metafile_bits(records);
}

// META_POLYLINE of the points (x, y pairs).
std::vector<int> polyline(const std::vector<int>& xy) {
    std::vector<int> params{static_cast<int>(xy.size() / 2)};
    params.insert(params.end(), xy.begin(), xy.end());
    return rec(0x0325, params);
}

// Wide and narrow forms of the same picture: the narrow run is repeated until it is measurable,
// and the wide one may take a few times as long, never a time that grows with the width.
void expect_cost_of_narrow(double wide, double narrow) { EXPECT_LT(wide, 4 * narrow + 0.05) << wide << " s against " << narrow << " s"; }

TEST(GdiHostileMetafile, AWidePenCostsWhatShows) {
    // 32767 units at 40 pixels a unit: a pen 1,310,680 pixels wide.
    struct Case {
        const char* what;
        std::vector<int> points;
    };
    const std::vector<Case> cases = {
        {"one segment", {-300, 0, 300, 1}},
        {"16 segments", {-300, 0, 300, 1, -300, 2, 300, 3, -300, 4, 300, 5, -300, 6, 300, 7, -300, 8,
                         300, 9, -300, 10, 300, 11, -300, 12, 300, 13, -300, 14, 300, 15, -300, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitmapCanvas wide(kSide, kSide), narrow(kSide, kSide);
        const double t_wide = play(scaled_by_40(32767, {polyline(c.points)}), wide, 20);
        const double t_narrow = play(scaled_by_40(1, {polyline(c.points)}), narrow, 20);
        EXPECT_EQ(wide.count(kRed), kSide * kSide);  // the pen covers the whole canvas
        expect_cost_of_narrow(t_wide, t_narrow);
    }
}

TEST(GdiHostileMetafile, TheEdgeOfAWidePenLiesWhereANarrowOnesDoes) {
    // A horizontal line 16383 units above the canvas with a pen of 32767 units reaches as far into
    // it as a line on its top edge with a pen of one unit: 20.5 pixels below the top edge.
    BitmapCanvas wide(kSide, kSide), narrow(kSide, kSide);
    play(scaled_by_40(32767, {polyline({-1000, -16383, 1000, -16383})}), wide);
    play(scaled_by_40(1, {polyline({-1000, 0, 1000, 0})}), narrow);
    EXPECT_EQ(narrow.extent(kRed).bottom, 21);
    EXPECT_EQ(narrow.count(kRed), 21 * kSide);
    EXPECT_EQ(pixels_of(wide), pixels_of(narrow));
}

// The records, count times over.
std::vector<std::vector<int>> repeated(const std::vector<int>& record, int count) {
    return std::vector<std::vector<int>>(static_cast<std::size_t>(count), record);
}

TEST(GdiHostileMetafile, OriginsExtentsAndClippingPiledUpPastTheRange) {
    // 66,000 offsets of 32767 reach 2^31 and beyond; 40 scalings by 32767 much further. What is set
    // afterwards holds again; a clipping region moved out of reach clips everything away.
    const std::vector<int> box = rec(0x041B, {20, 20, 10, 10});  // Rectangle 10,10 - 20,20
    struct Case {
        const char* what;
        std::vector<std::vector<int>> before;  // then the offsets or scalings, then after, then the box
        std::vector<std::vector<int>> storm;
        std::vector<std::vector<int>> after;
        bool box_drawn;
    };
    const std::vector<Case> cases = {
        {"window origin forward", {}, repeated(rec(0x020F, {32767, 32767}), 66000), {rec(0x020B, {0, 0})}, true},
        {"window origin back", {}, repeated(rec(0x020F, {-32768, -32768}), 66000), {rec(0x020B, {0, 0})}, true},
        {"viewport origin", {}, repeated(rec(0x0211, {32767, 32767}), 66000), {rec(0x020D, {0, 0})}, true},
        {"window origin left far off", {}, repeated(rec(0x020F, {32767, 32767}), 66000), {}, false},
        {"viewport extent", {rec(0x0103, {MM_ANISOTROPIC})}, repeated(rec(0x0412, {1, 32767, 1, 32767}), 40),
         {rec(0x020E, {1, 1})}, true},
        {"window extent", {rec(0x0103, {MM_ANISOTROPIC})}, repeated(rec(0x0410, {1, 32767, 1, 32767}), 40),
         {rec(0x020C, {1, 1})}, true},
        {"isotropic extents of either sign", {rec(0x0103, {MM_ISOTROPIC})},
         repeated(rec(0x0410, {1, -32768, 1, -32768}), 40), {rec(0x0103, {MM_TEXT})}, true},
        {"clipping forward", {rec(0x0416, {30, 30, 0, 0})}, repeated(rec(0x0220, {32767, 32767}), 66000), {}, false},
        {"clipping back", {rec(0x0416, {30, 30, 0, 0})}, repeated(rec(0x0220, {-32768, -32768}), 66000), {}, false},
    };
    BitmapCanvas plain(kSide, kSide);
    SelectObject(plain.dc, GetStockObject(BLACK_BRUSH));
    play(metafile_bits({box}), plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<int>> records = c.before;
        records.insert(records.end(), c.storm.begin(), c.storm.end());
        records.insert(records.end(), c.after.begin(), c.after.end());
        records.push_back(box);
        BitmapCanvas canvas(kSide, kSide);
        SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
        play(metafile_bits(records), canvas);
        if (c.box_drawn)
            EXPECT_EQ(pixels_of(canvas), pixels_of(plain));
        else
            EXPECT_EQ(pixels_of(canvas), pixels_of(BitmapCanvas(kSide, kSide)));
    }
}

TEST(GdiHostileMetafile, OffsetsStayAtTheEndOfTheRange) {
    BitmapCanvas canvas(kSide, kSide);
    for (int i = 0; i < 66000; ++i) {
        OffsetWindowOrgEx(canvas.dc, 32767, -32768, nullptr);
        OffsetViewportOrgEx(canvas.dc, -32768, 32767, nullptr);
    }
    POINT window{}, viewport{};
    GetWindowOrgEx(canvas.dc, &window);
    GetViewportOrgEx(canvas.dc, &viewport);
    EXPECT_EQ(window.x, 2147483647);
    EXPECT_EQ(window.y, -2147483647 - 1);
    EXPECT_EQ(viewport.x, -2147483647 - 1);
    EXPECT_EQ(viewport.y, 2147483647);
    // Device coordinates of such a mapping stay far off the canvas, on the side they went to.
    POINT p{0, 0};
    LPtoDP(canvas.dc, &p, 1);
    EXPECT_LT(p.x, -1000000);
    EXPECT_GT(p.y, 1000000);
    DPtoLP(canvas.dc, &p, 1);
    EXPECT_GT(p.x, 1000000);

    // A region moved past the range keeps what is still inside it and stays a sound region.
    const HRGN region = CreateRectRgn(-10, 0, 2147483600, 10);
    EXPECT_EQ(OffsetRgn(region, 100, 0), SIMPLEREGION);
    RECT box{};
    GetRgnBox(region, &box);
    EXPECT_EQ(box.left, 90);
    EXPECT_EQ(box.right, 2147483647);
    EXPECT_EQ(OffsetRgn(region, 2147483647, 0), NULLREGION);
    EXPECT_EQ(OffsetRgn(region, -2147483647, 0), NULLREGION);  // gone for good
    DeleteObject(region);
}

}  // namespace
