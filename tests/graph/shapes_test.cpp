// Symbols and the basic shapes: numbering, pool blocks, display names, the dispatch rules for
// hidden and locked symbols, hit tests, ellipse geometry, bounds, pens, fonts, clones, rotation.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/viewport.h"

// Found by argument-dependent lookup, beside Rect.
static bool operator==(const Rect& a, const Rect& b) { return geom_rect_equal(&a, &b) != 0; }

namespace {

class Shapes : public GraphEnv {
protected:
    void TearDown() override {
        sym_install_link_ends(nullptr);
        GraphEnv::TearDown();
    }
};

// Test links keep their ends in the routing word of a line record: source in the low half,
// target in the high half.
int test_link_ends(const Symbol* link, PoolHandle* source, PoolHandle* target) {
    const std::uint32_t word = reinterpret_cast<const LineSymbol*>(link)->routing;
    *source = word & 0xFFFF;
    *target = word >> 16;
    return 1;
}

Symbol* test_link(Symbol* from, Symbol* to) {
    const Point a{0, 0}, b{10, 10};
    Symbol* link = line_create(&a, &b);
    link->kind |= SYM_KIND_LINK;
    reinterpret_cast<LineSymbol*>(link)->routing = from->id | (to->id << 16);
    return link;
}

TEST_F(Shapes, NumbersSequencesAndReusedBlocksStartClean) {
    const Rect r{0, 0, 1000, 1000};
    Symbol* a = rect_create(&r);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->number, 1);
    EXPECT_EQ(a->sequence, 1);
    EXPECT_EQ(a->kind, SYM_KIND_DEFAULT | SYM_KIND_TEXT);
    EXPECT_EQ(a->change, SYM_CHANGE_NEW);
    EXPECT_EQ(sym_from_id(a->id), a);
    Symbol* keeper = rect_create(&r);  // keeps the pool's chunk while a is gone
    ASSERT_EQ(textsym_set_text(a, "old text"), 1);
    a->state = 0xFFFF;
    const PoolHandle id = a->id;
    ASSERT_EQ(graph::sym_destroy(a), 1);
    EXPECT_EQ(sym_from_id(id), nullptr);
    EXPECT_EQ(graph::sym_destroy(a), 0) << "no longer live";
    // The block comes back from the pool: nothing of its last use is left.
    Symbol* b = rect_create(&r);
    ASSERT_EQ(b, a);
    EXPECT_EQ(reinterpret_cast<TextSymbol*>(b)->text, nullptr);
    EXPECT_EQ(b->state, 0u);
    graph::sym_destroy(keeper);
    sym_set_number(b, 57);
    Symbol* c = ellipse_create(&r);
    EXPECT_EQ(c->number, 58);
    graph::sym_destroy(b);
    graph::sym_destroy(c);
    EXPECT_EQ(sym_create(99, &r), nullptr);  // not a registered class
}

TEST_F(Shapes, DisplayNamesNameLinkEndsOneLevelDeep) {
    sym_install_link_ends(test_link_ends);
    const Point a{0, 0}, b{100, 0};
    const Rect r{0, 0, 100, 100};
    Symbol* line = line_create(&a, &b);
    Symbol* box = rect_create(&r);
    Symbol* oval = ellipse_create(&r);
    Symbol* link = test_link(box, oval);
    Symbol* link_of_link = test_link(link, link);
    char name[SYM_NAME_MAX];
    ASSERT_EQ(sym_display_name(line, name), 1);
    EXPECT_STREQ(name, "Ligne #1");
    ASSERT_EQ(sym_display_name(link, name), 1);
    EXPECT_STREQ(name, "Ligne #4 entre Rectangle #2 et Ellipse #3");
    // A link whose ends are links (itself here) names them without their own ends.
    ASSERT_EQ(sym_display_name(link_of_link, name), 1);
    EXPECT_STREQ(name, "Ligne #5 entre Ligne #4 et Ligne #4");
    graph::sym_destroy(oval);
    ASSERT_EQ(sym_display_name(link, name), 1);
    EXPECT_STREQ(name, "Ligne #4") << "an end that no longer resolves";
    for (Symbol* s : {line, box, link, link_of_link}) graph::sym_destroy(s);
}

