// Screenshots of a graph view with a table of four columns (one widened by dragging its border),
// a synonym chain of three symbols of one object with their numbered names and a link handed
// from a deleted synonym to the head, and a title block read from its model, with its shadow.
// Usage: shots_graph_tables <output folder>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/window/wclass.h"
#include "graph/edwin_access.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/synonym.h"
#include "graph/table.h"
#include "graph/text.h"
#include "graph/titleblock.h"
#include "graph/support/host_class.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "model/object.h"
#include "resources/resources.h"
#include "shots/graph_host.h"
#include "shots/shot.h"

// The editor window as the title block and the synonyms see it.
struct GraphWindowRecord {
    HWND window;
    Model* model;
    ViewRecord* view;
    Graph* graph;
};

namespace {

constexpr char kHostClass[] = "GraphTablesHost";
constexpr std::int32_t kEntityClass = 40;
GraphWindowRecord g_record{};
Model g_model{};

void style(Symbol* s, Colour line, Colour fill, int width = 0) {
    HPEN p = gdi_pen_get(GDI_STYLE_SOLID, line, width);
    HBRUSH b = gdi_brush_get(GDI_STYLE_SOLID, fill, 0);
    sym_set_pen(nullptr, s, p, 0, 0);
    sym_set_brush(nullptr, s, b, 0);
    gdi_pen_release(p);
    gdi_brush_release(b);
}

// The symbol's name with its number in the chain, as a text inside it.
void label(Graph* graph, Symbol* s) {
    char name[SYM_NAME_MAX] = "CUSTOMER";
    synonym_label_suffix(name, s);
    Symbol* text = graph::textsym_create(&s->bounds, name, 0, TEXT_ALIGN_CENTRED);
    graph::graph_add_symbol(graph, text);
}

void build(Graph* graph, Viewport* vp) {
    // A table of four columns; the second is widened by dragging its right border.
    const Rect tr{-26000, 4000, 0, 15000};
    Symbol* table = tablesym_create(vp, &tr, nullptr, 0, 0);
    const char* titles[] = {"ID", "NAME", "CITY", "COUNTRY"};
    for (const char* t : titles) tablesym_append_column(table, t, 5000);
    tablesym_resize_column(table, 1, 2000, 1);
    style(table, 0x003080, 0xFFFFFF, 2);
    graph::graph_add_symbol(graph, table);

    // A synonym chain: the head and two synonyms of one object, the middle one deleted.
    const Rect er{4000, 11000, 12000, 15000};
    Symbol* head = sym_create(kEntityClass, &er);
    style(head, 0x008000, 0xE0FFE0);
    graph::graph_add_symbol(graph, head);
    Symbol* members[2] = {};
    for (int i = 0; i < 2; ++i) {
        Symbol* from = i ? members[0] : head;
        const Rect r{from->bounds.x0 + 6000, from->bounds.y0 - 5000, from->bounds.x1 + 6000, from->bounds.y1 - 5000};
        members[i] = synonym_create(&g_record, head, &r);
        graph::graph_add_symbol(graph, members[i]);
    }
    const Rect other{4000, -1000, 12000, 3000};
    Symbol* order = rect_create(&other);
    textsym_set_text(order, "ORDER");
    style(order, 0x800000, 0xFFE8E0);
    graph::graph_add_symbol(graph, order);
    const Point route[] = {{18000, 6000}, {8000, 3000}};
    Symbol* link = link_create(members[0], order, route, 2);
    style(link, 0xC00000, 0xFFFFFF, 2);
    graph_add_link(graph, link);
    // Deleting the first synonym hands its link to the head.
    sym_delete_reversibly(vp, members[0], 0);
    for (Symbol* s : {head, members[1]}) label(graph, s);

    // The title block of the model.
    std::strcpy(g_model.label, "Gestion commerciale");
    std::strcpy(g_model.project_name, "Ventes 1996");
    std::strcpy(g_model.name, "CLIENTS");
    std::strcpy(g_model.author, "M. Dupont");
    std::strcpy(g_model.version, "2.1");
    g_model.modified = 851990400;  // 1996-12-31
    const Rect br{-26000, -14000, -26000, -14000};
    Symbol* block = titlesym_create(&g_record, &br);
    titlesym_natural_size(vp, block, &block->bounds);
    geom_rect_offset(&block->bounds, -block->bounds.x0 - 26000, 0);
    style(block, 0x000000, 0xFFFFF0);
    sym_add_shadow(nullptr, block, 0);
    graph::graph_add_symbol(graph, block);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    shot::graph_start();
    register_host_class<kEntityClass>("Entite");
    const shot::GraphHost h = shot::graph_host(kHostClass, " Tables, synonyms and title block ");
    if (!h.view) return 1;
    const HWND host = h.window;
    ViewRecord* view = h.view;
    Graph* graph = h.graph;
    g_model.diagram = graph;
    g_record = {host, &g_model, view, graph};
    graph->window_record = &g_record;
    EditorWindowAccess access{};
    access.record_of = [](HWND w) { return w == g_record.window ? &g_record : nullptr; };
    access.graph_of = [](GraphWindowRecord* r) { return r->graph; };
    access.view_of = [](GraphWindowRecord* r) { return r->view; };
    access.model_of = [](GraphWindowRecord* r) { return r->model; };
    edwin_install(&access);

    view_begin_draw(view);
    build(graph, &view->viewport);
    view_end_draw(view);
    view_zoom_to_contents(view, graph_symbol(graph));
    graph::view_invalidate(view);
    bool ok = shot::shoot_and_report(host, out + "/graph_tables.png");
    view_set_zoom(view, VP_SCALE_ONE, nullptr, 1);
    const Point corner{-14000, -11000};
    view_set_origin(view, &corner);
    ok = shot::shoot_and_report(host, out + "/graph_titleblock_1to1.png") && ok;
    DestroyWindow(host);
    edwin_install(nullptr);
    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    return ok ? 0 : 1;
}
