// Text symbols and the text half of every text-bearing box.
#include "graph/text.h"

#include <cstring>

#include "framework/base/smallheap.h"
#include "framework/draw/dctext.h"
#include "framework/draw/font.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/viewport.h"
#include "platform/kernel/memory.h"

namespace {

// Inside a box the text keeps off the outline.
constexpr int kBoxMarginX = 400;
constexpr int kBoxMarginY = 300;
// The natural size leaves room round the text: per side, for a "Texte" and for a box.
constexpr int kTextPadX = 300;
constexpr int kTextPadY = 150;
constexpr int kBoxPadX = 800;
constexpr int kBoxPadY = 600;

// The next text symbol keeps its text in the small-block heap (line labels ask for it).
int g_small_heap_next = 0;

void redraw_if(Viewport* vp, Symbol* symbol, int redraw) {
    if (redraw && vp) sym_invalidate_if_visible(vp, symbol);
}

// The rect takes the extent's size about its centre.
int fit_rect(int ok, int width, int height, Rect* rect) {
    // A failed measurement leaves the caller's rectangle untouched.
    if (!ok) return 0;
    geom_rect_set_width(rect, width);
    geom_rect_set_height(rect, height);
    geom_rect_normalize(rect);
    return 1;
}

}  // namespace

// Tests the kind flag and not the type, so boxes that carry text pass as well as plain text
// symbols. Every class that sets the flag must therefore begin with the layout of TextSymbol.
TextSymbol* textsym_of(Symbol* symbol) {
    return symbol && (symbol->kind & SYM_KIND_TEXT) ? reinterpret_cast<TextSymbol*>(symbol) : nullptr;
}

namespace graph {

// Creates the symbol with its own copy of the text. If storing the text fails, the symbol is still
// returned, without text.
Symbol* textsym_create(const Rect* rect, const char* text, HFONT font, int alignment) {
    if (!rect) return nullptr;
    Symbol* symbol = sym_create(SYM_TEXT, rect);
    if (!symbol) return nullptr;
    symbol->kind |= SYM_KIND_TEXT;
    auto* record = reinterpret_cast<TextSymbol*>(symbol);
    // The storage fields must be set before textsym_set_text runs, because it reads the text
    // pointer to choose between allocating and reallocating.
    record->small_heap = g_small_heap_next;
    record->heap = 0;
    record->text = nullptr;
    record->font = font ? font : font_default_text();
    if (record->font) font_add_ref(record->font);
    record->alignment = alignment;
    if (text) textsym_set_text(symbol, text);
    // The request for the small-block heap holds for one symbol only.
    g_small_heap_next = 0;
    return symbol;
}

// A null font is refused, so a symbol cannot lose its font this way.
int textsym_set_font(Symbol* symbol, HFONT font) {
    TextSymbol* record = textsym_of(symbol);
    if (!record || !font) return 0;
    record->font = font_replace(record->font, font);
    return 1;
}

}  // namespace graph

// Unlike textsym_create, this does not copy the text: the symbol points straight into the block,
// which stays locked. The caller must therefore not free the block while the symbol uses it. If
// the lock fails, the symbol has no text.
Symbol* textsym_create_from_block(const Rect* rect, HGLOBAL block, HFONT font, int alignment) {
    if (!rect || !block) return nullptr;
    Symbol* symbol = sym_create(SYM_TEXT, rect);
    if (!symbol) return nullptr;
    symbol->kind = SYM_KIND_TEXT;
    auto* record = reinterpret_cast<TextSymbol*>(symbol);
    record->small_heap = 0;
    record->heap = 0;
    record->text = static_cast<char*>(GlobalLock(block));
    record->font = font ? font : font_default_text();
    if (record->font) font_add_ref(record->font);
    record->alignment = alignment;
    g_small_heap_next = 0;
    return symbol;
}

// Returns the flag it was given, not the previous setting.
int textsym_use_small_heap_next(int flag) {
    g_small_heap_next = flag ? 1 : 0;
    return flag;
}

// Null or empty text frees the storage and leaves a null pointer, so an empty string is never
// stored. The result is 0 when there was nothing to remove, and also when the allocation fails.
// The new text must not point into the symbol's own text, since the reallocation may move that
// before the copy.
int textsym_set_text(Symbol* symbol, const char* text) {
    TextSymbol* record = textsym_of(symbol);
    if (!record) return 0;
    if (!text || !*text) {
        if (!record->text) return 0;
        smallheap_free(record->text, record->small_heap, record->heap);
        record->text = nullptr;
        record->heap = 0;
        return 1;
    }
    // The size includes the closing zero, which the copy below carries along.
    const auto size = static_cast<std::uint32_t>(std::strlen(text) + 1);
    void* storage = record->text ? smallheap_realloc(record->text, size, &record->small_heap, &record->heap)
                                 : smallheap_alloc(size, &record->small_heap, &record->heap);
    record->text = static_cast<char*>(storage);
    if (!storage) return 0;
    std::memcpy(record->text, text, size);
    return 1;
}

