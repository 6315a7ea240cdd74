// Drawing contexts: one wrapper around a device context (a window's screen DC, a printer DC or a
// metafile DC being recorded), through which all drawing of the framework goes. A context carries
// the current pen, brush and font, a zoom factor for fonts, a colour mode (colour or black and
// white), a background colour and brush, and the flags that change how pens, brushes and text
// reach the device.
//
// Every pen and brush a context selects comes from the shared caches (gdicache.h) or the stock
// objects. Colours are 0xRRGGBB (colour.h). Shapes are drawn in the device coordinates given;
// every shape operation except dc_arc orders the caller's rectangle in place first.
//
// Every operation accepts a null context or null arguments and then does nothing (answers 0 or
// null), unless stated otherwise; so does every drawing operation on a context without a DC.
//
// The program-wide display settings live in the main section of the settings file: DisplayMode
// ("color", else black and white), ExportColor (metafiles recorded in colour, default no) and
// Back_Color (background colour of new contexts, read only).
#pragma once

#include <cstdint>

#include "framework/draw/colour.h"
#include "framework/draw/rect.h"
#include "platform/types.h"

struct ScaledFontCache;

struct DrawContext {
    HWND window;              // the window drawn in; null for printer contexts
    HDC dc;                   // the attached DC, null when detached
    int owns_dc;              // the DC was obtained from the window by the context
    HDC saved_dc;             // the DC attached before the current one (one level)
    int saved_owns;
    HPEN current_pen;         // the pen last selected in colour mode
    HBRUSH current_brush;     // the brush last selected in colour mode
    HFONT current_font;       // the unscaled font last selected through the context
    HFONT previous_font;      // what the DC had selected before the last font selection
    float zoom;               // factor applied to fonts only; 1.0 at start
    ScaledFontCache* scaled_fonts;  // zoom-scaled copies of the fonts used
    HBRUSH background_brush;  // shared solid brush of the background colour
    Colour text_colour;
    Colour background_colour;
    int colour_mode;          // 1 colour, 0 black and white
    int screen;               // a window's screen DC
    int metafile_export;      // a metafile is being recorded through the context
    int printer;              // a printer DC
    int all_black;            // drop shadows: every pen and brush becomes black
    int line_direction;       // 1: the device's y axis points down the page
};

// ---- What contexts need from the printer, bitmap and font modules --------------------------------
// Those modules install their entries when they start. A missing entry answers like a device that
// is neither a screen nor a printer: 72 dpi, sizes of 1, and no bitmap drawn.

struct DrawDeviceServices {
    float (*prn_dpi_x)();
    float (*prn_dpi_y)();
    int (*prn_paper_width_mm)();
    int (*prn_paper_height_mm)();
    int (*prn_page_width_dots)();
    int (*prn_page_height_dots)();
    int (*prn_printable_dots)(Rect* out);
    void (*bmp_draw)(HWND window, HDC dc, HBITMAP bitmap, HPALETTE palette, const Rect* device,
                     const Rect* clip, int stretch, int printer);
    int (*font_scaled_cache_clear)(ScaledFontCache* cache);
    int (*font_scaled_cache_destroy)(ScaledFontCache* cache);
};

// Copies the table; null removes it.
void dc_install_device_services(const DrawDeviceServices* services);
// The installed table (all entries null when none was installed), for a module that fills in its
// own entries and keeps the others.
const DrawDeviceServices* dc_device_services();

// ---- Display settings ----

// Once per run (also called by the first dc_reset): on a colour display reads DisplayMode (five
// characters at most, lower-cased: "color" draws in colour), ExportColor and Back_Color; on a
// display without colours, colour display is off and nothing is read.
void dc_load_display_settings();
// Forgets that the settings were read and puts the values back to their start (colour display
// on, export colour off, white background), so that the next reset reads them again.
void dc_forget_display_settings();
int dc_color_display();
int dc_export_color();
// Writes DisplayMode ("color" / "bw") only when the value changes.
void dc_set_color_display(int flag);
// Takes the value and always writes ExportColor ("yes" / "no").
void dc_set_export_color(int flag);
// The background colour given to contexts initialised afterwards.
void dc_set_default_back_color(Colour colour);
Colour dc_default_back_color();

// ---- Life cycle ----

// A new context, attached to the DC, or when none is given to a DC obtained from the window
// (owned). Null when out of memory.
DrawContext* dc_create(HWND window, HDC dc);
// Sets up a context (also one embedded in another record): the window, no DC, pen, brush, fonts
// or background brush, zoom 1.0, colour mode 1, screen 1, line direction 1, the default
// background colour.
void dc_init(DrawContext* context, HWND window);
// The DC attached before becomes the saved one; the given DC is attached (not owned) or, without
// one, the window's DC is obtained (owned); then dc_reset. 1 (0 for a null context).
int dc_attach(DrawContext* context, HWND window, HDC dc);
// Attaches the window's own DC when no DC is attached.
void dc_ensure_attached(DrawContext* context);
// Releases the DC when owned and puts the saved one back (or leaves the context without a DC).
void dc_detach(DrawContext* context);
// dc_detach, the scaled fonts freed, the record freed.
void dc_destroy(DrawContext* context);
// Default attributes: opaque background, copy pen, left-aligned text, the colour mode of the kind
// of context, the shared black pen, black text, the shared brush of the background colour (white
// on a printer).
void dc_reset(DrawContext* context);

// ---- Device information (screen: display metrics; printer: printer set-up; other: as noted) ----

