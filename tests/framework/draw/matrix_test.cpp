#include "framework/draw/matrix.h"

#include <gtest/gtest.h>

#include "framework/draw/support/geometry_print.h"

namespace {

Point map(const Matrix& m, Point p) {
    Point out{};
    geom_matrix_apply_point(&out, &p, &m);
    return out;
}

TEST(Matrix, RectangleOntoRectangle) {
    Matrix m;
    const Rect from{0, 0, 99, 49}, to{0, 0, 199, 99};
    ASSERT_EQ(geom_matrix_rect_to_rect(&m, &from, &to), &m);
    EXPECT_FLOAT_EQ(m.a, 2.0f);
    EXPECT_FLOAT_EQ(m.d, 2.0f);
    EXPECT_FLOAT_EQ(m.tx, 1.0f);  // centres (49, 24) and (99, 49)
    EXPECT_FLOAT_EQ(m.ty, 1.0f);
    EXPECT_EQ(map(m, {0, 0}), (Point{1, 1}));
    EXPECT_EQ(map(m, {99, 49}), (Point{199, 99}));

    // y sides exchanged on one side only: a flip about the centres.
    const Rect flipped{0, 49, 99, 0};
    geom_matrix_rect_to_rect(&m, &from, &flipped);
    EXPECT_FLOAT_EQ(m.a, 1.0f);
    EXPECT_FLOAT_EQ(m.d, -1.0f);
    Rect out;
    geom_matrix_apply_rect(&out, &from, &m);
    EXPECT_EQ(out, (Rect{0, 48, 99, -1}));  // not normalised
}

TEST(Matrix, Rotations) {
    struct Case {
        Point centre;
        float degrees;
        Point p, result;
    };
    const Case cases[] = {
        {{0, 0}, 90, {10, 0}, {0, 10}},
        {{0, 0}, 180, {10, 0}, {-10, 0}},  // sin of the float pi is absorbed by the rounding
        {{0, 0}, -90, {10, 0}, {0, -10}},
        {{10, 10}, 90, {20, 10}, {10, 20}},
        {{0, 0}, 45, {100, 0}, {71, 71}},
    };
    for (const Case& c : cases) {
        Matrix m;
        geom_matrix_rotate(&m, &c.centre, c.degrees);
        EXPECT_EQ(map(m, c.p), c.result) << c.degrees << " about " << c.centre;
    }

    struct Towards {
        Point centre, from, to, p, result;
    };
    const Towards towards[] = {
        {{0, 0}, {10, 0}, {0, 10}, {10, 0}, {0, 10}},
        {{0, 0}, {10, 0}, {0, -10}, {10, 0}, {0, -10}},  // straight down: three quarters of a turn
        {{0, 0}, {0, 10}, {-10, 0}, {0, 10}, {-10, 0}},
        {{5, 5}, {15, 5}, {5, 15}, {15, 5}, {5, 15}},
        {{0, 0}, {10, 10}, {-10, -10}, {10, 10}, {-10, -10}},
    };
    for (const Towards& t : towards) {
        Matrix m;
        geom_matrix_rotate_towards(&m, &t.centre, &t.from, &t.to);
        EXPECT_EQ(map(m, t.p), t.result) << t.from << " towards " << t.to;
    }
}

TEST(Matrix, ComposeAppliesFirstThenSecond) {
    Matrix t, s, ts, st;
    const Point origin{0, 0}, five{5, 0};
    geom_matrix_translate(&t, &origin, &five);
    geom_matrix_scale_about(&s, nullptr, 2, 2);
    geom_matrix_multiply(&ts, &t, &s);
    geom_matrix_multiply(&st, &s, &t);
    EXPECT_EQ(map(ts, {1, 1}), (Point{12, 2}));
    EXPECT_EQ(map(st, {1, 1}), (Point{7, 2}));

    // The output may be one of the inputs.
    Matrix alias = t;
    geom_matrix_multiply(&alias, &alias, &s);
    EXPECT_EQ(map(alias, {1, 1}), (Point{12, 2}));
    alias = s;
    geom_matrix_multiply(&alias, &t, &alias);
    EXPECT_EQ(map(alias, {1, 1}), (Point{12, 2}));

    // A rotation followed by its opposite is the identity.
    Matrix r1, r2, id;
    const Point c{3, 4};
    geom_matrix_rotate(&r1, &c, 30);
    geom_matrix_rotate(&r2, &c, -30);
    geom_matrix_multiply(&id, &r1, &r2);
    EXPECT_EQ(map(id, {1000, -500}), (Point{1000, -500}));

    // Scaling about a point leaves that point in place.
    Matrix about;
    const Point centre{10, 20};
    geom_matrix_scale_about(&about, &centre, 3, 0.5f);
    EXPECT_EQ(map(about, centre), centre);
    EXPECT_EQ(map(about, {11, 22}), (Point{13, 21}));
}

TEST(Matrix, ResultsRoundHalfAwayFromZero) {
    Matrix half;
    geom_matrix_scale_about(&half, nullptr, 0.5f, 0.5f);
    EXPECT_EQ(map(half, {3, -3}), (Point{2, -2}));
    EXPECT_EQ(map(half, {5, -5}), (Point{3, -3}));
    EXPECT_EQ(map(half, {1, -1}), (Point{1, -1}));
    Point v{}, size{};
    const Point in{3, -7};
    geom_matrix_apply_vector(&v, &in, &half);
    EXPECT_EQ(v, (Point{2, -4}));
    geom_matrix_add_offset(&half, 0.25f, 0);
    EXPECT_EQ(map(half, {2, 0}), (Point{1, 0}));  // 1.25
    EXPECT_EQ(map(half, {-3, 0}), (Point{-1, 0}));  // -1.25

    Matrix mirror;
    geom_matrix_mirror_x(&mirror, 5);
    const Point s{10, 20};
    geom_matrix_apply_vector(&v, &s, &mirror);
    geom_matrix_apply_size(&size, &s, &mirror);
    EXPECT_EQ(v, (Point{-10, 20}));
    EXPECT_EQ(size, (Point{10, 20}));
    EXPECT_EQ(map(mirror, {3, 2}), (Point{7, 2}));
    geom_matrix_mirror_y(&mirror, 5);
    EXPECT_EQ(map(mirror, {3, 2}), (Point{3, 8}));
}

TEST(Matrix, NullArgumentsLeaveTheOutputAlone) {
    Matrix m;
    geom_matrix_set(&m, 1, 2, 3, 4, 5, 6);
    const Matrix before = m;
    const Point p{1, 1};
    EXPECT_EQ(geom_matrix_translate(&m, nullptr, &p), &m);
    EXPECT_EQ(geom_matrix_rect_to_rect(&m, nullptr, nullptr), &m);
    EXPECT_EQ(geom_matrix_rotate(&m, nullptr, 90), &m);
    EXPECT_EQ(geom_matrix_copy(&m, nullptr), &m);
    EXPECT_EQ(geom_matrix_multiply(&m, &m, nullptr), &m);
    EXPECT_EQ(m.a, before.a);
    EXPECT_EQ(m.ty, before.ty);
    EXPECT_EQ(geom_matrix_identity(nullptr), nullptr);
    EXPECT_EQ(geom_matrix_add_offset(nullptr, 1, 1), 0);
    Point out{9, 9};
    EXPECT_EQ(geom_matrix_apply_point(&out, &p, nullptr), &out);
    EXPECT_EQ(out, (Point{9, 9}));
}

TEST(Matrix, StackHoldsNine) {
    Matrix m;
    for (int i = 0; i < GEOM_MATRIX_STACK_SIZE; ++i) {
        geom_matrix_set(&m, static_cast<float>(i), 0, 0, 1, 0, 0);
        ASSERT_EQ(geom_matrix_push(&m), 1);
    }
    EXPECT_EQ(geom_matrix_push(&m), 0);
    EXPECT_EQ(geom_matrix_push(nullptr), 0);
    for (int i = GEOM_MATRIX_STACK_SIZE - 1; i >= 0; --i) {
        ASSERT_EQ(geom_matrix_pop(&m), 1);
        EXPECT_EQ(m.a, static_cast<float>(i));
    }
    geom_matrix_identity(&m);
    EXPECT_EQ(geom_matrix_pop(&m), 0);
    EXPECT_EQ(m.a, 1.0f);
}

}  // namespace
