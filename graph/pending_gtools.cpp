// Weak stand-ins until the deletion and link-end operations are linked in.
#include "graph/pending_gtools.h"

__attribute__((weak)) int ged_delete_selection(HWND, GraphWindowRecord*, int, int, int) { return 0; }
__attribute__((weak)) int ged_ask_delete_mode(HWND, GraphWindowRecord*, int, int* mode) {
    if (mode) *mode = 1;
    return 1;
}
__attribute__((weak)) int ged_selection_has_objects(Symbol*, int) { return 0; }
__attribute__((weak)) int ged_reconnect_link_end(GraphWindowRecord*, Symbol*, Symbol*, Point*, int, int) { return 0; }
