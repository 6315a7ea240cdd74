// Picture fields of the PDM text table format (see picfield.h).
#include "framework/draw/picfield.h"

#include <algorithm>
#include <cstring>

#include "framework/base/mem.h"
#include "framework/base/stream.h"
#include "framework/base/str.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr int kBmpHeaderLineMax = 256;  // the header line of a BMP field: 255 characters at most
constexpr int kWmfHeaderLineMax = 128;  // the header line of a PIC field: 127 characters at most

DWORD get32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}
WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
void put32(BYTE* p, DWORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}
void put16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

// Writes the header bytes as one line of hex digits followed by "\" and CR LF.
int write_header_line(Stream* stream, const BYTE* header, int size) {
    char line[2 * WMF_PLACEABLE_HEADER_SIZE + 2];
    const int n = str_bytes_to_hex(line, header, size);
    line[n] = '\\';
    line[n + 1] = '\0';
    return stream_write_line(line, stream, false, true);
}

// Reads a header line (a trailing "\" removed) and decodes its digit pairs into out; the number of
// bytes decoded (at most size). A lone digit at the end of the line is not a byte. A line longer
// than its room is cut and its rest passed over: handed on, the rest would be read as the first
// line of the hex run, putting its digits before the picture's bytes or, without a "\", ending
// the run there and leaving the picture's lines to be read as the next values.
int read_header_line(Stream* stream, int line_max, BYTE* out, int size) {
    char line[kBmpHeaderLineMax];
    int n = stream_read_line_cut(stream, line, line_max, false);
    if (n > 0 && line[n - 1] == '\\') line[--n] = '\0';
    const int digits = std::min(n & ~1, 2 * size);
    return str_hex_to_bytes(out, line, digits);
}

}  // namespace

// ---- Headers ----

int bmp_file_header_bytes(BYTE out[BMP_FILE_HEADER_SIZE], PackedDib dib) {
    if (out == nullptr || dib == 0) return 0;
    const DWORD block_size = GlobalSize(dib);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(dib));
    if (p == nullptr) return 0;
    DibLayout layout{};
    const bool sound = gdi_dib_check(p, block_size, true, &layout);
    GlobalUnlock(dib);
    if (!sound) return 0;
    std::memset(out, 0, BMP_FILE_HEADER_SIZE);
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, block_size + BMP_FILE_HEADER_SIZE);
    put32(out + 10, BMP_FILE_HEADER_SIZE + layout.bits_offset);
    return 1;
}

WORD wmf_placeable_checksum(const BYTE header[WMF_PLACEABLE_HEADER_SIZE]) {
    WORD sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= get16(header + 2 * i);
    return sum;
}

void wmf_placeable_header(BYTE out[WMF_PLACEABLE_HEADER_SIZE], LONG width, LONG height) {
    std::memset(out, 0, WMF_PLACEABLE_HEADER_SIZE);
    const auto to_units = [](LONG size) {
        return static_cast<LONG>(static_cast<double>(size) * WMF_UNITS_PER_INCH / 2540.0 + 0.5);
    };
    put32(out, WMF_PLACEABLE_KEY);
    // handle 0, left 0, top 0
    put16(out + 10, static_cast<WORD>(to_units(width)));
    put16(out + 12, static_cast<WORD>(to_units(height)));
    put16(out + 14, WMF_UNITS_PER_INCH);
    // reserved 0
    put16(out + 20, wmf_placeable_checksum(out));
}

int wmf_placeable_size(const BYTE header[WMF_PLACEABLE_HEADER_SIZE], LONG* width, LONG* height) {
    if (header == nullptr || get32(header) != WMF_PLACEABLE_KEY) return 0;
    return wmf_placeable_extent(header, width, height);
}

int wmf_placeable_extent(const BYTE header[WMF_PLACEABLE_HEADER_SIZE], LONG* width, LONG* height) {
    if (header == nullptr) return 0;
    const LONG units = get16(header + 14);
    if (units == 0) return 0;
    const LONG left = static_cast<SHORT>(get16(header + 6));
    const LONG top = static_cast<SHORT>(get16(header + 8));
    const LONG right = static_cast<SHORT>(get16(header + 10));
    const LONG bottom = static_cast<SHORT>(get16(header + 12));
    if (width != nullptr) *width = (right - left) * 2540 / units;
    if (height != nullptr) *height = (bottom - top) * 2540 / units;
    return 1;
}

// ---- Metafiles at the data level ----

HMETAFILE wmf_metafile_from_bits(const void* bits, DWORD size) {
    if (bits == nullptr || size == 0) return 0;
    HGLOBAL h = gmem_alloc(size);
    void* p = h != 0 ? GlobalLock(h) : nullptr;
    if (p == nullptr) {
        if (h != 0) gmem_free(h);
        return 0;
    }
    std::memcpy(p, bits, size);
    GlobalUnlock(h);
    return h;
}

const BYTE* wmf_metafile_bits(HMETAFILE hmf, DWORD* size) {
    if (size != nullptr) *size = 0;
    if (hmf == 0) return nullptr;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(hmf));
    if (p != nullptr && size != nullptr) *size = GlobalSize(hmf);
    return p;
}

void wmf_metafile_unlock(HMETAFILE hmf) {
    if (hmf != 0) GlobalUnlock(hmf);
}

