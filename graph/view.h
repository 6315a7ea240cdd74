// The view window of the graph editor: class "KuvView".
//
// A view is a child window that shows the symbols of one group or graph through its embedded
// viewport, keeps a scroll position, a zoom and a short zoom history and the page grid, tracks
// rubber-band drags, and hands its mouse and key events, in model coordinates, to its owner
// window. The view decides nothing about editing: its owner receives the forwarded events in its
// own handler slots and calls the operations below.
//
// The scroll bars show the centre of the view in hundreds of model units (y counted downward),
// from -3600 to 3600: the centre moves over -360000..360000 model units. The scale stays within
// 100 (3200 %) and 102400 (3.125 %).
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "framework/draw/colour.h"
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
    List points;              // of Point: the view's own, for a new polyline
    List* point_list;         // the points a polyline drag edits: points or the caller's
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

inline constexpr float VIEW_SCALE_MIN = 100.0f;
inline constexpr float VIEW_SCALE_MAX = 102400.0f;
inline constexpr int VIEW_LINE_STEP = 20;   // scroll positions per line
inline constexpr int VIEW_PAGE_STEP = 200;  // and per page
inline constexpr int VIEW_SCROLL_UNIT = 100;  // model units per scroll position
inline constexpr int VIEW_HSCROLL = 1;  // view_create flags
inline constexpr int VIEW_VSCROLL = 2;

// The framework reaches these as view_register_class, view_record and view_invalidate through the
// graph hooks (graph_install). 1 when "KuvView" is registered now or was already.
int view_class_register(HINSTANCE instance);
HandlerTable* view_make_handlers(HWND window);
ViewRecord* view_get_record(HWND view);  // null without a record of the view's size
namespace graph {
void view_invalidate(ViewRecord* view);
}  // namespace graph

// A visible child view; a width or height of 0 fills the parent's client area from x or y.
HWND view_create(HWND parent, int x, int y, int width, int height, int flags);

// ---- Operations for the owner ----
int view_begin_draw(ViewRecord* view);
int view_end_draw(ViewRecord* view);  // 0 and the context kept while a drag is tracked
void view_update_now(ViewRecord* view);
void view_set_zoom(ViewRecord* view, float scale, const Point* centre, int clamp);
void view_set_origin(ViewRecord* view, const Point* point);
void view_scroll_by(ViewRecord* view, int dx, int dy, int repaint);
int view_zoom_push(ViewRecord* view);
int view_zoom_back(ViewRecord* view);
void view_zoom_in(ViewRecord* view, const Point* centre);
void view_zoom_out(ViewRecord* view, const Point* centre);
void view_zoom_to_rect(ViewRecord* view, const Rect* rect, int not_beyond_one, int clamp);
void view_zoom_to_contents(ViewRecord* view, Symbol* group);
int view_visible_rect(Rect* out, ViewRecord* view);
void view_update_scrollbars(ViewRecord* view);
void view_set_background(ViewRecord* view, Colour colour, int repaint);
// Hands a paint to the owner's paint slot (the view's painting is done by then).
int view_forward_paint(ViewRecord* view, EventRecord* event);
// The scroll positions of the view's centre (what the bars show).
Point view_scroll_position(const ViewRecord* view);

// ---- Handler slots ----
int view_on_create(HWND window, EventRecord* event);
int view_on_destroy(HWND window, EventRecord* event);
int view_on_erase(HWND window, EventRecord* event);
int view_on_paint(HWND window, EventRecord* event);
int view_on_size(HWND window, EventRecord* event);
int view_on_hscroll(HWND window, EventRecord* event);
int view_on_vscroll(HWND window, EventRecord* event);
int view_on_left_down(HWND window, EventRecord* event);
int view_on_middle_down(HWND window, EventRecord* event);
int view_on_right_down(HWND window, EventRecord* event);
int view_on_left_up(HWND window, EventRecord* event);
int view_on_middle_up(HWND window, EventRecord* event);
int view_on_right_up(HWND window, EventRecord* event);
int view_on_left_double(HWND window, EventRecord* event);
int view_on_middle_double(HWND window, EventRecord* event);
int view_on_right_double(HWND window, EventRecord* event);
int view_on_mouse_move(HWND window, EventRecord* event);
int view_on_drag_move(HWND window, EventRecord* event);
int view_on_key_down(HWND window, EventRecord* event);
int view_on_key_up(HWND window, EventRecord* event);
int view_on_char(HWND window, EventRecord* event);
int view_on_other(HWND window, EventRecord* event);
