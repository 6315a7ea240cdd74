// Stand-ins for pending_gclip.h, used until the real operations are linked in.
#include "graph/pending_gclip.h"

__attribute__((weak)) int ged_delete_selection(HWND, GraphWindowRecord*, int, int, int) { return 0; }
