// The graph editor window's tools: how a choice in the tool palette reaches the window, and what
// each tool does with the mouse buttons from the press to the symbol made or changed. The select
// tool (1) has its own file (select_tool.cpp); the right button's context menu, the double-clicks
// in the view and the keys are the window's input handlers.
//
// Every mouse event arrives through the view child, which tracks the drag feedback and puts the
// model point into the event; the handlers here ignore events that did not come through a view.
#pragma once

#include <cstdint>

#include "framework/window/wclass.h"
#include "graph/ged.h"
#include "platform/types.h"

struct EventButton;

// Tool ids of the editor window.
enum GedTool : std::int32_t {
    GED_TOOL_GROUP = 2,
    GED_TOOL_ZOOM_RECT = 3,
    GED_TOOL_ZOOM_IN = 4,
    GED_TOOL_ZOOM_OUT = 5,
    GED_TOOL_WHOLE_GRAPH = 6,
    GED_TOOL_DELETE = 7,
    GED_TOOL_LINE = 32833,
    GED_TOOL_RECT = 32834,
    GED_TOOL_ELLIPSE = 32835,
    GED_TOOL_ROUND_RECT = 32836,
    GED_TOOL_BAND = 32837,  // a rubber-band rectangle that makes nothing
    GED_TOOL_TEXT = 32838,
    GED_TOOL_POLYLINE = 32839,
    GED_TOOL_POLYGON = 32840,
    GED_TOOL_LINK = 32841,
    GED_TOOL_HOST_SYMBOL = 32843,
    GED_TOOL_HOST_LINK = 32844,
};
inline constexpr int GED_GROUP_CURSOR = 20001;  // the group tool's cursor when chosen with Control
inline constexpr int GED_TEXT_MIN_SIZE = 720;   // a smaller text rectangle is fitted to its text
inline constexpr int GED_ZERO_EXTENT_GROWTH = 100;  // a flat shape resized across gets this extent

// Drag states of the record (GraphWindowRecord::drag_state).
enum GedDragState : std::int16_t {
    GED_DRAG_NONE = 0,
    GED_DRAG_SELECT_BAND = 1,
    GED_DRAG_GROUP_BAND = 2,
    GED_DRAG_MOVE = 3,
    GED_DRAG_RESIZE = 4,
    GED_DRAG_MOVE_CURRENT = 5,
    GED_DRAG_RESIZE_CURRENT = 6,
    GED_DRAG_POLYLINE = 8,
    GED_DRAG_SEGMENT = 9,
    GED_DRAG_POINT = 10,
    GED_DRAG_FRAME = 11,
    GED_DRAG_SCROLL = 12,
    GED_DRAG_COLUMN = 13,
    GED_DRAG_LINK_SOURCE = 14,
    GED_DRAG_LINK_TARGET = 15,
    GED_DRAG_RIGHT_TOOL = 16,
    GED_DRAG_RIGHT_SELECT = 17,
};

// What a mouse handler works with, gathered once from a forwarded event.
struct GedInput {
    HWND window = 0;
    EventRecord* event = nullptr;
    const EventButton* button = nullptr;
    GraphWindowRecord* record = nullptr;
    ViewRecord* view = nullptr;
    Viewport* vp = nullptr;
    Graph* graph = nullptr;
    Point point{};
};
// 1 and the input when the event was forwarded by a view and the window has a record and a view.
int ged_input_of(HWND window, EventRecord* event, GedInput* out);
// The tool the mouse acts as: the polyline tool with Control held is the link tool.
std::int32_t ged_effective_tool(const GedInput& in);
// At button-up: Escape not held, the view saw more than one mouse position since the press, and
// the rubber band's two points differ.
int ged_drag_moved(const GedInput& in);
// The host slot of the record's window table, as its own function type; null when empty.
template <typename Slot>
Slot ged_host_slot(GraphWindowRecord* record, int which) {
    HandlerTable* table = record ? win_handler_table(record->window) : nullptr;
    return table ? reinterpret_cast<Slot>(reinterpret_cast<void (*)()>(table->own[which])) : nullptr;
}
// Resizes the symbol from the rectangle the drag started from (the first two points) to the rubber
// band: a flat side is first widened toward the drag, then the mapping matrix applied (or, for a
// line, its new end points set). Undo is the caller's; answers 1 and the matrix applied.
int ged_resize_to_band(GedInput& in, Symbol* symbol, Matrix* applied);

// ---- Handler slots ----
int ged_on_tool_chosen(HWND window, EventRecord* event);
int ged_on_tool_dblclk(HWND window, EventRecord* event);
int ged_on_left_down(HWND window, EventRecord* event);
int ged_on_left_up(HWND window, EventRecord* event);
// The drawing tools' part of the right button: ends a polyline or polygon under way (or abandons
// a link). 1 when the view was tracking and the press was taken; 0 leaves it to the context-menu
// handling.
int ged_tools_on_right_down(HWND window, EventRecord* event);

// ---- The select tool (select_tool.cpp) ----
void ged_select_press(EventRecord* event, GraphWindowRecord* record, ViewRecord* view, Viewport* vp, Graph* graph);
void ged_select_release(GedInput& in, int moved);
