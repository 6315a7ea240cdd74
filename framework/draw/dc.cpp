// Drawing contexts.
#include "framework/draw/dc.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/base/display.h"
#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/draw/gdicache.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

DrawDeviceServices g_services{};

// Program-wide display settings and their state before they are read.
struct DisplaySettings {
    bool loaded = false;
    int colour_display = 1;
    int export_colour = 0;
    Colour default_back = COLOUR_WHITE;
};
DisplaySettings g_settings;

// Half-height of a selection handle, worked out at the first use; -1 before.
int g_handle_half_height = -1;

constexpr float kOtherDpi = 72.0f;

bool drawable(const DrawContext* c) { return c && c->dc; }

// A screen context: the display metrics are read first when they have not been.
bool on_screen(const DrawContext* c) {
    if (!c || !c->screen) return false;
    display_init();
    return true;
}

RECT to_win(const Rect& r) { return RECT{r.x0, r.y0, r.x1, r.y1}; }

std::vector<POINT> to_win(const Point* points, int count) {
    std::vector<POINT> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = POINT{points[i].x, points[i].y};
    return out;
}

HPEN stock_pen(int which) { return static_cast<HPEN>(GetStockObject(which)); }
HBRUSH stock_brush(int which) { return static_cast<HBRUSH>(GetStockObject(which)); }

// The outline of a shape inverted on the destination (hollow brush), then the context's own pen
// and brush back.
void xor_outline(DrawContext* c, Rect* rect, void (*shape)(DrawContext*, Rect*)) {
    if (!drawable(c) || !rect) return;
    dc_begin_xor(c);
    SelectObject(c->dc, stock_brush(HOLLOW_BRUSH));
    shape(c, rect);
    dc_end_xor(c);
}

}  // namespace

void dc_install_device_services(const DrawDeviceServices* services) {
    g_services = services ? *services : DrawDeviceServices{};
}

const DrawDeviceServices* dc_device_services() { return &g_services; }

// ---- Display settings ----

void dc_load_display_settings() {
    if (g_settings.loaded) return;
    g_settings.loaded = true;
    display_init();
    if (!display_is_colour()) {
        g_settings.colour_display = 0;
        return;
    }
    char mode[6] = {};
    settings_get_string("DisplayMode", mode, sizeof mode, "color");
    str_lower(mode);
    g_settings.colour_display = std::strcmp(mode, "color") == 0 ? 1 : 0;
    g_settings.export_colour = settings_get_bool("ExportColor", 0) ? 1 : 0;
    char back[20] = {};
    settings_get_string("Back_Color", back, sizeof back, "");
    if (back[0]) g_settings.default_back = color_parse(back);
}

void dc_forget_display_settings() {
    g_settings = DisplaySettings{};
    g_handle_half_height = -1;
}

int dc_color_display() { return g_settings.colour_display; }
int dc_export_color() { return g_settings.export_colour; }

void dc_set_color_display(int flag) {
    const int value = flag ? 1 : 0;
    if (value == g_settings.colour_display) return;
    settings_set_string("DisplayMode", value ? "color" : "bw");
    g_settings.colour_display = value;
}

void dc_set_export_color(int flag) {
    g_settings.export_colour = flag ? 1 : 0;
    settings_set_bool("ExportColor", g_settings.export_colour);
}

void dc_set_default_back_color(Colour colour) { g_settings.default_back = colour; }
Colour dc_default_back_color() { return g_settings.default_back; }

// ---- Life cycle ----

DrawContext* dc_create(HWND window, HDC dc) {
    auto* context = static_cast<DrawContext*>(mem_alloc(sizeof(DrawContext)));
    if (!context) return nullptr;
    dc_init(context, window);
    dc_attach(context, window, dc);
    return context;
}

void dc_init(DrawContext* context, HWND window) {
    if (!context) return;
    // The background colour comes from the settings, also for the first context of the run.
    dc_load_display_settings();
    *context = DrawContext{};
    context->window = window;
    context->zoom = 1.0f;
    context->colour_mode = 1;
    context->screen = 1;
    context->line_direction = 1;
    context->background_colour = g_settings.default_back;
}

