// Graph printing, which the editor's print commands call.
#pragma once

#include "platform/types.h"

struct Graph;

int gprint_print_graph(HWND window, const char* document, Graph* graph, float print_scale, int selection_only);
