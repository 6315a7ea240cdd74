// The view window of the graph editor: class "KuvView".
//
// A view is a child window that shows the symbols of one group or graph through its embedded
// viewport, keeps a scroll position, a zoom and a short zoom history and the page grid, tracks
// rubber-band drags, and hands its mouse and key events, in model coordinates, to its owner
// window. Built here: the class, its record and handler table, the record's creation with its
// background, grid switch and scroll ranges, the background erase and the teardown. Painting,
// scrolling, zooming, dragging and the forwarding of events arrive with the viewport operations;
// until then those messages get the framework's default handling.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "framework/draw/rect.h"
#include "framework/draw/viewport.h"
#include "framework/window/wclass.h"
#include "platform/types.h"

struct Symbol;

inline constexpr char VIEW_CLASS_NAME[] = "KuvView";
inline constexpr int VIEW_SCROLL_MIN = -3600;  // scroll positions are model units / 100
inline constexpr int VIEW_SCROLL_MAX = 3600;
inline constexpr int VIEW_ZOOM_HISTORY = 4;

struct ViewRecord {
    WindowRecord window;      // its owner receives the forwarded events
    HWND view;                // the view's own window
    Viewport viewport;        // background brush and colour are the view's
    Symbol* graph;            // the group or graph shown, or null
    Symbol* current;          // the symbol the owner works on, or null
    Point last_device;        // of the last mouse event
    Point current_model;
    Point previous_model;
    Point press_model;        // of the last button press
    // Drag tracking.
    std::int32_t tracking;
    std::int16_t tracking_kind;
    std::int16_t constraint;  // 0 none, 1 horizontal, 2 vertical, 3 orthogonal
    std::int32_t symmetric;
    std::int32_t keep_proportions;
    std::int32_t reference_width;
    std::int32_t reference_height;
    Point initial_first, initial_second;
    Point first, second;
    std::int32_t point_index;
    std::int32_t segment_index;
    std::int32_t move_count;
    List points;              // of Point
    std::int32_t closed;
    std::int32_t link;
    std::int32_t point_added;
    std::int32_t new_polyline;
    // Page grid.
    Rect page_cell;
    float print_scale;        // 1.0 is 100 %
    Rect grid_extent;
    std::int32_t show_grid;
    // Zoom history: entry count - 1 is the newest.
    std::int16_t zoom_count;
    Rect zoom_windows[VIEW_ZOOM_HISTORY];
    float zoom_scales[VIEW_ZOOM_HISTORY];
};

// The framework reaches these as view_register_class and view_record through the graph hooks
// (graph_install). 1 when "KuvView" is registered now or was already.
int view_class_register(HINSTANCE instance);
HandlerTable* view_make_handlers(HWND window);
ViewRecord* view_get_record(HWND view);  // null without a record of the view's size

// Handler slots.
int view_on_create(HWND window, EventRecord* event);
int view_on_destroy(HWND window, EventRecord* event);
int view_on_erase(HWND window, EventRecord* event);
int view_on_other(HWND window, EventRecord* event);
