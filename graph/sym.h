// Symbols: allocation from the class pools, numbering, lookup by id, display names, reversible
// deletion, and the dispatch layer through which every caller reaches a symbol's class operations.
//
// The dispatch layer keeps the common rules: hidden symbols are neither drawn nor hit, locked
// symbols can't be hit, selected or found inside a rectangle, and every change made through it
// marks the symbol and its owner graph modified. Every function accepts null and then does
// nothing (answering 0, -1 or null).
#pragma once

#include <cstdint>

#include "framework/draw/matrix.h"
#include "graph/symbol.h"
#include "graph/symclass.h"

struct Viewport;

// Change bits.
inline constexpr std::uint32_t SYM_CHANGE_NEW = 0x01;
inline constexpr std::uint32_t SYM_CHANGE_MODIFIED = 0x02;
inline constexpr std::uint32_t SYM_CHANGE_DELETED = 0x04;
inline constexpr std::uint32_t SYM_CHANGE_HIDDEN_BY_DELETE = 0x08;

// State bits.
inline constexpr std::uint32_t SYM_STATE_HIDDEN = 0x0001;
inline constexpr std::uint32_t SYM_STATE_SELECTED = 0x0002;
inline constexpr std::uint32_t SYM_STATE_LOCKED = 0x0004;
inline constexpr std::uint32_t SYM_STATE_KEEP_PROPORTIONS = 0x0008;
inline constexpr std::uint32_t SYM_STATE_SHADOW = 0x0020;
inline constexpr std::uint32_t SYM_STATE_SYNONYM = 0x0040;
inline constexpr std::uint32_t SYM_STATE_SYNONYM_HEAD = 0x0080;
inline constexpr std::uint32_t SYM_STATE_SUBMODEL = 0x0200;

inline constexpr std::uint32_t SYM_KIND_DEFAULT = SYM_KIND_NEW | SYM_KIND_CLOSED;  // every new symbol
inline constexpr int SYM_SHADOW_OFFSET = 300;  // model units right of and below the symbol

// A display name is at most this long, terminator included: a link names its two ends, each
// without their own ends.
inline constexpr int SYM_NAME_MAX = 256;

// Where a link keeps the ids of its two ends. The link symbols install the reader; until they do,
// no symbol has ends.
using SymLinkEnds = int (*)(const Symbol* link, PoolHandle* source, PoolHandle* target);
void sym_install_link_ends(SymLinkEnds reader);
int sym_link_ends(const Symbol* link, PoolHandle* source, PoolHandle* target);

namespace graph {
// The framework reaches these through its graph hooks (graph_install).
int sym_init_module();         // the display settings and the built-in classes, once
int sym_destroy(Symbol* symbol);  // the class's destroy for a live symbol
}  // namespace graph

// ---- Creation, numbering, lookup ----
Symbol* sym_alloc(std::int32_t type_id);  // a zero-filled block of the class's pool
int sym_init(Symbol* symbol, std::int32_t type_id, const Rect* rect);
Symbol* sym_create(std::int32_t type_id, const Rect* rect);
int sym_set_number(Symbol* symbol, std::int32_t number);
void sym_give_back_numbers();
void sym_reset_counters();  // numbering starts again at 1 (a test's fresh run)
Symbol* sym_from_id(PoolHandle id);
int sym_is_live(const Symbol* symbol);
void sym_mark_modified(Symbol* symbol);
// The name shown for the symbol, into a buffer of at least SYM_NAME_MAX characters.
int sym_display_name(const Symbol* symbol, char* out);
int sym_is_composite(const Symbol* symbol);
int sym_is_visible(const Symbol* symbol);

// ---- Destruction, deletion and restoring ----
void sym_before_destroy(Symbol* symbol);
int sym_destroy_by_id(PoolHandle id);
int sym_delete_reversibly(Viewport* vp, Symbol* symbol, int with_object);
int sym_undelete(Symbol* symbol, int redraw);

