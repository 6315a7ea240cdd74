// The select tool (1): picks symbols by click, Shift-click or rubber band, moves the selection,
// resizes a symbol by a handle, moves single points and segments of point-list symbols, inserts
// and deletes their points (Control), turns a line into a polyline (Control on its body), moves a
// table's column border and moves the end of a link to another symbol.
//
// The press sets one drag state and starts the view's tracking; the release applies the edit.
// Point deletion and insertion and the line's conversion happen at the press. Point-list drags
// track a copy of the symbol's points in the view's own list, so that an abandoned drag leaves
// the symbol as it was and nothing is left to free.
#include "framework/draw/rect.h"
#include "graph/arrange.h"
#include "graph/drag.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/ged_delete.h"
#include "graph/ged_dup.h"
#include "graph/poly.h"
#include "graph/route.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/table.h"
#include "graph/tools.h"
#include "graph/view.h"
#include "graph/viewport.h"

namespace {

constexpr int kMinPoints = 3;        // an inner point can go only when this many are left
constexpr int kMinClosedPoints = 5;  // a polygon keeps three corners and its closing point;
                                     // a self-link keeps its loop around the symbol

bool has_kind(const Symbol* s, std::uint32_t bits) { return (s->kind & bits) != 0; }
bool is_selected(const Symbol* s) { return (s->state & SYM_STATE_SELECTED) != 0; }

std::uint32_t routing_of(Symbol* s) {
    if (const PolySymbol* poly = poly_open(s)) return poly->routing;
    if (s->type_id == SYM_LINE) return reinterpret_cast<const LineSymbol*>(s)->routing;
    return 0;
}

Point first_corner(const Rect& r) { return Point{r.x0, r.y0}; }
Point second_corner(const Rect& r) { return Point{r.x1, r.y1}; }

void deselect_all_children(Graph* graph, Viewport* vp) {
    graph_for_each(graph, vp, GF_SELECTED, GA_DESELECT, nullptr, nullptr);
}

// Control on a point: a link end that may move starts a drag to another end symbol; any other
// point is deleted when enough are left. Either way the press ends here.
void press_on_point(GraphWindowRecord* record, ViewRecord* view, Viewport* vp, Graph* graph, Symbol* s, int handle,
                    int part) {
    List* points = poly_points(s);
    const int n = list_count(points);
    const bool link = has_kind(s, SYM_KIND_LINK);
    const bool first = handle == 0, last = handle == n - 1;
    if (link && ((first && has_kind(s, LINK_START_MOVABLE)) || (last && has_kind(s, LINK_END_MOVABLE)))) {
        record->drag_state = first ? GED_DRAG_LINK_SOURCE : GED_DRAG_LINK_TARGET;
        record->current = s;
        view_track_polyline_copy(view, points, handle, part, 0, 0);
        return;
    }
    const bool self_link = link && link_source_id(s) == link_target_id(s);
    const bool enough = n >= kMinPoints && !first && !last &&
                        (!has_kind(s, SYM_KIND_CLOSED) || n >= kMinClosedPoints) && (!self_link || n >= kMinClosedPoints);
    if (!enough) return;
    undo_begin(&record->undo, graph_symbol(graph), UNDO_POINTS);
    undo_add_symbol(&record->undo, s);
    sym_invalidate(vp, s);
    poly_delete_point(s, handle);
    sym_mark_modified(s);
    sym_invalidate_if_visible(vp, s);
}

// Control on a segment: a new point where the hit test met it, which is then dragged.
void insert_point(GraphWindowRecord* record, Viewport* vp, Graph* graph, Symbol* s, int* handle, int* part) {
    undo_begin(&record->undo, graph_symbol(graph), UNDO_POINTS);
    undo_add_symbol(&record->undo, s);
    const bool routed = !has_kind(s, SYM_KIND_CLOSED) && (routing_of(s) & ROUTE_ANY);
    if (routed) sym_invalidate(vp, s);
    Point at{};
    geom_last_intersection(&at);
    list_insert_at(poly_points(s), *part, &at);
    sym_mark_modified(s);
    *handle = *part;
    *part = -1;
    if (routed) {
        poly_update_decorations(s);
        sym_invalidate(vp, s);
    } else if (is_selected(s)) {
        vp_draw_handle(vp, &at, 1);
    }
}

void track_points(ViewRecord* view, Symbol* s, int handle, int part, int shift) {
    const bool link = has_kind(s, SYM_KIND_LINK);
    const bool closed = has_kind(s, SYM_KIND_CLOSED);
    if (link) view->current = s;
    if (shift && !closed) view_set_drag_constraint(view, routing_of(s));
    view_track_polyline_copy(view, poly_points(s), handle, part, closed ? 1 : 0, link ? 1 : 0);
}

void track_body(GraphWindowRecord* record, ViewRecord* view, Graph* graph, Symbol* s, int part, int shift) {
    record->drag_state = GED_DRAG_MOVE;
    const int symmetric = record->symmetric_drag;
    if (s->type_id == SYM_LINE && group_single_selected(graph_symbol(graph)) == s) {
        const Point a = first_corner(s->bounds), b = second_corner(s->bounds);
        view_track_line(view, &a, &b, -1, part, symmetric);
        return;
    }
    if (s->type_id == SYM_TABLE && part >= 1) {
        Point top{}, bottom{};
        if (tablesym_column_edges(s, part, &top, &bottom)) {
            view_track_line(view, &top, &bottom, -1, part, 0);
            record->drag_state = GED_DRAG_COLUMN;
            view->constraint = 1;  // horizontal only
            record->current = s;
        }
        return;
    }
    if (has_kind(s, SYM_KIND_POINTS) && part >= 1) {
        record->drag_state = GED_DRAG_SEGMENT;
        record->current = s;
        track_points(view, s, -1, part, shift);
        return;
    }
    Rect frame{};
    graph_selection_bounds(graph, &frame);
    const Point a = first_corner(frame), b = second_corner(frame);
    view_track_rect(view, &a, &b, -1, part, symmetric, 0, 0, 0);
}

void track_handle(GraphWindowRecord* record, ViewRecord* view, Symbol* s, int handle, int part, const EventButton& b) {
    record->drag_state = GED_DRAG_RESIZE;
    record->current = s;
    const int symmetric = record->symmetric_drag;
    const Point first = first_corner(s->bounds), second = second_corner(s->bounds);
    if (s->type_id == SYM_LINE) {
        view_set_drag_constraint(view, routing_of(s));
        view_track_line(view, &first, &second, handle, part, symmetric);
        return;
    }
    if (has_kind(s, SYM_KIND_POINTS)) {
        record->drag_state = GED_DRAG_POINT;
        track_points(view, s, handle, part, b.shift);
        return;
    }
    const bool keep_setting = b.ctrl || record->keep_proportions;
    const int keep = keep_setting || (s->state & SYM_STATE_KEEP_PROPORTIONS) ? 1 : 0;
    const int reference = b.shift && keep_setting ? 1 : 0;
    Rect bounds{};
    sym_get_bounds(s, &bounds);
    const Point a = first_corner(bounds), c = second_corner(bounds);
    auto track = s->type_id == SYM_ELLIPSE ? view_track_ellipse
                 : s->type_id == SYM_OVAL  ? view_track_round_rect
                                           : view_track_rect;
    track(view, &a, &c, handle, part, symmetric, keep, reference, reference);
}

// ---- Releases ----

void release_move(GedInput& in) {
    GraphWindowRecord* r = in.record;
    const int dx = in.point.x - in.view->press_model.x, dy = in.point.y - in.view->press_model.y;
    Symbol* group = graph_group_selection(in.graph);
    if (!group) return;
    undo_add_group(&r->undo, graph_symbol(in.graph), group, UNDO_MOVE);
    sym_move_by(in.vp, group, dx, dy, 1);
    if (auto moved = ged_host_slot<GedMoved>(r, GED_HOST_MOVED)) moved(r, in.vp, in.graph, group, dx, dy);
    group_destroy_shallow(group);
}

void release_resize(GedInput& in) {
    GraphWindowRecord* r = in.record;
    Symbol* s = r->current;
    undo_begin(&r->undo, graph_symbol(in.graph), UNDO_RESIZE);
    undo_add_symbol(&r->undo, s);
    Matrix m{};
    const bool line = s->type_id == SYM_LINE;
    if (!ged_resize_to_band(in, s, &m) || line) return;
    if (auto reshaped = ged_host_slot<GedReshaped>(r, GED_HOST_RESHAPED)) reshaped(r, in.vp, in.graph, s, &m);
}

void release_points(GedInput& in) {
    GraphWindowRecord* r = in.record;
    Symbol* s = r->current;
    const int n = list_count(in.view->point_list);
    if (n != list_count(poly_points(s))) return;  // not the copy of this symbol's points
    undo_begin(&r->undo, graph_symbol(in.graph), UNDO_POINTS);
    undo_add_symbol(&r->undo, s);
    poly_set_coordinates(in.vp, s, n, static_cast<const Point*>(list_at(in.view->point_list, 0)), 1);
    sym_mark_modified(s);
}

void release_column(GedInput& in) {
    GraphWindowRecord* r = in.record;
    Symbol* table = r->current;
    const int dx = in.point.x - in.view->press_model.x;
    undo_begin(&r->undo, graph_symbol(in.graph), UNDO_MOVE);
    undo_add_symbol(&r->undo, table);
    // Border 1 is the first column's left edge; border n >= 2 the right edge of column n - 2, or,
    // with Control, the left edge of column n - 1 when there is one.
    const int border = in.view->segment_index;
    int column = 0, side = 0;
    if (border >= 2) {
        if (in.button->ctrl && tablesym_column_count(table) >= border) {
            column = border - 1;
        } else {
            column = border - 2;
            side = 1;
        }
    }
    const int applied = tablesym_resize_column_redraw(in.vp, table, column, dx, side, 1);
    if (!applied) return;
    if (auto moved = ged_host_slot<GedColumnMoved>(r, GED_HOST_COLUMN_MOVED)) moved(r, in.vp, in.graph, table, column, applied, side);
}

void release_link_end(GedInput& in, bool source_end) {
    GraphWindowRecord* r = in.record;
    Symbol* link = r->current;
    const List* points = in.view->point_list;
    const int index = in.view->point_index;
    if (!link || index < 0 || index >= list_count(points)) return;
    Point at = *static_cast<const Point*>(list_at(points, index));
    int handle = 0, part = 0;
    Symbol* end = graph_hit_test(in.vp, in.graph, &at, &handle, &part, 0);
    if (!end || !has_kind(end, SYM_KIND_CLOSED)) return;
    if (link->object) {
        auto accept = ged_host_slot<GedAcceptNewEnd>(r, GED_HOST_ACCEPT_NEW_END);
        if (accept && !accept(r, in.vp, in.graph, link, end, &at, source_end ? 1 : 0)) return;
    }
    undo_discard_model(&r->undo);
    ged_reconnect_link_end(r, link, end, &at, source_end ? 1 : 0, 1);
}

}  // namespace

