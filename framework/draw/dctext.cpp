// Fonts and text on a drawing context (dctext.h).
//
// Word-wrapped texts are measured piece by piece, a piece running up to and including a break
// character. A piece's line is measured from the line's start through the piece: since the layer
// rounds every advance on its own and does not kern, that width is the width of the line so far
// plus the piece's own, which keeps wrapping linear in the length of the text.
#include "framework/draw/dctext.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/base/gtext.h"
#include "framework/draw/font.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr float kClipZoom = 0.25f;  // below it, TEXT_NO_CLIP is ignored
constexpr int kUnknownHeight = 8;

int g_widen = 1;
HFONT g_export_font = 0;

bool drawable(const DrawContext* c) { return c && c->dc; }

// Replaces the export font by a new one made from the font at the context's zoom and selects it
// into the metafile DC; the old one is deleted once it is no longer selected.
HGDIOBJ select_export_font(DrawContext* c, HFONT font) {
    const HFONT old = g_export_font;
    g_export_font = font_create_scaled(font, c->zoom);
    const HGDIOBJ previous = SelectObject(c->dc, g_export_font);
    if (old) DeleteObject(old);
    return previous;
}

// The DC on which a context measures, with the font selected for measuring: while a metafile is
// recorded, a DC of the context's window (or the screen) with the export font, else the context's
// own DC with the font given (or its current selection).
class Measure {
public:
    Measure(DrawContext* c, HFONT font) : c_(c) {
        if (c->metafile_export) {
            const HFONT f = font ? font : c->current_font;
            select_export_font(c, f);
            c->current_font = f;
            window_dc_ = GetDC(c->window);
            if (window_dc_) old_ = SelectObject(window_dc_, g_export_font);
            dc_ = window_dc_;
        } else {
            if (font) dc_select_font(c, font);
            dc_ = c->dc;
        }
    }
    ~Measure() {
        if (!window_dc_) return;
        if (old_) SelectObject(window_dc_, old_);
        ReleaseDC(c_->window, window_dc_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    HDC dc() const { return dc_; }
    bool metrics(TEXTMETRICA& tm) const { return dc_ && GetTextMetricsA(dc_, &tm); }
    // The width of a piece of one line. In MM_TEXT the sum of the character widths is the
    // extent, so that pieces are measured without a call each.
    int width(const char* text, int length) {
        if (!widths_read_) {
            widths_read_ = true;
            has_widths_ = dc_ && GetMapMode(dc_) == MM_TEXT && GetCharWidthA(dc_, 0, 255, widths_);
        }
        if (has_widths_) {
            int w = 0;
            for (int i = 0; i < length; ++i) w += widths_[static_cast<unsigned char>(text[i])];
            return w;
        }
        SIZE size{};
        return dc_ && GetTextExtentPoint32A(dc_, text, length, &size) ? size.cx : 0;
    }

private:
    DrawContext* c_;
    HDC dc_ = 0;
    HDC window_dc_ = 0;
    HGDIOBJ old_ = 0;
    bool widths_read_ = false;
    bool has_widths_ = false;
    int widths_[256] = {};
};

int line_height(const TEXTMETRICA& tm) { return tm.tmHeight + tm.tmExternalLeading; }

// The zoom at 1.0 for the duration of an unzoomed measure, except on printer contexts.
class Unzoomed {
public:
    explicit Unzoomed(DrawContext* c) : c_(c), zoom_(c ? c->zoom : 1.0f) {
        if (c_ && !c_->printer) c_->zoom = 1.0f;
    }
    ~Unzoomed() {
        if (c_) c_->zoom = zoom_;
    }
    Unzoomed(const Unzoomed&) = delete;
    Unzoomed& operator=(const Unzoomed&) = delete;

private:
    DrawContext* c_;
    float zoom_;
};

// The iterator's position saved and a text set for the duration of a walk.
class Walk {
public:
    explicit Walk(const char* text) {
        textiter_push();
        textiter_set(text);
    }
    ~Walk() { textiter_pop(); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
};

// Width and height of the wrapped text on a measuring DC.
void wrap_size(Measure& m, const TEXTMETRICA& tm, const char* text, int wrap_width, int* width, int* height) {
    const int lh = line_height(tm);
    int total = lh, widest = 0, current = 0;
    bool has_chars = false;
    int length = 0, ended = 0;
    Walk walk(*text ? text : " ");
    while (const char* piece = textiter_next_word(&length, &ended)) {
        bool alone = false;
        if (length > 0) {
            const int own = m.width(piece, length);
            const int w = current + own;
            if (w <= wrap_width) {
                current = w;
                has_chars = true;
            } else if (!has_chars) {
                // A piece wider than the line at its start takes a line of its own.
                widest = std::max(widest, w);
                current = 0;
                total += lh;
                alone = true;
            } else {
                widest = std::max(widest, current);
                current = own;
                total += lh;
            }
        }
        if (ended) {
            widest = std::max(widest, current);
            if (!alone) total += lh;
            current = 0;
            has_chars = false;
        }
    }
    widest = std::max(widest, current);
    g_widen = 1;
    if (width) *width = widest;
    if (height) *height = total;
}

RECT to_win(const Rect& r) { return RECT{r.x0, r.y0, r.x1, r.y1}; }

int horizontal(int flags) {
    const int h = flags & 0x0F;
    return h == TEXT_CENTER || h == TEXT_RIGHT ? h : TEXT_LEFT;
}
int vertical(int flags) {
    const int v = flags & 0xF0;
    return v == TEXT_VCENTER || v == TEXT_BOTTOM ? v : TEXT_TOP;
}

// The background of drawn text: opaque in the given colour, or transparent.
void set_background(DrawContext* c, int flags, bool own_colour) {
    if (flags & TEXT_OPAQUE) {
        SetBkMode(c->dc, OPAQUE);
        SetBkColor(c->dc, color_to_gdi(own_colour ? c->background_colour : COLOUR_WHITE));
    } else {
        SetBkMode(c->dc, TRANSPARENT);
    }
}

}  // namespace

// ---- Fonts ----

HFONT dc_select_font(DrawContext* c, HFONT font) {
    if (!c) return 0;
    if (!font || !c->dc) return c->previous_font;
    HGDIOBJ previous;
    if (c->metafile_export)
        previous = select_export_font(c, font);
    else if (c->printer || c->zoom != 1.0f)
        previous = SelectObject(c->dc, dc_scaled_font(c, font));
    else
        previous = SelectObject(c->dc, font);
    c->current_font = font;
    c->previous_font = static_cast<HFONT>(previous);
    return c->previous_font;
}

HFONT dc_scaled_font(DrawContext* c, HFONT font) {
    if (!c || !font) return font;
    if (!c->scaled_fonts) c->scaled_fonts = font_scaled_cache_create();
    return font_scaled(c->scaled_fonts, font, c->zoom);
}

HFONT dc_restore_font(DrawContext* c) {
    if (!drawable(c) || !c->previous_font) return 0;
    SelectObject(c->dc, c->previous_font);
    c->current_font = c->previous_font;
    return c->previous_font;
}

void dc_free_export_font() {
    if (g_export_font) DeleteObject(g_export_font);
    g_export_font = 0;
}

// ---- Measuring ----

int dc_text_metrics(DrawContext* c, HFONT font, int* ave_width, int* lh, int* ascent, int* descent,
                    int* external_leading) {
    if (!drawable(c)) return 0;
    const Measure m(c, font);
    TEXTMETRICA tm{};
    if (!m.metrics(tm)) return 0;
    if (ave_width) *ave_width = tm.tmAveCharWidth;
    if (lh) *lh = line_height(tm);
    if (ascent) *ascent = tm.tmAscent;
    if (descent) *descent = tm.tmDescent;
    if (external_leading) *external_leading = tm.tmExternalLeading;
    return 1;
}

int dc_text_extent(DrawContext* c, HFONT font, const char* text, int* width, int* height) {
    if (!drawable(c) || !text) return 0;
    const Measure m(c, font);
    TEXTMETRICA tm{};
    m.metrics(tm);
    int widest = 0, total = 0;
    {
        int length = 0;
        Walk walk(*text ? text : " ");
        while (const char* line = textiter_next_line(&length)) {
            if (length == 0) {
                line = " ";
                length = 1;
            }
            SIZE size{};
            GetTextExtentPoint32A(m.dc(), line, length, &size);
            widest = std::max<int>(widest, size.cx);
            total += size.cy + tm.tmExternalLeading;
        }
    }
    if (g_widen && !c->printer) widest += widest / 10;
    if (width) *width = widest;
    if (height) *height = total;
    return 1;
}

int dc_text_extent_unzoomed(DrawContext* c, HFONT font, const char* text, int* width, int* height) {
    const Unzoomed one(c);
    return dc_text_extent(c, font, text, width, height);
}

int dc_text_height(DrawContext* c, HFONT font, const char* text) {
    int lh = 0;
    if (!drawable(c) || !text || !dc_text_metrics(c, font, nullptr, &lh, nullptr, nullptr, nullptr))
        return kUnknownHeight;
    return text_line_count(text) * lh;
}

int dc_text_height_unzoomed(DrawContext* c, HFONT font, const char* text) {
    const Unzoomed one(c);
    return dc_text_height(c, font, text);
}

int dc_wrap_extent(DrawContext* c, HFONT font, const char* text, int wrap_width, int* width, int* height) {
    if (!drawable(c) || !text) return 0;
    Measure m(c, font);
    TEXTMETRICA tm{};
    m.metrics(tm);
    wrap_size(m, tm, text, wrap_width, width, height);
    return 1;
}

int dc_wrap_extent_unzoomed(DrawContext* c, HFONT font, const char* text, int wrap_width, int* width,
                            int* height) {
    const Unzoomed one(c);
    return dc_wrap_extent(c, font, text, wrap_width, width, height);
}

int dc_widen_text() { return g_widen; }
void dc_set_widen_text(int flag) { g_widen = flag; }

// ---- Drawing ----

void dc_draw_text(DrawContext* c, Rect* rect, const char* text, int length, int flags) {
    if (!drawable(c) || !rect || !text) return;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    if (length == 0) return;
    if (c->metafile_export || !(flags & TEXT_SINGLE_LINE) || (flags & TEXT_WRAP)) {
        dc_draw_text_lines(c, rect, text, length, flags);
        return;
    }
    dc_rect_normalize(rect);
    TEXTMETRICA tm{};
    GetTextMetricsA(c->dc, &tm);
    rect->y0 += tm.tmExternalLeading / 3;
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
    if ((flags & TEXT_NO_CLIP) && c->zoom >= kClipZoom) format |= DT_NOCLIP;
    if (horizontal(flags) == TEXT_CENTER) format |= DT_CENTER;
    if (horizontal(flags) == TEXT_RIGHT) format |= DT_RIGHT;
    if (vertical(flags) == TEXT_VCENTER) format |= DT_VCENTER;
    if (vertical(flags) == TEXT_BOTTOM) format |= DT_BOTTOM;
    set_background(c, flags, !c->printer);
    RECT r = to_win(*rect);
    DrawTextA(c->dc, text, length, &r, format);
    SetBkMode(c->dc, OPAQUE);
    dc_set_text_color(c, COLOUR_BLACK);
}

void dc_draw_text_lines(DrawContext* c, Rect* rect, const char* text, int length, int flags) {
    if (!drawable(c) || !rect || !text) return;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    if (length == 0) return;
    const std::string s(text, static_cast<std::size_t>(length));
    dc_rect_normalize(rect);
    TEXTMETRICA tm{};
    GetTextMetricsA(c->dc, &tm);
    const int lh = line_height(tm);
    rect->y0 += tm.tmExternalLeading / 3;
    const Rect r = *rect;

    const bool text_out = c->metafile_export || ((flags & TEXT_NO_CLIP) && c->zoom >= kClipZoom);
    set_background(c, flags, c->screen && !c->metafile_export && !c->printer);
    const int align = horizontal(flags);
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
    int x = r.x0;
    if (text_out) {
        if (align == TEXT_CENTER) {
            SetTextAlign(c->dc, TA_CENTER);
            x = (r.x0 + r.x1) >> 1;
        } else if (align == TEXT_RIGHT) {
            SetTextAlign(c->dc, TA_RIGHT);
            x = r.x1;
        } else {
            SetTextAlign(c->dc, TA_LEFT);
        }
    } else {
        if (align == TEXT_CENTER) format |= DT_CENTER;
        if (align == TEXT_RIGHT) format |= DT_RIGHT;
        SetTextAlign(c->dc, TA_LEFT);
    }

    const bool down = c->line_direction == 1;
    const int step = down ? lh : -lh;
    int y = down ? r.y0 : r.y1;
    const bool wrap = (flags & TEXT_WRAP) != 0;
    if (vertical(flags) != TEXT_TOP) {
        int h = 0;
        if (wrap)
            dc_wrap_extent(c, 0, s.c_str(), r.x1 - r.x0, nullptr, &h);
        else
            h = dc_text_height(c, 0, s.c_str());
        if (vertical(flags) == TEXT_VCENTER)
            y = down ? std::max(r.y0, r.y0 + ((r.y1 - r.y0 - h + 1) >> 1))
                     : std::min(r.y1, r.y1 - ((r.y1 - r.y0 - h + 1) >> 1));
        else
            y = down ? std::max(r.y0, r.y1 - h) : std::min(r.y1, r.y0 + h);
    }
    // A line starting at or past the far edge of the rectangle is not drawn.
    auto inside = [&] { return down ? y < r.y1 : y > r.y0; };
    auto draw = [&](const char* p, int n) {
        if (n <= 0) return;
        if (text_out) {
            TextOutA(c->dc, x, y, p, n);
        } else {
            RECT work = to_win(r);
            work.left = x;
            work.top = y;
            DrawTextA(c->dc, p, n, &work, format);
        }
    };

    if (!wrap) {
        int n = 0;
        Walk walk(s.c_str());
        while (const char* line = textiter_next_line(&n)) {
            if (n > 0 && inside()) draw(line, n);
            y += step;
        }
    } else {
        // Wrapped lines need room across: the draw point left of the right edge. Right-aligned text
        // drawn at points stands at the right edge itself, so the rectangle's width decides there.
        const bool room = (text_out && align == TEXT_RIGHT) ? r.x0 < r.x1 : x < r.x1;
        auto draw_line = [&](const char* p, int n) {
            if (room && inside()) draw(p, n);
            y += step;
        };
        Measure m(c, 0);
        const char* end = s.c_str() + s.size();
        const char* line_start = s.c_str();
        int pending = 0, pending_width = 0;
        int n = 0, ended = 0;
        {
            Walk walk(s.c_str());
            while (const char* piece = textiter_next_word(&n, &ended)) {
                bool alone = false;
                if (n > 0) {
                    const int own = m.width(piece, n);
                    if (r.x1 - r.x0 >= pending_width + own) {
                        pending = static_cast<int>(piece + n - line_start);
                        pending_width += own;
                    } else if (pending > 0) {
                        draw_line(line_start, pending);
                        line_start = piece;
                        pending = n;
                        pending_width = own;
                    } else {
                        draw_line(piece, n);
                        line_start = piece + n;
                        alone = true;
                    }
                }
                if (ended) {
                    if (!alone) draw_line(line_start, pending);
                    line_start = textiter_get() ? textiter_get() : end;
                    pending = 0;
                    pending_width = 0;
                }
            }
        }
        if (pending > 0 && line_start != end && room && inside()) draw(line_start, pending);
        g_widen = 1;
    }
    SetBkMode(c->dc, OPAQUE);
    SetTextAlign(c->dc, TA_LEFT);
    dc_set_text_color(c, COLOUR_BLACK);
}
