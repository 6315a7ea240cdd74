// Operations of the editor's clipboard, deletion, duplication, dialog, printing and palette
// modules that the editor's commands and input handlers call.
#pragma once

#include "graph/clip.h"
#include "graph/picfile.h"
#include "graph/prefdlg.h"
#include "platform/types.h"

struct EventRecord;
struct Graph;
struct GraphWindowRecord;


// Deleting, duplicating, synonyms.
int ged_delete_selection(HWND window, GraphWindowRecord* record, int ask, int do_delete, int batch);
int ged_duplicate_selection(HWND window, GraphWindowRecord* record);
int ged_create_synonyms(HWND window, GraphWindowRecord* record);

// Print scale and printing.
int gprint_print_graph(HWND window, const char* document, Graph* graph, float print_scale, int selection_only);

// The tool palette and the drawing tools' part of the right button.
void toolbox_reselect(HWND palette);
int toolbox_swap_previous(HWND palette);
// A right button-down while the view tracks a polyline, polygon or link under way: finishes the
// polyline or polygon, abandons the link.
int ged_tool_right_down(HWND window, EventRecord* event);
