// Rectangles, points and clipping: small, allocation-free operations on Rect and Point.
//
// A rectangle is never assumed to be normalised: left and right are the smaller and larger x,
// bottom and top the smaller and larger y (top is the larger y, as in model coordinates with y
// upward; on a device with y downward the same name gives the edge lower on the screen). Sizes are
// counted inclusively: a rectangle from x0 = 0 to x1 = 9 is 10 wide.
//
// Every operation accepts null pointers: it then does nothing and answers 0 (or leaves the output
// unchanged). An output may be the same record as an input.
//
// A segment is passed as a Rect: first end (x0, y0), second end (x1, y1). The last point found by a
// successful segment intersection is kept program-wide (geom_last_intersection).
#pragma once

#include <cstdint>

struct Rect {
    std::int32_t x0;
    std::int32_t y0;
    std::int32_t x1;
    std::int32_t y1;
};

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Selection handles of a rectangle: 0 top-left, 1 top centre, 2 top-right, 3 right middle,
// 4 bottom-right, 5 bottom centre, 6 bottom-left, 7 left middle, 8 the whole rectangle (move).
inline constexpr int GEOM_HANDLE_MOVE = 8;
inline constexpr int GEOM_HANDLE_COUNT = 9;

// ---- Construction and copies (1, or 0 for a null pointer) ----
int geom_rect_set(Rect* out, int x0, int y0, int x1, int y1);
int geom_rect_copy(Rect* out, const Rect* r);
int geom_rect_assign(Rect* out, const Rect* r);
int geom_rect_to_points(Point* first, Point* second, const Rect* r);
int geom_rect_from_points(Rect* out, const Point* first, const Point* second);
int geom_point_copy(Point* out, const Point* p);
// The point kept in the third and fourth 32-bit words of a record (x, then y), and its storing.
int geom_point_of(Point* out, const void* record);
int geom_point_store(void* record, const Point* p);
int geom_rect_clear(Rect* r);
int geom_rect_swap_x(Rect* r);
int geom_rect_swap_y(Rect* r);

// ---- Sides, centre and size (a null rect answers 0) ----
int geom_rect_left(const Rect* r);
int geom_rect_right(const Rect* r);
int geom_rect_bottom(const Rect* r);
int geom_rect_top(const Rect* r);
// Set the side that currently is the left (right, top, bottom) one.
int geom_rect_set_left(Rect* r, int value);
int geom_rect_set_right(Rect* r, int value);
int geom_rect_set_top(Rect* r, int value);
int geom_rect_set_bottom(Rect* r, int value);
// ((x0 + x1) >> 1, (y0 + y1) >> 1): halving rounds toward minus infinity.
int geom_rect_centre(Point* out, const Rect* r);
// Moves the rectangle so that its centre (halving toward zero) is the point.
int geom_rect_centre_on(Rect* r, const Point* p);
// |x1 - x0| + 1 and |y1 - y0| + 1.
int geom_rect_width(const Rect* r);
int geom_rect_height(const Rect* r);
// d + 1 for d = x1 - x0 >= 0, d - 1 for d < 0 (never 0); the same on y.
int geom_rect_signed_width(const Rect* r);
int geom_rect_signed_height(const Rect* r);
// Inclusive width (height) |value| about the centre, keeping the orientation.
int geom_rect_set_width(Rect* r, int width);
int geom_rect_set_height(Rect* r, int height);
// x0 -= dx, y0 -= dy, x1 += dx, y1 += dy.
int geom_rect_inflate(Rect* r, int dx, int dy);
int geom_rect_offset(Rect* r, int dx, int dy);
int geom_rect_normalize(Rect* r);
int geom_abs(int v);
// Nearest integer, halves away from zero.
int geom_round(double v);

// ---- Tests and combinations ----
// 1 for a null rect or when both corners are the same point (a line is not empty).
int geom_rect_is_empty(const Rect* r);
int geom_rect_equal(const Rect* a, const Rect* b);
// An empty a gives b, else an empty b gives a, else the normalised bounding rectangle. Answers 0
// for a null argument, otherwise whether the result is empty.
int geom_rect_union(Rect* out, const Rect* a, const Rect* b);
// 1 with the normalised common part (touching rectangles give a zero-width strip); otherwise 0
// and out all zeros.
int geom_rect_intersect(Rect* out, const Rect* a, const Rect* b);
int geom_rects_meet(const Rect* a, const Rect* b);
// Borders count as inside.
int geom_rect_contains_point(const Rect* r, const Point* p);
int geom_rect_contains_rect(const Rect* outer, const Rect* inner);

// ---- Handles and dragging ----
// The handle's position; any handle other than 0..7 gives the centre.
int geom_handle_point(Point* out, const Rect* r, int handle);
// New corners while a handle is dragged from start to current. The caller presets out_first and
// out_second with the rectangle's corners; only coordinates that change are written. Answers 1,
// or 0 for a null point argument or a handle outside 0..8.
int geom_handle_drag(Point* out_first, Point* out_second, const Point* first, const Point* second, int handle,
                     const Point* start, const Point* current, int symmetric, int keep_proportions,
                     int initial_width, int initial_height);

// ---- Segments ----
// 1 when the segments meet (short slants of up to 5 units count as vertical or horizontal, and the
// crossing may lie up to 5 units beyond either segment); the point goes to out (when given) and
// becomes the last intersection.
int geom_segment_intersection(const Rect* a, const Rect* b, Point* out);
int geom_last_intersection(Point* out);
// The rectangle must be normalised. 1 when the segment has an end strictly inside or crosses a side.
int geom_segment_meets_rect(const Rect* segment, const Rect* r);
// 1 when the segment crosses the rectangle's border; the crossing is then the last intersection.
int geom_segment_exit_point(const Rect* segment, const Rect* r);
