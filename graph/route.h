// Right-angle routing of links and polylines, and the small operations on point lists.
//
// A routed line is rebuilt from horizontal and vertical segments after every change of its points
// or of its end symbols; a link from a symbol to itself is laid around the symbol as a loop. The
// routing works on the point list in place and never moves the two end points of a path that is
// not a self loop. Coordinates are model units with y upward; halves are taken by shifting the sum
// right by one bit (rounding toward minus infinity) in 64 bits, so no coordinate pair overflows.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "framework/draw/rect.h"
#include "platform/types.h"

struct Symbol;

// The half of a + b, rounded toward minus infinity, without overflow.
inline int route_half(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(a) + b) >> 1); }

// The routing word of open point-list symbols (the other bits are in poly.h).
inline constexpr std::uint32_t ROUTE_RIGHT_ANGLES = 0x0001;
inline constexpr std::uint32_t ROUTE_ANY = 0x0003;  // either bit switches routing on

// poly_update_decorations (poly.h), which ends every change of an open point list, routes it here
// when its routing word asks for it, then places its line ends and labels again.

// 1 when the list was handled; 0 for a null list, no storage or fewer than 2 points.
int route_link_polyline(List* points, int link, int self, int start_pinned, int end_pinned, const Rect* source,
                        const Rect* target);
// Lays out a link from a symbol to itself beside (side), above or below (above_below) or, with
// neither, around a corner of the rect, on the side where the middle point lies.
void route_self_loop(List* points, int side, int above_below, const Rect* rect, const Point* middle);
// Removes repeated points and points where the path turns back on itself; 1 when one was removed.
int route_simplify_polyline(List* points);
// Where the segment crosses the border of the rect; 1 and the crossing in out, else 0.
int route_exit_point(const Rect* rect, const Rect* segment, Point* out);

// ---- Point lists (ptlist_new is with the group's child lists) ----
List* ptlist_clone(const List* points);  // the caller destroys it (list_destroy)
int ptlist_copy(List* destination, const List* source);
int ptlist_get(const List* points, int index, Point* out);
int ptlist_reverse(Point* points, int count);
int ptlist_reverse_list(List* points);
HGLOBAL ptlist_to_global(const List* points);  // consecutive x, y pairs; 0 for an empty list
