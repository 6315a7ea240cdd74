// The view hands its mouse, key and paint events to its owner window: mouse points converted to
// model units, the owner's handler table and record put into a copy of the event, and the copy
// marked as forwarded from a view (first spare word 1, second the event as received).
#include "graph/drag.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

namespace {

enum class Kind { Press, Release, Double, Move, Key, Paint };

// The view's record and the owner's table, when the owner can receive events.
struct Owner {
    HWND window = 0;
    HandlerTable* table = nullptr;
    WindowRecord* record = nullptr;
};

Owner owner_of(ViewRecord* view) {
    Owner o;
    if (!view || !view->window.owner) return o;
    o.window = view->window.owner;
    o.table = win_handler_table(o.window);
    if (!o.table) return Owner{};
    o.record = o.table->get_record ? o.table->get_record(o.window) : nullptr;
    return o;
}

// The event's device point, decoded for its kind; the model point is written back into it.
Point* model_field(EventRecord* event, Kind kind, Point* device) {
    if (kind == Kind::Move) {
        evt_decode_move(event);
        *device = Point{event->move.x, event->move.y};
        return &event->move.model;
    }
    evt_decode_button(event);
    *device = Point{event->button.x, event->button.y};
    return &event->button.model;
}

// Posts the scroll messages of a drag outside the view: one line each way per move.
void auto_scroll(ViewRecord* view, const Point& device) {
    const Rect& d = view->viewport.device_rect;
    const int left = std::min(d.x0, d.x1), right = std::max(d.x0, d.x1);
    const int top = std::min(d.y0, d.y1), bottom = std::max(d.y0, d.y1);
    const auto x = static_cast<std::int16_t>(device.x), y = static_cast<std::int16_t>(device.y);
    if (x < left)
        PostMessageA(view->view, WM_HSCROLL, SB_LINELEFT, 0);
    else if (x > right)
        PostMessageA(view->view, WM_HSCROLL, SB_LINERIGHT, 0);
    if (y < top)
        PostMessageA(view->view, WM_VSCROLL, SB_LINEUP, 0);
    else if (y > bottom)
        PostMessageA(view->view, WM_VSCROLL, SB_LINEDOWN, 0);
}

int forward(HWND window, EventRecord* event, Kind kind, Handler HandlerTable::*slot, bool drag = false) {
    if (!event) return 1;
    ViewRecord* view = view_get_record(window);
    const Owner owner = owner_of(view);
    if (!owner.table) return 1;
    const bool mouse = kind == Kind::Press || kind == Kind::Release || kind == Kind::Double || kind == Kind::Move;
    if (mouse) {
        Point device{};
        Point* model = model_field(event, kind, &device);
        *model = vp_to_model(&view->viewport, device);
        view->last_device = device;
        view->current_model = *model;
        if (kind == Kind::Press) view->press_model = *model;
        view_begin_draw(view);
        if (drag && view->tracking) {
            view_track_step(view);
            auto_scroll(view, device);
            view_draw_feedback(view);
        }
    }
    EventRecord copy = *event;
    copy.table = owner.table;
    copy.record = owner.record;
    copy.window = window;
    copy.reserved[0] = 1;
    copy.reserved[1] = reinterpret_cast<std::intptr_t>(event);
    if (Handler handler = owner.table->*slot) handler(owner.window, &copy);
    if (kind == Kind::Move) view->previous_model = view->current_model;
    if (mouse) view_end_draw(view);
    if (owner.table->release_record && owner.record) owner.table->release_record(owner.record);
    return 1;
}

}  // namespace

int view_forward_paint(ViewRecord* view, EventRecord* event) {
    return view ? forward(view->view, event, Kind::Paint, &HandlerTable::on_paint) : 1;
}

int view_on_left_down(HWND w, EventRecord* e) { return forward(w, e, Kind::Press, &HandlerTable::on_left_down); }
int view_on_middle_down(HWND w, EventRecord* e) { return forward(w, e, Kind::Press, &HandlerTable::on_middle_down); }
int view_on_right_down(HWND w, EventRecord* e) { return forward(w, e, Kind::Press, &HandlerTable::on_right_down); }
int view_on_left_up(HWND w, EventRecord* e) { return forward(w, e, Kind::Release, &HandlerTable::on_left_up); }
int view_on_middle_up(HWND w, EventRecord* e) { return forward(w, e, Kind::Release, &HandlerTable::on_middle_up); }
int view_on_right_up(HWND w, EventRecord* e) { return forward(w, e, Kind::Release, &HandlerTable::on_right_up); }
int view_on_left_double(HWND w, EventRecord* e) { return forward(w, e, Kind::Double, &HandlerTable::on_left_double); }
int view_on_middle_double(HWND w, EventRecord* e) {
    return forward(w, e, Kind::Double, &HandlerTable::on_middle_double);
}
int view_on_right_double(HWND w, EventRecord* e) { return forward(w, e, Kind::Double, &HandlerTable::on_right_double); }
int view_on_mouse_move(HWND w, EventRecord* e) { return forward(w, e, Kind::Move, &HandlerTable::on_mouse_move); }
int view_on_drag_move(HWND w, EventRecord* e) { return forward(w, e, Kind::Move, &HandlerTable::on_drag, true); }
int view_on_key_down(HWND w, EventRecord* e) { return forward(w, e, Kind::Key, &HandlerTable::on_key_down); }
int view_on_key_up(HWND w, EventRecord* e) { return forward(w, e, Kind::Key, &HandlerTable::on_key_up); }
int view_on_char(HWND w, EventRecord* e) { return forward(w, e, Kind::Key, &HandlerTable::on_char); }
