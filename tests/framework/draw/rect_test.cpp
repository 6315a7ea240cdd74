/*
 * Checks the rectangle and segment geometry, mostly through tables of inputs with worked results.
 * A Rect is two corners in any order, with y growing upwards and sizes counted inclusively, so 0
 * to 9 is 10 wide. Many cases are repeated with the corners reversed, the arguments swapped or the
 * output aliasing an input. Segments are passed as a Rect too, running from the first corner to
 * the second. The intersection functions share one stored last point, which survives a failed call
 * and has to be read before the next success replaces it.
 */
#include "framework/draw/rect.h"

#include <gtest/gtest.h>

#include "framework/draw/support/geometry_print.h"

namespace {

// The four rectangles are one area with its corners given in each possible order. Points on the
// border count as inside, and one unit beyond it is outside.
TEST(Rect, SidesSizesAndContainmentIgnoreOrientation) {
    for (const Rect r : {Rect{0, 0, 9, 4}, Rect{9, 4, 0, 0}, Rect{9, 0, 0, 4}, Rect{0, 4, 9, 0}}) {
        EXPECT_EQ(geom_rect_left(&r), 0) << r;
        EXPECT_EQ(geom_rect_right(&r), 9) << r;
        EXPECT_EQ(geom_rect_bottom(&r), 0) << r;
        EXPECT_EQ(geom_rect_top(&r), 4) << r;
        EXPECT_EQ(geom_rect_width(&r), 10) << r;
        EXPECT_EQ(geom_rect_height(&r), 5) << r;
        for (const Point p : {Point{0, 0}, Point{9, 4}, Point{5, 2}}) EXPECT_EQ(geom_rect_contains_point(&r, &p), 1) << r << p;
        for (const Point p : {Point{10, 2}, Point{5, -1}, Point{-1, 0}}) EXPECT_EQ(geom_rect_contains_point(&r, &p), 0) << r << p;
        Rect n = r;
        geom_rect_normalize(&n);
        EXPECT_EQ(n, (Rect{0, 0, 9, 4}));
    }
    // The signed sizes carry the corner order: 9 down to 0 is -10, not -9. A single point is 1
    // wide, so 0 is left for a null rectangle.
    const Rect reversed{9, 4, 0, 0}, point{3, 3, 3, 3};
    EXPECT_EQ(geom_rect_signed_width(&reversed), -10);
    EXPECT_EQ(geom_rect_signed_height(&reversed), -5);
    EXPECT_EQ(geom_rect_signed_width(&point), 1);
    EXPECT_EQ(geom_rect_width(nullptr), 0);
}

TEST(Rect, SettingSidesAndSizesKeepsOrientation) {
    // With x0 = 9 and x1 = 0 the setters have to find the side by value: left 2 goes to x1 and
    // right 12 to x0. In the second rectangle the top is y0 in the same way.
    Rect r{9, 0, 0, 4};
    geom_rect_set_left(&r, 2);  // x1 is the left side here
    geom_rect_set_right(&r, 12);
    EXPECT_EQ(r, (Rect{12, 0, 2, 4}));
    Rect s{0, 4, 9, 0};
    geom_rect_set_top(&s, 8);
    geom_rect_set_bottom(&s, -1);
    EXPECT_EQ(s, (Rect{0, 8, 9, -1}));

    // A new width is spread over both sides. From 10 to 20 each side moves out by 5, giving -5 to
    // 14; from 10 to 4 the left side moves in by 2 and the right by 4, giving 2 to 5.
    struct Case {
        Rect start;
        int width;
        Rect result;
    };
    const Case cases[] = {
        {{0, 0, 9, 0}, 20, {-5, 0, 14, 0}},
        {{9, 0, 0, 0}, 20, {14, 0, -5, 0}},  // reversed stays reversed
        {{0, 0, 9, 0}, -4, {2, 0, 5, 0}},    // the absolute value is taken
        {{0, 0, 0, 0}, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Rect t = c.start;
        geom_rect_set_width(&t, c.width);
        EXPECT_EQ(t, c.result) << c.start << " " << c.width;
        EXPECT_EQ(geom_rect_width(&t), c.width < 0 ? -c.width : c.width);
        // Swapping x and y turns the width table into one for heights, so both setters must round
        // alike.
        Rect u{c.start.y0, c.start.x0, c.start.y1, c.start.x1};
        geom_rect_set_height(&u, c.width);
        EXPECT_EQ(u, (Rect{c.result.y0, c.result.x0, c.result.y1, c.result.x1}));
    }
}

TEST(Rect, CentresRoundDifferently) {
    Point c;
    // The sum is -3: a shift gives -2, where a division would give -1.
    const Rect neg{-3, -3, 0, 0};
    geom_rect_centre(&c, &neg);
    EXPECT_EQ(c, (Point{-2, -2}));  // halving by shift: toward minus infinity

    // The centre is -9 / 2 = -4, so the rectangle moves by 4 to -5..4. Rounded down it would be
    // -5, and the result -4..5.
    Rect r{-9, -9, 0, 0};
    const Point origin{0, 0};
    geom_rect_centre_on(&r, &origin);  // (x0 + x1) / 2 rounds toward zero
    EXPECT_EQ(r, (Rect{-5, -5, 4, 4}));
    Rect q{0, 0, 9, 9};
    geom_rect_centre_on(&q, &origin);
    EXPECT_EQ(q, (Rect{-4, -4, 5, 5}));
}

// Empty means that both corners are the same point. The return value tells whether the union is
// empty, not whether the call succeeded; when both inputs are empty it is 1 and the second one is
// the result.
TEST(Rect, Union) {
    struct Case {
        Rect a, b, result;
        int empty;
    };
    const Case cases[] = {
        {{5, 5, 5, 5}, {10, 10, 0, 0}, {10, 10, 0, 0}, 0},  // an empty side gives the other unchanged
        {{9, 9, 0, 0}, {3, 3, 3, 3}, {9, 9, 0, 0}, 0},
        {{10, 0, 0, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}, 0},  // proper rectangles: normalised bounds
        {{0, 0, 10, 0}, {0, 5, 0, -5}, {0, -5, 10, 5}, 0},     // lines are not empty
        {{1, 1, 1, 1}, {2, 2, 2, 2}, {2, 2, 2, 2}, 1},
    };
    for (const Case& c : cases) {
        // The sevens match no expected result, so an output left unwritten is noticed.
        Rect out{7, 7, 7, 7};
        EXPECT_EQ(geom_rect_union(&out, &c.a, &c.b), c.empty) << c.a << c.b;
        EXPECT_EQ(out, c.result) << c.a << c.b;
        // The output may be one of the inputs, so both must be read before it is written.
        Rect alias = c.a;
        geom_rect_union(&alias, &alias, &c.b);
        EXPECT_EQ(alias, c.result);
    }
    const Rect r{0, 0, 1, 1};
    // A null output also gives 0, the same value as a union that is not empty.
    EXPECT_EQ(geom_rect_union(nullptr, &r, &r), 0);
}

// Sides are inclusive, so rectangles sharing x = 10 still meet, while 10 and 11 do not. Without a
// meeting the output is cleared to zeros rather than left alone.
TEST(Rect, IntersectionAndContainment) {
    struct Case {
        Rect a, b;
        int meet;
        Rect result;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, 1, {5, 5, 10, 10}},
        {{10, 10, 0, 0}, {15, 15, 5, 5}, 1, {5, 5, 10, 10}},
        {{0, 10, 10, 0}, {2, 3, 4, 5}, 1, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, 1, {10, 0, 10, 10}},  // a shared edge: zero-width strip
        {{0, 0, 10, 10}, {11, 0, 20, 10}, 0, {0, 0, 0, 0}},     // one unit apart
        {{0, 0, 10, 10}, {3, 11, 4, 30}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Rect out{7, 7, 7, 7};
        EXPECT_EQ(geom_rect_intersect(&out, &c.a, &c.b), c.meet) << c.a << c.b;
        EXPECT_EQ(out, c.result) << c.a << c.b;
        EXPECT_EQ(geom_rects_meet(&c.b, &c.a), c.meet);
        Rect alias = c.b;
        geom_rect_intersect(&alias, &c.a, &alias);
        EXPECT_EQ(alias, c.result);
    }

    struct Contain {
        Rect outer, inner;
        int inside;
    };
    const Contain contains[] = {
        {{0, 0, 10, 10}, {10, 10, 0, 0}, 1},
        {{10, 10, 0, 0}, {2, 8, 3, 1}, 1},
        {{0, 0, 10, 10}, {2, 2, 11, 5}, 0},
        {{0, 0, 10, 10}, {4, 4, 4, 4}, 1},
        {{10, 10, 20, 20}, {0, 0, 0, 0}, 0},  // disjoint: not taken for the cleared intersection
    };
    for (const Contain& c : contains) EXPECT_EQ(geom_rect_contains_rect(&c.outer, &c.inner), c.inside) << c.outer << c.inner;

    // One side of no extent makes a line, which is not empty; both make a point, which is. Null
    // counts as empty.
    const Rect line{0, 0, 5, 0}, point{2, 2, 2, 2};
    EXPECT_EQ(geom_rect_is_empty(&line), 0);
    EXPECT_EQ(geom_rect_is_empty(&point), 1);
    EXPECT_EQ(geom_rect_is_empty(nullptr), 1);
}

TEST(Rect, HandlePoints) {
    // Handles 0 to 7 run clockwise from the top-left corner, alternating corners and side middles.
    // 8 and 9 both give the centre. The positions follow the real sides, so reversed corners give
    // the same points.
    const Point expected[] = {{0, 20}, {5, 20}, {10, 20}, {10, 10}, {10, 0}, {5, 0}, {0, 0}, {0, 10}, {5, 10}, {5, 10}};
    for (const Rect r : {Rect{0, 0, 10, 20}, Rect{10, 20, 0, 0}}) {
        for (int h = 0; h < 10; ++h) {
            Point p{-99, -99};
            ASSERT_EQ(geom_handle_point(&p, &r, h), 1);
            EXPECT_EQ(p, expected[h]) << r << " handle " << h;
        }
    }
}

TEST(Rect, HandleDrag) {
    // The drag is the way from start to current, applied to the sides that the handle owns: from
    // (5, 5) to (8, 1) moves a whole box by (3, -4), while the right edge ignores the y part.
    // symmetric moves the opposite side the other way. keep holds the ratio iw : ih; with 100 :
    // 50, a width of 200 gives a height of 100, hence -25 to 74 about the old middle.
    struct Case {
        const char* what;
        Point first, second;
        int handle;
        Point start, current;
        int symmetric, keep, iw, ih;
        Point out1, out2;
    };
    const Case cases[] = {
        {"move ignores symmetric", {0, 0}, {10, 10}, 8, {5, 5}, {8, 1}, 1, 1, 10, 10, {3, -4}, {13, 6}},
        {"right edge", {0, 0}, {10, 10}, 3, {10, 5}, {12, 9}, 0, 0, 0, 0, {0, 0}, {12, 10}},
        {"right edge symmetric", {0, 0}, {10, 10}, 3, {10, 5}, {12, 5}, 1, 0, 0, 0, {-2, 0}, {12, 10}},
        {"right edge, corners reversed", {10, 10}, {0, 0}, 3, {10, 5}, {12, 5}, 0, 0, 0, 0, {12, 10}, {0, 0}},
        {"top-left", {0, 0}, {10, 10}, 0, {0, 10}, {-3, 14}, 0, 0, 0, 0, {-3, 0}, {10, 14}},
        // Width taken from the height: 200 wide counted inclusively.
        {"top-left keeping proportions", {0, 0}, {199, 99}, 0, {0, 99}, {-101, 100}, 0, 1, 200, 100, {0, 0}, {199, 100}},
        // The height follows the width about the middle.
        {"right edge keeping proportions", {0, 0}, {99, 49}, 3, {99, 25}, {199, 25}, 0, 1, 100, 50, {0, -25}, {199, 74}},
        // No initial size: proportions are not kept.
        {"no initial size", {0, 0}, {99, 49}, 3, {99, 25}, {199, 25}, 0, 1, 0, 50, {0, 0}, {199, 49}},
    };
    for (const Case& c : cases) {
        Point o1 = c.first, o2 = c.second;
        ASSERT_EQ(geom_handle_drag(&o1, &o2, &c.first, &c.second, c.handle, &c.start, &c.current, c.symmetric, c.keep,
                                   c.iw, c.ih),
                  1)
            << c.what;
        EXPECT_EQ(o1, c.out1) << c.what;
        EXPECT_EQ(o2, c.out2) << c.what;
    }
    Point a{0, 0}, b{1, 1};
    // Handle 9 has a position in geom_handle_point but cannot be dragged. A null start is refused
    // as well.
    EXPECT_EQ(geom_handle_drag(&a, &b, &a, &b, 9, &a, &b, 0, 0, 1, 1), 0);
    EXPECT_EQ(geom_handle_drag(&a, &b, &a, &b, 0, nullptr, &b, 0, 0, 1, 1), 0);
}

TEST(Rect, SegmentIntersection) {
    // A segment up to a few units wide is taken as vertical: from (0, 0) to (3, 100) the crossing
    // at y = 50 is reported at x = 3, not 1.5. The ends have a tolerance of 5 units, so the point
    // found may lie just past a segment. Collinear segments have no single crossing and give 0.
    struct Case {
        const char* what;
        Rect a, b;
        int meet;
        Point at;
    };
    const Case cases[] = {
        {"crossing diagonals", {0, 0, 10, 10}, {0, 10, 10, 0}, 1, {5, 5}},
        {"short slant is vertical", {0, 0, 3, 100}, {-10, 50, 10, 50}, 1, {3, 50}},
        {"5 beyond the end", {0, 0, 100, 0}, {105, -10, 105, 10}, 1, {105, 0}},
        {"6 beyond the end", {0, 0, 100, 0}, {106, -10, 106, 10}, 0, {}},
        {"lines cross outside", {0, 0, 10, 10}, {20, 0, 30, -10}, 0, {}},
        {"parallel", {0, 0, 10, 10}, {0, 5, 10, 15}, 0, {}},
        {"collinear", {0, 0, 10, 10}, {5, 5, 20, 20}, 0, {}},
        {"both vertical", {0, 0, 0, 10}, {0, 5, 0, 20}, 0, {}},
    };
    for (const Case& c : cases) {
        // A miss must leave the caller's point untouched, so it starts from a value that no case
        // expects.
        const Point before{-77, -77};
        Point out = before;
        EXPECT_EQ(geom_segment_intersection(&c.a, &c.b, &out), c.meet) << c.what;
        EXPECT_EQ(out, c.meet ? c.at : before) << c.what;
        EXPECT_EQ(geom_segment_intersection(&c.b, &c.a, nullptr), c.meet) << c.what;
    }
    // The last point stays that of the last success.
    const Rect a{0, 0, 10, 10}, b{0, 10, 10, 0}, p{0, 5, 10, 15};
    // A null output still stores the point (5, 5). The parallel pair that follows fails and must
    // not clear it.
    geom_segment_intersection(&a, &b, nullptr);
    geom_segment_intersection(&a, &p, nullptr);
    Point last;
    geom_last_intersection(&last);
    EXPECT_EQ(last, (Point{5, 5}));
}

TEST(Rect, SegmentAgainstRectangle) {
    const Rect box{0, 0, 100, 100};
    // A segment wholly inside meets the box but has no exit. One straight through crosses x = 0
    // and x = 100, and the crossing nearer its second end is given. The last case runs along y = x
    // + 150 and is at 150 where x = 0, so it misses the corner although its bounds overlap the
    // box.
    struct Case {
        const char* what;
        Rect segment;
        int meets, exits;
        Point exit;
    };
    const Case cases[] = {
        {"both ends inside", {10, 10, 20, 20}, 1, 0, {}},
        {"one end inside", {50, 50, 150, 50}, 1, 1, {100, 50}},
        {"straight through", {-50, 50, 150, 50}, 1, 1, {100, 50}},
        {"through the bottom", {50, -50, 50, 50}, 1, 1, {50, 0}},
        {"lying on a side", {0, 0, 100, 0}, 0, 0, {}},
        {"wholly to the left", {-50, 10, -10, 90}, 0, 0, {}},
        {"passes a corner by", {-100, 50, 50, 200}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geom_segment_meets_rect(&c.segment, &box), c.meets) << c.what;
        EXPECT_EQ(geom_segment_exit_point(&c.segment, &box), c.exits) << c.what;
        // The exit point is handed over through the stored last intersection, so it is read before
        // another segment call can replace it.
        if (c.exits) {
            Point last;
            geom_last_intersection(&last);
            EXPECT_EQ(last, c.exit) << c.what;
        }
    }
}

TEST(Rect, RoundingAndRecordPoints) {
    struct Case {
        double v;
        int r;
    };
    // Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
    for (const Case c : {Case{2.5, 3}, Case{-2.5, -3}, Case{2.49, 2}, Case{-0.5, -1}, Case{0.0, 0}, Case{-1.4999, -1}}) {
        EXPECT_EQ(geom_round(c.v), c.r) << c.v;
    }
    EXPECT_EQ(geom_abs(-7), 7);

    // The point of a record is its third and fourth number; storing one leaves the first as it
    // was.
    std::int32_t record[4] = {1, 2, 30, 40};
    Point p;
    geom_point_of(&p, record);
    EXPECT_EQ(p, (Point{30, 40}));
    const Point q{-5, 6};
    geom_point_store(record, &q);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[2], -5);
    EXPECT_EQ(record[3], 6);

    Rect r;
    const Point a{1, 2}, b{3, 4};
    // The corners are kept in the order given and not sorted. Each swap then turns one axis, and
    // the two together give the ordered rectangle.
    geom_rect_from_points(&r, &b, &a);
    EXPECT_EQ(r, (Rect{3, 4, 1, 2}));
    geom_rect_swap_x(&r);
    geom_rect_swap_y(&r);
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    // A negative amount shrinks: y from 2..4 by 1 on each side collapses to 3..3, while x grows
    // from 1..3 to -1..5.
    geom_rect_inflate(&r, 2, -1);
    EXPECT_EQ(r, (Rect{-1, 3, 5, 3}));
    geom_rect_offset(&r, 1, 1);
    EXPECT_EQ(r, (Rect{0, 4, 6, 4}));
}

}  // namespace
