// Bitmaps in three forms and the conversions between them: device-dependent bitmaps (handles) that
// are drawn, packed DIBs (picfield.h: one global block holding header, colour table and rows) that
// are stored and exchanged, and .BMP files (the 14-byte file header of picfield.h, then the packed
// DIB). Also the reference-counted cache of bitmaps from the program's resources.
//
// Every packed DIB is checked (gdi_dib_check, platform/gdi/dib.h) before a bitmap is made of it, so
// that a DIB from a file, a model file or the clipboard is refused rather than read past. The
// framework makes only 40-byte info headers with uncompressed rows; it reads core headers too.
//
// Every operation answers 0 or null for a null argument or a failed system call and shows nothing
// itself; the file operations show the file-opening messages (file.h).
#pragma once

#include "framework/draw/picfield.h"
#include "framework/draw/rect.h"
#include "platform/gdi/dib.h"
#include "platform/types.h"

struct Viewport;

// ---- Resource bitmap cache ----

// Longest resource name the cache keeps (the entry holds 24 characters with the terminator).
inline constexpr int BMP_CACHE_NAME_MAX = 23;

struct BitmapCacheEntry {
    char name[BMP_CACHE_NAME_MAX + 1];
    HBITMAP bitmap;
    std::uint16_t count;
};

// The cached bitmap of that exact name (case-sensitive) with one more reference, or the resource
// loaded and cached with one reference (a name starting with a decimal digit is the number it
// spells); null when the resource is missing or its name is too long to be cached.
HBITMAP bmp_cache_get(const char* name);
// bmp_cache_get with the number written in decimal.
HBITMAP bmp_cache_get_id(int id);
// One reference less; the bitmap is deleted with its last one, and the cache with its last entry.
// 1 (also for bitmaps that are not cached), 0 for a null handle.
int bmp_cache_release(HBITMAP bitmap);
// Deletes every cached bitmap and the cache. 1.
int bmp_cache_free_all();
// Tests: the number of cached entries and the count of a name's entry (0 when not cached).
int bmp_cache_size();
int bmp_cache_count(const char* name);

// ---- Drawing and sizing ----

// Draws the bitmap into the device rectangle of the DC: stretched over it, or centred on it and
// cut to the clip rectangle (the device rectangle when null). The memory DC is made compatible
// with the target or, when screen_compatible is set (printers), with the window's DC. With a
// palette, it is selected and realised in both DCs while drawing.
void bmp_draw(HWND window, HDC dc, HBITMAP bitmap, HPALETTE palette, const Rect* device, const Rect* clip,
              int stretch, int screen_compatible);
// Installs bmp_draw as the drawing contexts' bitmap service (dc.h), keeping their other services.
void bmp_install_draw_service();
// Sets the rectangle's width and height about its centre to the bitmap's size in model units. 1.
int bmp_size_rect(const Viewport* viewport, HBITMAP bitmap, Rect* rect);
// A new bitmap compatible with the window's DC holding a copy of the picture.
HBITMAP bmp_copy(HWND window, HBITMAP bitmap);

// ---- DIB headers (a locked header; a header that fails the check answers 0 or null) ----

// Colour-table entries: the colours-used field of an info header when set, else 2, 16 or 256 for
// 1, 4 or 8 bits and none for other depths.
int dib_color_count(const void* header);
// The colour table's size in bytes: entries x 4 after an info header, x 3 after a core header.
int dib_color_table_size(const void* header);
// The address of the rows: header + header size + colour table size.
const BYTE* dib_bits(const void* header);
int dib_width(const void* header);
int dib_height(const void* header);
// A 40-byte header: 1 plane, the bit count rounded up to 1, 4, 8 or 24, no compression, image size
// = height x row length, all other fields 0. Answers the image size.
DWORD dib_init_header(BITMAPINFOHEADER* out, int width, int height, int bits_per_pixel);

// ---- Conversions ----

// A logical palette (version 0x300) of the DIB's colour table; null when it has none.
HPALETTE dib_create_palette(PackedDib dib);
// A bitmap of the DIB made on a screen DC (the palette selected and realised meanwhile).
HBITMAP dib_to_bitmap(PackedDib dib, HPALETTE palette);
// A packed DIB of the bitmap (bits per pixel of the bitmap rounded up to 1, 4, 8 or 24), its colour
// table taken through the palette (the default palette when null).
PackedDib dib_from_bitmap(HBITMAP bitmap, HPALETTE palette);

// ---- Files ----

// Reads a .BMP file ("BM", then the packed DIB) with the wait cursor shown; the palette of its
// colour table goes to out_palette (deleted when out_palette is null). Null for a null or empty
// path and on any failure (the file-opening messages of file.h; none of its own).
HBITMAP bmp_file_load(HWND owner, const char* path, HPALETTE* out_palette);
// The 14-byte file header of the DIB (picfield.h).
int bmp_file_header(BYTE out[BMP_FILE_HEADER_SIZE], PackedDib dib);
// Writes the bitmap as a .BMP file with the wait cursor shown. 1 when written.
int bmp_file_save(HWND owner, const char* path, HBITMAP bitmap, HPALETTE palette);
