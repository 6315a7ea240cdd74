// Bitmaps and block transfers (PatBlt, BitBlt, StretchBlt) with ternary raster operations.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster.h"

using namespace gdi;

namespace {

// Unpacks bitmap bits into a surface of pixels, packs them again, and carries out pattern and
// block transfers between device contexts. Creating a bitmap with bits and SetBitmapBits go
// through decode_bits, GetBitmapBits through encode_bits, and both use the fixed palette of
// indexed_colour for 4 and 8 bits a pixel. PatBlt, BitBlt and StretchBlt hand the call to a
// metafile when one is recording on the destination. Otherwise they map their logical corners to
// device points, let make_source describe the source and end in gdi::blit, which combines pattern,
// source and destination pixel by pixel.
COLORREF palette_colour(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }

}  // namespace

// At depth 4, index 9 reads entry 13 and index 15 reads entry 19, so entries 8 to 12 go unused and
// index 8 is a fixed grey. Other depths take the 256-colour path: 0 to 9 read the same entries,
// 246 to 255 read entries 10 to 19 (246 - 236 = 10), and the indices between are black.
COLORREF gdi::indexed_colour(int depth, unsigned index) {
    const PALETTEENTRY* pal = default_palette_entries();
    if (depth == 4) {
        if (index < 8) return palette_colour(pal[index]);
        if (index == 8) return RGB(128, 128, 128);
        return palette_colour(pal[index + 4]);  // 9..15: the bright colours
    }
    if (index < 10) return palette_colour(pal[index]);
    if (index >= 246) return palette_colour(pal[index - 236]);
    return 0;
}

