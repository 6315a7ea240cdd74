// What the graph editor's screenshot programs share: the editor's start-up, and a plain top-level
// host window holding a view with both scroll bars that shows a new graph.
#pragma once

#include "framework/draw/font.h"
#include "framework/window/wclass.h"
#include "platform/user/user.h"
#include "graph/graphdoc.h"
#include "graph/install.h"
#include "graph/symclass.h"
#include "graph/titleblock.h"
#include "graph/view.h"
#include "resources/resources.h"

namespace shot {

inline void graph_start() {
    resources_install();
    font_open(nullptr);
    graph_install();
    symclass_register_builtins();
    titlesym_register_class();
    view_class_register(0);
}

struct GraphHost {
    HWND window = 0;
    ViewRecord* view = nullptr;
    Graph* graph = nullptr;
};

// A host window of the class (registered here) with its view and graph; view null on failure.
inline GraphHost graph_host(const char* class_name, const char* title) {
    win_register_class(class_name, nullptr, nullptr, [](HWND window) -> HandlerTable* {
        HandlerTable* table = win_create_handler_table(window);
        if (table) table->on_create = [](HWND w, EventRecord*) { return win_create_record(w, sizeof(WindowRecord)) ? 1 : 0; };
        return table;
    });
    GraphHost host;
    host.window = CreateWindowExA(0, class_name, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 420, 0, 0, 0, nullptr);
    host.view = view_get_record(view_create(host.window, 0, 0, 0, 0, VIEW_HSCROLL | VIEW_VSCROLL));
    if (!host.view) return host;
    host.view->window.owner = host.window;
    host.view->viewport.owner_window = host.window;
    host.graph = graph::graph_create(0);
    host.view->graph = graph_symbol(host.graph);
    return host;
}

}  // namespace shot
