// Polyline and polygon symbols.
#include "graph/poly.h"

#include <algorithm>
#include <array>

#include "framework/draw/dc.h"
#include "graph/group.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/route.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/viewport.h"

namespace {

bool closed(const Symbol* s) { return (s->kind & SYM_KIND_CLOSED) != 0; }

// Only open point-list symbols (polylines and links) have the decoration fields.
PolySymbol* open_poly(Symbol* s) {
    return s && (s->kind & SYM_KIND_POINTS) && !closed(s) ? reinterpret_cast<PolySymbol*>(s) : nullptr;
}

// These helpers return the addresses of the fields, so callers can clear or replace a decoration
// in place. The order matters: poly_clone pairs the source's and the copy's line ends by index.
std::array<Symbol**, 3> line_ends(PolySymbol* p) { return {&p->start_end, &p->end_end, &p->middle_mark}; }
std::array<Symbol**, 3> labels(PolySymbol* p) { return {&p->start_label, &p->end_label, &p->middle_label}; }
std::array<Symbol**, 6> decorations(PolySymbol* p) {
    return {&p->start_end, &p->end_end, &p->middle_mark, &p->start_label, &p->end_label, &p->middle_label};
}

// The count is written even when the result is null, so callers test the pointer before they
// index. The pointer leads into the list's own storage and should not be kept across an append.
const Point* points_of(Symbol* s, int* count) {
    const List* list = poly_points(s);
    *count = list ? list_count(list) : 0;
    return list && list->data ? static_cast<const Point*>(list->data) : nullptr;
}

Point* mutable_points(Symbol* s, int* count) { return const_cast<Point*>(points_of(s, count)); }

// The corners that carry handles: a closed outline repeats its first point at the end.
int handle_count(Symbol* s) {
    int n = 0;
    points_of(s, &n);
    return closed(s) && n > 0 ? n - 1 : n;
}

// With null points the list stays empty, and count serves only as the size given to ptlist_new.
// When the list can't be made, the half-built symbol is destroyed here, so callers see either a
// usable symbol or null.
Symbol* create(std::int32_t type, std::uint32_t kind, const Point* points, int count) {
    Symbol* s = sym_create(type, nullptr);
    if (!s) return nullptr;
    s->kind = kind;  // before poly_points, which reads it
    if (!ptlist_new(poly_points(s), std::max(count, 0), POLY_GROW_STEP)) {
        graph::sym_destroy(s);
        return nullptr;
    }
    if (points && count > 0) poly_set_points(s, points, count);
    return s;
}

// Applies each to every stored point, including a closed outline's repeated last one, so the two
// copies stay equal. Decorations are left to the caller.
template <typename Each>
void move_points(Viewport* vp, Symbol* s, int redraw, Each each) {
    Rect old{};
    const bool draw = redraw && vp;
    // The old area has to be measured before the loop, because the bounds are computed from the
    // points that are about to change.
    if (draw) sym_get_bounds_with_handles(vp, s, &old);
    int n = 0;
    Point* p = mutable_points(s, &n);
    for (int i = 0; p && i < n; ++i) each(p[i]);
    if (draw) {
        vp_invalidate_rect(vp, &old);
        sym_invalidate_if_visible(vp, s);
    }
}

}  // namespace

Symbol* poly_create_polyline(const Point* points, int count) {
    return create(SYM_POLYLINE, SYM_KIND_POINTS, points, count);
}

// The outline is stored with its first point repeated: corners A, B, C become A, B, C, A, four
// points of which handle_count reports three.
Symbol* poly_create_polygon(const Point* points, int count) {
    Symbol* s = create(SYM_POLYGON, SYM_KIND_POINTS | SYM_KIND_CLOSED, points, count);
    if (s) poly_close(s);
    return s;
}

PolySymbol* poly_open(Symbol* symbol) { return open_poly(symbol); }

List* poly_points(Symbol* symbol) {
    if (!symbol || !(symbol->kind & SYM_KIND_POINTS)) return nullptr;
    return &reinterpret_cast<PolygonSymbol*>(symbol)->points;  // the same place in both records
}

List* poly_saved_points(Symbol* symbol) {
    if (!symbol || !(symbol->kind & SYM_KIND_POINTS)) return nullptr;
    return &reinterpret_cast<PolygonSymbol*>(symbol)->saved_points;
}

