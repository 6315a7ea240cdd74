// Rectangles, points and clipping (see rect.h).
#include "framework/draw/rect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using i64 = std::int64_t;

// The last point found by a successful segment intersection.
Point g_last_intersection{0, 0};

// Which sides follow the mouse when a handle is dragged: min x, min y, max x, max y.
enum Side { kMinX, kMinY, kMaxX, kMaxY };
constexpr std::array<std::array<bool, 4>, GEOM_HANDLE_COUNT> kHandleSides{{
    {true, false, false, true},   // 0 top-left
    {false, false, false, true},  // 1 top centre
    {false, false, true, true},   // 2 top-right
    {false, false, true, false},  // 3 right middle
    {false, true, true, false},   // 4 bottom-right
    {false, true, false, false},  // 5 bottom centre
    {true, true, false, false},   // 6 bottom-left
    {true, false, false, false},  // 7 left middle
    {true, true, true, true},     // 8 whole rectangle
}};

constexpr std::int32_t narrow(i64 v) { return static_cast<std::int32_t>(v); }

// Arithmetic halving (toward minus infinity) of a sum of two sides.
constexpr std::int32_t half_sum(std::int32_t a, std::int32_t b) { return narrow((i64{a} + b) >> 1); }

// The rounding of the segment arithmetic: add 0.5 and truncate toward zero.
std::int32_t round_up_half(double v) { return narrow(static_cast<i64>(v + 0.5)); }

int sign_of(i64 v) { return v < 0 ? -1 : 1; }

void set_width_on(std::int32_t& lo, std::int32_t& hi, int width) {
    const i64 w = std::llabs(width);
    const i64 k = (w - std::llabs(i64{hi} - lo)) / 2;
    if (hi >= lo) {
        lo = narrow(lo - k);
        hi = narrow(lo + w - 1);
    } else {
        hi = narrow(hi - k);
        lo = narrow(hi + w - 1);
    }
}

// A segment with short slants made exactly vertical or horizontal, and its line y = k x + c.
struct Line {
    Rect s;
    bool vertical;
    float k;
    float c;
};

Line line_of(const Rect& seg) {
    Line l{seg, false, 0.0f, 0.0f};
    if (std::llabs(i64{l.s.x0} - l.s.x1) <= 5) l.s.x0 = l.s.x1;
    if (std::llabs(i64{l.s.y0} - l.s.y1) <= 5) l.s.y0 = l.s.y1;
    l.vertical = l.s.x0 == l.s.x1;
    if (!l.vertical) {
        l.k = static_cast<float>(static_cast<double>(i64{l.s.y0} - l.s.y1) / static_cast<double>(i64{l.s.x0} - l.s.x1));
        l.c = static_cast<float>(l.s.y0 - static_cast<double>(l.s.x0) * l.k);
    }
    return l;
}

std::int32_t value_at(const Line& l, std::int32_t x) { return round_up_half(static_cast<double>(x) * l.k + l.c); }

bool within_widened_box(const Rect& s, i64 x, i64 y) {
    return x >= i64{std::min(s.x0, s.x1)} - 5 && x <= i64{std::max(s.x0, s.x1)} + 5 &&
           y >= i64{std::min(s.y0, s.y1)} - 5 && y <= i64{std::max(s.y0, s.y1)} + 5;
}

int outcode(const Rect& r, std::int32_t x, std::int32_t y) {
    int code = 0;
    if (r.x0 >= x) code |= 1;
    if (x >= r.x1) code |= 2;
    if (r.y0 >= y) code |= 4;
    if (y >= r.y1) code |= 8;
    return code;
}

// Tests the segment against the four sides; the first side met leaves its point as the last one.
int crosses_a_side(const Rect& seg, const Rect& r) {
    const Rect sides[] = {
        {r.x0, r.y0, r.x1, r.y0},
        {r.x1, r.y0, r.x1, r.y1},
        {r.x0, r.y1, r.x1, r.y1},
        {r.x0, r.y0, r.x0, r.y1},
    };
    for (const Rect& side : sides) {
        if (geom_segment_intersection(&side, &seg, nullptr)) return 1;
    }
    return 0;
}

}  // namespace

