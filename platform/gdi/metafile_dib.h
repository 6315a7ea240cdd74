// Device-independent bitmaps inside metafile records: the check every embedded DIB passes before
// it is drawn, its decoding into a raster, and the encoding of captured pixels. Internal to
// platform/gdi.
//
// A packed DIB is an info header (12-byte core header or a header of at least 40 bytes), its colour
// table (3 bytes per entry after a core header, 4 after a longer one; for 1, 4 and 8 bits per pixel
// the colours-used field or else 2^bits entries) and its rows, bottom-up unless the height is
// negative, each padded to 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/surface.h"

namespace gdi {

struct DibLayout {
    int width = 0, height = 0;  // height > 0
    bool top_down = false;
    int bits = 0;
    std::size_t header = 0;  // bytes of the info header
    std::size_t table_entries = 0, entry_bytes = 4;
    std::size_t row_bytes = 0;
    std::size_t bits_offset = 0;  // of the first row, from the start of the DIB
};

// The DIB's layout when it passes the check: one plane; 1, 4, 8, 16, 24 or 32 bits per pixel;
// uncompressed; at most 2^bits colours; sides of 1 to 32767 pixels and at most 64 M pixels; the
// header, the colour table and every row inside the size given.
std::optional<DibLayout> dib_check(const std::uint8_t* dib, std::size_t size);
// The pixels of a checked DIB, top row first.
Surface dib_decode(const std::uint8_t* dib, const DibLayout& layout);
// A 24-bit packed DIB of the pixels (40-byte header, bottom-up rows).
std::vector<std::uint8_t> dib_encode(const Surface& pixels);

}  // namespace gdi
