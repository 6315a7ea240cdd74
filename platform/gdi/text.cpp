// Text measuring and text output with the fonts of the font engine (fonts.h): metrics, extents,
// TextOutA / ExtTextOutA, tabbed text and DrawTextA.
//
// Fonts are realised in device units (the logical height taken through the mapping mode); what a
// call answers is converted back to logical units. Glyphs are monochrome: the ink takes the text
// colour, the cells the background colour when the background mode is OPAQUE, and the raster
// operation of lines does not apply to text.
//
// On a metafile DC, TextOutA and ExtTextOutA are recorded as called; TabbedTextOutA and DrawTextA
// record the text-out records of the stretches they would draw (see record_run).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster.h"

using namespace gdi;

namespace {

// A device length on either axis in logical units.
int log_x(const DcState& s, int length) {
    if (s.window_ext.cx == s.viewport_ext.cx) return length;
    return static_cast<int>(std::lround(std::fabs(static_cast<double>(length) * s.window_ext.cx / s.viewport_ext.cx)));
}
int log_y(const DcState& s, int length) {
    if (s.window_ext.cy == s.viewport_ext.cy) return length;
    return static_cast<int>(std::lround(std::fabs(static_cast<double>(length) * s.window_ext.cy / s.viewport_ext.cy)));
}

// Where tabs of a line move to, in device units from the start of the text: the given stops (from
// an origin that may lie before the text), or one interval repeated. A tab beyond the last of
// several stops advances as a blank.
struct TabStops {
    std::vector<int> stops;  // ascending, relative to the text's start
    int interval = 0;        // used when there are no stops
    int origin = 0;          // the interval's origin relative to the text's start
    int next(int pos, int blank) const {
        if (!stops.empty()) {
            for (int s : stops)
                if (s > pos) return s;
            return pos + blank;
        }
        if (interval <= 0) return pos + blank;
        const int rel = pos - origin;
        const int k = rel < 0 ? 0 : rel / interval + 1;
        return origin + k * interval;
    }
};

// The device advances of the characters of a run; tabs move to the next stop when stops are given.
std::vector<int> run_advances(const RealFont& font, const char* text, int length, const TabStops* tabs) {
    std::vector<int> adv(static_cast<std::size_t>(length));
    int pos = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int next = (c == '\t' && tabs) ? tabs->next(pos, font.advance(' ')) : pos + font.advance(c);
        adv[static_cast<std::size_t>(i)] = next - pos;
        pos = next;
    }
    return adv;
}

int run_width(const RealFont& font, const char* text, int length, const TabStops* tabs) {
    if (!tabs) return font.text_width(text, length);
    const std::vector<int> adv = run_advances(font, text, length, tabs);
    return std::accumulate(adv.begin(), adv.end(), 0);
}

// Draws a run of characters with the top-left corner of its cells at a device point, each
// character taking its advance. The cells are painted first when opaque; underline marks the
// indexes of characters underlined on their own (mnemonics). Tabs draw no glyph. The ink goes down
// a glyph's run of pixels at a time, cut to extra_clip (a device rectangle) when given.
void draw_run(Painter& painter, const RealFont& font, int x, int y, const char* text, int length,
              const std::vector<int>& adv, bool opaque, const RECT* extra_clip,
              const std::vector<int>& underline = {}) {
    DcObj& dc = painter.dc();
    const int total = std::accumulate(adv.begin(), adv.end(), 0);
    const RECT limit = extra_clip ? *extra_clip : kNoLimit;
    const COLORREF fg = dc.state.text_colour, bg = dc.state.bk_colour;  // the painter makes them mono
    if (opaque) {
        const RECT cells{std::max<LONG>(x, limit.left), std::max<LONG>(y, limit.top),
                         std::min<LONG>(x + total, limit.right), std::min<LONG>(y + font.height(), limit.bottom)};
        if (cells.left < cells.right && cells.top < cells.bottom)
            painter.fill(Region::rect(cells.left, cells.top, cells.right, cells.bottom), bg);
    }
    auto ink = [&](int row, int left, int right) {
        if (row >= limit.top && row < limit.bottom)
            painter.fill_span(row, std::max<int>(left, limit.left), std::min<int>(right, limit.right), fg);
    };
    Strike& strike = *font.strike;
    const int baseline = y + strike.ascent;
    auto line = [&](int top, int left, int right) {
        for (int t = 0; t < strike.line_thickness; ++t) ink(top + t, left, right);
    };
    int cx = x;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int a = adv[static_cast<std::size_t>(i)];
        if (c != '\t') {
            const GlyphImage& g = strike.glyph(c);
            for (int row = 0; row < g.height; ++row) {
                const std::uint8_t* bits =
                    g.bits.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width);
                const int gy = baseline - g.top + row;
                for (int col = 0; col < g.width;) {
                    if (!bits[col]) {
                        ++col;
                        continue;
                    }
                    const int start = col;
                    while (col < g.width && bits[col]) ++col;
                    ink(gy, cx + g.left + start, cx + g.left + col);
                }
            }
        }
        if (font.underline || std::find(underline.begin(), underline.end(), i) != underline.end())
            line(baseline + strike.underline_offset, cx, cx + a);
        if (font.strike_out) line(baseline - strike.strike_offset, cx, cx + a);
        cx += a;
    }
}

