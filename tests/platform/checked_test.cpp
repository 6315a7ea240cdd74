/*
 * Compares saturating 32-bit arithmetic and rounding with results worked out independently in 64
 * bits or written as literals. One table of operand pairs drives both the clamping forms and the
 * forms that report whether the result fits, so the two families must agree on where the limits
 * lie.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/checked.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Each case against the exact result computed in 64 bits.
TEST(Checked, SaturatesAtBothEndsAndAgreesWithWideArithmeticInside) {
    struct Case {
        std::int32_t a, b;
    };
    // The pairs sit on and just past the limits: 46341 * 46341 = 2147488281 exceeds kMax by 4634,
    // while -40 * 32767 = -1310680 fits.
    constexpr Case cases[] = {{0, 0},          {1, -1},        {kMax, 1},     {kMax, kMax}, {kMin, -1},
                              {kMin, kMin},    {kMin, kMax},   {32767, 66000}, {-40, 32767}, {46341, 46341},
                              {-46341, 46341}, {kMax, -1},     {kMin, 1},     {2, kMin}};
    for (const Case& c : cases) {
        const std::int64_t sum = std::int64_t{c.a} + c.b, diff = std::int64_t{c.a} - c.b,
                           prod = std::int64_t{c.a} * c.b;
        const auto expect = [](std::int64_t v) {
            return static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(v, kMin), kMax));
        };
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(checked::add(c.a, c.b), expect(sum));
        EXPECT_EQ(checked::sub(c.a, c.b), expect(diff));
        EXPECT_EQ(checked::mul(c.a, c.b), expect(prod));
        // 7 is a sentinel: when the result does not fit, the call must return false and leave out
        // untouched.
        std::int32_t out = 7;
        EXPECT_EQ(checked::add_fits(c.a, c.b, &out), sum == expect(sum));
        EXPECT_EQ(out, sum == expect(sum) ? sum : 7);
        out = 7;
        EXPECT_EQ(checked::sub_fits(c.a, c.b, &out), diff == expect(diff));
        EXPECT_EQ(out, diff == expect(diff) ? diff : 7);
        out = 7;
        EXPECT_EQ(checked::mul_fits(c.a, c.b, &out), prod == expect(prod));
        EXPECT_EQ(out, prod == expect(prod) ? prod : 7);
    }
}

// Halves go away from zero, NaN becomes 0, and 3e9 or infinity stops at the nearer limit.
TEST(Checked, RoundsAndClampsFloatingValues) {
    EXPECT_EQ(checked::round32(2.5), 3);
    EXPECT_EQ(checked::round32(-2.5), -3);
    EXPECT_EQ(checked::round32(2e9 * 1.5), kMax);
    EXPECT_EQ(checked::round32(-1e300), kMin);
    EXPECT_EQ(checked::round32(std::nan("")), 0);
    EXPECT_EQ(checked::round32(INFINITY), kMax);
}

}  // namespace
