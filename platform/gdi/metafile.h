// Windows metafiles: recording the calls made on a metafile DC and playing them into any DC.
//
// A metafile handle is the handle of a global block holding the metafile's bits: the 18-byte
// header followed by its records, as GetMetaFileBitsEx answers them. DeleteMetaFile frees the
// block. A disk metafile (CreateMetaFileA with a file name) is written to its file when it is
// closed, and its handle holds the same bits. Bits that come from outside (SetMetaFileBitsEx,
// GetMetaFileA) are checked record by record when they are played.
#pragma once

#include "platform/types.h"

// The clipboard's metafile picture (CF_METAFILEPICT): a global block holding this record. Whoever
// frees the block frees the metafile it names too.
struct METAFILEPICT {
    LONG mm;    // mapping mode
    LONG xExt;  // size, in 0.01 mm for the anisotropic and isotropic modes
    LONG yExt;
    HMETAFILE hMF;
};

// A new metafile DC: a memory metafile for a null name, else a disk metafile of that path. Every
// attribute, mapping, clipping, object, shape, text and bitmap call made on it is recorded.
HDC CreateMetaFileA(LPCSTR file);
// Ends the recording, deletes the DC and answers the metafile (0 for a DC that is not a metafile DC,
// or when a disk metafile's file cannot be written).
HMETAFILE CloseMetaFile(HDC dc);
BOOL DeleteMetaFile(HMETAFILE metafile);
// A copy of the metafile: in memory for a null name, else written to that file (FALSE/0 when it
// cannot be written).
HMETAFILE CopyMetaFileA(HMETAFILE metafile, LPCSTR file);
// The metafile held in a file written by a disk metafile (not a placeable .WMF file); 0 when the
// file cannot be read or does not start with a metafile header.
HMETAFILE GetMetaFileA(LPCSTR file);
// Copies at most size bytes of the bits into the buffer and answers the number copied; with a null
// buffer answers the size of the bits. 0 for a bad handle.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer);
// A new memory metafile holding a copy of the bits, its header's size field set from the size
// given; 0 for an odd size or bits that do not start with a metafile header (18 bytes, type 1 or
// 2, header size 9 words).
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits);
// Plays the records into the DC, in its current mapping. Records that do not fit the bits, name
// objects that do not exist or carry a bad bitmap are skipped, as are unknown records and escapes.
// Afterwards the DC has its own selections, attributes and clipping back and every object the
// metafile made is deleted. FALSE for a bad DC or metafile header.
BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
