// The viewport: model units mapped onto one device, text measured and shapes drawn in model units.
#include "graph/viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/base/mem.h"
#include "framework/draw/dctext.h"
#include "framework/draw/font.h"

namespace {

// The shared buffer of device points: it only grows, so drawing point arrays allocates nothing
// once the largest array has been seen.
std::vector<Point> g_points;

// The selection-handle box, needed for every selected symbol on every paint, is computed once per
// scale and shared by all viewports.
struct HandleBoxCache {
    float scale = 0.0f;
    Rect box{};
};
HandleBoxCache g_handle_box;

Point map(const Viewport* vp, const Point* p) {
    Point out{};
    geom_matrix_apply_point(&out, p, &vp->model_to_device);
    return out;
}

Rect map_rect(const Viewport* vp, const Rect* r) {
    Rect out{};
    geom_matrix_apply_rect(&out, r, &vp->model_to_device);
    return out;
}

// A device size back to model units (absolute values).
Point to_model_size(const Viewport* vp, int w, int h) {
    const Point size{w, h};
    Point out{};
    geom_matrix_apply_size(&out, &size, &vp->device_to_model);
    return out;
}

// A size measured at zoom 1 and converted at the current scale, brought back to the size it has
// at 1:1 (a printer measures at its own resolution already).
int unscale(const Viewport* vp, int value) {
    if (vp->dc.printer || vp->scale == VP_SCALE_ONE) return value;
    return static_cast<int>(static_cast<float>(value) * (VP_SCALE_ONE / vp->scale) + 0.5f);
}

int rounding_radius(int run, int next) {
    constexpr int kMaxRadius = 600;  // corners never round more than this
    constexpr int kMinRadius = 300;  // a smaller corner stays sharp
    const int r1 = std::min(std::abs(run / 2), kMaxRadius);
    const int r2 = std::min(std::abs(next / 2), kMaxRadius);
    const int r = std::min(r1, r2);
    return r < kMinRadius ? 0 : r;
}

}  // namespace

namespace graph {

int vp_points_init() {
    // A second start must not lose a buffer that still exists.
    std::vector<Point>().swap(g_points);
    return 1;
}

int vp_points_free() {
    const bool had = g_points.capacity() > 0;
    std::vector<Point>().swap(g_points);
    return had ? 1 : 0;
}

}  // namespace graph

Viewport* vp_create(HWND window, const DrawContext* copy) {
    auto* vp = static_cast<Viewport*>(mem_alloc(sizeof(Viewport)));
    if (!vp) return nullptr;
    if (!vp_init(vp, window, copy)) {
        vp_destroy(vp);
        return nullptr;
    }
    return vp;
}

int vp_init(Viewport* vp, HWND window, const DrawContext* copy) {
    if (!vp) return 0;
    vp->window = window;
    if (copy)
        vp->dc = *copy;
    else
        dc_init(&vp->dc, window);
    return vp_reset(vp);
}

void vp_destroy(Viewport* vp) {
    if (!vp) return;
    dc_destroy(&vp->dc);
    mem_free(vp);
}

int vp_reset(Viewport* vp) {
    if (!vp) return 0;
    vp->owner_window = 0;
    vp->scale = VP_SCALE_ONE;
    geom_rect_clear(&vp->model_window);
    geom_rect_clear(&vp->device_rect);
    geom_matrix_identity(&vp->model_to_device);
    geom_matrix_identity(&vp->device_to_model);
    return vp_set_origin(vp, nullptr);
}

int vp_read_device_rect(Viewport* vp) {
    if (!vp) return 0;
    return dc_page_rect(&vp->dc, &vp->device_rect);
}