void ged_select_press(EventRecord* event, GraphWindowRecord* record, ViewRecord* view, Viewport* vp, Graph* graph) {
    if (!event || !record || !view || !graph) return;
    const EventButton& b = event->button;
    Point at = b.model;
    int handle = -1, part = -1;
    Symbol* s = graph_hit_test(vp, graph, &at, &handle, &part, 1);
    if (!s) {
        ged_show_symbol_status(record, nullptr);
        deselect_all_children(graph, vp);
        record->drag_state = GED_DRAG_SELECT_BAND;
        view_track_new_rect(view, 0, 0, 0, 0);
        return;
    }
    if (s->type_id == SYM_LINE && has_kind(s, SYM_KIND_LINE) && b.ctrl && handle < 0) {
        s = graph_line_to_polyline(s, graph);
        if (s->type_id == SYM_POLYLINE) part = 1;
    }
    ged_show_symbol_status(record, s);
    if (has_kind(s, SYM_KIND_POINTS) && b.ctrl) {
        if (handle >= 0) {
            press_on_point(record, view, vp, graph, s, handle, part);
            return;
        }
        if (part >= 1) insert_point(record, vp, graph, s, &handle, &part);
    }
    if (!b.shift) {
        if (!is_selected(s)) {
            deselect_all_children(graph, vp);
            sym_select(vp, s);
        }
    } else if (is_selected(s)) {
        if (part >= 0) sym_deselect(vp, s);
    } else {
        sym_select(vp, s);
    }
    if (handle < 0)
        track_body(record, view, graph, s, part, b.shift);
    else
        track_handle(record, view, s, handle, part, b);
}