void wmf_metafile_delete(HMETAFILE hmf) {
    if (hmf != 0) DeleteMetaFile(hmf);
}

MetafilePict wmf_make_picture(HMETAFILE hmf, LONG width, LONG height) {
    HGLOBAL h = gmem_alloc(sizeof(MetafilePictRecord));
    auto* rec = h != 0 ? static_cast<MetafilePictRecord*>(GlobalLock(h)) : nullptr;
    if (rec == nullptr) {
        if (h != 0) gmem_free(h);
        return 0;
    }
    rec->mm = MM_ANISOTROPIC_MODE;
    rec->x_ext = width;
    rec->y_ext = height;
    rec->hmf = hmf;
    GlobalUnlock(h);
    return h;
}

// ---- Fields ----

void wmf_free(MetafilePict picture) {
    if (picture == 0) return;
    auto* rec = static_cast<MetafilePictRecord*>(GlobalLock(picture));
    if (rec != nullptr) {
        wmf_metafile_delete(rec->hmf);
        GlobalUnlock(picture);
    }
    gmem_free(picture);
}

int wmf_write_hex_bits(Stream* stream, MetafilePict picture, bool continuation) {
    if (stream == nullptr || picture == 0) return 0;
    auto* rec = static_cast<MetafilePictRecord*>(GlobalLock(picture));
    if (rec == nullptr) return 0;
    int result = 1;
    DWORD size = 0;
    const BYTE* bits = wmf_metafile_bits(rec->hmf, &size);
    if (bits != nullptr) {
        if (size > 0) result = stream_write_hex(stream, bits, size, continuation);
        wmf_metafile_unlock(rec->hmf);
    }
    GlobalUnlock(picture);
    return result;
}

int wmf_field_write(Stream* stream, MetafilePict picture) {
    if (stream == nullptr || picture == 0) return 0;
    auto* rec = static_cast<MetafilePictRecord*>(GlobalLock(picture));
    if (rec == nullptr) return 0;
    BYTE header[WMF_PLACEABLE_HEADER_SIZE];
    wmf_placeable_header(header, rec->x_ext, rec->y_ext);
    DWORD size = 0;
    const BYTE* bits = wmf_metafile_bits(rec->hmf, &size);
    int result = write_header_line(stream, header, WMF_PLACEABLE_HEADER_SIZE);
    if (bits != nullptr && size > 0) {
        if (result) result = stream_write_hex(stream, bits, size, true);
    } else if (result) {
        // No bits: an empty line ends the hex run the header line announced, so that the reader
        // does not take the next value's line for the picture.
        result = stream_write_line("", stream, false, true);
    }
    if (bits != nullptr) wmf_metafile_unlock(rec->hmf);
    GlobalUnlock(picture);
    return result;
}

MetafilePict wmf_field_read(Stream* stream) {
    if (stream == nullptr) return 0;
    BYTE header[WMF_PLACEABLE_HEADER_SIZE];
    if (read_header_line(stream, kWmfHeaderLineMax, header, WMF_PLACEABLE_HEADER_SIZE) <
            WMF_PLACEABLE_HEADER_SIZE ||
        get32(header) != WMF_PLACEABLE_KEY)
        return 0;
    HGLOBAL bits = stream_read_hex(stream);
    LONG width = 0, height = 0;
    if (bits == 0 || !wmf_placeable_size(header, &width, &height)) {
        if (bits != 0) gmem_free(bits);
        return 0;
    }
    DWORD size = GlobalSize(bits);
    const void* p = GlobalLock(bits);
    HMETAFILE hmf = p != nullptr ? wmf_metafile_from_bits(p, size) : 0;
    if (p != nullptr) GlobalUnlock(bits);
    gmem_free(bits);
    if (hmf == 0) return 0;
    MetafilePict picture = wmf_make_picture(hmf, width, height);
    if (picture == 0) wmf_metafile_delete(hmf);
    return picture;
}

int bmp_field_write(Stream* stream, PackedDib dib) {
    BYTE header[BMP_FILE_HEADER_SIZE];
    if (stream == nullptr || !bmp_file_header_bytes(header, dib)) return 0;
    const DWORD size = GlobalSize(dib);
    const void* p = GlobalLock(dib);
    if (p == nullptr) return 0;
    int result = write_header_line(stream, header, BMP_FILE_HEADER_SIZE);
    if (result) result = stream_write_hex(stream, p, size, true);
    GlobalUnlock(dib);
    return result;
}

PackedDib bmp_field_read(Stream* stream) {
    if (stream == nullptr) return 0;
    BYTE header[BMP_FILE_HEADER_SIZE];
    if (read_header_line(stream, kBmpHeaderLineMax, header, BMP_FILE_HEADER_SIZE) < 2 ||
        header[0] != 'B' || header[1] != 'M')
        return 0;
    // The whole field is read, so that the row reader stays in step, and a DIB that fails the
    // check is dropped: no bitmap is ever made of it.
    PackedDib dib = stream_read_hex(stream);
    if (dib == 0) return 0;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(dib));
    const bool sound = p != nullptr && gdi_dib_check(p, GlobalSize(dib), true, nullptr);
    if (p != nullptr) GlobalUnlock(dib);
    if (!sound) {
        gmem_free(dib);
        return 0;
    }
    return dib;
}
