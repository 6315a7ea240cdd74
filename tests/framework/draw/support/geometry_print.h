// Comparison and printing of rectangles and points, so that EXPECT_EQ can take them and show them.
#pragma once

#include "framework/draw/rect.h"

#include <ostream>

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}
inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1 << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << "," << p.y << ")"; }
