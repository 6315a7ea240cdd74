// Scrolling and zooming a view, and its four-entry zoom history.
#include <algorithm>
#include <cmath>

#include "graph/group.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

namespace {

constexpr float kZoomFill = 0.95f;  // a zoomed rectangle fills this much of the view

Point centre_of(const ViewRecord* view) {
    Point c{};
    geom_rect_centre(&c, &view->viewport.model_window);
    return c;
}

bool has_bar(HWND window, LONG bit) { return (GetWindowLongA(window, GWL_STYLE) & bit) != 0; }

int clamp_position(int p) { return std::clamp(p, VIEW_SCROLL_MIN, VIEW_SCROLL_MAX); }

// Both axes scroll the same way; only the conversion of the centre differs (y counts downward).
int on_scroll(HWND window, EventRecord* event, bool vertical) {
    if (!event) return 1;
    ViewRecord* view = view_get_record(window);
    if (!view) return 1;
    evt_decode_scroll(event);
    const EventScroll& s = event->scroll;
    const Point scroll = view_scroll_position(view);
    int position = has_bar(window, vertical ? WS_VSCROLL : WS_HSCROLL) ? static_cast<std::int16_t>(s.position)
                                                                        : (vertical ? scroll.y : scroll.x);
    switch (s.code) {
        case SB_LINEUP: position = clamp_position(position - VIEW_LINE_STEP); break;
        case SB_LINEDOWN: position = clamp_position(position + VIEW_LINE_STEP); break;
        case SB_PAGEUP: position = clamp_position(position - VIEW_PAGE_STEP); break;
        case SB_PAGEDOWN: position = clamp_position(position + VIEW_PAGE_STEP); break;
        case SB_THUMBPOSITION: break;
        case SB_TOP: position = VIEW_SCROLL_MIN; break;
        case SB_BOTTOM: position = VIEW_SCROLL_MAX; break;
        default: return 1;
    }
    if (!s.final) return 1;
    Point centre = centre_of(view);
    if (vertical)
        centre.y = position * -VIEW_SCROLL_UNIT;
    else
        centre.x = position * VIEW_SCROLL_UNIT;
    view_zoom_push(view);
    view_set_origin(view, &centre);
    return 1;
}

}  // namespace

Point view_scroll_position(const ViewRecord* view) {
    if (!view) return Point{};
    // Rounded, not truncated: the centre of a window of even width lies half a unit off the
    // point it was centred on, and truncating would lose one position at every scroll step.
    const Point c = centre_of(view);
    auto position = [](int v) { return static_cast<int>(std::lround(static_cast<double>(v) / VIEW_SCROLL_UNIT)); };
    return Point{position(c.x), position(-c.y)};
}

void view_update_scrollbars(ViewRecord* view) {
    if (!view) return;
    const Point p = view_scroll_position(view);
    if (has_bar(view->view, WS_HSCROLL)) SetScrollPos(view->view, SB_HORZ, p.x, TRUE);
    if (has_bar(view->view, WS_VSCROLL)) SetScrollPos(view->view, SB_VERT, p.y, TRUE);
}

int view_on_hscroll(HWND window, EventRecord* event) { return on_scroll(window, event, false); }
int view_on_vscroll(HWND window, EventRecord* event) { return on_scroll(window, event, true); }

void view_set_zoom(ViewRecord* view, float scale, const Point* centre, int clamp) {
    if (!view) return;
    Viewport& vp = view->viewport;
    if (scale == 0.0f) scale = vp.scale;
    if (clamp && (scale < VIEW_SCALE_MIN || scale > VIEW_SCALE_MAX)) return;
    if (scale != vp.scale) {
        vp.scale = scale;
        vp_apply_scale_to_fonts(&vp);
    }
    if (centre) {
        vp_set_origin(&vp, centre);
        view_update_scrollbars(view);
    } else {
        vp_update_matrices(&vp);
    }
    graph::view_invalidate(view);
}

void view_set_origin(ViewRecord* view, const Point* point) {
    if (!view) return;
    vp_set_origin(&view->viewport, point);
    view_update_scrollbars(view);
    graph::view_invalidate(view);
}

