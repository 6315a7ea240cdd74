// The printer back end (output kind 1): a print job on the current printer, the report's pen and
// fonts, and each finished page drawn with the framework's drawing context (page header, the
// queued frames one below the other, page footer), band by band on a banding printer. Its
// measuring also serves the layout engine and the RTF back end.
//
// Positions arrive in twips relative to the printable area; dot = (origin + twips) / (1440 / dpi),
// where the origin is the margin less the printer's physical printing offset.
#include "report/printer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "framework/draw/dctext.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/printer.h"
#include "framework/draw/wmf.h"
#include "framework/window/prnjob.h"
#include "report/backends.h"
#include "report/state.h"

namespace {

// Prints finished pages and measures text with the same context and fonts, so that the layout
// engine breaks lines and pages where the drawing will. A job runs from rptprn_begin through one
// rptprn_page per page to rptprn_end; measuring without a job is bracketed by rptprn_measure_open
// and rptprn_measure_close. The context is kept in the report state, the pen and the three fonts
// in g_prn. A page is drawn from the layout queue: each kind of frame is drawn from a y in twips
// and returns the y below itself, where the next one starts. Conversion to dots is left to the
// lowest drawing functions.
constexpr int kExpandMin = 3;    // runs of 3 to 131 characters are expanded (header and footer)
constexpr int kExpandMax = 131;
constexpr int kCellTextMax = 255;

// The pen and fonts held while a job or a measuring session is open. The two in_ flags choose
// which font is used and are set only around the drawing or creation of that band; fonts tells
// whether there is something to give back.
struct PrinterState {
    HPEN pen = 0;
    HFONT body = 0, head = 0, foot = 0;
    bool in_header = false, in_footer = false;
    int saved_wysiwyg = 0;
    bool fonts = false;
};
PrinterState g_prn;

ReportState& S() { return rpt_state(); }

// Dots per twip, from the printer's resolution; a resolution below 1 is taken as 1 so that no
// conversion divides by zero.
float twips_per_dot_x() { return 1440.0f / static_cast<float>(std::max(1, prn_dpi_x())); }
float twips_per_dot_y() { return 1440.0f / static_cast<float>(std::max(1, prn_dpi_y())); }

// Millimetres become twips by 1440 / 25.4. With a margin of 1440 and a printing offset of 5 mm,
// the origin is 1440 - 283 = 1157, since the printer adds the offset itself.
int origin_x() { return S().geometry.margin_left - static_cast<int>(prn_offset_x_mm() * 1440 / 25.4); }
int origin_y() { return S().geometry.margin_top - static_cast<int>(prn_offset_y_mm() * 1440 / 25.4); }
// At 600 dpi a dot is 2.4 twips: origin 1157 and x 1443 give 2600 / 2.4, cut down to dot 1083.
int dot_x(int x) { return static_cast<int>(static_cast<float>(origin_x() + x) / twips_per_dot_x()); }
int dot_y(int y) { return static_cast<int>(static_cast<float>(origin_y() + y) / twips_per_dot_y()); }
// Sizes are converted without the origin, which belongs to positions alone.
int dots_w(int w) { return static_cast<int>(static_cast<float>(w) / twips_per_dot_x()); }
int dots_h(int h) { return static_cast<int>(static_cast<float>(h) / twips_per_dot_y()); }

// The expanded text of a header or footer run, or the run as it stands; false when the expansion
// failed (the run is then skipped).
bool run_text(const char* text, int flags, bool expand, std::string& out) {
    out = text;
    const int n = static_cast<int>(out.size());
    // Literal runs and lengths outside the two limits pass through unchanged; "%PAGE%", with 6
    // characters, is expanded.
    if (!expand || (flags & RUN_LITERAL) || n < kExpandMin || n > kExpandMax) return true;
    char* expanded = tmpl_expand(text);
    if (expanded == nullptr) return false;
    out = expanded;
    mem_free(expanded);
    return true;
}

}  // namespace

// ---- Fonts and measures ---------------------------------------------------------------------

