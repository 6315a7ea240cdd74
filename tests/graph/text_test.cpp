// Text symbols and the text of boxes: storage of the text, fonts, alignment, the natural size and
// drawing (not in the drop shadow).
#include <gtest/gtest.h>

#include "framework/draw/font.h"
#include "graph/pagegrid.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/text.h"
#include "graph/viewport.h"
#include "platform/gdi/gdi.h"

namespace {

using TextSym = GraphEnv;

TEST_F(TextSym, TextStorageAndFonts) {
    const Rect r{0, 0, 3000, 1000};
    Symbol* text = graph::textsym_create(&r, nullptr, 0, 0x22);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(sym_get_font(text), font_default_text()) << "the default text font is stored";
    EXPECT_EQ(textsym_set_text(text, ""), 0) << "nothing to remove";
    ASSERT_EQ(textsym_set_text(text, "first"), 1);
    ASSERT_EQ(textsym_set_text(text, "a longer second text"), 1);
    EXPECT_STREQ(textsym_of(text)->text, "a longer second text");
    EXPECT_EQ(textsym_set_text(text, nullptr), 1);
    EXPECT_EQ(textsym_of(text)->text, nullptr);

    Symbol* box = rect_create(&r);
    EXPECT_EQ(sym_get_font(box), 0u) << "a box starts without font";
    EXPECT_EQ(textsym_of(box)->alignment, 0x22);
    const Point a{0, 0};
    Symbol* line = line_create(&a, &a);
    EXPECT_EQ(textsym_set_text(line, "x"), 0);
    EXPECT_EQ(graph::textsym_set_font(line, font_default_text()), 0);
    for (Symbol* s : {text, box, line}) graph::sym_destroy(s);
}

TEST_F(TextSym, AlignmentNibbles) {
    const Rect r{0, 0, 10, 10};
    Symbol* text = graph::textsym_create(&r, "x", 0, 0x122);
    const struct {
        int set, want;
    } steps[] = {{0x04, 0x124}, {0x10, 0x114}, {0x00, 0x114}, {0x41, 0x141}};
    for (const auto& s : steps) {
        ASSERT_EQ(textsym_set_alignment(nullptr, text, s.set, 0), 1);
        EXPECT_EQ(textsym_of(text)->alignment, s.want) << s.set;
    }
    graph::sym_destroy(text);
}

TEST_F(TextSym, NaturalSizeIsTheExtentWithMargins) {
    open_view();
    const Rect r{-1000, -1000, 1000, 1000};
    Symbol* text = graph::textsym_create(&r, "Customer", 0, 0x22);
    Symbol* box = rect_create(&r);
    textsym_set_text(box, "Customer");
    Rect size = r;
    // Without a device context the natural size is the bounds.
    ASSERT_EQ(textsym_natural_size(vp(), text, &size), 1);
    EXPECT_TRUE(geom_rect_equal(&size, &r));
    ASSERT_EQ(view_begin_draw(view_), 1);
    int w = 0, h = 0;
    ASSERT_EQ(vp_text_extent_unscaled(vp(), font_default_text(), "Customer", &w, &h), 1);
    const struct {
        Symbol* symbol;
        int extra_w, extra_h;
    } cases[] = {{text, 600, 300}, {box, 1600, 1200}};
    for (const auto& c : cases) {
        size = r;
        ASSERT_EQ(textsym_natural_size_with_text(vp(), c.symbol, &size), 1);
        EXPECT_NEAR(geom_rect_width(&size), w + c.extra_w, 1) << c.symbol->type_id;
        EXPECT_NEAR(geom_rect_height(&size), h + c.extra_h, 1) << c.symbol->type_id;
        Point centre{};
        geom_rect_centre(&centre, &size);
        EXPECT_NEAR(centre.x, 0, 1);
        EXPECT_NEAR(centre.y, 0, 1);
    }
    // The fit command gives the box that size.
    sym_fit_to_text(vp(), box, 1);
    EXPECT_NEAR(geom_rect_width(&box->bounds), w + 1600, 3);
    view_end_draw(view_);
    graph::sym_destroy(text);
    graph::sym_destroy(box);
}

TEST_F(TextSym, ShadowOfABoxIsBlackAndWithoutText) {
    open_view(300, 200);
    // One pixel is 75 units at 96 dpi; the box is drawn on the left half of the view.
    const Rect r{-6000, -3000, -1000, 3000};
    Symbol* box = rect_create(&r);
    textsym_set_text(box, "MMMMMMMM");
    sym_add_shadow(nullptr, box, 0);
    graph::graph_add_symbol(graph_, box);
    view_show_grid(view_, 0);
    paint();
    // Below the box's bottom edge, inside the shadow's offset: black, no text.
    const Point in_shadow = vp_to_device(vp(), Point{-3500, -3200});
    EXPECT_EQ(pixel(in_shadow.x, in_shadow.y), 0x000000u);
    // Inside the box: its white brush, and the text is drawn in black somewhere in the middle row.
    const Point inside = vp_to_device(vp(), Point{-5800, 2800});
    EXPECT_EQ(pixel(inside.x, inside.y), 0xFFFFFFu);
    const Point mid = vp_to_device(vp(), Point{-3500, 0});
    bool text_seen = false;
    for (int x = mid.x - 20; x <= mid.x + 20 && !text_seen; ++x)
        for (int y = mid.y - 6; y <= mid.y + 6 && !text_seen; ++y) text_seen = pixel(x, y) == 0x000000u;
    EXPECT_TRUE(text_seen);
}

}  // namespace
