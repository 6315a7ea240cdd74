// Rubber-band feedback of the graph view's drags.
#include "graph/drag.h"

#include <cstdlib>

#include "framework/window/wclass.h"
#include "graph/links.h"
#include "graph/route.h"
#include "graph/symbol.h"
#include "graph/view.h"
#include "graph/viewport.h"

namespace {

// Follows the mouse during a drag and keeps an inverted outline of the result on the screen. A
// start function stores the press point and the initial geometry in the view record and captures
// the mouse. For each mouse move view_track_step wipes the old outline by drawing it again and
// computes the new geometry, which the caller must then draw with view_draw_feedback.
// view_track_end wipes the last outline and leaves first, second and the point list as the result.
// Cross and polyline steps add differences from previous_model, so the caller must keep that
// current.
bool is_rect_kind(int kind) {
    return kind == VIEW_TRACK_RECT || kind == VIEW_TRACK_ELLIPSE || kind == VIEW_TRACK_ROUND_RECT;
}

// The shift rounds down on both sides of zero: -5 and 2 give -2, where a division by 2 would give
// -1.
Point midpoint(const Point& a, const Point& b) { return Point{(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

Point* list_points(List* list) { return list ? static_cast<Point*>(list_at(list, 0)) : nullptr; }

// The state every start shares; the mouse is captured to the view for the whole drag.
void begin(ViewRecord* view, int kind, const Point& first, const Point& second, int point_index, int segment_index) {
    view->tracking = 1;
    view->tracking_kind = static_cast<std::int16_t>(kind);
    view->previous_model = view->press_model = view->current_model;
    // The initial pair stays as it is for the whole drag, since lines and rectangles are
    // recomputed from it on each step and the centre handle is erased with it at the end.
    view->initial_first = view->first = first;
    view->initial_second = view->second = second;
    view->point_index = point_index;
    view->segment_index = segment_index;
    // A count of 1 means that no step has been taken yet, so the first step has no outline to
    // wipe.
    view->move_count = 1;
    view->point_added = 0;
    win_capture_mouse(view->view);
}

// Kinds 1..5 and 7 (polylines start on their own).
void start(ViewRecord* view, int kind, const Point& first, const Point& second, int point_index, int segment_index,
           int symmetric, int keep_proportions, int width, int height) {
    const bool rect = is_rect_kind(kind);
    view->symmetric = kind == VIEW_TRACK_MOVE ? 0 : symmetric;
    view->keep_proportions = rect ? keep_proportions : 0;
    view->reference_width = view->reference_height = 1;
    if (rect && keep_proportions) {
        // The given size sets the proportions, and a zero falls back to the distance between the
        // points. Lengths of 0 become 1, so a new rectangle started with both points on the mouse
        // and no size given gets 1 to 1, a square.
        const int w = std::abs(width ? width : second.x - first.x);
        const int h = std::abs(height ? height : second.y - first.y);
        view->reference_width = w ? w : 1;
        view->reference_height = h ? h : 1;
    }
    begin(view, kind, first, second, point_index, segment_index);
    if ((kind == VIEW_TRACK_LINE || rect) && view->symmetric)
        view_draw_centre_handle(view, &view->initial_first, &view->initial_second);
}

void track_rect_kind(ViewRecord* view, int kind, const Point* first, const Point* second, int handle,
                     int segment_index, int symmetric, int keep_proportions, int width, int height) {
    if (!view || !first || !second) return;
    start(view, kind, *first, *second, handle, segment_index, symmetric, keep_proportions, width, height);
}

void draw_cross(ViewRecord* view, const Point& at) {
    const Point left{at.x - VIEW_CROSS_REACH, at.y}, right{at.x + VIEW_CROSS_REACH, at.y};
    const Point down{at.x, at.y - VIEW_CROSS_REACH}, up{at.x, at.y + VIEW_CROSS_REACH};
    vp_xor_line(&view->viewport, &left, &right);
    vp_xor_line(&view->viewport, &down, &up);
}

void advance_line(ViewRecord* view) {
    Point& first = view->first;
    Point& second = view->second;
    // Each step starts again from the initial ends and the whole distance since the press, so
    // rounding and constraints do not pile up.
    first = view->initial_first;
    second = view->initial_second;
    int dx = view->current_model.x - view->press_model.x;
    int dy = view->current_model.y - view->press_model.y;
    const bool whole = view->segment_index >= 0;
    const bool moves_first = whole || view->point_index == 0;
    const bool moves_second = whole || view->point_index == 1;
    // Dragging one end of a symmetric line moves the other the opposite way, so the centre holds:
    // (0, 0)-(100, 0) with the second end moved by (20, 10) becomes (-20, -10)-(120, 10).
    const bool mirror = view->symmetric && !whole;
    if (view->constraint == 1) dy = 0;
    if (view->constraint == 2) dx = 0;
    if (moves_first) {
        first.x += dx, first.y += dy;
        if (mirror) second.x -= dx, second.y -= dy;
    }
    if (moves_second) {
        second.x += dx, second.y += dy;
        if (mirror) first.x -= dx, first.y -= dy;
    }
    if (view->constraint != 3 || (moves_first && moves_second)) return;
    // Constraint 3 flattens the line onto its longer axis, through a point that must not move: the
    // centre when symmetric, otherwise the end not dragged. A symmetric line now at (-20,
    // -10)-(120, 10) that began centred on (50, 0) spans 140 by 20, so both y become 0; equal
    // spans give a vertical line. A whole-line move has returned already, as it keeps its
    // direction.
    const Point& fixed = moves_second ? view->initial_first : view->initial_second;
    const Point centre = midpoint(view->initial_first, view->initial_second);
    const Point& anchor = view->symmetric ? centre : fixed;
    if (std::abs(second.y - first.y) < std::abs(second.x - first.x))
        first.y = second.y = anchor.y;
    else
        first.x = second.x = anchor.x;
}

void advance_rect(ViewRecord* view) {
    int handle = -1;
    // Index 8 asks geom_handle_drag to move the rectangle as a whole, 0 to 7 to drag a single
    // handle; without a usable index the geometry is left alone.
    if (view->segment_index >= 0)
        handle = 8;
    else if (view->point_index >= 0 && view->point_index <= 7)
        handle = view->point_index;
    if (handle < 0) return;
    view->first = view->initial_first;
    view->second = view->initial_second;
    geom_handle_drag(&view->first, &view->second, &view->initial_first, &view->initial_second, handle,
                     &view->press_model, &view->current_model, view->symmetric, view->keep_proportions,
                     view->reference_width, view->reference_height);
}

// Docks an end of the link held as the current symbol at the point: the end moves only onto its
// symbol, and never when it is pinned.
void dock_end(ViewRecord* view, Point* points, int count, bool last, const Point& at) {
    Symbol* link = view->current;
    if (!link) return;
    if (link->kind & (last ? LINK_END_PINNED : LINK_START_PINNED)) return;
    if (last)
        link_dock_last_point(&view->viewport, points, count, link, &at);
    else
        link_dock_first_point(&view->viewport, &points[0], nullptr, link, &at);
}

void advance_polyline(ViewRecord* view) {
    List* list = view->point_list;
    Point* p = list_points(list);
    const int n = list_count(list);
    if (!p || n == 0) return;
    // Polylines advance by the distance since the last step, because the points are changed in
    // place and no initial copy of the list is kept.
    int dx = view->current_model.x - view->previous_model.x;
    int dy = view->current_model.y - view->previous_model.y;
    const int a = view->point_index, b = view->segment_index;
    const bool link = view->link != 0;
    if (a >= 0) {
        if (a >= n) return;
        const Point old = p[a];
        // Docking may have put the end somewhere other than the mouse asked, so a link's point is
        // read back from the list before the distance is added.
        if (link) view->first = p[a];
        view->first.x += dx, view->first.y += dy;
        if (link && a == 0)
            dock_end(view, p, n, false, view->first);
        else if (link && a == n - 1)
            dock_end(view, p, n, true, view->first);
        else
            p[a] = view->first;
        // The point's old place tells view_keep_orthogonal which neighbouring segments were
        // vertical. The corrected point is then copied to first, so the next step starts from what
        // is drawn.
        if (view->constraint == 3) {
            if (view->new_polyline)
                view_square_last_segment(p, n);
            else
                view_keep_orthogonal(p, n, a, &old);
            view->first = p[a];
        }
        // A closed polyline stores its starting point twice, first and last; moving one without
        // copying it to the other would open the outline.
        if (view->closed) {
            if (a == 0) p[n - 1] = p[0];
            if (a == n - 1) p[0] = p[n - 1];
        }
        return;
    }
    if (b < 1 || b >= n) return;
    if (link) view->first = p[b - 1], view->second = p[b];
    if (view->constraint == 3) {
        // A segment of a right-angled polyline moves across itself and not along, or its
        // neighbours would tilt: the vertical (10, 0)-(10, 50) dragged by (5, 7) goes to x 15 and
        // keeps its y values.
        if (view->first.x == view->second.x)
            dy = 0;
        else
            dx = 0;
    }
    view->first.x += dx, view->first.y += dy;
    view->second.x += dx, view->second.y += dy;
    if (link && b == 1)
        dock_end(view, p, n, false, view->first);
    else
        p[b - 1] = view->first;
    if (link && b == n - 1)
        dock_end(view, p, n, true, view->second);
    else
        p[b] = view->second;
    if (view->closed) {
        if (b == 1) p[n - 1] = p[0];
        if (b == n - 1) p[0] = p[n - 1];
    }
}

}  // namespace

void view_set_drag_constraint(ViewRecord* view, unsigned line_style) {
    // Either of the two low style bits asks for right angles. view_track_end resets the
    // constraint, so this must be called for each drag that needs it.
    if (view) view->constraint = (line_style & 3u) ? 3 : 0;
}

void view_track_move_at(ViewRecord* view, const Point* point) {
    if (!view || !point) return;
    // Neither view_draw_feedback nor view_advance_feedback has a branch for this kind, so a move
    // gets no outline from them; the record just holds the press point while the mouse is
    // captured.
    start(view, VIEW_TRACK_MOVE, *point, *point, 0, -1, 0, 0, 0, 0);
}

void view_track_move(ViewRecord* view) {
    if (view) view_track_move_at(view, &view->current_model);
}

void view_track_line(ViewRecord* view, const Point* first, const Point* second, int point_index, int segment_index,
                     int symmetric) {
    if (!view || !first || !second) return;
    start(view, VIEW_TRACK_LINE, *first, *second, point_index, segment_index, symmetric, 0, 0, 0);
}

void view_track_rect(ViewRecord* view, const Point* first, const Point* second, int handle, int segment_index,
                     int symmetric, int keep_proportions, int width, int height) {
    track_rect_kind(view, VIEW_TRACK_RECT, first, second, handle, segment_index, symmetric, keep_proportions, width,
                    height);
}

void view_track_ellipse(ViewRecord* view, const Point* first, const Point* second, int handle, int segment_index,
                        int symmetric, int keep_proportions, int width, int height) {
    track_rect_kind(view, VIEW_TRACK_ELLIPSE, first, second, handle, segment_index, symmetric, keep_proportions,
                    width, height);
}

void view_track_round_rect(ViewRecord* view, const Point* first, const Point* second, int handle,
                           int segment_index, int symmetric, int keep_proportions, int width, int height) {
    track_rect_kind(view, VIEW_TRACK_ROUND_RECT, first, second, handle, segment_index, symmetric, keep_proportions,
                    width, height);
}

void view_track_polyline(ViewRecord* view, List* points, int point_index, int segment_index, int closed, int link) {
    if (!view || !points) return;
    const int n = list_count(points);
    const Point* p = list_points(points);
    if (n == 0 || !p) return;
    Point first{}, second{};
    if (point_index >= 0) {
        if (point_index >= n) return;
        first = second = p[point_index];
    } else {
        if (segment_index < 1 || segment_index >= n) return;
        first = p[segment_index - 1];
        second = p[segment_index];
    }
    view->symmetric = view->keep_proportions = 0;
    // The list is kept by pointer and edited in place, so it must outlive the drag;
    // view_track_polyline_copy is for callers whose points must stay as they are.
    view->point_list = points;
    view->closed = closed;
    view->link = link;
    view->new_polyline = 0;
    begin(view, VIEW_TRACK_POLYLINE, first, second, point_index, segment_index);
}

void view_track_polyline_copy(ViewRecord* view, const List* points, int point_index, int segment_index, int closed,
                              int link) {
    // The list already held is refused, because it can be view->points itself, which is emptied
    // below before the copy is made.
    if (!view || !points || view->point_list == points) return;
    // The copy of the last drag goes now, as a new polyline's points do.
    list_clear(&view->points);
    if (!list_init(&view->points, sizeof(Point), 0, 2) || !ptlist_copy(&view->points, points)) {
        list_clear(&view->points);
        return;
    }
    view_track_polyline(view, &view->points, point_index, segment_index, closed, link);
}

void view_track_new_line(ViewRecord* view, int symmetric) {
    if (view) view_track_line(view, &view->current_model, &view->current_model, 1, -1, symmetric);
}

void view_track_new_rect(ViewRecord* view, int symmetric, int keep_proportions, int width, int height) {
    if (view)
        view_track_rect(view, &view->current_model, &view->current_model, 4, -1, symmetric, keep_proportions,
                        width, height);
}

void view_track_new_ellipse(ViewRecord* view, int symmetric, int keep_proportions, int width, int height) {
    if (view)
        view_track_ellipse(view, &view->current_model, &view->current_model, 4, -1, symmetric, keep_proportions,
                           width, height);
}

void view_track_new_round_rect(ViewRecord* view, int symmetric, int keep_proportions, int width, int height) {
    if (view)
        view_track_round_rect(view, &view->current_model, &view->current_model, 4, -1, symmetric,
                              keep_proportions, width, height);
}

void view_track_cross(ViewRecord* view) {
    if (!view) return;
    // The cross borrows the rectangle's start and then swaps the kind. The one drawn here stays at
    // the press point during the drag until view_track_end removes it; the cross that follows the
    // mouse is drawn separately.
    view_track_rect(view, &view->current_model, &view->current_model, -1, 0, 0, 0, 0, 0);
    view->tracking_kind = VIEW_TRACK_CROSS;
    draw_cross(view, view->first);
}

void view_track_new_polyline(ViewRecord* view, int closed, int link) {
    if (!view) return;
    // The view owns the points of a new polyline: the last drawing's list goes now.
    list_clear(&view->points);
    if (!list_init(&view->points, sizeof(Point), 2, 2)) return;
    // Two equal points make the first segment: point 0 stays where the press was and point 1
    // follows the mouse.
    if (!list_append(&view->points, &view->current_model) || !list_append(&view->points, &view->current_model)) {
        list_clear(&view->points);
        return;
    }
    view_track_polyline(view, &view->points, 1, -1, closed, link);
}

void view_track_add_point(ViewRecord* view) {
    if (!view || !view->tracking || view->tracking_kind != VIEW_TRACK_POLYLINE) return;
    List* list = view->point_list;
    const int count = list_count(list);
    const Point* p = list_points(list);
    if (!p || count == 0) return;
    const Point at = view->current_model;
    if (p[count - 1].x == at.x && p[count - 1].y == at.y) return;
    if (!list_append(list, &at)) return;
    view->first = view->second = at;
    ++view->point_index;
    // The flag makes view_track_end wipe the outline even if no step has been taken since the
    // start.
    view->point_added = 1;
    Point* points = list_points(list);  // the append may have moved them
    const int n = list_count(list);
    if (view->constraint == 3) {
        view_square_last_segment(points, n);
        if (view->point_index >= 0 && view->point_index < n) view->first = points[view->point_index];
    }
    // The new segment is drawn at once so that the screen matches the list; the next wipe inverts
    // every segment and would otherwise leave this one behind.
    vp_xor_line(&view->viewport, &points[n - 2], &view->first);
}

void view_track_end(ViewRecord* view) {
    if (!view || !view->tracking) return;
    // Tracking ends before the release, so a call that arrives while the mouse is being released
    // finds nothing left to do.
    view->tracking = 0;
    win_release_mouse();
    if (view->symmetric) view_draw_centre_handle(view, &view->initial_first, &view->initial_second);
    if (view->tracking_kind == VIEW_TRACK_CROSS) draw_cross(view, view->press_model);
    if (view->point_added || view->move_count > 1) view_draw_feedback(view);
    view->constraint = 0;
    if (view->link) {
        view->link = 0;
        view->current = nullptr;
    }
    view->new_polyline = 0;
}

void view_draw_feedback(ViewRecord* view) {
    if (!view) return;
    Viewport* vp = &view->viewport;
    // The centre travels with the outline when the whole shape is dragged; otherwise it holds
    // still and the handle drawn at the start remains right.
    if (view->symmetric && view->segment_index >= 0) view_draw_centre_handle(view, &view->first, &view->second);
    const int kind = view->tracking_kind;
    if (kind == VIEW_TRACK_LINE) {
        vp_xor_line(vp, &view->first, &view->second);
    } else if (is_rect_kind(kind)) {
        Rect r{};
        geom_rect_from_points(&r, &view->first, &view->second);
        if (kind == VIEW_TRACK_RECT)
            vp_xor_frame(vp, &r);
        else if (kind == VIEW_TRACK_ELLIPSE)
            vp_xor_ellipse(vp, &r);
        else
            vp_xor_round_rect(vp, &r);
    } else if (kind == VIEW_TRACK_CROSS) {
        draw_cross(view, view->first);
    } else if (kind == VIEW_TRACK_POLYLINE) {
        const Point* p = list_points(view->point_list);
        const int n = list_count(view->point_list);
        for (int i = 1; p && i < n; ++i) vp_xor_line(vp, &p[i - 1], &p[i]);
    }
}

void view_advance_feedback(ViewRecord* view) {
    if (!view) return;
    const int kind = view->tracking_kind;
    if (kind == VIEW_TRACK_LINE) {
        advance_line(view);
    } else if (is_rect_kind(kind)) {
        advance_rect(view);
    } else if (kind == VIEW_TRACK_CROSS) {
        view->first.x += view->current_model.x - view->previous_model.x;
        view->first.y += view->current_model.y - view->previous_model.y;
    } else if (kind == VIEW_TRACK_POLYLINE) {
        advance_polyline(view);
    }
}

void view_track_step(ViewRecord* view) {
    if (!view || !view->tracking) return;
    if (view->move_count > 1) view_draw_feedback(view);
    ++view->move_count;
    view_advance_feedback(view);
}

void view_draw_centre_handle(ViewRecord* view, const Point* a, const Point* b) {
    if (!view || !a || !b) return;
    const Point centre = midpoint(*a, *b);
    vp_draw_handle(&view->viewport, &centre, 1);
}

void view_square_last_segment(Point* points, int count) {
    if (!points || count < 2) return;
    const Point& p = points[count - 2];
    Point& q = points[count - 1];
    // The smaller difference is dropped: after (0, 0), a last point (40, 10) becomes (40, 0), and
    // equal differences make the segment vertical.
    if (std::abs(q.y - p.y) < std::abs(q.x - p.x))
        q.y = p.y;
    else
        q.x = p.x;
}

void view_keep_orthogonal(Point* points, int count, int index, const Point* old) {
    if (!points || !old || index < 0 || index >= count || count < 2) return;
    Point* p = points;
    const int i = index, n = count;
    auto square = [](Point& moving, const Point& other) {
        if (std::abs(other.y - moving.y) < std::abs(other.x - moving.x))
            moving.y = other.y;
        else
            moving.x = other.x;
    };
    if (i == 0) {
        square(p[0], p[1]);
        return;
    }
    if (i == n - 1) {
        square(p[i], p[i - 1]);
        return;
    }
    // The segment before the point, then the one after it: an inner neighbour follows the point,
    // an end of the polyline stays and the point gives way instead.
    if (i == 1) {
        // Take (0, 0), (50, 0), (50, 80), (120, 80) with point 1 moved from (50, 0) to (60, 10).
        // Its segment to the fixed start was horizontal, so its y goes back to 0; the segment
        // after it was vertical, so point 2 gets x 60. The result is (0, 0), (60, 0), (60, 80),
        // (120, 80).
        if (old->x == p[0].x)
            p[i].x = p[0].x;
        else
            p[i].y = p[0].y;
    } else {
        if (old->x == p[i - 1].x)
            p[i - 1].x = p[i].x;
        else
            p[i - 1].y = p[i].y;
    }
    // With three points the middle one touches both ends and gives way twice, so a right-angled
    // corner returns to its old place.
    if (i == n - 2) {
        if (old->x == p[i + 1].x)
            p[i].x = p[i + 1].x;
        else
            p[i].y = p[i + 1].y;
    } else {
        if (old->x == p[i + 1].x)
            p[i + 1].x = p[i].x;
        else
            p[i + 1].y = p[i].y;
    }
}
