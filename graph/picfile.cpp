// The graph editor's picture commands (picfile.h): picture files and the clipboard.
#include "graph/picfile.h"

#include <cstring>

#include "framework/base/fsys.h"
#include "framework/base/gtext.h"
#include "framework/base/path.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/colour.h"
#include "framework/draw/dctext.h"
#include "framework/draw/wmf.h"
#include "framework/window/wclass.h"
#include "graph/clip.h"
#include "graph/edwin_access.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/ged_delete.h"
#include "graph/picture.h"
#include "graph/sym.h"
#include "graph/text.h"
#include "graph/view.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"

namespace {

constexpr char kInsertFilter[] = "Metafile (*.wmf)|*.wmf|Bitmap (*.bmp;*.dib)|*.bmp;*.dib;*.rle|";
constexpr char kBitmapFilter[] = "Bitmap (*.bmp;*.dib)|*.bmp;*.dib;*.rle|";
constexpr char kMetafileFilter[] = "Metafile (*.wmf)|*.wmf|";
// Pasted text sits at the top left of its rectangle (with bit 0x200 too, stored as given).
constexpr int kPastedTextAlignment = TEXT_LEFT | TEXT_TOP | 0x200;

enum class FileKind { Metafile, Bitmap, Other };

FileKind file_kind(const char* path) {
    if (path_has_extension(path, "wmf")) return FileKind::Metafile;
    if (path_has_extension(path, "bmp") || path_has_extension(path, "dib") || path_has_extension(path, "rle"))
        return FileKind::Bitmap;
    return FileKind::Other;
}

// The wait cursor for the scope.
struct WaitCursorScope {
    HCURSOR previous = win_wait_cursor();
    ~WaitCursorScope() { win_restore_cursor(previous); }
};

// The single selected child when it is a bitmap symbol, else null.
BitmapSymbol* single_selected_bitmap(Graph* graph) {
    Symbol* single = group_single_selected(graph_symbol(graph));
    return single && (single->kind & SYM_KIND_BITMAP) ? reinterpret_cast<BitmapSymbol*>(single) : nullptr;
}

// Where a new picture goes: the model window, whose centre is that of the visible area.
Rect placement(const Viewport* vp) { return vp->model_window; }

// A text block that a text symbol may read as a C string: the block itself when a terminator lies
// inside it, else a terminated copy (the block is freed). Text from another program need not be
// terminated, and the symbol would read past the block.
HGLOBAL terminated_text(HGLOBAL block) {
    const DWORD size = GlobalSize(block);
    const auto* text = static_cast<const char*>(GlobalLock(block));
    if (!text) {
        GlobalFree(block);
        return 0;
    }
    const bool terminated = std::memchr(text, 0, size) != nullptr;
    GlobalUnlock(block);
    if (terminated) return block;
    const HGLOBAL longer = GlobalReAlloc(block, size + 1, GMEM_MOVEABLE);
    if (!longer) {
        GlobalFree(block);
        return 0;
    }
    // The grown byte is zero.
    return longer;
}

// clip_put of a new object; when the clipboard can't take it, the object is freed here.
int put_on_clipboard(HWND window, UINT bit, HANDLE object, int empty_first) {
    if (!object) return 0;
    if (clip_put(window, bit, object, empty_first)) return 1;
    if (bit == CLIP_METAFILE) wmf_free(object);
    else DeleteObject(object);
    return 0;
}

// Puts a new symbol in the graph as its only selected child.
void add_selected(GraphWindowRecord* record, Viewport* vp, Symbol* symbol, bool draw) {
    ged_deselect_all(record, record->view, vp, record->graph);
    graph::graph_add_symbol(record->graph, symbol);
    if (draw) sym_draw(vp, symbol);
    sym_select(vp, symbol);
    if (!draw) sym_invalidate_if_visible(vp, symbol);
}

Symbol* metafile_symbol(Viewport* vp, MetafilePict picture) {
    Rect rect = placement(vp);
    wmf_size_rect(picture, &rect);
    Symbol* symbol = picsym_create_metafile(&rect, picture);
    if (!symbol) wmf_free(picture);
    return symbol;
}

Symbol* bitmap_symbol(Viewport* vp, HBITMAP bitmap, HPALETTE palette) {
    if (!bitmap) {
        if (palette) DeleteObject(palette);
        return nullptr;
    }
    Rect rect = placement(vp);
    bmp_size_rect(vp, bitmap, &rect);
    Symbol* symbol = picsym_create_bitmap(&rect, bitmap, palette);
    if (!symbol) {
        DeleteObject(bitmap);
        if (palette) DeleteObject(palette);
    }
    return symbol;
}

Symbol* text_symbol(Viewport* vp, HGLOBAL block) {
    block = terminated_text(block);
    if (!block) return nullptr;
    Rect rect = placement(vp);
    textsym_fit_to_text_block(vp, block, 0, &rect);
    Symbol* symbol = textsym_create_from_block(&rect, block, 0, kPastedTextAlignment);
    if (!symbol) GlobalFree(block);
    return symbol;
}

// The symbol for a clipboard object of the format bit; the object is used up either way.
Symbol* symbol_of_clipboard(HWND window, Viewport* vp, UINT bit, HANDLE object) {
    switch (bit) {
        case CLIP_METAFILE: return metafile_symbol(vp, object);
        case CLIP_DIB: {
            // The DIB stays the clipboard's; the symbol gets a bitmap of its own.
            const HPALETTE palette = dib_create_palette(object);
            return bitmap_symbol(vp, dib_to_bitmap(object, palette), palette);
        }
        case CLIP_BITMAP: {
            UINT palette_bit = CLIP_PALETTE;
            return bitmap_symbol(vp, object, clip_get(window, &palette_bit));
        }
        case CLIP_TEXT: return text_symbol(vp, object);
        default:
            // Mask 0 never answers a palette; anything else is not ours to keep.
            if (object && bit == CLIP_PALETTE) DeleteObject(object);
            return nullptr;
    }
}

}  // namespace

