// The smallest host of the graph editor window: its create slot allocates the record and
// initialises it with the editor's own menu and accelerators (GED_MENU).
#pragma once

#include "framework/window/wclass.h"
#include "graph/ged.h"
#include "graph/ged_cmd.h"

inline int editor_host_create(HWND window, EventRecord*) {
    auto* record = reinterpret_cast<GraphWindowRecord*>(win_create_record(window, sizeof(GraphWindowRecord)));
    return record && ged_init_window_record(0, record, window, GED_MENU, GED_MENU) ? 1 : 0;
}

inline HandlerTable* editor_host_factory(HWND window) {
    HandlerTable* table = ged_make_handlers(window);
    if (table) table->on_create = editor_host_create;
    return table;
}