// Replaces the whole list. The new points must not lie in this symbol's own list, whose storage
// the reserve may replace. A polygon is not closed here; poly_create_polygon and poly_clone call
// poly_close afterwards.
void poly_set_points(Symbol* symbol, const Point* points, int count) {
    List* list = poly_points(symbol);
    if (!list || !points) return;
    // Room is reserved before the count is reset, so when that fails the old points are still
    // there.
    if (count >= 0 && list_reserve(list, count)) {
        list->count = 0;
        for (int i = 0; i < count; ++i) list_append(list, &points[i]);
    }
    poly_update_decorations(symbol);
}

// Overwrites the points in place without changing their number, so the caller's array must hold at
// least as many as the symbol has now, the repeated closing point of a polygon included.
void poly_set_coordinates(Viewport* vp, Symbol* symbol, int, const Point* points, int redraw) {
    if (!symbol || !points) return;
    // Invalidated once here for the old position and again after the change for the new one.
    if (redraw && vp) sym_invalidate(vp, symbol);
    int n = 0;
    Point* p = mutable_points(symbol, &n);
    std::copy(points, points + (p ? n : 0), p);
    poly_update_decorations(symbol);
    if (redraw && vp) sym_invalidate_if_visible(vp, symbol);
}

// A closed outline must still end on its first point after the removal. From A, B, C, A, deleting
// index 0 leaves B, C, A, and the last is overwritten to give B, C, B. Deleting index 3 leaves A,
// B, C, and the first is overwritten to give C, B, C. Either way corner A is gone from both ends.
void poly_delete_point(Symbol* symbol, int index) {
    List* list = poly_points(symbol);
    if (!list || index < 0 || index >= list_count(list)) return;
    // Worked out before the removal, which shortens the list.
    const bool was_last = index == list_count(list) - 1;
    list_remove_at(list, index);
    const int n = list_count(list);
    if (closed(symbol) && n > 0) {
        auto* p = static_cast<Point*>(list->data);
        if (index == 0) p[n - 1] = p[0];
        else if (was_last) p[0] = p[n - 1];
    }
    poly_update_decorations(symbol);
}

// Can be called repeatedly: an outline that already ends on its first point is left alone, and so
// is a single point, which is its own last one.
void poly_close(Symbol* symbol) {
    List* list = poly_points(symbol);
    if (!list || list_count(list) == 0) return;
    const auto* p = static_cast<const Point*>(list->data);
    // The ends are copied out because the append may move the list's storage, which would leave a
    // pointer to its first element dangling.
    const Point first = p[0], last = p[list_count(list) - 1];
    if (first.x != last.x || first.y != last.y) list_append(list, &first);
}

Symbol* poly_clone(void* context, Symbol* symbol, Symbol*, Symbol*, int flag) {
    List* from = poly_points(symbol);
    if (!from) return nullptr;
    Symbol* copy = sym_create(symbol->type_id, nullptr);
    if (!copy) return nullptr;
    sym_copy_attributes(copy, symbol);
    if (ptlist_new(poly_points(copy), list_count(from), POLY_GROW_STEP)) {
        poly_set_points(copy, static_cast<const Point*>(from->data), list_count(from));
        if (closed(copy)) poly_close(copy);
    }
    if (PolySymbol* to = open_poly(copy)) {
        // Cleared so that the copy can't hold a decoration of the source; poly_before_destroy
        // destroys whatever these fields point to, and a shared one would be destroyed twice.
        for (Symbol** d : decorations(to)) *d = nullptr;
        PolySymbol* source = open_poly(symbol);
        // The line ends are copied; the labels are not.
        for (int i = 0; i < 3; ++i)
            if (Symbol* end = *line_ends(source)[i]) *line_ends(to)[i] = lineend_copy(context, end, copy, flag);
    }
    return copy;
}

void poly_before_destroy(Symbol* symbol) {
    if (List* list = poly_points(symbol)) list_clear(list);
    // The copy kept for an undo goes with the line: a pool block taken again must not keep it.
    list_clear(&reinterpret_cast<PolygonSymbol*>(symbol)->saved_points);
    // The line owns its ends and labels, so they are destroyed with it, and each field is cleared
    // so that nothing reaches a dead symbol through it. For a closed symbol open_poly gives null
    // and this step drops out.
    if (PolySymbol* p = open_poly(symbol))
        for (Symbol** d : decorations(p))
            if (*d) {
                sym_destroy_member(*d);
                *d = nullptr;
            }
}

