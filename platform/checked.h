// 32-bit arithmetic on numbers that come from outside (file records, model fields, pasted pictures):
// results that would leave the range of a 32-bit integer stay at its nearest end instead of
// wrapping (signed overflow is undefined in C++), and a checked form tells the caller when a
// result did not fit, for readers that refuse such input instead of clamping it.
// Every layer may use it: it needs nothing but the language.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace checked {

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

// A wide result brought back to 32 bits, clamped to the nearest end.
constexpr std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(v < kMin32 ? kMin32 : v > kMax32 ? kMax32 : v);
}

// Saturating sum, difference and product.
constexpr std::int32_t add(std::int32_t a, std::int32_t b) { return clamp32(std::int64_t{a} + b); }
constexpr std::int32_t sub(std::int32_t a, std::int32_t b) { return clamp32(std::int64_t{a} - b); }
constexpr std::int32_t mul(std::int32_t a, std::int32_t b) { return clamp32(std::int64_t{a} * b); }

// A floating-point value rounded to the nearest integer and clamped; NaN gives 0.
inline std::int32_t round32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(kMin32)) return static_cast<std::int32_t>(kMin32);
    if (v >= static_cast<double>(kMax32)) return static_cast<std::int32_t>(kMax32);
    return static_cast<std::int32_t>(std::lround(v));
}

// Checked forms: true and the result in *out when it fits, false (and *out untouched) otherwise.
inline bool add_fits(std::int32_t a, std::int32_t b, std::int32_t* out) {
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r)) return false;
    *out = r;
    return true;
}
inline bool sub_fits(std::int32_t a, std::int32_t b, std::int32_t* out) {
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) return false;
    *out = r;
    return true;
}
inline bool mul_fits(std::int32_t a, std::int32_t b, std::int32_t* out) {
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) return false;
    *out = r;
    return true;
}

}  // namespace checked
