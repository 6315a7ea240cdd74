// Group symbols and the child-list operations shared with graphs.
#include "graph/group.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "framework/base/pool.h"
#include "framework/draw/matrix.h"
#include "graph/graphdoc.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/viewport.h"
#include "model/idmap.h"

namespace {

constexpr int kPointSize = 8;  // two 32-bit coordinates

List* children_of(const Symbol* group) { return group_children(group); }

Symbol* child_at(const List* list, int i) { return static_cast<Symbol*>(plist_at(list, i)); }

// The leading run of plain children that the last link insertion found (group_insert_link), with
// the list it was found in and that list's count then; links_only when the run holds links alone.
struct PlainRun {
    const List* list;
    int count;
    int run;
    bool links_only;
};
PlainRun g_run{};

// The members of the child lists that group_append_child filled last, so that appending to a
// large group needs no search of all its children. An entry holds while its list changes by
// appends alone: the count tells appends made elsewhere, the other changes forget it
// (group_children_changed).
struct MemberIndex {
    const List* list = nullptr;
    int count = 0;
    unsigned used = 0;  // when last used, for replacing the oldest
    std::unordered_set<const void*> members;
};
std::array<MemberIndex, 4> g_indexes;
unsigned g_index_clock = 0;
constexpr int kIndexFrom = 64;  // shorter lists are searched

// True when the child is in the list; the list's index is made or brought up to date.
bool has_member(const List* list, const void* child) {
    const int n = list_count(list);
    if (n < kIndexFrom) return plist_index_of(list, child) >= 0;
    MemberIndex* index = nullptr;
    for (MemberIndex& e : g_indexes)
        if (e.list == list) index = &e;
    if (!index) {
        index = &g_indexes[0];
        for (MemberIndex& e : g_indexes)
            if (e.used < index->used) index = &e;
        index->list = list;
        index->count = -1;
    }
    index->used = ++g_index_clock;
    if (index->count != n) {
        index->members.clear();
        for (int i = 0; i < n; ++i) index->members.insert(plist_at(list, i));
        index->count = n;
    }
    return index->members.count(child) > 0;
}

// The child was appended to the list: its index, if any, holds it too.
void note_member(const List* list, const void* child) {
    for (MemberIndex& e : g_indexes) {
        if (e.list != list) continue;
        e.members.insert(child);
        e.count = list_count(list);
    }
}

void forget_index(const List* list) {
    for (MemberIndex& e : g_indexes)
        if (e.list == list) e = MemberIndex{};
}

void forget_run(const List* list) {
    if (list && g_run.list == list) g_run = {};
}

// The child list changed: the group's own change bit records it (the graph's flag is set through
// the children's owner).
void touch(Symbol* group) {
    group->change |= 0x02;
    group_children_changed(group_children(group));
}

// The children, and the links that their destruction takes along (attached to them or to those
// links), each once. A graph among the children is left out: its destruction neither leaves its
// owner nor takes its links.
std::vector<Symbol*> with_their_links(const std::vector<Symbol*>& children) {
    std::vector<Symbol*> all;
    std::unordered_set<const Symbol*> seen;
    for (Symbol* child : children)
        if (sym_is_live(child) && child->type_id != SYM_GRAPH && seen.insert(child).second) all.push_back(child);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const List* links = all[i]->links;
        for (int j = 0; j < list_count(links); ++j) {
            auto* link = static_cast<Symbol*>(plist_at(links, j));
            if (sym_is_live(link) && seen.insert(link).second) all.push_back(link);
        }
    }
    return all;
}

// Takes the symbols out of their graphs as their destruction would, each marked modified, but in
// one pass over each graph's children instead of a search of them all per symbol; the symbols are
// left without owner, so that their destruction has nothing more to take out.
void take_out_of_graphs(const std::vector<Symbol*>& symbols) {
    std::unordered_map<Graph*, std::unordered_set<const void*>> by_graph;
    for (Symbol* s : symbols) {
        if (!s->owner) continue;
        sym_mark_modified(s);
        by_graph[s->owner].insert(s);
    }
    for (auto& entry : by_graph) {
        const auto& leaving = entry.second;
        Symbol* g = graph_symbol(entry.first);
        List* list = group_children(g);
        if (!list) continue;
        touch(g);
        plist_remove_if(list, [&leaving](const void* p) { return leaving.count(p) > 0; });
    }
    for (Symbol* s : symbols) s->owner = nullptr;
}

