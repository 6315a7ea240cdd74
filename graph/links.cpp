// Link symbols and the attached-link lists.
#include "graph/links.h"

#include <vector>

#include "framework/base/list.h"
#include "graph/group.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/viewport.h"

namespace {

// Joins two symbols by a link that stores their ids, while each end symbol keeps a list of the
// links attached to it. Connecting and disconnecting update both sides, and destroying a link
// disconnects it first. The point list is shared out by owner: moving or transforming a symbol
// takes along the link ends that sit on it, while moving or transforming the link itself changes
// only the points between. Both paths refresh the link's decorations afterwards.
constexpr int kListStep = 2;  // attached-link lists start with room for two and grow by two

// Goes by the kind flags, not the type id, so a symbol made by sym_create_link with any type id is
// accepted. Both flags are needed because the code here relies on a point list.
LinkSymbol* link_of(Symbol* s) {
    return s && (s->kind & SYM_KIND_LINK) && (s->kind & SYM_KIND_POINTS) ? reinterpret_cast<LinkSymbol*>(s) : nullptr;
}
const LinkSymbol* link_of(const Symbol* s) { return link_of(const_cast<Symbol*>(s)); }

// Points into the list itself, so writing through it moves the link. An empty list gives null;
// with a single point both ends are that point.
Point* end_point(Symbol* link, bool first) {
    List* list = poly_points(link);
    if (!list || list_count(list) == 0) return nullptr;
    return static_cast<Point*>(list_at(list, first ? 0 : list_count(list) - 1));
}

// A copy of the attached links: their updates may change the list.
std::vector<Symbol*> attached(const Symbol* symbol) {
    std::vector<Symbol*> out;
    if (!symbol || !symbol->links) return out;
    for (int i = 0; i < list_count(symbol->links); ++i) out.push_back(static_cast<Symbol*>(plist_at(symbol->links, i)));
    return out;
}

// Moves the ends of the symbol's links that sit on it.
template <typename Move>
void move_link_ends(Viewport* vp, Symbol* symbol, int redraw, Move move) {
    for (Symbol* link : attached(symbol)) {
        LinkSymbol* l = link_of(link);
        if (!l) continue;
        // The link is invalidated where it was, and again after the move where it now is.
        if (redraw && vp && sym_is_visible(link)) sym_invalidate(vp, link);
        // A link from a symbol to itself is in the list once, so both its ends move in this one
        // pass.
        if (l->source == l->target) {
            if (Point* p = end_point(link, true)) move(*p);
            if (Point* p = end_point(link, false)) move(*p);
        } else if (Point* p = end_point(link, l->source == symbol->id)) {
            if (l->source == symbol->id || l->target == symbol->id) move(*p);
        }
        // Comes before the second invalidation, so that the new area is taken with the decorations
        // in their new place.
        poly_update_decorations(link);
        if (redraw && vp) sym_invalidate_if_visible(vp, link);
    }
}

// Moves the middle points of a link; its ends belong to its end symbols.
template <typename Move>
void move_middle(Viewport* vp, Symbol* link, int redraw, Move move) {
    List* list = poly_points(link);
    if (!list) return;
    Rect old{};
    const bool draw = redraw && vp;
    // Must be read before the points change, or the old area could no longer be found.
    if (draw) sym_get_bounds_with_handles(vp, link, &old);
    // Leaves out the first and last index: five points move 1, 2 and 3, and a two-point link moves
    // nothing.
    for (int i = 1; i < list_count(list) - 1; ++i) move(*static_cast<Point*>(list_at(list, i)));
    poly_update_decorations(link);
    if (draw) {
        vp_invalidate_rect(vp, &old);
        sym_invalidate_if_visible(vp, link);
    }
}

}  // namespace

int link_ends(const Symbol* link, PoolHandle* source, PoolHandle* target) {
    const LinkSymbol* l = link_of(link);
    if (!l) return 0;
    if (source) *source = l->source;
    if (target) *target = l->target;
    return 1;
}

Symbol* sym_create_link(std::int32_t type_id, Symbol* source, Symbol* target, const Point* points, int count) {
    if (!source || !target || !points) return nullptr;
    Symbol* s = sym_create(type_id, nullptr);
    if (!s) return nullptr;
    // Set before connecting, because link_connect rejects a symbol without both flags.
    s->kind = SYM_KIND_POINTS | SYM_KIND_LINK;
    if (!ptlist_new(poly_points(s), count, POLY_GROW_STEP) || !link_connect(s, source, target)) {
        graph::sym_destroy(s);
        return nullptr;
    }
    poly_set_points(s, points, count);
    return s;
}

