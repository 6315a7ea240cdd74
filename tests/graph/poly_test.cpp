// Polylines and polygons: closing and deleting points, bounds, hit tests, decorations moved,
// formatted, copied and destroyed with their line, and drawing.
#include <gtest/gtest.h>

#include <vector>

#include "framework/draw/gdicache.h"
#include "graph/group.h"
#include "graph/lineend.h"
#include "graph/pagegrid.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/viewport.h"

// The operators stand at global scope, outside the unnamed namespace, so that argument-dependent
// lookup finds them from inside gtest's EXPECT_EQ and std::vector's own comparison.
static bool operator==(const Rect& a, const Rect& b) { return geom_rect_equal(&a, &b) != 0; }
static bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

namespace {

using Poly = GraphEnv;

// Copies the points out, so a result stays valid and comparable after the symbol's list is changed
// or destroyed.
std::vector<Point> points(Symbol* s) {
    const List* list = poly_points(s);
    const auto* p = static_cast<const Point*>(list->data);
    return std::vector<Point>(p, p + list_count(list));
}

// Three corners are stored as four points, the last repeating the first. Deleting point 0
// therefore has to change both ends: {1000, 0} becomes the first point and the closing copy is
// rewritten to match it.
TEST_F(Poly, PolygonsStayClosed) {
    const Point corners[] = {{0, 0}, {1000, 0}, {0, 1000}};
    Symbol* polygon = poly_create_polygon(corners, 3);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->kind, SYM_KIND_POINTS | SYM_KIND_CLOSED);
    EXPECT_EQ(points(polygon), (std::vector<Point>{{0, 0}, {1000, 0}, {0, 1000}, {0, 0}}));
    poly_delete_point(polygon, 0);
    EXPECT_EQ(points(polygon), (std::vector<Point>{{1000, 0}, {0, 1000}, {1000, 0}}));
    graph::sym_destroy(polygon);
}

TEST_F(Poly, BoundsHitsAndShadow) {
    open_view();
    const Point route[] = {{0, 0}, {1000, 2000}, {3000, 2000}};
    Symbol* line = poly_create_polyline(route, 3);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, SYM_KIND_POINTS);
    Rect b{};
    sym_get_bounds(line, &b);
    EXPECT_EQ(b, (Rect{0, 0, 3000, 2000}));
    // The shadow adds 300 units towards greater x and smaller y, so right goes from 3000 to 3300
    // and the low y from 0 to -300, while the other two sides stay.
    sym_add_shadow(nullptr, line, 0);
    sym_get_bounds(line, &b);
    EXPECT_EQ(b, (Rect{0, -300, 3300, 2000}));

    Rect box{};
    // The handle's size in model units depends on the viewport, so the test distance is computed
    // from it and not written as a constant.
    vp_handle_box(vp(), &box, nullptr);
    const int near = geom_rect_width(&box) / 2 + 1;  // outside the drawn handle, inside twice its size
    // A handle is numbered like its point in route, from 0, while a segment's part number starts
    // at 1: (500, 1000) lies on the first segment and gives part 1. A hit on a handle leaves part
    // at -1, and a hit on a segment leaves handle at -1.
    const struct {
        Point p;
        bool with_vp;
        int hit, handle, part;
    } cases[] = {
        {{1000 + near, 2000 - near}, true, 1, 1, -1},  // the corner point
        {{2000, 2000}, false, 1, -1, 2},               // on the second segment
        {{2000, 2010}, false, 0, -1, -1},               // only points on a segment without a viewport
        {{500, 1000}, false, 1, -1, 1},
    };
    for (const auto& c : cases) {
        // Both start at -1 in each round, so a result of the previous case can't carry over into
        // this one.
        int handle = -1, part = -1;
        EXPECT_EQ(sym_hit_test(c.with_vp ? vp() : nullptr, line, &c.p, &handle, &part, c.with_vp), c.hit)
            << c.p.x << "," << c.p.y;
        EXPECT_EQ(handle, c.handle) << c.p.x << "," << c.p.y;
        EXPECT_EQ(part, c.part) << c.p.x << "," << c.p.y;
    }
    graph::sym_destroy(line);
}