int ged_insert_picture(HWND window, GraphWindowRecord* record) {
    if (!record || !record->view) return 0;
    undo_discard_model(&record->undo);
    char path[PATH_BUF_SIZE] = "";
    if (!filedlg_open(window, GED_INSERT_PICTURE_TITLE, kInsertFilter, path)) return 0;
    Viewport* vp = ged_viewport(record);
    const ViewDrawScope batch(record->view);
    Symbol* symbol = nullptr;
    switch (file_kind(path)) {
        case FileKind::Metafile:
            if (const MetafilePict picture = wmf_file_load(window, path)) symbol = metafile_symbol(vp, picture);
            break;
        case FileKind::Bitmap: {
            HPALETTE palette = 0;
            if (const HBITMAP bitmap = bmp_file_load(window, path, &palette)) symbol = bitmap_symbol(vp, bitmap, palette);
            break;
        }
        case FileKind::Other: break;
    }
    if (!symbol) return 0;
    add_selected(record, vp, symbol, false);
    return 1;
}

int ged_export_picture(HWND window, GraphWindowRecord* record) {
    if (!record) return 0;
    const BitmapSymbol* bitmap = single_selected_bitmap(record->graph);
    char path[PATH_BUF_SIZE] = "";
    if (!filedlg_open(window, GED_EXPORT_PICTURE_TITLE, bitmap ? kBitmapFilter : kMetafileFilter, path) ||
        !file_confirm_overwrite(window, path))
        return 0;
    switch (file_kind(path)) {
        case FileKind::Metafile: {
            const ViewDrawScope batch(record->view);
            const MetafilePict picture = graph_to_metafile(ged_viewport(record), record->graph, 1, nullptr);
            if (!picture) return 0;
            // The writer's answer is the command's: a file it could not write is no success.
            const int written = wmf_file_save(window, picture, path);
            wmf_free(picture);
            return written;
        }
        case FileKind::Bitmap:
            return bitmap ? bmp_file_save(window, path, bitmap->bitmap, bitmap->palette) : 0;
        case FileKind::Other: return 0;
    }
    return 0;
}

int ged_copy_selection(HWND window, GraphWindowRecord* record, int cut) {
    if (!record) return 0;
    const WaitCursorScope wait;
    Graph* graph = record->graph;
    int put = 0;
    if (Symbol* single = group_single_selected(graph_symbol(graph))) {
        if (single->kind & SYM_KIND_METAFILE) {
            put = put_on_clipboard(window, CLIP_METAFILE, wmf_copy(reinterpret_cast<MetafileSymbol*>(single)->picture),
                      clip_empty_first());
        } else if (single->kind & SYM_KIND_BITMAP) {
            const auto* b = reinterpret_cast<BitmapSymbol*>(single);
            put = put_on_clipboard(window, CLIP_BITMAP, bmp_copy(window, b->bitmap), clip_empty_first());
            // The palette joins the bitmap without emptying the clipboard again.
            if (put && b->palette) put_on_clipboard(window, CLIP_PALETTE, color_copy_palette(b->palette), 0);
        }
    }
    if (!put && group_has_selected(graph_symbol(graph))) {
        const ViewDrawScope batch(record->view);
        put = put_on_clipboard(window, CLIP_METAFILE, graph_to_metafile(ged_viewport(record), graph, 1, nullptr),
                  clip_empty_first());
    }
    if (cut && put) ged_delete_selection(window, record, 1, 1, 1);
    return put;
}

int ged_paste(HWND window, GraphWindowRecord* record) {
    if (!record) return 0;
    undo_discard_model(&record->undo);
    const WaitCursorScope wait;
    const ViewDrawScope batch(record->view);
    Viewport* vp = ged_viewport(record);
    if (!vp || !record->graph) return 0;
    UINT bit = 0;
    const HANDLE object = clip_get(window, &bit);
    if (!object) return 0;
    Symbol* symbol = symbol_of_clipboard(window, vp, bit, object);
    if (!symbol) return 0;
    add_selected(record, vp, symbol, true);
    return 1;
}
