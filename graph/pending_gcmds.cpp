// Weak stand-ins for the operations of pending_gcmds.h until their modules are linked in: each
// does nothing and answers 0.
#include "graph/pending_gcmds.h"

#define GCMDS_WEAK __attribute__((weak))

GCMDS_WEAK int ged_delete_selection(HWND, GraphWindowRecord*, int, int, int) { return 0; }
GCMDS_WEAK int ged_duplicate_selection(HWND, GraphWindowRecord*) { return 0; }
GCMDS_WEAK int ged_create_synonyms(HWND, GraphWindowRecord*) { return 0; }
GCMDS_WEAK int gprint_print_graph(HWND, const char*, Graph*, float, int) { return 0; }
GCMDS_WEAK void toolbox_reselect(HWND) {}
GCMDS_WEAK int toolbox_swap_previous(HWND) { return 0; }
GCMDS_WEAK int ged_tool_right_down(HWND, EventRecord*) { return 0; }