void polygon_before_destroy(Symbol* symbol) {
    if (List* list = poly_points(symbol)) list_clear(list);
    list_clear(&reinterpret_cast<PolygonSymbol*>(symbol)->saved_points);
}

// Draws the line first, then the visible labels, then the line ends, so the ends lie on top.
// Labels go straight to their class's draw operation, which is why their visibility is tested
// here.
void poly_draw(Viewport* vp, Symbol* symbol) {
    PolySymbol* p = open_poly(symbol);
    if (!vp || !p) return;
    vp_select_pen(vp, symbol->pen);
    int n = 0;
    const Point* pts = points_of(symbol, &n);
    if (p->routing & ROUTE_ROUNDED)
        vp_rounded_polyline(vp, pts, n);
    else
        vp_polyline(vp, pts, n);
    for (Symbol** label : labels(p))
        if (*label && sym_is_visible(*label)) sym_class(*label)->ops.draw(vp, *label);
    for (Symbol** end : line_ends(p))
        if (*end) sym_draw(vp, *end);
}

void polygon_draw(Viewport* vp, Symbol* symbol) {
    if (!vp || !symbol) return;
    vp_select_pen(vp, symbol->pen);
    // Without colour mode, a polygon marked as filled black gets the black brush in place of its
    // own.
    if (!vp->dc.colour_mode && (symbol->kind & SYM_KIND_FILLED_BLACK))
        dc_select_black_brush(&vp->dc);
    else
        vp_select_brush(vp, symbol->brush);
    int n = 0;
    const Point* pts = points_of(symbol, &n);
    vp_polygon(vp, pts, n);
}

// The box spans the points, the line ends and the visible labels. Points (0,0), (40,10), (20,-30)
// give x 0 to 40 and y -30 to 10. A shadow then extends it towards larger x and smaller y. A
// symbol without points gives an all-zero rectangle, whatever its decorations.
void poly_get_bounds(Symbol* symbol, Rect* out) {
    if (!symbol || !out) return;
    int n = 0;
    const Point* p = points_of(symbol, &n);
    *out = Rect{};
    if (!p || n == 0) return;
    Rect b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < n; ++i) {
        b.x0 = std::min(b.x0, p[i].x);
        b.y0 = std::min(b.y0, p[i].y);
        b.x1 = std::max(b.x1, p[i].x);
        b.y1 = std::max(b.y1, p[i].y);
    }
    if (PolySymbol* poly = open_poly(symbol)) {
        for (Symbol** d : decorations(poly)) {
            const bool label = d == &poly->start_label || d == &poly->end_label || d == &poly->middle_label;
            if (!*d || (label && !sym_is_visible(*d))) continue;
            Rect db{};
            sym_get_bounds(*d, &db);
            geom_rect_union(&b, &b, &db);
        }
    }
    if (sym_has_shadow(symbol)) {
        b.x1 += SYM_SHADOW_OFFSET;
        b.y0 -= SYM_SHADOW_OFFSET;
    }
    *out = b;
}

// Handles are tried before segments, so a corner wins over the lines that meet there. A handle hit
// sets only handle, to the point's index; a segment hit sets only part, to the index of the
// segment's end point, from 1 to n - 1. In a closed outline the shared corner reports index 0, as
// the loop reaches it first.
int poly_hit_test(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles) {
    if (!symbol || !point) return 0;
    int n = 0;
    const Point* p = points_of(symbol, &n);
    if (!p) return 0;
    Rect box{};
    if (vp && handles) {
        vp_handle_box(vp, &box, nullptr);
        Rect big = box;
        // The target is larger than the drawn handle: the box grows by half its width and half its
        // height.
        geom_rect_inflate(&big, geom_rect_width(&box) / 2, geom_rect_height(&box) / 2);
        for (int i = 0; i < n; ++i) {
            geom_rect_centre_on(&big, &p[i]);
            if (geom_rect_contains_point(&big, point)) {
                if (handle) *handle = i;
                return 1;
            }
        }
    }
    // The same box at its plain size now serves as the tolerance around the point. If vp or
    // handles was not given it is still all zero, and the test below becomes an exact one.
    geom_rect_centre_on(&box, point);
    geom_rect_normalize(&box);
    for (int i = 1; i < n; ++i) {
        const Rect segment{p[i - 1].x, p[i - 1].y, p[i].x, p[i].y};
        const bool hit = geom_rect_is_empty(&box) ? [&] {
            // A box of no size: only points exactly on the segment.
            Rect span = segment;
            geom_rect_normalize(&span);
            // The cross product is zero when the point is on the segment's infinite line; the span
            // test then limits it to the segment. For (0,0) to (10,20), point (5,10) gives 10*10 -
            // 20*5 = 0 and is a hit, (5,11) gives 10 and misses, and (20,40) gives 0 but lies
            // beyond the end. The products are taken in 64 bits so that large coordinates don't
            // overflow them.
            const long long cross = static_cast<long long>(segment.x1 - segment.x0) * (point->y - segment.y0) -
                                    static_cast<long long>(segment.y1 - segment.y0) * (point->x - segment.x0);
            return cross == 0 && geom_rect_contains_point(&span, point);
        }()
                                                  : geom_segment_meets_rect(&segment, &box) != 0;
        if (hit) {
            if (part) *part = i;
            return 1;
        }
    }
    return 0;
}

