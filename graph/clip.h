// The clipboard as the graph editor uses it: the five standard picture and text formats, named by
// ClipFormatMask bits and tried in the bits' order, or a format registered with the system (an id
// from 0xC000 up, whose data is one global block).
//
// What clip_get answers is the caller's, except a DIB, which is the clipboard's own block (read it,
// do not free it). What clip_put is given is the clipboard's from then on.
#pragma once

#include "platform/types.h"

enum ClipFormatMask : UINT {
    CLIP_METAFILE = 1,  // metafile picture (MetafilePict)
    CLIP_DIB = 2,       // packed DIB
    CLIP_BITMAP = 4,    // device bitmap
    CLIP_PALETTE = 8,
    CLIP_TEXT = 16,
};
// Mask 0 stands for these: every format but the palette.
inline constexpr UINT CLIP_DEFAULT_MASK = CLIP_METAFILE | CLIP_DIB | CLIP_BITMAP | CLIP_TEXT;
// Values from here up are registered clipboard formats, not masks.
inline constexpr UINT CLIP_FIRST_REGISTERED = 0xC000;

int clip_open(HWND window);
int clip_close();
// Empties the clipboard; the window that opened it becomes its owner.
int clip_empty();
// Whether callers empty the clipboard before putting their first object (1 at start); they pass
// clip_empty_first() to clip_put.
int clip_set_empty_first(int flag);
int clip_empty_first();

// 1 when the clipboard holds data in one of the formats of the mask (0: CLIP_DEFAULT_MASK) or of
// the registered format; 0 otherwise and when it cannot be opened.
int clip_has_format(HWND window, UINT format);
// The first format of the mask that the clipboard holds, as a new object (a copy of a picture,
// bitmap compatible with the window, palette or text block; the DIB itself), the mask then set to
// that format's bit. With Shift and Ctrl held the metafile picture is passed over when anything
// else is there. A registered format's data comes as a copy, the id left as it is. Null (mask
// unchanged) when none is there or the clipboard cannot be opened.
HANDLE clip_get(HWND window, UINT* format);
// Puts the object under the format of the bit (another value is passed on as a registered format
// id), after emptying the clipboard when empty_first is set. 1; 0 for a null object, format 0, or
// when the clipboard cannot be opened (the object then stays the caller's).
int clip_put(HWND window, UINT format, HANDLE object, int empty_first);