// ---- Construction and copies ----

int geom_rect_set(Rect* out, int x0, int y0, int x1, int y1) {
    if (!out) return 0;
    *out = Rect{x0, y0, x1, y1};
    return 1;
}

int geom_rect_copy(Rect* out, const Rect* r) {
    if (!out || !r) return 0;
    *out = *r;
    return 1;
}

int geom_rect_assign(Rect* out, const Rect* r) { return geom_rect_copy(out, r); }

int geom_rect_to_points(Point* first, Point* second, const Rect* r) {
    if (!first || !second || !r) return 0;
    const Rect c = *r;
    *first = Point{c.x0, c.y0};
    *second = Point{c.x1, c.y1};
    return 1;
}

int geom_rect_from_points(Rect* out, const Point* first, const Point* second) {
    if (!out || !first || !second) return 0;
    *out = Rect{first->x, first->y, second->x, second->y};
    return 1;
}

int geom_point_copy(Point* out, const Point* p) {
    if (!out || !p) return 0;
    *out = *p;
    return 1;
}

int geom_point_of(Point* out, const void* record) {
    if (!out || !record) return 0;
    std::int32_t xy[2];
    std::memcpy(xy, static_cast<const char*>(record) + 2 * sizeof(std::int32_t), sizeof xy);
    *out = Point{xy[0], xy[1]};
    return 1;
}

int geom_point_store(void* record, const Point* p) {
    if (!record || !p) return 0;
    const std::int32_t xy[2] = {p->x, p->y};
    std::memcpy(static_cast<char*>(record) + 2 * sizeof(std::int32_t), xy, sizeof xy);
    return 1;
}

int geom_rect_clear(Rect* r) { return geom_rect_set(r, 0, 0, 0, 0); }

int geom_rect_swap_x(Rect* r) {
    if (!r) return 0;
    std::swap(r->x0, r->x1);
    return 1;
}

int geom_rect_swap_y(Rect* r) {
    if (!r) return 0;
    std::swap(r->y0, r->y1);
    return 1;
}

// ---- Sides, centre and size ----

int geom_rect_left(const Rect* r) { return r ? std::min(r->x0, r->x1) : 0; }
int geom_rect_right(const Rect* r) { return r ? std::max(r->x0, r->x1) : 0; }
int geom_rect_bottom(const Rect* r) { return r ? std::min(r->y0, r->y1) : 0; }
int geom_rect_top(const Rect* r) { return r ? std::max(r->y0, r->y1) : 0; }

int geom_rect_set_left(Rect* r, int value) {
    if (!r) return 0;
    (r->x1 < r->x0 ? r->x1 : r->x0) = value;
    return 1;
}

int geom_rect_set_right(Rect* r, int value) {
    if (!r) return 0;
    (r->x1 < r->x0 ? r->x0 : r->x1) = value;
    return 1;
}

int geom_rect_set_top(Rect* r, int value) {
    if (!r) return 0;
    (r->y1 < r->y0 ? r->y0 : r->y1) = value;
    return 1;
}

int geom_rect_set_bottom(Rect* r, int value) {
    if (!r) return 0;
    (r->y1 < r->y0 ? r->y1 : r->y0) = value;
    return 1;
}

int geom_rect_centre(Point* out, const Rect* r) {
    if (!out || !r) return 0;
    *out = Point{half_sum(r->x0, r->x1), half_sum(r->y0, r->y1)};
    return 1;
}

