// Right-angle routing: nearly straight paths, pinned ends, corners, Z-routes between boxes in each
// relative position, self loops, simplification, frozen decorations and the point-list helpers.
#include <gtest/gtest.h>

#include <vector>

#include "framework/base/list.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/route.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "platform/kernel/kernel.h"

// Like PrintTo below, this stands at global scope so that gtest and std::vector find it by
// argument-dependent lookup.
static bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
// gtest calls this for a failed comparison, which then shows coordinates and not raw bytes.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

using Path = std::vector<Point>;

// Owns a point list for one test and clears it on leaving the scope, also when an ASSERT returns
// early. It must not be copied: both copies would hold the same data and clear it twice.
struct Points {
    List list{};
    explicit Points(const Path& p) {
        ptlist_new(&list, static_cast<int>(p.size()), 2);
        for (const Point& x : p) list_append(&list, &x);
    }
    ~Points() { list_clear(&list); }
    Path get() const {
        const auto* p = static_cast<const Point*>(list.data);
        return Path(p, p + list_count(&list));
    }
};

class Route : public GraphEnv {};

TEST_F(Route, PolylinesWithoutEndSymbols) {
    // The half-sum of 0 and -999 comes out as -500, where plain integer division would give -499.
    // Only the ends decide whether a path is nearly straight: the middle point at y 3000 is
    // dropped because the ends differ by just 200. Working on the reversed path explains the
    // corners: from (6000, 4000) the longer x direction goes first, to (0, 4000); in a tie y goes
    // first, from (5000, 5000) to (5000, 0).
    const struct {
        const char* what;
        Path in, out;
    } cases[] = {
        {"nearly horizontal: both ends take the half-sum", {{0, 0}, {10000, 300}}, {{0, 150}, {10000, 150}}},
        {"nearly vertical", {{0, 0}, {-999, 8000}}, {{-500, 0}, {-500, 8000}}},
        {"three points nearly straight lose the middle", {{0, 0}, {4000, 3000}, {9000, 200}}, {{0, 100}, {9000, 100}}},
        {"diagonal: worked on reversed", {{0, 0}, {6000, 4000}}, {{0, 0}, {0, 4000}, {6000, 4000}}},
        {"a tie of dx and dy counts as vertical", {{0, 0}, {5000, 5000}}, {{0, 0}, {5000, 0}, {5000, 5000}}},
        {"bends become right angles", {{0, 0}, {3000, 200}, {5000, 6000}},
         {{0, 0}, {5000, 0}, {5000, 6000}}},
    };
    for (const auto& c : cases) {
        Points p(c.in);
        // After the list come the flags for a link with end symbols, a self loop, a pinned start
        // and a pinned end, then the source and target boxes. A plain polyline has none of these.
        EXPECT_EQ(route_link_polyline(&p.list, 0, 0, 0, 0, nullptr, nullptr), 1) << c.what;
        EXPECT_EQ(p.get(), c.out) << c.what;
    }
    // A single point leaves nothing to route and is answered with 0, like a null list.
    Points one({{5, 5}});
    EXPECT_EQ(route_link_polyline(&one.list, 0, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(route_link_polyline(nullptr, 0, 0, 0, 0, nullptr, nullptr), 0);
}

TEST_F(Route, PinnedEndsOfNearlyStraightLinks) {
    const Rect source{-1000, -1000, 1000, 1000};
    const Rect wide{9000, -1000, 11000, 1000};  // (10000, 0) lies inside
    const Rect high{9000, 200, 11000, 1000};    // (10000, 0) does not
    // An end may move to the other's height only if it stays inside its own box. With the target
    // `high`, (10000, 0) is outside, so the path bends half-way between the facing borders: (1000
    // + 9000) / 2 = 5000. With only the end pinned, the corner (0, 300) lies outside both boxes,
    // so a single bend is enough.
    const struct {
        const char* what;
        int start_pinned, end_pinned;
        const Rect* target;
        Path out;
    } cases[] = {
        {"free ends meet half-way", 0, 0, &wide, {{0, 150}, {10000, 150}}},
        {"start pinned: the end comes to its height", 1, 0, &wide, {{0, 0}, {10000, 0}}},
        {"start pinned, the end can't follow: corners", 1, 0, &high, {{0, 0}, {5000, 0}, {5000, 300}, {10000, 300}}},
        {"end pinned, the start can't follow: corners", 0, 1, &wide, {{0, 0}, {0, 300}, {10000, 300}}},
        {"both pinned: never collapsed", 1, 1, &wide, {{0, 0}, {5000, 0}, {5000, 300}, {10000, 300}}},
    };
    const Rect small_source{-1000, -100, 1000, 100};  // (0, 300) is outside it
    for (const auto& c : cases) {
        Points p({{0, 0}, {10000, 300}});
        // The larger source reaches up to y 1000, so the start could follow to (0, 300) and the
        // path would become straight. The small one is used just for the case that must not.
        const Rect* s = c.end_pinned && !c.start_pinned ? &small_source : &source;
        route_link_polyline(&p.list, 1, 0, c.start_pinned, c.end_pinned, s, c.target);
        EXPECT_EQ(p.get(), c.out) << c.what;
    }
}

TEST_F(Route, LinksBetweenBoxesInEachPosition) {
    // Box A around the origin; box B placed around it. The link runs between the centres.
    const Rect a{-2000, -2000, 2000, 2000};
    // Above means greater y here. For "above right" the corner (0, 6000) is over A's top at 2000
    // and left of B's side at 7000, so one bend is enough. For "right, a little higher" the corner
    // (0, 1500) would fall inside A, so the path crosses at (2000 + 8000) / 2 = 5000.
    const struct {
        const char* what;
        Rect b;
        Path out;
    } cases[] = {
        {"right, level", {9000, -1000, 11000, 1000}, {{0, 0}, {10000, 0}}},
        {"left, level", {-11000, -1000, -9000, 1000}, {{0, 0}, {-10000, 0}}},
        {"above, level", {-1000, 9000, 1000, 11000}, {{0, 0}, {0, 10000}}},
        {"below, level", {-1000, -11000, 1000, -9000}, {{0, 0}, {0, -10000}}},
        // The corner of an L lies in neither box: the path keeps it.
        {"above right", {7000, 5000, 9000, 7000}, {{0, 0}, {0, 6000}, {8000, 6000}}},
        {"below left", {-9000, -7000, -7000, -5000}, {{0, 0}, {0, -6000}, {-8000, -6000}}},
        // The corner falls inside a box: a Z whose crossing runs half-way between the borders.
        {"right, a little higher", {8000, -500, 12000, 3500}, {{0, 0}, {5000, 0}, {5000, 1500}, {10000, 1500}}},
        {"above, a little right", {-500, 8000, 3500, 12000}, {{0, 0}, {0, 5000}, {1500, 5000}, {1500, 10000}}},
    };
    for (const auto& c : cases) {
        Point cb{};
        geom_rect_centre(&cb, &c.b);
        Points p({{0, 0}, cb});
        route_link_polyline(&p.list, 1, 0, 0, 0, &a, &c.b);
        EXPECT_EQ(p.get(), c.out) << c.what;
    }
}

TEST_F(Route, SelfLoops) {
    // The middle point chooses the side on which the loop runs, and without one it goes above. The
    // far side lies 2400 outside the box: 6000 + 2400 = 8400 on the right, 5000 + 2400 = 7400
    // above, -2400 at the lower left corner. The low box is circled from below to above, 2000
    // outside it, at y -2000 and 5000; the high one has room for both ends of the loop within its
    // height.
    const struct {
        const char* what;
        Rect box;
        Path in, out;
    } cases[] = {
        {"low box, middle to the right: six points", {0, 0, 6000, 3000},
         {{3000, 1500}, {9000, 1500}, {3000, 1500}},
         {{3000, 1000}, {3000, -2000}, {8400, -2000}, {8400, 5000}, {3000, 5000}, {3000, 2000}}},
        {"high box, middle to the right: four points", {0, 0, 6000, 5000},
         {{3000, 2500}, {9000, 2500}, {3000, 2500}},
         {{3000, 1000}, {8400, 1000}, {8400, 4000}, {3000, 4000}}},
        {"two points: above the box, from its centre", {0, 0, 6000, 5000},
         {{3000, 2500}, {3000, 2500}},
         {{1000, 2500}, {1000, 7400}, {5000, 7400}, {5000, 2500}}},
        {"middle below and left: around the corner", {0, 0, 6000, 5000},
         {{3000, 2500}, {-5000, -5000}, {3000, 2500}},
         {{3000, 2500}, {-2400, 2500}, {-2400, -2400}, {3000, -2400}, {3000, 2500}}},
    };
    for (const auto& c : cases) {
        Points p(c.in);
        // Both ends sit on the same symbol, so the same box is passed as source and target.
        EXPECT_EQ(route_link_polyline(&p.list, 1, 1, 0, 0, &c.box, &c.box), 1) << c.what;
        EXPECT_EQ(p.get(), c.out) << c.what;
    }
}

TEST_F(Route, SimplifyDropsTurnsBackAndRepeats) {
    // In the first case the path runs up to 10 and comes back to 5, so the point at 10 goes. A
    // point on a straight run that keeps its direction stays, as in the second case: only turns
    // back and repeats are dropped. A path of three points is left alone even if it turns back.
    const struct {
        Path in, out;
        int removed;
    } cases[] = {
        {{{0, 0}, {0, 10}, {0, 5}, {5, 5}}, {{0, 0}, {0, 5}, {5, 5}}, 1},
        {{{0, 0}, {0, 5}, {0, 10}, {5, 10}}, {{0, 0}, {0, 5}, {0, 10}, {5, 10}}, 0},
        {{{0, 0}, {0, 0}, {5, 0}, {5, 5}}, {{0, 0}, {5, 0}, {5, 5}}, 1},
        {{{0, 0}, {10, 0}, {3, 0}, {3, 5}}, {{0, 0}, {3, 0}, {3, 5}}, 1},
        {{{0, 0}, {0, 10}, {0, 5}}, {{0, 0}, {0, 10}, {0, 5}}, 0},  // three points stay
    };
    for (const auto& c : cases) {
        Points p(c.in);
        // The list is changed in place, and the result is the number of points removed.
        EXPECT_EQ(route_simplify_polyline(&p.list), c.removed);
        EXPECT_EQ(p.get(), c.out);
    }
}

TEST_F(Route, DecorationsUpdateRoutesLinksUnlessFrozen) {
    graph_ = graph::graph_create(0);
    const Rect ra{0, 0, 2000, 2000}, rb{10000, 5000, 12000, 7000};
    Symbol* a = rect_create(&ra);
    Symbol* b = rect_create(&rb);
    graph::graph_add_symbol(graph_, a);
    graph::graph_add_symbol(graph_, b);
    const Point ends[] = {{1000, 1000}, {11000, 6000}};
    // The link runs between the centres of the two boxes. Neither creating nor adding it bends the
    // path, so it still has two points.
    Symbol* link = link_create(a, b, ends, 2);
    graph_add_link(graph_, link);
    auto* poly = reinterpret_cast<PolySymbol*>(link);
    EXPECT_EQ(list_count(&poly->points), 2) << "not routed";
    // The frozen bit must win over right-angle routing: the update leaves the points as they are.
    poly->routing = ROUTE_RIGHT_ANGLES | ROUTE_FROZEN;
    poly_update_decorations(link);
    EXPECT_EQ(list_count(&poly->points), 2) << "frozen";
    poly->routing = ROUTE_RIGHT_ANGLES;
    // Only the box is moved, yet the link's end has to follow to (11000, 7000) and the path be
    // routed anew. The corner (1000, 7000) lies outside both boxes, so one bend is enough.
    sym_move_by(nullptr, b, 0, 1000, 0);
    Points expect({{1000, 1000}, {1000, 7000}, {11000, 7000}});
    EXPECT_EQ(Points({}).get().size(), 0u);
    // Read directly from the symbol's list, because a Points object would own a list and clear it.
    const auto* p = static_cast<const Point*>(poly->points.data);
    EXPECT_EQ(Path(p, p + list_count(&poly->points)), expect.get()) << "moving an end reroutes";
}

TEST_F(Route, PointListHelpers) {
    Points p({{1, 2}, {3, 4}, {5, 6}});
    // The clone has its own storage, so reversing it leaves p as it was until ptlist_copy below.
    List* copy = ptlist_clone(&p.list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ptlist_reverse_list(copy), 1);
    Point got{};
    EXPECT_EQ(ptlist_get(copy, 0, &got), 1);
    EXPECT_EQ(got, (Point{5, 6}));
    // Valid indexes are 0 to 2 for three points, so 3 is refused.
    EXPECT_EQ(ptlist_get(copy, 3, &got), 0);
    // The first argument is the destination: p takes over the reversed order of the clone.
    EXPECT_EQ(ptlist_copy(&p.list, copy), 1);
    EXPECT_EQ(p.get(), (Path{{5, 6}, {3, 4}, {1, 2}}));
    // The clone was allocated as a whole, so list_destroy frees it; the list embedded in Points is
    // only cleared.
    list_destroy(copy);
    HGLOBAL block = ptlist_to_global(&p.list);
    ASSERT_NE(block, 0u);
    // The block holds bare 32-bit x, y pairs with no count in front, so three points fill six
    // words. It has to be locked to get an address, and the words are read before the unlock.
    const auto* words = static_cast<const std::int32_t*>(GlobalLock(block));
    EXPECT_EQ(std::vector<std::int32_t>(words, words + 6), (std::vector<std::int32_t>{5, 6, 3, 4, 1, 2}));
    GlobalUnlock(block);
    GlobalFree(block);
    Points empty({});
    // An empty list gives no block at all, so there is nothing to free.
    EXPECT_EQ(ptlist_to_global(&empty.list), 0u);
    EXPECT_EQ(ptlist_reverse(nullptr, 3), 0);
}

}  // namespace