int vp_set_origin(Viewport* vp, const Point* centre) {
    if (!vp) return 0;
    vp_read_device_rect(vp);
    if (vp->dc.line_direction == 1) geom_rect_swap_y(&vp->device_rect);
    const float dpi_x = dc_dpi_x(&vp->dc), dpi_y = dc_dpi_y(&vp->dc);
    const float wide = static_cast<float>(geom_rect_width(&vp->device_rect)) * VP_UNITS_PER_INCH;
    const float high = static_cast<float>(geom_rect_height(&vp->device_rect)) * VP_UNITS_PER_INCH;
    const int width = static_cast<int>(wide / dpi_x + 0.5f);
    const int height = static_cast<int>(high / dpi_y + 0.5f);
    const Point origin = centre ? *centre : Point{0, 0};
    geom_rect_centre_on(&vp->model_window, &origin);
    geom_rect_set_width(&vp->model_window, width);
    geom_rect_set_height(&vp->model_window, height);
    return vp_update_matrices(vp);
}

void vp_apply_scale_to_fonts(Viewport* vp) {
    if (!vp) return;
    dc_set_zoom(&vp->dc, vp->scale == VP_SCALE_ONE ? 1.0f : VP_SCALE_ONE / vp->scale);
}

int vp_attach_dc(Viewport* vp, const DrawContext* from) {
    if (!vp) return 0;
    if (from && from->dc) dc_attach(&vp->dc, vp->window, from->dc);
    return vp->dc.dc ? 1 : 0;
}

int vp_ensure_dc(Viewport* vp) {
    if (!vp) return 0;
    dc_ensure_attached(&vp->dc);
    return vp->dc.dc ? 1 : 0;
}

int vp_release_dc(Viewport* vp) {
    if (!vp) return 0;
    dc_detach(&vp->dc);
    return 1;
}

const Point* vp_map_points(Viewport* vp, const Point* points, int count) {
    if (!vp || !points || count <= 0) return nullptr;
    if (static_cast<std::size_t>(count) > g_points.size()) g_points.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) g_points[static_cast<std::size_t>(i)] = map(vp, &points[i]);
    return g_points.data();
}

void vp_handle_box(Viewport* vp, Rect* out, const Point* centre) {
    if (!vp || !out) return;
    if (vp->scale != g_handle_box.scale) {
        Rect device{};
        const Point zero{0, 0};
        dc_handle_box(&vp->dc, &device, &zero);
        geom_matrix_apply_rect(&g_handle_box.box, &device, &vp->device_to_model);
        geom_rect_normalize(&g_handle_box.box);
        g_handle_box.scale = vp->scale;
    }
    *out = g_handle_box.box;
    if (centre) geom_rect_centre_on(out, centre);
}

Point vp_to_device(const Viewport* vp, const Point& model) { return vp ? map(vp, &model) : model; }

Point vp_to_model(const Viewport* vp, const Point& device) {
    if (!vp) return device;
    Point out{};
    geom_matrix_apply_point(&out, &device, &vp->device_to_model);
    return out;
}

// ---- Text ----

int vp_text_metrics(Viewport* vp, HFONT font, int* char_width, int* line_height, int* ascent, int* descent,
                    int* leading) {
    if (!vp) return 0;
    int w = 0, lh = 0, a = 0, d = 0, l = 0;
    if (!dc_text_metrics(&vp->dc, font, &w, &lh, &a, &d, &l)) return 0;
    const Point first = to_model_size(vp, w, lh);
    const Point second = to_model_size(vp, a, d);
    const Point third = to_model_size(vp, 0, l);
    if (char_width) *char_width = first.x;
    if (line_height) *line_height = first.y;
    if (ascent) *ascent = second.x;
    if (descent) *descent = second.y;
    if (leading) *leading = third.y;
    return 1;
}

int vp_text_extent(Viewport* vp, HFONT font, const char* text, int* width, int* height) {
    if (!vp || !text) return 0;
    int w = 0, h = 0;
    if (!dc_text_extent(&vp->dc, font, text, &w, &h)) return 0;
    const Point size = to_model_size(vp, w, h);
    if (width) *width = size.x;
    if (height) *height = size.y;
    return 1;
}

int vp_text_extent_unscaled(Viewport* vp, HFONT font, const char* text, int* width, int* height) {
    if (!vp || !text) return 0;
    int w = 0, h = 0;
    if (!dc_text_extent_unzoomed(&vp->dc, font, text, &w, &h)) return 0;
    const Point size = to_model_size(vp, w, h);
    if (width) *width = unscale(vp, size.x);
    if (height) *height = unscale(vp, size.y);
    return 1;
}

