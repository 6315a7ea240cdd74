// The graph editor's services, as installed by the graph editor.
#include "model/graph_services.h"

namespace {

GraphServices g_services{};

}  // namespace

void graph_services_install(const GraphServices* services) {
    g_services = services != nullptr ? *services : GraphServices{};
}

const GraphServices& graph_services() { return g_services; }

int gsvc_graph_is_modified(Graph* graph) {
    if (graph == nullptr || g_services.graph_is_modified == nullptr) return 0;
    return g_services.graph_is_modified(graph);
}

Graph* gsvc_graph_root(Graph* graph) {
    if (graph == nullptr || g_services.graph_root == nullptr) return graph;
    return g_services.graph_root(graph);
}

int gsvc_graph_detach(Graph* graph, Graph* submodel_graph) {
    if (graph == nullptr || submodel_graph == nullptr || g_services.graph_detach == nullptr) return 0;
    return g_services.graph_detach(graph, submodel_graph);
}

int gsvc_delete_object_symbol(Symbol* symbol) {
    if (symbol == nullptr || g_services.delete_object_symbol == nullptr) return 0;
    return g_services.delete_object_symbol(symbol);
}

int gsvc_graph_free(Graph* graph) {
    if (graph == nullptr || g_services.graph_free == nullptr) return 0;
    return g_services.graph_free(graph);
}
