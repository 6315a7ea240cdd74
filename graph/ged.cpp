// The editor window's record, class handler table and the operations shared by its tools.
#include "graph/ged.h"

#include "framework/base/appval.h"
#include "framework/base/build.h"
#include "framework/base/settings.h"
#include "framework/draw/dc.h"
#include "framework/window/frame.h"
#include "framework/window/menu.h"
#include "framework/window/statusbar.h"
#include "graph/ged_cmd.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/pagegrid.h"
#include "graph/sym.h"
#include "graph/tools.h"
#include "graph/view.h"
#include "platform/user/user.h"

namespace {

// The background that ged_on_erase sets before it clears an area. All three colour components are
// full, so the order of red, green and blue in the value makes no difference.
constexpr Colour kWhite = 0xFFFFFF;

// Program-wide: every editor window asks before deleting unless the user turned it off.
int g_confirm_delete = 1;

// The client extents are taken inclusively: the view ends on the last pixel of the area.
int inclusive_extent(int a, int b) { return (a > b ? a - b : b - a) + 1; }

// The host slots keep functions of their own types in the table's spare slots; the callers cast
// them back to the slot's type.
template <typename Slot>
Handler as_handler(Slot slot) {
    // A function pointer survives a cast to another function type and back, but calling it through
    // the wrong type is undefined. Whoever reads a spare slot must therefore cast it to the exact
    // Ged... type of that slot before the call.
    return reinterpret_cast<Handler>(reinterpret_cast<void (*)()>(slot));
}

}  // namespace

// ---- Class and windows ----

HandlerTable* ged_make_handlers(HWND window) {
    if (!window) return nullptr;
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_destroy = ged_on_destroy;
    table->on_close = ged_on_close;
    // The cast holds because window_header is the first member of GraphWindowRecord, so both
    // records start at the same address. The lambda captures nothing and so converts to a plain
    // function pointer.
    table->get_record = [](HWND w) { return reinterpret_cast<WindowRecord*>(ged_window_record(w)); };
    table->on_erase = ged_on_erase;
    table->on_paint = ged_on_paint;
    table->on_size = ged_on_size;
    table->on_left_down = ged_on_left_down;
    table->on_left_up = ged_on_left_up;
    table->on_tool_chosen = ged_on_tool_chosen;
    table->on_tool_double = ged_on_tool_dblclk;
    table->on_right_down = ged_on_right_down;
    table->on_right_up = ged_on_right_up;
    table->on_left_double = ged_on_left_dblclk;
    table->on_right_double = ged_on_right_dblclk;
    table->on_mouse_move = ged_on_mouse_move;
    table->on_drag = ged_on_drag_move;
    table->on_init_menu_popup = ged_on_init_menu;
    table->on_command = ged_on_command;
    table->on_key_down = ged_on_key_down;
    table->on_key_up = ged_on_key_up;
    table->on_char = ged_on_char;
    table->on_other = ged_on_other;
    // This is the one host slot filled here. A host that wants its own pruning stores it in the
    // same slot after this call returns, otherwise this line would overwrite it.
    table->own[GED_HOST_PRUNE_MENU] = as_handler(&ged_prune_context_menu);
    return table;
}

HWND ged_create_window(HWND frame) { return win_create_window(frame, GED_CLASS_NAME, GED_UNTITLED); }

