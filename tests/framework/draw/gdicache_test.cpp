// Pen and brush caches: sharing, reference counts, creation numbers, indexes, the final free.
#include "framework/draw/gdicache.h"

#include <gtest/gtest.h>

#include "framework/base/appval.h"
#include "platform/gdi/gdi.h"

namespace {

class GdiCacheTest : public ::testing::Test {
protected:
    void SetUp() override { free_all(); }
    void TearDown() override {
        app_set_closing(0);
        free_all();
    }
    static void free_all() {
        gdi_brush_cache_free();
        gdi_pen_cache_free();
    }
    static int refs_of_brush(HBRUSH b) {
        GdiCacheEntry e{};
        return gdi_brush_entry(b, &e) ? e.refs : -1;
    }
    static int refs_of_pen(HPEN p) {
        GdiCacheEntry e{};
        return gdi_pen_entry(p, &e) ? e.refs : -1;
    }
};

TEST_F(GdiCacheTest, SharedBrushIsDeletedWithItsLastReference) {
    const int objects = gdi_object_count();
    const HBRUSH a = gdi_brush_get(1, 0xFF0000, 0);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(gdi_brush_get(1, 0xFF0000, 0), a);
    EXPECT_EQ(refs_of_brush(a), 2);
    LOGBRUSH lb{};
    ASSERT_GT(GetObjectA(a, sizeof lb, &lb), 0);
    EXPECT_EQ(lb.lbColor, RGB(255, 0, 0));  // made with the Windows colour value
    EXPECT_EQ(gdi_brush_color(a), 0xFF0000u);

    EXPECT_EQ(gdi_brush_release(a), 0);
    EXPECT_EQ(gdi_brush_release(a), 1);
    EXPECT_EQ(gdi_brush_entry(a, nullptr), 0);
    EXPECT_EQ(GetObjectType(a), 0u);
    EXPECT_EQ(gdi_object_count(), objects);
    EXPECT_EQ(gdi_brush_release(a), 0);  // no longer cached: ignored
}

TEST_F(GdiCacheTest, StyleCodesAndWidthLimit) {
    // Every brush code but hatched, pattern and hollow is the one solid brush of its colour.
    const HBRUSH solid = gdi_brush_get(1, 0x00FF00, 0);
    for (const int code : {5, 6, 7, 0, 99}) EXPECT_EQ(gdi_brush_get(code, 0x00FF00, 0), solid) << code;
    const HBRUSH hollow = gdi_brush_get(4, 0x00FF00, 0);
    EXPECT_NE(hollow, solid);
    LOGBRUSH lb{};
    GetObjectA(hollow, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_HOLLOW);

    // Pens keep the code as asked: 3 and 6 are two entries with equal dotted pens.
    const HPEN dot3 = gdi_pen_get(3, 0, 1);
    const HPEN dot6 = gdi_pen_get(6, 0, 1);
    EXPECT_NE(dot3, dot6);
    LOGPEN lp{};
    GetObjectA(dot6, sizeof lp, &lp);
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
    GdiCacheEntry e{};
    ASSERT_EQ(gdi_pen_entry(dot6, &e), 1);
    EXPECT_EQ(e.style, 6);
    GetObjectA(gdi_pen_get(7, 0, 1), sizeof lp, &lp);
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));

    // A width above 10 is the pen of width 10.
    const HPEN wide = gdi_pen_get(1, 0x0000FF, 25);
    EXPECT_EQ(gdi_pen_get(1, 0x0000FF, 10), wide);
    EXPECT_EQ(refs_of_pen(wide), 2);
    GetObjectA(wide, sizeof lp, &lp);
    EXPECT_EQ(lp.lopnWidth.x, 10);
}

TEST_F(GdiCacheTest, CreationNumbersSkipPastTheLargestInUse) {
    const HPEN a = gdi_pen_get(1, 1, 0);
    const HPEN b = gdi_pen_get(1, 2, 0);
    const HPEN c = gdi_pen_get(1, 3, 0);
    auto seq = [](HPEN p) {
        GdiCacheEntry e{};
        gdi_pen_entry(p, &e);
        return e.sequence;
    };
    EXPECT_EQ(seq(a), 1);
    EXPECT_EQ(seq(b), 2);
    EXPECT_EQ(seq(c), 3);
    EXPECT_EQ(gdi_pen_release(b), 1);
    // Left: numbers 1 and 3. The walk reaches 3 at the second entry, then one more.
    EXPECT_EQ(seq(gdi_pen_get(1, 4, 0)), 4);
}

