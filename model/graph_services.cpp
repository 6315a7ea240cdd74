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

Symbol* gsvc_synonym_head(Symbol* symbol) {
    return symbol && g_services.synonym_head ? g_services.synonym_head(symbol) : nullptr;
}

int gsvc_synonym_count(Symbol* symbol, int include_deleted) {
    return symbol && g_services.synonym_count ? g_services.synonym_count(symbol, include_deleted) : 0;
}

int gsvc_synonym_has_visible_members(Symbol* head) {
    return head && g_services.synonym_has_visible_members ? g_services.synonym_has_visible_members(head) : 0;
}

Symbol* gsvc_synonym_create(GraphWindowRecord* record, Symbol* symbol, const Rect* rect) {
    return symbol && g_services.synonym_create ? g_services.synonym_create(record, symbol, rect) : nullptr;
}

void gsvc_synonym_unlink(Symbol* symbol) {
    if (symbol && g_services.synonym_unlink) g_services.synonym_unlink(symbol);
}

void gsvc_synonym_dissolve(Viewport* vp, Graph* graph, Symbol* head) {
    if (head && g_services.synonym_dissolve) g_services.synonym_dissolve(vp, graph, head);
}

void gsvc_synonym_select_members(Viewport* vp, Symbol* head) {
    if (head && g_services.synonym_select_members) g_services.synonym_select_members(vp, head);
}

void gsvc_synonym_show_members(Viewport* vp, Symbol* symbol) {
    if (symbol && g_services.synonym_show_members) g_services.synonym_show_members(vp, symbol);
}

void gsvc_synonym_hide_members(Viewport* vp, Symbol* symbol) {
    if (symbol && g_services.synonym_hide_members) g_services.synonym_hide_members(vp, symbol);
}

void gsvc_synonym_redraw_members(Viewport* vp, Symbol* symbol, int include_head) {
    if (symbol && g_services.synonym_redraw_members) g_services.synonym_redraw_members(vp, symbol, include_head);
}

void gsvc_synonym_fit_members_to_text(Viewport* vp, Symbol* head, int flag) {
    if (head && g_services.synonym_fit_members_to_text) g_services.synonym_fit_members_to_text(vp, head, flag);
}
