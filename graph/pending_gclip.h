// Operations of the graph editor that the picture commands call and that are built elsewhere.
#pragma once

#include "platform/types.h"

struct GraphWindowRecord;

// Deletes the editor's selection (asking how when ask is set; drawn in a batch of the view when
// batch is set). 1, or 0 without a record or graph or when the user cancelled.
int ged_delete_selection(HWND window, GraphWindowRecord* record, int ask, int do_delete, int batch);
