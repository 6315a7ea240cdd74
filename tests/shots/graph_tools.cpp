// Screenshots of the graph editor's tool palette and of editing with its tools: the palette over an
// editor window with a few boxes and a link, then (the input script working the palette and the
// view) the rectangle tool chosen, a box selected with the select tool and its move under way, the
// frame of the selection following the mouse.
// Usage: shots_graph_tools <output folder>
#include <cstdio>
#include <string>

#include "framework/base/appval.h"
#include "framework/draw/gdicache.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/palette.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/support/editor_host.h"
#include "graph/support/tool_palette.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/tools.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/kernel/resource.h"
#include "platform/script/script.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "shots/shot.h"

namespace {

Symbol* box(Graph* graph, const char* name, int x0, int y0, int x1, int y1) {
    const Rect r{x0, y0, x1, y1};
    Symbol* s = rect_create(&r);
    textsym_set_text(s, name);
    HBRUSH b = gdi_brush_get(GDI_STYLE_SOLID, 0xE0E8FF, 0);
    sym_set_brush(nullptr, s, b, 0);
    gdi_brush_release(b);
    graph::graph_add_symbol(graph, s);
    return s;
}

bool shoot(HWND window, const std::string& path) {
    const bool ok = shot::shoot(window, path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

// Mouse lines at client points of the editor window, run now.
void run(const std::string& lines) {
    script_load_text(lines.c_str());
    while (platform_script_window_step()) shot::pump();
}

std::string at(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    resources_install();
    app_set_instance(PLATFORM_INSTANCE);
    graph_install();
    symclass_register_builtins();
    view_class_register(0);
    graph::toolbox_register_class(PLATFORM_INSTANCE);
    win_register_class(GED_CLASS_NAME, nullptr, nullptr, editor_host_plain_factory);
    const HWND window = CreateWindowExA(0, GED_CLASS_NAME, " Graph editor ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                        640, 440, 0, 0, 0, nullptr);
    shot::pump();
    Graph* graph = graph::graph_create(0);
    GraphWindowRecord* record = editor_show_graph(window, graph);
    if (!record) return 1;
    ViewRecord* view = record->view;

    Symbol* customer = box(graph, "CUSTOMER", -12000, 9000, -2000, 4000);
    Symbol* order = box(graph, "ORDER", 6000, 9000, 16000, 4000);
    box(graph, "PART", 6000, -4000, 16000, -9000);
    const Point ends[] = {{-2000, 6500}, {6000, 6500}};
    Symbol* link = link_create(customer, order, ends, 2);
    lineend_set_end(link, 0);
    graph_add_link(graph, link);
    poly_update_decorations(link);
    view_zoom_to_contents(view, graph_symbol(graph));

    auto tools = palette_tools();
    ToolBoxDesc desc = palette_desc(tools.data(), static_cast<int>(tools.size()), 8, 8);
    record->palette = toolbox_create(window, &desc);
    toolbox_reselect(record->palette);
    graph::view_invalidate(view);
    bool ok = shoot(window, out + "/graph_tools_palette.png");

    // The rectangle tool draws a new box; the select tool picks CUSTOMER and starts moving it.
    RECT button{};
    GetWindowRect(tools[7].button, &button);
    POINT rect_tool{button.left + 8, button.top + 8};
    ScreenToClient(window, &rect_tool);
    GetWindowRect(tools[0].button, &button);
    POINT select_tool{button.left + 8, button.top + 8};
    ScreenToClient(window, &select_tool);
    view_begin_draw(view);
    const Point new_from = vp_to_device(&view->viewport, Point{-12000, -4000});
    const Point new_to = vp_to_device(&view->viewport, Point{-2000, -9000});
    const Point grip = vp_to_device(&view->viewport, Point{-7000, 6500});
    view_end_draw(view);
    const POINT a{new_from.x, new_from.y}, b{new_to.x, new_to.y}, g{grip.x, grip.y};
    const POINT g2{g.x + 60, g.y + 90};
    run("mouse down left " + at(rect_tool) + "\nmouse up left " + at(rect_tool) + "\n" +
        "mouse down left " + at(a) + "\nmouse move left " + at(b) + "\nmouse up left " + at(b) + "\n" +
        "mouse down left " + at(select_tool) + "\nmouse up left " + at(select_tool) + "\n" +
        "mouse down left " + at(g) + "\nmouse move left " + at(POINT{g.x + 30, g.y + 45}) + "\nmouse move left " +
        at(g2) + "\n");
    ok = shoot(window, out + "/graph_tools_moving.png") && ok;
    run("mouse up left " + at(g2) + "\n");
    ok = shoot(window, out + "/graph_tools_moved.png") && ok;
    DestroyWindow(window);
    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    return ok ? 0 : 1;
}
