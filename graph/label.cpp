// Line labels: setting, removing, hiding and showing, and the three placement rules.
#include "graph/label.h"

#include <cstdint>
#include <cstdlib>

#include "framework/draw/viewport.h"
#include "graph/lineend.h"
#include "graph/poly.h"
#include "graph/route.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"

namespace {

constexpr Rect kStartRect{-4000, -2000, 4000, 2000};
constexpr Rect kOtherRect{-3000, -2000, 3000, 2000};
constexpr int kFlatRatio = 4;        // a segment flatter than 1 in 4 counts as flat
constexpr int kNearLine = 400;       // a start or end label this close to the line's height is moved off it
constexpr int kMiddleGap = 150;      // a middle label on a flat segment stands this far off it

enum class Place { start, end, middle };

using i64 = std::int64_t;

Symbol** field_of(PolySymbol* line, Place place) {
    switch (place) {
    case Place::start: return &line->start_label;
    case Place::end: return &line->end_label;
    default: return &line->middle_label;
    }
}

i64 mag(i64 v) { return v < 0 ? -v : v; }

struct Geometry {
    const Point* p;
    int n;
};

Geometry points_of(Symbol* line) {
    const List* list = poly_points(line);
    if (!list || !list->data) return {nullptr, 0};
    return {static_cast<const Point*>(list->data), list_count(list)};
}

// Where a link's segment from -> toward crosses the outline of its source (or target); the
// segment's first point when the line is no link, the end does not resolve or it does not cross.
Point on_outline(Symbol* line, bool source, const Point& from, const Point& toward) {
    PoolHandle s = 0, t = 0;
    if (!(line->kind & SYM_KIND_LINK) || !sym_link_ends(line, &s, &t)) return from;
    const PoolHandle id = source ? s : t;
    Symbol* end = id ? sym_from_id(id) : nullptr;
    const Rect segment{from.x, from.y, toward.x, toward.y};
    Point crossing{};
    return end && sym_outline_point(end, &segment, &crossing) ? crossing : from;
}

// The line's start as labels see it: where the start line end's shape ends, else the start point
// on the source's outline. The same for the end.
Point start_of(Symbol* line, const Geometry& g) {
    if (auto* e = reinterpret_cast<LineEndSymbol*>(poly_open(line)->start_end)) return e->direction;
    return on_outline(line, true, g.p[0], g.p[1]);
}

Point end_of(Symbol* line, const Geometry& g) {
    if (auto* e = reinterpret_cast<LineEndSymbol*>(poly_open(line)->end_end)) return e->direction;
    return on_outline(line, false, g.p[g.n - 1], g.p[g.n - 2]);
}

void size_of(Symbol* label, int* w, int* h) {
    Rect b{};
    sym_get_bounds(label, &b);
    *w = geom_rect_width(&b);
    *h = geom_rect_height(&b);
}

// The start and end labels: a and b the first segment seen from the line's end, q the point after b.
Point place_near_end(Point a, Point b, Point q, bool single, int w, int h) {
    const int part = single ? 4 : 3;
    Point l{static_cast<int>(a.x + (static_cast<i64>(b.x) - a.x) / part),
            static_cast<int>(a.y + (static_cast<i64>(b.y) - a.y) / part)};
    const i64 ldx = static_cast<i64>(l.x) - a.x, ldy = static_cast<i64>(l.y) - a.y;
    if (mag(ldy) * kFlatRatio < mag(ldx) && mag(ldx) < w / 2) {
        // A flat first segment whose label would cover the line's end: push it past the end...
        l.x = l.x < a.x ? a.x - w / 2 : a.x + w / 2;
        if (static_cast<i64>(l.y) - a.y < kNearLine) {
            // ... and off the line, above or below it, away from where the line goes on.
            const i64 bdx = static_cast<i64>(b.x) - a.x;
            l.y = static_cast<int>(a.y + (static_cast<i64>(b.y) - a.y) * (static_cast<i64>(l.x) - a.x) / bdx);
            if (static_cast<i64>(q.y) - b.y < static_cast<i64>(b.y) - a.y)
                l.y += h / 2;
            else
                l.y -= h / 2;
        }
    }
    return l;
}

int set_label(Viewport* vp, Symbol* line, const char* text, HFONT font, Place place) {
    PolySymbol* p = poly_open(line);
    if (!p || !text) return 0;
    Symbol** field = field_of(p, place);
    if (*field) graph::sym_destroy(*field);
    *field = nullptr;
    if (!*text) return 0;
    const Rect r = place == Place::start ? kStartRect : kOtherRect;
    textsym_use_small_heap_next(1);
    Symbol* label = graph::textsym_create(&r, text, font, LABEL_TEXT_FLAGS);
    if (!label) return 0;
    if (vp && vp->dc.dc)
        if (const SymbolClass* text_class = symclass_find(SYM_TEXT); text_class && text_class->ops.natural_size_with_text)
            text_class->ops.natural_size_with_text(vp, label, &label->bounds);
    *field = label;
    sym_set_text_color(nullptr, label, line->text_colour, 0);
    switch (place) {
    case Place::start: linelabel_place_start(line, label); break;
    case Place::end: linelabel_place_end(line, label); break;
    case Place::middle: linelabel_place_middle(line, label); break;
    }
    return 1;
}

int remove_label(Symbol* line, Place place) {
    if (!line) return 0;
    PolySymbol* p = poly_open(line);
    if (!p) return 1;
    Symbol** field = field_of(p, place);
    if (*field) graph::sym_destroy(*field);
    *field = nullptr;
    return 1;
}

int show_label(Symbol* line, Place place, bool show) {
    PolySymbol* p = poly_open(line);
    Symbol* label = p ? *field_of(p, place) : nullptr;
    if (!label) return 0;
    if (show)
        sym_show(nullptr, label);
    else
        sym_hide(nullptr, label);
    return 1;
}

// Fewer than two points make no line: a label stays on the single point there is.
bool single_point(Symbol* label, const Geometry& g) {
    if (g.n != 1) return false;
    geom_rect_centre_on(&label->bounds, &g.p[0]);
    return true;
}

}  // namespace

