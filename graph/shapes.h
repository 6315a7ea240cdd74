// The base symbol methods (what a class made by symclass_init_defaults starts with) and the basic
// shapes built on them: the line "Ligne" (1), and the text-bearing boxes "Rectangle" (2),
// "Ellipse" (3) and "Ovale" (4).
//
// A base symbol is a rectangle in model units, drawn filled with its pen and brush, hit 75 units
// inside its bounds or on one of eight handles, moved and transformed by its bounds. A line runs
// from the first corner of its bounds to the second (its bounds are not normalised).
#pragma once

#include <cstdint>

#include "framework/draw/matrix.h"
#include "graph/symbol.h"
#include "graph/text.h"

struct SymbolOps;
struct Viewport;

struct LineSymbol {
    Symbol header;
    std::uint32_t routing;  // routing bits, 0 when created
};

struct OvalSymbol {
    TextSymbol text;
    std::int32_t corner_width;  // of the rounded corners, model units
    std::int32_t corner_height;
};

inline constexpr int SYM_BODY_INSET = 75;        // a box body is hit this far inside its bounds
inline constexpr int LINE_FRAME_SLACK = 300;     // a line's marks are redrawn this near an update
inline constexpr int ELLIPSE_DOCK_MARGIN = 37;   // the docking ellipse is this much larger

// ---- Creators ----
// A symbol of a text-bearing class with its text fields cleared: no text, no font.
Symbol* sym_create_text_bearing(std::int32_t type_id, const Rect* rect, int alignment);
Symbol* line_create(const Point* from, const Point* to);
Symbol* rect_create(const Rect* rect);
Symbol* ellipse_create(const Rect* rect);
Symbol* oval_create(const Rect* rect, int corner_width, int corner_height);

// ---- Base methods ----
void sym_release_tools(Symbol* symbol);  // pen and brush released and cleared
int sym_destroy_default(Symbol* symbol);
int sym_destroy_member(Symbol* symbol);
void sym_show_default(Viewport* vp, Symbol* symbol);
void sym_hide_default(Viewport* vp, Symbol* symbol);
void sym_draw_in_rect_default(Viewport* vp, Symbol* symbol, const Rect* rect);
void sym_draw_selection_frame_default(Viewport* vp, Symbol* symbol, const Rect* rect);
void sym_invalidate_default(Viewport* vp, Symbol* symbol);
void sym_draw_handles_default(Viewport* vp, Symbol* symbol);
void sym_get_bounds_default(Symbol* symbol, Rect* out);
int sym_hit_test_default(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles);
int sym_hit_test_body(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles);
int sym_meets_rect_default(Viewport* vp, Symbol* symbol, const Rect* rect);
void sym_move_default(Viewport* vp, Symbol* symbol, int dx, int dy, int redraw);
void sym_transform_default(Viewport* vp, Symbol* symbol, const Matrix* matrix, int redraw);
void sym_transform_by_centre(Viewport* vp, Symbol* symbol, const Matrix* matrix, int redraw);
void sym_rotate_default(Viewport* vp, Symbol* symbol, const Point* centre, float degrees, int redraw);
void box_draw_rect(Viewport* vp, Symbol* symbol);
void sym_select_own_pen(Viewport* vp, Symbol* symbol);
int sym_set_pen_default(Viewport* vp, Symbol* symbol, std::uintptr_t value, int component, int redraw);
int sym_set_brush_default(Viewport* vp, Symbol* symbol, HBRUSH brush, int redraw);
int sym_set_font_default(Viewport* vp, Symbol* symbol, HFONT font, int redraw);
void sym_set_text_color_default(Viewport* vp, Symbol* symbol, Colour colour, int redraw);
HFONT sym_get_font_default(Symbol* symbol);
void sym_fit_to_text_default(Viewport* vp, Symbol* symbol, int flag);
int sym_outline_point_default(Symbol* symbol, const Rect* segment, Point* out);
int sym_copy_attributes(Symbol* destination, const Symbol* source);
Symbol* sym_clone_simple(void* context, Symbol* symbol, Symbol* new_source, Symbol* new_target, int flag);
// The 33 base methods into a class record.
void sym_base_ops(SymbolOps* ops);
// Selects the symbol's pen and brush (the stock black ones in the all-black pass).
void sym_select_tools(Viewport* vp, const Symbol* symbol);

// ---- Lines ----
void line_draw(Viewport* vp, Symbol* line);
void line_draw_handles(Viewport* vp, Symbol* line);
void line_draw_selection_frame(Viewport* vp, Symbol* line, const Rect* rect);
int line_hit_test(Viewport* vp, Symbol* line, const Point* point, int* handle, int* part, int handles);
int line_meets_rect(int flag, Symbol* line, const Rect* rect);
void line_class_ops(SymbolOps* ops);

// ---- Boxes ----
void box_draw_ellipse(Viewport* vp, Symbol* box);
void box_draw_oval(Viewport* vp, Symbol* oval);
int ellipse_hit_test(Viewport* vp, Symbol* box, const Point* point, int* handle, int* part, int handles);
int ellipse_outline_point(Symbol* box, const Rect* segment, Point* out);
int ellipse_contains_point(const Rect* rect, const Point* point);
int ellipse_segment_intersection(const Rect* rect, const Rect* segment, Point* out);
