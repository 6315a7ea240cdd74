/*
 * Turns areas in device coordinates into pixels on a DC's surface. Painter fixes the surface and
 * clip once, at construction, then limits each drawing call to that clip and adds the DC origin to
 * reach surface rows. A brush goes through BrushSampler: a solid one becomes paint_solid, which
 * ends in fill when the raster operation ignores the destination, while hatches and patterns are
 * worked out pixel by pixel. The copy, overlay and fill_span paths write directly and take no
 * account of the DC's binary raster operation.
 */
#include "platform/gdi/raster.h"

#include <algorithm>

namespace gdi {

namespace {

// C++ remainders keep the sign of v, so -3 % 8 is -3 and becomes 5 here. This keeps tiling
// continuous to the left of and above the brush origin; n must be positive.
int wrap(int v, int n) {
    const int m = v % n;
    return m < 0 ? m + n : m;
}

// Whether the 8 x 8 hatch pattern has a line at (x, y), both taken modulo 8.
bool hatch_bit(int hatch, int x, int y) {
    const bool horizontal = y == 7;
    const bool vertical = x == 7;
    const bool forward = x == y;         // top-left to bottom-right
    const bool backward = x + y == 7;    // bottom-left to top-right
    switch (hatch) {
        case HS_HORIZONTAL: return horizontal;
        case HS_VERTICAL: return vertical;
        case HS_FDIAGONAL: return forward;
        case HS_BDIAGONAL: return backward;
        case HS_CROSS: return horizontal || vertical;
        case HS_DIAGCROSS: return forward || backward;
        default: return false;
    }
}

}  // namespace

// The DC colours and brush origin are copied, so later changes to the DC do not reach this
// sampler. The brush itself is held by pointer and must outlive it.
BrushSampler::BrushSampler(const DcObj& dc, HBRUSH brush, bool mono_target) : mono_(mono_target) {
    brush_ = find<BrushObj>(brush);
    if (!brush_ || brush_->style == BS_NULL) {
        // null_ is still true here, and clearing brush_ makes at() and solid() return empty for a
        // null-style brush as well.
        brush_ = nullptr;
        return;
    }
    null_ = false;
    colour_ = brush_->colour;
    bk_ = dc.state.bk_colour;
    text_ = dc.state.text_colour;
    org_ = dc.state.brush_org;
    // Reducing these three once means at() has to convert only the pixels of coloured patterns.
    if (mono_) {
        colour_ = to_mono(colour_);
        bk_ = to_mono(bk_);
        text_ = to_mono(text_);
    }
}

std::optional<COLORREF> BrushSampler::at(int x, int y, bool transparent_gaps) const {
    if (!brush_) return std::nullopt;
    switch (brush_->style) {
        case BS_HATCHED:
            // With an origin x of 3, device x 2 gives -1, which wraps to 7, the column of the
            // vertical line.
            if (hatch_bit(brush_->hatch, wrap(x - org_.x, 8), wrap(y - org_.y, 8))) return colour_;
            if (transparent_gaps) return std::nullopt;
            return bk_;
        case BS_PATTERN:
        case BS_DIBPATTERN: {
            const Surface& p = *brush_->pattern;
            const std::uint32_t px = p.get(wrap(x - org_.x, p.width()), wrap(y - org_.y, p.height()));
            // A monochrome pattern supplies no colours of its own: nonzero pixels take the
            // background colour and zero pixels the text colour. Unlike hatch gaps, they are
            // painted even when transparent_gaps is set.
            if (brush_->pattern_mono) return (px & 0xFFFFFF) ? bk_ : text_;
            const COLORREF c = from_pixel(px);
            return mono_ ? to_mono(c) : c;
        }
        default: return colour_;
    }
}

std::optional<COLORREF> BrushSampler::solid() const {
    // Empty also covers a missing brush, so callers test null() first to tell that from a hatch or
    // pattern.
    if (!brush_ || brush_->style == BS_HATCHED || brush_->style == BS_PATTERN || brush_->style == BS_DIBPATTERN)
        return std::nullopt;
    return colour_;
}

Painter::Painter(DcObj& dc) : dc_(dc) {
    surface_ = target_surface(dc, &mono_);
    // Without a surface the clip stays empty and the drawing methods return without touching a
    // pixel.
    if (surface_) clip_ = drawable_region(dc);
}

void Painter::paint_solid(const Region& area, COLORREF colour) {
    if (mono_) colour = to_mono(colour);
    const int rop = dc_.state.rop2;
    // R2_COPYPEN is 13, so rop2_apply would combine p & ~d with p & d, which is just p. The
    // destination need not be read, and whole spans can be filled.
    if (rop == R2_COPYPEN) {
        fill(area, colour);
        return;
    }
    for_each(area, [&](int, int, COLORREF d) { return rop2_apply(rop, colour, d); });
}

void Painter::fill(const Region& area, COLORREF colour) {
    if (!surface_) return;
    // Direct callers may pass any colour; a value already reduced by paint_solid comes through
    // unchanged.
    if (mono_) colour = to_mono(colour);
    const std::uint32_t pixel = to_pixel(colour) & 0xFFFFFF;
    const Region visible = area & clip_;
    for (const Band& band : visible.bands())
        for (int y = band.top; y < band.bottom; ++y) {
            const int sy = y + dc_.origin.y;
            if (sy < 0 || sy >= surface_->height()) continue;
            std::uint32_t* row = surface_->row(sy);
            for (const Span& s : band.spans) {
                const int x0 = std::max(0, s.left + dc_.origin.x), x1 = std::min(surface_->width(), s.right + dc_.origin.x);
                fill_pixels(row + x0, x1 - x0, pixel);
            }
        }
}

void Painter::copy(const Region& area, const Surface& source, int dx, int dy) {
    if (!surface_) return;
    const Region visible = area & clip_;
    for (const Band& band : visible.bands())
        for (int y = band.top; y < band.bottom; ++y) {
            // Offsetting the pointer by the origin lets device x index the row directly.
            std::uint32_t* row = surface_->row(y + dc_.origin.y) + dc_.origin.x;
            const int sy = y + dy;
            for (const Span& s : band.spans) {
                if (sy < 0 || sy >= source.height()) {
                    std::fill(row + s.left, row + s.right, 0u);
                    continue;
                }
                // The part of the span that the source covers is copied, the rest is black.
                const int x0 = std::clamp(s.left, -dx, source.width() - dx), x1 = std::clamp(s.right, -dx, source.width() - dx);
                std::fill(row + s.left, row + x0, 0u);
                const std::uint32_t* from = source.row(sy) + dx;
                for (int x = x0; x < x1; ++x) row[x] = from[x] & 0xFFFFFF;
                std::fill(row + std::max(x1, x0), row + s.right, 0u);
            }
        }
}

namespace {

// The rows of a surface and of the two sources never overlap: told so, the compiler does the run
// several pixels at a time.
void overlay_run(std::uint32_t* __restrict row, const std::uint32_t* __restrict a, const std::uint32_t* __restrict m,
                 int n) {
    // Where m is 0 the pixel becomes a; where m is all ones and a is 0 it keeps its value. Ones in
    // both invert the destination bits.
    for (int x = 0; x < n; ++x) row[x] = a[x] ^ (row[x] & m[x]);
}

}  // namespace

void Painter::overlay(const Region& area, const Surface& on_black, const Surface& mask, int dx, int dy) {
    if (!surface_) return;
    const Region visible = area & clip_;
    for (const Band& band : visible.bands())
        for (int y = band.top; y < band.bottom; ++y) {
            std::uint32_t* row = surface_->row(y + dc_.origin.y) + dc_.origin.x;
            const std::uint32_t* a = on_black.row(y + dy) + dx;
            const std::uint32_t* m = mask.row(y + dy) + dx;
            for (const Span& s : band.spans) overlay_run(row + s.left, a + s.left, m + s.left, s.right - s.left);
        }
}

void Painter::fill_span(int y, int left, int right, COLORREF colour) {
    if (!surface_ || left >= right) return;
    // The band of the clip that holds the row: bands are sorted and do not overlap.
    const std::vector<Band>& bands = clip_.bands();
    // Finds the first band whose bottom lies below y. With bands [0, 10) and [20, 30), row 10
    // finds the second, and the test against its top then rejects the row as lying in the gap.
    const auto band = std::upper_bound(bands.begin(), bands.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (band == bands.end() || y < band->top) return;
    const std::uint32_t pixel = to_pixel(mono_ ? to_mono(colour) : colour);
    std::uint32_t* row = surface_->row(y + dc_.origin.y) + dc_.origin.x;
    for (const Span& s : band->spans) {
        const int x0 = std::max(left, s.left), x1 = std::min(right, s.right);
        if (x0 < x1) std::fill(row + x0, row + x1, pixel);
    }
}

void Painter::paint_brush(const Region& area, HBRUSH brush) {
    BrushSampler sampler(dc_, brush, mono_);
    if (sampler.null()) return;
    if (const auto colour = sampler.solid()) {
        paint_solid(area, *colour);
        return;
    }
    const int rop = dc_.state.rop2;
    const bool transparent = dc_.state.bk_mode == TRANSPARENT;
    for_each(area, [&](int x, int y, COLORREF d) {
        const auto c = sampler.at(x, y, transparent);
        // Returning d leaves a hatch gap as it was, whatever the raster operation.
        return c ? rop2_apply(rop, *c, d) : d;
    });
}

}  // namespace gdi
