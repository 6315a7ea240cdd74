// Screenshots of the graph editor window with its own menu bar: a small diagram before and after
// commands of its menus (the boxes aligned and shadowed, the link routed at right angles with an
// end at both points, the text made bold).
// Usage: shots_graph_editor <output folder>
#include <string>

#include "framework/draw/font.h"
#include "framework/window/menu.h"
#include "framework/window/wclass.h"
#include "graph/ged.h"
#include "graph/ged_cmd.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/support/editor_host.h"
#include "graph/view.h"
#include "resources/resources.h"
#include "shots/shot.h"

namespace {

// Sets up a diagram in an editor window and changes it only through the commands its menus would
// send. The helpers add and box create symbols and put them in the graph, and command sends a
// WM_COMMAND and then pumps messages. Commands carry no target, so the selection decides what they
// work on, and main has to change it between groups of commands. One picture is taken before the
// commands and one after them.
Symbol* add(Graph* graph, Symbol* s) {
    graph::graph_add_symbol(graph, s);
    return s;
}

Symbol* box(Graph* graph, const Rect& r, const char* text) {
    Symbol* s = add(graph, rect_create(&r));
    textsym_set_text(s, text);
    return s;
}

// SendMessageA returns once the window has handled the command; pumping then lets the messages it
// left behind, such as repaints, run before the next step.
void command(HWND window, UINT id) {
    SendMessageA(window, WM_COMMAND, id, 0);
    shot::pump();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string out = argv[1];
    resources_install();
    graph_install();
    symclass_register_builtins();
    view_class_register(0);
    win_register_class(GED_CLASS_NAME, nullptr, nullptr, editor_host_factory);
    const HWND window = CreateWindowExA(0, GED_CLASS_NAME, GED_UNTITLED, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 560,
                                        380, 0, 0, 0, nullptr);
    shot::pump();
    Graph* graph = graph::graph_create(0);
    GraphWindowRecord* record = editor_show_graph(window, graph);
    if (!record) return 1;
    record->tool = GED_TOOL_SELECT;
    const Point centre{0, 0};
    view_set_origin(record->view, &centre);

    Symbol* a = box(graph, Rect{-14000, 6000, -6000, 1000}, "Customer");
    Symbol* b = box(graph, Rect{4000, 3000, 13000, -2000}, "Order");
    // The ends lie halfway up the facing sides: (6000 + 1000) / 2 = 3500 on the first box and
    // (3000 - 2000) / 2 = 500 on the second.
    const Point route[] = {{-6000, 3500}, {4000, 500}};
    Symbol* link = link_create(a, b, route, 2);
    graph_add_link(graph, link);
    const Rect t{-14000, -5000, 0, -7000};
    FontSpec arial{"Arial", 12, FONT_PLAIN};
    Symbol* note = add(graph, graph::textsym_create(&t, "A customer places orders", font_get(&arial), 0x21));
    sym_select(&record->view->viewport, a);
    sym_select(&record->view->viewport, b);
    graph::view_invalidate(record->view);
    shot::shoot(window, out + "/graph_editor_selection.png");

    // Both boxes are still selected here. Their y values start at 6000 and 3000, so the alignment
    // shows in the picture.
    command(window, GED_CMD_ALIGN_TOP);
    command(window, GED_CMD_SHADOW);
    // Clears the whole selection so that the next two commands reach the link and leave the boxes
    // alone.
    graph_for_each(graph, &record->view->viewport, GF_ALL, GA_DESELECT, nullptr, nullptr);
    sym_select(&record->view->viewport, link);
    command(window, GED_CMD_RIGHT_ANGLES);
    command(window, GED_CMD_ENDS_BOTH);
    // The selection moves from the link to the note, so that bold applies to the note.
    sym_deselect(&record->view->viewport, link);
    sym_select(&record->view->viewport, note);
    command(window, GED_CMD_BOLD);
    sym_deselect(&record->view->viewport, note);
    graph::view_invalidate(record->view);
    shot::shoot(window, out + "/graph_editor_commands.png");

    // DestroyWindow also destroys a menu still attached to the window. The handle is therefore
    // read from the record first, the menu is detached, and menu_release gets it once the window
    // is gone.
    const HMENU menu = record->window_header.menu;
    SetMenu(window, 0);
    DestroyWindow(window);
    menu_release(menu);
    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    return 0;
}
