// Symbols: allocation, numbering, lookup, display names, reversible deletion and the attached
// links that need only the list.
#include "graph/sym.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/base/list.h"
#include "framework/base/pool.h"
#include "framework/draw/dc.h"
#include "framework/draw/gdicache.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/synonym.h"
#include "model/object.h"
#include "model/objtext.h"

namespace {

bool g_module_ready = false;
std::int32_t g_number = 0;    // the last number given
std::int32_t g_sequence = 0;  // the last sequence number given
SymLinkEnds g_link_ends = nullptr;

constexpr Colour kFallbackPen = 0x0000FF;
constexpr Colour kFallbackFill = 0xFFFFFF;

// Appends to the name without passing the buffer's end.
void append(char* out, const char* text) {
    const std::size_t used = std::strlen(out);
    if (used + 1 >= SYM_NAME_MAX) return;
    std::snprintf(out + used, SYM_NAME_MAX - used, "%s", text);
}

// The symbol's own name, without the ends of a link.
int own_name(const Symbol* symbol, char* out) {
    out[0] = '\0';
    if (symbol->object) {
        char cls[SYM_NAME_MAX] = {};
        obj_class_name(symbol->object, cls);
        append(out, cls);
        char tail[SYM_NAME_MAX];
        if (symbol->object->name[0])
            std::snprintf(tail, sizeof tail, " \"%s\"", symbol->object->name);
        else
            std::snprintf(tail, sizeof tail, " #%d", static_cast<int>(symbol->object->oid));
        append(out, tail);
        return 1;
    }
    const SymbolClass* cls = sym_class(symbol);
    if (!cls) return 0;
    std::snprintf(out, SYM_NAME_MAX, "%s #%d", cls->name, static_cast<int>(symbol->number));
    return 1;
}

// Both ends of a link, when both still resolve.
bool link_end_symbols(const Symbol* link, Symbol** source, Symbol** target) {
    if (!link || !(link->kind & SYM_KIND_LINK)) return false;
    PoolHandle s = 0, t = 0;
    if (!sym_link_ends(link, &s, &t)) return false;
    *source = sym_from_id(s);
    *target = sym_from_id(t);
    return *source && *target;
}

// A copy of the attached links: showing, hiding and destroying them may change the list.
std::vector<Symbol*> links_of(const Symbol* symbol) {
    std::vector<Symbol*> out;
    if (!symbol || !symbol->links) return out;
    for (int i = 0; i < list_count(symbol->links); ++i)
        if (auto* link = static_cast<Symbol*>(plist_at(symbol->links, i))) out.push_back(link);
    return out;
}

}  // namespace

void sym_install_link_ends(SymLinkEnds reader) { g_link_ends = reader; }

int sym_link_ends(const Symbol* link, PoolHandle* source, PoolHandle* target) {
    if (!link || !g_link_ends) return 0;
    return g_link_ends(link, source, target);
}

namespace graph {

int sym_init_module() {
    if (g_module_ready) return 1;
    g_module_ready = true;
    dc_load_display_settings();
    return symclass_register_builtins();
}

int sym_destroy(Symbol* symbol) {
    if (!sym_is_live(symbol)) return 0;
    const SymbolClass* cls = sym_class(symbol);
    if (!cls || !cls->ops.destroy) return 0;
    return cls->ops.destroy(symbol);
}

}  // namespace graph

Symbol* sym_alloc(std::int32_t type_id) {
    SymbolClass* cls = symclass_find(type_id);
    if (!cls) return nullptr;
    if (!cls->pool) cls->pool = pool_get(type_id, cls->instance_size, cls->per_chunk);
    if (!cls->pool) return nullptr;
    PoolHandle handle = 0;
    // A block taken again is cleared: the bytes of its last use must not leak into a new symbol.
    auto* symbol = static_cast<Symbol*>(pool_alloc_zeroed(cls->pool, &handle));
    if (!symbol) return nullptr;
    symbol->id = handle;
    return symbol;
}

int sym_init(Symbol* symbol, std::int32_t type_id, const Rect* rect) {
    if (!symbol || type_id == 0) return 0;
    const std::int16_t index = symclass_index(type_id);
    if (index < 0) return 0;
    const SymbolClass* cls = sym_class_at(index);
    symbol->owner = nullptr;
    symbol->type_id = type_id;
    symbol->kind = SYM_KIND_DEFAULT;
    symbol->class_index = index;
    symbol->change = SYM_CHANGE_NEW;
    symbol->state = 0;
    symbol->number = ++g_number;
    symbol->sequence = ++g_sequence;
    symbol->pen = gdi_pen_get(GDI_STYLE_SOLID, cls ? cls->pen_color : kFallbackPen, 0);
    symbol->brush = gdi_brush_get(GDI_STYLE_SOLID, cls ? cls->fill_color : kFallbackFill, 0);
    symbol->text_colour = cls ? cls->text_color : 0;
    symbol->object = nullptr;
    symbol->object_id = 0;
    symbol->links = nullptr;
    symbol->bounds = rect ? *rect : Rect{};
    return 1;
}

Symbol* sym_create(std::int32_t type_id, const Rect* rect) {
    Symbol* symbol = sym_alloc(type_id);
    if (!symbol) return nullptr;
    if (!sym_init(symbol, type_id, rect)) {
        pool_free(symbol->id);
        return nullptr;
    }
    return symbol;
}