// Top-left corner in device units of a run drawn at a logical point with the DC's alignment.
POINT run_origin(const DcObj& dc, const RealFont& font, POINT at, int width) {
    const POINT p = to_device(dc.state, at);
    const UINT align = dc.state.text_align;
    POINT o = p;
    if ((align & TA_CENTER) == TA_CENTER)
        o.x = p.x - width / 2;
    else if (align & TA_RIGHT)
        o.x = p.x - width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        o.y = p.y - font.strike->ascent;
    else if (align & TA_BOTTOM)
        o.y = p.y - font.height();
    return o;
}

// Draws a run at a logical point with the DC's alignment and moves the current position on when
// the alignment asks for it. Answers the run's width in device units.
int text_out(DcObj& dc, int x, int y, UINT options, const RECT* rect, const char* text, int length,
             const std::vector<int>* dev_dx, const TabStops* tabs) {
    const RealFont& font = realize_dc_font(dc);
    const std::vector<int> adv = dev_dx ? *dev_dx : run_advances(font, text, length, tabs);
    const int width = std::accumulate(adv.begin(), adv.end(), 0);
    const bool update_cp = dc.state.text_align & TA_UPDATECP;
    POINT at{x, y};
    if (update_cp) at = dc.state.position;
    Painter painter(dc);
    std::optional<RECT> box;
    if (rect) box = rect_to_device(dc.state, rect->left, rect->top, rect->right, rect->bottom);
    if (painter.ok()) {
        if (box && (options & ETO_OPAQUE))
            painter.fill(Region::rect(box->left, box->top, box->right, box->bottom), dc.state.bk_colour);
        if (length > 0) {
            const POINT o = run_origin(dc, font, at, width);
            draw_run(painter, font, o.x, o.y, text, length, adv, dc.state.bk_mode == OPAQUE,
                     box && (options & ETO_CLIPPED) ? &*box : nullptr);
        }
    }
    if (update_cp) {
        // The position moves along the text (to the right for left alignment, left for right).
        const UINT align = dc.state.text_align;
        const POINT p0 = to_device(dc.state, at);
        POINT p1 = p0;
        if ((align & TA_CENTER) != TA_CENTER) p1.x = (align & TA_RIGHT) ? p0.x - width : p0.x + width;
        dc.state.position = to_logical(dc.state, p1);
    }
    return width;
}

bool bad_text(const char* text, int length) { return length < 0 || (length > 0 && !text); }

// The tab stops of the tabbed-text calls: logical positions from the origin (device position
// origin_dev of the origin, text_dev of the text's start). No stops: every eight average widths;
// one: every that many units.
TabStops tabbed_stops(const DcObj& dc, const RealFont& font, int count, const int* positions, int origin_dev,
                      int text_dev) {
    TabStops t;
    t.origin = origin_dev - text_dev;
    if (count <= 0 || !positions) {
        t.interval = 8 * font.strike->ave_width;
    } else if (count == 1) {
        t.interval = length_to_device(dc.state, positions[0]);
    } else {
        for (int i = 0; i < count; ++i) t.stops.push_back(t.origin + length_to_device(dc.state, positions[i]));
        std::sort(t.stops.begin(), t.stops.end());
    }
    return t;
}

// ---- Text on a metafile DC ----------------------------------------------------------------

