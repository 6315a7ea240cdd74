// Right-angle routing of links and polylines, self loops, and point-list operations.
#include "graph/route.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "framework/base/mem.h"
#include "graph/label.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/sym.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr int kStraightSlack = 1000;   // a path this close to straight on its minor axis is made straight
constexpr int kLoopOut = 2400;         // a self loop runs this far outside its symbol
constexpr int kLoopInset = 1000;       // and leaves and enters it this far inside its edges
constexpr int kLoopDetour = 2000;      // a loop around a small symbol first steps this far out
constexpr int kLoopSmall = 4000;       // below this size a side gets the six-point loop

using i64 = std::int64_t;

// The reference points into the list's own storage, so it must not be kept across an insertion,
// which may move that storage.
Point& at(List* list, int i) { return *static_cast<Point*>(list_at(list, i)); }
int count(const List* list) { return list_count(list); }

Point middle(const Point& a, const Point& b) { return {route_half(a.x, b.x), route_half(a.y, b.y)}; }
i64 dist(int a, int b) { return std::llabs(static_cast<i64>(a) - b); }
bool same(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

Rect normalised(const Rect& r) {
    Rect n = r;
    geom_rect_normalize(&n);
    return n;
}

// A null rectangle contains nothing, so a missing end symbol can be passed straight through.
bool inside(const Rect* r, const Point& p) { return r && geom_rect_contains_point(r, &p); }

// Takes the point by value: callers pass elements of the same list, which could move while the
// list grows.
void insert(List* list, int index, Point p) { list_insert_at(list, index, &p); }

void reverse(List* list) { ptlist_reverse(static_cast<Point*>(list->data), count(list)); }

// Step 1: a link's middle points inside either end symbol are dropped.
void drop_points_inside(List* pts, const Rect* r1, const Rect* r2) {
    // Each scan removes one point and starts over, since the indexes have shifted. The first and
    // last points are never candidates, so two always remain.
    for (bool again = true; again && count(pts) >= 3;) {
        again = false;
        for (int i = 1; i <= count(pts) - 2; ++i)
            if (inside(r1, at(pts, i)) || inside(r2, at(pts, i))) {
                list_remove_at(pts, i);
                again = true;
                break;
            }
    }
}

// Picks the side of the loop from the average of the middle points. For a symbol from (0, 0) to
// (5000, 5000), an average of (8000, 2500) lies outside in x only and gives a loop beyond x1.
// Without middle points the average is the centre, which gives a loop beyond y1.
void lay_self_loop(List* pts, const Rect& r1) {
    Point c{};
    geom_rect_centre(&c, &r1);
    Point m = c;
    const int n = count(pts);
    if (n >= 3) {
        i64 sx = 0, sy = 0;
        for (int i = 1; i <= n - 2; ++i) {
            sx += at(pts, i).x;
            sy += at(pts, i).y;
        }
        m = {static_cast<int>(sx / (n - 2)), static_cast<int>(sy / (n - 2))};
    }
    const bool x_in = r1.x0 <= m.x && m.x <= r1.x1;
    const bool y_in = r1.y0 <= m.y && m.y <= r1.y1;
    if (!x_in && !y_in)
        route_self_loop(pts, 0, 0, &r1, &m);
    else if (!x_in)
        route_self_loop(pts, 1, 0, &r1, &m);
    else
        route_self_loop(pts, 0, 1, &r1, &m);
}

// Step 3: a path of up to four points that is nearly straight becomes one straight segment, unless
// a pinned end would have to leave its symbol. True when it did.
bool straighten(List* pts, bool link, bool start_pinned, bool end_pinned, const Rect* r1, const Rect* r2) {
    const Point f = at(pts, 0), t = at(pts, count(pts) - 1);
    const bool horizontal = dist(t.y, f.y) < dist(t.x, f.x);
    // Only the offset across the longer direction counts; ties are taken as vertical. From (0, 0)
    // to (5000, 600) the offset is 600, and with the start pinned the end moves to (5000, 0).
    if ((horizontal ? dist(t.y, f.y) : dist(t.x, f.x)) >= kStraightSlack) return false;
    const Point mid = middle(f, t);
    bool move_f = true, move_t = true;
    auto with_minor_of = [&](Point p, const Point& from) {
        (horizontal ? p.y : p.x) = horizontal ? from.y : from.x;
        return p;
    };
    // A pinned end keeps its place and the other end takes over its minor coordinate. If that
    // would carry the other end out of its symbol, neither may move and the list is left
    // untouched.
    if (link && start_pinned) {
        move_f = false;
        if (r2 && !inside(r2, with_minor_of(t, f))) move_t = false;
    } else if (link && end_pinned) {
        move_t = false;
        if (r1 && !inside(r1, with_minor_of(f, t))) move_f = false;
    }
    if (!move_f && !move_t) return false;
    while (count(pts) > 2) list_remove_at(pts, 1);
    Point& first = at(pts, 0);
    Point& last = at(pts, 1);
    if (move_f && move_t) {
        first = with_minor_of(first, mid);
        last = with_minor_of(last, mid);
    } else if (move_f) {
        first = with_minor_of(first, last);
    } else {
        last = with_minor_of(last, first);
    }
    return true;
}

// Steps 10 and 11: a short path whose corner lies inside an end symbol is laid as a Z whose
// crossing segment runs half-way between the two symbols' borders.
void z_route(List* pts, const Rect* r1, const Rect* r2) {
    bool marked = false;
    if (inside(r1, at(pts, 1)) || inside(r2, at(pts, 1))) {
        // The added point only brings the count to four; its position is overwritten below.
        if (count(pts) == 3) insert(pts, 1, middle(at(pts, 0), at(pts, 2)));
        marked = true;
    } else if (count(pts) == 4 && (inside(r1, at(pts, 2)) || inside(r2, at(pts, 2)))) {
        marked = true;
    }
    if (!marked || count(pts) != 4) return;
    const Point f = at(pts, 0), t = at(pts, 3);
    const bool horizontal = dist(t.y, f.y) < dist(t.x, f.x);
    // Preset to the end points, because route_exit_point writes nothing when the segment has no
    // exit from the rectangle.
    Point e1 = f, e2 = t;
    const Rect s1 = horizontal ? Rect{f.x, f.y, t.x, f.y} : Rect{f.x, f.y, f.x, t.y};
    const Rect s2 = horizontal ? Rect{t.x, t.y, f.x, t.y} : Rect{t.x, t.y, t.x, f.y};
    route_exit_point(r1, &s1, &e1);
    route_exit_point(r2, &s2, &e2);
    // For ends (0, 0) and (10000, 6000) whose symbols are left at x 2000 and x 8000, the crossing
    // lies at x 5000: (0, 0), (5000, 0), (5000, 6000), (10000, 6000).
    const Point mid = middle(e1, e2);
    if (horizontal) {
        at(pts, 1) = {mid.x, f.y};
        at(pts, 2) = {mid.x, t.y};
    } else {
        at(pts, 1) = {f.x, mid.y};
        at(pts, 2) = {t.x, mid.y};
    }
}

}  // namespace