int dc_attach(DrawContext* context, HWND window, HDC dc) {
    if (!context) return 0;
    context->window = window;
    if (context->dc) {
        // One level is kept: a window DC that would drop out of reach is released first.
        if (context->saved_dc && context->saved_owns) ReleaseDC(context->window, context->saved_dc);
        context->saved_dc = context->dc;
        context->saved_owns = context->owns_dc;
    }
    context->dc = 0;
    context->owns_dc = 0;
    if (dc) {
        context->dc = dc;
    } else if (window) {
        context->dc = GetDC(window);
        context->owns_dc = context->dc ? 1 : 0;
    }
    dc_reset(context);
    return 1;
}

void dc_ensure_attached(DrawContext* context) {
    if (context && !context->dc && context->window) dc_attach(context, context->window, 0);
}

void dc_detach(DrawContext* context) {
    if (!context) return;
    if (context->dc && context->owns_dc) ReleaseDC(context->window, context->dc);
    context->dc = context->saved_dc;
    context->owns_dc = context->saved_dc ? context->saved_owns : 0;
    context->saved_dc = 0;
    context->saved_owns = 0;
}

void dc_destroy(DrawContext* context) {
    if (!context) return;
    dc_detach(context);
    if (context->scaled_fonts) {
        if (g_services.font_scaled_cache_destroy)
            g_services.font_scaled_cache_destroy(context->scaled_fonts);
        else if (g_services.font_scaled_cache_clear)
            g_services.font_scaled_cache_clear(context->scaled_fonts);
        context->scaled_fonts = nullptr;
    }
    mem_free(context);
}

void dc_reset(DrawContext* context) {
    if (!context) return;
    dc_load_display_settings();
    if (context->dc) {
        SetBkMode(context->dc, OPAQUE);
        SetROP2(context->dc, R2_COPYPEN);
        SetTextAlign(context->dc, TA_LEFT);
    }
    if (context->metafile_export)
        context->colour_mode = g_settings.export_colour;
    else if (context->screen)
        context->colour_mode = g_settings.colour_display;
    dc_select_pen(context, gdi_pen_get(GDI_STYLE_SOLID, COLOUR_BLACK, 0));
    dc_set_text_color(context, COLOUR_BLACK);
    if (context->printer) context->background_colour = COLOUR_WHITE;
    dc_select_brush(context, gdi_brush_get(GDI_STYLE_SOLID, context->background_colour, 0));
    dc_set_back_color(context, context->background_colour);
}

// ---- Device information ----

float dc_dpi_x(const DrawContext* c) {
    if (on_screen(c)) return display_dpi_x();
    if (c && c->printer && g_services.prn_dpi_x) return g_services.prn_dpi_x();
    return kOtherDpi;
}

float dc_dpi_y(const DrawContext* c) {
    if (on_screen(c)) return display_dpi_y();
    if (c && c->printer && g_services.prn_dpi_y) return g_services.prn_dpi_y();
    return kOtherDpi;
}

int dc_width_mm(const DrawContext* c) {
    if (on_screen(c)) return display_width_mm();
    if (c && c->printer && g_services.prn_paper_width_mm) return g_services.prn_paper_width_mm();
    return 1;
}

int dc_height_mm(const DrawContext* c) {
    if (on_screen(c)) return display_height_mm();
    if (c && c->printer && g_services.prn_paper_height_mm) return g_services.prn_paper_height_mm();
    return 1;
}

int dc_width_px(const DrawContext* c) {
    if (on_screen(c)) return display_width_px();
    if (c && c->printer && g_services.prn_page_width_dots) return g_services.prn_page_width_dots();
    return 1;
}

int dc_height_px(const DrawContext* c) {
    if (on_screen(c)) return display_height_px();
    if (c && c->printer && g_services.prn_page_height_dots) return g_services.prn_page_height_dots();
    return 1;
}

int dc_has_colours(const DrawContext* c) { return on_screen(c) ? display_is_colour() : 0; }
int dc_planes(const DrawContext* c) { return on_screen(c) ? display_planes() : 1; }
int dc_bits_per_pixel(const DrawContext* c) { return on_screen(c) ? display_bits_per_pixel() : 1; }

int dc_page_rect(const DrawContext* c, Rect* out) {
    if (!c || !out) return 0;
    if (c->screen) {
        RECT r{};
        GetClientRect(c->window, &r);
        *out = Rect{r.left, r.top, r.right, r.bottom};
    } else if (c->printer && g_services.prn_printable_dots) {
        g_services.prn_printable_dots(out);
    }
    return 1;
}

