// A host of the editor window class for tests and screenshots: its create handler gives each
// window a plain GraphWindowRecord, initialised without a menu bar (so that the view covers the
// client area from its top-left corner); no host slots.
#pragma once

#include "graph/ged.h"

inline int editor_host_create(HWND window, EventRecord*) {
    auto* record = reinterpret_cast<GraphWindowRecord*>(win_create_record(window, sizeof(GraphWindowRecord)));
    return record && ged_init_window_record(1, record, window, 0, 0) ? 1 : 0;
}

inline HandlerTable* editor_host_factory(HWND window) {
    HandlerTable* table = ged_make_handlers(window);
    if (table) table->on_create = editor_host_create;
    return table;
}