// Returns 0 for a null record or window, before anything is touched. With no_menu set, the menu
// and accelerators are still loaded and kept in the header, but neither is attached to the window.
int ged_init_window_record(int no_menu, GraphWindowRecord* record, HWND window, UINT menu, UINT accelerators) {
    if (!record || !window) return 0;
    WindowRecord& head = record->window_header;
    head.menu = menu_load_by_id(menu);
    if (!no_menu && head.menu) {
        SetMenu(window, head.menu);
        DrawMenuBar(window);
    }
    head.accelerators = LoadAcceleratorsA(app_instance(), MAKEINTRESOURCE(accelerators));
    if (!no_menu && head.accelerators) app_set_accelerators(window, head.accelerators);

    // The view starts with no size. ged_on_size stretches it over the client area when the first
    // size event with an area arrives.
    record->view_window = view_create(window, 0, 0, 0, 0, VIEW_HSCROLL | VIEW_VSCROLL);
    record->view = view_get_record(record->view_window);
    record->window = window;
    // A new window counts as the root of its own model. ged_copy_display_settings and
    // ged_redraw_windows start from this pointer, so a window that joins another model needs it
    // changed to that model's root window.
    record->root = record;
    record->palette = 0;
    // The view and its viewport both point back to this window. Without a view record the rest is
    // still initialised, and ged_viewport then answers null.
    if (ViewRecord* view = record->view) {
        view->window.owner = window;
        view->graph = nullptr;
        view->viewport.owner_window = window;
    }
    head.toolbar = frame_toolbar(nullptr);
    head.status_bar = frame_status_bar(nullptr);
    head.window_menu = 0;
    head.flags = 0;

    // Tool 0 means none has been chosen. Until it becomes GED_TOOL_SELECT the two status functions
    // below return without touching the status line.
    record->tool = 0;
    record->drawing_tool = 0;
    record->tool_class = 0;
    record->tool_cursor = 0;
    record->graph = nullptr;
    record->drag_state = 0;
    record->current = nullptr;
    record->temporary_group = 0;
    record->symmetric_drag = 0;
    record->keep_proportions = 0;
    record->shadow_new = 0;
    // These three display settings come from the stored settings, with the second argument as the
    // default; the other three start at 0 in every new window.
    record->auto_adjust = settings_get_bool("AutoAdjust", 1);
    record->adjust_scale = settings_get_bool("AdjustScale1", 1);
    record->line_style = settings_get_int("LineStyle", 0);

    // The owner is set after undo_init so that initialising the buffer cannot overwrite it.
    undo_init(&record->undo);
    record->undo.owner = record;
    // The current flag serves as the default, so a setting that was never stored leaves it as it
    // is. The flag is shared by the whole program, so opening one window refreshes it for the
    // others too.
    if (build_confirm_delete_option()) g_confirm_delete = settings_get_bool("ConfirmDelete", g_confirm_delete);
    return 1;
}

// The cast relies on the window's allocated record beginning with a GraphWindowRecord; a host may
// put its own fields after it.
GraphWindowRecord* ged_window_record(HWND window) {
    return window ? reinterpret_cast<GraphWindowRecord*>(win_record(window)) : nullptr;
}

// The result points into the view's record, so it must not be kept longer than that view.
Viewport* ged_viewport(GraphWindowRecord* record) {
    return record && record->view ? &record->view->viewport : nullptr;
}

// ---- ConfirmDelete ----

int ged_confirm_delete() { return g_confirm_delete; }

// Changes the flag in memory and in the settings together, so the next window record, which may
// read the setting again, does not bring the old value back.
int ged_set_confirm_delete(int flag) {
    g_confirm_delete = flag;
    settings_set_bool("ConfirmDelete", flag);
    return 1;
}

// ---- Display settings and redrawing ----

void ged_copy_settings_to(GraphWindowRecord* destination, const GraphWindowRecord* source) {
    // The self test matters because ged_copy_display_settings passes the same record as both sides
    // when it meets the source window on its way round the model.
    if (!destination || !source || destination == source) return;
    destination->symmetric_drag = source->symmetric_drag;
    destination->keep_proportions = source->keep_proportions;
    destination->shadow_new = source->shadow_new;
    destination->auto_adjust = source->auto_adjust;
    destination->adjust_scale = source->adjust_scale;
    destination->line_style = source->line_style;
}

// Pushes this window's six settings to the root window first and then to the window of each graph
// attached to the root's graph. An attached graph without a window gives a null destination, which
// ged_copy_settings_to ignores.
void ged_copy_display_settings(GraphWindowRecord* record) {
    if (!record) return;
    GraphWindowRecord* root = record->root ? record->root : record;
    ged_copy_settings_to(root, record);
    Graph* graph = root->graph;
    if (!graph) return;
    // graph_attached_next continues from a cursor kept with the list, so the walk has to be
    // rewound or it could start in the middle.
    graph_attached_rewind(graph);
    while (Graph* sub = graph_attached_next(graph))
        ged_copy_settings_to(static_cast<GraphWindowRecord*>(sub->window_record), record);
}

void ged_redraw_window(GraphWindowRecord* record, int refit) {
    if (!record || !record->view) return;
    ViewRecord* view = record->view;
    // Fitting text goes through the viewport, so it runs between view_begin_draw and
    // view_end_draw. It comes before the invalidation, so the repaint shows the new sizes.
    if (refit && record->graph) {
        view_begin_draw(view);
        graph_for_each(record->graph, &view->viewport, GF_ALL, GA_FIT_TEXT, nullptr, nullptr);
        view_end_draw(view);
    }
    view_init_page_grid(view);
    graph::view_invalidate(view);
}

