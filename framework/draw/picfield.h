// Picture fields of the PDM text table format, and the two standard headers they carry.
//
// A bitmap value is a packed DIB: one global block holding the bitmap's info header, its colour
// table and its rows. A metafile picture is a MetafilePict: one movable global block holding a
// MetafilePictRecord (the layout of the clipboard picture record) whose metafile handle names the
// metafile. The receiver of either owns it; a picture is freed with wmf_free.
//
// BMP field: one line with the 14-byte bitmap file header as 28 hex digits and "\", then the packed
// DIB as continued hex lines (stream.h). PIC field: one line with the 22-byte placeable metafile
// header as 44 hex digits and "\", then the metafile's bits as continued hex lines.
//
// A metafile handle is the global block holding the metafile's bits, as the platform layer keeps
// metafiles (platform/gdi/metafile.h); the bits of a field are kept as read, and the player checks
// them when the picture is drawn (wmf.h).
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Stream;

// A metafile picture: handle of a movable global block holding a MetafilePictRecord.
using MetafilePict = HGLOBAL;
// A bitmap: handle of a global block holding a packed DIB.
using PackedDib = HGLOBAL;

inline constexpr LONG MM_ANISOTROPIC_MODE = 8;

struct MetafilePictRecord {
    LONG mm;         // mapping mode, always MM_ANISOTROPIC_MODE
    LONG x_ext;      // width in 0.01 mm
    LONG y_ext;      // height in 0.01 mm
    HMETAFILE hmf;   // the metafile
};

inline constexpr int BMP_FILE_HEADER_SIZE = 14;
inline constexpr int WMF_PLACEABLE_HEADER_SIZE = 22;
inline constexpr DWORD WMF_PLACEABLE_KEY = 0x9AC6CDD7u;
inline constexpr int WMF_UNITS_PER_INCH = 720;

// ---- Headers ----

// The 14-byte bitmap file header of the packed DIB, little-endian: "BM", file size = block size +
// 14, two reserved words 0, offset of the rows = 14 + header size + colour table size. The colour
// table holds 4 bytes per entry after a 40-byte (or longer) info header, 3 after a 12-byte core
// header; its entries are the colours-used field of a 40-byte header when not 0, otherwise 2, 16 or
// 256 for 1, 4 or 8 bits per pixel and none for other depths. 1, or 0 when the DIB cannot be locked
// or is shorter than its header.
int bmp_file_header_bytes(BYTE out[BMP_FILE_HEADER_SIZE], PackedDib dib);

// The 22-byte placeable metafile header for a picture of the size (0.01 mm): key, handle 0, box
// (0, 0, w, h) with w = width x 720 / 2540 and h = height x 720 / 2540 (rounded to the nearest),
// 720 units per inch, reserved 0, checksum.
void wmf_placeable_header(BYTE out[WMF_PLACEABLE_HEADER_SIZE], LONG width, LONG height);
// The XOR of the ten 16-bit words before the checksum.
WORD wmf_placeable_checksum(const BYTE header[WMF_PLACEABLE_HEADER_SIZE]);
// The picture's size (0.01 mm) from a placeable header: (right - left) x 2540 / units per inch and
// (bottom - top) x 2540 / units per inch, truncated toward zero, kept in 32 bits (a signed 16-bit
// size would turn negative above 327 mm). 0 when the key is wrong or the units per inch are 0.
int wmf_placeable_size(const BYTE header[WMF_PLACEABLE_HEADER_SIZE], LONG* width, LONG* height);
// The same without looking at the key (METAFILE resources are not checked for it).
int wmf_placeable_extent(const BYTE header[WMF_PLACEABLE_HEADER_SIZE], LONG* width, LONG* height);

// ---- Metafiles at the data level ----

// A new metafile holding a copy of the bits (not checked here); 0 when the block cannot be had or
// there are no bits.
HMETAFILE wmf_metafile_from_bits(const void* bits, DWORD size);
// The metafile's bits (locked; give them back with wmf_metafile_unlock) and their size; null when
// the metafile cannot be locked.
const BYTE* wmf_metafile_bits(HMETAFILE hmf, DWORD* size);
void wmf_metafile_unlock(HMETAFILE hmf);
// Deletes the metafile (0 ignored).
void wmf_metafile_delete(HMETAFILE hmf);

// A new picture record (mapping mode 8) owning the metafile; 0 when the block cannot be had (the
// metafile is then left to the caller).
MetafilePict wmf_make_picture(HMETAFILE hmf, LONG width, LONG height);

// ---- Fields ----

// Deletes the picture's metafile and frees its record; nothing for 0.
void wmf_free(MetafilePict picture);
// The metafile's bits as lower-case hex through stream_write_hex: continued lines of 240 digits
// when the flag is set, one run otherwise; nothing for a metafile without bits. 1; 0 for a null
// argument, a picture that cannot be locked or a failed write.
int wmf_write_hex_bits(Stream* stream, MetafilePict picture, bool continuation);
// The PIC field. 1 when written; 0 for a null argument, a picture that cannot be locked or a
// failed write.
int wmf_field_write(Stream* stream, MetafilePict picture);
// Reads a PIC field; a new picture, or 0 when its header's key is wrong (the hex lines are then
// left unread), its units per inch are 0, it has no bits, or a block cannot be had.
MetafilePict wmf_field_read(Stream* stream);
// The BMP field. 1 when written; 0 when the DIB cannot be locked or a write fails.
int bmp_field_write(Stream* stream, PackedDib dib);
// Reads a BMP field; a new packed DIB, or 0 when its header's type is not "BM" (the hex lines are
// then left unread) or no byte follows.
PackedDib bmp_field_read(Stream* stream);