// Tries a self loop, then a straight line, and returns at once if either applies. Otherwise the
// corners are shifted to make right angles, surplus points are dropped and z_route clears corners
// out of the end symbols. In that last case both end points stay where they are.
int route_link_polyline(List* pts, int link, int self, int start_pinned, int end_pinned, const Rect* source,
                        const Rect* target) {
    if (!pts || !pts->data || count(pts) < 2) return 0;
    Rect n1{}, n2{};
    const Rect* r1 = source ? &(n1 = normalised(*source)) : nullptr;
    const Rect* r2 = target ? &(n2 = normalised(*target)) : nullptr;
    if (link && r1 && r2) drop_points_inside(pts, r1, r2);
    if (link && self && r1) {
        lay_self_loop(pts, *r1);
        return 1;
    }
    if (count(pts) <= 4 && !self && !(link && start_pinned && end_pinned) &&
        straighten(pts, link, start_pinned, end_pinned, r1, r2))
        return 1;
    if (count(pts) == 2) insert(pts, 1, middle(at(pts, 0), at(pts, 1)));
    // The closing step below sets the corner next to the last point. When the first segment is
    // slanted the list is turned, so that this step falls at the original start: (0, 0), (5000,
    // 3000), (10000, 6000) becomes (0, 0), (0, 6000), (10000, 6000).
    const bool reversed = at(pts, 1).x != at(pts, 0).x && at(pts, 1).y != at(pts, 0).y;
    if (reversed) reverse(pts);
    const int n = count(pts);
    Point prev = at(pts, 0);
    for (int i = 1; i <= n - 2; ++i) {
        Point& p = at(pts, i);
        if (dist(p.y, prev.y) < dist(p.x, prev.x))
            p.y = prev.y;
        else
            p.x = prev.x;  // ties give a vertical segment
        // The corrected point is the base for the next one, so each segment is judged by where its
        // start now lies.
        prev = p;
    }
    // The last segment turns at right angles into the end point, which stays.
    const Point a = at(pts, n - 3), c = at(pts, n - 1);
    Point& b = at(pts, n - 2);
    // Slides the last corner along the segment leading to it: that segment keeps its direction and
    // the final one becomes perpendicular.
    if (a.y == b.y)
        b.x = c.x;
    else
        b.y = c.y;
    if (reversed) reverse(pts);
    route_simplify_polyline(pts);
    if ((count(pts) == 3 || count(pts) == 4) && link && r1 && r2) z_route(pts, r1, r2);
    return 1;
}

