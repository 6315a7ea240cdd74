// The text symbol, class 6 "Texte": a text drawn in a rectangle with a font, a text colour and an
// alignment. The same fields follow the header of every text-bearing symbol (kind 0x0008): the
// boxes "Rectangle", "Ellipse" and "Ovale" take the text class's operations and draw their outline
// before the text.
//
// A box's text is drawn 400 units inside its left and right edges and 300 inside its top and
// bottom; a "Texte" uses its whole rectangle. The natural size adds 300 x 150 units to the text's
// extent on each side for a "Texte", 800 x 600 for a box.
#pragma once

#include <cstdint>

#include "graph/symbol.h"
#include "platform/types.h"

struct SymbolOps;
struct Viewport;

struct TextSymbol {
    Symbol header;
    std::int32_t small_heap;  // the text lies in the small-block heap
    HHEAP heap;               // the heap holding it, or null
    char* text;               // owned; null = no text
    HFONT font;               // one reference held; null draws with the default text font
    std::int32_t alignment;   // TEXT_* drawing flags: low nibble horizontal, next vertical
};

inline constexpr std::int32_t TEXT_ALIGN_CENTRED = 0x22;

namespace graph {
// The framework reaches these through its graph hooks (graph_install).
Symbol* textsym_create(const Rect* rect, const char* text, HFONT font, int alignment);
int textsym_set_font(Symbol* symbol, HFONT font);
}  // namespace graph

TextSymbol* textsym_of(Symbol* symbol);  // null unless text-bearing
Symbol* textsym_create_from_block(const Rect* rect, HGLOBAL block, HFONT font, int alignment);
int textsym_use_small_heap_next(int flag);
int textsym_set_text(Symbol* symbol, const char* text);
int textsym_set_font_style(Viewport* vp, Symbol* symbol, int style, int redraw);
int textsym_set_alignment(Viewport* vp, Symbol* symbol, int alignment, int redraw);
int textsym_natural_size(Viewport* vp, Symbol* symbol, Rect* rect);
int textsym_natural_size_with_text(Viewport* vp, Symbol* symbol, Rect* rect);
void textsym_free_text(Symbol* symbol);
void textsym_draw(Viewport* vp, Symbol* symbol);
int textsym_fit_to_text(Viewport* vp, const char* text, HFONT font, Rect* rect);
int textsym_fit_to_text_scaled(Viewport* vp, const char* text, HFONT font, Rect* rect);
int textsym_fit_to_text_block(Viewport* vp, HGLOBAL block, HFONT font, Rect* rect);
int textsym_fit_to_text_block_scaled(Viewport* vp, HGLOBAL block, HFONT font, Rect* rect);
// The operations of "Texte" into a class record.
void text_class_ops(SymbolOps* ops);
