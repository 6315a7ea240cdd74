// Screenshots of the graph editor's clipboard: two boxes and the link between them, copied as one
// picture and pasted into the middle of the visible area at its own size (selected), then a text
// pasted from the clipboard.
// Usage: shots_graph_clip <output folder>
#include <cstdio>
#include <string>

#include "framework/base/gtext.h"
#include "framework/draw/gdicache.h"
#include "framework/window/wclass.h"
#include "graph/clip.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/links.h"
#include "graph/picfile.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/view.h"
#include "platform/user/user.h"
#include "resources/resources.h"
#include "shots/shot.h"
#include "graph/support/editor_host.h"

namespace {

// Builds a small diagram of two boxes and a link in a real editor window, copies it, pastes it
// back, then pastes a text that it puts on the clipboard itself. The record returned by
// editor_show_graph ties the window to the graph, and the copy and paste calls work through it.
// Each paste is followed by a picture, so the second picture also holds the results of the first
// paste. Failures gather in one flag that becomes the exit code.
Symbol* box(Graph* graph, const char* name, int x0, int y0, int x1, int y1) {
    const Rect r{x0, y0, x1, y1};
    Symbol* s = rect_create(&r);
    textsym_set_text(s, name);
    HPEN p = gdi_pen_get(GDI_STYLE_SOLID, 0x0000C0, 0);
    HBRUSH b = gdi_brush_get(GDI_STYLE_SOLID, 0xE0E8FF, 0);
    sym_set_pen(nullptr, s, p, 0, 0);
    sym_set_brush(nullptr, s, b, 0);
    gdi_pen_release(p);
    gdi_brush_release(b);
    graph::graph_add_symbol(graph, s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    resources_install();
    graph_install();
    symclass_register_builtins();
    view_class_register(0);
    // CreateWindowExA finds the class by its name, so this has to come first.
    win_register_class(GED_CLASS_NAME, nullptr, nullptr, editor_host_plain_factory);
    const HWND window = CreateWindowExA(0, GED_CLASS_NAME, " Clipboard ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                                        480, 0, 0, 0, nullptr);
    shot::pump();
    Graph* graph = graph::graph_create(0);
    GraphWindowRecord* record = editor_show_graph(window, graph);
    if (!record) return 1;

    Symbol* a = box(graph, "ORDER", -22000, 9000, -15000, 13000);
    Symbol* b = box(graph, "CUSTOMER", -22000, -1000, -15000, 3000);
    // The route runs from the middle of one facing edge to the other: x is (-22000 - 15000) / 2 =
    // -18500, and y goes from 9000 to 3000.
    const Point route[] = {{-18500, 9000}, {-18500, 3000}};
    Symbol* l = link_create(a, b, route, 2);
    graph_add_link(graph, l);
    // The copy takes whatever is selected, so the link has to be selected along with both boxes.
    for (Symbol* s : {a, b, l}) sym_select(nullptr, s);
    graph::view_invalidate(record->view);
    bool ok = ged_copy_selection(window, record, 0) == 1;
    // The call stands before "&& ok", so the paste still runs after a failed copy and the earlier
    // failure is kept.
    ok = ged_paste(window, record) == 1 && ok;
    ok = shot::shoot_and_report(window, out + "/graph_clip_paste.png") && ok;

    // Clipboard text ends its lines with CR LF.
    clip_put(window, CLIP_TEXT, gtext_from_str("Pasted text\r\nin two lines"), clip_empty_first());
    ok = ged_paste(window, record) == 1 && ok;
    ok = shot::shoot_and_report(window, out + "/graph_clip_text.png") && ok;

    DestroyWindow(window);
    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    return ok ? 0 : 1;
}