int vp_text_height(Viewport* vp, HFONT font, const char* text) {
    if (!vp || !text) return 0;
    return to_model_size(vp, 0, dc_text_height(&vp->dc, font, text)).y;
}

int vp_text_height_unscaled(Viewport* vp, HFONT font, const char* text) {
    if (!vp || !text) return 0;
    return unscale(vp, to_model_size(vp, 0, dc_text_height_unzoomed(&vp->dc, font, text)).y);
}

namespace {

int wrap_extent(Viewport* vp, HFONT font, const char* text, int width, int* out_width, int* out_height,
                bool unscaled) {
    if (!vp || !text) return 0;
    const Point model{width, 0};
    Point device{};
    geom_matrix_apply_size(&device, &model, &vp->model_to_device);
    int w = 0, h = 0;
    const int ok = unscaled ? dc_wrap_extent_unzoomed(&vp->dc, font, text, device.x, &w, &h)
                            : dc_wrap_extent(&vp->dc, font, text, device.x, &w, &h);
    if (!ok) return 0;
    const Point size = to_model_size(vp, w, h);
    if (out_width) *out_width = unscaled ? unscale(vp, size.x) : size.x;
    if (out_height) *out_height = unscaled ? unscale(vp, size.y) : size.y;
    return 1;
}

}  // namespace

int vp_wrap_extent(Viewport* vp, HFONT font, const char* text, int width, int* out_width, int* out_height) {
    return wrap_extent(vp, font, text, width, out_width, out_height, false);
}

int vp_wrap_extent_unscaled(Viewport* vp, HFONT font, const char* text, int width, int* out_width,
                            int* out_height) {
    return wrap_extent(vp, font, text, width, out_width, out_height, true);
}

// ---- Drawing state ----

void vp_invalidate(Viewport* vp) {
    if (vp) dc_invalidate(&vp->dc);
}
void vp_set_bk_mode(Viewport* vp, int mode) {
    if (vp) dc_set_bk_mode(&vp->dc, mode);
}
void vp_set_rop2(Viewport* vp, int mode) {
    if (vp) dc_set_rop2(&vp->dc, mode);
}
void vp_select_pen(Viewport* vp, HPEN pen) {
    if (vp && pen) dc_select_pen(&vp->dc, pen);
}
void vp_select_brush(Viewport* vp, HBRUSH brush) {
    if (vp && brush) dc_select_brush(&vp->dc, brush);
}
HFONT vp_select_font(Viewport* vp, HFONT font) { return vp && font ? dc_select_font(&vp->dc, font) : 0; }
HFONT vp_restore_font(Viewport* vp) { return vp ? dc_restore_font(&vp->dc) : 0; }
void vp_set_back_brush(Viewport* vp, HBRUSH brush) {
    if (vp && brush) dc_set_back_brush(&vp->dc, brush);
}
void vp_set_text_color(Viewport* vp, Colour colour) {
    if (vp) dc_set_text_color(&vp->dc, colour);
}
void vp_set_back_color(Viewport* vp, Colour colour) {
    if (vp) dc_set_back_color(&vp->dc, colour);
}
void vp_begin_xor(Viewport* vp) {
    if (vp) dc_begin_xor(&vp->dc);
}
void vp_end_xor(Viewport* vp) {
    if (vp) dc_end_xor(&vp->dc);
}
int vp_is_all_black(const Viewport* vp) { return vp ? vp->dc.all_black : 0; }
void vp_set_all_black(Viewport* vp, int flag) {
    if (vp) vp->dc.all_black = flag ? 1 : 0;
}
int vp_color_display() { return dc_color_display(); }
void vp_set_color_display(int flag) { dc_set_color_display(flag); }
int vp_export_color() { return dc_export_color(); }
void vp_set_export_color(int flag) { dc_set_export_color(flag); }

// ---- Drawing in model units ----

void vp_erase_rect(Viewport* vp, const Rect* rect) {
    if (!vp || !rect) return;
    Rect r = map_rect(vp, rect);
    dc_erase_rect(&vp->dc, &r);
}

