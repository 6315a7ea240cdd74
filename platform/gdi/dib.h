// Device-independent bitmaps (DIBs) of the drawing core, in the Win32 style: the header records,
// the conversions between DIBs and bitmaps, drawing a DIB, DIB pattern brushes and bitmaps of the
// program's resources.
//
// A DIB is a header (BITMAPINFOHEADER of 40 bytes or more, or the 12-byte BITMAPCOREHEADER), a
// colour table (RGBQUAD after an info header, RGBTRIPLE after a core header) and the pixel rows.
// Rows are padded to 32 bits; a positive height stores the bottom row first, a negative height
// (info headers only) the top row first. 1, 4 and 8 bits per pixel index the colour table, 16 bits
// are 5-5-5 (blue in the low bits), 24 bits blue-green-red, 32 bits blue-green-red-unused. Only
// uncompressed DIBs (BI_RGB) and DIB_RGB_COLORS are served.
//
// Every DIB that comes from outside (a file, a field of a model file, the clipboard, a resource) is
// checked by gdi_dib_check before any of it is read; the entry points below run the same check on
// the headers they are given and refuse what fails it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;  // "BM"
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];  // as many entries as the header says
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;

// ---- The check ----------------------------------------------------------------------------

// What the check found out about a DIB.
struct DibLayout {
    DWORD header_size;  // 12, or 40 to 124
    LONG width;         // 1 to 32767
    LONG height;        // 1 to 32767 (the absolute value of the header's)
    bool top_down;      // the header's height was negative
    WORD bits;          // 1, 4, 8, 16, 24 or 32
    DWORD colours;      // colour-table entries
    DWORD entry_size;   // 3 after a core header, else 4
    DWORD table_size;   // colours x entry_size
    DWORD row_bytes;    // ((width x bits + 31) & ~31) / 8
    DWORD image_size;   // row_bytes x height
    DWORD bits_offset;  // header_size + table_size: where the rows of a packed DIB start
};

// The largest header and colour table a DIB can have (a 124-byte header and 256 entries).
constexpr std::size_t DIB_MAX_INFO_SIZE = 124 + 256 * 4;

// Checks a DIB held in `size` bytes from `dib`: a header of 12 or 40 to 124 bytes, one plane,
// 1/4/8/16/24/32 bits, no compression, a colour count within 2^bits (256 at most), sides of 1 to
// 32767 pixels and 64 M pixels at most, and the header and colour table inside the bytes. When
// `rows_follow` is set (a packed DIB) every row must lie inside the bytes too. Nothing outside the
// bytes is read. The colour count is the header's colours-used field when it is set (info headers),
// else 2, 16 or 256 for 1, 4 or 8 bits and none for other depths. False when anything fails.
bool gdi_dib_check(const void* dib, std::size_t size, bool rows_follow, DibLayout* out);

// ---- Inside the drawing core --------------------------------------------------------------

namespace gdi {

class Surface;

// The pixels of a packed DIB that passed gdi_dib_check with its rows, top row first.
Surface dib_to_surface(const void* packed_dib, const DibLayout& layout);
// A packed DIB of the pixels (40-byte header, bottom-up rows): 24 bits, or with `mono` 1 bit with
// a black and a white entry, every pixel that is not black taking the white one.
std::vector<std::uint8_t> dib_from_surface(const Surface& pixels, bool mono);

}  // namespace gdi

// ---- Win32 entry points -------------------------------------------------------------------

// A bitmap compatible with the DC (null: the display), of the header's size; with CBM_INIT its
// pixels are set from the rows and the colour table of info. 0 when the header fails the check.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Reads rows of the bitmap as a DIB of the format info describes, starting at row `start` counted
// from the bottom (bottom-up DIBs) or the top (top-down), `lines` rows; fills in the colour table
// (1 bit: black and white; 4 bits: the 16 standard colours; 8 bits: the DC's palette when one is
// selected, else the default 256) and biSizeImage. Answers the rows copied. Without bits: a header
// whose bit count is 0 is filled in from the bitmap (size, planes 1, its depth, BI_RGB, image size;
// no colour table), otherwise the image size and the colour table are filled in; the answer is
// then 1. 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
// Sets rows of the bitmap from a DIB (rows counted as for GetDIBits); the rows set, 0 on failure.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
// Draws the source rectangle of a DIB (x_src, y_src from the bottom-left corner of a bottom-up DIB,
// from the top-left of a top-down one) stretched over the destination rectangle with the ternary
// raster operation and the DC's stretch mode. Answers the number of rows of the DIB, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int x_src, int y_src, int width_src,
                  int height_src, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
// A pattern brush of a packed DIB (header, colour table, rows); the pattern keeps the DIB's own
// colours. The brush keeps a copy. 0 when the DIB fails the check.
HBRUSH CreateDIBPatternBrushPt(const void* packed_dib, UINT usage);
// A bitmap (compatible with the display) of a BITMAP resource of the program (a packed DIB, as the
// resource compiler stores it), by name or MAKEINTRESOURCE number; 0 when missing or malformed.
// The instance is the program's, or 0 for it as in the layer's other resource calls (there are no
// system bitmaps).
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
#define LoadBitmap LoadBitmapA
