// Tidying the geometry of a diagram's selection: a symbol centred among the symbols it is linked
// to, links straightened into one segment, link ends put back on their symbols, lines and links
// made horizontal or vertical, and a two-point line turned into a polyline that can take bends.
//
// The window record is the graph editor's, handed on as the context of the end symbols' link
// start and end points.
#pragma once

#include "graph/symbol.h"

struct Viewport;

void graph_centre_on_neighbours(Viewport* vp, Graph* graph);
void graph_straighten_links(Viewport* vp, Graph* graph);
void link_reroute(void* record, Viewport* vp, Symbol* link, int force, int redraw);
void graph_reroute_links(void* record, Viewport* vp, Graph* graph, int selected_only, int force, int redraw);
void graph_make_horizontal(Viewport* vp, Graph* graph);
void graph_make_vertical(Viewport* vp, Graph* graph);
// The polyline that replaced the line, or the symbol given when it is no line or on failure.
Symbol* graph_line_to_polyline(Symbol* line, Graph* graph);
