// Operations of the editor's deletion and link-end code that the tools call.
#pragma once

#include "framework/draw/rect.h"
#include "platform/types.h"

struct GraphWindowRecord;
struct Symbol;

int ged_delete_selection(HWND window, GraphWindowRecord* record, int ask, int do_delete, int batch);
int ged_ask_delete_mode(HWND window, GraphWindowRecord* record, int from_command, int* mode);
int ged_selection_has_objects(Symbol* group, int selected_only);
int ged_reconnect_link_end(GraphWindowRecord* record, Symbol* link, Symbol* end, Point* point, int source_end,
                           int redraw);
