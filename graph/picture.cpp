// Metafile and bitmap symbols.
#include "graph/picture.h"

#include "framework/draw/bitmap.h"
#include "framework/draw/colour.h"
#include "framework/draw/wmf.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/viewport.h"
#include "platform/gdi/gdi.h"

namespace {

// Casts only on a matching type_id, so a null symbol or one of another type gives null and callers
// need to test nothing but the result.
MetafileSymbol* metafile_of(Symbol* s) {
    return s && s->type_id == SYM_METAFILE ? reinterpret_cast<MetafileSymbol*>(s) : nullptr;
}
BitmapSymbol* bitmap_of(Symbol* s) {
    return s && s->type_id == SYM_BITMAP ? reinterpret_cast<BitmapSymbol*>(s) : nullptr;
}

// The drop-shadow pass draws a black box in place of the picture.
void shadow_box(Viewport* vp, Symbol* symbol) {
    sym_select_tools(vp, symbol);
    vp_rectangle(vp, &symbol->bounds);
}

}  // namespace

// On success the symbol owns the picture, and picsym_free_metafile frees it later. On null the
// picture is still the caller's to free, as picsym_clone_metafile does. A null picture is accepted
// here, whereas picsym_create_bitmap refuses a null bitmap.
Symbol* picsym_create_metafile(const Rect* rect, MetafilePict picture) {
    if (!rect) return nullptr;
    Symbol* symbol = sym_create(SYM_METAFILE, rect);
    if (!symbol) return nullptr;
    // The bit is added to those from sym_create. The picture commands in picfile.cpp recognise
    // picture symbols by these kind bits, while the functions here go by type_id.
    symbol->kind |= SYM_KIND_METAFILE;
    reinterpret_cast<MetafileSymbol*>(symbol)->picture = picture;
    return symbol;
}

// Takes over both handles, but only when it returns a symbol; otherwise the caller still has to
// delete them. The palette may be null.
Symbol* picsym_create_bitmap(const Rect* rect, HBITMAP bitmap, HPALETTE palette) {
    if (!rect || !bitmap) return nullptr;
    Symbol* symbol = sym_create(SYM_BITMAP, rect);
    if (!symbol) return nullptr;
    symbol->kind |= SYM_KIND_BITMAP;
    auto* record = reinterpret_cast<BitmapSymbol*>(symbol);
    record->bitmap = bitmap;
    record->palette = palette;
    return symbol;
}

void picsym_draw_metafile(Viewport* vp, Symbol* symbol) {
    MetafileSymbol* record = metafile_of(symbol);
    if (!vp || !record) return;
    if (vp_is_all_black(vp))
        shadow_box(vp, symbol);
    else
        wmf_play_model(vp, record->picture, &symbol->bounds);
}

void picsym_draw_bitmap(Viewport* vp, Symbol* symbol) {
    BitmapSymbol* record = bitmap_of(symbol);
    if (!vp || !record) return;
    if (vp_is_all_black(vp))
        shadow_box(vp, symbol);
    else
        vp_draw_bitmap(vp, record->bitmap, record->palette, &symbol->bounds, &symbol->bounds, 1);
}

int picsym_metafile_natural_size(Viewport* vp, Symbol* symbol, Rect* rect) {
    MetafileSymbol* record = metafile_of(symbol);
    if (!vp || !record || !rect) return 0;
    return wmf_size_rect(record->picture, rect);
}

int picsym_bitmap_natural_size(Viewport* vp, Symbol* symbol, Rect* rect) {
    BitmapSymbol* record = bitmap_of(symbol);
    if (!vp || !record || !rect) return 0;
    return bmp_size_rect(vp, record->bitmap, rect);
}

// The picture is copied before the symbol is made, so a failed copy leaves nothing to undo, and a
// failed symbol leaves just the copy to free.
Symbol* picsym_clone_metafile(void*, Symbol* symbol, Symbol*, Symbol*, int) {
    MetafileSymbol* record = metafile_of(symbol);
    if (!record) return nullptr;
    MetafilePict copy = wmf_copy(record->picture);
    if (!copy) return nullptr;
    Symbol* clone = picsym_create_metafile(&symbol->bounds, copy);
    if (!clone) {
        wmf_free(copy);
        return nullptr;
    }
    sym_copy_attributes(clone, symbol);
    return clone;
}

Symbol* picsym_clone_bitmap(void* context, Symbol* symbol, Symbol*, Symbol*, int) {
    BitmapSymbol* record = bitmap_of(symbol);
    if (!record) return nullptr;
    // The context is a window handle carried in a pointer; going through an integer recovers it,
    // and a null context becomes a null window.
    HBITMAP copy = bmp_copy(static_cast<HWND>(reinterpret_cast<std::uintptr_t>(context)), record->bitmap);
    if (!copy) return nullptr;
    // A result of 0 is not treated as a failure: the clone is then made without a palette.
    HPALETTE palette = record->palette ? color_copy_palette(record->palette) : 0;
    Symbol* clone = picsym_create_bitmap(&symbol->bounds, copy, palette);
    if (!clone) {
        DeleteObject(copy);
        if (palette) DeleteObject(palette);
        return nullptr;
    }
    sym_copy_attributes(clone, symbol);
    return clone;
}

// Clearing the field after the free makes a second call do nothing instead of freeing the same
// picture twice.
void picsym_free_metafile(Symbol* symbol) {
    MetafileSymbol* record = metafile_of(symbol);
    if (!record || !record->picture) return;
    wmf_free(record->picture);
    record->picture = 0;
}

void picsym_free_bitmap(Symbol* symbol) {
    BitmapSymbol* record = bitmap_of(symbol);
    if (!record) return;
    if (record->bitmap) DeleteObject(record->bitmap);
    if (record->palette) DeleteObject(record->palette);
    record->bitmap = 0;
    record->palette = 0;
}

// Writes only the slots for freeing, drawing, natural size and cloning. The others keep what the
// caller put there, so defaults have to be in ops before this runs.
void metafile_class_ops(SymbolOps* ops) {
    ops->before_destroy = picsym_free_metafile;
    ops->draw = picsym_draw_metafile;
    ops->natural_size = picsym_metafile_natural_size;
    ops->clone = picsym_clone_metafile;
}

void bitmap_class_ops(SymbolOps* ops) {
    ops->before_destroy = picsym_free_bitmap;
    ops->draw = picsym_draw_bitmap;
    ops->natural_size = picsym_bitmap_natural_size;
    ops->clone = picsym_clone_bitmap;
}
