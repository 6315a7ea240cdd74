/*
 * Gives gprint_print_graph a weak default returning 0, which a strong definition overrides at link
 * time.
 */
#include "graph/pending_gcmds.h"

__attribute__((weak)) int gprint_print_graph(HWND, const char*, Graph*, float, int) { return 0; }