TEST_F(GdiCacheTest, ReferencesAddDropAndReplace) {
    const HBRUSH a = gdi_brush_get(1, 0x111111, 0);
    const HBRUSH b = gdi_brush_get(1, 0x222222, 0);
    EXPECT_EQ(gdi_brush_addref(a), 1);
    EXPECT_EQ(refs_of_brush(a), 2);
    EXPECT_EQ(gdi_brush_drop_ref(a), 1);
    EXPECT_EQ(gdi_brush_drop_ref(a), 1);  // down to 0, never deleted by a drop
    EXPECT_EQ(refs_of_brush(a), 0);
    EXPECT_EQ(gdi_brush_addref(a), 1);

    EXPECT_EQ(gdi_brush_replace(a, b), b);  // the old one's last reference goes
    EXPECT_EQ(refs_of_brush(b), 2);
    EXPECT_EQ(gdi_brush_entry(a, nullptr), 0);
    EXPECT_EQ(gdi_brush_replace(b, 0), b);  // no new one: nothing changes
    EXPECT_EQ(refs_of_brush(b), 2);
    EXPECT_EQ(gdi_brush_replace(b, b), b);  // the same one: the count stays
    EXPECT_EQ(refs_of_brush(b), 2);

    const HBRUSH stock = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(gdi_brush_addref(stock), 0);
    EXPECT_EQ(gdi_brush_color(stock), 0xFFFFFFu);
    EXPECT_EQ(gdi_pen_color(static_cast<HPEN>(GetStockObject(BLACK_PEN))), 0x0000FFu);
    EXPECT_EQ(gdi_pen_color(0), 0x0000FFu);
}

TEST_F(GdiCacheTest, ReleasesWhileClosingAreLeftToTheFinalFree) {
    const int objects = gdi_object_count();
    const HPEN pen = gdi_pen_get(2, 0x123456, 1);
    const HBRUSH brush = gdi_brush_get(1, 0x123456, 0);
    gdi_brush_addref(brush);
    app_set_closing(1);
    EXPECT_EQ(gdi_pen_release(pen), 0);
    EXPECT_EQ(refs_of_pen(pen), 1);
    app_set_closing(0);
    // The final free deletes every object, whatever its count.
    EXPECT_EQ(gdi_pen_cache_free(), 1);
    EXPECT_EQ(gdi_brush_cache_free(), 1);
    EXPECT_EQ(gdi_object_count(), objects);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(gdi_pen_entry(pen, nullptr), 0);
    gdi_pen_rewind();
    EXPECT_EQ(gdi_pen_next(), nullptr);
    // The cache comes back on the next get.
    EXPECT_NE(gdi_pen_get(2, 0x123456, 1), 0u);
}

TEST_F(GdiCacheTest, FileIndexesAndWalk) {
    const HPEN a = gdi_pen_get(1, 0xA, 0);
    const HPEN b = gdi_pen_get(1, 0xB, 0);
    EXPECT_EQ(gdi_pen_index(a), -1);
    EXPECT_EQ(gdi_pen_set_index(a, -1), 0);
    EXPECT_EQ(gdi_pen_index(a), -1);
    EXPECT_EQ(gdi_pen_set_index(a, 7), 1);
    EXPECT_EQ(gdi_pen_set_index(b, 3), 1);
    EXPECT_EQ(gdi_pen_find_index(7), a);
    EXPECT_EQ(gdi_pen_find_index(3), b);
    EXPECT_EQ(gdi_pen_find_index(-1), 0u);
    gdi_pen_clear_indexes();
    EXPECT_EQ(gdi_pen_find_index(7), 0u);
    EXPECT_EQ(gdi_pen_find_index(3), 0u);

    const HBRUSH brush = gdi_brush_get(2, 0xC, HS_CROSS);
    EXPECT_EQ(gdi_brush_set_index(brush, 0), 1);
    EXPECT_EQ(gdi_brush_find_index(0), brush);
    EXPECT_EQ(gdi_brush_set_index(brush, -1), 0);
    EXPECT_EQ(gdi_brush_find_index(-1), 0u);

    gdi_pen_rewind();
    const GdiCacheEntry* first = gdi_pen_next();
    const GdiCacheEntry* second = gdi_pen_next();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->handle, a);
    EXPECT_EQ(second->handle, b);
    EXPECT_EQ(gdi_pen_next(), nullptr);
}

}  // namespace
