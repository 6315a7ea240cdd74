// The page grid of a view.
#include "graph/pagegrid.h"

#include "framework/draw/gdicache.h"
#include "framework/draw/printer.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr float kMmPerInch = 25.4f;
// Without any paper size the grid takes an A4 page.
constexpr int kFallbackWidthMm = 210;
constexpr int kFallbackHeightMm = 297;

// One pen for every view's grid: solid, black, the thinnest line, held for good. It is taken
// again only when the pen cache was emptied meanwhile (the caches' final free, a test's reset).
HPEN grid_pen() {
    static HPEN pen = 0;
    if (!pen || !gdi_pen_entry(pen, nullptr)) {
        pen = gdi_pen_get(GDI_STYLE_SOLID, 0x000000, 0);
        gdi_pen_addref(pen);
    }
    return pen;
}

int first_positive(int a, int b, int c) { return a > 0 ? a : b > 0 ? b : c; }

// The printable area in millimetres. Margins that leave nothing (0 mm or less) fall back to the
// paper size: a cell of one unit would draw hundreds of thousands of lines per paint, a negative
// one mirrored cells.
void printable_mm(int* width, int* height) {
    Rect mm{};
    prn_printable_mm(&mm);
    *width = first_positive(mm.x1 - mm.x0, prn_paper_width_mm(), kFallbackWidthMm);
    *height = first_positive(mm.y1 - mm.y0, prn_paper_height_mm(), kFallbackHeightMm);
}

}  // namespace

void view_init_page_grid(ViewRecord* view) {
    if (!view) return;
    int w = 0, h = 0;
    printable_mm(&w, &h);
    Rect cell{0, 0, static_cast<int>(static_cast<float>(w) * VP_UNITS_PER_INCH / kMmPerInch),
              static_cast<int>(static_cast<float>(h) * VP_UNITS_PER_INCH / kMmPerInch)};
    if (view->print_scale != 1.0f && view->print_scale > 0.0f) {
        cell.x1 = static_cast<int>(static_cast<float>(cell.x1) / view->print_scale);
        cell.y1 = static_cast<int>(static_cast<float>(cell.y1) / view->print_scale);
    }
    const Point origin{0, 0};
    geom_rect_centre_on(&cell, &origin);
    view->page_cell = cell;
    view_page_grid_extent(&view->grid_extent, &view->page_cell);
}

void view_page_grid_extent(Rect* out, const Rect* cell) {
    if (!out || !cell) return;
    const int w = geom_rect_width(cell), h = geom_rect_height(cell);
    int left = cell->x0, right = cell->x1, bottom = cell->y0, top = cell->y1;
    while (left >= -GRID_REACH) left -= w;
    while (right <= GRID_REACH) right += w;
    while (bottom >= -GRID_REACH) bottom -= h;
    while (top <= GRID_REACH) top += h;
    *out = Rect{left, bottom, right, top};
}

void view_draw_page_grid(ViewRecord* view, const Rect* paint) {
    if (!view || !paint || geom_rect_is_empty(paint)) return;
    Rect clip{};
    if (!geom_rect_intersect(&clip, paint, &view->grid_extent)) return;
    geom_rect_normalize(&clip);
    Viewport* vp = &view->viewport;
    if (!vp->dc.dc) return;
    const Rect& cell = view->page_cell;
    const int w = geom_rect_width(&cell), h = geom_rect_height(&cell);
    // The grid pen goes straight into the device context: the drawing context's current pen is
    // the symbols' and stays as it is.
    HGDIOBJ kept = SelectObject(vp->dc.dc, grid_pen());
    auto vertical = [&](int x) {
        if (x < clip.x0 || x > clip.x1) return;
        const Point a{x, clip.y0}, b{x, clip.y1};
        vp_line(vp, &a, &b);
    };
    auto horizontal = [&](int y) {
        if (y < clip.y0 || y > clip.y1) return;
        const Point a{clip.x0, y}, b{clip.x1, y};
        vp_line(vp, &a, &b);
    };
    for (int x = cell.x0; x >= clip.x0; x -= w) vertical(x);
    for (int x = cell.x1; x <= clip.x1; x += w) vertical(x);
    for (int y = cell.y0; y >= clip.y0; y -= h) horizontal(y);
    for (int y = cell.y1; y <= clip.y1; y += h) horizontal(y);
    SelectObject(vp->dc.dc, kept);
}

void view_show_grid(ViewRecord* view, int flag) {
    if (!view) return;
    view->show_grid = flag ? 1 : 0;
    vp_invalidate(&view->viewport);
}

int view_snap_rect(Rect* out, ViewRecord* view, Rect* rect) {
    if (!out || !view || !rect) return 0;
    geom_rect_normalize(rect);
    Rect clipped{};
    if (!geom_rect_intersect(&clipped, rect, &view->grid_extent)) return 0;  // left normalised
    *rect = clipped;
    const Rect& g = view->grid_extent;
    const int w = geom_rect_width(&view->page_cell), h = geom_rect_height(&view->page_cell);
    if (w < 2 || h < 2) return 0;
    int left = g.x0, right = g.x1, bottom = g.y0, top = g.y1;
    while (left < rect->x0 && left + w <= rect->x0) left += w;
    while (right > rect->x1 && right - w >= rect->x1) right -= w;
    while (bottom < rect->y0 && bottom + h <= rect->y0) bottom += h;
    while (top > rect->y1 && top - h >= rect->y1) top -= h;
    *out = Rect{left, bottom, right, top};
    return left < right && bottom < top ? 1 : 0;
}

int view_page_cell_at(Rect* out, ViewRecord* view, const Point* point) {
    if (!out || !view) return 0;
    const Point p = point ? *point : view->press_model;
    Rect around{p.x - 1, p.y - 1, p.x + 1, p.y + 1};
    return view_snap_rect(out, view, &around);
}
