// Line ends (class 19 "Fl\xE8che"): the arrowhead, circle, bar or combined mark at the start, at
// the end or in the middle of a polyline, a link or a two-point line.
//
// A line end owns no shape: it names one of 18 templates, whose shape (a small symbol built once
// for the program) is turned onto the line end whenever one is placed or drawn. The line end keeps
// an anchor (where the shape's tip lands) and a direction point (where its axis points, back along
// the line), both computed from its line's points again after every change of them.
#pragma once

#include <cstdint>

#include "framework/draw/matrix.h"
#include "graph/symbol.h"
#include "platform/types.h"

struct SymbolOps;
struct Viewport;

inline constexpr int LINEEND_TEMPLATES = 18;
inline constexpr std::int16_t LINEEND_MIDDLE = 0;
inline constexpr std::int16_t LINEEND_START = 1;
inline constexpr std::int16_t LINEEND_END = 2;

struct LineEndSymbol {
    Symbol header;
    Symbol* line;  // the line it belongs to; null until placed
    Point anchor;
    Point direction;
    std::int16_t template_index;  // 0-17
    std::int16_t position;        // LINEEND_*
};

// One entry of the template table, as it stands after the line end last oriented with it.
struct LineEndTemplate {
    Symbol* shape;  // null for an empty entry
    Point anchor;
    Point direction;
    Point extents[4];  // the line end's bounds are their box
};

// ---- On a line (an open point list) ----
int lineend_set_start(Symbol* line, int template_index);
int lineend_set_end(Symbol* line, int template_index);
int lineend_set_middle(Symbol* line, int template_index);
int lineend_remove_start(Symbol* line);
int lineend_remove_end(Symbol* line);
int lineend_remove_middle(Symbol* line);
// The template index + 1 (the graph tables' encoding), 0 for none.
int lineend_start_template(Symbol* line);
int lineend_end_template(Symbol* line);
int lineend_middle_template(Symbol* line);

// ---- Line ends ----
int lineend_build_templates();
const LineEndTemplate* lineend_template(int index);  // null outside 0-17
// A template index outside 0-17 (a damaged file) gives no line end.
Symbol* lineend_create(Symbol* line, int template_index, int position);
Symbol* lineend_copy(void* context, Symbol* line_end, Symbol* new_line, int ignored);
int lineend_place(Symbol* line, Symbol* line_end);
int lineend_orient_shape(Symbol* line_end, const Point* anchor, const Point* direction);
void lineend_update_bounds(Symbol* line_end);
int lineend_aim(Symbol* line_end, const Point* anchor, const Point* toward);

namespace graph {
// The shapes of the table are symbols: they go when the class table closes.
void lineend_free_templates();
}  // namespace graph

// ---- Class operations ----
int lineend_destroy(Symbol* line_end);
void lineend_draw(Viewport* vp, Symbol* line_end);
int lineend_set_pen(Viewport* vp, Symbol* line_end, std::uintptr_t value, int component, int redraw);
void lineend_get_bounds(Symbol* line_end, Rect* out);
void lineend_move_by(Viewport* vp, Symbol* line_end, int dx, int dy, int redraw);
void lineend_transform(Viewport* vp, Symbol* line_end, const Matrix* matrix, int redraw);
void lineend_class_ops(SymbolOps* ops);
