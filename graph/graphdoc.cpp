// The graph document: creation, children, the modified flag, the chain of attached graphs and the
// queries on the children. The commands over the children are in graphcmd.cpp.
#include "graph/graphdoc.h"

#include <algorithm>

#include "framework/base/mem.h"
#include "framework/draw/wmf.h"
#include "graph/group.h"
#include "graph/picture.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/viewport.h"

namespace {

// Manages a graph's list of child symbols, its change flags and the graphs attached to it. A graph
// is handled as a symbol through its header, which lets the group functions work on its children.
// Adding and removing mark the symbol while its owner is set, since the mark reaches the graph
// through the owner. Attached graphs sit in one flat list on the root, so attaching, detaching and
// walking them first climb to graph_root. Lists carry a cursor, which the next, previous and
// current functions share.
Symbol* as_symbol(Graph* g) { return graph_symbol(g); }

Symbol* child_at(const List* list, int i) { return static_cast<Symbol*>(plist_at(list, i)); }

bool deleted(const Symbol* s) { return (s->change & SYM_CHANGE_DELETED) != 0; }
bool selected(const Symbol* s) { return (s->state & SYM_STATE_SELECTED) != 0; }

// Every child-adding path: owner set, the child marked (which marks the graph), then inserted.
template <typename Insert>
int adopt(Graph* graph, Symbol* symbol, Insert insert) {
    if (!graph || !symbol) return 0;
    symbol->owner = graph;
    sym_mark_modified(symbol);
    return insert(as_symbol(graph), symbol);
}

// Every child of a graph has the graph as its owner, so a symbol owned elsewhere (or by none) can't
// be a child yet: appending it needs no search of thousands of children.
int append_to_graph(Graph* graph, Symbol* symbol) {
    if (!graph || !symbol) return 0;
    // Must be read before the owner is overwritten on the next line; afterwards the test would be
    // true for any symbol.
    const bool maybe_child = symbol->owner == graph;
    symbol->owner = graph;
    sym_mark_modified(symbol);
    if (maybe_child) return group_append_child(as_symbol(graph), symbol);
    // This path goes round the group functions, so the graph's own modified bit is set here.
    graph->header.change |= SYM_CHANGE_MODIFIED;
    return plist_append_doubling(&graph->children, symbol);
}

}  // namespace

namespace graph {

// record_size lets a caller reserve a larger record that begins with a Graph; anything smaller, 0
// included, is raised to sizeof(Graph).
Graph* graph_create(int record_size) {
    const int size = std::max<int>(record_size, sizeof(Graph));
    auto* g = static_cast<Graph*>(mem_alloc(static_cast<DWORD>(size)));
    if (!g) return nullptr;
    if (!sym_init(&g->header, SYM_GRAPH, nullptr)) {
        mem_free(g);
        return nullptr;
    }
    g->header.id = 0;
    g->header.kind |= SYM_KIND_COMPOSITE;
    sym_release_tools(&g->header);
    plist_init(&g->children, 0, GRAPH_GROW_STEP);
    plist_init(&g->attached, 0, 0);
    g->root = nullptr;
    g->root_window_record = nullptr;
    g->window_record = nullptr;
    g->submodel = nullptr;
    // Comes last because it zeroes the change bits left by the set-up, so that a fresh graph
    // counts as unmodified.
    graph_set_modified(g, 0);
    return g;
}

// Frees the record and empties both lists, but destroys neither the symbols nor the attached
// graphs in them. Where nobody else holds those, graph_destroy_symbols and graph_destroy_attached
// have to run first, as the lists are gone afterwards.
int graph_destroy(Graph* g) {
    if (!g) return 0;
    group_children_changed(&g->children);
    list_clear(&g->children);
    list_clear(&g->attached);
    sym_release_tools(&g->header);
    mem_free(g);
    return 1;
}

int graph_add_symbol(Graph* g, Symbol* symbol) { return append_to_graph(g, symbol); }

}  // namespace graph

int graph_destroy_symbols(Graph* graph) { return group_destroy_children_recursive(as_symbol(graph)); }

