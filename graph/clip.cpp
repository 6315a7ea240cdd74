// The graph editor's clipboard operations (clip.h) over the system clipboard.
#include "graph/clip.h"

#include <cstddef>

#include "framework/base/gtext.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/colour.h"
#include "framework/draw/picfield.h"
#include "framework/draw/wmf.h"
#include "framework/window/wclass.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// The clipboard frees a picture's metafile through the system's record; ours must be the same.
static_assert(sizeof(MetafilePictRecord) == sizeof(METAFILEPICT) &&
              offsetof(MetafilePictRecord, hmf) == offsetof(METAFILEPICT, hMF));

namespace {

// Moves pictures, palettes and text between the editor and the system clipboard, translating
// one-bit format names into system ids through one table whose order also decides which format
// wins. Asking, reading and writing each open the clipboard for the length of one call, while
// clip_open, clip_empty and clip_close let a caller take the steps singly, in that order. The
// empty-first flag is stored here but acts only when a caller hands it to clip_put.
struct Format {
    UINT bit;
    UINT system;
};
// In the order they are tried.
constexpr Format kFormats[] = {
    {CLIP_METAFILE, CF_METAFILEPICT}, {CLIP_DIB, CF_DIB}, {CLIP_BITMAP, CF_BITMAP},
    {CLIP_PALETTE, CF_PALETTE},       {CLIP_TEXT, CF_TEXT},
};

int g_empty_first = 1;

// A value without a table entry comes back unchanged: CLIP_DIB (2) gives CF_DIB, while 0xC005
// stays 0xC005 and 0 stays 0, which clip_put then refuses.
UINT system_format(UINT bit) {
    for (const Format& f : kFormats)
        if (f.bit == bit) return f.system;
    return bit;
}

// Closes the clipboard when the scope ends.
struct OpenClipboardScope {
    bool open;
    explicit OpenClipboardScope(HWND window) : open(OpenClipboard(window) != FALSE) {}
    ~OpenClipboardScope() {
        if (open) CloseClipboard();
    }
};

HANDLE copy_of(HWND window, UINT bit, HANDLE data) {
    switch (bit) {
        case CLIP_METAFILE: return wmf_copy(data);
        case CLIP_DIB: return data;
        case CLIP_BITMAP: return bmp_copy(window, data);
        case CLIP_PALETTE: return color_copy_palette(data);
        case CLIP_TEXT: return gmem_dup(data);
        default: return 0;
    }
}

}  // namespace

int clip_open(HWND window) { return OpenClipboard(window) ? 1 : 0; }

int clip_close() { return CloseClipboard() ? 1 : 0; }

int clip_empty() { return EmptyClipboard() ? 1 : 0; }

int clip_set_empty_first(int flag) {
    g_empty_first = flag;
    return flag;
}

int clip_empty_first() { return g_empty_first; }

int clip_has_format(HWND window, UINT format) {
    const OpenClipboardScope clipboard(window);
    if (!clipboard.open) return 0;
    if (format >= CLIP_FIRST_REGISTERED) return IsClipboardFormatAvailable(format) ? 1 : 0;
    const UINT mask = format ? format : CLIP_DEFAULT_MASK;
    for (const Format& f : kFormats)
        if ((mask & f.bit) && IsClipboardFormatAvailable(f.system)) return 1;
    return 0;
}

HANDLE clip_get(HWND window, UINT* format) {
    if (!format) return 0;
    const OpenClipboardScope clipboard(window);
    if (!clipboard.open) return 0;
    // Registered ids leave before the mask handling, because their bits would be misread as a
    // mask: 0xC001, for instance, would match CLIP_METAFILE.
    if (*format >= CLIP_FIRST_REGISTERED) return gmem_dup(GetClipboardData(*format));
    UINT mask = *format ? *format : CLIP_DEFAULT_MASK;
    // Shift and Ctrl ask for what lies under the picture, when there is anything.
    if (kbd_shift_down() && kbd_ctrl_down() &&
        (IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP) ||
         IsClipboardFormatAvailable(CF_PALETTE) || IsClipboardFormatAvailable(CF_TEXT)))
        mask &= ~static_cast<UINT>(CLIP_METAFILE);
    for (const Format& f : kFormats) {
        if (!(mask & f.bit) || !IsClipboardFormatAvailable(f.system)) continue;
        // The first format present settles the answer: when its copy fails, null goes back and the
        // later formats are not tried.
        const HANDLE object = copy_of(window, f.bit, GetClipboardData(f.system));
        if (object) *format = f.bit;
        return object;
    }
    return 0;
}

int clip_put(HWND window, UINT format, HANDLE object, int empty_first) {
    const UINT system = system_format(format);
    if (system == 0 || !object) return 0;
    const OpenClipboardScope clipboard(window);
    if (!clipboard.open) return 0;
    // Emptying discards every format already there, so a caller offering one picture in several
    // formats asks for it with the first object alone; a second emptying would throw the first
    // object away.
    if (empty_first) EmptyClipboard();
    SetClipboardData(system, object);
    return 1;
}