int dc_aspect_to_x(const DrawContext* c, int vertical) {
    if (!c || !c->screen) return vertical;
    return static_cast<std::int16_t>(display_ypix_to_xpix(vertical));
}

int dc_aspect_to_y(const DrawContext* c, int horizontal) {
    if (!c || !c->screen) return horizontal;
    return static_cast<std::int16_t>(display_xpix_to_ypix(horizontal));
}

void dc_invalidate(const DrawContext* c) {
    if (c && c->window) InvalidateRect(c->window, nullptr, TRUE);
}

void dc_invalidate_rect(const DrawContext* c, Rect* rect) {
    if (!c || !rect) return;
    dc_rect_normalize(rect);
    const RECT r = to_win(*rect);
    if (c->window) InvalidateRect(c->window, &r, TRUE);
}

int dc_clip_box(const DrawContext* c, Rect* out) {
    if (!drawable(c) || !out) return 0;
    RECT r{};
    const int type = GetClipBox(c->dc, &r);
    *out = Rect{r.left, r.top, r.right, r.bottom};
    return type;
}

void dc_clear_clip(const DrawContext* c) {
    if (drawable(c)) SelectClipRgn(c->dc, 0);
}

void dc_rect_normalize(Rect* rect) { geom_rect_normalize(rect); }

// ---- Modes, pens, brushes and colours ----

void dc_set_bk_mode(DrawContext* c, int mode) {
    if (drawable(c)) SetBkMode(c->dc, mode);
}

void dc_set_rop2(DrawContext* c, int mode) {
    if (drawable(c)) SetROP2(c->dc, mode);
}

void dc_select_pen(DrawContext* c, HPEN pen) {
    if (!c) return;
    if (c->all_black) {
        if (c->dc) SelectObject(c->dc, stock_pen(BLACK_PEN));
        return;
    }
    if (c->colour_mode) {
        if (!pen) return;
        c->current_pen = pen;
        if (c->dc) SelectObject(c->dc, pen);
        return;
    }
    // Black and white: the pen's own style and width, in black. A thin solid pen is the stock one.
    HPEN black = stock_pen(BLACK_PEN);
    GdiCacheEntry e{};
    if (gdi_pen_entry(pen, &e) && (e.style != GDI_STYLE_SOLID || e.hatch_width > 1))
        if (const HPEN shared = gdi_pen_get(e.style, COLOUR_BLACK, e.hatch_width)) black = shared;
    if (c->dc) SelectObject(c->dc, black);
}

void dc_select_brush(DrawContext* c, HBRUSH brush) {
    if (!c) return;
    if (c->all_black) {
        if (c->dc) SelectObject(c->dc, stock_brush(BLACK_BRUSH));
        return;
    }
    if (c->colour_mode) {
        if (!brush) return;
        c->current_brush = brush;
        if (c->dc) SelectObject(c->dc, brush);
        return;
    }
    // Black and white: every shape is filled white (the current brush stays).
    if (c->dc) SelectObject(c->dc, stock_brush(WHITE_BRUSH));
}

void dc_select_black_brush(DrawContext* c) {
    if (!c) return;
    const HBRUSH black = gdi_brush_get(GDI_STYLE_SOLID, COLOUR_BLACK, 0);
    if (!black) return;
    c->current_brush = black;
    if (c->dc) SelectObject(c->dc, black);
}

void dc_set_text_color(DrawContext* c, Colour colour) {
    if (!c) return;
    c->text_colour = c->colour_mode ? colour : COLOUR_BLACK;
    if (c->dc) SetTextColor(c->dc, color_to_gdi(c->text_colour));
}

void dc_set_back_color(DrawContext* c, Colour colour) {
    if (!c) return;
    if (c->background_brush) gdi_brush_release(c->background_brush);
    c->background_brush = gdi_brush_get(GDI_STYLE_SOLID, colour, 0);
    c->background_colour = colour;
    if (c->dc) SetBkColor(c->dc, color_to_gdi(colour));
}

void dc_set_back_brush(DrawContext* c, HBRUSH brush) {
    if (!c) return;
    c->background_brush = brush;
    gdi_brush_addref(brush);
}

void dc_set_zoom(DrawContext* c, float zoom) {
    if (!c || zoom == c->zoom) return;
    c->zoom = zoom;
    if (c->scaled_fonts && g_services.font_scaled_cache_clear) g_services.font_scaled_cache_clear(c->scaled_fonts);
}

