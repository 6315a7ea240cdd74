// Link and line arrangement: centring among neighbours, straightening, re-routing the ends,
// horizontal and vertical lines and links, and a line turned into a polyline.
#include <gtest/gtest.h>

#include <vector>

#include "graph/arrange.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"

static bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

using Path = std::vector<Point>;

class Arrange : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        graph_ = graph::graph_create(0);
    }
    Symbol* box(int x0, int y0, int x1, int y1) {
        const Rect r{x0, y0, x1, y1};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(graph_, s);
        return s;
    }
    Symbol* box_at(Point c) { return box(c.x - 500, c.y - 500, c.x + 500, c.y + 500); }
    Symbol* link(Symbol* a, Symbol* b, Path pts) {
        Symbol* l = link_create(a, b, pts.data(), static_cast<int>(pts.size()));
        graph_add_link(graph_, l);
        return l;
    }
    static Path path(Symbol* s) {
        const List* list = poly_points(s);
        const auto* p = static_cast<const Point*>(list->data);
        return Path(p, p + list_count(list));
    }
    static Point centre(Symbol* s) {
        Rect b{};
        sym_get_bounds(s, &b);
        Point c{};
        geom_rect_centre(&c, &b);
        return c;
    }
    static void select(Symbol* s) { s->state |= SYM_STATE_SELECTED; }
    int record_ = 1;  // stands for the editor's window record, which routing only hands on
};

TEST_F(Arrange, CentreOnDistinctNeighbours) {
    Symbol* m = box_at({7000, 7000});
    for (Point c : {Point{0, 0}, Point{3000, 0}, Point{0, 3000}}) link(m, box_at(c), {{7000, 7000}, c});
    Symbol* lone = box_at({20000, 0});
    Symbol* other = box_at({30000, 0});
    link(lone, other, {{20000, 0}, {30000, 0}});
    link(other, lone, {{30000, 0}, {20000, 0}});
    select(m);
    select(lone);
    graph_centre_on_neighbours(nullptr, graph_);
    EXPECT_EQ(centre(m), (Point{1000, 1000}));
    EXPECT_EQ(centre(lone), (Point{20000, 0})) << "linked twice to one box: one neighbour";
}

TEST_F(Arrange, StraightenBetweenCentresOrPins) {
    Symbol* a = box(0, 0, 2000, 2000);
    Symbol* b = box(8000, 4000, 10000, 6000);
    Symbol* l = link(a, b, {{1000, 1000}, {1000, 5000}, {9000, 5000}});
    Symbol* pinned = link(a, b, {{1500, 1500}, {5000, 1500}, {8500, 4500}});
    pinned->kind |= LINK_END_PINNED;
    select(l);
    select(pinned);
    graph_straighten_links(nullptr, graph_);
    EXPECT_EQ(path(l), (Path{{1000, 1000}, {9000, 5000}}));
    EXPECT_EQ(path(pinned), (Path{{1000, 1000}, {8500, 4500}}));
}

TEST_F(Arrange, RerouteEnds) {
    Symbol* a = box(0, 0, 2000, 2000);
    Symbol* b = box(8000, 0, 10000, 2000);
    Symbol* l = link(a, b, {{1500, 500}, {9500, 500}});
    open_view();
    link_reroute(&record_, vp(), l, 0, 0);
    EXPECT_EQ(path(l), (Path{{1500, 500}, {9500, 500}})) << "both ends still on their symbols";
    geom_rect_offset(&b->bounds, 5000, 0);  // the box alone, its links left behind
    link_reroute(&record_, vp(), l, 0, 0);
    EXPECT_EQ(path(l), (Path{{1500, 500}, {14000, 1000}})) << "only the end that left its symbol";
    graph_reroute_links(&record_, vp(), graph_, 0, 1, 1);
    EXPECT_EQ(path(l), (Path{{1000, 1000}, {14000, 1000}})) << "forced: both ends";
    link_reroute(nullptr, vp(), l, 1, 0);  // no record: nothing
}

TEST_F(Arrange, HorizontalAndVertical) {
    Symbol* a = box(0, 0, 2000, 2000);
    Symbol* b = box(8000, 1000, 10000, 3000);
    Symbol* c = box(8000, 1800, 10000, 3000);
    Symbol* ab = link(a, b, {{1000, 500}, {5000, 500}, {9000, 2000}});
    Symbol* ac = link(a, c, {{1000, 500}, {5000, 500}, {9000, 2500}});
    const Point from{0, 100}, to{5000, 901};
    Symbol* line = line_create(&from, &to);
    graph::graph_add_symbol(graph_, line);
    const Point corners[] = {{0, 0}, {1000, 0}, {0, 1000}};
    Symbol* polygon = poly_create_polygon(corners, 3);
    graph::graph_add_symbol(graph_, polygon);
    for (Symbol* s : {ab, ac, line, polygon}) select(s);
    graph_make_horizontal(nullptr, graph_);
    EXPECT_EQ(path(ab), (Path{{1000, 1250}, {9000, 1250}})) << "the bend dropped, both at the middle height";
    EXPECT_EQ(path(ac), (Path{{1000, 1500}, {9000, 2500}})) << "the end would leave its box: keeps its height";
    EXPECT_EQ(line->bounds.y0, 500);
    EXPECT_EQ(line->bounds.y1, 500);
    EXPECT_EQ(path(polygon), (Path{{0, 0}, {1000, 0}, {0, 1000}, {0, 0}})) << "polygons are left alone";

    Symbol* d = box(0, 8000, 2000, 10000);
    Symbol* ad = link(a, d, {{500, 1000}, {1500, 9000}});
    ad->kind |= LINK_START_PINNED;
    a->state &= ~SYM_STATE_SELECTED;
    for (Symbol* s : {ab, ac, line}) s->state &= ~SYM_STATE_SELECTED;
    select(ad);
    graph_make_vertical(nullptr, graph_);
    EXPECT_EQ(path(ad), (Path{{500, 1000}, {500, 9000}})) << "start pinned: the end comes to its x";
}

TEST_F(Arrange, LineToPolylineKeepsPlaceAndSelection) {
    Symbol* before = box(0, 0, 100, 100);
    const Point from{0, 0}, to{4000, 3000};
    Symbol* line = line_create(&from, &to);
    graph::graph_add_symbol(graph_, line);
    Symbol* after = box(200, 200, 300, 300);
    select(line);
    Symbol* poly = graph_line_to_polyline(line, graph_);
    ASSERT_NE(poly, line);
    EXPECT_EQ(poly->type_id, SYM_POLYLINE);
    EXPECT_EQ(path(poly), (Path{{0, 0}, {4000, 3000}}));
    EXPECT_NE(poly->state & SYM_STATE_SELECTED, 0u);
    Symbol* g = graph_symbol(graph_);
    EXPECT_EQ(group_index_of(g, before), 0);
    EXPECT_EQ(group_index_of(g, poly), 1);
    EXPECT_EQ(group_index_of(g, after), 2);
    EXPECT_EQ(graph_symbol_count(graph_), 3);
    EXPECT_EQ(graph_line_to_polyline(before, graph_), before) << "not a line";
}

}  // namespace