int geom_rect_centre_on(Rect* r, const Point* p) {
    if (!r || !p) return 0;
    const i64 dx = p->x - (i64{r->x0} + r->x1) / 2;
    const i64 dy = p->y - (i64{r->y0} + r->y1) / 2;
    *r = Rect{narrow(r->x0 + dx), narrow(r->y0 + dy), narrow(r->x1 + dx), narrow(r->y1 + dy)};
    return 1;
}

int geom_rect_width(const Rect* r) { return r ? narrow(std::llabs(i64{r->x1} - r->x0) + 1) : 0; }
int geom_rect_height(const Rect* r) { return r ? narrow(std::llabs(i64{r->y1} - r->y0) + 1) : 0; }

int geom_rect_signed_width(const Rect* r) {
    if (!r) return 0;
    const i64 d = i64{r->x1} - r->x0;
    return narrow(d >= 0 ? d + 1 : d - 1);
}

int geom_rect_signed_height(const Rect* r) {
    if (!r) return 0;
    const i64 d = i64{r->y1} - r->y0;
    return narrow(d >= 0 ? d + 1 : d - 1);
}

int geom_rect_set_width(Rect* r, int width) {
    if (!r) return 0;
    set_width_on(r->x0, r->x1, width);
    return 1;
}

int geom_rect_set_height(Rect* r, int height) {
    if (!r) return 0;
    set_width_on(r->y0, r->y1, height);
    return 1;
}

int geom_rect_inflate(Rect* r, int dx, int dy) {
    if (!r) return 0;
    *r = Rect{narrow(i64{r->x0} - dx), narrow(i64{r->y0} - dy), narrow(i64{r->x1} + dx), narrow(i64{r->y1} + dy)};
    return 1;
}

int geom_rect_offset(Rect* r, int dx, int dy) {
    if (!r) return 0;
    *r = Rect{narrow(i64{r->x0} + dx), narrow(i64{r->y0} + dy), narrow(i64{r->x1} + dx), narrow(i64{r->y1} + dy)};
    return 1;
}

int geom_rect_normalize(Rect* r) {
    if (!r) return 0;
    *r = Rect{geom_rect_left(r), geom_rect_bottom(r), geom_rect_right(r), geom_rect_top(r)};
    return 1;
}

int geom_abs(int v) { return narrow(std::llabs(v)); }

int geom_round(double v) {
    if (v > 0) return narrow(static_cast<i64>(v + 0.5));
    if (v < 0) return narrow(static_cast<i64>(v - 0.5));
    return 0;
}

// ---- Tests and combinations ----

int geom_rect_is_empty(const Rect* r) { return !r || (r->x0 == r->x1 && r->y0 == r->y1) ? 1 : 0; }

int geom_rect_equal(const Rect* a, const Rect* b) {
    if (!a || !b) return 0;
    return a->x0 == b->x0 && a->y0 == b->y0 && a->x1 == b->x1 && a->y1 == b->y1 ? 1 : 0;
}

int geom_rect_union(Rect* out, const Rect* a, const Rect* b) {
    if (!out || !a || !b) return 0;
    Rect result;
    if (geom_rect_is_empty(a)) {
        result = *b;
    } else if (geom_rect_is_empty(b)) {
        result = *a;
    } else {
        result = Rect{std::min(geom_rect_left(a), geom_rect_left(b)), std::min(geom_rect_bottom(a), geom_rect_bottom(b)),
                      std::max(geom_rect_right(a), geom_rect_right(b)), std::max(geom_rect_top(a), geom_rect_top(b))};
    }
    *out = result;
    return geom_rect_is_empty(out);
}

int geom_rect_intersect(Rect* out, const Rect* a, const Rect* b) {
    if (!out || !a || !b) return 0;
    const Rect common{std::max(geom_rect_left(a), geom_rect_left(b)), std::max(geom_rect_bottom(a), geom_rect_bottom(b)),
                      std::min(geom_rect_right(a), geom_rect_right(b)), std::min(geom_rect_top(a), geom_rect_top(b))};
    if (common.x1 >= common.x0 && common.y1 >= common.y0) {
        *out = common;
        return 1;
    }
    *out = Rect{0, 0, 0, 0};
    return 0;
}

