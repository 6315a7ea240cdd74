// Benchmark of a drag with the select tool (not a test): 500 selected boxes in an editor window are
// pressed, dragged over MOVES mouse moves (each one through the view: the feedback erased, moved
// and drawn again) and let go (the boxes moved, undoably, and invalidated), against drawing the 500
// outlines directly on the view's device context at every move, erased and drawn again in
// inverting mode, as a drag that showed every symbol would.
// Usage: drag_bench [symbols] [moves] [runs]; prints the times in ms and the ratio.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/base/appval.h"
#include "framework/draw/dc.h"
#include "framework/window/wclass.h"
#include "bench/graph/bench.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/install.h"
#include "graph/palette.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/tools.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// The editor window's host: a plain record without a menu bar, so that the view covers the client
// area from its top-left corner.
int host_create(HWND window, EventRecord*) {
    auto* record = reinterpret_cast<GraphWindowRecord*>(win_create_record(window, sizeof(GraphWindowRecord)));
    return record && ged_init_window_record(1, record, window, 0, 0) ? 1 : 0;
}

HandlerTable* host_factory(HWND window) {
    HandlerTable* table = ged_make_handlers(window);
    if (table) table->on_create = host_create;
    return table;
}

void pump() {
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 500;
    const int moves = argc > 2 ? std::atoi(argv[2]) : 100;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
    resources_install();
    app_set_instance(PLATFORM_INSTANCE);
    graph_install();
    symclass_register_builtins();
    view_class_register(0);
    win_register_class(GED_CLASS_NAME, nullptr, nullptr, host_factory);
    RECT frame{0, 0, kWidth, kHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND window = CreateWindowExA(0, GED_CLASS_NAME, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                        frame.right - frame.left, frame.bottom - frame.top, 0, 0, 0, nullptr);
    pump();
    GraphWindowRecord* record = ged_window_record(window);
    if (!record || !record->view) return 1;
    ViewRecord* view = record->view;
    Viewport* vp = &view->viewport;
    Graph* graph = graph::graph_create(0);
    record->graph = graph;
    view->graph = graph_symbol(graph);
    graph->window_record = record;
    record->tool = GED_TOOL_SELECT;

    // A lattice of boxes over the view, all selected.
    const int columns = 25, rows = (count + columns - 1) / columns;
    const int step_y = std::max(1, 720 / rows), height = std::max(1, step_y * 2 / 3);
    std::vector<Rect> device;
    for (int i = 0; i < count; ++i) {
        const int x = 10 + (i % columns) * 40, y = 10 + (i / columns) * step_y;
        const Point a = vp_to_model(vp, Point{x, y}), b = vp_to_model(vp, Point{x + 30, y + height});
        const Rect r{a.x, a.y, b.x, b.y};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(graph, s);
        s->state |= SYM_STATE_SELECTED;
        device.push_back(Rect{x, y, x + 30, y + height});
    }
    UpdateWindow(view->view);

    // The editor's drag, as the view receives it: press on the first box, moves, release, and
    // the drag back (not timed) so that every run starts from the same place.
    const int x0 = (device[0].x0 + device[0].x1) / 2, y0 = (device[0].y0 + device[0].y1) / 2;
    const auto drag = [&](int dx) {
        SendMessageA(view->view, WM_LBUTTONDOWN, MK_LBUTTON, at(x0, y0));
        for (int i = 1; i <= moves; ++i) SendMessageA(view->view, WM_MOUSEMOVE, MK_LBUTTON, at(x0 + dx * i / moves, y0 + i % 7));
        SendMessageA(view->view, WM_LBUTTONUP, 0, at(x0 + dx, y0 + moves % 7));
        pump();
        if (record->undo.operation != UNDO_MOVE) std::fprintf(stderr, "the drag moved nothing\n");
    };
    const auto editor = [&] { drag(300); };
    const auto back = [&] {
        const HWND v = view->view;
        SendMessageA(v, WM_LBUTTONDOWN, MK_LBUTTON, at(x0 + 300, y0 + moves % 7));
        SendMessageA(v, WM_MOUSEMOVE, MK_LBUTTON, at(x0 + 150, y0));
        SendMessageA(v, WM_MOUSEMOVE, MK_LBUTTON, at(x0, y0));
        SendMessageA(v, WM_LBUTTONUP, 0, at(x0, y0));
        pump();
    };

    // The direct drawing: every move erases the 500 outlines at the old offset and draws them at
    // the new one, inverting, with a hollow brush, on the view's context.
    const HDC dc = GetDC(view->view);
    const auto outlines = [&](int dx, int dy) {
        for (const Rect& r : device) Rectangle(dc, r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy);
    };
    const auto direct = [&] {
        SetROP2(dc, R2_NOT);
        const HGDIOBJ old = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        int px = 0, py = 0;
        outlines(px, py);
        for (int i = 1; i <= moves; ++i) {
            outlines(px, py);
            px = 300 * i / moves, py = i % 7;
            outlines(px, py);
        }
        outlines(px, py);
        SelectObject(dc, old);
        SetROP2(dc, R2_COPYPEN);
    };

    double editor_ms = -1;
    for (int r = 0; r < runs; ++r) {
        const double ms = bench::best_ms(1, editor);
        if (editor_ms < 0 || ms < editor_ms) editor_ms = ms;
        back();
    }
    const double direct_ms = bench::best_ms(runs, direct);
    ReleaseDC(view->view, dc);
    std::printf("symbols %d moves %d editor_drag_ms %.2f direct_outlines_ms %.2f ratio %.2f (goal <= 2)\n", count,
                moves, editor_ms, direct_ms, editor_ms / direct_ms);

    DestroyWindow(window);
    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    return 0;
}
