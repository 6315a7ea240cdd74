// The view window's class, record, creation, painting, resizing, background and teardown.
#include "graph/view.h"

#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/draw/dc.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "graph/drag.h"
#include "graph/group.h"
#include "graph/pagegrid.h"
#include "graph/sym.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

namespace {

// Carries a view window from creation to teardown and draws its contents. view_on_create fills the
// ViewRecord, which the later handlers fetch again from the window through view_get_record. Erase
// and paint borrow the event's device context: they attach it to the viewport, draw, and release
// it before returning. The background brush is shared through a counting cache, so creation,
// colour change and teardown must agree on the references held.
constexpr int kSolidBrush = 1;  // brush style code of the brush cache

// Adapts view_get_record to the slot's return type, so the framework also gets null for a record
// that is too small to be a view's.
WindowRecord* record_slot(HWND window) { return reinterpret_cast<WindowRecord*>(view_get_record(window)); }

}  // namespace

int view_class_register(HINSTANCE) { return win_register_class(VIEW_CLASS_NAME, nullptr, nullptr, view_make_handlers); }

// Slots not assigned here stay as win_create_handler_table left them.
HandlerTable* view_make_handlers(HWND window) {
    if (!window) return nullptr;
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = view_on_create;
    table->on_destroy = view_on_destroy;
    table->get_record = record_slot;
    table->on_erase = view_on_erase;
    table->on_paint = view_on_paint;
    table->on_size = view_on_size;
    table->on_hscroll = view_on_hscroll;
    table->on_vscroll = view_on_vscroll;
    table->on_left_down = view_on_left_down;
    table->on_middle_down = view_on_middle_down;
    table->on_right_down = view_on_right_down;
    table->on_left_up = view_on_left_up;
    table->on_middle_up = view_on_middle_up;
    table->on_right_up = view_on_right_up;
    table->on_left_double = view_on_left_double;
    table->on_middle_double = view_on_middle_double;
    table->on_right_double = view_on_right_double;
    table->on_mouse_move = view_on_mouse_move;
    table->on_drag = view_on_drag_move;
    table->on_key_down = view_on_key_down;
    table->on_key_up = view_on_key_up;
    table->on_char = view_on_char;
    table->on_other = view_on_other;
    return table;
}

// The size of the allocation tells a view's record from a smaller one of another window and keeps
// the cast from reading past its end. The cast itself works because WindowRecord is the first
// member of ViewRecord.
ViewRecord* view_get_record(HWND view) {
    WindowRecord* record = win_record(view);
    return record && mem_size(record) >= sizeof(ViewRecord) ? reinterpret_cast<ViewRecord*>(record) : nullptr;
}

namespace graph {

void view_invalidate(ViewRecord* view) {
    if (view) vp_invalidate(&view->viewport);
}

}  // namespace graph

HWND view_create(HWND parent, int x, int y, int width, int height, int flags) {
    // Without a parent there is nothing to measure, and a 0 is passed on as it is. With a measured
    // width of 800 and x at 200, a width of 0 becomes 600.
    if (parent && (width == 0 || height == 0)) {
        DrawContext measure{};
        dc_init(&measure, parent);
        Rect client{};
        dc_page_rect(&measure, &client);
        dc_destroy(&measure);
        if (width == 0) width = geom_rect_width(&client) - x;
        if (height == 0) height = geom_rect_height(&client) - y;
    }
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // The style bits are how the flags reach view_on_create, which reads them back from the window
    // to decide which bars to set up.
    if (flags & VIEW_HSCROLL) style |= WS_HSCROLL;
    if (flags & VIEW_VSCROLL) style |= WS_VSCROLL;
    return CreateWindowExA(0, VIEW_CLASS_NAME, "", style, x, y, width, height, parent, 0, 0, nullptr);
}

int view_on_create(HWND window, EventRecord* event) {
    if (!event) return 1;
    auto* view = reinterpret_cast<ViewRecord*>(win_create_record(window, sizeof(ViewRecord)));
    if (!view) return 0;
    view->view = window;
    Viewport& vp = view->viewport;
    vp_init(&vp, window, nullptr);
    // The viewport's colour, its brush and the context's colour must stay in step, since
    // view_set_background compares just the viewport's colour to decide whether there is anything
    // to do.
    vp.background_colour = vp.dc.background_colour;
    vp.background_brush = gdi_brush_get(kSolidBrush, vp.background_colour, 0);
    gdi_brush_addref(vp.background_brush);
    view->graph = nullptr;
    view->current = nullptr;
    view->tracking = 0;
    view->zoom_count = 0;
    view->show_grid = settings_get_bool("ShowGrid", 1) ? 1 : 0;
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    // The range is set without redrawing and the position with it, so the bar is drawn once.
    // Position 0 is the middle of -3600..3600, which puts the thumb in the centre.
    if (style & WS_HSCROLL) {
        SetScrollRange(window, SB_HORZ, VIEW_SCROLL_MIN, VIEW_SCROLL_MAX, FALSE);
        SetScrollPos(window, SB_HORZ, 0, TRUE);
    }
    if (style & WS_VSCROLL) {
        SetScrollRange(window, SB_VERT, VIEW_SCROLL_MIN, VIEW_SCROLL_MAX, FALSE);
        SetScrollPos(window, SB_VERT, 0, TRUE);
    }
    // In place before view_init_page_grid is handed the view.
    view->print_scale = 1.0f;
    view_init_page_grid(view);
    vp_release_dc(&vp);
    return 1;
}