// Lays the loop in place with a point count fixed by the case: four on one side, six when that
// side is shorter than 4000, five round a corner. The middle point only decides the direction.
void route_self_loop(List* pts, int side, int above_below, const Rect* rect, const Point* middle_point) {
    if (!pts || !rect || !middle_point || count(pts) < 1) return;
    const Rect r = *rect;
    const Point m = *middle_point;
    Point c{};
    geom_rect_centre(&c, &r);
    const i64 w = static_cast<i64>(r.x1) - r.x0, h = static_cast<i64>(r.y1) - r.y0;
    const int wanted = side ? (h < kLoopSmall ? 6 : 4) : above_below ? (w < kLoopSmall ? 6 : 4) : 5;
    while (count(pts) > wanted) list_remove_at(pts, 1);
    while (count(pts) < wanted) insert(pts, 1, at(pts, 0));
    if (count(pts) != wanted) return;  // the list could not grow: the path stays as it was
    const int last = wanted - 1;
    auto p = [&](int i) -> Point& { return at(pts, i); };
    const int xo = m.x < c.x ? r.x0 - kLoopOut : r.x1 + kLoopOut;
    const int yo = m.y < c.y ? r.y0 - kLoopOut : r.y1 + kLoopOut;
    bool reversed = false;
    if (side) {
        // The end nearer y0 is laid first, so that the two legs do not cross. The list is turned
        // back at the end, since its first point must remain the start of the link.
        reversed = dist(p(last).y, r.y0) < dist(p(0).y, r.y0);
        if (reversed) reverse(pts);
        p(0).y = r.y0 + kLoopInset;
        if (wanted == 4) {
            // A symbol from (0, 0) to (6000, 5000) with both ends at x 3000 and the loop beyond x1
            // gives (3000, 1000), (8400, 1000), (8400, 4000), (3000, 4000).
            p(1) = {xo, p(0).y};
            p(2) = {xo, r.y1 - kLoopInset};
            p(3).y = p(2).y;
        } else {
            // Leaves past the y0 edge and returns past the y1 edge: for a symbol from y 0 to 3000
            // the path passes y 1000, -2000, 5000 and 2000.
            p(1) = {p(0).x, r.y0 - kLoopDetour};
            p(2) = {xo, p(1).y};
            p(3) = {xo, r.y1 + kLoopDetour};
            p(4) = {p(5).x, p(3).y};
            p(5).y = r.y1 - kLoopInset;
        }
    } else if (above_below) {
        reversed = dist(p(last).x, r.x0) < dist(p(0).x, r.x0);
        if (reversed) reverse(pts);
        p(0).x = r.x0 + kLoopInset;
        if (wanted == 4) {
            p(1) = {p(0).x, yo};
            p(2) = {r.x1 - kLoopInset, yo};
            p(3).x = p(2).x;
        } else {
            p(1) = {r.x0 - kLoopDetour, p(0).y};
            p(2) = {p(1).x, yo};
            p(3) = {r.x1 + kLoopDetour, yo};
            p(4) = {p(3).x, p(5).y};
            p(5).x = r.x1 - kLoopInset;
        }
    } else {
        // Neither end moves here. The first leg runs horizontally to xo and the last comes
        // vertically from yo, so an end nearer xo or farther from yo goes first.
        reversed = dist(p(4).x, xo) < dist(p(0).x, xo) || dist(p(4).y, yo) > dist(p(0).y, yo);
        if (reversed) reverse(pts);
        p(1) = {xo, p(0).y};
        p(2) = {xo, yo};
        p(3) = {p(4).x, yo};
    }
    if (reversed) reverse(pts);
}

int route_simplify_polyline(List* pts) {
    if (!pts || !pts->data) return 0;
    int removed = 0;
    // True when v lies at or beyond both a and b, not strictly inside them. On one line, x 0,
    // 5000, 2000 loses its 5000, while 0, 2000, 5000 keeps its middle point.
    auto between = [](int v, int a, int b) { return (v >= a && v >= b) || (v <= a && v <= b); };
    for (bool again = true; again && count(pts) >= 4;) {
        again = false;
        // Only inner points are candidates, so both ends survive and the list never shrinks below
        // three points here.
        for (int i = 2; i <= count(pts) - 1; ++i) {
            const Point a = at(pts, i - 2), b = at(pts, i - 1), c = at(pts, i);
            const bool turns_back = (a.x == b.x && b.x == c.x && between(b.y, a.y, c.y)) ||
                                    (a.y == b.y && b.y == c.y && between(b.x, a.x, c.x));
            if (same(a, b) || same(b, c) || turns_back) {
                list_remove_at(pts, i - 1);
                removed = again = true;
                break;
            }
        }
    }
    return removed;
}

