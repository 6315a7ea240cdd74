// DIB headers, the conversions between bitmaps and packed DIBs, and .BMP files (bitmap.h).
//
// A .BMP file is the 14-byte file header ("BM", file size, two reserved words, offset of the rows)
// followed by the packed DIB: info or core header, colour table, rows. The reader takes everything
// after the file header as the packed DIB and checks it before making a bitmap of it.
#include <cstring>
#include <vector>

#include "framework/base/file.h"
#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/waitcursor.h"
#include "framework/draw/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

constexpr WORD kPaletteVersion = 0x300;

// The layout of a header alone (the colour table may follow; the rows are elsewhere).
bool header_layout(const void* header, DibLayout* out) {
    // A bare header comes without a block size, so a fixed limit bounds the check here, where
    // LockedDib passes the real size of its block. A null header fails before the check runs.
    return header && gdi_dib_check(header, DIB_MAX_INFO_SIZE, false, out);
}

// Rounds up to the next of the depths 1, 4, 8 and 24: 5 bits become 8 and 16 become 24. Anything
// above 24 also becomes 24, so a 32-bit bitmap is described as 24-bit.
constexpr WORD round_depth(int bits) { return bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24; }

// A packed DIB locked for reading, with its layout once it passed the check.
class LockedDib {
public:
    // bytes_ stays set only when both the lock and the check succeeded, so ok() answers for both.
    explicit LockedDib(PackedDib dib) : dib_(dib) {
        if (!dib_) return;
        bytes_ = static_cast<const BYTE*>(GlobalLock(dib_));
        if (bytes_ && !gdi_dib_check(bytes_, GlobalSize(dib_), true, &layout_)) {
            // The lock is given back at once and bytes_ cleared; otherwise the destructor would
            // unlock the block a second time.
            GlobalUnlock(dib_);
            bytes_ = nullptr;
        }
    }
    ~LockedDib() {
        if (bytes_) GlobalUnlock(dib_);
    }
    // A copy would unlock the same block twice.
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;

    bool ok() const { return bytes_ != nullptr; }
    const DibLayout& layout() const { return layout_; }
    const BYTE* bytes() const { return bytes_; }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes_); }

private:
    // Not owned: the destructor unlocks the block but does not free it, which stays with the
    // caller.
    PackedDib dib_;
    const BYTE* bytes_ = nullptr;
    DibLayout layout_{};
};

// A screen DC with a palette selected and realised, both given back at the end.
class ScreenWithPalette {
public:
    // A null palette leaves the DC with the palette it came with, and old_ then stays 0. Callers
    // must test dc(), as GetDC can fail.
    explicit ScreenWithPalette(HPALETTE palette) : dc_(GetDC(0)) {
        if (dc_ && palette) {
            old_ = SelectPalette(dc_, palette, FALSE);
            RealizePalette(dc_);
        }
    }
    ~ScreenWithPalette() {
        if (!dc_) return;
        // The old palette goes back before the DC is released. This also frees the caller's
        // palette from the DC, so that bmp_file_load can delete it once dib_to_bitmap has
        // returned.
        if (old_) SelectPalette(dc_, old_, FALSE);
        ReleaseDC(0, dc_);
    }
    ScreenWithPalette(const ScreenWithPalette&) = delete;
    ScreenWithPalette& operator=(const ScreenWithPalette&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HPALETTE old_ = 0;
};

}  // namespace

// ---- DIB headers ----

int dib_color_count(const void* header) {
    // 0 stands both for a header that fails the check and for a DIB without a colour table.
    DibLayout l{};
    return header_layout(header, &l) ? static_cast<int>(l.colours) : 0;
}

int dib_color_table_size(const void* header) {
    DibLayout l{};
    return header_layout(header, &l) ? static_cast<int>(l.table_size) : 0;
}

// Only the header is checked, so the pointer is of use only where the rows follow the header and
// colour table in the same memory, as in a packed DIB.
const BYTE* dib_bits(const void* header) {
    DibLayout l{};
    return header_layout(header, &l) ? static_cast<const BYTE*>(header) + l.bits_offset : nullptr;
}

int dib_width(const void* header) {
    DibLayout l{};
    return header_layout(header, &l) ? l.width : 0;
}

// The layout keeps the row order apart from the height; the sign is put back here, so a top-down
// DIB of 20 rows answers -20.
int dib_height(const void* header) {
    DibLayout l{};
    return header_layout(header, &l) ? (l.top_down ? -l.height : l.height) : 0;
}