TEST_F(Poly, DecorationsFollowTheirLine) {
    const Point route[] = {{0, 0}, {5000, 0}};
    Symbol* line = poly_create_polyline(route, 2);
    auto* p = reinterpret_cast<PolySymbol*>(line);
    ASSERT_EQ(lineend_set_start(line, 0), 1);
    ASSERT_EQ(lineend_set_end(line, 3), 1);
    const Rect at{4000, 200, 5000, 600};
    // The labels are set straight into the fields and are not destroyed by the test: from here on
    // they belong to the line.
    p->end_label = graph::textsym_create(&at, "1,n", 0, 0x22);
    p->middle_label = graph::textsym_create(&at, "m", 0, 0x22);

    sym_move_by(nullptr, line, 100, 100, 0);
    EXPECT_EQ(p->end_label->bounds, (Rect{4100, 300, 5100, 700})) << "moved, not placed again";
    // The line now starts at (100, 100). The line end reaches 1000 units along it from there and
    // 225 to either side: 100 - 225 = -125 and 100 + 225 = 325.
    EXPECT_EQ(p->start_end->bounds, (Rect{100, -125, 1100, 325}));

    HPEN red = gdi_pen_get(GDI_STYLE_SOLID, 0xFF0000, 0);
    EXPECT_EQ(sym_set_pen(nullptr, line, red, 0, 0), 1);
    // One call on the line has to reach its line ends and labels too. The handles are compared
    // before the test gives back its own hold on the pen.
    EXPECT_EQ(p->start_end->pen, red);
    EXPECT_EQ(p->end_label->pen, red);
    gdi_pen_release(red);

    Symbol* copy = sym_clone(this, line, nullptr, nullptr, 0);
    ASSERT_NE(copy, nullptr);
    auto* c = reinterpret_cast<PolySymbol*>(copy);
    EXPECT_NE(c->start_end, nullptr);
    EXPECT_NE(c->start_end, p->start_end);
    EXPECT_NE(c->end_end, nullptr);
    EXPECT_EQ(c->end_label, nullptr) << "labels are not copied";
    EXPECT_EQ(points(copy), points(line));

    // Destroying a line destroys its decorations with it.
    Symbol* end = p->start_end;
    graph::sym_destroy(line);
    EXPECT_EQ(sym_is_live(end), 0);
    // The copy outlives the original here, which works only because it has line ends of its own.
    graph::sym_destroy(copy);
}

// The move passes through two groups before it reaches the line. The points must shift by (10, 20)
// exactly once, and the frozen bit must be clear again after the outermost move, or the line would
// no longer be routed.
TEST_F(Poly, NestedGroupMovesFreezeTheirLinesUntilTheEnd) {
    const Point route[] = {{0, 0}, {1000, 0}};
    Symbol* line = poly_create_polyline(route, 2);
    Symbol* inner = group_create();
    group_append_child(inner, line);
    Symbol* outer = group_create();
    group_append_child(outer, inner);
    sym_move_by(nullptr, outer, 10, 20, 0);
    EXPECT_EQ(points(line), (std::vector<Point>{{10, 20}, {1010, 20}}));
    EXPECT_EQ(reinterpret_cast<PolySymbol*>(line)->routing & ROUTE_FROZEN, 0u) << "unfrozen afterwards";
    // The shallow destroy leaves the children alive, so each level is destroyed by itself, from
    // the outside in.
    group_destroy_shallow(outer);
    group_destroy_shallow(inner);
    graph::sym_destroy(line);
}

TEST_F(Poly, LinesAndFilledPolygonsAreDrawn) {
    open_view(300, 200);
    // With the grid off, no grid mark can fall on a sampled pixel.
    view_show_grid(view_, 0);
    // The line keeps to negative x and the polygon to positive x, so each sampled pixel can show
    // only one of them.
    const Point route[] = {{-6000, 0}, {-1000, 0}};
    Symbol* line = poly_create_polyline(route, 2);
    const Point corners[] = {{1000, -2000}, {6000, -2000}, {6000, 2000}, {1000, 2000}};
    Symbol* polygon = poly_create_polygon(corners, 4);
    HBRUSH green = gdi_brush_get(GDI_STYLE_SOLID, 0x00C000, 0);
    sym_set_brush(nullptr, polygon, green, 0);
    // The test's hold on the brush ends before painting, yet the polygon must still fill with it.
    gdi_brush_release(green);
    graph::graph_add_symbol(graph_, line);
    graph::graph_add_symbol(graph_, polygon);
    paint();
    const Point on_line = vp_to_device(vp(), Point{-3000, 0});
    EXPECT_EQ(pixel(on_line.x, on_line.y), 0x0000FFu) << "the class's pen colour";
    const Point inside = vp_to_device(vp(), Point{3500, 0});
    EXPECT_EQ(pixel(inside.x, inside.y), 0x00C000u);
}

}  // namespace
