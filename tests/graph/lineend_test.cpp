// Line ends: every template placed at a line's start, an arrowhead on a link clipped to its
// target's outline, middle marks, pens, the graph tables' encoding, and the shared shapes.
#include <gtest/gtest.h>

#include <vector>

#include "framework/draw/gdicache.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/viewport.h"

// Checks the marks that lines carry at their start, middle and end: where they are anchored, which
// way they point, which pens and brushes they take and how they are drawn. A mark is made from a
// numbered template whose shape is shared, while its anchor, direction point and bounds belong to
// the mark itself. The tests set a mark through the line, read it back from the line's slot and
// compare it with coordinates worked out from the template's length. Changes to the line or its
// pen must reach the marks.
static bool operator==(const Rect& a, const Rect& b) { return geom_rect_equal(&a, &b) != 0; }
static bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ")";
}

namespace {

using LineEnds = GraphEnv;

// The cast relies on the symbol header being the first part of a line end, and is valid only for
// symbols that are line ends.
LineEndSymbol* end_of(Symbol* s) { return reinterpret_cast<LineEndSymbol*>(s); }

Symbol* polyline(std::vector<Point> pts) { return poly_create_polyline(pts.data(), static_cast<int>(pts.size())); }

// Uses one line for all the cases, so each lineend_set_start also replaces the mark of the case
// before. Some shapes do not begin at the anchor: template 13 covers x 700 to 900 while its
// direction point lies at 800.
TEST_F(LineEnds, EveryTemplateAtTheStartOfAHorizontalLine) {
    // The line runs along +x from its start, so each template lies as built: the bounds are the
    // box of its extents and the direction point its length along the axis.
    const struct {
        int index;
        Rect bounds;
        int direction_x;
    } cases[] = {
        {0, {0, -225, 1000, 225}, 1000},     {1, {0, -225, 500, 225}, 500},
        {2, {0, -225, 1000, 225}, 1000},     {3, {0, -225, 1000, 225}, 1000},
        {4, {0, -225, 500, 225}, 500},       {5, {0, -225, 1000, 225}, 1000},
        {6, {0, 0, 0, 0}, 0},                {11, {0, 0, 0, 0}, 0},  // empty entries collapse
        {12, {0, -262, 1062, 262}, 800},     {13, {700, -412, 900, 412}, 800},
        {14, {-1000, -800, 1525, 800}, 1262}, {15, {-1000, -800, 1100, 800}, 1000},
        {16, {1000, -500, 2525, 500}, 2525}, {17, {1000, -500, 2100, 500}, 2000},
    };
    Symbol* line = polyline({{0, 0}, {10000, 0}});
    for (const auto& c : cases) {
        ASSERT_EQ(lineend_set_start(line, c.index), 1) << c.index;
        // Read from the slot again in every round, because the pointer from the round before
        // belongs to a mark that has been replaced.
        LineEndSymbol* e = end_of(reinterpret_cast<PolySymbol*>(line)->start_end);
        EXPECT_EQ(e->header.bounds, c.bounds) << c.index;
        EXPECT_EQ(e->anchor, (Point{0, 0})) << c.index;
        EXPECT_EQ(e->direction, (Point{c.direction_x, 0})) << c.index;
        // The template query answers index + 1, which leaves 0 free to mean that the line has no
        // such end.
        EXPECT_EQ(lineend_start_template(line), c.index + 1);
        // Indices 6 to 11 are entries without a shape. They are still accepted, and the mark
        // shrinks to the anchor point; the table tries the first and the last of them.
        EXPECT_EQ(lineend_template(c.index)->shape == nullptr, c.index >= 6 && c.index <= 11) << c.index;
    }
    EXPECT_EQ(lineend_set_start(line, 18), 0) << "no such template";
    EXPECT_EQ(lineend_set_start(line, -1), 0);
    // This is 17 + 1, from the last case of the loop, and not the refused index 18.
    EXPECT_EQ(lineend_start_template(line), 18) << "the previous end is kept";
    EXPECT_EQ(lineend_remove_start(line), 1);
    EXPECT_EQ(lineend_start_template(line), 0);
    EXPECT_EQ(lineend_end_template(line), 0);
    graph::sym_destroy(line);
}

// The link runs to the target's centre at x 10000, but the arrowhead is anchored where the link
// meets the outline, at x 8000. The direction point lies the template's length of 1000 back
// towards the source, at 7000.
TEST_F(LineEnds, ArrowheadOfALinkSitsOnItsTargetsOutline) {
    graph_ = graph::graph_create(0);
    const Rect rs{-1000, -1000, 1000, 1000}, rt{8000, -1000, 12000, 1000};
    Symbol* s = rect_create(&rs);
    Symbol* t = rect_create(&rt);
    graph::graph_add_symbol(graph_, s);
    graph::graph_add_symbol(graph_, t);
    const Point ends[] = {{0, 0}, {10000, 0}};
    Symbol* link = link_create(s, t, ends, 2);
    graph_add_link(graph_, link);
    ASSERT_EQ(lineend_set_end(link, 0), 1);
    LineEndSymbol* e = end_of(reinterpret_cast<PolySymbol*>(link)->end_end);
    EXPECT_EQ(e->anchor, (Point{8000, 0}));
    EXPECT_EQ(e->direction, (Point{7000, 0}));
    EXPECT_EQ(e->header.bounds, (Rect{7000, -225, 8000, 225}));
    // Moving the target places the arrowhead again on its new outline.
    sym_move_by(nullptr, t, 1000, 0, 0);
    // The mark is moved in place, so the pointer taken before the move still serves. The target's
    // left edge went from 8000 to 9000.
    EXPECT_EQ(e->anchor, (Point{9000, 0}));
    EXPECT_EQ(lineend_end_template(link), 1);
}

// With an even number of points the mark sits half-way along the middle segment; with an odd
// number it sits on the middle point. Template 12 has length 800 and points back towards the
// second point: from y 1000 to 200 with four points, from y 2000 to 1200 with five.
TEST_F(LineEnds, MiddleMarksAndTwoPointLines) {
    Symbol* four = polyline({{0, 0}, {1000, 0}, {1000, 2000}, {3000, 2000}});
    Symbol* five = polyline({{0, 0}, {1000, 0}, {1000, 2000}, {3000, 2000}, {3000, 5000}});
    ASSERT_EQ(lineend_set_middle(four, 12), 1);
    ASSERT_EQ(lineend_set_middle(five, 12), 1);
    const LineEndSymbol* m4 = end_of(reinterpret_cast<PolySymbol*>(four)->middle_mark);
    const LineEndSymbol* m5 = end_of(reinterpret_cast<PolySymbol*>(five)->middle_mark);
    EXPECT_EQ(m4->anchor, (Point{1000, 1000})) << "half-way between the second and third points";
    EXPECT_EQ(m4->direction, (Point{1000, 200})) << "towards the second";
    EXPECT_EQ(m5->anchor, (Point{1000, 2000})) << "on the third point";
    EXPECT_EQ(m5->direction, (Point{1000, 1200}));
    EXPECT_EQ(lineend_middle_template(four), 13);

    const Point a{0, 0}, b{0, 4000};
    Symbol* line = line_create(&a, &b);
    // Made directly rather than through a lineend_set call, so this end is destroyed by itself in
    // the loop below.
    Symbol* end = lineend_create(line, 0, LINEEND_END);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end_of(end)->anchor, (Point{0, 4000}));
    // The line runs upward, so the 1000 length lies along y, from 3000 to 4000, and the half-width
    // of 225 along x.
    EXPECT_EQ(end->bounds, (Rect{-225, 3000, 225, 4000}));

