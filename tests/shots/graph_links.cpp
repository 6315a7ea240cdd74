// Screenshots of links and line decorations in a graph view: boxes joined by links routed at right
// angles (one of them with rounded corners) with arrowheads and labels, a link from a box to
// itself, and polylines showing every line-end template at their ends and middles. The input script
// then drags a box (the host moves the box pressed to where the mouse is let go) and its links
// are routed again.
// Usage: shots_graph_links <output folder>
#include <cstdio>
#include <string>

#include "framework/draw/gdicache.h"
#include "framework/window/wclass.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/label.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/route.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/script/script.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "shots/shot.h"

namespace {

constexpr char kHostClass[] = "GraphLinksShotHost";
HWND g_view = 0;
Graph* g_graph = nullptr;
Symbol* g_pressed = nullptr;
Point g_pressed_at{};

// The owner of the view: a box pressed with the left button moves to where the button is let go.
int on_left_down(HWND, EventRecord* event) {
    ViewRecord* view = view_get_record(g_view);
    int handle = -1, part = -1;
    g_pressed = view ? graph_hit_test(&view->viewport, g_graph, &event->button.model, &handle, &part, 0) : nullptr;
    g_pressed_at = event->button.model;
    return 1;
}

int on_left_up(HWND, EventRecord* event) {
    ViewRecord* view = view_get_record(g_view);
    if (view && g_pressed) {
        view_begin_draw(view);
        sym_move_by(&view->viewport, g_pressed, event->button.model.x - g_pressed_at.x,
                    event->button.model.y - g_pressed_at.y, 1);
        view_end_draw(view);
    }
    g_pressed = nullptr;
    return 1;
}

HandlerTable* host_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = [](HWND w, EventRecord*) { return win_create_record(w, sizeof(WindowRecord)) ? 1 : 0; };
    table->on_left_down = on_left_down;
    table->on_left_up = on_left_up;
    return table;
}

void style(Symbol* s, Colour line, Colour fill, int width = 0) {
    HPEN p = gdi_pen_get(GDI_STYLE_SOLID, line, width);
    HBRUSH b = gdi_brush_get(GDI_STYLE_SOLID, fill, 0);
    sym_set_pen(nullptr, s, p, 0, 0);
    sym_set_brush(nullptr, s, b, 0);
    gdi_pen_release(p);
    gdi_brush_release(b);
}

Symbol* box(const char* name, int x0, int y0, int x1, int y1) {
    const Rect r{x0, y0, x1, y1};
    Symbol* s = rect_create(&r);
    textsym_set_text(s, name);
    style(s, 0x0000C0, 0xE0E8FF);
    graph::graph_add_symbol(g_graph, s);
    return s;
}

Symbol* link(Viewport* vp, Symbol* from, Symbol* to, std::uint32_t routing, const char* start, const char* end) {
    Rect a{}, b{};
    sym_get_bounds(from, &a);
    sym_get_bounds(to, &b);
    Point ends[2]{};
    geom_rect_centre(&ends[0], &a);
    geom_rect_centre(&ends[1], &b);
    Symbol* l = link_create(from, to, ends, 2);
    style(l, 0xC00000, 0xFFFFFF, 1);
    reinterpret_cast<PolySymbol*>(l)->routing = routing;
    lineend_set_end(l, 0);
    if (start) linelabel_set_start(vp, l, start, 0);
    if (end) linelabel_set_end(vp, l, end, 0);
    poly_update_decorations(l);
    graph_add_link(g_graph, l);
    return l;
}

void build(Viewport* vp) {
    Symbol* customer = box("CUSTOMER", -26000, 8000, -16000, 13000);
    Symbol* order = box("ORDER", -6000, 12000, 4000, 17000);
    Symbol* line = box("ORDER_LINE", 12000, 5000, 24000, 10000);
    Symbol* part = box("PART", -6000, -1000, 4000, 4000);
    link(vp, order, customer, ROUTE_RIGHT_ANGLES, "0,n", "1,1");
    link(vp, line, order, ROUTE_RIGHT_ANGLES, "1,n", "1,1");
    link(vp, line, part, ROUTE_ROUNDED, nullptr, "1,1");
    Symbol* self = link(vp, customer, customer, ROUTE_RIGHT_ANGLES, nullptr, nullptr);
    const Point loop[] = {{-21000, 10500}, {-30000, 10500}, {-21000, 10500}};
    poly_set_points(self, loop, 3);
    linelabel_set_middle(vp, self, "parent", 0);

    // Every template: at the end of a short polyline (odd rows also at the start), and the middle
    // marks on bent ones.
    const int templates[] = {0, 1, 2, 3, 4, 5, 12, 13, 14, 15, 16, 17};
    for (int i = 0; i < 12; ++i) {
        const int x = -26000 + (i % 6) * 9000, y = -8000 - (i / 6) * 5000;
        const Point pts[] = {{x, y}, {x + 3500, y}, {x + 3500, y - 2500}, {x + 7000, y - 2500}};
        Symbol* s = poly_create_polyline(pts, 4);
        style(s, 0x006000, 0xFFFFFF, 0);
        lineend_set_end(s, templates[i]);
        lineend_set_middle(s, templates[i]);
        if (i % 2) lineend_set_start(s, templates[i]);
        char name[8];
        std::snprintf(name, sizeof name, "%d", templates[i]);
        linelabel_set_start(vp, s, name, 0);
        graph::graph_add_symbol(g_graph, s);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    resources_install();
    graph_install();
    symclass_register_builtins();
    view_class_register(0);
    win_register_class(kHostClass, nullptr, nullptr, host_handlers);
    const HWND host = CreateWindowExA(0, kHostClass, " Links ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 760, 560, 0,
                                      0, 0, nullptr);
    g_view = view_create(host, 0, 0, 0, 0, VIEW_HSCROLL | VIEW_VSCROLL);
    ViewRecord* view = view_get_record(g_view);
    if (!view) return 1;
    view->window.owner = host;
    g_graph = graph::graph_create(0);
    view->graph = graph_symbol(g_graph);
    view_begin_draw(view);
    build(&view->viewport);
    view_end_draw(view);
    view_zoom_to_contents(view, graph_symbol(g_graph));
    graph::view_invalidate(view);
    bool ok = shot::shoot_and_report(host, out + "/graph_links.png");
    // The script drags PART to the right, under ORDER_LINE: its link is routed again.
    const Point from{-1000, 1500}, to{18000, -2000};
    view_begin_draw(view);
    const Point* d = vp_map_points(&view->viewport, &from, 1);
    const Point down = *d;
    d = vp_map_points(&view->viewport, &to, 1);
    const Point up = *d;
    view_end_draw(view);
    char script[128];
    std::snprintf(script, sizeof script, "mouse down left %d %d\nmouse up left %d %d\n", down.x, down.y, up.x, up.y);
    script_load_text(script);
    while (platform_script_window_step()) shot::pump();
    ok = shot::shoot_and_report(host, out + "/graph_links_moved.png") && ok;
    DestroyWindow(host);
    graph_destroy_symbols(g_graph);
    graph::graph_destroy(g_graph);
    return ok ? 0 : 1;
}
