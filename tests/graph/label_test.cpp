// Line labels: the placement rules near the start, near the end and at the middle, labels after a
// line end, setting, removing, hiding and showing.
#include <gtest/gtest.h>

#include <vector>

#include "graph/label.h"
#include "graph/lineend.h"
#include "graph/poly.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"

// Checks where the start, middle and end labels of a polyline are placed, and how they are set,
// hidden, shown and removed. Small helpers build the line, reach a label through its slot in the
// line and force it to a known size, so that the expected rectangle follows from a size and a
// centre alone. The tests read the labels through the line and destroy the line, not the label.
static bool operator==(const Rect& a, const Rect& b) { return geom_rect_equal(&a, &b) != 0; }
// gtest finds this by argument-dependent lookup, so it stays outside the unnamed namespace;
// without it a failed comparison would not print readable corners. The line end tests define the
// same inline function, and the two bodies must stay identical if both are linked into one
// program.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ")";
}

namespace {

using Labels = GraphEnv;

Symbol* polyline(std::vector<Point> pts) { return poly_create_polyline(pts.data(), static_cast<int>(pts.size())); }

// A label's rectangle of that inclusive size centred on the point.
Rect centred(int w, int h, Point at) {
    // Both corners belong to the rectangle, so a width of 2000 runs from 0 to 1999. placed() gives
    // the label the same extents, which leaves only the position to compare.
    Rect r{0, 0, w - 1, h - 1};
    geom_rect_centre_on(&r, &at);
    return r;
}

enum Where { kStart, kEnd, kMiddle };

// Gives the address of the slot, so a test can look again after a label is set or removed. The
// cast holds only for symbols made by the poly functions.
Symbol** field(Symbol* line, Where where) {
    auto* p = reinterpret_cast<PolySymbol*>(line);
    return where == kStart ? &p->start_label : where == kEnd ? &p->end_label : &p->middle_label;
}

// Sets a label, gives it the size, and places it again.
Rect placed(Symbol* line, Where where, int w, int h) {
    int (*set)(Viewport*, Symbol*, const char*, HFONT) =
        where == kStart ? linelabel_set_start : where == kEnd ? linelabel_set_end : linelabel_set_middle;
    EXPECT_EQ(set(nullptr, line, "1,n", 0), 1);
    Symbol* label = *field(line, where);
    // Without a viewport the text is not what decides the size here: the default rectangle is
    // overwritten, and the update then moves the label according to the new size.
    label->bounds = Rect{0, 0, w - 1, h - 1};
    poly_update_decorations(line);
    return label->bounds;
}

// A 2000 wide label fits at a quarter of 10000, x 2500. At 6000 wide it would begin at -500, so
// its centre moves to half its width, 3000, and half its height off the line, -400. With several
// segments the first one counts: a third of 9000 is 3000. A middle label beside a flat segment
// stands 550 away, half its height plus 150.
TEST_F(Labels, Placements) {
    const struct {
        const char* what;
        std::vector<Point> line;
        Where where;
        int w, h;
        Point centre;
    } cases[] = {
        {"a quarter along a single segment", {{0, 0}, {10000, 0}}, kStart, 2000, 800, {2500, 0}},
        {"too wide: pushed past the start and below", {{0, 0}, {10000, 0}}, kStart, 6000, 800, {3000, -400}},
        {"the end mirrors the start", {{0, 0}, {10000, 0}}, kEnd, 2000, 800, {7500, 0}},
        {"a third along the first of several segments", {{0, 0}, {9000, 0}, {9000, 5000}}, kStart, 2000, 800,
         {3000, 0}},
        {"too wide where the line goes on downward: above", {{0, 0}, {9000, 0}, {9000, -5000}}, kStart, 8000, 800,
         {4000, 400}},
        {"steep: on the line itself", {{0, 0}, {1000, 8000}}, kStart, 6000, 800, {250, 2000}},
        {"middle off the corner of a routed line", {{0, 0}, {0, 5000}, {8000, 5000}}, kMiddle, 2000, 800,
         {-400, 5400}},
        {"middle fits along a long flat segment", {{0, 0}, {0, 2000}, {10000, 2000}, {10000, 4000}}, kMiddle, 3000,
         800, {5000, 2000}},
        {"middle of a single flat segment: below it", {{0, 0}, {10000, 0}}, kMiddle, 2000, 800, {5000, -550}},
        {"middle beside a short flat segment, the line going up", {{0, 0}, {0, 2000}, {1000, 2000}, {1000, 4000}},
         kMiddle, 3000, 800, {500, 2550}},
        {"a single point keeps it there", {{700, 700}}, kStart, 2000, 800, {700, 700}},
    };
    for (const auto& c : cases) {
        Symbol* line = polyline(c.line);
        EXPECT_EQ(placed(line, c.where, c.w, c.h), centred(c.w, c.h, c.centre)) << c.what;
        graph::sym_destroy(line);
    }
}

TEST_F(Labels, StartAfterTheLineEnd) {
    Symbol* line = polyline({{0, 0}, {10000, 0}});
    ASSERT_EQ(lineend_set_start(line, 0), 1);  // its direction point is (1000, 0)
    // The line end takes up the first 1000 units, and the quarter is taken of what remains: 1000 +
    // 9000 / 4 = 3250.
    EXPECT_EQ(placed(line, kStart, 2000, 800), centred(2000, 800, {3250, 0}));
    graph::sym_destroy(line);
}

TEST_F(Labels, SetRemoveHideShow) {
    Symbol* line = polyline({{0, 0}, {10000, 0}});
    Rect bare{};
    sym_get_bounds(line, &bare);
    ASSERT_EQ(linelabel_set_start(nullptr, line, "role", 0), 1);
    Symbol* label = *field(line, kStart);
    EXPECT_EQ(geom_rect_width(&label->bounds), 8001) << "the default rectangle without a device context";
    Rect with{};
    sym_get_bounds(line, &with);
    EXPECT_FALSE(with == bare);
    EXPECT_EQ(linelabel_hide_start(line), 1);
    sym_get_bounds(line, &with);
    EXPECT_EQ(with, bare) << "a hidden label is not in the line's bounds";
    EXPECT_EQ(linelabel_show_start(line), 1);
    sym_get_bounds(line, &with);
    EXPECT_FALSE(with == bare);
    EXPECT_EQ(linelabel_hide_end(line), 0) << "no end label";

    EXPECT_EQ(linelabel_set_start(nullptr, line, nullptr, 0), 0);
    EXPECT_EQ(*field(line, kStart), label) << "a null text changes nothing";
    // This returns 0 just as the null text does, so the result cannot tell a kept label from a
    // removed one; the slot can.
    EXPECT_EQ(linelabel_set_start(nullptr, line, "", 0), 0);
    EXPECT_EQ(*field(line, kStart), nullptr) << "an empty text removes it";
    EXPECT_EQ(linelabel_set_middle(nullptr, line, "m", 0), 1);
    EXPECT_EQ(linelabel_remove_middle(line), 1);
    EXPECT_EQ(*field(line, kMiddle), nullptr);
    EXPECT_EQ(linelabel_remove_middle(nullptr), 0);

    const Point corners[] = {{0, 0}, {1000, 0}, {0, 1000}};
    Symbol* polygon = poly_create_polygon(corners, 3);
    EXPECT_EQ(linelabel_set_end(nullptr, polygon, "x", 0), 0) << "polygons have no labels";
    // Removing succeeds on a polygon although there is nothing to remove; only the null symbol
    // above gives 0.
    EXPECT_EQ(linelabel_remove_end(polygon), 1);
    graph::sym_destroy(polygon);
    graph::sym_destroy(line);
}

}  // namespace