    const Point corners[] = {{0, 0}, {1000, 0}, {0, 1000}};
    Symbol* polygon = poly_create_polygon(corners, 3);
    EXPECT_EQ(lineend_set_end(polygon, 0), 0) << "polygons take no line ends";
    EXPECT_EQ(lineend_end_template(polygon), 0);
    // As with labels, removing from a polygon succeeds with nothing there, while a null symbol
    // gives 0.
    EXPECT_EQ(lineend_remove_end(polygon), 1);
    EXPECT_EQ(lineend_remove_end(nullptr), 0);

    Symbol* dot = polyline({{500, 500}});
    ASSERT_EQ(lineend_set_start(dot, 0), 1);
    EXPECT_EQ(end_of(reinterpret_cast<PolySymbol*>(dot)->start_end)->anchor, (Point{500, 500}))
        << "a single point keeps its mark on it";
    for (Symbol* x : {four, five, line, end, polygon, dot}) graph::sym_destroy(x);
}

TEST_F(LineEnds, PensAreSolidOrNone) {
    Symbol* line = polyline({{0, 0}, {10000, 0}});
    ASSERT_EQ(lineend_set_start(line, 0), 1);
    ASSERT_EQ(lineend_set_end(line, 3), 1);
    auto* p = reinterpret_cast<PolySymbol*>(line);
    HPEN dashed = gdi_pen_get(2, 0x00FF00, 3);
    // Setting the line's pen passes its colour and width on to both marks but turns the dashed
    // style into a solid one. Template 0 is filled with the pen's colour, template 3 with white.
    EXPECT_EQ(sym_set_pen(nullptr, line, dashed, 0, 0), 1);
    GdiCacheEntry pen{}, brush{};
    ASSERT_EQ(gdi_pen_entry(p->start_end->pen, &pen), 1);
    EXPECT_EQ(pen.style, GDI_STYLE_SOLID);
    EXPECT_EQ(pen.colour, 0x00FF00u);
    EXPECT_EQ(pen.hatch_width, 3);
    ASSERT_EQ(gdi_brush_entry(p->start_end->brush, &brush), 1);
    EXPECT_EQ(brush.colour, 0x00FF00u) << "a filled arrowhead takes the pen's colour";
    ASSERT_EQ(gdi_brush_entry(p->end_end->brush, &brush), 1);
    EXPECT_EQ(brush.colour, 0xFFFFFFu) << "a hollow one is white inside";
    // Compared before the release below, while the test still holds its own reference to the pen.
    EXPECT_EQ(line->pen, dashed) << "the line keeps its own pen";
    gdi_pen_release(dashed);

    EXPECT_EQ(sym_set_pen(nullptr, p->start_end, 2, 1, 0), 0) << "dashed style refused";
    EXPECT_EQ(sym_set_pen(nullptr, p->start_end, 5, 3, 0), 0) << "width refused";
    EXPECT_EQ(sym_set_pen(nullptr, p->start_end, 7, 1, 0), 1);
    HBRUSH hollow = gdi_brush_get(4, 0x00FF00, 0);
    // Comparing handles works because the cache returns the same handle for equal attributes.
    EXPECT_EQ(p->start_end->brush, hollow) << "no pen gives a hollow brush";
    gdi_brush_release(hollow);
    graph::sym_destroy(line);
}

