// Picture symbols: "Metafile" (11) holds a metafile picture, "Bitmap" (10) a bitmap with an
// optional palette. Each symbol owns its picture (a copy owns a copy), draws it stretched into its
// bounds, and gives the picture's own size as its natural size. In the drop-shadow pass both draw
// their bounds as a plain rectangle, so that the shadow is a black box.
#pragma once

#include "framework/draw/picfield.h"
#include "graph/symbol.h"
#include "platform/types.h"

struct SymbolOps;
struct Viewport;

struct MetafileSymbol {
    Symbol header;
    MetafilePict picture;  // owned
};

struct BitmapSymbol {
    Symbol header;
    HBITMAP bitmap;    // owned
    HPALETTE palette;  // owned, or null
};

Symbol* picsym_create_metafile(const Rect* rect, MetafilePict picture);
Symbol* picsym_create_bitmap(const Rect* rect, HBITMAP bitmap, HPALETTE palette);
void picsym_draw_metafile(Viewport* vp, Symbol* symbol);
void picsym_draw_bitmap(Viewport* vp, Symbol* symbol);
int picsym_metafile_natural_size(Viewport* vp, Symbol* symbol, Rect* rect);
int picsym_bitmap_natural_size(Viewport* vp, Symbol* symbol, Rect* rect);
// The context of the bitmap clone is the window whose device the new bitmap must suit (or null for
// the screen); the metafile clone ignores it.
Symbol* picsym_clone_metafile(void* context, Symbol* symbol, Symbol* new_source, Symbol* new_target, int flag);
Symbol* picsym_clone_bitmap(void* context, Symbol* symbol, Symbol* new_source, Symbol* new_target, int flag);
void picsym_free_metafile(Symbol* symbol);
void picsym_free_bitmap(Symbol* symbol);
void metafile_class_ops(SymbolOps* ops);
void bitmap_class_ops(SymbolOps* ops);