int route_exit_point(const Rect* rect, const Rect* segment, Point* out) {
    if (!rect || !segment || !out) return 0;
    const Rect r = normalised(*rect);
    // The first call finds the crossing and the second fetches it, so no other intersection test
    // may come between them.
    if (!geom_segment_exit_point(segment, &r)) return 0;
    return geom_last_intersection(out);
}

void poly_update_decorations(Symbol* symbol) {
    PolySymbol* poly = poly_open(symbol);
    if (!poly || (poly->routing & ROUTE_FROZEN)) return;  // a moving group updates it once afterwards
    // Routing must precede the placing below, because the decorations are placed on the routed
    // line. Without a routing bit the points stay and only the decorations follow.
    if (poly->routing & ROUTE_ANY) {
        PoolHandle source = 0, target = 0;
        Symbol* s = nullptr;
        Symbol* t = nullptr;
        // A link whose two ends cannot both be resolved is routed as a free line, without
        // rectangles or pins.
        if ((symbol->kind & SYM_KIND_LINK) && link_ends(symbol, &source, &target) && source && target) {
            s = sym_from_id(source);
            t = sym_from_id(target);
        }
        if (s && t) {
            Rect sr{}, tr{};
            sym_get_bounds(s, &sr);
            sym_get_bounds(t, &tr);
            route_link_polyline(&poly->points, 1, s == t, (symbol->kind & LINK_START_PINNED) != 0,
                                (symbol->kind & LINK_END_PINNED) != 0, &sr, &tr);
        } else {
            route_link_polyline(&poly->points, 0, 0, 0, 0, nullptr, nullptr);
        }
    }
    for (Symbol* end : {poly->start_end, poly->end_end, poly->middle_mark})
        if (end) lineend_place(symbol, end);
    if (poly->start_label) linelabel_place_start(symbol, poly->start_label);
    if (poly->end_label) linelabel_place_end(symbol, poly->end_label);
    if (poly->middle_label) linelabel_place_middle(symbol, poly->middle_label);
}

// ---- Point lists ----

List* ptlist_clone(const List* points) {
    if (!points) return nullptr;
    // The new list belongs to the caller and keeps the source's grow step.
    List* copy = list_create(sizeof(Point), count(points), points->grow_step);
    if (!copy) return nullptr;
    if (count(points) && points->data) {
        std::memcpy(copy->data, points->data, sizeof(Point) * count(points));
        copy->count = count(points);
    }
    return copy;
}

int ptlist_copy(List* destination, const List* source) {
    if (!destination || !source) return 0;
    // Cleared before the source is counted, so the two must be different lists. If the reserve
    // then fails, the destination stays empty.
    list_clear(destination);
    const int n = count(source);
    if (n == 0) return 1;
    if (!list_reserve(destination, n)) return 0;
    if (n && source->data) std::memcpy(destination->data, source->data, sizeof(Point) * n);
    destination->count = n;
    return 1;
}

int ptlist_get(const List* points, int index, Point* out) {
    if (!points || !out || index < 0 || index >= count(points)) return 0;
    *out = *static_cast<const Point*>(list_at(points, index));
    return 1;
}

int ptlist_reverse(Point* points, int n) {
    if (!points || n <= 0) return 0;
    // With an odd count the middle point stays: of five points, 0 and 4, then 1 and 3 change
    // places.
    for (int i = 0; i < n / 2; ++i) std::swap(points[i], points[n - 1 - i]);
    return 1;
}

int ptlist_reverse_list(List* points) {
    return points ? ptlist_reverse(static_cast<Point*>(points->data), count(points)) : 0;
}

// Packs bare pairs of 32-bit x and y with no count in front, so three points take 24 bytes. The
// caller owns the returned block; an empty list or a failed allocation or lock gives 0.
HGLOBAL ptlist_to_global(const List* points) {
    if (!points || count(points) == 0 || !points->data) return 0;
    const DWORD size = static_cast<DWORD>(sizeof(std::int32_t) * 2 * count(points));
    HGLOBAL block = gmem_alloc(size);
    if (!block) return 0;
    auto* out = static_cast<std::int32_t*>(GlobalLock(block));
    if (!out) {
        gmem_free(block);
        return 0;
    }
    for (int i = 0; i < count(points); ++i) {
        const Point& p = *static_cast<const Point*>(list_at(points, i));
        out[2 * i] = p.x;
        out[2 * i + 1] = p.y;
    }
    GlobalUnlock(block);
    return block;
}
