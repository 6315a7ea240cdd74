// The view window's class, record and the handlers of its creation, background and teardown.
#include "graph/view.h"

#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/draw/dc.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "platform/user/user.h"

namespace {

constexpr int kSolidBrush = 1;  // brush style code of the brush cache

}  // namespace

int view_class_register(HINSTANCE) { return win_register_class(VIEW_CLASS_NAME, nullptr, nullptr, view_make_handlers); }

HandlerTable* view_make_handlers(HWND window) {
    if (!window) return nullptr;
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = view_on_create;
    table->on_destroy = view_on_destroy;
    table->on_erase = view_on_erase;
    table->on_other = view_on_other;
    return table;
}

ViewRecord* view_get_record(HWND view) {
    WindowRecord* record = win_record(view);
    return record && mem_size(record) >= sizeof(ViewRecord) ? reinterpret_cast<ViewRecord*>(record) : nullptr;
}

int view_on_create(HWND window, EventRecord* event) {
    if (!event) return 1;
    auto* view = reinterpret_cast<ViewRecord*>(win_create_record(window, sizeof(ViewRecord)));
    if (!view) return 0;
    view->view = window;
    Viewport& vp = view->viewport;
    vp.window = window;
    dc_init(&vp.dc, window);
    vp.scale = VP_SCALE_ONE;
    vp_update_matrices(&vp);
    vp.background_colour = vp.dc.background_colour;
    vp.background_brush = gdi_brush_get(kSolidBrush, vp.background_colour, 0);
    gdi_brush_addref(vp.background_brush);
    view->show_grid = settings_get_bool("ShowGrid", 1) ? 1 : 0;
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if (style & WS_HSCROLL) {
        SetScrollRange(window, SB_HORZ, VIEW_SCROLL_MIN, VIEW_SCROLL_MAX, FALSE);
        SetScrollPos(window, SB_HORZ, 0, TRUE);
    }
    if (style & WS_VSCROLL) {
        SetScrollRange(window, SB_VERT, VIEW_SCROLL_MIN, VIEW_SCROLL_MAX, FALSE);
        SetScrollPos(window, SB_VERT, 0, TRUE);
    }
    view->print_scale = 1.0f;
    dc_detach(&vp.dc);
    return 1;
}

int view_on_destroy(HWND window, EventRecord* event) {
    if (!event) return 1;
    // The scaled fonts and their cache go with the view: the record is freed after this handler,
    // and a cache left behind would be lost.
    if (ViewRecord* view = view_get_record(window)) {
        font_scaled_cache_destroy(view->viewport.dc.scaled_fonts);
        view->viewport.dc.scaled_fonts = nullptr;
    }
    return 1;
}

int view_on_erase(HWND window, EventRecord* event) {
    if (!event) return 1;
    ViewRecord* view = view_get_record(window);
    if (!view || !event->paint.dc) return 1;
    DrawContext& dc = view->viewport.dc;
    dc_attach(&dc, window, event->paint.dc->dc);
    dc_set_back_brush(&dc, view->viewport.background_brush);
    dc_erase_rect(&dc, event->paint.area);
    dc_detach(&dc);
    return 1;
}

int view_on_other(HWND, EventRecord*) { return 0; }