bool plain(const Symbol* s) {
    return !s->object && !(s->links && list_count(s->links) > 0) && !(s->kind & SYM_KIND_COMPOSITE);
}

}  // namespace

List* group_children(const Symbol* group) {
    if (!group || !(group->kind & SYM_KIND_COMPOSITE)) return nullptr;
    return &reinterpret_cast<GroupSymbol*>(const_cast<Symbol*>(group))->children;
}

std::vector<Symbol*> group_snapshot(const Symbol* group) {
    std::vector<Symbol*> out;
    const List* list = children_of(group);
    if (!list) return out;
    out.reserve(static_cast<std::size_t>(list_count(list)));
    for (int i = 0; i < list_count(list); ++i) out.push_back(child_at(list, i));
    return out;
}

namespace graph {

void group_rewind(Symbol* group) {
    if (List* list = children_of(group)) list_rewind(list);
}

Symbol* group_next_child(Symbol* group) {
    List* list = children_of(group);
    return list ? static_cast<Symbol*>(plist_next(list)) : nullptr;
}

}  // namespace graph

// ---- Creation and destruction ----

Symbol* group_create() {
    Symbol* group = sym_create(SYM_GROUP, nullptr);
    if (!group) return nullptr;
    plist_init(&reinterpret_cast<GroupSymbol*>(group)->children, 0, GROUP_GROW_STEP);
    group->kind |= SYM_KIND_COMPOSITE;
    sym_release_tools(group);
    return group;
}

Symbol* group_create_temporary() {
    Symbol* group = group_create();
    if (group) sym_give_back_numbers();
    return group;
}

int group_destroy_shallow(Symbol* group) {
    List* list = children_of(group);
    if (!list) return 0;
    group_children_changed(list);
    list_clear(list);
    return sym_destroy_default(group);
}

void group_destroy_children_of_member(Symbol* group) {
    List* list = children_of(group);
    if (!list) return;
    group_children_changed(list);
    // Emptied at once, not child by child from the head: each of those removals would move the
    // whole rest of the list.
    const std::vector<Symbol*> children = group_snapshot(group);
    list_clear(list);
    list_compact(list);
    for (Symbol* child : children) sym_destroy_member(child);
}

int group_destroy_children(Symbol* group) {
    List* list = children_of(group);
    if (!list) return 0;
    group_children_changed(list);
    // Emptied at once, then destroyed in order: a child destroyed along with an earlier one (a
    // box's links) is no longer live and is passed over.
    const std::vector<Symbol*> children = group_snapshot(group);
    list_clear(list);
    take_out_of_graphs(with_their_links(children));
    for (Symbol* child : children) graph::sym_destroy(child);
    return 1;
}

int group_destroy_children_recursive(Symbol* group) {
    List* list = children_of(group);
    if (!list) return 0;
    for (int i = 0; i < list_count(list); ++i) {
        Symbol* child = child_at(list, i);
        if (sym_is_composite(child)) group_destroy_children_recursive(child);
        sym_destroy_member(child);
    }
    group_children_changed(list);
    list_clear(list);
    return 1;
}

Symbol* group_clone(void* context, Symbol* group, Symbol*, Symbol*, int flag) {
    if (!group) return nullptr;
    Symbol* copy = group_create();
    if (!copy) return nullptr;
    sym_get_bounds(group, &group->bounds);
    sym_copy_attributes(copy, group);
    const std::vector<Symbol*> children = group_snapshot(group);
    for (Symbol* child : children) {
        if (!sym_is_copyable(child) || (child->kind & SYM_KIND_LINK)) continue;
        if (Symbol* clone = sym_clone(context, child, nullptr, nullptr, flag)) {
            idmap_put_symbol(child->number, clone);
            group_append_child(copy, clone);
        }
    }
    for (Symbol* child : children) {
        if (!sym_is_copyable(child) || !(child->kind & SYM_KIND_LINK)) continue;
        PoolHandle s = 0, t = 0;
        sym_link_ends(child, &s, &t);
        Symbol* source = sym_from_id(s);
        Symbol* target = sym_from_id(t);
        if (!source || !target) continue;
        auto* new_source = static_cast<Symbol*>(idmap_get_symbol(source->number));
        auto* new_target = static_cast<Symbol*>(idmap_get_symbol(target->number));
        Symbol* clone = sym_clone(context, child, new_source ? new_source : source, new_target ? new_target : target, flag);
        if (clone) {
            idmap_put_symbol(child->number, clone);
            group_insert_link(copy, clone);
        }
    }
    return copy;
}