HFONT rptprn_font_for_run(int flags) {
    // Gets the font of the header, footer or body, whichever is being drawn, in the run's style.
    // Each of the three has one slot, which takes over the new font when the style changes. The
    // slot keeps the font, so callers do not release it.
    const ReportState& s = S();
    FontSpec spec{};
    const char* face = s.body_face;
    int size = s.body_size;
    HFONT* slot = &g_prn.body;
    if (g_prn.in_header) face = s.head_face, size = s.head_size, slot = &g_prn.head;
    else if (g_prn.in_footer) face = s.foot_face, size = s.foot_size, slot = &g_prn.foot;
    rpt_copy_field(spec.face, sizeof spec.face, face);
    spec.size = size;
    if (flags & RUN_BOLD) spec.style |= FONT_BOLD;
    if (flags & RUN_ITALIC) spec.style |= FONT_ITALIC;
    if (flags & RUN_UNDERLINE) spec.style |= FONT_UNDERLINE;
    if (spec.style == 0) spec.style = FONT_PLAIN;
    HFONT font = font_get(&spec);
    if (font != *slot) *slot = font_replace(*slot, font);
    return font;
}

// The caller's setting is saved before it is switched on, so this must be paired with
// rptprn_fonts_free: a second call in between would save the switched-on value instead. The flags
// are turned on in turn to fill all three slots.
int rptprn_fonts_create() {
    g_prn.saved_wysiwyg = font_wysiwyg();
    font_set_wysiwyg(1);
    rptprn_font_for_run(0);
    g_prn.in_header = true;
    rptprn_font_for_run(0);
    g_prn.in_header = false;
    g_prn.in_footer = true;
    rptprn_font_for_run(0);
    g_prn.in_footer = false;
    g_prn.fonts = true;
    return 1;
}

int rptprn_fonts_free() {
    // Without fonts there is no saved setting to restore either, so a call too many changes
    // nothing.
    if (!g_prn.fonts) return 1;
    font_set_wysiwyg(g_prn.saved_wysiwyg);
    for (HFONT* f : {&g_prn.body, &g_prn.head, &g_prn.foot}) {
        if (*f) font_release(*f);
        *f = 0;
    }
    g_prn.fonts = false;
    return 1;
}

// Gives the measures a real printer context without starting a job. It uses the same field as a
// job, so it has to be closed before rptprn_begin stores another context there.
int rptprn_measure_open() {
    DrawContext* dc = prn_create_dc(1);
    if (dc == nullptr) return 0;
    S().printer = dc;
    rptprn_fonts_create();
    return 1;
}

int rptprn_measure_close() {
    if (S().printer == nullptr) return 0;
    rptprn_fonts_free();
    prn_release_dc(S().printer);
    S().printer = nullptr;
    return 1;
}

int rptprn_line_height(float factor) {
    DrawContext* dc = S().printer;
    // Without a context the body size in points stands in, at 20 twips a point: size 10 gives 200.
    if (dc == nullptr) return static_cast<int>(static_cast<float>(S().body_size) * factor * 20.0f);
    int line = 0;
    dc_text_metrics(dc, rptprn_font_for_run(0), nullptr, &line, nullptr, nullptr, nullptr);
    // The metrics are in dots: a line of 50 dots at 300 dpi is 240 twips.
    return static_cast<int>(static_cast<float>(line) * factor * 1440.0f / static_cast<float>(std::max(1, prn_dpi_y())));
}

int rptprn_text_width_n(const char* text, int length) {
    DrawContext* dc = S().printer;
    if (text == nullptr || dc == nullptr) return 0;
    // Takes at most length characters and stops at the end of the text; a negative length measures
    // nothing. The copy is needed because the measuring call gets no length.
    const std::string part(text, strnlen(text, static_cast<std::size_t>(std::max(length, 0))));
    int width = 0, height = 0;
    // Widening is switched off for this measurement and back on directly after it, as the switch
    // is not tied to the context.
    dc_set_widen_text(0);
    dc_text_extent(dc, rptprn_font_for_run(0), part.c_str(), &width, &height);
    dc_set_widen_text(1);
    // The product is formed in 64 bits, so that a long text cannot overflow it: 600 dots at 300
    // dpi are 2880 twips.
    return static_cast<int>(static_cast<long long>(width) * 1440 / std::max(1, prn_dpi_x()));
}

