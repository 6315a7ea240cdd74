// Test environment of the graph editor.
#include "graph/support/graph_env.h"

#include "framework/draw/gdicache.h"
#include "framework/draw/printer.h"
#include "framework/window/hooks.h"
#include "graph/install.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// Sets up a frame window with a view inside it and logs the events that reach the frame's
// handlers. open_view registers both window classes, creates the frame, makes it the view's owner
// and gives the view a graph. The log is static, shared by every test, so SetUp empties it.
std::vector<Forwarded> GraphEnv::forwarded;

namespace {

constexpr char kOwnerClass[] = "GraphTestOwner";

int record_event(HWND, EventRecord* event) {
    const bool mouse = event->message != WM_PAINT;
    // The point sits in a different event member for moves than for buttons; a paint has none, so
    // (0,0) is logged.
    const Point model = event->message == WM_MOUSEMOVE ? event->move.model : event->button.model;
    ViewRecord* view = view_get_record(event->window);
    GraphEnv::forwarded_push(Forwarded{event->message, mouse ? model : Point{}, event->reserved[0],
                                       view && view->viewport.dc.dc != 0});
    return 1;
}

HandlerTable* owner_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    for (Handler HandlerTable::*slot :
         {&HandlerTable::on_left_down, &HandlerTable::on_left_up, &HandlerTable::on_left_double,
          &HandlerTable::on_right_down, &HandlerTable::on_right_up, &HandlerTable::on_mouse_move,
          &HandlerTable::on_drag, &HandlerTable::on_paint})
        table->*slot = record_event;
    return table;
}

int owner_create(HWND window, EventRecord*) { return win_create_record(window, sizeof(WindowRecord)) ? 1 : 0; }

HandlerTable* owner_factory(HWND window) {
    HandlerTable* table = owner_handlers(window);
    if (table) table->on_create = owner_create;
    return table;
}

}  // namespace

// Lets the file's free handler function reach the protected list.
void GraphEnv::forwarded_push(const Forwarded& f) { forwarded.push_back(f); }

void GraphEnv::SetUp() {
    WinEnv::SetUp();
    graph_install();
    symclass_register_builtins();
    sym_reset_counters();
    forwarded.clear();
}

void GraphEnv::TearDown() {
    // Symbols can hold cached pens, so they go before the pen and brush caches are freed.
    if (graph_) {
        graph_destroy_symbols(graph_);
        graph::graph_destroy(graph_);
        graph_ = nullptr;
    }
    if (frame_) DestroyWindow(frame_);
    frame_ = view_window_ = 0;
    view_ = nullptr;
    symtab_close();
    prn_reset();
    gdi_pen_cache_free();
    gdi_brush_cache_free();
    WinEnv::TearDown();
}

void GraphEnv::open_view(int width, int height) {
    // A failed ASSERT leaves only open_view; the calling test runs on, perhaps with view_ still
    // null.
    ASSERT_EQ(view_class_register(0), 1);
    ASSERT_EQ(win_register_class(kOwnerClass, nullptr, nullptr, owner_factory), 1);
    RECT r{0, 0, width, height};
    // Left and top turn negative: with 4-pixel borders and a 20-pixel caption, 400 x 300 becomes
    // (-4,-24,404,304), a 408 x 328 window.
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    frame_ = CreateWindowExA(0, kOwnerClass, "graph", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, r.right - r.left,
                             r.bottom - r.top, 0, 0, 0, nullptr);
    ASSERT_NE(frame_, 0u);
    view_window_ = view_create(frame_, 0, 0, 0, 0, VIEW_HSCROLL | VIEW_VSCROLL);
    ASSERT_NE(view_window_, 0u);
    view_ = view_get_record(view_window_);
    ASSERT_NE(view_, nullptr);
    view_->window.owner = frame_;
    // A graph set beforehand is kept, and TearDown destroys it too.
    if (!graph_) graph_ = graph::graph_create(0);
    view_->graph = graph_symbol(graph_);
    pump();
}

Colour GraphEnv::pixel(int x, int y) const {
    const HDC dc = GetDC(view_window_);
    // GDI keeps red in the low byte: pure red reads 0x0000FF and is returned as 0xFF0000.
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(view_window_, dc);
    return color_from_gdi(c);
}

void GraphEnv::pump_script() {
    pump();
    while (platform_script_window_step()) pump();
}

void GraphEnv::paint() {
    // UpdateWindow paints only when something is invalid.
    InvalidateRect(view_window_, nullptr, TRUE);
    UpdateWindow(view_window_);
}
