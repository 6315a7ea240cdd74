// Graph printing: the print run, the page loop with its copies and order, one page (whole or band
// by band), and what each page carries besides the symbols (frame, corner marks).
#include "graph/gprint.h"

#include <algorithm>
#include <vector>

#include "framework/base/mem.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/matrix.h"
#include "framework/draw/printer.h"
#include "framework/window/prnjob.h"
#include "graph/graphdoc.h"
#include "graph/pagesel.h"
#include "graph/sym.h"
#include "graph/viewport.h"

namespace {

// The area as the page shows it at the print scale: scaled by 1 / scale about its centre.
Rect scaled_area(const Rect* area, float scale) {
    // At scale 0.5 the factor is 2: an area from 0 to 1000 keeps its centre at 500 and becomes
    // -500 to 1500. A scale of 1, zero or below leaves the area as it is, only normalized.
    Rect out = *area;
    if (scale != 1.0f && scale > 0.0f) {
        Point centre{};
        geom_rect_centre(&centre, area);
        Matrix m{};
        geom_matrix_scale_about(&m, &centre, 1.0f / scale, 1.0f / scale);
        geom_matrix_apply_rect(&out, area, &m);
    }
    geom_rect_normalize(&out);
    return out;
}

// The rectangle pulled inside the last device pixels of the page: a line on the device rect's
// far sides would fall one pixel beyond the printable area.
Rect within_device(Viewport* vp, const Rect& model) {
    Rect device = vp->device_rect;
    geom_rect_normalize(&device);
    Point a = vp_to_device(vp, Point{model.x0, model.y0}), b = vp_to_device(vp, Point{model.x1, model.y1});
    // Model y runs upward, so the corners can swap their order on the way to the device; taking
    // the smaller and larger of each pair makes the clamping below valid.
    Rect d{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    d.x0 = std::max(d.x0, device.x0);
    d.y0 = std::max(d.y0, device.y0);
    // The far device edge is exclusive: on a device rect from 0 to 2400 the last usable column is
    // 2399.
    d.x1 = std::min(d.x1, device.x1 - 1);
    d.y1 = std::min(d.y1, device.y1 - 1);
    Rect out{};
    geom_matrix_apply_rect(&out, &d, &vp->device_to_model);
    geom_rect_normalize(&out);
    return out;
}

void select_black_pen(Viewport* vp) { vp_select_pen(vp, gdi_pen_get(GDI_STYLE_SOLID, 0x000000, 0)); }

void line(Viewport* vp, int x0, int y0, int x1, int y1) {
    const Point from{x0, y0}, to{x1, y1};
    vp_line(vp, &from, &to);
}

// The abort procedure's turn: false once the job was cancelled or has failed.
bool job_goes_on(Viewport* vp) {
    prn_pump_messages(&vp->dc);
    return !prn_aborted() && !prn_error();
}

// Both take the whole page window, never the band, so a frame printed band by band keeps one
// position on the page.
void draw_extras(Viewport* vp, const GraphPrintOptions* options, float scale) {
    if (options->frame) gprint_draw_frame(vp, &vp->model_window, scale);
    if (options->corner_marks) gprint_draw_corner_marks(vp, &vp->model_window, scale);
}

}  // namespace

// Intersects rect in place with the scaled area. It expects a normalized rect, and where the two
// do not overlap the result has its edges crossed.
void gprint_clip_band(Rect* rect, const Rect* area, float scale) {
    if (!rect || !area) return;
    const Rect a = scaled_area(area, scale);
    rect->x0 = std::max(rect->x0, a.x0);
    rect->y0 = std::max(rect->y0, a.y0);
    rect->x1 = std::min(rect->x1, a.x1);
    rect->y1 = std::min(rect->y1, a.y1);
}

int gprint_draw_symbols(HWND, Viewport* vp, Graph* graph, const Rect* rect, int selection_only) {
    if (!vp || !graph || !rect) return 0;
    if (selection_only)
        graph_for_each(graph, vp, GF_SELECTED, GA_DRAW_IN_RECT, nullptr, const_cast<Rect*>(rect));
    else
        sym_draw_in_rect(vp, graph_symbol(graph), rect);
    return 1;
}

int gprint_draw_corner_marks(Viewport* vp, const Rect* area, float scale) {
    if (!vp || !area) return 0;
    int length = GPRINT_MARK_LENGTH;
    // The length is in model units: at scale 0.5 it doubles, and the half-size print brings it
    // back to the same length on paper.
    if (scale != 1.0f && scale > 0.0f) length = static_cast<int>(GPRINT_MARK_LENGTH / scale);
    const Rect r = within_device(vp, scaled_area(area, scale));
    select_black_pen(vp);
    line(vp, r.x0, r.y1, r.x0 + length, r.y1);
    line(vp, r.x0, r.y1, r.x0, r.y1 - length);
    line(vp, r.x1, r.y1, r.x1 - length, r.y1);
    line(vp, r.x1, r.y1, r.x1, r.y1 - length);
    line(vp, r.x0, r.y0, r.x0 + length, r.y0);
    line(vp, r.x0, r.y0, r.x0, r.y0 + length);
    line(vp, r.x1, r.y0, r.x1 - length, r.y0);
    line(vp, r.x1, r.y0, r.x1, r.y0 + length);
    return 1;
}

int gprint_draw_frame(Viewport* vp, const Rect* area, float scale) {
    if (!vp || !area) return 0;
    // On the border of the page area itself: a frame around it would lie off the paper.
    const Rect r = within_device(vp, scaled_area(area, scale));
    select_black_pen(vp);
    line(vp, r.x0, r.y0, r.x0, r.y1);
    line(vp, r.x0, r.y1, r.x1, r.y1);
    line(vp, r.x1, r.y1, r.x1, r.y0);
    line(vp, r.x1, r.y0, r.x0, r.y0);
    return 1;
}

// The caller must have centred the viewport on the page first, since the clip area and the device
// mapping come from vp. With banding the bands decide what is drawn and rect is not used;
// otherwise the page is drawn in one go and finished with prn_new_frame. A cancel or print error
// at any check gives 0.
int gprint_print_page(HWND window, Viewport* vp, const GraphPrintOptions* options, Graph* graph, const Rect* rect,
                      float scale, int selection_only) {
    if (!vp || !options || !graph || !rect) return 0;
    if (prn_uses_banding()) {
        Rect band{};
        while (prn_next_band(&vp->dc, &band)) {
            Rect drawing{};
            geom_matrix_apply_rect(&drawing, &band, &vp->device_to_model);
            geom_rect_normalize(&drawing);
            // Clipping comes before growing: the extra unit on each side has to survive so that
            // symbols touching only the border are drawn.
            gprint_clip_band(&drawing, &vp->model_window, scale);
            geom_rect_inflate(&drawing, 1, 1);
            if (!job_goes_on(vp)) return 0;
            draw_extras(vp, options, scale);
            if (!job_goes_on(vp)) return 0;
            gprint_draw_symbols(window, vp, graph, &drawing, selection_only);
            if (!job_goes_on(vp)) return 0;
        }
        return prn_aborted() || prn_error() ? 0 : 1;
    }
    if (!job_goes_on(vp)) return 0;
    draw_extras(vp, options, scale);
    if (!job_goes_on(vp)) return 0;
    Rect drawing = *rect;
    geom_rect_normalize(&drawing);
    gprint_clip_band(&drawing, &vp->model_window, scale);
    geom_rect_inflate(&drawing, 1, 1);
    gprint_draw_symbols(window, vp, graph, &drawing, selection_only);
    if (!job_goes_on(vp)) return 0;
    return prn_new_frame(&vp->dc) == 1 ? 1 : 0;
}

int gprint_print_pages(HWND window, Viewport* vp, const GraphPrintOptions* options, Graph* graph, const Rect* grid,
                       const Rect* page, int rows, int columns, float scale, int selection_only) {
    if (!vp || !options || !grid || !page || !graph || rows < 1 || columns < 1) return 0;
    vp->dc.colour_mode = options->colour ? 1 : 0;
    const int n = rows * columns;
    // Pages count from 1 and the chosen array from 0. Without all_pages, a page beyond page_count
    // or a missing array means not chosen.
    auto is_chosen = [&](int k) {
        return options->all_pages || (options->chosen && k <= options->page_count && options->chosen[k - 1]);
    };
    int chosen = 0;
    for (int k = 1; k <= n; ++k) chosen += is_chosen(k) ? 1 : 0;
    const int copies = std::max(1, options->copies);
    const int total = copies * chosen;
    int remaining = total;
    int pass = 1;
    int result = 1;
    // Sorted copies take one pass for each copy, with every chosen page once; unsorted copies are
    // all done in the first pass. Two pages in 3 copies give a total of 6: sorted runs 3 passes of
    // 2, unsorted one pass with c = 3 for each page. With no page chosen the total is 0 and the
    // loop is skipped with result 1.
    while (remaining > 0) {
        if (prn_aborted() || prn_error() || !result) {
            result = 0;
            break;
        }
        for (int step = 0; step < n && result; ++step) {
            const int k = options->reversed ? n - step : step + 1;
            if (!is_chosen(k)) continue;
            Rect r{};
            // Pages are numbered row by row: with 3 columns, page 5 gives row 4 / 3 + 1 = 2 and
            // column 4 % 3 + 1 = 2.
            graph_page_rect(&r, grid, page, (k - 1) / columns + 1, (k - 1) % columns + 1);
            Point centre{};
            geom_rect_centre(&centre, &r);
            vp_set_origin(vp, &centre);
            int c = options->sorted ? 1 : copies;
            int d = prn_set_copies(&vp->dc, c);
            prn_show_progress(total, remaining - c, n, k, copies, pass);
            while (c > 0) {
                // d is how many copies one run of the page yields. Anything outside 1 to c counts
                // as 1, so c reaches exactly 0: unsorted, with c = 5 and an answer of 2 each time,
                // the runs make 2, 2 and 1.
                if (d < 1 || d > c) d = 1;
                remaining -= d;
                c -= d;
                if (!gprint_print_page(window, vp, options, graph, &r, scale, selection_only)) {
                    result = 0;
                    break;
                }
                if (!options->sorted) d = prn_set_copies(&vp->dc, c);
            }
        }
        ++pass;
    }
    // Reached after a cancel or failure too, so the copy count does not linger in the device
    // context.
    prn_set_copies(&vp->dc, 1);
    return result;
}

int gprint_use_printer_metrics() {
    DrawDeviceServices services = *dc_device_services();
    if (services.prn_printable_dots) return 1;
    prn_fill_device_services(&services);
    dc_install_device_services(&services);
    return 1;
}

int gprint_print_graph(HWND window, const char* name, Graph* graph, float scale, int selection_only) {
    // The negated test refuses a NaN scale as well as zero and negative ones.
    if (!name || !graph || !(scale > 0.0f)) return 0;
    if (!selpage_register_class(0)) return 0;
    gprint_use_printer_metrics();
    DrawContext* context = prn_create_dc(1);
    if (!context) {
        msg_out_of_memory();
        return 0;
    }
    Viewport* vp = vp_create(window, context);
    if (!vp) {
        prn_release_dc(context);
        return 0;
    }
    vp->owner_window = window;
    vp->dc.window = window;
    Rect page{};
    if (scale != 1.0f) {
        // The matrices must be updated before the page is measured, as the measuring goes through
        // device_to_model. At scale 0.5 a sheet covers twice the model width and height.
        vp->scale = VP_SCALE_ONE / scale;
        dc_set_zoom(&vp->dc, vp->dc.zoom * scale);
        vp_update_matrices(vp);
        geom_matrix_apply_rect(&page, &vp->device_rect, &vp->device_to_model);
        geom_rect_normalize(&page);
    } else {
        page = vp->model_window;
    }
    Rect grid{};
    int rows = 0, columns = 0;
    int result = 0;
    if (graph_page_grid(&grid, &rows, &columns, &page, graph, selection_only) && rows > 0 && columns > 0) {
        const int n = rows * columns;
        std::vector<std::int32_t> chosen(static_cast<std::size_t>(n), 0);
        GraphPrintOptions options{1, 1, 0, 0, n == 1 ? 1 : 0, n > 1 ? 1 : 0, 0, n, chosen.data()};
        if (gprint_options_dialog(window, &options, graph, &grid, &page, rows, columns, selection_only)) {
            // The job and the pages run on the viewport's copy of the context, which the drawing uses.
            if (prn_start_document(window, &vp->dc, name))
                result = gprint_print_pages(window, vp, &options, graph, &grid, &page, rows, columns, scale,
                                            selection_only);
            // Also runs when the pages failed or were cancelled, so a started job does not stay
            // open.
            prn_end_document(window, &vp->dc);
        }
    }
    // The viewport's copy shares the printer DC, which the context releases; the fonts scaled for
    // the drawing are the copy's and go with the viewport.
    vp->dc.dc = 0;
    if (context->scaled_fonts == vp->dc.scaled_fonts) context->scaled_fonts = nullptr;
    // The viewport goes first, with its DC handle already zeroed, so the printer DC is released
    // once, through the context.
    vp_destroy(vp);
    prn_release_dc(context);
    return result;
}