void vp_invalidate_rect(Viewport* vp, const Rect* rect) {
    if (!vp || !rect) return;
    constexpr int kSlack = 2;  // device units: the pen and rounding may reach past the mapped rect
    Rect r = map_rect(vp, rect);
    geom_rect_normalize(&r);
    geom_rect_inflate(&r, kSlack, kSlack);
    dc_invalidate_rect(&vp->dc, &r);
}

void vp_move_to(Viewport* vp, const Point* point) {
    if (!vp || !point) return;
    const Point p = map(vp, point);
    dc_move_to(&vp->dc, &p);
}

void vp_line(Viewport* vp, const Point* from, const Point* to) {
    if (!vp || !from || !to) return;
    const Point a = map(vp, from), b = map(vp, to);
    dc_line(&vp->dc, &a, &b);
}

void vp_rectangle(Viewport* vp, const Rect* rect) {
    if (!vp || !rect) return;
    Rect r = map_rect(vp, rect);
    dc_rectangle(&vp->dc, &r);
}

void vp_ellipse(Viewport* vp, const Rect* rect) {
    if (!vp || !rect) return;
    Rect r = map_rect(vp, rect);
    dc_ellipse(&vp->dc, &r);
}

void vp_round_rect(Viewport* vp, const Rect* rect, int corner_width, int corner_height) {
    if (!vp || !rect) return;
    Rect r = map_rect(vp, rect);
    const Point corner{corner_width, corner_height};
    Point size{};
    geom_matrix_apply_size(&size, &corner, &vp->model_to_device);
    dc_round_rect(&vp->dc, &r, size.x, size.y);
}

void vp_arc(Viewport* vp, const Rect* box, const Point* start, const Point* end) {
    if (!vp || !box || !start || !end) return;
    const Rect b = map_rect(vp, box);
    const Point s = map(vp, start);
    Point e = map(vp, end);
    dc_arc(&vp->dc, &b, &s, &e);
}

void vp_chord(Viewport* vp, const Rect* box, const Point* start, const Point* end) {
    if (!vp || !box || !start || !end) return;
    Rect b = map_rect(vp, box);
    const Point s = map(vp, start), e = map(vp, end);
    dc_chord(&vp->dc, &b, &s, &e);
}

void vp_polyline(Viewport* vp, const Point* points, int count) {
    if (const Point* device = vp_map_points(vp, points, count)) dc_polyline(&vp->dc, device, count);
}

void vp_polygon(Viewport* vp, const Point* points, int count) {
    if (const Point* device = vp_map_points(vp, points, count)) dc_polygon(&vp->dc, device, count);
}

namespace {

// The quarter arc of a rounded corner: centre m, from a to b the short way. The drawing context
// draws arcs counterclockwise as seen on the device, so the ends are ordered by the turn they make
// there (which also covers a context whose y runs upward).
void corner_arc(Viewport* vp, const Point& corner, const Point& m, const Point& a, const Point& b) {
    const Rect box{corner.x, corner.y, 2 * m.x - corner.x, 2 * m.y - corner.y};
    const Point dm = map(vp, &m), da = map(vp, &a), db = map(vp, &b);
    const long long ux = da.x - dm.x, uy = da.y - dm.y, vx = db.x - dm.x, vy = db.y - dm.y;
    // With y down on the device, a negative cross product is a counterclockwise turn from a to b.
    if (ux * vy - uy * vx < 0)
        vp_arc(vp, &box, &a, &b);
    else
        vp_arc(vp, &box, &b, &a);
}

}  // namespace