int graph_insert_symbol_at(Graph* graph, int index, Symbol* symbol) {
    return adopt(graph, symbol, [index](Symbol* g, Symbol* child) { return group_insert_child_at(g, index, child); });
}

int graph_insert_symbol_before(Graph* graph, const Symbol* existing, Symbol* symbol) {
    return adopt(graph, symbol, [existing](Symbol* g, Symbol* child) { return group_insert_before(g, existing, child); });
}

int graph_insert_symbol_after(Graph* graph, const Symbol* existing, Symbol* symbol) {
    return adopt(graph, symbol, [existing](Symbol* g, Symbol* child) { return group_insert_after(g, existing, child); });
}

int graph_add_link(Graph* graph, Symbol* link) {
    return adopt(graph, link, [](Symbol* g, Symbol* child) { return group_insert_link(g, child); });
}

int graph_remove_symbol(Graph* graph, Symbol* symbol) {
    if (!graph || !symbol) return 0;
    // Marked before the removal, while the owner still leads to the graph.
    sym_mark_modified(symbol);
    return group_remove_child(as_symbol(graph), symbol);
}

int graph_remove_current(Graph* graph) {
    Symbol* current = group_current_child(as_symbol(graph));
    if (!current) return 0;
    sym_mark_modified(current);
    return group_remove_current(as_symbol(graph));
}

// The order matters: the symbol is hidden while it still belongs to the graph, then taken out of
// the list, then a composite loses its children, and last the symbol itself is destroyed. The
// pointer is invalid afterwards, so a caller walking the children needs a copy of the list.
int graph_delete_symbol(Viewport* vp, Graph* graph, Symbol* symbol) {
    if (!graph || !symbol) return 0;
    sym_hide(vp, symbol);
    graph_remove_symbol(graph, symbol);
    if (sym_is_composite(symbol)) group_destroy_children(symbol);
    // The destroy of a child takes it out of its owner; the symbol is out of the graph already.
    symbol->owner = nullptr;
    graph::sym_destroy(symbol);
    return 1;
}

int graph_symbol_count(const Graph* graph) { return graph ? list_count(&graph->children) : 0; }

namespace {

// Steps from the list's cursor, so repeated calls go on after the last match instead of finding it
// again. Symbols marked deleted are passed over though still in the list. The step function sets
// the direction.
Symbol* step_of_type(Graph* graph, std::int32_t type_id, void* (*step)(List*)) {
    if (!graph) return nullptr;
    while (auto* s = static_cast<Symbol*>(step(&graph->children)))
        if (s->type_id == type_id && !deleted(s)) return s;
    return nullptr;
}

}  // namespace

Symbol* graph_next_of_type(Graph* graph, std::int32_t type_id) { return step_of_type(graph, type_id, plist_next); }
Symbol* graph_prev_of_type(Graph* graph, std::int32_t type_id) { return step_of_type(graph, type_id, plist_prev); }

// ---- Modified flag ----

int graph_is_modified(const Graph* graph) {
    return graph && (graph->header.change & (SYM_CHANGE_NEW | SYM_CHANGE_MODIFIED)) ? 1 : 0;
}

// Not symmetrical: a non-zero flag adds the modified bit and keeps the others, while 0 wipes the
// whole change word, the new and deleted marks included.
void graph_set_modified(Graph* graph, int flag) {
    if (!graph) return;
    if (flag)
        graph->header.change |= SYM_CHANGE_MODIFIED;
    else
        graph->header.change = 0;
}

void graph_set_model_modified(Graph* graph, int flag) {
    Graph* root = graph_root(graph);
    if (!root) return;
    graph_set_modified(root, flag);
    for (int i = 0; i < list_count(&root->attached); ++i) {
        auto* sub = static_cast<Graph*>(plist_at(&root->attached, i));
        // Deleted graphs are skipped; clearing their flags would wipe the deleted mark too.
        if (sub && !deleted(&sub->header)) graph_set_modified(sub, flag);
    }
}

// ---- Chain of attached graphs ----

Graph* graph_root(Graph* graph) {
    // The chain is short; the bound only keeps a damaged chain (a cycle) from hanging.
    constexpr int kMaxDepth = 64;
    // Also stops at a graph that names itself as root. In a cycle the result is whichever graph
    // the 64th step reaches.
    for (int depth = 0; graph && graph->root && graph->root != graph && depth < kMaxDepth; ++depth) graph = graph->root;
    return graph;
}

