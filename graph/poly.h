// Polylines (class 7 "Polyligne"), open lines through a list of points, and polygons (class 8
// "Polygone"), closed filled outlines whose list ends with a copy of its first point. The polyline
// record is also the body of the link symbols.
//
// An open line carries up to six decorations, symbols of their own that belong to it and to no
// graph: a line end at its start and at its end, a mark in its middle, and a label at each of the
// three places. They are drawn, moved, transformed, formatted and destroyed with the line. The
// bounds field of the header is not kept for these classes: their bounds are always computed.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "framework/draw/matrix.h"
#include "graph/symbol.h"

struct SymbolOps;
struct Viewport;

// Bits of the routing word that the polylines read themselves.
inline constexpr std::uint32_t ROUTE_ROUNDED = 0x0002;    // corners drawn rounded
inline constexpr std::uint32_t ROUTE_FROZEN = 0x8000;     // decorations kept while a group moves

struct PolySymbol {
    Symbol header;
    List points;        // of Point, in drawing order
    List saved_points;  // the copy an undo of a point change keeps
    std::uint32_t routing;
    Symbol* start_end;  // line ends, owned
    Symbol* end_end;
    Symbol* middle_mark;
    Symbol* start_label;  // text labels, owned
    Symbol* end_label;
    Symbol* middle_label;
};

struct PolygonSymbol {
    Symbol header;
    List points;  // the last point repeats the first
    List saved_points;
};

inline constexpr int POLY_GROW_STEP = 2;
inline constexpr int POLY_FRAME_SLACK = 300;  // marks are redrawn this near an update, like lines

Symbol* poly_create_polyline(const Point* points, int count);
Symbol* poly_create_polygon(const Point* points, int count);
List* poly_points(Symbol* symbol);  // null unless the symbol holds a point list
List* poly_saved_points(Symbol* symbol);  // the copy kept for an undo, or null likewise
// The record of an open point-list symbol (a polyline or a link), or null: only they carry
// decorations and routing.
PolySymbol* poly_open(Symbol* symbol);
void poly_set_points(Symbol* symbol, const Point* points, int count);
void poly_set_coordinates(Viewport* vp, Symbol* symbol, int count, const Point* points, int redraw);
void poly_delete_point(Symbol* symbol, int index);
void poly_close(Symbol* symbol);
// Routes the line and places its decorations again after its points changed (route.h).
void poly_update_decorations(Symbol* symbol);

Symbol* poly_clone(void* context, Symbol* symbol, Symbol* new_source, Symbol* new_target, int flag);
void poly_before_destroy(Symbol* symbol);
void polygon_before_destroy(Symbol* symbol);
void poly_draw(Viewport* vp, Symbol* symbol);
void polygon_draw(Viewport* vp, Symbol* symbol);
void poly_get_bounds(Symbol* symbol, Rect* out);
int poly_hit_test(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles);
int polygon_hit_test(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles);
int poly_meets_rect(Viewport* vp, Symbol* symbol, const Rect* rect);
void poly_draw_selection_frame(Viewport* vp, Symbol* symbol, const Rect* rect);
void poly_draw_handles(Viewport* vp, Symbol* symbol);
void poly_move_by(Viewport* vp, Symbol* symbol, int dx, int dy, int redraw);
void poly_transform(Viewport* vp, Symbol* symbol, const Matrix* matrix, int redraw);
int poly_set_pen(Viewport* vp, Symbol* symbol, std::uintptr_t value, int component, int redraw);
int poly_set_brush(Viewport* vp, Symbol* symbol, HBRUSH brush, int redraw);
int poly_set_font(Viewport* vp, Symbol* symbol, HFONT font, int redraw);
void poly_set_text_color(Viewport* vp, Symbol* symbol, Colour colour, int redraw);
void polyline_class_ops(SymbolOps* ops);
void polygon_class_ops(SymbolOps* ops);