int rptprn_text_width(const char* text) {
    return text == nullptr ? 0 : rptprn_text_width_n(text, static_cast<int>(std::strlen(text)));
}

int rptprn_wrapped_height(const char* text, int width) {
    if (text == nullptr) return 0;
    DrawContext* dc = S().printer;
    if (dc == nullptr) {
        // Keeps the estimate below from dividing by zero.
        if (width <= 0) return rptprn_line_height(1.0f);
        // A rough estimate in whole lines: size 10, 200 characters and a width of 9000 give 28000
        // / 9000 = 3 lines of 200, so 600 twips.
        return static_cast<int>(static_cast<long long>(S().body_size) * static_cast<long long>(std::strlen(text)) * 14 /
                                width * rptprn_line_height(1.0f));
    }
    int w = 0, h = 0;
    // At least one dot, so that a tiny or negative width still gives the wrapping a usable limit.
    const int wrap = std::max(1, static_cast<int>(static_cast<long long>(prn_dpi_x()) * width / 1440));
    dc_wrap_extent(dc, rptprn_font_for_run(0), text, wrap, &w, &h);
    return static_cast<int>(static_cast<long long>(h) * 1440 / std::max(1, prn_dpi_y()));
}

// ---- Drawing --------------------------------------------------------------------------------

int rptprn_rect_visible(const Rect*, int, int, int, int) { return 1; }

// The alignment says what x stands for: 0 the left edge, 1 the centre, 2 the right edge. At 600
// dpi a width of 2400 is 1000 dots, so centred text starts 500 dots before x and right-aligned
// text 1000 before it.
void rptprn_draw_text(DrawContext* dc, const Rect*, int x, int y, int width, int height, HFONT font,
                      const char* text, int length, int alignment, int wrap) {
    if (dc == nullptr || text == nullptr) return;
    int px = dot_x(x);
    const int py = dot_y(y);
    const int w = dots_w(width), h = dots_h(height);
    if (alignment == 1) px -= w >> 1;
    else if (alignment == 2) px -= w;
    Rect r{px, py, px + w, py + h};
    if (!wrap) {
        // Unwrapped text gets a blank's width and half its height as slack, because the measured
        // size was rounded down to twips and again to dots.
        int bw = 0, bh = 0;
        dc_text_extent(dc, font, " ", &bw, &bh);
        r.x1 += bw;
        r.y1 += bh / 2;
    }
    dc_select_pen(dc, g_prn.pen);
    dc_select_font(dc, font);
    if (wrap) dc_draw_text_lines(dc, &r, text, length, 0x1611);
    else dc_draw_text(dc, &r, text, length, 0x111);
}

void rptprn_draw_box(DrawContext* dc, const Rect*, int x, int y, int width, int height) {
    // The border style of the report, not of the frame, decides whether boxes are drawn; the room
    // the frame reserved for its borders stays either way.
    if (dc == nullptr || !(S().border_style & RB_SIDES)) return;
    // Each corner is converted as a position, so boxes that share an edge meet on the same dot. At
    // 2.4 twips a dot and origin 0, twip 2000 is dot 833, whereas adding two rounded widths of
    // 1000 would give 832.
    const Point a{dot_x(x), dot_y(y)}, b{dot_x(x + width), dot_y(y)};
    const Point c{dot_x(x + width), dot_y(y + height)}, d{dot_x(x), dot_y(y + height)};
    dc_select_pen(dc, g_prn.pen);
    dc_line(dc, &a, &b);
    dc_line(dc, &b, &c);
    dc_line(dc, &c, &d);
    dc_line(dc, &d, &a);
}

void rptprn_draw_metafile(DrawContext* dc, const Rect*, MetafilePict picture, int x, int y, int width, int height) {
    if (dc == nullptr || picture == 0) return;
    Rect r{dot_x(x), dot_y(y), dot_x(x) + dots_w(width), dot_y(y) + dots_h(height)};
    wmf_play(dc, picture, &r);
}

