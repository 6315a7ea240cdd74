// Device-independent bitmaps: the check every DIB from outside goes through, the conversion of DIB
// rows to and from bitmaps, StretchDIBits, DIB pattern brushes and resource bitmaps (dib.h).
//
// Layout of a DIB, little-endian:
//   info header  biSize 4 (40 or more), width 4 (signed), height 4 (signed: negative is top-down),
//                planes 2, bit count 2, compression 4, image size 4, x and y pixels per metre 4 + 4,
//                colours used 4, colours important 4 (longer headers add fields after these)
//   core header  bcSize 4 (12), width 2, height 2, planes 2, bit count 2 (always bottom-up)
//   colour table RGBQUAD (blue, green, red, 0) per entry after an info header, RGBTRIPLE after a
//                core header
//   rows         each padded to a multiple of 4 bytes; pixels from the left, the high bits of a
//                byte first at 1 and 4 bits per pixel
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/resource.h"

using namespace gdi;

namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD kLargestHeaderSize = 124;  // BITMAPV5HEADER

DWORD get32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}
WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

constexpr bool valid_depth(unsigned bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

constexpr DWORD row_length(LONG width, unsigned bits) {
    return static_cast<DWORD>(((static_cast<unsigned long long>(width) * bits + 31) & ~31ull) / 8);
}

// ---- Colour tables --------------------------------------------------------------------------

std::vector<COLORREF> read_table(const DibLayout& l, const BYTE* table) {
    std::vector<COLORREF> colours(l.colours);
    for (DWORD i = 0; i < l.colours; ++i) {
        const BYTE* e = table + static_cast<std::size_t>(i) * l.entry_size;
        colours[i] = RGB(e[2], e[1], e[0]);
    }
    return colours;
}

// The 256 colours of 8-bit DIBs made without a palette: the 20 static colours at 0-9 and 246-255,
// a 6 x 6 x 6 colour cube from 10 and grey steps in the 20 entries left.
std::vector<COLORREF> default_256() {
    std::vector<COLORREF> c(256, 0);
    for (unsigned i = 0; i < 10; ++i) c[i] = indexed_colour(8, i);
    for (unsigned i = 246; i < 256; ++i) c[i] = indexed_colour(8, i);
    unsigned n = 10;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                c[n++] = RGB(static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51));
    for (unsigned k = 0; n < 246; ++n, ++k) {
        const BYTE v = static_cast<BYTE>(8 + k * 12);
        c[n] = RGB(v, v, v);
    }
    return c;
}

// The colour table GetDIBits writes for a depth (entries colours; none above 8 bits).
std::vector<COLORREF> table_for(const DcObj* dc, unsigned bits, DWORD colours) {
    std::vector<COLORREF> c;
    if (bits == 1) c = {0x000000, 0xFFFFFF};
    else if (bits == 4) {
        for (unsigned i = 0; i < 16; ++i) c.push_back(indexed_colour(4, i));
    } else if (bits == 8) {
        const PaletteObj* pal = dc ? find<PaletteObj>(dc->state.palette) : nullptr;
        if (pal && dc->state.palette != stock_object(DEFAULT_PALETTE)) {
            c.assign(256, 0);
            for (std::size_t i = 0; i < pal->entries.size() && i < 256; ++i)
                c[i] = RGB(pal->entries[i].peRed, pal->entries[i].peGreen, pal->entries[i].peBlue);
        } else {
            c = default_256();
        }
    }
    c.resize(colours, 0);
    return c;
}

// Nearest colour of a table, remembered per colour (pictures repeat their colours).
class NearestIndex {
public:
    explicit NearestIndex(const std::vector<COLORREF>& table) : table_(table) {}
    unsigned operator()(COLORREF c) {
        if (table_.empty()) return 0;
        auto [it, added] = memo_.try_emplace(c, 0u);
        if (!added) return it->second;
        long best = -1;
        for (unsigned i = 0; i < table_.size(); ++i) {
            const long dr = GetRValue(table_[i]) - GetRValue(c), dg = GetGValue(table_[i]) - GetGValue(c),
                       db = GetBValue(table_[i]) - GetBValue(c);
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                it->second = i;
                if (d == 0) break;
            }
        }
        return it->second;
    }

private:
    const std::vector<COLORREF>& table_;
    std::unordered_map<COLORREF, unsigned> memo_;
};

// ---- Rows -------------------------------------------------------------------------------------

