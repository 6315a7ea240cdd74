// Fonts and text. Every font currently renders with one built-in cell font of fixed metrics: each
// character is an advance of the average width, and a visible character is drawn as a glyph box
// between the cap height and the baseline. font_metrics() is the one place that maps a font to its
// metrics; the font set (scalable faces and raster sizes) plugs in there.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster.h"

using namespace gdi;

namespace {

struct FontMetrics {
    int height = 16;
    int ascent = 13;
    int descent = 3;
    int internal_leading = 3;
    int external_leading = 0;
    int ave_width = 7;
    int max_width = 7;
    int weight = FW_NORMAL;
    bool italic = false, underline = false, strike_out = false;
    BYTE pitch_family = FIXED_PITCH | FF_MODERN;
    BYTE charset = ANSI_CHARSET;
    int advance(unsigned char) const { return ave_width; }
};

const LOGFONTA* selected_logfont(const DcObj& dc) {
    const FontObj* f = find<FontObj>(dc.state.font);
    if (!f) f = find<FontObj>(stock_object(SYSTEM_FONT));
    return f ? &f->logfont : nullptr;
}

FontMetrics font_metrics(const DcObj& dc) {
    FontMetrics m;
    if (const LOGFONTA* lf = selected_logfont(dc)) {
        m.weight = lf->lfWeight ? lf->lfWeight : FW_NORMAL;
        m.italic = lf->lfItalic != 0;
        m.underline = lf->lfUnderline != 0;
        m.strike_out = lf->lfStrikeOut != 0;
        m.charset = lf->lfCharSet;
    }
    return m;
}

int text_width(const FontMetrics& m, const char* text, int length) {
    int w = 0;
    for (int i = 0; i < length; ++i) w += m.advance(static_cast<unsigned char>(text[i]));
    return w;
}

bool visible_char(unsigned char c) { return c > ' ' && c != 0x7F && c != 0xA0; }

// Draws a run of characters with its top-left corner at a device point. Advances come from dx
// (device units) when given. The run's background is painted when opaque; underline marks the
// indexes of characters underlined on their own (mnemonics).
void draw_run(Painter& painter, const FontMetrics& m, int x, int y, const char* text, int length, const int* dx,
              bool opaque, const Region* extra_clip, const std::vector<int>& underline = {}) {
    DcObj& dc = painter.dc();
    std::vector<int> adv(static_cast<std::size_t>(length));
    int total = 0;
    for (int i = 0; i < length; ++i) {
        adv[static_cast<std::size_t>(i)] = dx ? dx[i] : m.advance(static_cast<unsigned char>(text[i]));
        total += adv[static_cast<std::size_t>(i)];
    }
    auto clipped = [&](Region r) { return extra_clip ? r & *extra_clip : r; };
    const COLORREF fg = dc.state.text_colour, bg = dc.state.bk_colour;  // the painter makes them mono
    if (opaque)
        painter.for_each(clipped(Region::rect(x, y, x + total, y + m.height)), [&](int, int, COLORREF) { return bg; });
    Region::Builder ink;
    const int cap_top = y + m.internal_leading;
    const int baseline = y + m.ascent;
    int cx = x;
    for (int i = 0; i < length; ++i) {
        const int a = adv[static_cast<std::size_t>(i)];
        if (visible_char(static_cast<unsigned char>(text[i])) && a >= 3) {
            const int l = cx + 1, r = cx + a - 1;
            const int stroke = m.weight >= FW_BOLD ? 2 : 1;
            for (int yy = cap_top; yy < baseline; ++yy) {
                if (yy < cap_top + stroke || yy >= baseline - stroke)
                    ink.add(yy, l, r);
                else {
                    ink.add(yy, l, l + stroke);
                    ink.add(yy, r - stroke, r);
                }
            }
        }
        if (m.underline || std::find(underline.begin(), underline.end(), i) != underline.end())
            ink.add(baseline + 1, cx, cx + a);
        if (m.strike_out) ink.add(y + (m.internal_leading + m.ascent) / 2, cx, cx + a);
        cx += a;
    }
    painter.for_each(clipped(ink.take()), [&](int, int, COLORREF) { return fg; });
}

// Top-left corner in device units of a run drawn at a logical point with the DC's alignment.
POINT run_origin(const DcObj& dc, const FontMetrics& m, POINT at, int width) {
    const POINT p = to_device(dc.state, at);
    const UINT align = dc.state.text_align;
    POINT o = p;
    if ((align & TA_CENTER) == TA_CENTER)
        o.x = p.x - width / 2;
    else if (align & TA_RIGHT)
        o.x = p.x - width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        o.y = p.y - m.ascent;
    else if (align & TA_BOTTOM)
        o.y = p.y - m.height;
    return o;
}

BOOL text_out(HDC handle, int x, int y, UINT options, const RECT* rect, const char* text, int length, const int* dx) {
    DcObj* dc = find_dc(handle);
    if (!dc || length < 0 || (length > 0 && !text)) return FALSE;
    const FontMetrics m = font_metrics(*dc);
    std::vector<int> dev_dx;
    if (dx) {
        for (int i = 0; i < length; ++i) dev_dx.push_back(std::max(length_to_device(dc->state, dx[i]), 0));
    }
    const int width = dx ? std::accumulate(dev_dx.begin(), dev_dx.end(), 0) : text_width(m, text, length);
    const bool update_cp = dc->state.text_align & TA_UPDATECP;
    POINT at{x, y};
    if (update_cp) at = dc->state.position;
    Painter painter(*dc);
    std::optional<Region> box;
    if (rect) {
        const RECT r = rect_to_device(dc->state, rect->left, rect->top, rect->right, rect->bottom);
        box = Region::rect(r.left, r.top, r.right, r.bottom);
    }
    if (painter.ok()) {
        if (box && (options & ETO_OPAQUE))
            painter.for_each(*box, [&](int, int, COLORREF) { return dc->state.bk_colour; });
        if (length > 0) {
            const POINT o = run_origin(*dc, m, at, width);
            draw_run(painter, m, o.x, o.y, text, length, dx ? dev_dx.data() : nullptr, dc->state.bk_mode == OPAQUE,
                     box && (options & ETO_CLIPPED) ? &*box : nullptr);
        }
    }
    if (update_cp) {
        // The position moves along the text (to the right for left alignment, left for right).
        const UINT align = dc->state.text_align;
        const POINT p0 = to_device(dc->state, at);
        POINT p1 = p0;
        if ((align & TA_CENTER) != TA_CENTER) p1.x = (align & TA_RIGHT) ? p0.x - width : p0.x + width;
        dc->state.position = to_logical(dc->state, p1);
    }
    return TRUE;
}

}  // namespace

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* tm) {
    DcObj* dc = find_dc(handle);
    if (!dc || !tm) return FALSE;
    const FontMetrics m = font_metrics(*dc);
    *tm = TEXTMETRICA{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internal_leading;
    tm->tmExternalLeading = m.external_leading;
    tm->tmAveCharWidth = m.ave_width;
    tm->tmMaxCharWidth = m.max_width;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = GetDeviceCaps(handle, LOGPIXELSX);
    tm->tmDigitizedAspectY = GetDeviceCaps(handle, LOGPIXELSY);
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x80;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = m.italic;
    tm->tmUnderlined = m.underline;
    tm->tmStruckOut = m.strike_out;
    // The low bit set means variable pitch in this record (the reverse of LOGFONTA).
    tm->tmPitchAndFamily = static_cast<BYTE>(m.pitch_family & 0xF0);
    tm->tmCharSet = m.charset;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, SIZE* size) {
    DcObj* dc = find_dc(handle);
    if (!dc || !size || length < 0 || (length > 0 && !text)) return FALSE;
    const FontMetrics m = font_metrics(*dc);
    size->cx = text_width(m, text, length);
    size->cy = m.height;
    return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size) {
    return GetTextExtentPoint32A(dc, text, length, size);
}

int GetTextFaceA(HDC handle, int size, LPSTR face) {
    DcObj* dc = find_dc(handle);
    if (!dc) return 0;
    const LOGFONTA* lf = selected_logfont(*dc);
    const char* name = lf && lf->lfFaceName[0] ? lf->lfFaceName : "System";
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
    const FontMetrics m = font_metrics(*dc);
    for (UINT c = first; c <= last; ++c) widths[c - first] = m.advance(static_cast<unsigned char>(c));
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    if (auto* mf = recording_metafile(dc)) return mf->text_out(x, y, text, length);
    return text_out(dc, x, y, 0, nullptr, text, length, nullptr);
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const int* dx) {
    if (auto* mf = recording_metafile(dc)) return mf->ext_text_out(x, y, options, rect, text, length, dx);
    return text_out(dc, x, y, options, rect, text, static_cast<int>(length), dx);
}

// ---- Formatted text -------------------------------------------------------------------------

namespace {

struct Line {
    std::string text;            // prefixes removed, tabs kept
    std::vector<int> underline;  // indexes of mnemonic characters
};

// Width of a line with tabs expanded to multiples of tab_width.
int line_width(const FontMetrics& m, const std::string& s, int tab_width) {
    int w = 0;
    for (unsigned char c : s) {
        if (c == '\t' && tab_width > 0)
            w = (w / tab_width + 1) * tab_width;
        else
            w += m.advance(c);
    }
    return w;
}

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

// Splits at line ends (not for single-line text) and wraps at the width when asked.
std::vector<Line> layout(const FontMetrics& m, const std::string& text, UINT format, int width, int tab_width) {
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
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || line_width(m, whole.text, tab_width) <= width) {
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
                const bool fits = line_width(m, s.substr(start, word_end - start), tab_width) <= width;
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
    const FontMetrics m = font_metrics(*dc);
    const int line_height = m.height + ((format & DT_EXTERNALLEADING) ? m.external_leading : 0);
    const int tab_width = (format & DT_EXPANDTABS) ? 8 * m.ave_width : 0;
    // Layout happens in device units (the font is measured there).
    const RECT dr = rect_to_device(dc->state, rect->left, rect->top, rect->right, rect->bottom);
    const std::vector<Line> lines = layout(m, s, format, dr.right - dr.left, tab_width);
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, line_width(m, l.text, tab_width));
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
    Painter painter(*dc);
    if (painter.ok()) {
        const Region box = Region::rect(dr.left, dr.top, dr.right, dr.bottom);
        const Region* clip = (format & DT_NOCLIP) ? nullptr : &box;
        const bool opaque = dc->state.bk_mode == OPAQUE;
        int ly = y;
        for (const Line& l : lines) {
            const int w = line_width(m, l.text, tab_width);
            int x = dr.left;
            if (format & DT_CENTER)
                x = dr.left + (dr.right - dr.left - w) / 2;
            else if (format & DT_RIGHT)
                x = dr.right - w;
            // Tabs become advances to the next stop.
            std::vector<int> adv;
            int pos = 0;
            for (unsigned char c : l.text) {
                const int next = (c == '\t' && tab_width > 0) ? (pos / tab_width + 1) * tab_width : pos + m.advance(c);
                adv.push_back(next - pos);
                pos = next;
            }
            std::string shown = l.text;
            for (char& c : shown)
                if (c == '\t') c = ' ';
            draw_run(painter, m, x, ly, shown.data(), static_cast<int>(shown.size()), adv.data(), opaque, clip, l.underline);
            ly += line_height;
        }
    }
    const int drawn_bottom = y - dr.top + total;
    const POINT o = to_logical(dc->state, {0, 0});
    const POINT e = to_logical(dc->state, {0, (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? drawn_bottom : total});
    return e.y - o.y;
}