int view_on_destroy(HWND window, EventRecord* event) {
    if (!event) return 1;
    // The scaled fonts and their cache go with the view: the record is freed after this handler,
    // and a cache left behind would be lost. The background brush's two references go too.
    if (ViewRecord* view = view_get_record(window)) {
        font_scaled_cache_destroy(view->viewport.dc.scaled_fonts);
        // The record outlives this handler for a moment, so the pointer is cleared to keep the
        // destroyed cache out of reach.
        view->viewport.dc.scaled_fonts = nullptr;
        if (HBRUSH brush = view->viewport.background_brush) {
            gdi_brush_release(brush);
            gdi_brush_release(brush);
            view->viewport.background_brush = 0;
        }
        // Just the view's own points are cleared; point_list may refer to a list of the caller's
        // and is left alone.
        list_clear(&view->points);
    }
    return 1;
}

int view_on_erase(HWND window, EventRecord* event) {
    if (!event) return 1;
    ViewRecord* view = view_get_record(window);
    if (!view || !event->paint.dc) return 1;
    Viewport& vp = view->viewport;
    vp_attach_dc(&vp, event->paint.dc);
    vp_set_back_brush(&vp, vp.background_brush);
    dc_erase_rect(&vp.dc, event->paint.area);
    vp_release_dc(&vp);
    return 1;
}

// Later layers cover earlier ones: the grid, the symbols, the selection frames, the drag feedback,
// and last what the owner paints.
int view_on_paint(HWND window, EventRecord* event) {
    if (!event) return 1;
    ViewRecord* view = view_get_record(window);
    if (!view || !event->paint.dc || !event->paint.area) return 1;
    Viewport& vp = view->viewport;
    vp_attach_dc(&vp, event->paint.dc);
    // Worked on as a copy, so the event still carries the original area when it is forwarded to
    // the owner.
    Rect device = *event->paint.area;
    dc_rect_normalize(&device);
    // One device unit more on each side, so 10..20 becomes 9..21 and rounding in the conversion to
    // model units does not cut off symbols at the edge.
    geom_rect_inflate(&device, 1, 1);
    Rect area{};
    geom_matrix_apply_rect(&area, &device, &vp.device_to_model);
    // The mapping can swap the corners when an axis runs the other way, so they are put in order
    // again before the drawing calls use them.
    geom_rect_normalize(&area);
    if (view->show_grid) view_draw_page_grid(view, &area);
    if (Symbol* shown = view->graph) {
        // The child walk below moves the group's cursor, so it is saved here and restored
        // afterwards for a walk already under way elsewhere.
        group_push_cursor(shown);
        sym_draw_in_rect(&vp, shown, &area);
        // A selected group gets one frame for itself; failing that, a selected current symbol gets
        // it; otherwise the children are offered one by one.
        if (shown->state & SYM_STATE_SELECTED) {
            sym_draw_selection_frame(&vp, shown, &area);
        } else if (view->current && (view->current->state & SYM_STATE_SELECTED)) {
            sym_draw_selection_frame(&vp, view->current, &area);
        } else {
            graph::group_rewind(shown);
            while (Symbol* child = graph::group_next_child(shown)) sym_draw_selection_frame(&vp, child, &area);
        }
        group_pop_cursor(shown);
    }
    // A drag's feedback drawn before the repaint is gone with it: drawn once more, the next move
    // erases it as usual.
    if (view->tracking && view->move_count > 1) view_draw_feedback(view);
    // Comes before the release because the owner draws while the event's context is still attached
    // to the viewport.
    view_forward_paint(view, event);
    vp_release_dc(&vp);
    return 1;
}

int view_on_size(HWND window, EventRecord* event) {
    if (!event) return 1;
    ViewRecord* view = view_get_record(window);
    if (!view) return 1;
    // The stored zoom windows belong to the old window size, so the history is emptied and not
    // replayed at the new one.
    view->zoom_count = 0;
    Point centre{};
    geom_rect_centre(&centre, &view->viewport.model_window);
    vp_set_origin(&view->viewport, &centre);
    return 1;
}

int view_on_other(HWND, EventRecord*) { return 0; }

int view_begin_draw(ViewRecord* view) { return view ? vp_ensure_dc(&view->viewport) : 0; }

// Counterpart of view_begin_draw. A 0 during a drag means the context is still attached for the
// feedback, so it has to be released by a call made once tracking is 0.
int view_end_draw(ViewRecord* view) {
    if (!view || view->tracking) return 0;
    return vp_release_dc(&view->viewport);
}

// UpdateWindow paints at once if part of the window is invalid and does nothing otherwise, so
// invalidation has to come first.
void view_update_now(ViewRecord* view) {
    if (view) UpdateWindow(view->view);
}

void view_set_background(ViewRecord* view, Colour colour, int repaint) {
    if (!view || colour == view->viewport.background_colour) return;
    Viewport& vp = view->viewport;
    HBRUSH brush = gdi_brush_get(kSolidBrush, colour, 0);
    // Nothing has been changed yet, so a failure leaves the old brush and the old colour together.
    if (!brush) return;
    // The view holds two references on its brush (see view_on_create): the one the cache handed
    // out and the one the replacement takes; the old brush loses both.
    HBRUSH old = vp.background_brush;
    vp.background_brush = gdi_brush_replace(old, brush);
    if (old) gdi_brush_release(old);
    vp.background_colour = colour;
    vp.dc.background_colour = colour;
    if (repaint) graph::view_invalidate(view);
}