// ---- Shapes ----

void dc_fill_rect(DrawContext* c, Rect* rect, HBRUSH brush) {
    if (!drawable(c) || !rect || !brush) return;
    dc_rect_normalize(rect);
    const RECT r = to_win(*rect);
    FillRect(c->dc, &r, brush);
}

void dc_erase_rect(DrawContext* c, Rect* rect) {
    if (c && c->background_brush) dc_fill_rect(c, rect, c->background_brush);
}

void dc_move_to(DrawContext* c, const Point* p) {
    if (drawable(c) && p) MoveToEx(c->dc, p->x, p->y, nullptr);
}

void dc_line(DrawContext* c, const Point* from, const Point* to) {
    if (!drawable(c) || !from || !to) return;
    MoveToEx(c->dc, from->x, from->y, nullptr);
    LineTo(c->dc, to->x, to->y);
}

void dc_rectangle(DrawContext* c, Rect* rect) {
    if (!drawable(c) || !rect) return;
    dc_rect_normalize(rect);
    Rectangle(c->dc, rect->x0, rect->y0, rect->x1, rect->y1);
}

void dc_ellipse(DrawContext* c, Rect* rect) {
    if (!drawable(c) || !rect) return;
    dc_rect_normalize(rect);
    Ellipse(c->dc, rect->x0, rect->y0, rect->x1, rect->y1);
}

void dc_chord(DrawContext* c, Rect* box, const Point* start, const Point* end) {
    if (!drawable(c) || !box || !start || !end) return;
    dc_rect_normalize(box);
    Chord(c->dc, box->x0, box->y0, box->x1, box->y1, start->x, start->y, end->x, end->y);
}

void dc_round_rect(DrawContext* c, Rect* rect, int corner_width, int corner_height) {
    if (!drawable(c) || !rect) return;
    dc_rect_normalize(rect);
    int cw = std::abs(corner_width);
    int ch = std::abs(corner_height);
    if (cw == 0 && ch != 0) {
        cw = dc_aspect_to_x(c, ch);
    } else if (ch == 0 && cw != 0) {
        ch = dc_aspect_to_y(c, cw);
    } else if (cw == 0 && ch == 0) {
        ch = (rect->y1 - rect->y0 + 1) / 4;
        cw = (rect->x1 - rect->x0 + 1) / 4;
        if (ch < cw)
            cw = dc_aspect_to_x(c, ch);
        else
            ch = dc_aspect_to_y(c, cw);
    }
    if (cw != 0 && ch != 0)
        RoundRect(c->dc, rect->x0, rect->y0, rect->x1, rect->y1, cw, ch);
    else
        Rectangle(c->dc, rect->x0, rect->y0, rect->x1, rect->y1);
}

void dc_arc(DrawContext* c, const Rect* box, const Point* start, Point* end) {
    if (!drawable(c) || !box || !start || !end) return;
    // An end point on the starting side would make the arc a full circle: nudge it off that side.
    if (end->x == box->x0)
        end->y += end->y > box->y0 ? 1 : -1;
    else if (end->y == box->y0)
        end->x += end->x > box->x0 ? 1 : -1;
    if (std::abs(box->x1 - box->x0) <= 3 || std::abs(box->y1 - box->y0) <= 3) {
        MoveToEx(c->dc, start->x, start->y, nullptr);
        LineTo(c->dc, end->x, end->y);
        return;
    }
    Arc(c->dc, box->x0, box->y0, box->x1, box->y1, start->x, start->y, end->x, end->y);
}

void dc_polyline(DrawContext* c, const Point* points, int count) {
    if (!drawable(c) || !points || count <= 0) return;
    const std::vector<POINT> p = to_win(points, count);
    Polyline(c->dc, p.data(), count);
}

void dc_polygon(DrawContext* c, const Point* points, int count) {
    if (!drawable(c) || !points || count <= 0) return;
    const std::vector<POINT> p = to_win(points, count);
    Polygon(c->dc, p.data(), count);
}

void dc_draw_bitmap(DrawContext* c, HBITMAP bitmap, HPALETTE palette, const Rect* device, const Rect* clip,
                    int stretch) {
    if (!drawable(c) || !bitmap || !device || c->metafile_export || !g_services.bmp_draw) return;
    g_services.bmp_draw(c->window, c->dc, bitmap, palette, device, clip, stretch, c->printer);
}