// ---- Child list ----

Symbol* group_prev_child(Symbol* group) {
    List* list = children_of(group);
    return list ? static_cast<Symbol*>(plist_prev(list)) : nullptr;
}

Symbol* group_current_child(Symbol* group) {
    List* list = children_of(group);
    return list ? static_cast<Symbol*>(plist_current(list)) : nullptr;
}

void group_push_cursor(Symbol* group) {
    if (List* list = children_of(group)) list_push_cursor(list);
}

void group_pop_cursor(Symbol* group) {
    if (List* list = children_of(group)) list_pop_cursor(list);
}

int group_child_count(const Symbol* group) {
    const List* list = children_of(group);
    return list ? list_count(list) : 0;
}

int group_reserve(Symbol* group, int n) {
    List* list = children_of(group);
    return list ? list_reserve(list, n) : 0;
}

int group_compact(Symbol* group) {
    List* list = children_of(group);
    return list ? list_compact(list) : 0;
}

int group_seek(Symbol* group, const Symbol* child) {
    List* list = children_of(group);
    return list && child ? plist_seek(list, child) : -1;
}

int group_index_of(const Symbol* group, const Symbol* child) {
    const List* list = children_of(group);
    return list && child ? plist_index_of(list, child) : -1;
}

int group_selected_count(const Symbol* group) {
    int n = 0;
    for (const Symbol* child : group_snapshot(group))
        if (child->state & 0x0002) ++n;
    return n;
}

int group_has_selected(const Symbol* group) { return group_selected_count(group) > 0 ? 1 : 0; }

Symbol* group_single_selected(const Symbol* group) {
    Symbol* found = nullptr;
    for (Symbol* child : group_snapshot(group)) {
        if (!(child->state & 0x0002)) continue;
        if (found) return nullptr;
        found = child;
    }
    return found;
}

int group_append_child(Symbol* group, Symbol* child) {
    List* list = children_of(group);
    if (!list || !child) return 0;
    group->change |= 0x02;
    forget_run(list);
    if (has_member(list, child)) return 1;
    if (!plist_append(list, child)) return 0;
    note_member(list, child);
    return 1;
}

int group_insert_child_at(Symbol* group, int index, Symbol* child) {
    List* list = children_of(group);
    if (!list || !child) return 0;
    touch(group);
    // Children are inserted in runs at one place (a graph's links after its plain children): the
    // list keeps its free room there, so that each insertion moves nothing.
    list_use_gap(list);
    return ptrlist_insert_at(list, index < list_count(list) ? index : list_count(list), child);
}

int group_insert_before(Symbol* group, const Symbol* existing, Symbol* child) {
    const int at = group_index_of(group, existing);
    return group_insert_child_at(group, at < 0 ? group_child_count(group) : at, child);
}

int group_insert_after(Symbol* group, const Symbol* existing, Symbol* child) {
    const int at = group_index_of(group, existing);
    return group_insert_child_at(group, at < 0 ? group_child_count(group) : at + 1, child);
}

// Links without a model object are plain children themselves and gather at the head of the list,
// so adding thousands of them would walk all those before each time. The run found by the last
// insertion is used again when it is for the same list, nothing has changed since that could move
// its end (the epoch and the count tell), and its end still lies between a plain child and a
// non-plain one.
int group_insert_link(Symbol* group, Symbol* link) {
    List* list = children_of(group);
    if (!list || !link || !(link->kind & SYM_KIND_LINK)) return 0;
    const int n = list_count(list);
    const PlainRun& h = g_run;
    int run = 0;
    bool links_only = true;
    if (h.list == list && h.count == n && h.run <= n && (h.run == n || !plain(child_at(list, h.run))) &&
        (h.run == 0 || plain(child_at(list, h.run - 1)))) {
        run = h.run;
        links_only = h.links_only;
    } else {
        for (; run < n && plain(child_at(list, run)); ++run) links_only = links_only && (child_at(list, run)->kind & SYM_KIND_LINK);
    }
    // The list grows by doubling, not by its fixed step: thousands of links would copy it again
    // every few hundred insertions.
    if (n == list->capacity && !list_reserve(list, n < 16 ? 16 : 2 * n)) return 0;
    if (!group_insert_child_at(group, run, link)) return 0;  // forgets the run
    g_run = {list, n + 1, plain(link) ? run + 1 : run, links_only};
    return 1;
}