// A null graph counts as a root here and as not attached in graph_is_attached.
int graph_is_root(const Graph* graph) { return !graph || !graph->root ? 1 : 0; }
int graph_is_attached(const Graph* graph) { return graph && graph->root ? 1 : 0; }

int graph_has_attached(Graph* graph) {
    Graph* root = graph_root(graph);
    if (!root) return 0;
    for (int i = 0; i < list_count(&root->attached); ++i) {
        auto* sub = static_cast<Graph*>(plist_at(&root->attached, i));
        if (sub && !deleted(&sub->header)) return 1;
    }
    return 0;
}

// The sub-graph goes on the root's list even when graph is itself attached, which keeps the list
// flat. Attaching the same one again adds no second entry and still returns 1; the root can't be
// attached to itself.
int graph_attach(Graph* graph, Graph* sub) {
    Graph* root = graph_root(graph);
    if (!root || !sub || sub == root) return 0;
    sub->root = root;
    if (plist_index_of(&root->attached, sub) < 0) return plist_append(&root->attached, sub);
    return 1;
}

// Only unlinks: the sub-graph lives on and is left to the caller. The result is 1 even when it was
// not on the list.
int graph_detach(Graph* graph, Graph* sub) {
    Graph* root = graph_root(graph);
    if (!root || !sub) return 0;
    sub->root = nullptr;
    plist_remove(&root->attached, sub);
    return 1;
}

int graph_detach_current(Graph* graph) {
    Graph* root = graph_root(graph);
    if (!root) return 0;
    List* list = &root->attached;
    if (list->cursor < 0 || list->cursor >= list_count(list)) return 0;
    const int at = list->cursor;
    if (auto* sub = static_cast<Graph*>(plist_at(list, at))) sub->root = nullptr;
    list_remove_at(list, at);
    // The entries behind the gap have moved down, so the cursor steps back for a walk to continue
    // with the right one. With the cursor at 2 of four entries, entry 2 goes, the former entry 3
    // becomes 2, and the cursor is left at 1.
    list->cursor = at - 1;
    return 1;
}

// Works on the list of the graph given, without climbing to the root. Each back pointer is cleared
// before its graph is destroyed, and the list is emptied only after the loop has read it.
int graph_destroy_attached(Graph* graph) {
    if (!graph) return 0;
    for (int i = 0; i < list_count(&graph->attached); ++i) {
        auto* sub = static_cast<Graph*>(plist_at(&graph->attached, i));
        if (!sub) continue;
        sub->root = nullptr;
        graph::graph_destroy(sub);
    }
    list_clear(&graph->attached);
    return 1;
}

void graph_attached_rewind(Graph* graph) {
    if (Graph* root = graph_root(graph)) list_rewind(&root->attached);
}

// Call graph_attached_rewind before the first call. The cursor belongs to the root's list, so two
// walks over the same chain disturb each other.
Graph* graph_attached_next(Graph* graph) {
    Graph* root = graph_root(graph);
    if (!root) return nullptr;
    while (auto* sub = static_cast<Graph*>(plist_next(&root->attached)))
        if (!deleted(&sub->header)) return sub;
    return nullptr;
}

// ---- Queries on the children ----

Symbol* graph_hit_test(Viewport* vp, Graph* graph, const Point* point, int* handle, int* part, int handles) {
    if (handle) *handle = -1;
    if (part) *part = -1;
    if (!graph || !point) return nullptr;
    const List* list = &graph->children;
    // Selected symbols first, so that a selection under another symbol can still be taken.
    for (const bool want_selected : {true, false}) {
        // From the last child to the first: where symbols overlap, the later one in the list is
        // hit.
        for (int i = list_count(list) - 1; i >= 0; --i) {
            Symbol* s = child_at(list, i);
            if (selected(s) != want_selected) continue;
            if (sym_hit_test(vp, s, point, handle, part, handles)) return s;
        }
    }
    return nullptr;
}