// ---- Dispatchers ----
void sym_select(Viewport* vp, Symbol* symbol);
void sym_deselect(Viewport* vp, Symbol* symbol);
void sym_draw_handles(Viewport* vp, Symbol* symbol);
void sym_show(Viewport* vp, Symbol* symbol);
void sym_hide(Viewport* vp, Symbol* symbol);
void sym_lock(Viewport* vp, Symbol* symbol);
void sym_unlock(Viewport* vp, Symbol* symbol);
void sym_set_keep_proportions(Symbol* symbol, int flag);
void sym_draw(Viewport* vp, Symbol* symbol);
void sym_draw_in_rect(Viewport* vp, Symbol* symbol, const Rect* rect);
void sym_draw_selection_frame(Viewport* vp, Symbol* symbol, const Rect* rect);
void sym_invalidate(Viewport* vp, Symbol* symbol);
void sym_invalidate_if_visible(Viewport* vp, Symbol* symbol);
void sym_get_bounds(const Symbol* symbol, Rect* out);
void sym_get_bounds_with_handles(Viewport* vp, Symbol* symbol, Rect* out);
int sym_hit_test(Viewport* vp, Symbol* symbol, const Point* point, int* handle, int* part, int handles);
int sym_dock_hit_test(Viewport* vp, Symbol* symbol, Symbol* link, Point* point);
int sym_meets_rect(Viewport* vp, Symbol* symbol, const Rect* rect);
int sym_inside_rect(Viewport* vp, Symbol* symbol, const Rect* rect);
void sym_move_by(Viewport* vp, Symbol* symbol, int dx, int dy, int redraw);
void sym_move_to(Viewport* vp, Symbol* symbol, const Point* point, int redraw);
void sym_transform(Viewport* vp, Symbol* symbol, const Matrix* matrix, int redraw);
void sym_set_bounds(Viewport* vp, Symbol* symbol, const Rect* rect, int redraw);
void sym_rotate(Viewport* vp, Symbol* symbol, const Point* centre, float degrees, int redraw);
void sym_fit_natural_size(Viewport* vp, Symbol* symbol);
void sym_fit_to_text(Viewport* vp, Symbol* symbol, int flag);
int sym_outline_point(Symbol* symbol, const Rect* segment, Point* out);
int sym_set_pen(Viewport* vp, Symbol* symbol, std::uintptr_t value, int component, int redraw);
int sym_set_brush(Viewport* vp, Symbol* symbol, HBRUSH brush, int redraw);
int sym_set_font(Viewport* vp, Symbol* symbol, HFONT font, int redraw);
void sym_set_text_color(Viewport* vp, Symbol* symbol, Colour colour, int redraw);
void sym_refresh_from_class(Viewport* vp, Symbol* symbol, int redraw);
HFONT sym_get_font(Symbol* symbol);
Symbol* sym_clone(void* context, Symbol* symbol, Symbol* new_source, Symbol* new_target, int flag);
int sym_is_copyable(const Symbol* symbol);
int sym_link_start_point(void* context, Symbol* link, Point* out);
int sym_link_end_point(void* context, Symbol* link, Point* out);
int sym_undo_save(Symbol* symbol, int operation);
int sym_undo_restore(Viewport* vp, Symbol* symbol, int operation, int redraw);
void sym_undo_discard(Graph* owner, Symbol* symbol, int operation);
int sym_has_shadow(const Symbol* symbol);
void sym_add_shadow(Viewport* vp, Symbol* symbol, int redraw);
void sym_remove_shadow(Viewport* vp, Symbol* symbol, int redraw);

// ---- The attached-link list (the operations that need only the list) ----
void sym_show_links(Viewport* vp, Symbol* symbol);
void sym_hide_links(Viewport* vp, Symbol* symbol);
int sym_destroy_links(Symbol* symbol);
