// Device-independent bitmaps inside metafile records (see metafile_dib.h).
#include "platform/gdi/metafile_dib.h"

namespace gdi {

namespace {

// Validates packed DIB bytes, expands them into a raster of 0x00RRGGBB pixels and packs a raster
// back into a DIB. dib_check does all the bounds checking and returns the offsets and strides as a
// DibLayout. dib_decode indexes by that layout without looking at a size, so it needs the same,
// unchanged bytes that dib_check accepted. dib_encode stands apart and writes the one form that
// needs no colour table. The functions share no state.
constexpr std::size_t kCoreHeader = 12;
constexpr std::size_t kInfoHeader = 40;
constexpr int kMaxSide = 32767;
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;
constexpr std::uint32_t kBiRgb = 0;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The casts
// come before the shifts because a byte of 0x80 or more shifted by 24 would not fit an int.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

}  // namespace

std::optional<DibLayout> dib_check(const std::uint8_t* dib, std::size_t size) {
    if (!dib || size < 4) return std::nullopt;
    DibLayout l;
    l.header = u32(dib);
    // Wider than the 32-bit fields, so that negating a height of -2^31 below cannot overflow.
    long long width = 0, height = 0;
    int planes = 0;
    // A core header has neither field, so these defaults stand: uncompressed, with a full table.
    std::uint32_t compression = kBiRgb, used = 0;
    if (l.header == kCoreHeader) {
        if (size < kCoreHeader) return std::nullopt;
        width = u16(dib + 4);
        height = static_cast<std::int16_t>(u16(dib + 6));
        planes = u16(dib + 8);
        l.bits = u16(dib + 10);
        l.entry_bytes = 3;
    } else {
        if (l.header < kInfoHeader || l.header > size) return std::nullopt;
        width = static_cast<std::int32_t>(u32(dib + 4));
        height = static_cast<std::int32_t>(u32(dib + 8));
        planes = u16(dib + 12);
        l.bits = u16(dib + 14);
        compression = u32(dib + 16);
        used = u32(dib + 32);
    }
    if (planes != 1 || compression != kBiRgb) return std::nullopt;
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32) return std::nullopt;
    l.top_down = height < 0;
    if (height < 0) height = -height;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return std::nullopt;
    // The side limits alone would admit 32767 x 32767, over a thousand million pixels.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels) return std::nullopt;
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(height);
    // Depths above 8 may carry a table (for palette devices); it is skipped, not used.
    const std::uint64_t limit = l.bits <= 16 ? (1ull << l.bits) : (1ull << 16);
    if (used > limit) return std::nullopt;
    l.table_entries = used != 0 ? used : (l.bits <= 8 ? (1u << l.bits) : 0);
    // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, 16 bytes.
    l.row_bytes = ((static_cast<std::size_t>(l.width) * l.bits + 31) / 32) * 4;
    l.bits_offset = l.header + l.table_entries * l.entry_bytes;
    // Must come before the next test, whose unsigned subtraction would wrap.
    if (l.bits_offset > size) return std::nullopt;
    // Dividing avoids the overflow a product of rows and bytes could have. row_bytes is at least 4
    // because width is at least 1.
    if ((size - l.bits_offset) / l.row_bytes < static_cast<std::size_t>(l.height)) return std::nullopt;
    return l;
}

Surface dib_decode(const std::uint8_t* dib, const DibLayout& l) {
    Surface out(l.width, l.height, 0);
    const std::uint8_t* table = dib + l.header;
    auto entry = [&](std::size_t index) -> std::uint32_t {
        // A table may be shorter than the depth allows: with 2 entries at 8 bits, pixel value 5
        // passes the check and is drawn black.
        if (index >= l.table_entries) return 0;
        const std::uint8_t* e = table + index * l.entry_bytes;
        return rgb(e[2], e[1], e[0]);
    };
    for (int r = 0; r < l.height; ++r) {
        const std::uint8_t* row = dib + l.bits_offset + static_cast<std::size_t>(r) * l.row_bytes;
        // Of 3 bottom-up rows, stored row 0 lands on y = 2.
        const int y = l.top_down ? r : l.height - 1 - r;
        std::uint32_t* px = out.row(y);
        for (int x = 0; x < l.width; ++x) {
            switch (l.bits) {
                // The leftmost pixel is the highest bit: x = 9 reads bit 6 of row[1].
                case 1: px[x] = entry((row[x / 8] >> (7 - x % 8)) & 1); break;
                case 4: px[x] = entry((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
                case 8: px[x] = entry(row[x]); break;
                case 16: {
                    const std::uint16_t v = u16(row + 2 * x);
                    // Repeating the top bits in the low ones stretches 0..31 over 0..255: 31 gives
                    // 248 | 7 = 255, 16 gives 128 | 4 = 132.
                    const auto five = [](unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
                    px[x] = rgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
                    break;
                }
                case 24: px[x] = rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
                default: px[x] = rgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> dib_encode(const Surface& pixels) {
    const int w = pixels.width(), h = pixels.height();
    const std::size_t row_bytes = ((static_cast<std::size_t>(w) * 24 + 31) / 32) * 4;
    // The zero fill supplies the fields not written below, among them compression and colours
    // used, and the row padding. With no colours used at 24 bits, the rows start right after the
    // header.
    std::vector<std::uint8_t> out(kInfoHeader + row_bytes * static_cast<std::size_t>(h), 0);
    std::uint8_t* p = out.data();
    put32(p, kInfoHeader);
    put32(p + 4, static_cast<std::uint32_t>(w));
    put32(p + 8, static_cast<std::uint32_t>(h));
    put16(p + 12, 1);
    put16(p + 14, 24);
    put32(p + 20, static_cast<std::uint32_t>(row_bytes * static_cast<std::size_t>(h)));
    for (int y = 0; y < h; ++y) {
        // The positive height written above means bottom-up, so y = 0 goes into the last stored
        // row.
        std::uint8_t* row = p + kInfoHeader + static_cast<std::size_t>(h - 1 - y) * row_bytes;
        const std::uint32_t* src = pixels.row(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(src[x]);
            row[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(src[x] >> 16);
        }
    }
    return out;
}

}  // namespace gdi