// Symbols with empty bounds are left out, and the first box is taken as it is, so the zero rect
// can't pull the result toward the origin. Boxes from x 10 to 20 and 30 to 50 give 10 to 50. With
// nothing selected, out becomes a zero rect and the result is 0.
int graph_selection_bounds(Graph* graph, Rect* out) {
    if (!graph || !out) return 0;
    Rect all{};
    bool any = false;
    for (int i = 0; i < list_count(&graph->children); ++i) {
        const Symbol* s = child_at(&graph->children, i);
        if (!selected(s)) continue;
        Rect b{};
        sym_get_bounds(s, &b);
        if (geom_rect_is_empty(&b)) continue;
        if (any)
            geom_rect_union(&all, &all, &b);
        else
            all = b;
        any = true;
    }
    *out = any ? all : Rect{};
    return any && !geom_rect_is_empty(out) ? 1 : 0;
}

Symbol* graph_group_selection(Graph* graph) {
    if (!graph) return nullptr;
    Symbol* group = group_create_temporary();
    if (!group) return nullptr;
    for (int i = 0; i < list_count(&graph->children); ++i) {
        Symbol* s = child_at(&graph->children, i);
        if (selected(s)) group_append_child(group, s);
    }
    // With nothing selected the caller gets null, not an empty group.
    if (group_child_count(group) == 0) {
        group_destroy_shallow(group);
        return nullptr;
    }
    return group;
}

MetafilePict graph_to_metafile(Viewport* vp, Graph* graph, int selected_only, const Rect* clip) {
    if (!vp || !graph) return 0;
    // A single selected metafile is handed over as a copy of its picture, without a new recording;
    // selected_only and clip play no part in that case.
    if (Symbol* single = group_single_selected(as_symbol(graph)); single && (single->kind & SYM_KIND_METAFILE))
        return wmf_copy(reinterpret_cast<MetafileSymbol*>(single)->picture);
    std::vector<Symbol*> chosen;
    Rect all{};
    for (Symbol* s : group_snapshot(as_symbol(graph))) {
        // Either the selected symbols, visible or not, or else the visible ones, selected or not.
        if (selected_only ? !selected(s) : !sym_is_visible(s)) continue;
        if (s->kind & (SYM_KIND_METAFILE | SYM_KIND_BITMAP)) continue;
        Rect b{};
        sym_get_bounds(s, &b);
        // A symbol that only partly overlaps the clip is left out whole, not cut.
        if (clip && !geom_rect_contains_rect(clip, &b)) continue;
        if (chosen.empty())
            all = b;
        else
            geom_rect_union(&all, &all, &b);
        chosen.push_back(s);
    }
    if (chosen.empty()) return 0;
    // Starts only once there is something to draw. From here on nothing returns early, so a
    // recording that was begun also reaches wmf_record_end.
    if (!wmf_record_begin(vp, nullptr)) return 0;
    wmf_record_extent(vp, &all);
    for (Symbol* s : chosen) sym_draw(vp, s);
    return wmf_record_end(vp);
}

int graph_refresh_formats(Viewport* vp, Symbol* graph) {
    const std::vector<Symbol*> children = group_snapshot(graph);
    for (Symbol* child : children) sym_refresh_from_class(vp, child, 0);
    return children.empty() ? 0 : 1;
}

int graph_class_destroy(Symbol* graph) { return graph::graph_destroy(reinterpret_cast<Graph*>(graph)); }

// A graph borrows the group's behaviour for these operations and supplies its own destroy and
// refresh_formats. Slots not assigned here keep what the caller put in ops.
void graph_class_ops(SymbolOps* ops) {
    SymbolOps group{};
    group_class_ops(&group);
    ops->destroy = graph_class_destroy;
    ops->show = group.show;
    ops->hide = group.hide;
    ops->draw = group.draw;
    ops->draw_in_rect = group.draw_in_rect;
    ops->set_pen = group.set_pen;
    ops->set_brush = group.set_brush;
    ops->set_font = group.set_font;
    ops->set_text_color = group.set_text_color;
    ops->get_bounds = group.get_bounds;
    ops->meets_rect = group.meets_rect;
    ops->move_by = group.move_by;
    ops->transform = group.transform;
    ops->refresh_formats = graph_refresh_formats;
}