int linelabel_set_start(Viewport* vp, Symbol* line, const char* text, HFONT font) {
    return set_label(vp, line, text, font, Place::start);
}
int linelabel_set_end(Viewport* vp, Symbol* line, const char* text, HFONT font) {
    return set_label(vp, line, text, font, Place::end);
}
int linelabel_set_middle(Viewport* vp, Symbol* line, const char* text, HFONT font) {
    return set_label(vp, line, text, font, Place::middle);
}
int linelabel_remove_start(Symbol* line) { return remove_label(line, Place::start); }
int linelabel_remove_end(Symbol* line) { return remove_label(line, Place::end); }
int linelabel_remove_middle(Symbol* line) { return remove_label(line, Place::middle); }
int linelabel_hide_start(Symbol* line) { return show_label(line, Place::start, false); }
int linelabel_hide_end(Symbol* line) { return show_label(line, Place::end, false); }
int linelabel_hide_middle(Symbol* line) { return show_label(line, Place::middle, false); }
int linelabel_show_start(Symbol* line) { return show_label(line, Place::start, true); }
int linelabel_show_end(Symbol* line) { return show_label(line, Place::end, true); }
int linelabel_show_middle(Symbol* line) { return show_label(line, Place::middle, true); }

namespace {

// The start label, or with at_end the end label, which mirrors it.
int place_at_end(Symbol* line, Symbol* label, bool at_end) {
    const Geometry g = poly_open(line) && label ? points_of(line) : Geometry{};
    if (g.n < 1 || single_point(label, g)) return 1;
    int w = 0, h = 0;
    size_of(label, &w, &h);
    const bool single = g.n == 2;
    const Point a = at_end ? end_of(line, g) : start_of(line, g);
    const Point b = single ? (at_end ? start_of(line, g) : end_of(line, g)) : g.p[at_end ? g.n - 2 : 1];
    const Point q = single ? b : g.p[at_end ? g.n - 3 : 2];
    const Point l = place_near_end(a, b, q, single, w, h);
    geom_rect_centre_on(&label->bounds, &l);
    return 1;
}

}  // namespace

int linelabel_place_start(Symbol* line, Symbol* label) { return place_at_end(line, label, false); }
int linelabel_place_end(Symbol* line, Symbol* label) { return place_at_end(line, label, true); }

int linelabel_place_middle(Symbol* line, Symbol* label) {
    const Geometry g = poly_open(line) && label ? points_of(line) : Geometry{};
    if (g.n < 1 || single_point(label, g)) return 1;
    int w = 0, h = 0;
    size_of(label, &w, &h);
    const int n = g.n, k = n / 2;
    Point m{};
    if (n % 2 == 1) {
        // On the middle corner, set off it diagonally by half the label's height.
        m = g.p[k];
        const Point prev = g.p[k - 1], next = g.p[k + 1];
        if (static_cast<i64>(m.y) - prev.y < static_cast<i64>(next.y) - m.y) {
            m.x += h / 2;
            m.y -= h / 2;
        } else {
            m.x -= h / 2;
            m.y += h / 2;
        }
    } else {
        Point a{}, b{}, prev{}, next{};
        if (n == 2) {
            a = start_of(line, g);
            b = end_of(line, g);
            prev = a;
            next = b;
        } else {
            a = g.p[k - 1];
            b = g.p[k];
            prev = k > 1 ? g.p[k - 2] : a;
            next = k <= n - 2 ? g.p[k + 1] : b;
        }
        m = {route_half(a.x, b.x), route_half(a.y, b.y)};
        const i64 dx = mag(static_cast<i64>(b.x) - a.x), dy = static_cast<i64>(b.y) - a.y;
        const bool fits_along = n != 2 && w <= dx;
        if (mag(dy) * kFlatRatio < dx && !fits_along) {
            const bool up = static_cast<i64>(next.y) - b.y < dy || dy < static_cast<i64>(a.y) - prev.y;
            m.y += (up ? 1 : -1) * (h / 2 + kMiddleGap);
        }
    }
    geom_rect_centre_on(&label->bounds, &m);
    return 1;
}
