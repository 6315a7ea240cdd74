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

}  // namespace