// Fills an uncompressed info header and answers the image size in bytes. The depth is rounded by
// round_depth first, so the size is that of the rounded depth, and biHeight keeps the sign it was
// given.
DWORD dib_init_header(BITMAPINFOHEADER* out, int width, int height, int bits_per_pixel) {
    if (!out) return 0;
    *out = BITMAPINFOHEADER{};
    out->biSize = sizeof(BITMAPINFOHEADER);
    out->biWidth = width;
    out->biHeight = height;
    out->biPlanes = 1;
    out->biBitCount = round_depth(bits_per_pixel);
    out->biCompression = BI_RGB;
    // Rows are padded to whole 32-bit units. Width 10 at 24 bits is 240 bits; 240 + 31 = 271,
    // masked to 256, gives 32 bytes. The product is formed in 64 bits so that a large width does
    // not overflow an int.
    const DWORD row = static_cast<DWORD>(((static_cast<long long>(width) * out->biBitCount + 31) & ~31ll) / 8);
    // A negative height counts by its absolute value: 5 rows of 32 bytes make 160, whichever way
    // up they are stored.
    out->biSizeImage = static_cast<DWORD>(height < 0 ? -height : height) * row;
    return out->biSizeImage;
}

// ---- Conversions ----

HPALETTE dib_create_palette(PackedDib dib) {
    const LockedDib locked(dib);
    // A DIB without a colour table has no palette to make. The null answer is no error to
    // bmp_file_load, which goes on to convert without a palette.
    if (!locked.ok() || locked.layout().colours == 0) return 0;
    const DibLayout& l = locked.layout();
    // LOGPALETTE already contains one entry, so this leaves room for one more than is needed.
    // CreatePalette copies the entries, and the buffer can go when the function returns.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + l.colours * sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(storage.data());
    pal->palVersion = kPaletteVersion;
    pal->palNumEntries = static_cast<WORD>(l.colours);
    const BYTE* table = locked.bytes() + l.header_size;
    for (DWORD i = 0; i < l.colours; ++i) {
        // Table entries hold blue, green, red, while PALETTEENTRY starts with red, hence the
        // reversed indexes. Stepping by entry_size serves both the three-byte entries of core
        // headers and the four-byte ones of info headers.
        const BYTE* e = table + i * l.entry_size;
        pal->palPalEntry[i] = PALETTEENTRY{e[2], e[1], e[0], 0};
    }
    return CreatePalette(pal);
}

// Makes a device-dependent bitmap for the screen, with the palette realised while the rows are
// converted. The caller owns the bitmap and still owns the DIB.
HBITMAP dib_to_bitmap(PackedDib dib, HPALETTE palette) {
    const LockedDib locked(dib);
    if (!locked.ok()) return 0;
    const ScreenWithPalette screen(palette);
    if (!screen.dc()) return 0;
    return CreateDIBitmap(screen.dc(), &locked.info()->bmiHeader, CBM_INIT, locked.bytes() + locked.layout().bits_offset,
                          locked.info(), DIB_RGB_COLORS);
}

// Works in two passes over one block: GetDIBits first fills in the format behind a header-sized
// block, then the block is grown and the rows are fetched. The caller owns the block answered.
PackedDib dib_from_bitmap(HBITMAP bitmap, HPALETTE palette) {
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return 0;
    if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    BITMAPINFOHEADER header{};
    // Planes times bits gives the true depth: 4 planes of 1 bit make a 4-bit DIB.
    dib_init_header(&header, bm.bmWidth, bm.bmHeight, bm.bmPlanes * bm.bmBitsPixel);
    // Cleared so that the test after the first pass can tell whether GetDIBits supplied a size; if
    // it did not, the layout's own size is used.
    header.biSizeImage = 0;
    DibLayout l{};
    if (!header_layout(&header, &l)) return 0;
    // Room for the header and colour table only; the rows start at bits_offset, just past the end
    // of this block.
    PackedDib dib = gmem_alloc(l.bits_offset);
    if (!dib) return 0;
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(dib));
    if (!info) {
        gmem_free(dib);
        return 0;
    }
    info->bmiHeader = header;
    const ScreenWithPalette screen(palette);
    // The format first (rows not fetched): the colour table and the image size.
    const bool described = screen.dc() && GetDIBits(screen.dc(), bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr,
                                                   info, DIB_RGB_COLORS);
    // Copied out while the block is still locked, because the size is needed after the unlock and
    // growing the block may move it.
    header = info->bmiHeader;
    GlobalUnlock(dib);
    if (!described) {
        gmem_free(dib);
        return 0;
    }
    if (header.biSizeImage == 0) header.biSizeImage = l.image_size;
    const HGLOBAL grown = gmem_realloc(dib, l.bits_offset + header.biSizeImage);
    if (!grown) {
        gmem_free(dib);
        return 0;
    }
    dib = grown;
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(dib));
    // GetDIBits answers the number of rows copied. A failed lock counts as 0 rows and so ends in
    // the same failure path as a short fetch.
    const int rows = bytes ? GetDIBits(screen.dc(), bitmap, 0, static_cast<UINT>(bm.bmHeight), bytes + l.bits_offset,
                                       reinterpret_cast<BITMAPINFO*>(bytes), DIB_RGB_COLORS)
                           : 0;
    if (bytes) GlobalUnlock(dib);
    // A failed fetch gives no DIB; its block goes with it.
    if (rows != bm.bmHeight) {
        gmem_free(dib);
        return 0;
    }
    return dib;
}