void view_scroll_by(ViewRecord* view, int dx, int dy, int repaint) {
    if (!view) return;
    view_zoom_push(view);
    Point centre = centre_of(view);
    centre.x += dx;
    centre.y += dy;
    vp_set_origin(&view->viewport, &centre);
    view_update_scrollbars(view);
    if (repaint) graph::view_invalidate(view);
}

int view_zoom_push(ViewRecord* view) {
    if (!view) return 0;
    if (view->zoom_count >= VIEW_ZOOM_HISTORY) {
        for (int i = 1; i < VIEW_ZOOM_HISTORY; ++i) {
            view->zoom_windows[i - 1] = view->zoom_windows[i];
            view->zoom_scales[i - 1] = view->zoom_scales[i];
        }
        view->zoom_count = VIEW_ZOOM_HISTORY - 1;
    }
    view->zoom_windows[view->zoom_count] = view->viewport.model_window;
    view->zoom_scales[view->zoom_count] = view->viewport.scale;
    ++view->zoom_count;
    return 1;
}

int view_zoom_back(ViewRecord* view) {
    if (!view || view->zoom_count <= 0) return 0;
    --view->zoom_count;
    Viewport& vp = view->viewport;
    vp.model_window = view->zoom_windows[view->zoom_count];
    vp.scale = view->zoom_scales[view->zoom_count];
    vp_apply_scale_to_fonts(&vp);
    view_update_scrollbars(view);
    vp_update_matrices(&vp);
    graph::view_invalidate(view);
    return 1;
}

void view_zoom_in(ViewRecord* view, const Point* centre) {
    if (!view || view->viewport.scale <= VIEW_SCALE_MIN) return;
    view_zoom_push(view);
    const float s = view->viewport.scale;
    view_set_zoom(view, s >= 2 * VIEW_SCALE_MIN ? s / 2 : VIEW_SCALE_MIN, centre, 1);
}

void view_zoom_out(ViewRecord* view, const Point* centre) {
    if (!view || view->viewport.scale >= VIEW_SCALE_MAX) return;
    view_zoom_push(view);
    const float s = view->viewport.scale;
    view_set_zoom(view, s > VIEW_SCALE_MAX / 2 ? VIEW_SCALE_MAX : s * 2, centre, 1);
}

void view_zoom_to_rect(ViewRecord* view, const Rect* rect, int not_beyond_one, int clamp) {
    if (!view || !rect) return;
    view_zoom_push(view);
    const int w = geom_rect_width(rect), h = geom_rect_height(rect);
    if (w <= 1 || h <= 1) return;
    const float big_w = static_cast<float>(geom_rect_width(&view->viewport.model_window));
    const float big_h = static_cast<float>(geom_rect_height(&view->viewport.model_window));
    const float ratio = std::min(big_w / static_cast<float>(w), big_h / static_cast<float>(h));
    float scale = VP_SCALE_ONE / (ratio * kZoomFill);
    if (clamp) scale = std::clamp(scale, VIEW_SCALE_MIN, VIEW_SCALE_MAX);
    if (not_beyond_one && scale < VP_SCALE_ONE) scale = VP_SCALE_ONE;
    Point centre{};
    geom_rect_centre(&centre, rect);
    view_set_zoom(view, scale, &centre, clamp);
}

void view_zoom_to_contents(ViewRecord* view, Symbol* group) {
    if (!view || !group) return;
    Rect all{};
    group_get_bounds(group, &all);
    view_zoom_to_rect(view, &all, 1, 1);
}

int view_visible_rect(Rect* out, ViewRecord* view) {
    if (!out || !view) return 0;
    const Viewport& vp = view->viewport;
    *out = vp.model_window;
    if (vp.scale != VP_SCALE_ONE) {
        Point c{};
        geom_rect_centre(&c, &vp.model_window);
        const float f = vp.scale / VP_SCALE_ONE;
        Matrix m{};
        geom_matrix_scale_about(&m, &c, f, f);
        geom_matrix_apply_rect(out, &vp.model_window, &m);
    }
    return 1;
}