namespace {

// Searches by squared distance in RGB. A best_d of -1 means that nothing has been tried yet, and
// the strict comparison keeps the lowest index when two colours are equally near.
unsigned nearest_index(int depth, COLORREF c) {
    const unsigned n = depth == 4 ? 16 : 256;
    unsigned best = 0;
    long best_d = -1;
    for (unsigned i = 0; i < n; ++i) {
        // indexed_colour answers plain black for 10 to 245, so skipping them leaves the 20 indices
        // that have a palette colour.
        if (depth == 8 && i >= 10 && i < 246) continue;
        const COLORREF p = indexed_colour(depth, i);
        const long dr = GetRValue(p) - GetRValue(c), dg = GetGValue(p) - GetGValue(c), db = GetBValue(p) - GetBValue(c);
        const long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// Resolves indices to colours while unpacking, so the surface holds colours and the original index
// is not kept.
void decode_bits(BitmapObj& bmp, const BYTE* bits, std::size_t size) {
    const int depth = bmp.depth();
    const int w = bmp.surface.width(), h = bmp.surface.height();
    const std::size_t stride = static_cast<std::size_t>(bmp.row_bytes());
    for (int y = 0; y < h; ++y) {
        // A row is read only if it lies wholly inside size: with a stride of 4 and 10 bytes, rows
        // 0 and 1 are read and row 2, which would end at 12, stops the loop. Pixels from there on
        // keep their former value.
        if ((static_cast<std::size_t>(y) + 1) * stride > size) break;
        const BYTE* row = bits + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const COLORREF c = read_pixel(row, x, depth, [depth](unsigned i) {
                return depth == 1 ? (i ? COLORREF{0xFFFFFF} : COLORREF{0}) : indexed_colour(depth, i);
            });
            bmp.surface.set(x, y, to_pixel(c));
        }
    }
}

// The reverse of decode_bits, though not an exact one for indexed depths: an 8-bit index of 100
// decodes to black and comes back as the lowest index nearest to black.
void encode_bits(const BitmapObj& bmp, BYTE* bits, std::size_t size) {
    const int depth = bmp.depth();
    const int w = bmp.surface.width(), h = bmp.surface.height();
    const std::size_t stride = static_cast<std::size_t>(bmp.row_bytes());
    // Cleared first, so that bytes no pixel is written to come out as zero.
    std::memset(bits, 0, size);
    for (int y = 0; y < h; ++y) {
        if ((static_cast<std::size_t>(y) + 1) * stride > size) break;
        BYTE* row = bits + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const COLORREF c = from_pixel(bmp.surface.get(x, y));
            write_pixel(row, x, depth, c, [depth](COLORREF colour) {
                return depth == 1 ? (to_mono(colour) ? 1u : 0u) : nearest_index(depth, colour);
            });
        }
    }
}

HBITMAP new_bitmap(int width, int height, int planes, int bpp, const void* bits) {
    // The side limits are tested first and the product is taken in 64 bits, so the area test
    // cannot overflow.
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<long long>(width) * height > kMaxBitmapPixels)
        return 0;
    // A zero side gives a 1 by 1 monochrome bitmap whatever format was asked for; any bits passed
    // are then read in that format.
    if (width == 0 || height == 0) {
        width = height = 1;
        planes = bpp = 1;
    }
    BitmapObj bmp;
    bmp.planes = std::max(planes, 1);
    bmp.bits_pixel = std::max(bpp, 1);
    // New bitmaps are black, as their memory is cleared.
    bmp.surface = Surface(width, height, 0);
    // The caller gives no length, so bits must point to at least bits_size() bytes of the bitmap
    // just described.
    if (bits) decode_bits(bmp, static_cast<const BYTE*>(bits), bmp.bits_size());
    return add_object(std::move(bmp));
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    // Tested while still unsigned: a huge count would turn negative in the cast to int and then
    // pass as 1 in new_bitmap.
    if (planes > 32 || bits_per_pixel > 32) return 0;
    return new_bitmap(width, height, static_cast<int>(planes), static_cast<int>(bits_per_pixel), bits);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return 0;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    DcObj* dc = find_dc(handle);
    if (!dc) return 0;
    bool mono = false;
    // A memory DC takes its format from the bitmap selected in it: while that is monochrome, the
    // new bitmap is monochrome too, whatever the device can show.
    if (dc->kind == DcKind::Memory) target_surface(*dc, &mono);
    if (mono) return new_bitmap(width, height, 1, 1, nullptr);
    const DeviceCaps caps = device_caps(*dc);
    return new_bitmap(width, height, caps.planes, caps.bits_pixel, nullptr);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits) {
    BitmapObj* bmp = find<BitmapObj>(bitmap);
    if (!bmp || size < 0) return 0;
    const LONG total = static_cast<LONG>(bmp->bits_size());
    // A null buffer asks for the number of bytes needed.
    if (!bits) return total;
    std::vector<BYTE> all(static_cast<std::size_t>(total));
    // The whole bitmap is packed aside and then cut to size, because encode_bits leaves out a row
    // that does not fit whole, while a caller may ask for part of one.
    encode_bits(*bmp, all.data(), all.size());
    const LONG n = std::min(size, total);
    std::memcpy(bits, all.data(), static_cast<std::size_t>(n));
    return n;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    BitmapObj* bmp = find<BitmapObj>(bitmap);
    // The default bitmap is refused because new memory DCs share it.
    if (!bmp || !bits || bitmap == default_bitmap()) return 0;
    const std::size_t total = bmp->bits_size();
    const std::size_t n = std::min<std::size_t>(size, total);
    std::vector<BYTE> all(total);
    // The new bytes are laid over the current ones, so a short buffer changes just the start: 10
    // bytes for a 32-byte bitmap leave bytes 10 to 31 as they were packed.
    encode_bits(*bmp, all.data(), all.size());
    std::memcpy(all.data(), bits, n);
    decode_bits(*bmp, all.data(), all.size());
    return static_cast<LONG>(n);
}

// ---- Block transfers ------------------------------------------------------------------------

namespace {

// Source colour as the destination sees it. A DIB's colours are its own: into a monochrome
// destination they go to the nearer of black and white.
COLORREF convert_source(const BlitSource& src, COLORREF c, bool dest_mono, COLORREF dest_text, COLORREF dest_bk) {
    // A monochrome source has no colours of its own: its set pixels take the destination's
    // background colour and its clear ones the text colour.
    if (src.mono && !dest_mono) return c ? dest_bk : dest_text;
    // From a colour DC, pixels that equal the source's background colour exactly become white and
    // all others black.
    if (!src.mono && dest_mono) return src.dib ? to_mono(c) : c == src.bk ? 0xFFFFFF : 0;
    return c;
}

}  // namespace

