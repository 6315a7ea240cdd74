// The Windows metafile format, as the recorder writes it and the player reads it. Internal to
// platform/gdi.
//
// All values are little-endian 16-bit words. The header (9 words):
//   type (1 memory, 2 disk), header size in words (9), version (0x0300),
//   size of the whole metafile in words (32 bits, low word first),
//   number of object slots, size of the largest record in words (32 bits), number of members (0).
// Then the records, each: size in words (32 bits, the size and function words included), function
// (the low byte names the call, the high byte counts its fixed parameter words), parameters. The
// last record is META_EOF, 3 words. Parameters appear in the reverse order of the call's arguments
// (META_RECTANGLE: bottom, right, top, left); points are (x, y) pairs; colours are COLORREF values
// (low word first); texts are CP1252 bytes padded to an even length. Objects made by the create
// records take the lowest free slot; select and delete records name a slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi::wmf {

inline constexpr int kHeaderWords = 9;
inline constexpr int kHeaderBytes = 2 * kHeaderWords;
inline constexpr std::uint16_t kTypeMemory = 1;
inline constexpr std::uint16_t kTypeDisk = 2;
inline constexpr std::uint16_t kVersion = 0x0300;
inline constexpr int kRecordMinWords = 3;  // size and function

enum Function : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_RESIZEPALETTE = 0x0139,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_SETLAYOUT = 0x0149,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_SETMAPPERFLAGS = 0x0231,
    META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_ANIMATEPALETTE = 0x0436,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_ESCAPE = 0x0626,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

// The font record: five 16-bit values (height, width, escapement, orientation, weight), eight
// bytes (italic, underline, strike-out, charset, output and clip precision, quality, pitch and
// family) and the face name in 32 bytes.
inline constexpr int kFontRecordBytes = 10 + 8 + 32;

// The region of META_CREATEREGION, in words: next in chain (0), object type (6), object count (32
// bits, 0), size of the region object in bytes, number of scans, the most left-right pairs of a
// scan, the bounding box (left, top, right, bottom), then the scans. A scan: the number of x
// values (two per left-right pair), top, bottom, the pairs, and the number of x values again.
inline constexpr std::uint16_t kRegionObjectType = 6;
inline constexpr std::size_t kRegionHeaderWords = 11;
inline constexpr std::size_t kScanFixedWords = 4;

// One record's parameter words, little-endian. Callers check the count before they read.
struct RecordParams {
    const std::uint8_t* bytes;
    std::size_t words;
    std::uint16_t u(std::size_t i) const { return static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8); }
    int s(std::size_t i) const { return static_cast<std::int16_t>(u(i)); }
    std::uint32_t dw(std::size_t i) const { return u(i) | static_cast<std::uint32_t>(u(i + 1)) << 16; }
    const std::uint8_t* at(std::size_t i) const { return bytes + 2 * i; }
    std::size_t bytes_from(std::size_t i) const { return i < words ? 2 * (words - i) : 0; }
};

// The call a META_TEXTOUT or META_EXTTEXTOUT record stands for.
struct TextRecord {
    int x = 0, y = 0;
    unsigned options = 0;
    bool has_rect = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    const char* text = nullptr;
    std::size_t length = 0;
    std::vector<int> dx;  // empty when the record has no advances
};
// False when the record is too short for what it says it holds.
bool read_text_out(const RecordParams& p, TextRecord& out);
bool read_ext_text_out(const RecordParams& p, TextRecord& out);

}  // namespace gdi::wmf
