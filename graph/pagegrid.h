// The page grid of a view: a lattice of lines one printable page apart, centred on the model
// origin, at the view's print scale. The view paints it under the symbols while ShowGrid is on;
// the editor snaps rectangles to whole pages with it and finds the page under a point.
//
// Vertical lines lie at the cell's left side and every page width further left, and at its right
// side and every page width further right (likewise horizontally); the cell's own sides are one
// step less one unit apart.
#pragma once

#include "framework/draw/rect.h"

struct ViewRecord;

inline constexpr int GRID_REACH = 360000;  // the view's scrolling range, either way

void view_init_page_grid(ViewRecord* view);
void view_page_grid_extent(Rect* out, const Rect* cell);
void view_draw_page_grid(ViewRecord* view, const Rect* paint);
void view_show_grid(ViewRecord* view, int flag);
int view_snap_rect(Rect* out, ViewRecord* view, Rect* rect);
int view_page_cell_at(Rect* out, ViewRecord* view, const Point* point);
