// Raster operations and the painting of areas: what every drawing call of the layer ends in.
// Internal to platform/gdi.
#pragma once

#include <optional>

#include "platform/gdi/objects.h"

namespace gdi {

// The largest bitmaps: sides up to 32767 pixels, 64 M pixels in all.
constexpr int kMaxBitmapSide = 32767;
constexpr long long kMaxBitmapPixels = 64ll * 1024 * 1024;

// Binary raster operation (R2_xxx) of pen colour P and destination D.
constexpr COLORREF rop2_apply(int code, COLORREF p, COLORREF d) {
    const unsigned t = static_cast<unsigned>(code - 1) & 0xF;
    COLORREF r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r & 0xFFFFFF;
}

// Ternary raster operation: bit (P << 2 | S << 1 | D) of the code's operation byte is the result.
constexpr COLORREF rop3_apply(DWORD rop, COLORREF p, COLORREF s, COLORREF d) {
    const unsigned op = (rop >> 16) & 0xFF;
    COLORREF r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((op >> i) & 1)) continue;
        const COLORREF mp = (i & 4) ? p : ~p;
        const COLORREF ms = (i & 2) ? s : ~s;
        const COLORREF md = (i & 1) ? d : ~d;
        r |= mp & ms & md;
    }
    return r & 0xFFFFFF;
}

constexpr bool rop3_uses_source(DWORD rop) { return ((((rop >> 16) >> 2) ^ (rop >> 16)) & 0x33) != 0; }
constexpr bool rop3_uses_pattern(DWORD rop) { return ((((rop >> 16) >> 4) ^ (rop >> 16)) & 0x0F) != 0; }

// Nearest of black and white (monochrome targets).
constexpr COLORREF to_mono(COLORREF c) {
    const unsigned lum = (c & 0xFF) * 30 + ((c >> 8) & 0xFF) * 59 + ((c >> 16) & 0xFF) * 11;
    return lum >= 12800 ? 0xFFFFFF : 0;
}

// Surface pixels are 0x00RRGGBB, colour values 0x00BBGGRR.
constexpr COLORREF from_pixel(std::uint32_t px) {
    return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
}
constexpr std::uint32_t to_pixel(COLORREF c) { return from_pixel(c); }

// The colours a brush puts at a device pixel.
class BrushSampler {
public:
    BrushSampler(const DcObj& dc, HBRUSH brush, bool mono_target);
    bool null() const { return null_; }
    // The brush colour at a device pixel; empty where a hatch leaves the destination alone.
    std::optional<COLORREF> at(int x, int y, bool transparent_gaps) const;
    // The colour of a solid brush (the same at every pixel); empty for hatches and patterns.
    std::optional<COLORREF> solid() const;

private:
    bool null_ = true;
    const BrushObj* brush_ = nullptr;
    COLORREF colour_ = 0, bk_ = 0xFFFFFF, text_ = 0;
    POINT org_{0, 0};
    bool mono_ = false;
};

// Paints areas of one DC, clipped to what the DC may draw on.
class Painter {
public:
    explicit Painter(DcObj& dc);
    bool ok() const { return surface_ != nullptr; }
    bool mono() const { return mono_; }
    const Region& clip() const { return clip_; }
    DcObj& dc() { return dc_; }