// Draws the runs from left to right, starting a new line after a line end, and returns the y below
// the paragraph. With expand, as for the page header and footer, the variables in the text are
// filled in now, so each page shows its own values.
int rptprn_paragraph(DrawContext* dc, const Rect* band, const ReportFrame* f, int y, bool expand) {
    const PageGeometry& g = S().geometry;
    if (f->space_before > 0) y += f->space_before;
    const int start_x = f->left_indent + f->border_left;
    int x = start_x;
    // Taken after the space before, which therefore stays outside the box.
    const int top = y;
    if (f->border) y += f->border_top;
    int tab = 0, last_height = 0;
    bool line_open = false;
    List runs = f->runs;  // a cursor of our own
    list_rewind(&runs);
    std::string text;
    while (const ReportRun* run = static_cast<const ReportRun*>(list_next(&runs))) {
        int align = rpt_run_tab_stop(f, run, &tab, &x);
        // The frame's alignment overrides the tab stops. Its codes run the other way round from
        // those of rptprn_draw_text: here 2 is centred and 1 is right-aligned, so they are
        // translated to 1 and 2.
        if (f->alignment == 2) {
            x = f->width / 2 + f->left_indent;
            align = 1;
        } else if (f->alignment == 1) {
            x = f->width + f->left_indent - f->border_right;
            align = 2;
        }
        if (!run_text(run->text, run->flags, expand, text)) continue;
        HFONT font = rptprn_font_for_run(run->flags);
        const bool wrap = (run->flags & RUN_WRAP) != 0;
        int width = 0, height = 0;
        if (wrap) {
            // The same width as the layout engine's wrap_width gives for the printer. The two must
            // stay equal, or the lines counted there would differ from the lines drawn here.
            width = g.printable_width - f->border_left - f->border_right;
            height = rptprn_wrapped_height(text.c_str(), width);
        } else {
            int w = 0, h = 0;
            dc_text_extent(dc, font, text.c_str(), &w, &h);
            width = static_cast<int>(static_cast<long long>(w) * 1440 / std::max(1, prn_dpi_x()));
            height = static_cast<int>(static_cast<long long>(h) * 1440 / std::max(1, prn_dpi_y()));
            // Text that would pass the right edge is limited to end 20 twips before it: with 9000
            // printable, x 8000 and a width of 1500, the width becomes 980. Right-aligned text
            // extends to the left of x and is left out.
            if (align != 2 && x + width > g.printable_width) width = g.printable_width - x - 20;
        }
        rptprn_draw_text(dc, band, x, y, width, height, font, text.c_str(), -1, align, wrap);
        last_height = height;
        // A wrapped run fills whole lines and so ends its line even without the flag. The tab
        // stops count from the first again on the next line.
        if (wrap || (run->flags & RUN_EOL)) {
            x = start_x;
            tab = 0;
            y += height;
            line_open = false;
        } else {
            x += width;
            line_open = true;
        }
    }
    // A last line without a line end has not been added to y yet.
    if (line_open && x != start_x) y += last_height;
    if (f->border) {
        y += f->border_bottom;
        // The box comes last because its height is known only once the runs are drawn.
        rptprn_draw_box(dc, band, f->left_indent, top, f->width, y - top);
    }
    return y;
}

// Draws a column's name or one row's value, without a box. The row is not used for a heading, so
// rptprn_table passes null there. Returns 0 with nothing drawn when the column does not exist or
// its text cannot be had.
int rptprn_table_cell(DrawContext* dc, const Rect* band, ReportFrame* f, DatasetRow* row, int column, int x, int y,
                      int heading) {
    char text[kCellTextMax + 1] = "";
    const DatasetColumn* c = ds_column(&f->table, column);
    if (c == nullptr) return 0;
    if (heading) rpt_copy_field(text, sizeof text, c->name);
    else if (!rpt_table_cell_text(f, row, column, text, kCellTextMax)) return 0;
    // Cells are data: drawn as they stand.
    HFONT font = rptprn_font_for_run(heading ? f->heading_flags : f->body_flags);
    int w = 0, h = 0;
    dc_text_extent(dc, font, text, &w, &h);
    const int height = static_cast<int>(static_cast<long long>(h) * 1440 / std::max(1, prn_dpi_y()));
    rptprn_draw_text(dc, band, x, y, c->display_width - f->border_right, height, font, text, -1, 0, 0);
    return 1;
}