void vp_rounded_polyline(Viewport* vp, const Point* p, int n) {
    if (!vp || !p || n < 2) return;
    Point s = p[0], p0 = p[0], p1 = p[1];
    for (int i = 2; i < n; ++i) {
        const Point p2 = p[i];
        if ((p0.x == p1.x && p1.x == p2.x) || (p0.y == p1.y && p1.y == p2.y)) {
            vp_line(vp, &s, &p1);
            s = p1;
        } else {
            int r = 0;
            Point a = p1, b = p1, m = p1;
            if (p0.x == p1.x) {
                r = rounding_radius(p1.y - p0.y, p2.x - p1.x);
                a = Point{p1.x, p1.y > p0.y ? p1.y - r : p1.y + r};
                b = Point{p2.x > p1.x ? p1.x + r : p1.x - r, p1.y};
                m = Point{b.x, a.y};
            } else if (p0.y == p1.y) {
                r = rounding_radius(p1.x - p0.x, p2.y - p1.y);
                a = Point{p1.x > p0.x ? p1.x - r : p1.x + r, p1.y};
                b = Point{p1.x, p2.y > p1.y ? p1.y + r : p1.y - r};
                m = Point{a.x, b.y};
            }
            if (r == 0) a = b = p1;
            vp_line(vp, &s, &a);
            if (r != 0) corner_arc(vp, p1, m, a, b);
            s = b;
        }
        p0 = p1;
        p1 = p2;
    }
    vp_line(vp, &s, &p1);
}

void vp_draw_text(Viewport* vp, const Rect* rect, const char* text, int length, int flags) {
    if (!vp || !rect || !text || length == 0) return;
    Rect r = map_rect(vp, rect);
    dc_draw_text(&vp->dc, &r, text, length, flags);
}

void vp_draw_bitmap(Viewport* vp, HBITMAP bitmap, HPALETTE palette, const Rect* rect, const Rect* clip,
                    int stretch) {
    if (!vp || !rect) return;
    Rect device = map_rect(vp, rect);
    geom_rect_swap_y(&device);
    Rect clipped = map_rect(vp, clip ? clip : rect);
    dc_rect_normalize(&clipped);
    dc_draw_bitmap(&vp->dc, bitmap, palette, &device, &clipped, stretch);
}

void vp_xor_line(Viewport* vp, const Point* from, const Point* to) {
    if (!vp || !from || !to) return;
    const Point a = map(vp, from), b = map(vp, to);
    dc_xor_line(&vp->dc, &a, &b);
}

namespace {

void xor_shape(Viewport* vp, const Rect* rect, void (*draw)(DrawContext*, Rect*)) {
    if (!vp || !rect) return;
    Rect r = map_rect(vp, rect);
    draw(&vp->dc, &r);
}

}  // namespace

void vp_xor_rect(Viewport* vp, const Rect* rect) { xor_shape(vp, rect, dc_xor_rect); }
void vp_xor_frame(Viewport* vp, const Rect* rect) { xor_shape(vp, rect, dc_xor_frame); }
void vp_xor_ellipse(Viewport* vp, const Rect* rect) { xor_shape(vp, rect, dc_xor_ellipse); }
void vp_xor_round_rect(Viewport* vp, const Rect* rect) { xor_shape(vp, rect, dc_xor_round_rect); }

void vp_xor_polyline(Viewport* vp, const Point* points, int count) {
    if (const Point* device = vp_map_points(vp, points, count)) dc_xor_polyline(&vp->dc, device, count);
}

void vp_draw_handle(Viewport* vp, const Point* point, int xor_flag) {
    if (!vp || !point) return;
    const Point p = map(vp, point);
    dc_draw_handle(&vp->dc, &p, xor_flag);
}

void vp_draw_line_handles(Viewport* vp, const Point* p1, const Point* p2) {
    if (!vp || !p1 || !p2) return;
    const Point a = map(vp, p1), b = map(vp, p2);
    dc_draw_line_handles(&vp->dc, &a, &b);
}

void vp_draw_rect_handles(Viewport* vp, const Rect* rect) { xor_shape(vp, rect, dc_draw_rect_handles); }

void vp_draw_point_handles(Viewport* vp, const Point* points, int count) {
    if (const Point* device = vp_map_points(vp, points, count)) dc_draw_point_handles(&vp->dc, device, count);
}

int vp_point_in_polygon(Viewport* vp, const Point* points, int count, const Point* point) {
    if (!vp || !point) return 0;
    const Point* device = vp_map_points(vp, points, count);
    if (!device) return 0;
    const Point p = map(vp, point);
    return dc_point_in_polygon(&vp->dc, device, count, &p);
}