int dc_point_in_polygon(DrawContext* c, const Point* points, int count, const Point* point) {
    if (!drawable(c) || !points || count <= 0 || !point) return 0;
    const std::vector<POINT> p = to_win(points, count);
    const HRGN region = CreatePolygonRgn(p.data(), count, GetPolyFillMode(c->dc));
    if (!region) return 0;
    const int inside = PtInRegion(region, point->x, point->y) ? 1 : 0;
    DeleteObject(region);
    return inside;
}

// ---- Rubber bands and handles ----

void dc_begin_xor(DrawContext* c) {
    if (!drawable(c)) return;
    SetROP2(c->dc, R2_NOT);
    if (const HPEN pen = gdi_pen_get(GDI_STYLE_SOLID, COLOUR_BLACK, 0)) SelectObject(c->dc, pen);
    if (const HBRUSH brush = gdi_brush_get(GDI_STYLE_SOLID, COLOUR_WHITE, 0)) SelectObject(c->dc, brush);
}

void dc_end_xor(DrawContext* c) {
    if (!drawable(c)) return;
    SetROP2(c->dc, R2_COPYPEN);
    if (c->current_pen) SelectObject(c->dc, c->current_pen);
    if (c->current_brush) SelectObject(c->dc, c->current_brush);
}

void dc_xor_line(DrawContext* c, const Point* from, const Point* to) {
    if (!drawable(c) || !from || !to) return;
    dc_begin_xor(c);
    dc_line(c, from, to);
    dc_end_xor(c);
}

void dc_xor_rect(DrawContext* c, Rect* rect) {
    if (!drawable(c) || !rect) return;
    dc_begin_xor(c);
    dc_rectangle(c, rect);
    dc_end_xor(c);
}

void dc_xor_frame(DrawContext* c, Rect* rect) { xor_outline(c, rect, dc_rectangle); }
void dc_xor_ellipse(DrawContext* c, Rect* rect) { xor_outline(c, rect, dc_ellipse); }
void dc_xor_round_rect(DrawContext* c, Rect* rect) {
    xor_outline(c, rect, [](DrawContext* context, Rect* r) { dc_round_rect(context, r, 0, 0); });
}

void dc_xor_polyline(DrawContext* c, const Point* points, int count) {
    if (!drawable(c) || !points || count <= 0) return;
    dc_begin_xor(c);
    dc_polyline(c, points, count);
    dc_end_xor(c);
}

void dc_handle_box(const DrawContext* c, Rect* out, const Point* centre) {
    if (!out) return;
    if (g_handle_half_height < 0) g_handle_half_height = dc_aspect_to_y(c, 3);
    const Point p = centre ? *centre : Point{0, 0};
    *out = Rect{p.x - 3, p.y - g_handle_half_height, p.x + 3, p.y + g_handle_half_height};
}

void dc_draw_handle(DrawContext* c, const Point* point, int xor_flag) {
    if (!drawable(c) || !point) return;
    Rect box{};
    dc_handle_box(c, &box, point);
    if (xor_flag) dc_begin_xor(c);
    dc_rectangle(c, &box);
    if (xor_flag) dc_end_xor(c);
}

void dc_draw_line_handles(DrawContext* c, const Point* p1, const Point* p2) {
    dc_draw_handle(c, p1, 1);
    dc_draw_handle(c, p2, 1);
}

void dc_draw_point_handles(DrawContext* c, const Point* points, int count) {
    if (!points) return;
    for (int i = 0; i < count; ++i) dc_draw_handle(c, &points[i], 1);
}

void dc_draw_rect_handles(DrawContext* c, Rect* rect) {
    if (!drawable(c) || !rect) return;
    dc_rect_normalize(rect);
    const int mx = (rect->x0 + rect->x1) >> 1;
    const int my = (rect->y0 + rect->y1) >> 1;
    const Point handles[8] = {{rect->x0, rect->y0}, {mx, rect->y0}, {rect->x1, rect->y0}, {rect->x1, my},
                              {rect->x1, rect->y1}, {mx, rect->y1}, {rect->x0, rect->y1}, {rect->x0, my}};
    dc_draw_point_handles(c, handles, 8);
}