int geom_rects_meet(const Rect* a, const Rect* b) {
    Rect scratch;
    return geom_rect_intersect(&scratch, a, b);
}

int geom_rect_contains_point(const Rect* r, const Point* p) {
    if (!r || !p) return 0;
    return geom_rect_left(r) <= p->x && p->x <= geom_rect_right(r) && geom_rect_bottom(r) <= p->y &&
                   p->y <= geom_rect_top(r)
               ? 1
               : 0;
}

int geom_rect_contains_rect(const Rect* outer, const Rect* inner) {
    if (!outer || !inner) return 0;
    Rect common;
    // Without a common part nothing is contained (the cleared result must not pass for a
    // rectangle at the origin).
    if (!geom_rect_intersect(&common, outer, inner)) return 0;
    Rect normal = *inner;
    geom_rect_normalize(&normal);
    return geom_rect_equal(&common, &normal);
}

// ---- Handles and dragging ----

int geom_handle_point(Point* out, const Rect* r, int handle) {
    if (!out || !r) return 0;
    const std::int32_t left = geom_rect_left(r), right = geom_rect_right(r);
    const std::int32_t bottom = geom_rect_bottom(r), top = geom_rect_top(r);
    const std::int32_t mx = half_sum(left, right), my = half_sum(bottom, top);
    switch (handle) {
        case 0: *out = Point{left, top}; break;
        case 1: *out = Point{mx, top}; break;
        case 2: *out = Point{right, top}; break;
        case 3: *out = Point{right, my}; break;
        case 4: *out = Point{right, bottom}; break;
        case 5: *out = Point{mx, bottom}; break;
        case 6: *out = Point{left, bottom}; break;
        case 7: *out = Point{left, my}; break;
        default: *out = Point{mx, my}; break;
    }
    return 1;
}

int geom_handle_drag(Point* out_first, Point* out_second, const Point* first, const Point* second, int handle,
                     const Point* start, const Point* current, int symmetric, int keep_proportions,
                     int initial_width, int initial_height) {
    if (!out_first || !out_second || !first || !second || !start || !current) return 0;
    if (handle < 0 || handle >= GEOM_HANDLE_COUNT) return 0;
    const Point f = *first, s = *second;
    if (initial_width == 0 || initial_height == 0) keep_proportions = 0;
    const i64 dx = i64{current->x} - start->x;
    const i64 dy = i64{current->y} - start->y;
    const bool mirror = symmetric && handle != GEOM_HANDLE_MOVE;
    const auto& sides = kHandleSides[static_cast<std::size_t>(handle)];

    // The first corner is the min corner on each axis unless the second lies below it.
    const bool first_x_moves = sides[s.x < f.x ? kMaxX : kMinX];
    const bool second_x_moves = sides[s.x < f.x ? kMinX : kMaxX];
    const bool first_y_moves = sides[s.y < f.y ? kMaxY : kMinY];
    const bool second_y_moves = sides[s.y < f.y ? kMinY : kMaxY];

    if (first_x_moves) {
        out_first->x = narrow(f.x + dx);
        if (mirror) out_second->x = narrow(s.x - dx);
    }
    if (second_x_moves) {
        out_second->x = narrow(s.x + dx);
        if (mirror) out_first->x = narrow(f.x - dx);
    }
    if (first_y_moves) {
        out_first->y = narrow(f.y + dy);
        if (mirror) out_second->y = narrow(s.y - dy);
    }
    if (second_y_moves) {
        out_second->y = narrow(s.y + dy);
        if (mirror) out_first->y = narrow(f.y - dy);
    }
    const bool x_moved = first_x_moves || second_x_moves;
    const bool y_moved = first_y_moves || second_y_moves;

    if (handle == GEOM_HANDLE_MOVE || !keep_proportions) return 1;

    const i64 w = i64{out_second->x} - out_first->x;
    const i64 h = i64{out_second->y} - out_first->y;
    const double iw = initial_width, ih = initial_height;
    auto height_from_width = [&] {
        return static_cast<i64>(static_cast<double>(std::llabs(w)) * sign_of(h) * ih / iw);
    };
    auto width_from_height = [&] {
        return static_cast<i64>(static_cast<double>(std::llabs(h)) * sign_of(w) * iw / ih);
    };
    auto about_middle = [](std::int32_t& lo, std::int32_t& hi, i64 size) {
        const i64 sum = i64{lo} + hi;
        lo = narrow((sum - size) >> 1);
        hi = narrow((sum + size) >> 1);
    };
    // The moving side placed from the fixed one, so that the inclusive size is the new one.
    auto from_fixed = [](std::int32_t& lo, std::int32_t& hi, i64 size, bool lo_moves, bool hi_moves) {
        const int t = sign_of(size);
        if (lo_moves) lo = narrow(hi - size + t);
        if (hi_moves) hi = narrow(lo + size - t);
    };

    if (handle % 2 == 1) {
        if (x_moved) about_middle(out_first->y, out_second->y, height_from_width());
        if (y_moved) about_middle(out_first->x, out_second->x, width_from_height());
        return 1;
    }
    if (std::llabs(h) < std::llabs(w)) {
        const i64 nw = width_from_height();
        if (symmetric) {
            about_middle(out_first->x, out_second->x, nw);
        } else {
            from_fixed(out_first->x, out_second->x, nw, first_x_moves, second_x_moves);
        }
    } else {
        const i64 nh = height_from_width();
        if (symmetric) {
            about_middle(out_first->y, out_second->y, nh);
        } else {
            from_fixed(out_first->y, out_second->y, nh, first_y_moves, second_y_moves);
        }
    }
    return 1;
}