// The colour of pixel x of a DIB row. An index past the colour table is black.
COLORREF pixel_of(const BYTE* row, LONG x, unsigned bits, const std::vector<COLORREF>& table) {
    return read_pixel(row, x, static_cast<int>(bits), [&](unsigned i) { return i < table.size() ? table[i] : COLORREF{0}; });
}

// The surface row that DIB row r (counted as stored) stands for, in a picture of `height` rows.
int surface_row(const DibLayout& l, DWORD r, int height) {
    return l.top_down ? static_cast<int>(r) : height - 1 - static_cast<int>(r);
}

// Writes DIB rows start .. start + lines - 1 (as stored) into the surface; the rows the surface
// has. Pixels of a monochrome target go to the nearer of black and white.
int rows_to_surface(const DibLayout& l, const BYTE* table, const BYTE* rows, UINT start, UINT lines,
                    Surface& surface, bool mono) {
    const std::vector<COLORREF> colours = read_table(l, table);
    const LONG w = std::min<LONG>(l.width, surface.width());
    int done = 0;
    for (UINT i = 0; i < lines; ++i) {
        const DWORD r = start + i;
        if (r >= static_cast<DWORD>(l.height)) break;
        const int y = surface_row(l, r, surface.height());
        if (y < 0 || y >= surface.height()) continue;
        const BYTE* row = rows + static_cast<std::size_t>(i) * l.row_bytes;
        for (LONG x = 0; x < w; ++x) {
            const COLORREF c = pixel_of(row, x, l.bits, colours);
            surface.set(x, y, to_pixel(mono ? to_mono(c) : c));
        }
        ++done;
    }
    return done;
}

// The DIB of a whole layout decoded into a new top-down surface.
Surface decode_dib(const DibLayout& l, const BYTE* table, const BYTE* rows) {
    Surface s(l.width, l.height, 0);
    rows_to_surface(l, table, rows, 0, static_cast<UINT>(l.height), s, false);
    return s;
}

// The info (or core) header and the colour table that follows it.
const BYTE* table_of(const void* info, const DibLayout& l) { return static_cast<const BYTE*>(info) + l.header_size; }

bool check_info(const void* info, DibLayout& l) {
    return info && gdi_dib_check(info, DIB_MAX_INFO_SIZE, false, &l);
}

// StretchDIBits on a metafile DC. The record holds the DIB as one packed block, the header and
// colour table of info followed by the rows, so that the player hands it back to StretchDIBits; an
// operation without a source needs no DIB and is recorded as a pattern transfer.
int record_stretch_dib(MetafileRecorder& mf, HDC dc, int x, int y, int width, int height, int x_src, int y_src,
                       int width_src, int height_src, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DibLayout l{};
    if (usage != DIB_RGB_COLORS || !check_info(info, l)) return 0;
    if (!rop3_uses_source(rop)) return mf.blit(dc, x, y, width, height, 0, 0, 0, 0, 0, rop) ? l.height : 0;
    if (!bits) return 0;
    std::vector<BYTE> packed(static_cast<std::size_t>(l.bits_offset) + l.image_size);
    std::memcpy(packed.data(), info, l.bits_offset);
    std::memcpy(packed.data() + l.bits_offset, bits, l.image_size);
    return mf.stretch_dib(x, y, width, height, x_src, y_src, width_src, height_src, packed.data(), packed.size(),
                          usage, rop)
               ? l.height
               : 0;
}

}  // namespace

// ---- The check --------------------------------------------------------------------------------

