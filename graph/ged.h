// The graph editor window, class "KuvGraphEdt": an MDI child whose only child is a view covering
// its client area. The framework part of the window is its record (GraphWindowRecord), its
// handler table and the operations that every editing tool uses (display settings shared by the
// windows of one model, the status line, letting the current symbol go).
//
// The system registers no class of this name: a host registers it with a factory that calls
// ged_make_handlers, fills the create slot (which allocates a zero-filled record that begins with
// a GraphWindowRecord and calls ged_init_window_record) and any of the eleven host slots.
#pragma once

#include <cstdint>

#include "framework/draw/matrix.h"
#include "framework/window/wclass.h"
#include "graph/undo.h"
#include "platform/types.h"

struct Graph;
struct Symbol;
struct ViewRecord;
struct Viewport;

inline constexpr char GED_CLASS_NAME[] = "KuvGraphEdt";
inline constexpr char GED_UNTITLED[] = "Graph (sans-nom)";
inline constexpr int GED_TOOL_SELECT = 1;
inline constexpr int GED_STATUS_NAME_MAX = 164;

struct GraphWindowRecord {
    WindowRecord window_header;
    GraphWindowRecord* root;    // the window of the model's root graph; itself for that window
    HWND window;
    HWND view_window;
    ViewRecord* view;
    HWND palette;               // the tool box whose choices reach this window, or null
    std::int32_t tool;          // 0 until a tool is chosen; 1-7 or 32833-32844
    std::int32_t drawing_tool;  // the tool id has bit 0x8000
    std::int32_t tool_class;
    HCURSOR tool_cursor;
    Graph* graph;
    std::int16_t drag_state;
    Symbol* current;            // being dragged or edited, or the temporary selection group
    std::int32_t temporary_group;
    // The six display settings, kept alike in every window of one model.
    std::int32_t symmetric_drag;
    std::int32_t keep_proportions;
    std::int32_t shadow_new;
    std::int32_t auto_adjust;
    std::int32_t adjust_scale;
    std::int32_t line_style;
    UndoBuffer undo;
};

// The eleven host slots (HandlerTable::own, in this order). The first five and the ninth to
// eleventh receive (record, viewport, graph, ...); the eighth (record, menu, symbol).
using GedCreateSymbol = Symbol* (*)(GraphWindowRecord*, Viewport*, Graph*, const Point*, std::int32_t tool_class);
using GedAcceptSource = int (*)(GraphWindowRecord*, Viewport*, Graph*, Symbol*, std::int32_t tool_class);
using GedAcceptTarget = int (*)(GraphWindowRecord*, Viewport*, Graph*, Symbol*, Symbol*, std::int32_t tool_class);
using GedAcceptNewEnd = int (*)(GraphWindowRecord*, Viewport*, Graph*, Symbol* link, Symbol* end, const Point*, int source);
using GedCreateLink = Symbol* (*)(GraphWindowRecord*, Viewport*, Graph*, Symbol*, Symbol*, const Point*, int,
                                  std::int32_t tool_class);
using GedNotice = void (*)(GraphWindowRecord*, Viewport*, Graph*, Symbol*);
using GedPruneMenu = int (*)(GraphWindowRecord*, HMENU menu, Symbol* symbol);
using GedMoved = void (*)(GraphWindowRecord*, Viewport*, Graph*, Symbol* group, int dx, int dy);
using GedReshaped = void (*)(GraphWindowRecord*, Viewport*, Graph*, Symbol*, const Matrix*);
using GedColumnMoved = void (*)(GraphWindowRecord*, Viewport*, Graph*, Symbol* table, int column, int dx, int side);
enum GedHostSlot : int {
    GED_HOST_CREATE_SYMBOL, GED_HOST_ACCEPT_SOURCE, GED_HOST_ACCEPT_TARGET, GED_HOST_ACCEPT_NEW_END,
    GED_HOST_CREATE_LINK, GED_HOST_UNKNOWN_TOOL, GED_HOST_NO_TEXT, GED_HOST_PRUNE_MENU, GED_HOST_MOVED,
    GED_HOST_RESHAPED, GED_HOST_COLUMN_MOVED,
};

// ---- Class and windows ----
HandlerTable* ged_make_handlers(HWND window);
HWND ged_create_window(HWND frame);
int ged_init_window_record(int no_menu, GraphWindowRecord* record, HWND window, UINT menu, UINT accelerators);
GraphWindowRecord* ged_window_record(HWND window);
// The class's own context-menu pruning (slot 8, ged_input.cpp): 1 to show the menu, 0 not to.
int ged_prune_context_menu(GraphWindowRecord* record, HMENU menu, Symbol* symbol);

// ---- Program-wide ConfirmDelete flag ----
int ged_confirm_delete();
int ged_set_confirm_delete(int flag);

// ---- Display settings and redrawing ----
void ged_copy_display_settings(GraphWindowRecord* record);
void ged_copy_settings_to(GraphWindowRecord* destination, const GraphWindowRecord* source);
int ged_redraw_windows(GraphWindowRecord* record, int refit, int all_windows);
void ged_redraw_window(GraphWindowRecord* record, int refit);

// ---- Status line and selection ----
void ged_show_symbol_status(GraphWindowRecord* record, Symbol* symbol);
void ged_show_status_at(GraphWindowRecord* record, const Point* point);
void ged_clear_current_symbol(GraphWindowRecord* record, ViewRecord* view, Viewport* vp, Symbol* symbol);
void ged_deselect_all(GraphWindowRecord* record, ViewRecord* view, Viewport* vp, Graph* graph);
// The viewport of the record's view, or null.
Viewport* ged_viewport(GraphWindowRecord* record);

// ---- Handler slots ----
int ged_on_destroy(HWND window, EventRecord* event);
int ged_on_close(HWND window, EventRecord* event);
int ged_on_erase(HWND window, EventRecord* event);
int ged_on_paint(HWND window, EventRecord* event);
int ged_on_size(HWND window, EventRecord* event);
int ged_on_drag_move(HWND window, EventRecord* event);
int ged_on_key_up(HWND window, EventRecord* event);
int ged_on_char(HWND window, EventRecord* event);
int ged_on_other(HWND window, EventRecord* event);