// Looks up a font that differs from the present one only in its style and swaps it in. If none is
// found, the old font stays and the result is still 1.
int textsym_set_font_style(Viewport* vp, Symbol* symbol, int style, int redraw) {
    TextSymbol* record = textsym_of(symbol);
    if (!record) return 0;
    FontSpec spec{};
    if (font_spec_of(record->font, &spec) && spec.style != style) {
        spec.style = style;
        if (HFONT font = font_get(&spec)) record->font = font_replace(record->font, font);
        redraw_if(vp, symbol, redraw);
    }
    return 1;
}

// The low and the high four bits are set independently, and a zero group means leave it as it is:
// 0x12 with a given 0x20 becomes 0x22. A group can therefore not be reset to zero here.
int textsym_set_alignment(Viewport* vp, Symbol* symbol, int alignment, int redraw) {
    TextSymbol* record = textsym_of(symbol);
    if (!record) return 0;
    if (alignment & 0x0F) record->alignment = (record->alignment & ~0x0F) | (alignment & 0x0F);
    if (alignment & 0xF0) record->alignment = (record->alignment & ~0xF0) | (alignment & 0xF0);
    redraw_if(vp, symbol, redraw);
    return 1;
}

// Measures the text about the centre of the given rectangle and adds the padding on each side: an
// extent of 2000 by 500 gives 2600 by 800 for a plain text and 3600 by 1700 for a box. Without
// text or a device context to measure with, the result is the symbol's bounds.
int textsym_natural_size_with_text(Viewport* vp, Symbol* symbol, Rect* rect) {
    TextSymbol* record = textsym_of(symbol);
    if (!vp || !record || !rect) return 0;
    if (record->text && vp->dc.dc && textsym_fit_to_text(vp, record->text, record->font, rect)) {
        const bool plain = symbol->type_id == SYM_TEXT;
        geom_rect_inflate(rect, plain ? kTextPadX : kBoxPadX, plain ? kTextPadY : kBoxPadY);
        return 1;
    }
    *rect = symbol->bounds;
    return 1;
}

int textsym_natural_size(Viewport* vp, Symbol* symbol, Rect* rect) {
    return textsym_natural_size_with_text(vp, symbol, rect);
}

// Runs before the symbol is destroyed. The fields are cleared as they are released, so a second
// call finds nothing left to free.
void textsym_free_text(Symbol* symbol) {
    TextSymbol* record = textsym_of(symbol);
    if (!record) return;
    if (record->text) smallheap_free(record->text, record->small_heap, record->heap);
    record->text = nullptr;
    record->heap = 0;
    if (record->font) font_release(record->font);
    record->font = 0;
}

void textsym_draw(Viewport* vp, Symbol* symbol) {
    TextSymbol* record = textsym_of(symbol);
    if (!vp || !record || vp_is_all_black(vp) || !record->text) return;
    vp_select_pen(vp, symbol->pen);
    vp_set_text_color(vp, symbol->text_colour);
    vp_select_font(vp, record->font ? record->font : font_default_text());
    Rect r{};
    sym_get_bounds(symbol, &r);
    // A box's margins are half its natural-size padding, so a box of natural size leaves the text
    // 400 to spare on each side and 300 above and below.
    if (symbol->type_id != SYM_TEXT) geom_rect_inflate(&r, -kBoxMarginX, -kBoxMarginY);
    vp_draw_text(vp, &r, record->text, -1, record->alignment);
}

int textsym_fit_to_text(Viewport* vp, const char* text, HFONT font, Rect* rect) {
    if (!vp || !text || !rect) return 0;
    int w = 0, h = 0;
    const int ok = vp_text_extent_unscaled(vp, font, text, &w, &h);
    return fit_rect(ok, w, h, rect);
}

int textsym_fit_to_text_scaled(Viewport* vp, const char* text, HFONT font, Rect* rect) {
    if (!vp || !text || !rect) return 0;
    int w = 0, h = 0;
    const int ok = vp_text_extent(vp, font, text, &w, &h);
    return fit_rect(ok, w, h, rect);
}

namespace {

int fit_block(Viewport* vp, HGLOBAL block, HFONT font, Rect* rect, bool scaled) {
    if (!vp || !block || !rect) return 0;
    const char* text = static_cast<const char*>(GlobalLock(block));
    if (!text) return 0;
    const int ok = scaled ? textsym_fit_to_text_scaled(vp, text, font, rect) : textsym_fit_to_text(vp, text, font, rect);
    // The text pointer is valid only while the block is locked, so the unlock waits until the
    // measuring is done.
    GlobalUnlock(block);
    return ok;
}

}  // namespace

int textsym_fit_to_text_block(Viewport* vp, HGLOBAL block, HFONT font, Rect* rect) {
    return fit_block(vp, block, font, rect, false);
}

int textsym_fit_to_text_block_scaled(Viewport* vp, HGLOBAL block, HFONT font, Rect* rect) {
    return fit_block(vp, block, font, rect, true);
}

// Both natural-size entries lead to the same calculation. The record must not be null, as it is
// not checked here.
void text_class_ops(SymbolOps* ops) {
    ops->before_destroy = textsym_free_text;
    ops->draw = textsym_draw;
    ops->natural_size = textsym_natural_size;
    ops->natural_size_with_text = textsym_natural_size_with_text;
    ops->clone = sym_clone_simple;
}