BOOL gdi::blit(DcObj& dc, POINT d0, POINT d1, const BlitSource* src, DWORD rop) {
    Painter painter(dc);
    if (!painter.ok()) return TRUE;
    const bool use_pattern = rop3_uses_pattern(rop);
    BrushSampler pattern(dc, dc.state.brush, painter.mono());
    // A null brush with an operation that needs the pattern draws nothing, and that counts as
    // success.
    if (use_pattern && pattern.null()) return TRUE;
    const int dw = d1.x - d0.x, dh = d1.y - d0.y;
    if (dw == 0 || dh == 0) return TRUE;
    const Region area = Region::rect(d0.x, d0.y, d1.x, d1.y);

    // A copy when the source is the destination surface, so that overlapping moves read the
    // picture as it was before the transfer.
    Surface copy;
    const Surface* ssurf = src ? src->surface : nullptr;
    if (src && ssurf == target_surface(dc)) {
        copy = *ssurf;
        ssurf = &copy;
    }
    const int sw = src ? src->p1.x - src->p0.x : 0, sh = src ? src->p1.y - src->p0.y : 0;
    // Shrinking on one axis is enough to choose the combining path below, even if the other axis
    // grows.
    const bool shrink = src && (std::abs(sw) > std::abs(dw) || std::abs(sh) > std::abs(dh));
    const int mode = dc.state.stretch_mode;
    const COLORREF text = painter.mono() ? to_mono(dc.state.text_colour) : dc.state.text_colour;
    const COLORREF bk = painter.mono() ? to_mono(dc.state.bk_colour) : dc.state.bk_colour;

    // Device points count from the DC's origin, so the origin is added to reach the pixel on the
    // surface.
    auto read = [&](long long sx, long long sy) -> COLORREF {
        return from_pixel(ssurf->get(static_cast<int>(sx) + src->origin.x, static_cast<int>(sy) + src->origin.y));
    };
    // A transfer of the same size (a bitmap put on a window) reads pixel for pixel.
    const bool same_size = src && sw == dw && sh == dh;
    auto source_at = [&](int x, int y) -> COLORREF {
        if (same_size) return convert_source(*src, read(src->p0.x + (x - d0.x), src->p0.y + (y - d0.y)), painter.mono(), text, bk);
        // Source position of the destination pixel's extent, in source pixels.
        const double fx0 = src->p0.x + static_cast<double>(x - d0.x) * sw / dw;
        const double fx1 = src->p0.x + static_cast<double>(x + 1 - d0.x) * sw / dw;
        const double fy0 = src->p0.y + static_cast<double>(y - d0.y) * sh / dh;
        const double fy1 = src->p0.y + static_cast<double>(y + 1 - d0.y) * sh / dh;
        if (shrink && (mode == BLACKONWHITE || mode == WHITEONBLACK)) {
            // Widened to whole pixels, 2.5 to 5.0 gives columns 2, 3 and 4. The min and max put a
            // mirrored extent in order, and xa + 1 guarantees at least one column.
            const long long xa = static_cast<long long>(std::floor(std::min(fx0, fx1)));
            const long long xb = std::max(xa + 1, static_cast<long long>(std::ceil(std::max(fx0, fx1))));
            const long long ya = static_cast<long long>(std::floor(std::min(fy0, fy1)));
            const long long yb = std::max(ya + 1, static_cast<long long>(std::ceil(std::max(fy0, fy1))));
            // Starts from the value that leaves the first pixel unchanged: white for AND, where
            // black pixels win, and black for OR, where white ones do.
            COLORREF acc = mode == BLACKONWHITE ? 0xFFFFFF : 0;
            for (long long sy = ya; sy < yb; ++sy)
                for (long long sx = xa; sx < xb; ++sx) {
                    const COLORREF c = convert_source(*src, read(sx, sy), painter.mono(), text, bk);
                    acc = mode == BLACKONWHITE ? (acc & c) : (acc | c);
                }
            return acc;
        }
        // Elsewhere the pixel under the middle of the extent is taken: with 2 source pixels on 4,
        // column 1 covers 0.5 to 1.0 and its middle, 0.75, reads source column 0.
        const long long sx = static_cast<long long>(std::floor((fx0 + fx1) / 2));
        const long long sy = static_cast<long long>(std::floor((fy0 + fy1) / 2));
        return convert_source(*src, read(sx, sy), painter.mono(), text, bk);
    };

    // A straight copy needs no colour conversion and a constant offset between the surfaces. The
    // offset includes the source origin because painter.copy is given the surface itself, not the
    // read helper.
    if (same_size && rop == SRCCOPY && !src->mono && !painter.mono() && sw > 0 && sh > 0) {
        painter.copy(area, *ssurf, src->p0.x - d0.x + src->origin.x, src->p0.y - d0.y + src->origin.y);
        return TRUE;
    }
    painter.for_each(area, [&](int x, int y, COLORREF d) {
        const COLORREF p = use_pattern ? *pattern.at(x, y, false) : 0;
        const COLORREF s = src ? source_at(x, y) : 0;
        return rop == SRCCOPY ? s : rop3_apply(rop, p, s, d);
    });
    return TRUE;
}