// Records a fill of a device rectangle (cut to the clip rectangle when there is one) in the DC's
// background colour: an ExtTextOut of no characters with ETO_OPAQUE.
void record_fill(MetafileRecorder& mf, const DcState& s, RECT r, const std::optional<RECT>& clip) {
    if (clip) r = {std::max(r.left, clip->left), std::max(r.top, clip->top), std::min(r.right, clip->right),
                   std::min(r.bottom, clip->bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return;
    const POINT a = to_logical(s, {r.left, r.top}), b = to_logical(s, {r.right, r.bottom});
    const RECT logical{a.x, a.y, b.x, b.y};
    mf.ext_text_out(a.x, a.y, ETO_OPAQUE, &logical, "", 0, nullptr);
}

// Records a run whose cells start at device point o, as the system records tabbed text: a text-out
// record for each stretch between tabs, placed for the alignment `align` so that the player puts
// its cells where they would have been drawn. What the drawing would have painted besides the
// glyphs of the stretches is recorded as fills: the cells of the tabs when the background is
// opaque, and the underlines of mnemonic characters (in the text colour). `clip` (logical) cuts
// everything to a rectangle.
void record_run(MetafileRecorder& mf, const DcObj& dc, const RealFont& font, POINT o, UINT align, const char* text,
                int length, const std::vector<int>& adv, const RECT* clip, const std::vector<int>& underline = {}) {
    const DcState& s = dc.state;
    std::optional<RECT> device_clip;
    if (clip) device_clip = rect_to_device(s, clip->left, clip->top, clip->right, clip->bottom);
    const UINT options = clip ? ETO_CLIPPED : 0;
    const bool opaque = s.bk_mode == OPAQUE;
    int left = 0;
    for (int i = 0; i < length;) {
        int j = i, w = 0;
        const bool tabs = text[i] == '\t';
        while (j < length && (text[j] == '\t') == tabs) w += adv[static_cast<std::size_t>(j++)];
        if (tabs) {
            if (opaque) record_fill(mf, s, {o.x + left, o.y, o.x + left + w, o.y + font.height()}, device_clip);
        } else {
            POINT a{o.x + left, o.y};
            if ((align & TA_CENTER) == TA_CENTER)
                a.x += w / 2;
            else if (align & TA_RIGHT)
                a.x += w;
            if ((align & TA_BASELINE) == TA_BASELINE)
                a.y += font.strike->ascent;
            else if (align & TA_BOTTOM)
                a.y += font.height();
            const POINT at = to_logical(s, a);
            if (options)
                mf.ext_text_out(at.x, at.y, options, clip, text + i, static_cast<UINT>(j - i), nullptr);
            else
                mf.text_out(at.x, at.y, text + i, j - i);
        }
        left += w;
        i = j;
    }
    if (underline.empty() || font.underline) return;
    const Strike& strike = *font.strike;
    const int top = o.y + strike.ascent + strike.underline_offset;
    mf.record_colour(wmf::META_SETBKCOLOR, s.text_colour);
    for (int u : underline) {
        if (u < 0 || u >= length) continue;
        const int x = o.x + std::accumulate(adv.begin(), adv.begin() + u, 0);
        record_fill(mf, s, {x, top, x + adv[static_cast<std::size_t>(u)], top + strike.line_thickness}, device_clip);
    }
    mf.record_colour(wmf::META_SETBKCOLOR, s.bk_colour);
}

}  // namespace

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* tm) {
    DcObj* dc = find_dc(handle);
    if (!dc || !tm) return FALSE;
    const RealFont& font = realize_dc_font(*dc);
    *tm = device_text_metrics(font);
    const DcState& s = dc->state;
    for (LONG* v : {&tm->tmHeight, &tm->tmAscent, &tm->tmDescent, &tm->tmInternalLeading, &tm->tmExternalLeading})
        *v = log_y(s, *v);
    for (LONG* v : {&tm->tmAveCharWidth, &tm->tmMaxCharWidth}) *v = log_x(s, *v);
    if (!font.face->raster()) {
        tm->tmDigitizedAspectX = GetDeviceCaps(handle, LOGPIXELSX);
        tm->tmDigitizedAspectY = GetDeviceCaps(handle, LOGPIXELSY);
    }
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, SIZE* size) {
    DcObj* dc = find_dc(handle);
    if (!dc || !size || bad_text(text, length)) return FALSE;
    const RealFont& font = realize_dc_font(*dc);
    size->cx = log_x(dc->state, font.text_width(text, length));
    size->cy = log_y(dc->state, font.height());
    return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size) {
    return GetTextExtentPoint32A(dc, text, length, size);
}

int GetTextFaceA(HDC handle, int size, LPSTR face) {
    DcObj* dc = find_dc(handle);
    if (!dc) return 0;
    const char* name = realize_dc_font(*dc).face->name;
    const int len = static_cast<int>(std::strlen(name));
    if (!face) return len + 1;
    if (size <= 0) return 0;
    const int n = std::min(len, size - 1);
    std::memcpy(face, name, static_cast<std::size_t>(n));
    face[n] = '\0';
    return n;
}