// ---- Segments ----

int geom_segment_intersection(const Rect* a, const Rect* b, Point* out) {
    if (!a || !b) return 0;
    const Line la = line_of(*a);
    const Line lb = line_of(*b);
    std::int32_t x = 0, y = 0;
    if (la.vertical) {
        if (lb.vertical) return 0;
        x = la.s.x0;
        y = value_at(lb, x);
    } else if (lb.vertical) {
        x = lb.s.x0;
        y = value_at(la, x);
    } else {
        if (la.k == lb.k) return 0;  // parallel, also when collinear
        x = round_up_half((static_cast<double>(lb.c) - la.c) / (static_cast<double>(la.k) - lb.k));
        if (la.k == 0.0f) {
            y = la.s.y0;
        } else if (lb.k == 0.0f) {
            y = lb.s.y0;
        } else {
            y = value_at(la, x);
        }
    }
    if (!within_widened_box(la.s, x, y) || !within_widened_box(lb.s, x, y)) return 0;
    g_last_intersection = Point{x, y};
    if (out) *out = g_last_intersection;
    return 1;
}

int geom_last_intersection(Point* out) {
    if (!out) return 0;
    *out = g_last_intersection;
    return 1;
}

int geom_segment_meets_rect(const Rect* segment, const Rect* r) {
    if (!segment || !r) return 0;
    const int c0 = outcode(*r, segment->x0, segment->y0);
    const int c1 = outcode(*r, segment->x1, segment->y1);
    if (c0 & c1) return 0;
    if (c0 == 0 || c1 == 0) return 1;
    return crosses_a_side(*segment, *r);
}

int geom_segment_exit_point(const Rect* segment, const Rect* r) {
    if (!segment || !r) return 0;
    const int c0 = outcode(*r, segment->x0, segment->y0);
    const int c1 = outcode(*r, segment->x1, segment->y1);
    if (c0 & c1) return 0;
    if (c0 == 0 && c1 == 0) return 0;
    return crosses_a_side(*segment, *r);
}