// Handles and edges come first, so part tells the cases apart: 1 or more for an edge, 0 for the
// interior. The interior test needs a viewport.
int polygon_hit_test(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles) {
    if (poly_hit_test(vp, symbol, point, handle, part, handles)) return 1;
    int n = 0;
    const Point* p = points_of(symbol, &n);
    if (!vp || !p || !vp_point_in_polygon(vp, p, n, point)) return 0;
    if (part) *part = 0;
    return 1;
}

// Tests the segments themselves, not the bounding box, so a rectangle in the hollow of an L-shaped
// line does not meet it. The work is done on a normalized, enlarged copy, which leaves the
// caller's rectangle unchanged.
int poly_meets_rect(Viewport* vp, Symbol* symbol, const Rect* rect) {
    if (!vp || !symbol || !rect) return 0;
    Rect area = *rect;
    geom_rect_normalize(&area);
    geom_rect_inflate(&area, POLY_FRAME_SLACK, POLY_FRAME_SLACK);
    int n = 0;
    const Point* p = points_of(symbol, &n);
    for (int i = 1; p && i < n; ++i) {
        const Rect segment{p[i - 1].x, p[i - 1].y, p[i].x, p[i].y};
        if (geom_segment_meets_rect(&segment, &area)) return 1;
    }
    // A single point forms no segment, so the loop above can't find it.
    if (n == 1 && geom_rect_contains_point(&area, &p[0])) return 1;
    if (PolySymbol* poly = open_poly(symbol)) {
        for (Symbol** d : decorations(poly)) {
            if (!*d || !sym_is_visible(*d)) continue;
            Rect db{}, common{};
            sym_get_bounds(*d, &db);
            if (geom_rect_intersect(&common, &db, &area)) return 1;
        }
    }
    return 0;
}

// Draws only the handles whose boxes touch the enlarged rectangle. Stopping at handle_count keeps
// a closed outline's shared corner from being drawn twice.
void poly_draw_selection_frame(Viewport* vp, Symbol* symbol, const Rect* rect) {
    if (!vp || !symbol || !rect) return;
    Rect area = *rect;
    geom_rect_normalize(&area);
    geom_rect_inflate(&area, POLY_FRAME_SLACK, POLY_FRAME_SLACK);
    int n = 0;
    const Point* p = points_of(symbol, &n);
    for (int i = 0; p && i < handle_count(symbol); ++i) {
        Rect box{};
        vp_handle_box(vp, &box, &p[i]);
        if (geom_rects_meet(&box, &area)) vp_draw_handle(vp, &p[i], 1);
    }
}

void poly_draw_handles(Viewport* vp, Symbol* symbol) {
    int n = 0;
    const Point* p = points_of(symbol, &n);
    if (vp && p) vp_draw_point_handles(vp, p, handle_count(symbol));
}

// Decorations are moved with a null viewport and no redraw, leaving the repainting to the line.
// Attached links follow last, when the line and its decorations have their new positions.
void poly_move_by(Viewport* vp, Symbol* symbol, int dx, int dy, int redraw) {
    if (!symbol) return;
    move_points(vp, symbol, redraw, [&](Point& p) {
        p.x += dx;
        p.y += dy;
    });
    if (PolySymbol* poly = open_poly(symbol)) {
        for (Symbol** end : line_ends(poly))
            if (*end) sym_move_by(nullptr, *end, dx, dy, 0);
        for (Symbol** label : labels(poly))
            if (*label) sym_move_default(nullptr, *label, dx, dy, 0);
    }
    if (symbol->links) sym_move_links(vp, symbol, dx, dy, 1);
}