Symbol* link_create(Symbol* source, Symbol* target, const Point* points, int count) {
    Symbol* link = sym_create_link(SYM_LINK, source, target, points, count);
    // Only links made through this function get these two flags; sym_create_link leaves them off
    // for other types.
    if (link) link->kind |= LINK_START_MOVABLE | LINK_END_MOVABLE;
    return link;
}

int link_connect(Symbol* link, Symbol* source, Symbol* target) {
    LinkSymbol* l = link_of(link);
    if (!l || !source || !target) return 0;
    // Takes the link off the lists of its former ends first, or those symbols would go on moving
    // it. If attaching to the source then fails, the link stays unconnected with both ids 0.
    link_disconnect(link);
    if (!sym_attach_link(source, link)) return 0;
    // A link from a symbol to itself is listed once, which move_link_ends and link_disconnect both
    // count on.
    if (target->id != source->id) sym_attach_link(target, link);
    l->source = source->id;
    l->target = target->id;
    return 1;
}

int link_disconnect(Symbol* link) {
    LinkSymbol* l = link_of(link);
    if (!l) return 0;
    // An id may no longer lead to a symbol; that end is then skipped. The result is 1 even if the
    // link was not connected at all.
    if (Symbol* s = l->source ? sym_from_id(l->source) : nullptr) sym_detach_link(nullptr, s, link, 0);
    if (l->target && l->target != l->source)
        if (Symbol* t = sym_from_id(l->target)) sym_detach_link(nullptr, t, link, 0);
    l->source = 0;
    l->target = 0;
    return 1;
}

int sym_attach_link(Symbol* symbol, Symbol* link) {
    if (!symbol || !link) return 0;
    if (!symbol->links) {
        // Affects the next list created, so it has to stay directly before plist_create.
        list_use_small_heap_next(1);
        symbol->links = plist_create(kListStep, kListStep);
        if (!symbol->links) return 0;
    }
    // Attaching the same link twice succeeds without a second entry, which would make it move
    // twice as far as its symbol.
    if (plist_index_of(symbol->links, link) >= 0) return 1;
    // Tested on the count, not on whether the list is new: detaching leaves an empty list behind,
    // and the next link added to it is a first link again.
    if (list_count(symbol->links) == 0) group_note_first_link(symbol);
    return plist_append(symbol->links, link);
}

// Changes only the symbol's list. The ids in the link stay until link_disconnect clears them, and
// a link that was not in the list still gives 1.
int sym_detach_link(Viewport* vp, Symbol* symbol, Symbol* link, int hide) {
    if (!symbol || !symbol->links) return 0;
    plist_remove(symbol->links, link);
    if (hide) sym_hide(vp, link);
    return 1;
}

PoolHandle link_source_id(const Symbol* symbol) {
    const LinkSymbol* l = link_of(symbol);
    return l ? l->source : 0;
}

PoolHandle link_target_id(const Symbol* symbol) {
    const LinkSymbol* l = link_of(symbol);
    return l ? l->target : 0;
}

// For a link from a symbol to itself this is the symbol's own id. A symbol at neither end gives 0,
// as does a link whose other end is unconnected.
PoolHandle link_other_end(const Symbol* link, const Symbol* symbol) {
    const LinkSymbol* l = link_of(link);
    if (!l || !symbol) return 0;
    if (l->source == symbol->id) return l->target;
    if (l->target == symbol->id) return l->source;
    return 0;
}

int link_first_point(Symbol* link, Point* out) {
    const Point* p = link_of(link) && out ? end_point(link, true) : nullptr;
    if (!p) return 0;
    *out = *p;
    return 1;
}

int link_last_point(Symbol* link, Point* out) {
    const Point* p = link_of(link) && out ? end_point(link, false) : nullptr;
    if (!p) return 0;
    *out = *p;
    return 1;
}

// Overwrites the stored point and nothing else; refreshing decorations and redrawing are left to
// the caller.
int link_set_first_point(Symbol* link, const Point* point) {
    Point* p = link_of(link) && point ? end_point(link, true) : nullptr;
    if (!p) return 0;
    *p = *point;
    return 1;
}

int link_set_last_point(Symbol* link, const Point* point) {
    Point* p = link_of(link) && point ? end_point(link, false) : nullptr;
    if (!p) return 0;
    *p = *point;
    return 1;
}

// The source is tested first, so a link from a symbol to itself yields its first point.
int link_point_at(Symbol* link, const Symbol* end, Point* out) {
    const LinkSymbol* l = link_of(link);
    if (!l || !end) return 0;
    if (l->source == end->id) return link_first_point(link, out);
    if (l->target == end->id) return link_last_point(link, out);
    return 0;
}