bool gdi_dib_check(const void* dib, std::size_t size, bool rows_follow, DibLayout* out) {
    if (!dib || size < kCoreHeaderSize) return false;
    const BYTE* p = static_cast<const BYTE*>(dib);
    DibLayout l{};
    l.header_size = get32(p);
    WORD planes = 0;
    DWORD compression = BI_RGB, used = 0;
    long long width = 0, height = 0;
    if (l.header_size == kCoreHeaderSize) {
        width = get16(p + 4);
        height = get16(p + 6);
        planes = get16(p + 8);
        l.bits = get16(p + 10);
        l.entry_size = 3;
    } else {
        if (l.header_size < kInfoHeaderSize || l.header_size > kLargestHeaderSize || size < l.header_size) return false;
        width = static_cast<LONG>(get32(p + 4));
        height = static_cast<LONG>(get32(p + 8));
        planes = get16(p + 12);
        l.bits = get16(p + 14);
        compression = get32(p + 16);
        used = get32(p + 32);
        l.entry_size = 4;
    }
    if (planes != 1 || !valid_depth(l.bits) || compression != BI_RGB) return false;
    l.top_down = height < 0;
    height = height < 0 ? -height : height;
    if (width < 1 || width > kMaxBitmapSide || height < 1 || height > kMaxBitmapSide || width * height > kMaxBitmapPixels) return false;
    l.width = static_cast<LONG>(width);
    l.height = static_cast<LONG>(height);
    const DWORD most = l.bits <= 8 ? (1u << l.bits) : 256u;
    if (used > most) return false;
    l.colours = used ? used : l.bits <= 8 ? (1u << l.bits) : 0;
    l.table_size = l.colours * l.entry_size;
    l.bits_offset = l.header_size + l.table_size;
    if (l.bits_offset > size) return false;
    l.row_bytes = row_length(l.width, l.bits);
    const unsigned long long image = static_cast<unsigned long long>(l.row_bytes) * static_cast<unsigned long long>(l.height);
    if (image > 0xFFFFFFFFull) return false;
    l.image_size = static_cast<DWORD>(image);
    if (rows_follow && image > size - l.bits_offset) return false;
    if (out) *out = l;
    return true;
}

// ---- Inside the drawing core ------------------------------------------------------------------

Surface gdi::dib_to_surface(const void* packed_dib, const DibLayout& layout) {
    const BYTE* p = static_cast<const BYTE*>(packed_dib);
    return decode_dib(layout, p + layout.header_size, p + layout.bits_offset);
}

std::vector<std::uint8_t> gdi::dib_from_surface(const Surface& pixels, bool mono) {
    const WORD bits = mono ? 1 : 24;
    const LONG w = pixels.width(), h = pixels.height();
    const DWORD table = mono ? 2 * sizeof(RGBQUAD) : 0;
    const DWORD row = row_length(w, bits);
    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeaderSize;
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biCompression = BI_RGB;
    header.biSizeImage = row * static_cast<DWORD>(h);
    std::vector<std::uint8_t> out(kInfoHeaderSize + table + header.biSizeImage, 0);
    std::memcpy(out.data(), &header, sizeof header);
    if (mono) {
        const RGBQUAD white{0xFF, 0xFF, 0xFF, 0};
        std::memcpy(out.data() + kInfoHeaderSize + sizeof(RGBQUAD), &white, sizeof white);
    }
    auto index_of = [](COLORREF c) { return c != 0 ? 1u : 0u; };
    for (LONG y = 0; y < h; ++y) {
        BYTE* r = out.data() + kInfoHeaderSize + table + static_cast<std::size_t>(h - 1 - y) * row;
        for (LONG x = 0; x < w; ++x) write_pixel(r, x, bits, from_pixel(pixels.get(x, y)), index_of);
    }
    return out;
}