// ---- Files ----

HBITMAP bmp_file_load(HWND owner, const char* path, HPALETTE* out_palette) {
    // Cleared first, so that each early return leaves the caller a null palette.
    if (out_palette) *out_palette = 0;
    // The length test keeps the copy below within its buffer, terminator included.
    if (!path || !path[0] || std::strlen(path) >= PATH_BUF_SIZE) return 0;
    const WaitCursor wait;
    char name[PATH_BUF_SIZE];
    std::strcpy(name, path);
    const FileHandle file = file_open(owner, name, FM_READ | FM_BINARY);
    if (!file) return 0;
    BYTE header[BMP_FILE_HEADER_SIZE];
    const std::uint64_t size = file_size(file);
    PackedDib dib = 0;
    // The file must be longer than its 14-byte header, and the remainder must fit the DWORD size
    // of the block. A file of 1078 bytes leaves a packed DIB of 1064.
    if (size > BMP_FILE_HEADER_SIZE && size - BMP_FILE_HEADER_SIZE <= 0xFFFFFFFFull &&
        file_read(file, header, BMP_FILE_HEADER_SIZE) == BMP_FILE_HEADER_SIZE && header[0] == 'B' && header[1] == 'M') {
        const DWORD rest = static_cast<DWORD>(size - BMP_FILE_HEADER_SIZE);
        dib = gmem_alloc(rest);
        void* p = dib ? GlobalLock(dib) : nullptr;
        const bool read = p && file_read(file, p, rest) == rest;
        if (p) GlobalUnlock(dib);
        // A short read drops the block, so a partly filled DIB never reaches the conversion.
        if (!read && dib) {
            gmem_free(dib);
            dib = 0;
        }
    }
    file_close(file);
    if (!dib) return 0;
    // Both calls lock and check the DIB themselves; a file with a bad header therefore ends here
    // as a null bitmap.
    const HPALETTE palette = dib_create_palette(dib);
    const HBITMAP bitmap = dib_to_bitmap(dib, palette);
    gmem_free(dib);
    // The palette passes to the caller only together with a bitmap and only when it was asked for.
    // Otherwise nobody else would hold it, so it is deleted here.
    if (!bitmap || !out_palette) {
        if (palette) DeleteObject(palette);
    } else {
        *out_palette = palette;
    }
    return bitmap;
}

int bmp_file_header(BYTE out[BMP_FILE_HEADER_SIZE], PackedDib dib) { return bmp_file_header_bytes(out, dib); }

int bmp_file_save(HWND owner, const char* path, HBITMAP bitmap, HPALETTE palette) {
    if (!path || !path[0] || !bitmap || std::strlen(path) >= PATH_BUF_SIZE) return 0;
    const WaitCursor wait;
    // The bitmap is converted before the file is made, so that a failed conversion leaves an
    // existing file as it was.
    const PackedDib dib = dib_from_bitmap(bitmap, palette);
    BYTE header[BMP_FILE_HEADER_SIZE];
    if (!dib || !bmp_file_header_bytes(header, dib)) {
        if (dib) gmem_free(dib);
        return 0;
    }
    char name[PATH_BUF_SIZE];
    std::strcpy(name, path);
    int written = 0;
    if (const FileHandle file = file_open(owner, name, FM_CREATE | FM_BINARY)) {
        const void* bytes = GlobalLock(dib);
        // The chain stops at the first failure, so the answer is 1 only when the lock and both
        // writes succeeded.
        written = bytes && file_write(file, header, BMP_FILE_HEADER_SIZE) && file_write(file, bytes, GlobalSize(dib));
        if (bytes) GlobalUnlock(dib);
        file_close(file);
    }
    gmem_free(dib);
    return written;
}