TEST_F(Shapes, HiddenAndLockedSymbolsAreNotHit) {
    const Rect r{0, 0, 1000, 1000};
    Symbol* box = rect_create(&r);
    const Point in{500, 500};
    Viewport v{};
    EXPECT_EQ(sym_hit_test(nullptr, box, &in, nullptr, nullptr, 0), 1);
    sym_hide(nullptr, box);
    EXPECT_EQ(sym_hit_test(nullptr, box, &in, nullptr, nullptr, 0), 0);
    EXPECT_EQ(sym_meets_rect(&v, box, &r), 0);
    sym_show(nullptr, box);
    sym_lock(nullptr, box);
    EXPECT_EQ(sym_hit_test(nullptr, box, &in, nullptr, nullptr, 0), 0);
    const Rect all{-5000, -5000, 5000, 5000};
    EXPECT_EQ(sym_inside_rect(&v, box, &all), 0);
    sym_unlock(nullptr, box);
    EXPECT_EQ(sym_inside_rect(&v, box, &all), 1);
    EXPECT_NE(box->change & SYM_CHANGE_MODIFIED, 0u);
    graph::sym_destroy(box);
}

TEST_F(Shapes, HitTestsOfBoxesLinesAndEllipses) {
    open_view();
    const Rect r{0, 0, 1000, 1000};
    Symbol* box = rect_create(&r);
    const Point a{0, 0}, b{1000, 0};
    Symbol* line = line_create(&a, &b);
    Symbol* ellipse = ellipse_create(&r);
    Rect handle_box{};
    vp_handle_box(vp(), &handle_box, nullptr);
    const int near = geom_rect_width(&handle_box) / 2 - 1;  // inside the drawn handle
    const struct {
        Symbol* symbol;
        Point point;
        bool with_vp;
        int hit, handle, part;
    } cases[] = {
        {box, {80, 500}, false, 1, -1, 0},      // 80 units inside the left edge
        {box, {70, 500}, false, 0, -1, -1},     // the body is shrunk by 75
        {box, {0, 500}, true, 1, 7, -1},        // on the left edge, middle: handle 7
        {box, {1000 + near, 1000}, true, 1, 2, -1},  // just off the top-right corner
        {line, {500, 0}, false, 1, -1, 1},
        {line, {500, 10}, false, 0, -1, -1},    // only points on the segment without a viewport
        {line, {500, near}, true, 1, -1, 1},    // within the handle box of the segment
        {line, {near, near}, true, 1, 0, -1},   // the first end's handle
        {ellipse, {500, 500}, false, 1, -1, 0},
        {ellipse, {100, 100}, false, 0, -1, -1},  // inside the box, outside the ellipse
    };
    for (const auto& c : cases) {
        int handle = -9, part = -9;
        const int hit = sym_hit_test(c.with_vp ? vp() : nullptr, c.symbol, &c.point, &handle, &part, c.with_vp);
        EXPECT_EQ(hit, c.hit) << c.symbol->type_id << " at " << c.point.x << "," << c.point.y;
        if (!hit) continue;
        EXPECT_EQ(handle, c.handle) << c.symbol->type_id << " at " << c.point.x << "," << c.point.y;
        EXPECT_EQ(part, c.part) << c.symbol->type_id << " at " << c.point.x << "," << c.point.y;
    }
    for (Symbol* s : {box, line, ellipse}) graph::sym_destroy(s);
}

TEST_F(Shapes, EllipseGeometry) {
    const Rect circle{0, 0, 1000, 1000};
    const Rect flat{0, 0, 1000, 2};
    const struct {
        const Rect* rect;
        Point p;
        int in;
    } points[] = {{&circle, {500, 500}, 1}, {&circle, {999, 500}, 1}, {&circle, {990, 990}, 0},
                  {&circle, {1200, 500}, 0}, {&flat, {1, 1}, 1}, {&flat, {999, 2}, 1}};
    for (const auto& c : points) EXPECT_EQ(ellipse_contains_point(c.rect, &c.p), c.in) << c.p.x << "," << c.p.y;
    Point out{};
    const Rect outward{500, 500, 3000, 500};  // from the centre to the right
    ASSERT_EQ(ellipse_segment_intersection(&circle, &outward, &out), 1);
    EXPECT_NEAR(out.x, 1001, 2);
    EXPECT_NEAR(out.y, 500, 1);
    const Rect upward{500, 500, 500, 3000};
    ASSERT_EQ(ellipse_segment_intersection(&circle, &upward, &out), 1);
    EXPECT_NEAR(out.y, 1001, 2);
    const Rect inside{450, 450, 550, 550};
    EXPECT_EQ(ellipse_segment_intersection(&circle, &inside, &out), 0);
}

