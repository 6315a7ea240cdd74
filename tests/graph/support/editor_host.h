// The smallest hosts of the graph editor window: their create slot allocates a plain
// GraphWindowRecord and initialises it either with the editor's own menu and accelerators
// (GED_MENU) or without a menu bar (so that the view covers the client area from its top-left
// corner). No host slots.
#pragma once

#include "framework/window/wclass.h"
#include "graph/ged.h"
#include "graph/ged_cmd.h"
#include "graph/graphdoc.h"
#include "graph/view.h"
#include "platform/user/user.h"

template <int NoMenu>
int editor_host_create_as(HWND window, EventRecord*) {
    auto* record = reinterpret_cast<GraphWindowRecord*>(win_create_record(window, sizeof(GraphWindowRecord)));
    const UINT menu = NoMenu ? 0 : GED_MENU;
    return record && ged_init_window_record(NoMenu, record, window, menu, menu) ? 1 : 0;
}

template <int NoMenu>
HandlerTable* editor_host_factory_as(HWND window) {
    HandlerTable* table = ged_make_handlers(window);
    if (table) table->on_create = editor_host_create_as<NoMenu>;
    return table;
}

// With the editor's menu.
inline HandlerTable* editor_host_factory(HWND window) { return editor_host_factory_as<0>(window); }
// Without a menu bar.
inline HandlerTable* editor_host_plain_factory(HWND window) { return editor_host_factory_as<1>(window); }

// Opens a visible editor window of the registered class whose client area is 400 x 300 (its menu
// bar, when it has one, taken into account). 0 when it could not be made.
inline HWND editor_open_window(bool with_menu) {
    RECT r{0, 0, 400, 300};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, with_menu ? TRUE : FALSE);
    return CreateWindowExA(0, GED_CLASS_NAME, GED_UNTITLED, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                           r.right - r.left, r.bottom - r.top, 0, 0, 0, nullptr);
}

// Has the editor window show graph: its record, or null when the window has no record or view.
inline GraphWindowRecord* editor_show_graph(HWND window, Graph* graph) {
    GraphWindowRecord* record = ged_window_record(window);
    if (!record || !record->view) return nullptr;
    record->graph = graph;
    record->view->graph = graph_symbol(graph);
    graph->window_record = record;
    return record;
}