// ---- Win32 entry points -------------------------------------------------------------------------

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    DibLayout size{};
    if (!check_info(header, size) || usage != DIB_RGB_COLORS) return 0;
    DibLayout format{};
    if ((init & CBM_INIT) && (!bits || !check_info(info, format))) return 0;
    HBITMAP bitmap = 0;
    if (dc) {
        bitmap = CreateCompatibleBitmap(dc, size.width, size.height);
    } else {
        const DeviceCaps caps = display_caps();
        bitmap = CreateBitmap(size.width, size.height, static_cast<UINT>(caps.planes),
                              static_cast<UINT>(caps.bits_pixel), nullptr);
    }
    BitmapObj* bmp = find<BitmapObj>(bitmap);
    if (!bmp) return 0;
    if (init & CBM_INIT)
        rows_to_surface(format, table_of(info, format), static_cast<const BYTE*>(bits), 0,
                        static_cast<UINT>(format.height), bmp->surface, bmp->mono());
    return bitmap;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    DcObj* d = find_dc(dc);
    BitmapObj* bmp = find<BitmapObj>(bitmap);
    if (!d || !bmp || !info || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const bool core = h.biSize == kCoreHeaderSize;
    if (!bits && !core && h.biSize >= kInfoHeaderSize && h.biBitCount == 0) {
        // The format query: the bitmap's own size and depth.
        h.biWidth = bmp->surface.width();
        h.biHeight = bmp->surface.height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bmp->depth());
        h.biCompression = BI_RGB;
        h.biSizeImage = row_length(h.biWidth, h.biBitCount) * static_cast<DWORD>(h.biHeight);
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return 1;
    }
    DibLayout l{};
    if (!check_info(info, l)) return 0;
    const std::vector<COLORREF> table = table_for(d, l.bits, l.colours);
    BYTE* out_table = reinterpret_cast<BYTE*>(info) + l.header_size;
    for (DWORD i = 0; i < l.colours; ++i) {
        BYTE* e = out_table + static_cast<std::size_t>(i) * l.entry_size;
        e[0] = GetBValue(table[i]);
        e[1] = GetGValue(table[i]);
        e[2] = GetRValue(table[i]);
        if (l.entry_size == 4) e[3] = 0;
    }
    if (!core) h.biSizeImage = l.image_size;
    if (!bits) return 1;
    NearestIndex nearest(table);
    const Surface& s = bmp->surface;
    const LONG w = std::min<LONG>(l.width, s.width());
    int done = 0;
    for (UINT i = 0; i < lines; ++i) {
        const DWORD r = start + i;
        if (r >= static_cast<DWORD>(l.height)) break;
        BYTE* row = static_cast<BYTE*>(bits) + static_cast<std::size_t>(i) * l.row_bytes;
        std::memset(row, 0, l.row_bytes);
        const int y = surface_row(l, r, s.height());
        if (y >= 0 && y < s.height())
            for (LONG x = 0; x < w; ++x) write_pixel(row, x, l.bits, from_pixel(s.get(x, y)), nearest);
        ++done;
    }
    return done;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    BitmapObj* bmp = find<BitmapObj>(bitmap);
    DibLayout l{};
    if (!bmp || !bits || usage != DIB_RGB_COLORS || bitmap == default_bitmap() || !check_info(info, l)) return 0;
    return rows_to_surface(l, table_of(info, l), static_cast<const BYTE*>(bits), start, lines, bmp->surface,
                           bmp->mono());
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int x_src, int y_src, int width_src, int height_src,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    if (auto* mf = recording_metafile(dc))
        return record_stretch_dib(*mf, dc, x, y, width, height, x_src, y_src, width_src, height_src, bits, info, usage, rop);
    DcObj* d = find_dc(dc);
    DibLayout l{};
    if (!d || usage != DIB_RGB_COLORS || !check_info(info, l)) return 0;
    POINT d0 = to_device(d->state, {x, y}), d1 = to_device(d->state, {x + width, y + height});
    mirror_shift(d0, d1);
    if (!rop3_uses_source(rop)) return blit(*d, d0, d1, nullptr, rop) ? l.height : 0;
    if (!bits) return 0;
    if (width_src == 0 || height_src == 0) return l.height;
    const Surface picture = decode_dib(l, table_of(info, l), static_cast<const BYTE*>(bits));
    BlitSource src;
    src.surface = &picture;
    src.dib = true;
    // Source rows of a bottom-up DIB count from its bottom edge.
    const int top = l.top_down ? y_src : l.height - y_src - height_src;
    src.p0 = {x_src, top};
    src.p1 = {x_src + width_src, top + height_src};
    mirror_shift(src.p0, src.p1);
    return blit(*d, d0, d1, &src, rop) ? l.height : 0;
}

HBRUSH CreateDIBPatternBrushPt(const void* packed_dib, UINT usage) {
    DibLayout l{};
    if (!check_info(packed_dib, l) || usage != DIB_RGB_COLORS) return 0;
    const BYTE* p = static_cast<const BYTE*>(packed_dib);
    BrushObj b;
    b.style = BS_DIBPATTERN;
    b.pattern = std::make_shared<const Surface>(decode_dib(l, p + l.header_size, p + l.bits_offset));
    b.dib = std::make_shared<const std::vector<std::uint8_t>>(p, p + l.bits_offset + l.image_size);
    b.dib_usage = usage;
    return add_object(b);
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    const HRSRC found = FindResourceA(instance, name, RT_BITMAP);
    const void* data = found ? LockResource(LoadResource(instance, found)) : nullptr;
    DibLayout l{};
    if (!data || !gdi_dib_check(data, SizeofResource(instance, found), true, &l)) return 0;
    const BYTE* p = static_cast<const BYTE*>(data);
    return CreateDIBitmap(0, reinterpret_cast<const BITMAPINFOHEADER*>(p), CBM_INIT, p + l.bits_offset,
                          reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS);
}