BOOL GetCharWidthA(HDC handle, UINT first, UINT last, int* widths) {
    DcObj* dc = find_dc(handle);
    if (!dc || !widths || last < first || last > 0xFF) return FALSE;
    const RealFont& font = realize_dc_font(*dc);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = log_x(dc->state, font.advance(static_cast<unsigned char>(c)));
    return TRUE;
}

BOOL TextOutA(HDC handle, int x, int y, LPCSTR text, int length) {
    if (auto* mf = recording_metafile(handle)) return mf->text_out(x, y, text, length);
    DcObj* dc = find_dc(handle);
    if (!dc || bad_text(text, length)) return FALSE;
    text_out(*dc, x, y, 0, nullptr, text, length, nullptr, nullptr);
    return TRUE;
}

BOOL ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const int* dx) {
    if (auto* mf = recording_metafile(handle)) return mf->ext_text_out(x, y, options, rect, text, length, dx);
    DcObj* dc = find_dc(handle);
    const int n = static_cast<int>(length);
    if (!dc || bad_text(text, n)) return FALSE;
    std::vector<int> dev_dx;
    if (dx)
        for (int i = 0; i < n; ++i) dev_dx.push_back(std::max(length_to_device(dc->state, dx[i]), 0));
    text_out(*dc, x, y, options, rect, text, n, dx ? &dev_dx : nullptr, nullptr);
    return TRUE;
}

LONG TabbedTextOutA(HDC handle, int x, int y, LPCSTR text, int length, int tab_count, const int* tab_positions,
                    int tab_origin) {
    DcObj* dc = find_dc(handle);
    if (!dc || bad_text(text, length)) return 0;
    const RealFont& font = realize_dc_font(*dc);
    const POINT start = to_device(dc->state, (dc->state.text_align & TA_UPDATECP) ? dc->state.position : POINT{x, y});
    const POINT origin = to_device(dc->state, {tab_origin, 0});
    const TabStops tabs = tabbed_stops(*dc, font, tab_count, tab_positions, origin.x, start.x);
    int width = 0;
    if (auto* mf = recording_metafile(handle)) {
        const std::vector<int> adv = run_advances(font, text, length, &tabs);
        width = std::accumulate(adv.begin(), adv.end(), 0);
        const POINT o = run_origin(*dc, font, {x, y}, width);
        record_run(*mf, *dc, font, o, dc->state.text_align, text, length, adv, nullptr);
    } else {
        width = text_out(*dc, x, y, 0, nullptr, text, length, nullptr, &tabs);
    }
    return static_cast<LONG>(
        MAKELONG(static_cast<WORD>(log_x(dc->state, width)), static_cast<WORD>(log_y(dc->state, font.height()))));
}

DWORD GetTabbedTextExtentA(HDC handle, LPCSTR text, int length, int tab_count, const int* tab_positions) {
    DcObj* dc = find_dc(handle);
    if (!dc || bad_text(text, length)) return 0;
    const RealFont& font = realize_dc_font(*dc);
    const TabStops tabs = tabbed_stops(*dc, font, tab_count, tab_positions, 0, 0);
    const int width = run_width(font, text, length, &tabs);
    return MAKELONG(static_cast<WORD>(log_x(dc->state, width)), static_cast<WORD>(log_y(dc->state, font.height())));
}

// ---- Formatted text -------------------------------------------------------------------------

namespace {

struct Line {
    std::string text;            // prefixes removed, tabs kept
    std::vector<int> underline;  // indexes of mnemonic characters
};

Line strip_prefixes(const std::string& s, bool prefixes) {
    Line line;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (prefixes && s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                line.text += '&';
                ++i;
                continue;
            }
            if (i + 1 < s.size()) line.underline.push_back(static_cast<int>(line.text.size()));
            continue;
        }
        line.text += s[i];
    }
    return line;
}

int line_width(const RealFont& font, const std::string& s, const TabStops* tabs) {
    return run_width(font, s.data(), static_cast<int>(s.size()), tabs);
}

