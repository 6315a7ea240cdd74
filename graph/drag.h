// Rubber-band drags in a graph view.
//
// The owner of a view starts tracking with one of the operations below when a press begins an
// edit; from then on every move with the left button held erases the feedback, recomputes it for
// the new mouse point and draws it again, all in inverting mode so that a second drawing erases
// the first. The geometry is kept in model units in the view's record (first and second point, or
// the point list of a polyline); the owner reads it after view_track_end and applies the edit.
// Every operation does nothing for a null record or a null required point or list.
#pragma once

#include "framework/base/list.h"
#include "framework/draw/rect.h"

struct ViewRecord;

enum ViewTrackKind : std::int16_t {
    VIEW_TRACK_MOVE = 1,
    VIEW_TRACK_LINE = 2,
    VIEW_TRACK_RECT = 3,
    VIEW_TRACK_ELLIPSE = 4,
    VIEW_TRACK_ROUND_RECT = 5,
    VIEW_TRACK_CROSS = 7,
    VIEW_TRACK_POLYLINE = 8,
};

inline constexpr int VIEW_CROSS_REACH = 5120;  // model units of the cross-hair to each side

// Constraint 3 (orthogonal) when bit 0 or bit 1 of the line style is set, else 0.
void view_set_drag_constraint(ViewRecord* view, unsigned line_style);

void view_track_move_at(ViewRecord* view, const Point* point);
void view_track_move(ViewRecord* view);
void view_track_line(ViewRecord* view, const Point* first, const Point* second, int point_index, int segment_index,
                     int symmetric);
// handle 0..7 clockwise from the top-left corner; segment index 0 or more moves the whole shape.
void view_track_rect(ViewRecord* view, const Point* first, const Point* second, int handle, int segment_index,
                     int symmetric, int keep_proportions, int reference_width, int reference_height);
void view_track_ellipse(ViewRecord* view, const Point* first, const Point* second, int handle, int segment_index,
                        int symmetric, int keep_proportions, int reference_width, int reference_height);
void view_track_round_rect(ViewRecord* view, const Point* first, const Point* second, int handle,
                           int segment_index, int symmetric, int keep_proportions, int reference_width,
                           int reference_height);
// The list (of Point) stays the caller's and is edited in place.
void view_track_polyline(ViewRecord* view, List* points, int point_index, int segment_index, int closed, int link);

// Tracks a copy of the points (a symbol's own, left untouched) in the view's own list, as a new
// polyline's: the owner reads the edited copy after the drag, and the copy goes with the view's
// next polyline drag or with the view, whichever way the drag ended.
void view_track_polyline_copy(ViewRecord* view, const List* points, int point_index, int segment_index, int closed,
                              int link);

// New shapes drawn from the current model point.
void view_track_new_line(ViewRecord* view, int symmetric);
void view_track_new_rect(ViewRecord* view, int symmetric, int keep_proportions, int reference_width,
                         int reference_height);
void view_track_new_ellipse(ViewRecord* view, int symmetric, int keep_proportions, int reference_width,
                            int reference_height);
void view_track_new_round_rect(ViewRecord* view, int symmetric, int keep_proportions, int reference_width,
                               int reference_height);
void view_track_cross(ViewRecord* view);
// The points go into the view's own list (view->points, reached as view->point_list); it is
// emptied at the next new polyline or tracked copy and when the view is destroyed.
void view_track_new_polyline(ViewRecord* view, int closed, int link);
void view_track_add_point(ViewRecord* view);
void view_track_end(ViewRecord* view);

void view_draw_feedback(ViewRecord* view);
void view_advance_feedback(ViewRecord* view);
void view_draw_centre_handle(ViewRecord* view, const Point* a, const Point* b);
// One move while tracking, before the auto-scroll: erase (after the first move), count, advance.
void view_track_step(ViewRecord* view);

void view_square_last_segment(Point* points, int count);
void view_keep_orthogonal(Point* points, int count, int index, const Point* old);