    // Combines a colour into each pixel of the area with the DC's binary raster operation.
    void paint_solid(const Region& area, COLORREF colour);
    void paint_brush(const Region& area, HBRUSH brush);
    // Sets each pixel of the area to the colour (a pattern copy of a solid brush), a row span at a
    // time: window backgrounds are filled this way on every redraw.
    void fill(const Region& area, COLORREF colour);
    // Copies source pixels onto the area: device pixel (x, y) takes the source's (x + dx, y + dy);
    // pixels outside the source read as black. The plain SRCCOPY of a bitmap of the same size.
    void copy(const Region& area, const Surface& source, int dx, int dy);
    // Puts down a picture kept as its pixels over black (a) and the bits where the destination
    // shows through (m): device pixel (x, y) becomes a ^ (d & m) of the sources' (x + dx, y + dy),
    // which lie inside both sources for every pixel of the area.
    void overlay(const Region& area, const Surface& on_black, const Surface& mask, int dx, int dy);
    // Sets the pixels [left, right) of device row y that the DC may draw on to the colour, without
    // building a region: text puts its ink down a glyph's run at a time this way.
    void fill_span(int y, int left, int right, COLORREF colour);
    // Calls f(device x, device y, destination colour) -> new colour, for each pixel of the area.
    // The clip lies inside the surface, so its rows are addressed directly.
    template <typename F>
    void for_each(const Region& area, F&& f) {
        if (!surface_) return;
        const Region visible = area & clip_;
        for (const Band& band : visible.bands())
            for (int y = band.top; y < band.bottom; ++y) {
                std::uint32_t* row = surface_->row(y + dc_.origin.y) + dc_.origin.x;
                for (const Span& s : band.spans)
                    for (int x = s.left; x < s.right; ++x) {
                        COLORREF c = f(x, y, from_pixel(row[x]));
                        if (mono_) c = to_mono(c);
                        row[x] = to_pixel(c);
                    }
            }
    }

private:
    DcObj& dc_;
    Surface* surface_ = nullptr;
    bool mono_ = false;
    Region clip_;
};

// The source of a block transfer: a DC's surface, or the decoded rows of a DIB.
struct BlitSource {
    const Surface* surface = nullptr;
    POINT origin{0, 0};
    bool mono = false;
    bool dib = false;  // the pixels carry their own colours (no background-colour matching)
    COLORREF bk = 0xFFFFFF;
    POINT p0{0, 0}, p1{0, 0};  // device corners (p1 exclusive, may lie before p0: mirrored)
};

// Transfers the source (null for pattern-only operations) onto the device rectangle [d0, d1) of
// the DC with a ternary raster operation, stretching under the DC's stretch mode.
BOOL blit(DcObj& dc, POINT d0, POINT d1, const BlitSource* src, DWORD rop);
// A mirrored extent (x, width < 0) covers the pixels x + width + 1 to x, so that
// (x = w - 1, width = -w) mirrors onto [0, w).
void mirror_shift(POINT& p0, POINT& p1);

// One pixel of a row of bitmap bits: 1, 4 or 8 bits an index (the high bits of a byte the left
// pixel), 16 bits 5-5-5 with blue in the low bits, 24 bits blue-green-red, 32 bits
// blue-green-red-unused. Indexes go through colour_of(index) and index_of(colour); the row is
// cleared before pixels are written into it.
template <typename ColourOf>
COLORREF read_pixel(const BYTE* row, int x, int bits, ColourOf colour_of) {
    switch (bits) {
        case 1: return colour_of(static_cast<unsigned>((row[x / 8] >> (7 - x % 8)) & 1));
        case 4: return colour_of(static_cast<unsigned>((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF));
        case 8: return colour_of(static_cast<unsigned>(row[x]));
        case 16: {
            const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
            auto expand = [](unsigned five) { return static_cast<BYTE>((five << 3) | (five >> 2)); };
            return RGB(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
        }
        case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        default: return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
}

template <typename IndexOf>
void write_pixel(BYTE* row, int x, int bits, COLORREF c, IndexOf index_of) {
    switch (bits) {
        case 1:
            if (index_of(c)) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            break;
        case 4: row[x / 2] |= static_cast<BYTE>(index_of(c) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = static_cast<BYTE>(index_of(c)); break;
        case 16: {
            const unsigned v = ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
            row[2 * x] = static_cast<BYTE>(v);
            row[2 * x + 1] = static_cast<BYTE>(v >> 8);
            break;
        }
        case 24:
            row[3 * x] = GetBValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetRValue(c);
            break;
        default:
            row[4 * x] = GetBValue(c);
            row[4 * x + 1] = GetGValue(c);
            row[4 * x + 2] = GetRValue(c);
            break;
    }
}

// The colour of an index of 4-bit device bitmaps (the 16 standard colours) and 8-bit ones (the
// static colours of the default palette at 0-9 and 246-255, black between).
COLORREF indexed_colour(int depth, unsigned index);

}  // namespace gdi
