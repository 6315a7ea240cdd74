// The PDF driver's pages: a recorded page drawn through cairo, shapes as vectors and text as real
// text in the Liberation faces (found through fontconfig, drawn from the same font files with
// FreeType). Every band's metafile is played by the layer's player into an information context
// of the printer, which keeps the state (mapping, objects, attributes, saved states, clipping);
// a watcher sees each record just before it is played and draws it on the cairo context from
// that state. A record that a PDF cannot express (a raster operation other than copying the pen,
// a hatched or pattern brush, rotated text, arcs, bitmaps and other transfers, regions, pixels)
// is drawn as an image of its area taken from the page as the raster code draws it.
//
// The cairo context's units are the printable area's device units (dots), its origin the
// printable corner, as for the printer DC.
#include "platform/gdi/printer_pdf.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi/metafile.h"
#include "platform/gdi/metafile_format.h"
#include "platform/gdi/metafile_record.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/cp1252.h"

namespace gdi::prn {

// ---- Fonts ----------------------------------------------------------------------------------

PdfFonts::~PdfFonts() {
    // Drops the job's own references. Entries without a face stand for failed lookups and are
    // skipped.
    for (Entry& e : entries_)
        if (e.face) cairo_font_face_destroy(e.face);
}

namespace {

// The Liberation family standing for a face name (metric-compatible faces).
const char* liberation_family(const LOGFONTA& lf) {
    // The name decides first. Family and pitch bits count only for an empty name, so a fixed pitch
    // font with an unknown name still becomes Liberation Sans.
    const std::string face = lf.lfFaceName;
    const auto is = [&](const char* name) { return lstrcmpiA(face.c_str(), name) == 0; };
    if (is("Times New Roman") || is("Times") || is("Tms Rmn") || (face.empty() && (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN))
        return "Liberation Serif";
    if (is("Courier New") || is("Courier") || (face.empty() && (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH))
        return "Liberation Mono";
    return "Liberation Sans";
}

}  // namespace

namespace {

// The font file of a Liberation face, found once per run. The lookup uses a fontconfig
// configuration of its own, destroyed right after, so that nothing of it outlives the search.
std::string font_file(const std::string& family, bool bold, bool italic, int& index) {
    struct Known {
        std::string family;
        bool bold, italic;
        std::string file;
        int index;
    };
    // Failed searches are kept too, with an empty file name, so that a missing font costs one
    // search per style and not one per text record.
    static std::vector<Known> known;
    for (const Known& k : known)
        if (k.family == family && k.bold == bold && k.italic == italic) return index = k.index, k.file;
    Known found{family, bold, italic, "", 0};
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // FcFontMatch expects both substitutions to have been applied to the pattern. It answers
        // with the nearest installed font, so the file may belong to another family when
        // Liberation is absent.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The string belongs to the match, so it is copied before the pattern is destroyed.
            // The index picks the face within a font collection and stays 0 when the match has
            // none.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
    known.push_back(found);
    index = found.index;
    return found.file;
}

}  // namespace

// Looks a face up by family, bold and italic; size plays no part, as text() sets it for each
// record. Weights from 600 up count as bold. An entry is kept even when no face could be made, so
// the next call answers null at once. Returned pointers stay valid while entries are added,
// because the list does not move its elements.
PdfFonts::Entry* PdfFonts::find(const LOGFONTA& lf) {
    const std::string family = liberation_family(lf);
    const bool bold = lf.lfWeight >= FW_SEMIBOLD;
    const bool italic = lf.lfItalic != 0;
    for (Entry& e : entries_)
        if (e.family == family && e.bold == bold && e.italic == italic) return e.face ? &e : nullptr;
    Entry entry{family, bold, italic, nullptr, nullptr};
    // One FreeType library for the run: cairo may keep faces cached after the job.
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
    int index = 0;
    const std::string file = font_file(family, bold, italic, index);
    FT_Face ft = nullptr;
    if (!file.empty() && library && FT_New_Face(library, file.c_str(), index, &ft) != 0) ft = nullptr;
    if (ft) {
        entry.ft = ft;
        entry.face = cairo_ft_font_face_create_for_ft_face(ft, 0);
        // The FreeType face goes when cairo lets go of the font face.
        static cairo_user_data_key_t key;
        // The FreeType face must outlive its cairo face, which cairo may hold on to beyond the
        // entry's own reference. Tying FT_Done_Face to the cairo face's user data gives the right
        // order without the destructor having to know it.
        cairo_font_face_set_user_data(entry.face, &key, ft, [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
    }
    entries_.push_back(entry);
    return entry.face ? &entries_.back() : nullptr;
}

namespace {

using namespace wmf;

using Params = RecordParams;

// A COLORREF has red in its low byte: 0x000000FF gives (1, 0, 0) and 0x00FF0000 gives (0, 0, 1).
// The top byte is left out.
void set_colour(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Draws one band at a time. The player calls watch() before it applies a record to dc_, so
// record() finds there the state left by the records before it, and must not change that state
// itself. What record() draws goes to cr_, either as vectors or through raster().
class PagePainter {
public:
    PagePainter(cairo_t* cr, Page& page, PdfFonts& fonts, HDC state) : cr_(cr), page_(page), fonts_(fonts), dc_(state) {}

    // The clip keeps the band's drawing out of its neighbours, since a program may repeat the
    // whole page for each band. Save and restore undo it, as a cairo clip can otherwise only be
    // narrowed. The watcher is taken off at the end, so that metafiles played later do not reach
    // this painter.
    void band(const PageBand& band) {
        band_ = band.area;
        cairo_save(cr_);
        cairo_rectangle(cr_, band_.left, band_.top, band_.right - band_.left, band_.bottom - band_.top);
        cairo_clip(cr_);
        metafile_watch_playing(&PagePainter::watch, this);
        const HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(band.bits.size()), band.bits.data());
        PlayMetaFile(dc_, metafile);
        DeleteMetaFile(metafile);
        metafile_watch_playing(nullptr, nullptr);
        cairo_restore(cr_);
    }

private:
    static void watch(void* self, std::uint16_t function, const std::uint8_t* params, std::size_t words) {
        static_cast<PagePainter*>(self)->record(function, Params{params, words});
    }

    // Uses the mapping in force at this record, so a result must not be kept for later records.
    POINT device(int x, int y) const {
        POINT p{x, y};
        LPtoDP(dc_, &p, 1);
        return p;
    }
    // Dots per logical unit. LPtoDP answers in whole dots, so a length of 1000 is converted to
    // keep the fraction: 1181 dots give 1.181, where a single unit would have given 1. The
    // absolute value covers mappings whose axis runs the other way.
    double scale_x() const {
        POINT p[2] = {{0, 0}, {1000, 0}};
        LPtoDP(dc_, p, 2);
        return std::fabs(p[1].x - p[0].x) / 1000.0;
    }
    double scale_y() const {
        POINT p[2] = {{0, 0}, {0, 1000}};
        LPtoDP(dc_, p, 2);
        return std::fabs(p[1].y - p[0].y) / 1000.0;
    }

    // The DC's clipping region, as a box in device units, on top of the band.
    void clip_to_dc() {
        // Call this between cairo_save and cairo_restore and with an empty path: whatever is
        // already in the path would become part of the clip. Without a clipping region in the DC
        // the band's clip stays as it is. An empty region gives an empty box, which clips
        // everything away.
        const HRGN region = CreateRectRgn(0, 0, 0, 0);
        if (GetClipRgn(dc_, region) == 1) {
            RECT box{};
            GetRgnBox(region, &box);
            cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
            cairo_clip(cr_);
        }
        DeleteObject(region);
    }

    // Drawing a shape with the pen and brush as vectors is possible; else the raster fallback.
    bool vector_pen() const { return GetROP2(dc_) == R2_COPYPEN; }
    // The null brush counts as drawable because fill() then leaves the inside alone.
    bool vector_brush() const {
        LOGBRUSH lb{};
        GetObjectA(GetCurrentObject(dc_, OBJ_BRUSH), sizeof lb, &lb);
        return lb.lbStyle == BS_SOLID || lb.lbStyle == BS_NULL;
    }

    // The image of the area (device units, inclusive-exclusive) from the raster page.
    void raster(RECT area) {
        // The raster code plays the page itself: the watcher is off meanwhile.
        metafile_watch_playing(nullptr, nullptr);
        // The first call renders the page, later ones reuse it. With the watcher left on, that
        // playing would come back into record() and draw the page a second time. The raster holds
        // the complete page, so the image also shows what later records drew in this area.
        const Surface& full = page_raster(page_);
        metafile_watch_playing(&PagePainter::watch, this);
        const int ox = page_.device->offset_x, oy = page_.device->offset_y;
        // Cutting the area to the band keeps the pixel pointer below inside the surface, and the
        // padding added by the callers may have gone past the edge. An area that ends up empty
        // draws nothing.
        area.left = std::max(area.left, band_.left);
        area.top = std::max(area.top, band_.top);
        area.right = std::min(area.right, band_.right);
        area.bottom = std::min(area.bottom, band_.bottom);
        if (area.right <= area.left || area.bottom <= area.top) return;
        // The area counts from the printable corner, the surface from the paper's corner. With an
        // offset of 50 dots, area.left 100 starts at column 150. The image shares the surface's
        // pixels, hence the full page width as its stride.
        auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(full.row(area.top + oy) + area.left + ox));
        cairo_surface_t* image = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, area.right - area.left,
                                                                     area.bottom - area.top, full.width() * 4);
        cairo_save(cr_);
        cairo_set_source_surface(cr_, image, area.left, area.top);
        // A raster pixel is exactly a dot of the context, so no smoothing between pixels is
        // wanted.
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr_, area.left, area.top, area.right - area.left, area.bottom - area.top);
        cairo_fill(cr_);
        cairo_restore(cr_);
        cairo_surface_destroy(image);
    }
    // The corners may come in either order, and the vertical axis may run upwards, so they are
    // sorted after the conversion. The padding takes in an outline that reaches beyond the box:
    // with a pen of 3 dots, 100 to 200 becomes 95 to 205.
    void raster_box(int l, int t, int r, int b) {
        const POINT a = device(l, t), c = device(r, b);
        const int pad = pen_width() + 2;
        raster(RECT{std::min(a.x, c.x) - pad, std::min(a.y, c.y) - pad, std::max(a.x, c.x) + pad, std::max(a.y, c.y) + pad});
    }
    void raster_points(const Params& p, std::size_t first, std::size_t count) {
        // Starts inside out, so that the first point sets all four sides. With no points it stays
        // inside out and raster() finds nothing to draw.
        RECT box{32767, 32767, -32768, -32768};
        for (std::size_t i = 0; i < count; ++i) {
            const POINT d = device(p.s(first + 2 * i), p.s(first + 2 * i + 1));
            box = RECT{std::min(box.left, d.x), std::min(box.top, d.y), std::max(box.right, d.x), std::max(box.bottom, d.y)};
        }
        const int pad = pen_width() + 2;
        raster(RECT{box.left - pad, box.top - pad, box.right + pad, box.bottom + pad});
    }
    void raster_band() { raster(band_); }
    // A transfer's destination (x, y, width, height from word x_at down) in a record of at least
    // the given words.
    void blit_area(const Params& p, std::size_t need, std::size_t x_at) {
        // Parameters are stored last to first, so x has the highest index. For META_PATBLT with
        // x_at 5, y is word 4, the width word 3 and the height word 2. Negative sizes are sorted
        // out by raster_box().
        if (p.words < need) return;
        const int x = p.s(x_at), y = p.s(x_at - 1), w = p.s(x_at - 2), h = p.s(x_at - 3);
        raster_box(x, y, x + w, y + h);
    }

    int pen_width() const {
        LOGPEN lp{};
        GetObjectA(GetCurrentObject(dc_, OBJ_PEN), sizeof lp, &lp);
        // A pen of width 0 is one dot wide at any mapping. Otherwise the width follows the
        // horizontal scale: 3 units at 1.181 are 3.54, rounded to 4 dots.
        return std::max(1, static_cast<int>(std::lround(lp.lopnWidth.x * scale_x())));
    }

    // Strokes the current path with the pen (false for the null pen); the path is kept.
    bool stroke() {
        LOGPEN lp{};
        GetObjectA(GetCurrentObject(dc_, OBJ_PEN), sizeof lp, &lp);
        const int style = static_cast<int>(lp.lopnStyle & PS_STYLE_MASK);
        if (style == PS_NULL) return false;
        const int width = pen_width();
        cairo_set_line_width(cr_, width);
        static constexpr double kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                                kDashDotDot[] = {9, 3, 3, 3, 3, 3};
        // Only pens one dot wide are dashed; wider ones are drawn solid whatever their style. The
        // lengths are in dots, drawn and skipped in turn, so PS_DASH draws 18 and skips 6.
        if (width == 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) {
            const double* d = style == PS_DASH ? kDash : style == PS_DOT ? kDot : style == PS_DASHDOT ? kDashDot : kDashDotDot;
            const int n = style == PS_DASH || style == PS_DOT ? 2 : style == PS_DASHDOT ? 4 : 6;
            cairo_set_dash(cr_, d, n, 0);
        } else {
            cairo_set_dash(cr_, nullptr, 0, 0);
        }
        set_colour(cr_, lp.lopnColor);
        cairo_stroke_preserve(cr_);
        return true;
    }
    // Keeps the path, so that stroke() can follow on the same shape. A brush that is not solid
    // leaves the inside unpainted.
    void fill() {
        LOGBRUSH lb{};
        GetObjectA(GetCurrentObject(dc_, OBJ_BRUSH), sizeof lb, &lb);
        if (lb.lbStyle != BS_SOLID) return;
        set_colour(cr_, lb.lbColor);
        cairo_set_fill_rule(cr_, GetPolyFillMode(dc_) == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(cr_);
    }
    // A closed shape on the box: the brush inside, the pen on the outline.
    void closed_shape(int l, int t, int r, int b, void (*path)(cairo_t*, double, double, double, double, double, double),
                      double rx = 0, double ry = 0) {
        // The right and bottom edges lie outside the shape, as in GDI. For a box from 10 to 20, a
        // one-dot pen centred on 10.5 and 19.5 covers dots 10 to 19; with the null pen the path
        // runs from 10 to 19.
        const POINT a = device(l, t), c = device(r, b);
        const double x0 = std::min(a.x, c.x), y0 = std::min(a.y, c.y), x1 = std::max(a.x, c.x), y1 = std::max(a.y, c.y);
        LOGPEN lp{};
        GetObjectA(GetCurrentObject(dc_, OBJ_PEN), sizeof lp, &lp);
        const bool null_pen = (lp.lopnStyle & PS_STYLE_MASK) == PS_NULL;
        cairo_save(cr_);
        clip_to_dc();
        cairo_new_path(cr_);
        // Pixel centres of the outline; without a pen the inside ends one pixel short.
        if (null_pen)
            path(cr_, x0, y0, x1 - 1, y1 - 1, rx, ry);
        else
            path(cr_, x0 + 0.5, y0 + 0.5, x1 - 0.5, y1 - 0.5, rx, ry);
        // The inside comes first, so that the outline lies over its edge.
        fill();
        stroke();
        // Saving and restoring does not cover the path, so it is emptied by hand; leftovers would
        // end up in the next shape's clip.
        cairo_new_path(cr_);
        cairo_restore(cr_);
    }
    static void rect_path(cairo_t* cr, double x0, double y0, double x1, double y1, double, double) {
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    }
    static void ellipse_path(cairo_t* cr, double x0, double y0, double x1, double y1, double, double) {
        // A scale of zero would put the cairo context into a lasting error and lose the rest of
        // the job.
        if (x1 <= x0 || y1 <= y0) return;
        // A unit circle stretched to the box. The path survives cairo_restore while the scale does
        // not, so the later stroke has the same width all around.
        cairo_save(cr);
        cairo_translate(cr, (x0 + x1) / 2, (y0 + y1) / 2);
        cairo_scale(cr, (x1 - x0) / 2, (y1 - y0) / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    static void round_rect_path(cairo_t* cr, double x0, double y0, double x1, double y1, double rx, double ry) {
        // Radii are held to half the side, so that the corners cannot overlap: 30 on a box 40 wide
        // becomes 20. A radius of zero gives a plain rectangle, which also avoids scaling by zero.
        rx = std::min(rx, (x1 - x0) / 2);
        ry = std::min(ry, (y1 - y0) / 2);
        if (rx <= 0 || ry <= 0) return rect_path(cr, x0, y0, x1, y1, 0, 0);
        const auto corner = [&](double cx, double cy, double from) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
            cairo_restore(cr);
        };
        // The corners run clockwise from the top right, and cairo_arc joins each to the previous
        // one with a straight side. The new sub-path keeps the first arc from being joined to an
        // older point.
        cairo_new_sub_path(cr);
        corner(x1 - rx, y0 + ry, -M_PI / 2);
        corner(x1 - rx, y1 - ry, 0);
        corner(x0 + rx, y1 - ry, M_PI / 2);
        corner(x0 + rx, y0 + ry, M_PI);
        cairo_close_path(cr);
    }

    // Draws count points, stored as x, y pairs from word first on. The half dot puts the line on
    // pixel centres: a one-dot pen along row 5 then covers 5 to 6 exactly. Closed shapes are
    // filled before the outline is drawn; callers have checked that pen and brush can be drawn as
    // vectors.
    void lines(const Params& p, std::size_t first, std::size_t count, bool closed) {
        cairo_save(cr_);
        clip_to_dc();
        cairo_new_path(cr_);
        for (std::size_t i = 0; i < count; ++i) {
            const POINT d = device(p.s(first + 2 * i), p.s(first + 2 * i + 1));
            if (i == 0)
                cairo_move_to(cr_, d.x + 0.5, d.y + 0.5);
            else
                cairo_line_to(cr_, d.x + 0.5, d.y + 0.5);
        }
        if (closed) {
            cairo_close_path(cr_);
            fill();
        }
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        stroke();
        cairo_new_path(cr_);
        cairo_restore(cr_);
    }

    void text(const TextRecord& t) {
        const auto* chars = reinterpret_cast<const std::uint8_t*>(t.text);
        const std::size_t length = t.length;
        LOGFONTA lf{};
        GetObjectA(GetCurrentObject(dc_, OBJ_FONT), sizeof lf, &lf);
        if (lf.lfEscapement != 0 || (GetTextAlign(dc_) & TA_UPDATECP)) {
            // Turned text and text at the current position: as the raster code draws them.
            raster_band();
            return;
        }
        TEXTMETRICA tm{};
        GetTextMetricsA(dc_, &tm);
        const double sx = scale_x(), sy = scale_y();
        // Advances stay fractional dots, so rounding does not add up along the line. Spacing given
        // in the record replaces the font's own widths.
        std::vector<double> advances(length);
        for (std::size_t i = 0; i < length; ++i) {
            int w = 0;
            if (!t.dx.empty())
                w = t.dx[i];
            else
                GetCharWidthA(dc_, chars[i], chars[i], &w);
            advances[i] = w * sx;
        }
        double width = 0;
        for (double a : advances) width += a;
        const POINT origin = device(t.x, t.y);
        const UINT align = GetTextAlign(dc_);
        double left = origin.x;
        // TA_CENTER contains the TA_RIGHT bit, so it is tested whole and first; otherwise centred
        // text would be set flush right. With the origin at 500 and a width of 200, centred text
        // starts at 400 and right-aligned text at 300.
        if ((align & TA_CENTER) == TA_CENTER)
            left -= width / 2;
        else if (align & TA_RIGHT)
            left -= width;
        const double ascent = tm.tmAscent * sy, descent = tm.tmDescent * sy;
        double baseline = origin.y + ascent;
        // TA_BASELINE likewise contains the TA_BOTTOM bit. With neither, the reference point is
        // the top of the text and the baseline lies one ascent below it.
        if ((align & TA_BASELINE) == TA_BASELINE)
            baseline = origin.y;
        else if (align & TA_BOTTOM)
            baseline = origin.y - descent;

        cairo_save(cr_);
        clip_to_dc();
        const UINT options = t.options;
        // The rectangle is painted even when the string is empty. ETO_CLIPPED then limits the text
        // background, the glyphs and the lines to it, until the restore at the end.
        if (t.has_rect) {
            const POINT a = device(t.left, t.top), b = device(t.right, t.bottom);
            cairo_rectangle(cr_, std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
            if (options & ETO_OPAQUE) {
                set_colour(cr_, GetBkColor(dc_));
                cairo_fill_preserve(cr_);
            }
            if (options & ETO_CLIPPED)
                cairo_clip(cr_);
            else
                cairo_new_path(cr_);
        }
        // The opaque background covers the text's own cell, from ascent to descent, in addition to
        // any rectangle painted above.
        if (GetBkMode(dc_) == OPAQUE && length > 0) {
            set_colour(cr_, GetBkColor(dc_));
            cairo_rectangle(cr_, left, baseline - ascent, width, ascent + descent);
            cairo_fill(cr_);
        }
        PdfFonts::Entry* font = fonts_.find(lf);
        if (font && length > 0) {
            cairo_set_font_face(cr_, font->face);
            // The em size is the cell height less the internal leading: 40 less 5 gives 35 units,
            // times the vertical scale. The lower limit keeps tiny text from reaching a font size
            // of zero.
            cairo_set_font_size(cr_, std::max(1.0, (tm.tmHeight - tm.tmInternalLeading) * sy));
            std::vector<cairo_glyph_t> glyphs;
            std::vector<cairo_text_cluster_t> clusters;
            std::string utf8;
            double pen = left;
            // Each character becomes one glyph and one cluster, which ties the glyph to its UTF-8
            // bytes so that a PDF reader can search and copy the text. The euro sign, 0x80 in the
            // code page, is U+20AC and makes a cluster of 3 bytes and 1 glyph. Glyph numbers come
            // from the FreeType face behind the cairo face, as they hold for that font file alone.
            for (std::size_t i = 0; i < length; ++i) {
                const char32_t u = cp1252::to_unicode(chars[i]);
                const std::size_t before = utf8.size();
                cp1252::utf8_append(utf8, u);
                glyphs.push_back({FT_Get_Char_Index(font->ft, u), pen, baseline});
                clusters.push_back({static_cast<int>(utf8.size() - before), 1});
                pen += advances[i];
            }
            set_colour(cr_, GetTextColor(dc_));
            cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                                   static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                                   static_cast<cairo_text_cluster_flags_t>(0));
            // Lines are drawn as bars over the full text width. With ascent 36, descent 9 and the
            // baseline at 100, they are 3 dots thick, the underline at 105 and the strike-out at
            // 88.
            const double thickness = std::max(1.0, std::round(ascent / 12));
            const auto line = [&](double y) {
                cairo_rectangle(cr_, left, std::round(y), width, thickness);
                cairo_fill(cr_);
            };
            if (lf.lfUnderline) line(baseline + std::max(1.0, descent / 2));
            if (lf.lfStrikeOut) line(baseline - ascent / 3);
        }
        cairo_restore(cr_);
    }

    // Every case checks the word count before reading, and a record that is too short is skipped.
    // R2_NOP draws nothing, so the cases that test for it return before they could ask for a
    // raster image.
    void record(std::uint16_t function, const Params& p) {
        switch (function) {
            case META_LINETO: {
                if (p.words < 2 || GetROP2(dc_) == R2_NOP) return;
                // The record is not played yet, so the current position is still the line's start.
                POINT from{};
                GetCurrentPositionEx(dc_, &from);
                // The two ends as the words of a polyline's points.
                std::uint8_t pts[8];
                // The record stores y before x, while lines() and raster_points() read x before y.
                // Each value goes in as its low 16 bits, low byte first: 300 becomes 2C 01 and -2
                // becomes FE FF.
                const int ends[4] = {from.x, from.y, p.s(1), p.s(0)};
                for (int k = 0; k < 4; ++k) {
                    pts[2 * k] = static_cast<std::uint8_t>(ends[k] & 0xFF);
                    pts[2 * k + 1] = static_cast<std::uint8_t>((ends[k] >> 8) & 0xFF);
                }
                const Params line{pts, 4};
                if (vector_pen())
                    lines(line, 0, 2, false);
                else
                    raster_points(line, 0, 2);
                return;
            }
            case META_POLYLINE:
            case META_POLYGON: {
                if (p.words < 1) return;
                // The first word counts the points and two words follow for each, so 3 points need
                // 7 words. A polyline has no inside, which is why the brush matters for polygons
                // only.
                const std::size_t n = p.u(0);
                if (p.words < 1 + 2 * n || n < 2 || GetROP2(dc_) == R2_NOP) return;
                const bool closed = function == META_POLYGON;
                if (vector_pen() && (!closed || vector_brush()))
                    lines(p, 1, n, closed);
                else
                    raster_points(p, 1, n);
                return;
            }
            case META_POLYPOLYGON: {
                if (p.words < 1) return;
                // The number of polygons comes first, then a point count for each, then the points
                // of all of them. Two polygons of 3 and 4 points take 1 + 2 + 14 = 17 words, with
                // points starting at words 3 and 9. The counts are checked to be there before they
                // are summed.
                const std::size_t polygons = p.u(0);
                if (p.words < 1 + polygons) return;
                std::size_t total = 0;
                for (std::size_t i = 0; i < polygons; ++i) total += p.u(1 + i);
                if (p.words < 1 + polygons + 2 * total) return;
                if (!vector_pen() || !vector_brush()) return raster_points(p, 1 + polygons, total);
                std::size_t at = 1 + polygons;
                for (std::size_t i = 0; i < polygons; ++i) {
                    lines(p, at, p.u(1 + i), true);
                    at += 2 * p.u(1 + i);
                }
                return;
            }
            case META_RECTANGLE:
            case META_ELLIPSE:
            case META_ROUNDRECT: {
                // A rounded rectangle has the corner ellipse's height and width in front, which
                // moves the box up by two words. The box itself is stored bottom, right, top,
                // left.
                const std::size_t at = function == META_ROUNDRECT ? 2 : 0;
                if (p.words < at + 4 || GetROP2(dc_) == R2_NOP) return;
                const int l = p.s(at + 3), t = p.s(at + 2), r = p.s(at + 1), b = p.s(at);
                if (!vector_pen() || !vector_brush()) return raster_box(l, t, r, b);
                if (function == META_RECTANGLE) return closed_shape(l, t, r, b, rect_path);
                if (function == META_ELLIPSE) return closed_shape(l, t, r, b, ellipse_path);
                // The record gives the whole width and height of the corner ellipse; halving makes
                // them radii.
                return closed_shape(l, t, r, b, round_rect_path, p.s(1) * scale_x() / 2, p.s(0) * scale_y() / 2);
            }
            case META_ARC:
            case META_PIE:
            case META_CHORD:
                // The box of the full ellipse is taken, which contains the arc whatever its start
                // and end points are.
                if (p.words >= 8) raster_box(p.s(7), p.s(6), p.s(5), p.s(4));
                return;
            case META_TEXTOUT:
            case META_EXTTEXTOUT: {
                TextRecord t;
                if (function == META_TEXTOUT ? read_text_out(p, t) : read_ext_text_out(p, t)) text(t);
                return;
            }
            // Transfers and pixels: their destination as the raster code draws it (bitmaps become
            // images of what they drew).
            case META_PATBLT: return blit_area(p, 6, 5);
            // The form without a bitmap has one unused word before the destination height and is
            // told by its exact length: 9 words put x at word 8, while the form with a bitmap has
            // it at word 7. The stretching record below differs in the same way, with 11 words
            // against 10.
            case META_DIBBITBLT: return p.words == 9 ? blit_area(p, 9, 8) : blit_area(p, 8, 7);
            case META_DIBSTRETCHBLT: return p.words == 11 ? blit_area(p, 11, 10) : blit_area(p, 10, 9);
            case META_STRETCHDIB: return blit_area(p, 11, 10);
            case META_SETPIXEL:
                // The colour takes the first two words, then come y and x.
                if (p.words >= 4) raster_box(p.s(3), p.s(2), p.s(3) + 1, p.s(2) + 1);
                return;
            case META_BITBLT:
            case META_STRETCHBLT:
            case META_SETDIBTODEV:
            case META_FILLREGION:
            case META_PAINTREGION:
            case META_FRAMEREGION:
            case META_INVERTREGION:
            case META_FLOODFILL:
            case META_EXTFLOODFILL:
                // Regions and the rest: the band as the raster code draws it.
                raster_band();
                return;
            // Records that set state need nothing here; the player applies them to dc_ right after
            // this call.
            default: return;
        }
    }

    cairo_t* cr_;
    Page& page_;
    PdfFonts& fonts_;
    HDC dc_;
    RECT band_{};
};

}  // namespace

// Makes one state DC serve all bands of the page, in their order. The caller's scale is in
// physical dots; the translation moves the origin to the printable corner, where the recorded
// coordinates start. Bands without a recording are passed over.
bool draw_pdf_page(cairo_t* cr, Page& page, PdfFonts& fonts) {
    // An information context of the printer keeps the state while the records play.
    const HDC state = new_dc(DcKind::Info, page.device->caps());
    if (DcObj* dc = find_dc(state)) dc->display_device = false;
    cairo_save(cr);
    cairo_translate(cr, page.device->offset_x, page.device->offset_y);
    for (const PageBand& band : page.bands)
        if (!band.bits.empty()) PagePainter(cr, page, fonts, state).band(band);
    cairo_restore(cr);
    DeleteDC(state);
    // A cairo context keeps its first error, so this one test covers the drawing of all bands.
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace gdi::prn