// Splits at line ends (not for single-line text) and wraps at the width when asked.
std::vector<Line> layout(const RealFont& font, const std::string& text, UINT format, int width, const TabStops* tabs) {
    std::vector<std::string> raw;
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : text)
            if (c != '\r' && c != '\n') one += c;
        raw.push_back(one);
    } else {
        std::string cur;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                raw.push_back(cur);
                cur.clear();
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                cur += text[i];
            }
        }
        raw.push_back(cur);
    }
    const bool prefixes = !(format & DT_NOPREFIX);
    std::vector<Line> lines;
    for (const std::string& r : raw) {
        Line whole = strip_prefixes(r, prefixes);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || line_width(font, whole.text, tabs) <= width) {
            lines.push_back(std::move(whole));
            continue;
        }
        // Break after blanks; a word wider than the line stays whole on a line of its own.
        const std::string& s = whole.text;
        std::size_t start = 0;
        while (start < s.size()) {
            std::size_t fit_end = std::string::npos, next = start, pos = start;
            while (pos < s.size()) {
                std::size_t word_end = pos;
                while (word_end < s.size() && s[word_end] != ' ') ++word_end;
                const bool fits = line_width(font, s.substr(start, word_end - start), tabs) <= width;
                if (!fits && fit_end != std::string::npos) break;
                fit_end = word_end;
                pos = word_end;
                while (pos < s.size() && s[pos] == ' ') ++pos;
                next = pos;
                if (!fits) break;
            }
            Line piece;
            piece.text = s.substr(start, fit_end - start);
            for (int u : whole.underline)
                if (u >= static_cast<int>(start) && u < static_cast<int>(fit_end))
                    piece.underline.push_back(u - static_cast<int>(start));
            lines.push_back(std::move(piece));
            start = next;
        }
    }
    return lines;
}

}  // namespace

int DrawTextA(HDC handle, LPCSTR text, int length, RECT* rect, UINT format) {
    DcObj* dc = find_dc(handle);
    if (!dc || !rect) return 0;
    if (!text) text = "";
    const std::string s = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
    const RealFont& font = realize_dc_font(*dc);
    const int line_height = font.height() + ((format & DT_EXTERNALLEADING) ? font.strike->external_leading : 0);
    TabStops tab_stops;
    tab_stops.interval = 8 * font.strike->ave_width;
    const TabStops* tabs = (format & DT_EXPANDTABS) ? &tab_stops : nullptr;
    // Layout happens in device units (the font is measured there).
    const RECT dr = rect_to_device(dc->state, rect->left, rect->top, rect->right, rect->bottom);
    const std::vector<Line> lines = layout(font, s, format, dr.right - dr.left, tabs);
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, line_width(font, l.text, tabs));
    const int total = line_height * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        const POINT o = to_logical(dc->state, {0, 0});
        const POINT e = to_logical(dc->state, {widest, total});
        rect->right = rect->left + (e.x - o.x);
        rect->bottom = rect->top + (e.y - o.y);
        return e.y - o.y;
    }

    int y = dr.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = dr.top + (dr.bottom - dr.top - total) / 2;
        else if (format & DT_BOTTOM)
            y = dr.bottom - total;
    }
    // Calls draw(x, y, line, advances) for each line with the device corner of its cells.
    auto each_line = [&](auto draw) {
        int ly = y;
        for (const Line& l : lines) {
            const std::vector<int> adv = run_advances(font, l.text.data(), static_cast<int>(l.text.size()), tabs);
            const int w = std::accumulate(adv.begin(), adv.end(), 0);
            int x = dr.left;
            if (format & DT_CENTER)
                x = dr.left + (dr.right - dr.left - w) / 2;
            else if (format & DT_RIGHT)
                x = dr.right - w;
            draw(x, ly, l, adv);
            ly += line_height;
        }
    };
    if (auto* mf = recording_metafile(handle)) {
        // The lines are placed by their top-left corners whatever the DC's alignment: the records
        // run with the alignment cleared, and it is put back after them.
        const UINT align = dc->state.text_align;
        if (align != 0) mf->record(wmf::META_SETTEXTALIGN, {0});
        const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
        each_line([&](int x, int ly, const Line& l, const std::vector<int>& adv) {
            record_run(*mf, *dc, font, {x, ly}, 0, l.text.data(), static_cast<int>(l.text.size()), adv, clip,
                       l.underline);
        });
        if (align != 0) mf->record(wmf::META_SETTEXTALIGN, {static_cast<int>(align & 0xFFFF)});
    } else if (Painter painter(*dc); painter.ok()) {
        const RECT* clip = (format & DT_NOCLIP) ? nullptr : &dr;
        const bool opaque = dc->state.bk_mode == OPAQUE;
        each_line([&](int x, int ly, const Line& l, const std::vector<int>& adv) {
            draw_run(painter, font, x, ly, l.text.data(), static_cast<int>(l.text.size()), adv, opaque, clip,
                     l.underline);
        });
    }
    const int drawn_bottom = y - dr.top + total;
    const POINT o = to_logical(dc->state, {0, 0});
    const POINT e = to_logical(
        dc->state, {0, (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? drawn_bottom : total});
    return e.y - o.y;
}