// Returns 1 when the model's windows were gone through, and 0 when all_windows is 0 or the root is
// missing, although the record's own window has been redrawn by then.
int ged_redraw_windows(GraphWindowRecord* record, int refit, int all_windows) {
    if (!record) return 0;
    ged_redraw_window(record, refit);
    if (!all_windows) return 0;
    GraphWindowRecord* root = record->root;
    if (!root) return 0;
    if (root != record) ged_redraw_window(root, refit);
    if (Graph* graph = root->graph) {
        // This is the list that graph_attached_next walks. Its cursor is saved around each redraw,
        // since a redraw that walks the same list would otherwise make this loop skip or repeat
        // graphs.
        List* attached = &graph_root(graph)->attached;
        graph_attached_rewind(graph);
        while (Graph* sub = graph_attached_next(graph)) {
            auto* other = static_cast<GraphWindowRecord*>(sub->window_record);
            // Passes over graphs that have no window, and the starting window, which was redrawn
            // at the top.
            if (!other || other == record) continue;
            list_push_cursor(attached);
            ged_redraw_window(other, refit);
            list_pop_cursor(attached);
        }
    }
    return 1;
}

// ---- Status line and selection ----

void ged_show_symbol_status(GraphWindowRecord* record, Symbol* symbol) {
    if (!record || record->tool != GED_TOOL_SELECT) return;
    // The empty name is what a null symbol shows, so moving off a symbol clears the line. A symbol
    // whose name cannot be obtained leaves the previous text standing.
    char name[SYM_NAME_MAX] = "";
    if (symbol && !sym_display_name(symbol, name)) return;
    // The status line shows at most its own width of the name.
    name[GED_STATUS_NAME_MAX - 1] = '\0';
    statusbar_set_text(statusbar_current(), name, 0);
}

void ged_show_status_at(GraphWindowRecord* record, const Point* point) {
    if (!record || !point || record->tool != GED_TOOL_SELECT) return;
    int visible = 0;
    // Tested before the hit test, so a hidden status bar does not cost a search through the graph.
    if (!frame_status_bar(&visible) || !visible) return;
    int handle = 0, part = 0;
    Symbol* hit = graph_hit_test(ged_viewport(record), record->graph, point, &handle, &part, 1);
    ged_show_symbol_status(record, hit);
}

// Lets go of the given symbol and of the record's current one. If the two are the same,
// record->current keeps pointing to it and only its selection, the view's current and the
// temporary mark are cleared. With a null symbol, whatever is current is released.
void ged_clear_current_symbol(GraphWindowRecord* record, ViewRecord* view, Viewport* vp, Symbol* symbol) {
    if (symbol && (symbol->state & SYM_STATE_SELECTED)) sym_deselect(vp, symbol);
    if (!record) return;
    if (record->current && record->current != symbol) {
        // Deselecting needs the symbol alive, so it comes before the temporary group is destroyed.
        // The pointer is cleared straight after, so the record does not keep a destroyed group.
        sym_deselect(vp, record->current);
        if (record->temporary_group) group_destroy_shallow(record->current);
        record->current = nullptr;
    }
    record->temporary_group = 0;
    if (view) view->current = nullptr;
    statusbar_set_text(statusbar_current(), "", 0);
}

// The graph's own symbol is passed as the one to release, so a temporary group is gone before the
// remaining selected symbols are deselected one by one.
void ged_deselect_all(GraphWindowRecord* record, ViewRecord* view, Viewport* vp, Graph* graph) {
    ged_clear_current_symbol(record, view, vp, graph_symbol(graph));
    graph_for_each(graph, vp, GF_SELECTED, GA_DESELECT, nullptr, nullptr);
}

// ---- Handler slots ----

int ged_on_destroy(HWND, EventRecord*) { return 0; }
int ged_on_close(HWND, EventRecord*) { return 0; }

int ged_on_erase(HWND, EventRecord* event) {
    if (!event || !event->paint.dc) return 1;
    dc_set_back_color(event->paint.dc, kWhite);
    if (event->paint.area) dc_erase_rect(event->paint.dc, event->paint.area);
    return 1;
}

int ged_on_paint(HWND, EventRecord*) { return 1; }

int ged_on_size(HWND window, EventRecord* event) {
    GraphWindowRecord* record = ged_window_record(window);
    if (!record || !record->view_window || !event || !event->paint.area) return 0;
    const Rect& r = *event->paint.area;
    // Corners are inclusive: x0 = 0 and x1 = 799 give a width of 800, in whichever order they
    // come. SWP_NOMOVE makes the zero position meaningless, so only the size changes.
    SetWindowPos(record->view_window, 0, 0, 0, inclusive_extent(r.x1, r.x0), inclusive_extent(r.y1, r.y0),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

int ged_on_drag_move(HWND, EventRecord*) { return 1; }
int ged_on_key_up(HWND, EventRecord*) { return 1; }
int ged_on_char(HWND, EventRecord*) { return 1; }
int ged_on_other(HWND, EventRecord*) { return 0; }