TEST_F(Shapes, BoundsPensFontsAndShadows) {
    const Rect r{1000, 2000, 0, 0};  // not normalised
    Symbol* box = rect_create(&r);
    Rect b{};
    sym_get_bounds(box, &b);
    EXPECT_EQ(b, (Rect{0, 0, 1000, 2000}));
    sym_add_shadow(nullptr, box, 0);
    sym_get_bounds(box, &b);
    EXPECT_EQ(b, (Rect{0, -300, 1300, 2000}));

    // The class's pen colour again: no change, nothing marked.
    box->change = 0;
    EXPECT_EQ(sym_set_pen(nullptr, box, 0x0000FF, 2, 0), 0);
    EXPECT_EQ(box->change, 0u);
    EXPECT_EQ(sym_set_pen(nullptr, box, 0x00FF00, 2, 0), 1);
    GdiCacheEntry e{};
    ASSERT_EQ(gdi_pen_entry(box->pen, &e), 1);
    EXPECT_EQ(e.colour, 0x00FF00u);
    EXPECT_EQ(e.refs, 1) << "the symbol holds exactly one reference";

    HFONT font = font_default_text();
    EXPECT_EQ(sym_set_font(nullptr, box, font, 0), 1);
    EXPECT_EQ(sym_get_font(box), font);
    EXPECT_EQ(sym_set_font(nullptr, box, font, 0), 1) << "its own font: 1 without change";
    const Point a{0, 0};
    Symbol* line = line_create(&a, &a);
    EXPECT_EQ(sym_set_font(nullptr, line, font, 0), 0) << "a line bears no text";
    graph::sym_destroy(box);
    graph::sym_destroy(line);
}

TEST_F(Shapes, ClonesAndRotation) {
    const Rect r{0, 0, 2000, 1000};
    Symbol* oval = oval_create(&r, 300, 200);
    textsym_set_text(oval, "copied");
    Symbol* copy = sym_clone(this, oval, nullptr, nullptr, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(reinterpret_cast<OvalSymbol*>(copy)->corner_width, 300);
    EXPECT_EQ(reinterpret_cast<OvalSymbol*>(copy)->corner_height, 200);
    EXPECT_STREQ(reinterpret_cast<TextSymbol*>(copy)->text, "copied");
    EXPECT_NE(reinterpret_cast<TextSymbol*>(copy)->text, reinterpret_cast<TextSymbol*>(oval)->text);
    EXPECT_EQ(sym_is_copyable(oval), 1);

    // A rectangle can't turn: rotating it about a point off its centre moves its centre only.
    Symbol* box = rect_create(&r);
    const Point pivot{0, 0};
    sym_rotate(nullptr, box, &pivot, 90.0f, 0);
    Rect b{};
    sym_get_bounds(box, &b);
    EXPECT_EQ(geom_rect_width(&b), 2001);
    EXPECT_EQ(geom_rect_height(&b), 1001);
    Point c{};
    geom_rect_centre(&c, &b);
    EXPECT_NEAR(c.x, -500, 1);
    EXPECT_NEAR(c.y, 1000, 1);
    // A line turns its points.
    const Point p0{0, 0}, p1{1000, 0};
    Symbol* line = line_create(&p0, &p1);
    sym_rotate(nullptr, line, &pivot, 90.0f, 0);
    EXPECT_NEAR(line->bounds.x1, 0, 1);
    EXPECT_NEAR(line->bounds.y1, 1000, 1);
    for (Symbol* s : {oval, copy, box, line}) graph::sym_destroy(s);
}

}  // namespace