void group_children_changed(const List* list) {
    forget_run(list);
    forget_index(list);
}

void group_note_first_link(const Symbol* symbol) {
    // A plain child that gains links is no longer plain. Only a run that may hold it is forgotten:
    // a run of links alone can't hold a symbol that is no link.
    if (symbol && g_run.list && (!g_run.links_only || (symbol->kind & SYM_KIND_LINK))) g_run = {};
}

int group_remove_child(Symbol* group, const Symbol* child) {
    List* list = children_of(group);
    if (!list || !child) return 0;
    touch(group);
    return plist_remove(list, child) ? 1 : 0;
}

int group_remove_current(Symbol* group) {
    List* list = children_of(group);
    if (!list || list->cursor < 0 || list->cursor >= list_count(list)) return 0;
    touch(group);
    const int at = list->cursor;
    if (!list_remove_at(list, at)) return 0;
    list->cursor = at - 1;  // the next child is the one that followed
    return 1;
}

// ---- Class operations ----

void group_show(Viewport* vp, Symbol* group) {
    for (Symbol* child : group_snapshot(group)) sym_show(vp, child);
    sym_show_default(vp, group);
}

void group_hide(Viewport* vp, Symbol* group) {
    sym_hide_default(vp, group);
    for (Symbol* child : group_snapshot(group)) sym_hide(vp, child);
}

void group_draw(Viewport* vp, Symbol* group) {
    const List* list = children_of(group);
    if (!list) return;
    // Walked by index, not by cursor: painting must not disturb an iteration of the caller.
    for (int i = 0; i < list_count(list); ++i) sym_draw(vp, child_at(list, i));
}

void group_draw_in_rect(Viewport* vp, Symbol* group, const Rect* rect) {
    const List* list = children_of(group);
    if (!list) return;
    for (int i = 0; i < list_count(list); ++i) sym_draw_in_rect(vp, child_at(list, i), rect);
}

namespace {

int after_format(Viewport* vp, Symbol* group, int changed, int redraw) {
    if (changed && redraw && vp) sym_invalidate_if_visible(vp, group);
    return changed;
}

}  // namespace

int group_set_pen(Viewport* vp, Symbol* group, std::uintptr_t value, int component, int redraw) {
    int changed = 0;
    for (Symbol* child : group_snapshot(group)) changed |= sym_set_pen(vp, child, value, component, 0);
    return after_format(vp, group, changed, redraw);
}

int group_set_brush(Viewport* vp, Symbol* group, HBRUSH brush, int redraw) {
    if (!brush) return 0;
    int changed = 0;
    for (Symbol* child : group_snapshot(group)) changed |= sym_set_brush(vp, child, brush, 0);
    return after_format(vp, group, changed, redraw);
}

int group_set_font(Viewport* vp, Symbol* group, HFONT font, int redraw) {
    int changed = 0;
    for (Symbol* child : group_snapshot(group)) changed |= sym_set_font(vp, child, font, 0);
    return after_format(vp, group, changed, redraw);
}

void group_set_text_color(Viewport* vp, Symbol* group, Colour colour, int redraw) {
    for (Symbol* child : group_snapshot(group)) sym_set_text_color(vp, child, colour, 0);
    if (redraw && vp && group) sym_invalidate_if_visible(vp, group);
}

void group_get_bounds(Symbol* group, Rect* out) {
    if (!out) return;
    Rect all{};
    bool any = false;
    const List* list = children_of(group);
    for (int i = 0; list && i < list_count(list); ++i) {
        const Symbol* child = child_at(list, i);
        if (!sym_is_visible(child)) continue;
        Rect b{};
        sym_get_bounds(child, &b);
        if (geom_rect_is_empty(&b)) continue;
        if (!any)
            all = b;
        else
            geom_rect_union(&all, &all, &b);
        any = true;
    }
    *out = any ? all : Rect{};
}