int link_set_point_at(Symbol* link, const Symbol* end, const Point* point) {
    const LinkSymbol* l = link_of(link);
    if (!l || !end) return 0;
    if (l->source == end->id) return link_set_first_point(link, point);
    if (l->target == end->id) return link_set_last_point(link, point);
    return 0;
}

int link_dock_first_point(Viewport* vp, Point* out, void*, Symbol* link, const Point* point) {
    const LinkSymbol* l = link_of(link);
    if (!l || !out || !point) return 0;
    // A working copy that the hit test may adjust; the caller's output is written only when the
    // test succeeds.
    Point p = *point;
    if (!sym_dock_hit_test(vp, sym_from_id(l->source), link, &p)) return 0;
    *out = p;
    return 1;
}

int link_dock_last_point(Viewport* vp, Point* points, int count, Symbol* link, const Point* point) {
    const LinkSymbol* l = link_of(link);
    if (!l || !points || count < 1 || !point) return 0;
    Point p = *point;
    if (!sym_dock_hit_test(vp, sym_from_id(l->target), link, &p)) return 0;
    // The array holds the whole link, so the docked point goes into its last element and the
    // others stay as they are.
    points[count - 1] = p;
    return 1;
}

int sym_delete_links_reversibly(Viewport* vp, Symbol* symbol, int with_object) {
    if (!symbol || !symbol->links) return 0;
    // Walks a copy of the list, since deleting a link can take it off the symbol's own list.
    for (Symbol* link : attached(symbol)) sym_delete_reversibly(vp, link, with_object);
    return 1;
}

void sym_move_links(Viewport* vp, Symbol* symbol, int dx, int dy, int redraw) {
    move_link_ends(vp, symbol, redraw, [&](Point& p) {
        p.x += dx;
        p.y += dy;
    });
}

void sym_transform_links(Viewport* vp, Symbol* symbol, const Matrix* matrix, int redraw) {
    if (!matrix) return;
    move_link_ends(vp, symbol, redraw, [&](Point& p) {
        const Point from = p;
        geom_matrix_apply_point(&p, &from, matrix);
    });
}

int link_destroy(Symbol* link) {
    if (!link_of(link)) return 0;
    // Has to come first, while the ids can still be followed; otherwise the end symbols would keep
    // a pointer to a destroyed link.
    link_disconnect(link);
    return sym_destroy_default(link);
}

Symbol* link_clone(void* context, Symbol* link, Symbol* new_source, Symbol* new_target, int flag) {
    const LinkSymbol* l = link_of(link);
    if (!l) return nullptr;
    // A null end means the clone shares that end with the original.
    if (!new_source) new_source = sym_from_id(l->source);
    if (!new_target) new_target = sym_from_id(l->target);
    Symbol* copy = poly_clone(context, link, nullptr, nullptr, flag);
    LinkSymbol* c = link_of(copy);
    if (!c) return copy;
    // Cleared before connecting, so that the disconnect inside link_connect does not act on the
    // original's end symbols. If either end cannot be found, the clone stays unconnected.
    c->source = 0;
    c->target = 0;
    if (new_source && new_target) link_connect(copy, new_source, new_target);
    poly_update_decorations(copy);
    return copy;
}

// Without a viewport a link moves without drawing (the storage reader and merged groups move links
// that way, and their middle points must follow).
void link_move_by(Viewport* vp, Symbol* link, int dx, int dy, int redraw) {
    if (!link_of(link)) return;
    move_middle(vp, link, redraw, [&](Point& p) {
        p.x += dx;
        p.y += dy;
    });
    // A link can have links attached to it in turn, and their ends move with it. They are redrawn
    // whatever the redraw argument says, provided there is a viewport.
    if (link->links) sym_move_links(vp, link, dx, dy, 1);
}

void link_transform(Viewport* vp, Symbol* link, const Matrix* matrix, int redraw) {
    if (!link_of(link) || !matrix) return;
    move_middle(vp, link, redraw, [&](Point& p) {
        const Point from = p;
        geom_matrix_apply_point(&p, &from, matrix);
    });
    // As in link_move_by, links attached to this link follow with redraw on.
    if (link->links) sym_transform_links(vp, link, matrix, 1);
}

void link_class_ops(SymbolOps* ops) {
    // Comes first because it fills the table with the polyline operations; the four assignments
    // after it then replace those that must respect the link's ends.
    polyline_class_ops(ops);
    ops->destroy = link_destroy;
    ops->move_by = link_move_by;
    ops->transform = link_transform;
    ops->clone = link_clone;
}