int rptprn_table(DrawContext* dc, const Rect* band, ReportFrame* f, int y) {
    if (f->space_before > 0) y += f->space_before;
    const int columns = ds_column_count(&f->table);
    // The full width of a column, with the room for both borders: a display width of 2000 and
    // borders of 70 make 2140. Cells and boxes both advance by it, which keeps them in line.
    auto column_w = [&](int i) { return f->border_left + ds_column(&f->table, i)->display_width + f->border_right; };
    const int head_top = y;
    y += f->border_top;
    int cell_x = f->left_indent + f->border_left, box_x = f->left_indent;
    for (int i = 0; i < columns; ++i) {
        rptprn_table_cell(dc, band, f, nullptr, i, cell_x, y, 1);
        // Each heading cell has its own box, exactly as high as the step y takes below, so the
        // boxes of the rows start on its lower edge.
        rptprn_draw_box(dc, band, box_x, head_top, column_w(i), f->border_top + f->line_height + f->border_bottom);
        cell_x += column_w(i);
        box_x += column_w(i);
    }
    y += f->border_bottom + f->line_height;
    const int rows_top = y;
    y += f->border_top;
    for (int r = 0; r < ds_row_count(&f->table); ++r) {
        cell_x = f->left_indent + f->border_left;
        for (int i = 0; i < columns; ++i) {
            rptprn_table_cell(dc, band, f, ds_row(&f->table, r), i, cell_x, y, 0);
            cell_x += column_w(i);
        }
        y += f->line_height;
    }
    y += f->border_bottom;
    box_x = f->left_indent;
    for (int i = 0; i < columns; ++i) {
        // One box per column spans all the rows, so there are no lines between rows; it has to
        // wait until the last row has fixed the height.
        rptprn_draw_box(dc, band, box_x, rows_top, column_w(i), y - rows_top);
        box_x += column_w(i);
    }
    return y;
}

int rptprn_picture(DrawContext* dc, const Rect* band, const ReportFrame* f, int y) {
    if (f->space_before > 0) y += f->space_before;
    rptprn_draw_box(dc, band, f->left_indent, y, f->width, f->line_height);
    // Centres the picture in the frame both ways: a picture 6000 wide in a frame of 9000 starts
    // 1500 from the left. For pictures the line height is the height of the whole frame.
    rptprn_draw_metafile(dc, band, f->picture, f->left_indent + (f->width - f->picture_width) / 2,
                         y + (f->line_height - f->picture_height) / 2, f->picture_width, f->picture_height);
    return y + f->line_height;
}

// Draws a complete page. On a banding printer it runs once for each band of the same page, so it
// must leave the queue and the frames as they are; the frames are therefore taken by index,
// without moving the queue's cursor.
int rptprn_page_content(HWND, DrawContext* dc, const Rect* band) {
    if (dc == nullptr || band == nullptr) return 0;
    const PageGeometry& g = S().geometry;
    if (ReportFrame* h = rpt_page_header_frame()) {
        // Selects the header font; it has to be off again before the body, whose measuring and
        // drawing would otherwise use that font too.
        g_prn.in_header = true;
        rptprn_paragraph(dc, band, h, g.header_y0, true);
        g_prn.in_header = false;
    }
    // The frames are stacked from the body top by the height each one took when drawn; the y the
    // layout stored in them is not used.
    int y = g.body_y0;
    for (int i = 0; i < rpt_page_frame_count(); ++i) {
        ReportFrame* f = static_cast<ReportFrame*>(list_at(&S().queue, i));
        if (f->kind == RF_TEXT) y = rptprn_paragraph(dc, band, f, y, false);
        else if (f->kind == RF_TABLE) y = rptprn_table(dc, band, f, y);
        else if (f->kind == RF_PICTURE) y = rptprn_picture(dc, band, f, y);
    }
    if (ReportFrame* ft = rpt_page_footer_frame()) {
        g_prn.in_footer = true;
        rptprn_paragraph(dc, band, ft, g.footer_y0, true);
        g_prn.in_footer = false;
    }
    return 1;
}

