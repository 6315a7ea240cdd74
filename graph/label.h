// Line labels: the three short texts an open polyline or a link carries near its start, near its
// end and at its middle (a reference's role names and cardinality, say).
//
// A label is a text symbol owned by its line and in no graph. The line places it again after every
// change of its points: centred on a point a third (a quarter on a single segment) of the way along
// the first or last segment, or on the middle, and moved beside the line where it would cover the
// line's end or lie on a flat segment.
#pragma once

#include "graph/symbol.h"
#include "platform/types.h"

struct Viewport;

inline constexpr int LABEL_TEXT_FLAGS = 0x0C22;  // centred both ways, no clipping, opaque

int linelabel_set_start(Viewport* vp, Symbol* line, const char* text, HFONT font);
int linelabel_set_end(Viewport* vp, Symbol* line, const char* text, HFONT font);
int linelabel_set_middle(Viewport* vp, Symbol* line, const char* text, HFONT font);
int linelabel_remove_start(Symbol* line);
int linelabel_remove_end(Symbol* line);
int linelabel_remove_middle(Symbol* line);
int linelabel_hide_start(Symbol* line);
int linelabel_hide_end(Symbol* line);
int linelabel_hide_middle(Symbol* line);
int linelabel_show_start(Symbol* line);
int linelabel_show_end(Symbol* line);
int linelabel_show_middle(Symbol* line);
int linelabel_place_start(Symbol* line, Symbol* label);
int linelabel_place_end(Symbol* line, Symbol* label);
int linelabel_place_middle(Symbol* line, Symbol* label);