TEST_F(LineEnds, SharedShapeKeepsItsGeometryAndFollowsEachEnd) {
    // Many orientations at odd angles, then one along +x: the shared shape is exactly as built.
    Symbol* line = polyline({{0, 0}, {10000, 0}});
    ASSERT_EQ(lineend_set_start(line, 0), 1);
    Symbol* end = reinterpret_cast<PolySymbol*>(line)->start_end;
    // Each pass turns the shared shape to another angle. If every turn started from the rounded
    // result of the one before, the errors would add up and the exact comparison below would fail.
    for (int i = 1; i < 200; ++i) {
        const Point a{i * 37, -i * 53}, d{i * 1000 + 17, i * 311};
        lineend_orient_shape(end, &a, &d);
    }
    // Only the direction counts, not the distance: a point 5000 away still gives a shape 1000
    // long. The anchor at the origin makes the points equal to the template's own, with the first
    // repeated to close the outline.
    const Point a{0, 0}, d{5000, 0};
    lineend_orient_shape(end, &a, &d);
    const List* pts = poly_points(lineend_template(0)->shape);
    const auto* q = static_cast<const Point*>(pts->data);
    EXPECT_EQ(std::vector<Point>(q, q + list_count(pts)),
              (std::vector<Point>{{0, 0}, {1000, 225}, {1000, -225}, {0, 0}}));

    // Copies of the line copy its line ends, each placed on its own line.
    Symbol* copy = sym_clone(this, line, nullptr, nullptr, 0);
    ASSERT_NE(copy, nullptr);
    Symbol* copied = reinterpret_cast<PolySymbol*>(copy)->start_end;
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, end);
    EXPECT_EQ(lineend_start_template(copy), 1);
    graph::sym_destroy(copy);
    graph::sym_destroy(line);
}

// Both marks use template 0 and so the same shape, which must be turned for each mark when it is
// drawn; otherwise one of them would appear in the other's place.
TEST_F(LineEnds, EachEndIsDrawnWhereItIs) {
    open_view(400, 300);
    // Two arrowheads of the same template on two lines, facing opposite ways.
    Symbol* top = polyline({{-4000, 2000}, {8000, 2000}});
    Symbol* low = polyline({{8000, -2000}, {-8000, -2000}});
    lineend_set_end(top, 0);
    lineend_set_end(low, 0);
    HPEN black = gdi_pen_get(GDI_STYLE_SOLID, 0x000000, 0);
    for (Symbol* s : {top, low}) {
        // The marks are already on the lines, so the black pen reaches them too and fills the
        // arrowheads.
        sym_set_pen(nullptr, s, black, 0, 0);
        graph::graph_add_symbol(graph_, s);
    }
    gdi_pen_release(black);
    paint();
    // Each point lies on the line's axis, 700 units behind a tip at x 8000 or -8000, and so within
    // the arrowhead's length of 1000.
    Point tip_top{7300, 2000}, tip_low{-7300, -2000};
    const Point* d = vp_map_points(vp(), &tip_top, 1);
    EXPECT_EQ(pixel(d->x, d->y), 0x000000u) << "filled near the top line's tip";
    d = vp_map_points(vp(), &tip_low, 1);
    EXPECT_EQ(pixel(d->x, d->y), 0x000000u) << "and near the low line's";
}

}  // namespace
