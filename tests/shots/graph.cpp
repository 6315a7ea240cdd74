// Screenshots of a graph view: every basic shape, a link, a rounded polyline, a group, text in the
// five faces and a picture,
// painted at 1:1, zoomed in, and scrolled by the input script (a right click centres the view on
// the point clicked, as the host's owner window does it).
// Usage: shots_graph <output folder>
#include <cstdio>
#include <string>

#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/wmf.h"
#include "framework/window/wclass.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/install.h"
#include "graph/links.h"
#include "graph/picture.h"
#include "graph/poly.h"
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

constexpr char kHostClass[] = "GraphShotHost";
HWND g_view = 0;

// The owner of the view: a right click centres the view on the model point under the mouse.
int on_right_down(HWND, EventRecord* event) {
    if (ViewRecord* view = view_get_record(g_view)) view_set_origin(view, &event->button.model);
    return 1;
}

HandlerTable* host_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = [](HWND w, EventRecord*) { return win_create_record(w, sizeof(WindowRecord)) ? 1 : 0; };
    table->on_right_down = on_right_down;
    return table;
}

Symbol* add(Graph* graph, Symbol* s) {
    graph::graph_add_symbol(graph, s);
    return s;
}

HPEN pen(Colour c, int width = 0) { return gdi_pen_get(GDI_STYLE_SOLID, c, width); }
HBRUSH brush(Colour c) { return gdi_brush_get(GDI_STYLE_SOLID, c, 0); }

void style(Symbol* s, Colour line, Colour fill, int width = 0) {
    HPEN p = pen(line, width);
    HBRUSH b = brush(fill);
    sym_set_pen(nullptr, s, p, 0, 0);
    sym_set_brush(nullptr, s, b, 0);
    gdi_pen_release(p);
    gdi_brush_release(b);
}

// Units are model units: 7200 per inch, y upward, the view centred on 0,0.
void build(Graph* graph, Viewport* vp) {
    const Point a{-26000, 15000}, b{-14000, 9000};
    style(add(graph, line_create(&a, &b)), 0x000000, 0xFFFFFF, 2);
    Rect r{-12000, 9000, -2000, 15000};
    Symbol* box = add(graph, rect_create(&r));
    textsym_set_text(box, "Rectangle");
    style(box, 0x0000C0, 0xE0E8FF);
    r = {0, 9000, 10000, 15000};
    Symbol* ellipse = add(graph, ellipse_create(&r));
    textsym_set_text(ellipse, "Ellipse");
    style(ellipse, 0x008000, 0xE0FFE0);
    r = {12000, 9000, 24000, 15000};
    Symbol* oval = add(graph, oval_create(&r, 2400, 2400));
    textsym_set_text(oval, "Ovale");
    style(oval, 0x800080, 0xFFE0FF);
    sym_add_shadow(nullptr, oval, 0);

    // A link from the rectangle to the ellipse, and a polyline drawn with rounded corners.
    const Point link_route[] = {{-2000, 12000}, {0, 12000}};
    Symbol* link = link_create(box, ellipse, link_route, 2);
    style(link, 0xC00000, 0xFFFFFF, 2);
    graph_add_link(graph, link);
    const Point bends[] = {{-26000, -2000}, {-26000, -7000}, {-16000, -7000}, {-16000, -3000}, {-10000, -3000}};
    Symbol* polyline = poly_create_polyline(bends, 5);
    reinterpret_cast<PolySymbol*>(polyline)->routing = ROUTE_ROUNDED;
    style(polyline, 0x006060, 0xFFFFFF, 2);
    add(graph, polyline);

    // A group of two boxes with a shadow each.
    Symbol* group = group_create();
    for (int i = 0; i < 2; ++i) {
        Rect g{-26000 + i * 5000, 1000 + i * 1500, -22000 + i * 5000, 5000 + i * 1500};
        Symbol* s = rect_create(&g);
        style(s, 0x000000, i ? 0xFFFFC0 : 0xC0FFFF);
        group_append_child(group, s);
    }
    sym_add_shadow(nullptr, group, 0);
    add(graph, group);

    // Text in the five faces.
    const char* faces[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Helv"};
    for (int i = 0; i < 5; ++i) {
        FontSpec spec{};
        std::snprintf(spec.face, sizeof spec.face, "%s", faces[i]);
        spec.size = i < 3 ? 12 : 10;
        spec.style = i == 1 ? 2 : 1;
        HFONT font = font_get(&spec);
        Rect t{-8000, 7000 - i * 2200, 14000, 5200 - i * 2200};
        Symbol* text = add(graph, graph::textsym_create(&t, faces[i], font, 0x21));
        sym_set_text_color(nullptr, text, i == 4 ? 0xC00000 : 0x000000, 0);
    }

    // A picture: a metafile recorded from a small drawing of its own, in colour.
    vp_set_export_color(1);
    Graph* art = graph::graph_create(0);
    Rect p{0, 0, 6000, 4000};
    Symbol* frame = rect_create(&p);
    style(frame, 0x000000, 0xFFE0A0);
    graph::graph_add_symbol(art, frame);
    Rect e{1000, 500, 5000, 3500};
    Symbol* sun = ellipse_create(&e);
    style(sun, 0xC04000, 0xFFA000);
    graph::graph_add_symbol(art, sun);
    MetafilePict picture = graph_to_metafile(vp, art, 0, nullptr);
    graph_destroy_symbols(art);
    graph::graph_destroy(art);
    if (picture) {
        Rect at{16000, -6000, 25000, 0};
        add(graph, picsym_create_metafile(&at, picture));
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
    const HWND host = CreateWindowExA(0, kHostClass, " Graph ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 420, 0, 0,
                                      0, nullptr);
    g_view = view_create(host, 0, 0, 0, 0, VIEW_HSCROLL | VIEW_VSCROLL);
    ViewRecord* view = view_get_record(g_view);
    if (!view) return 1;
    view->window.owner = host;
    Graph* graph = graph::graph_create(0);
    view->graph = graph_symbol(graph);
    view_begin_draw(view);
    build(graph, &view->viewport);
    view_end_draw(view);
    // The first view shows the whole diagram; the grid's lines fall outside it at this size.
    view_zoom_to_contents(view, graph_symbol(graph));
    graph::view_invalidate(view);
    bool ok = shot::shoot_and_report(host, out + "/graph_contents.png");
    view_set_zoom(view, VP_SCALE_ONE, nullptr, 1);
    ok = shot::shoot_and_report(host, out + "/graph_1to1.png") && ok;
    const Point zoom_at{-6000, 10000};
    view_zoom_in(view, &zoom_at);
    ok = shot::shoot_and_report(host, out + "/graph_zoomed.png") && ok;
    // Scrolled by the script: a right click near the lower right corner centres the view there.
    view_set_zoom(view, VP_SCALE_ONE, nullptr, 1);
    script_load_text("mouse down right 560 330\nmouse up right 560 330\n");
    while (platform_script_window_step()) shot::pump();
    ok = shot::shoot_and_report(host, out + "/graph_scrolled.png") && ok;
    DestroyWindow(host);
    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    return ok ? 0 : 1;
}