namespace {
bool job_stopped() { return prn_aborted() || prn_error(); }
}  // namespace

// Messages are pumped before and after the drawing so that a cancel can arrive, and the job is
// checked each time. A 0 from here makes the layout engine abort the report.
int rptprn_page_bands(HWND owner, DrawContext* dc, const Rect* page) {
    prn_show_progress(0, 0, 0, S().pages_started, 0, 0);
    if (prn_uses_banding()) {
        Rect band{};
        while (prn_next_band(dc, &band)) {
            prn_pump_messages(dc);
            if (job_stopped()) return 0;
            rptprn_page_content(owner, dc, &band);
            prn_pump_messages(dc);
            if (job_stopped()) return 0;
        }
    } else {
        prn_pump_messages(dc);
        if (job_stopped()) return 0;
        rptprn_page_content(owner, dc, page);
        prn_pump_messages(dc);
        if (job_stopped()) return 0;
        // Only a page drawn in one piece is ended here; with banding the loop ends when
        // prn_next_band has no further band.
        prn_new_frame(dc);
    }
    return job_stopped() ? 0 : 1;
}

int rptprn_page() {
    ReportState& s = S();
    // A page outside the chosen range counts as done, so the layout goes on and the numbering
    // stays right: with pages 2 to 3 chosen, page 1 is laid out and freed but not drawn.
    if (!s.all_pages && (s.pages_started < s.first_page || s.pages_started > s.last_page)) return 1;
    if (s.printer == nullptr) return 0;
    Rect page{};
    dc_page_rect(s.printer, &page);
    // The corners may come in either order; the drawing gets them with the smaller first.
    if (page.x0 > page.x1) std::swap(page.x0, page.x1);
    if (page.y0 > page.y1) std::swap(page.y0, page.y1);
    return rptprn_page_bands(s.owner, s.printer, &page);
}

// Returns the context of a started job, which the caller ends with prn_job_end, or null; when the
// document does not start, the context has already been given back.
DrawContext* prn_job_start(HWND owner, const char* name) {
    if (name == nullptr) return nullptr;
    DrawContext* dc = prn_create_dc(1);
    if (dc == nullptr) {
        msg_out_of_memory();
        return nullptr;
    }
    dc->window = owner;
    if (!prn_start_document(owner, dc, name)) {
        prn_job_end(owner, dc);
        return nullptr;
    }
    return dc;
}

// Ends the document before releasing its context. The pointer must not be used afterwards.
int prn_job_end(HWND owner, DrawContext* dc) {
    if (dc == nullptr) return 0;
    prn_end_document(owner, dc);
    prn_release_dc(dc);
    return 1;
}

int rptprn_begin() {
    ReportState& s = S();
    // A printer reporting no resolution cannot place anything: the report does not begin.
    if (prn_dpi_x() < 1 || prn_dpi_y() < 1) return 0;
    // The job comes first: the pen and fonts are taken only once it has started, so a failure here
    // leaves nothing to release.
    s.printer = prn_job_start(s.owner, s.name);
    if (s.printer == nullptr) return 0;
    g_prn.pen = gdi_pen_get(1, 0, 0);
    rptprn_fonts_create();
    // The count that comes back replaces the one asked for.
    s.copies = prn_set_copies(s.printer, s.copies);
    return 1;
}

int rptprn_end() {
    ReportState& s = S();
    // No job was begun, or it has already ended; that is not a failure.
    if (s.printer == nullptr) return 1;
    s.copies = 1;
    // A cancelled or failed job is what the report reports: the abort flag is read before the
    // job's state is cleared.
    if (prn_aborted() || prn_error()) s.aborted = 1;
    const int result = prn_job_end(s.owner, s.printer);
    // From here on the measures fall back to their estimates, and a second call finds nothing to
    // end.
    s.printer = nullptr;
    if (g_prn.pen) gdi_pen_release(g_prn.pen);
    g_prn.pen = 0;
    rptprn_fonts_free();
    return result;
}
