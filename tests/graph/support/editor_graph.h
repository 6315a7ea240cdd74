// Attaching a graph to a headless editor window, as a host does after creating the window.
#pragma once

#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/view.h"

// A new graph shown in the window; with a root window, the graph is one of that model's graphs
// (attached to the root graph). The caller destroys it.
inline Graph* ged_show_new_graph(GraphWindowRecord* record, GraphWindowRecord* root = nullptr) {
    Graph* g = graph::graph_create(0);
    if (!g) return nullptr;
    if (root) {
        graph_attach(root->graph, g);
        record->root = root;
    }
    record->graph = g;
    record->view->graph = graph_symbol(g);
    g->window_record = record;
    g->root_window_record = record->root;
    return g;
}
