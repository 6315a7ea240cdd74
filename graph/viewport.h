// The viewport's operations: the mapping between model units and one device, text measured in
// model units, and every drawing primitive of the drawing context offered in model units.
//
// Model units are 7200 per inch at 1:1 with y growing upward; the scale 3200 is 1:1 and a larger
// scale shows more of the model. The record itself and vp_update_matrices live in the drawing
// layer (framework/draw/viewport.h), which records metafiles through it. All operations accept
// null and then do nothing (answering 0 or null). Point arrays are mapped into one program-wide
// buffer that only grows, so that drawing allocates nothing per call.
#pragma once

#include "framework/draw/viewport.h"

inline constexpr int VP_UNITS_PER_INCH = 7200;

namespace graph {
// The framework reaches these two through its graph hooks (graph_install).
int vp_points_init();  // 1; the point buffer starts empty
int vp_points_free();  // 1 when a buffer was freed, 0 when there was none
}  // namespace graph

// ---- Life cycle and mapping ----
Viewport* vp_create(HWND window, const DrawContext* copy);
int vp_init(Viewport* vp, HWND window, const DrawContext* copy);
void vp_destroy(Viewport* vp);
int vp_reset(Viewport* vp);
int vp_set_origin(Viewport* vp, const Point* centre);
int vp_read_device_rect(Viewport* vp);
void vp_apply_scale_to_fonts(Viewport* vp);
int vp_attach_dc(Viewport* vp, const DrawContext* from);
int vp_ensure_dc(Viewport* vp);
int vp_release_dc(Viewport* vp);
// The device points of the model points, in the shared buffer (valid until the next mapping).
const Point* vp_map_points(Viewport* vp, const Point* points, int count);
// The selection-handle box in model units, computed once per scale; centred on the point if given.
void vp_handle_box(Viewport* vp, Rect* out, const Point* centre);

// ---- Text measured in model units ----
int vp_text_metrics(Viewport* vp, HFONT font, int* char_width, int* line_height, int* ascent, int* descent,
                    int* leading);
int vp_text_extent(Viewport* vp, HFONT font, const char* text, int* width, int* height);
int vp_text_extent_unscaled(Viewport* vp, HFONT font, const char* text, int* width, int* height);
int vp_text_height(Viewport* vp, HFONT font, const char* text);
int vp_text_height_unscaled(Viewport* vp, HFONT font, const char* text);
int vp_wrap_extent(Viewport* vp, HFONT font, const char* text, int width, int* out_width, int* out_height);
int vp_wrap_extent_unscaled(Viewport* vp, HFONT font, const char* text, int width, int* out_width,
                            int* out_height);

// ---- Drawing state, forwarded to the drawing context ----
void vp_invalidate(Viewport* vp);
void vp_set_bk_mode(Viewport* vp, int mode);
void vp_set_rop2(Viewport* vp, int mode);
void vp_select_pen(Viewport* vp, HPEN pen);
void vp_select_brush(Viewport* vp, HBRUSH brush);
HFONT vp_select_font(Viewport* vp, HFONT font);
HFONT vp_restore_font(Viewport* vp);
void vp_set_back_brush(Viewport* vp, HBRUSH brush);
void vp_set_text_color(Viewport* vp, Colour colour);
void vp_set_back_color(Viewport* vp, Colour colour);
void vp_begin_xor(Viewport* vp);
void vp_end_xor(Viewport* vp);
int vp_is_all_black(const Viewport* vp);
void vp_set_all_black(Viewport* vp, int flag);
int vp_color_display();
void vp_set_color_display(int flag);
int vp_export_color();
void vp_set_export_color(int flag);

// ---- Drawing in model units ----
void vp_erase_rect(Viewport* vp, const Rect* rect);
void vp_invalidate_rect(Viewport* vp, const Rect* rect);  // widened by 2 device units
void vp_move_to(Viewport* vp, const Point* point);
void vp_line(Viewport* vp, const Point* from, const Point* to);
void vp_rectangle(Viewport* vp, const Rect* rect);
void vp_ellipse(Viewport* vp, const Rect* rect);
void vp_round_rect(Viewport* vp, const Rect* rect, int corner_width, int corner_height);
void vp_arc(Viewport* vp, const Rect* box, const Point* start, const Point* end);
void vp_chord(Viewport* vp, const Rect* box, const Point* start, const Point* end);
void vp_polyline(Viewport* vp, const Point* points, int count);
void vp_polygon(Viewport* vp, const Point* points, int count);
// A polyline whose corners between horizontal and vertical runs are rounded (radius 300-600).
void vp_rounded_polyline(Viewport* vp, const Point* points, int count);
void vp_draw_text(Viewport* vp, const Rect* rect, const char* text, int length, int flags);
void vp_draw_bitmap(Viewport* vp, HBITMAP bitmap, HPALETTE palette, const Rect* rect, const Rect* clip,
                    int stretch);
void vp_xor_line(Viewport* vp, const Point* from, const Point* to);
void vp_xor_rect(Viewport* vp, const Rect* rect);
void vp_xor_frame(Viewport* vp, const Rect* rect);
void vp_xor_ellipse(Viewport* vp, const Rect* rect);
void vp_xor_round_rect(Viewport* vp, const Rect* rect);
void vp_xor_polyline(Viewport* vp, const Point* points, int count);
void vp_draw_handle(Viewport* vp, const Point* point, int xor_flag);
void vp_draw_line_handles(Viewport* vp, const Point* p1, const Point* p2);
void vp_draw_rect_handles(Viewport* vp, const Rect* rect);
void vp_draw_point_handles(Viewport* vp, const Point* points, int count);
int vp_point_in_polygon(Viewport* vp, const Point* points, int count, const Point* point);

// Model <-> device helpers used by the view and the symbols.
Point vp_to_device(const Viewport* vp, const Point& model);
Point vp_to_model(const Viewport* vp, const Point& device);