void poly_transform(Viewport* vp, Symbol* symbol, const Matrix* matrix, int redraw) {
    if (!symbol || !matrix) return;
    move_points(vp, symbol, redraw, [&](Point& p) {
        // The source is copied because the result is written over p; a matrix that mixes x and y
        // would otherwise read an x already replaced.
        const Point from = p;
        geom_matrix_apply_point(&p, &from, matrix);
    });
    if (PolySymbol* poly = open_poly(symbol)) {
        for (Symbol** end : line_ends(poly))
            if (*end) sym_transform(nullptr, *end, matrix, 0);
        for (Symbol** label : labels(poly))
            if (*label) sym_transform_default(nullptr, *label, matrix, 0);
    }
    if (symbol->links) sym_transform_links(vp, symbol, matrix, 1);
}

// The decorations take the pen too, without repainting, and the line's own call handles the
// redraw. The results are joined with a bitwise or, so the answer is nonzero when either the line
// or a decoration reported a change.
int poly_set_pen(Viewport* vp, Symbol* symbol, std::uintptr_t value, int component, int redraw) {
    if (!symbol) return 0;
    int changed = 0;
    if (PolySymbol* poly = open_poly(symbol))
        for (Symbol** d : decorations(poly))
            if (*d) changed |= sym_set_pen(nullptr, *d, value, component, 0);
    return sym_set_pen_default(vp, symbol, value, component, redraw) | changed;
}

int poly_set_brush(Viewport* vp, Symbol* symbol, HBRUSH brush, int redraw) {
    if (!symbol || !brush) return 0;
    int changed = 0;
    if (PolySymbol* poly = open_poly(symbol))
        for (Symbol** d : decorations(poly))
            if (*d) changed |= sym_set_brush(nullptr, *d, brush, 0);
    return sym_set_brush_default(vp, symbol, brush, redraw) | changed;
}

// Passes the font to the labels only, not to the line ends. Unlike poly_set_brush with a null
// brush, it does not refuse a null font.
int poly_set_font(Viewport* vp, Symbol* symbol, HFONT font, int redraw) {
    if (!symbol) return 0;
    int changed = 0;
    if (PolySymbol* poly = open_poly(symbol))
        for (Symbol** label : labels(poly))
            if (*label) changed |= sym_set_font(nullptr, *label, font, 0);
    return sym_set_font_default(vp, symbol, font, redraw) | changed;
}

// The colour is stored even when there are no labels, but a repaint is asked for only when there
// is one, since the line itself draws no text.
void poly_set_text_color(Viewport* vp, Symbol* symbol, Colour colour, int redraw) {
    if (!symbol) return;
    bool any = false;
    if (PolySymbol* poly = open_poly(symbol))
        for (Symbol** label : labels(poly))
            if (*label) {
                sym_set_text_color(nullptr, *label, colour, 0);
                any = true;
            }
    symbol->text_colour = colour;
    if (redraw && vp && any) sym_invalidate_if_visible(vp, symbol);
}

void polyline_class_ops(SymbolOps* ops) {
    ops->before_destroy = poly_before_destroy;
    ops->draw = poly_draw;
    ops->set_pen = poly_set_pen;
    ops->set_brush = poly_set_brush;
    ops->set_font = poly_set_font;
    ops->set_text_color = poly_set_text_color;
    ops->draw_selection_frame = poly_draw_selection_frame;
    ops->get_bounds = poly_get_bounds;
    ops->hit_test = poly_hit_test;
    ops->meets_rect = poly_meets_rect;
    ops->draw_handles = poly_draw_handles;
    ops->move_by = poly_move_by;
    ops->transform = poly_transform;
    ops->clone = poly_clone;
}

// Polygons share most of the polyline operations, because open_poly gives null for a closed symbol
// and the decoration steps fall away. Slots not set here, such as set_pen, set_font and
// meets_rect, keep what ops already held.
void polygon_class_ops(SymbolOps* ops) {
    ops->before_destroy = polygon_before_destroy;
    ops->draw = polygon_draw;
    ops->draw_selection_frame = poly_draw_selection_frame;
    ops->get_bounds = poly_get_bounds;
    ops->hit_test = polygon_hit_test;
    ops->draw_handles = poly_draw_handles;
    ops->move_by = poly_move_by;
    ops->transform = poly_transform;
    ops->clone = poly_clone;
}