int sym_set_number(Symbol* symbol, std::int32_t number) {
    if (!symbol) return 0;
    symbol->number = number;
    if (number > g_number) g_number = number;
    return 1;
}

void sym_give_back_numbers() {
    if (g_number > 1) {
        --g_number;
        --g_sequence;
    }
}

void sym_reset_counters() {
    g_number = 0;
    g_sequence = 0;
}

Symbol* sym_from_id(PoolHandle id) {
    if (id == 0) return nullptr;
    auto* symbol = static_cast<Symbol*>(pool_block_of(id));
    if (!symbol) return nullptr;
    const SymbolClass* cls = sym_class(symbol);
    if (cls && cls->ops.after_lookup) cls->ops.after_lookup(symbol);
    return symbol;
}

int sym_is_live(const Symbol* symbol) { return symbol && pool_is_live(symbol) ? 1 : 0; }

void sym_mark_modified(Symbol* symbol) {
    if (!symbol) return;
    symbol->change |= SYM_CHANGE_MODIFIED;
    if (symbol->owner) graph_set_modified(symbol->owner, 1);
}

int sym_display_name(const Symbol* symbol, char* out) {
    if (!symbol || !out) return 0;
    if (!own_name(symbol, out)) return 0;
    // The ends are named one level deep: a link whose end is a link (or itself) would otherwise
    // recurse without bound into the caller's buffer.
    Symbol *source = nullptr, *target = nullptr;
    if (link_end_symbols(symbol, &source, &target)) {
        char end[SYM_NAME_MAX];
        append(out, " entre ");
        if (own_name(source, end)) append(out, end);
        append(out, " et ");
        if (own_name(target, end)) append(out, end);
    }
    return 1;
}

int sym_is_composite(const Symbol* symbol) { return symbol && (symbol->kind & SYM_KIND_COMPOSITE) ? 1 : 0; }
int sym_is_visible(const Symbol* symbol) { return symbol && !(symbol->state & SYM_STATE_HIDDEN) ? 1 : 0; }

void sym_before_destroy(Symbol* symbol) {
    const SymbolClass* cls = sym_class(symbol);
    if (cls && cls->ops.before_destroy) cls->ops.before_destroy(symbol);
}

int sym_destroy_by_id(PoolHandle id) { return graph::sym_destroy(sym_from_id(id)); }

int sym_delete_reversibly(Viewport* vp, Symbol* symbol, int with_object) {
    if (!symbol || (symbol->change & SYM_CHANGE_DELETED)) return 0;
    if (sym_is_composite(symbol)) {
        sym_hide(vp, symbol);
        for (Symbol* child : group_snapshot(symbol)) sym_delete_reversibly(vp, child, with_object);
    }
    // A synonym gives its links to a live symbol of its chain; they go with it only when none is
    // left (the symbol itself is not flagged yet, so it is still counted). Hiding the model
    // object with its symbol is the model dictionary's, through its own deletion of the object.
    const bool chained = (symbol->state & (SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD)) != 0;
    if (chained) synonym_hand_over_links(vp, symbol);
    if (!chained || synonym_count(symbol, 0) <= 1)
        for (Symbol* link : links_of(symbol)) sym_delete_reversibly(vp, link, with_object);
    sym_hide(vp, symbol);
    symbol->change |= SYM_CHANGE_DELETED | SYM_CHANGE_HIDDEN_BY_DELETE;
    return 1;
}

int sym_undelete(Symbol* symbol, int redraw) {
    if (!symbol || !(symbol->change & SYM_CHANGE_HIDDEN_BY_DELETE)) return 1;
    symbol->change &= ~(SYM_CHANGE_DELETED | SYM_CHANGE_HIDDEN_BY_DELETE);
    for (Symbol* link : links_of(symbol)) sym_undelete(link, redraw);
    if (sym_is_composite(symbol))
        for (Symbol* child : group_snapshot(symbol)) sym_undelete(child, redraw);
    sym_show(nullptr, symbol);
    return 1;
}

// ---- The attached links ----

// A link between two symbols is shown again only when both its ends are visible.
void sym_show_links(Viewport* vp, Symbol* symbol) {
    for (Symbol* link : links_of(symbol)) {
        if (sym_is_visible(link)) continue;
        PoolHandle s = 0, t = 0;
        sym_link_ends(link, &s, &t);
        const Symbol* other = sym_from_id(s == symbol->id ? t : s);
        if (sym_is_visible(other)) sym_show(vp, link);
    }
}

void sym_hide_links(Viewport* vp, Symbol* symbol) {
    for (Symbol* link : links_of(symbol))
        if (sym_is_visible(link)) sym_hide(vp, link);
}

int sym_destroy_links(Symbol* symbol) {
    if (!symbol) return 0;
    // The list goes first: a link's destruction takes itself out of its ends' lists, which must
    // not change the list walked here.
    const std::vector<Symbol*> links = links_of(symbol);
    if (symbol->links) {
        list_destroy(symbol->links);
        symbol->links = nullptr;
    }
    for (Symbol* link : links)
        if (sym_is_live(link)) graph::sym_destroy(link);
    return 1;
}