namespace {

// Fails for a DC without a surface, such as a display or information context. The far corner is
// mapped by itself, so the device size follows from the source DC's own mapping.
bool make_source(HDC handle, int x, int y, int w, int h, BlitSource& out) {
    DcObj* dc = find_dc(handle);
    if (!dc) return false;
    const Surface* s = target_surface(*dc, &out.mono);
    if (!s) return false;
    out.surface = s;
    out.origin = dc->origin;
    out.bk = dc->state.bk_colour;
    out.p0 = to_device(dc->state, {x, y});
    out.p1 = to_device(dc->state, {x + w, y + h});
    return true;
}

}  // namespace

// Rectangles include their first edge and not their second, so one drawn backwards from 10 to 4
// would cover 4 to 9. Moving both corners gives 11 to 5, pixels 5 to 10, with the size unchanged.
void gdi::mirror_shift(POINT& p0, POINT& p1) {
    if (p1.x < p0.x) ++p0.x, ++p1.x;
    if (p1.y < p0.y) ++p0.y, ++p1.y;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (auto* mf = recording_metafile(dc)) return mf->blit(dc, x, y, width, height, 0, 0, 0, 0, 0, rop);
    DcObj* d = find_dc(dc);
    // An operation that needs a source is refused, as there is none to read.
    if (!d || rop3_uses_source(rop)) return FALSE;
    return blit(*d, to_device(d->state, {x, y}), to_device(d->state, {x + width, y + height}), nullptr, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int x_src, int y_src, int width_src,
                int height_src, DWORD rop) {
    if (auto* mf = recording_metafile(dest))
        return mf->blit(dest, x, y, width, height, src, x_src, y_src, width_src, height_src, rop);
    DcObj* d = find_dc(dest);
    if (!d) return FALSE;
    POINT d0 = to_device(d->state, {x, y}), d1 = to_device(d->state, {x + width, y + height});
    mirror_shift(d0, d1);
    // The source handle is not looked at when the operation ignores it, so it may be 0 here.
    if (!rop3_uses_source(rop)) return blit(*d, d0, d1, nullptr, rop);
    BlitSource source;
    if (!make_source(src, x_src, y_src, width_src, height_src, source)) return FALSE;
    if (source.p1.x == source.p0.x || source.p1.y == source.p0.y) return TRUE;
    mirror_shift(source.p0, source.p1);
    return blit(*d, d0, d1, &source, rop);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int x_src, int y_src, DWORD rop) {
    if (auto* mf = recording_metafile(dest))
        return mf->blit(dest, x, y, width, height, src, x_src, y_src, width, height, rop);
    DcObj* d = find_dc(dest);
    if (!d) return FALSE;
    // The one logical size goes through the mapping of both DCs. If the resulting device sizes
    // differ, gdi::blit stretches.
    const POINT d0 = to_device(d->state, {x, y}), d1 = to_device(d->state, {x + width, y + height});
    if (!rop3_uses_source(rop)) return blit(*d, d0, d1, nullptr, rop);
    BlitSource source;
    if (!make_source(src, x_src, y_src, width, height, source)) return FALSE;
    return blit(*d, d0, d1, &source, rop);
}