void ged_select_release(GedInput& in, int moved) {
    GraphWindowRecord* r = in.record;
    switch (r->drag_state) {
        case GED_DRAG_SELECT_BAND:
            if (moved) {
                Rect band{};
                geom_rect_from_points(&band, &in.view->first, &in.view->second);
                graph_for_each(in.graph, in.vp, GF_INSIDE, GA_SELECT, &band, nullptr);
            }
            break;
        case GED_DRAG_MOVE:
            if (moved) release_move(in);
            break;
        case GED_DRAG_RESIZE:
            if (moved && r->current) release_resize(in);
            r->drag_state = GED_DRAG_NONE;
            r->current = nullptr;
            break;
        case GED_DRAG_SEGMENT:
        case GED_DRAG_POINT:
            if (moved && r->current) release_points(in);
            r->current = nullptr;
            in.view->current = nullptr;
            break;
        case GED_DRAG_COLUMN:
            if (moved && r->current) release_column(in);
            r->current = nullptr;
            break;
        case GED_DRAG_LINK_SOURCE:
        case GED_DRAG_LINK_TARGET:
            if (moved) release_link_end(in, r->drag_state == GED_DRAG_LINK_SOURCE);
            r->current = nullptr;
            in.view->current = nullptr;
            break;
        default: break;
    }
}