float dc_dpi_x(const DrawContext* context);  // 72 for other contexts and null
float dc_dpi_y(const DrawContext* context);
int dc_width_mm(const DrawContext* context);   // 1 for other contexts
int dc_height_mm(const DrawContext* context);
int dc_width_px(const DrawContext* context);   // page size in dots on a printer; 1 for others
int dc_height_px(const DrawContext* context);
int dc_has_colours(const DrawContext* context);
int dc_planes(const DrawContext* context);
int dc_bits_per_pixel(const DrawContext* context);
// Screen: the window's client rectangle; printer: the printable area in dots; other: unchanged. 1.
int dc_page_rect(const DrawContext* context, Rect* out);
// The horizontal length that looks as long as the vertical one on the screen (16-bit); unchanged
// on other contexts. dc_aspect_to_y the other way.
int dc_aspect_to_x(const DrawContext* context, int vertical);
int dc_aspect_to_y(const DrawContext* context, int horizontal);

void dc_invalidate(const DrawContext* context);
void dc_invalidate_rect(const DrawContext* context, Rect* rect);  // ordered in place
int dc_clip_box(const DrawContext* context, Rect* out);
void dc_clear_clip(const DrawContext* context);
// Orders the sides so that x0 <= x1 and y0 <= y1.
void dc_rect_normalize(Rect* rect);

// ---- Modes, pens, brushes and colours ----

void dc_set_bk_mode(DrawContext* context, int mode);
void dc_set_rop2(DrawContext* context, int mode);
// All black: the stock black pen. Colour: the pen, which becomes the current pen. Black and white:
// a black pen of the pen's style and width (the stock black pen for a thin solid pen).
void dc_select_pen(DrawContext* context, HPEN pen);
// All black: the stock black brush. Colour: the brush, which becomes the current brush. Black and
// white: the stock white brush for every brush, a hollow one too (the current brush stays).
void dc_select_brush(DrawContext* context, HBRUSH brush);
// The shared black brush, which becomes the current brush, in every mode.
void dc_select_black_brush(DrawContext* context);
// Colour mode: the colour; black and white: black.
void dc_set_text_color(DrawContext* context, Colour colour);
// The shared brush of the colour becomes the background brush (the previous one released); the
// colour becomes the DC's background colour, in every mode.
void dc_set_back_color(DrawContext* context, Colour colour);
// The brush becomes the background brush with a reference of its own.
void dc_set_back_brush(DrawContext* context, HBRUSH brush);
// A different zoom is taken and the scaled fonts are emptied.
void dc_set_zoom(DrawContext* context, float zoom);

// ---- Shapes (current pen and brush, device coordinates) ----

void dc_fill_rect(DrawContext* context, Rect* rect, HBRUSH brush);
void dc_erase_rect(DrawContext* context, Rect* rect);  // with the background brush
void dc_move_to(DrawContext* context, const Point* point);
void dc_line(DrawContext* context, const Point* from, const Point* to);
void dc_rectangle(DrawContext* context, Rect* rect);
void dc_ellipse(DrawContext* context, Rect* rect);
void dc_chord(DrawContext* context, Rect* box, const Point* start, const Point* end);
// Corner sizes of 0 are derived: one from the other through the screen's aspect, both from a
// quarter of the rectangle's height and width. A plain rectangle when a corner size stays 0.
void dc_round_rect(DrawContext* context, Rect* rect, int corner_width, int corner_height);
// The arc on the box (not ordered) from start to end. The end point is nudged one unit in place
// when it lies on the box's left side (vertically) or top side (horizontally); a box of at most 3
// units in either direction gives a straight line from start to end.
void dc_arc(DrawContext* context, const Rect* box, const Point* start, Point* end);
void dc_polyline(DrawContext* context, const Point* points, int count);
void dc_polygon(DrawContext* context, const Point* points, int count);
// The bitmap module's drawing, with the context's window and DC; nothing while recording a
// metafile.
void dc_draw_bitmap(DrawContext* context, HBITMAP bitmap, HPALETTE palette, const Rect* device,
                    const Rect* clip, int stretch);
// 1 when the point lies inside the polygon under the DC's polygon fill mode.
int dc_point_in_polygon(DrawContext* context, const Point* points, int count, const Point* point);

// ---- Rubber bands and selection handles (the destination is inverted: drawing twice restores) ----

void dc_begin_xor(DrawContext* context);
void dc_end_xor(DrawContext* context);
void dc_xor_line(DrawContext* context, const Point* from, const Point* to);
void dc_xor_rect(DrawContext* context, Rect* rect);   // the whole area
void dc_xor_frame(DrawContext* context, Rect* rect);  // the outline only
void dc_xor_ellipse(DrawContext* context, Rect* rect);
void dc_xor_round_rect(DrawContext* context, Rect* rect);
void dc_xor_polyline(DrawContext* context, const Point* points, int count);
// The box of a selection handle around the centre (or (0, 0)): 3 pixels left and right, and above
// and below the height that looks as long on the screen (worked out at the first call of the run).
void dc_handle_box(const DrawContext* context, Rect* out, const Point* centre);
void dc_draw_handle(DrawContext* context, const Point* point, int xor_flag);
void dc_draw_line_handles(DrawContext* context, const Point* p1, const Point* p2);
void dc_draw_point_handles(DrawContext* context, const Point* points, int count);
// Eight inverted handles: the corners and the middles of the sides, clockwise from (x0, y0).
void dc_draw_rect_handles(DrawContext* context, Rect* rect);