int group_meets_rect(Viewport* vp, Symbol* group, const Rect* rect) {
    for (Symbol* child : group_snapshot(group))
        if (sym_meets_rect(vp, child, rect)) return 1;
    return 0;
}

namespace {

// Polylines and links inside a moving group keep their decorations until the outermost group has
// moved all its children; the nesting level tells the outermost move from the nested ones.
int g_move_level = 1;

bool open_points(const Symbol* s) { return (s->kind & SYM_KIND_POINTS) && !(s->kind & SYM_KIND_CLOSED); }

// Sets (freeze) or clears the frozen bit of every open point-list descendant; on clearing, each
// symbol that was frozen places its decorations once.
void freeze_descendants(Symbol* group, bool freeze) {
    for (Symbol* child : group_snapshot(group)) {
        if (sym_is_composite(child)) freeze_descendants(child, freeze);
        if (!open_points(child)) continue;
        auto* poly = reinterpret_cast<PolySymbol*>(child);
        if (freeze) {
            poly->routing |= ROUTE_FROZEN;
        } else if (poly->routing & ROUTE_FROZEN) {
            poly->routing &= ~ROUTE_FROZEN;
            poly_update_decorations(child);
        }
    }
}

// The links attached to the members reach outside the group's bounds: where they were and where
// they go are redrawn with the group.
void invalidate_member_links(Viewport* vp, Symbol* group) {
    for (Symbol* child : group_snapshot(group))
        for (int i = 0; child->links && i < list_count(child->links); ++i)
            sym_invalidate_if_visible(vp, *static_cast<Symbol**>(list_at(child->links, i)));
}

template <typename Each>
void move_children(Viewport* vp, Symbol* group, int redraw, Each each) {
    if (!group) return;
    Rect old{};
    if (redraw && vp) {
        sym_get_bounds_with_handles(vp, group, &old);
        invalidate_member_links(vp, group);
    }
    const bool outermost = g_move_level++ == 1;
    if (outermost) freeze_descendants(group, true);
    for (Symbol* child : group_snapshot(group)) each(child);
    if (--g_move_level == 1) freeze_descendants(group, false);
    if (redraw && vp) {
        vp_invalidate_rect(vp, &old);
        sym_invalidate_if_visible(vp, group);
        invalidate_member_links(vp, group);
    }
}

}  // namespace

void group_move(Viewport* vp, Symbol* group, int dx, int dy, int redraw) {
    move_children(vp, group, redraw, [&](Symbol* child) { sym_move_by(vp, child, dx, dy, 0); });
    if (group && group->links) sym_move_links(vp, group, dx, dy, 1);
}

void group_transform(Viewport* vp, Symbol* group, const Matrix* matrix, int redraw) {
    if (!matrix) return;
    move_children(vp, group, redraw, [&](Symbol* child) { sym_transform(vp, child, matrix, 0); });
    if (group->links) sym_transform_links(vp, group, matrix, 1);
}

void group_class_ops(SymbolOps* ops) {
    ops->before_destroy = group_destroy_children_of_member;
    ops->destroy = group_destroy_shallow;
    ops->show = group_show;
    ops->hide = group_hide;
    ops->draw = group_draw;
    ops->draw_in_rect = group_draw_in_rect;
    ops->set_pen = group_set_pen;
    ops->set_brush = group_set_brush;
    ops->set_font = group_set_font;
    ops->set_text_color = group_set_text_color;
    ops->get_bounds = group_get_bounds;
    ops->meets_rect = group_meets_rect;
    ops->move_by = group_move;
    ops->transform = group_transform;
    ops->clone = group_clone;
}

// ---- Helpers ----

int ptrlist_append(List* list, void* item) { return list && item ? plist_append(list, item) : 0; }

int ptrlist_insert_at(List* list, int index, void* item) {
    return list && item ? plist_insert_at(list, index, item) : 0;
}

int ptrlist_prune(List* list) {
    if (!list) return 0;
    plist_remove_if(list, [](const void* p) { return !pool_is_live(p); });
    return 1;
}

int ptlist_new(List* list, int capacity, int grow_step) {
    if (!list) return 0;
    list_use_small_heap_next(1);
    return list_init(list, kPointSize, capacity, grow_step);
}
