// Group symbols, class 16: a list of children drawn, moved, transformed, shown, hidden and
// re-formatted together, whose bounds are the union of theirs. A graph begins with the same header
// and child list, so every child-list operation here takes a graph as well (as its header).
//
// A group does not own its children: its destroy frees the group alone, and its children keep the
// graph as their owner. Also here: the pointer-list and point-list helpers of the graph editor.
#pragma once

#include <vector>

#include "framework/base/list.h"
#include "framework/draw/matrix.h"
#include "graph/symbol.h"

struct SymbolOps;
struct Viewport;

struct GroupSymbol {
    Symbol header;
    List children;  // of Symbol*, in drawing order
};

inline constexpr int GROUP_GROW_STEP = 2;

// The child list of a group or graph, or null for any other symbol.
List* group_children(const Symbol* group);
// A copy of the children, for walks whose actions may change the list.
std::vector<Symbol*> group_snapshot(const Symbol* group);

namespace graph {
// The framework reaches these through its graph hooks (graph_install).
void group_rewind(Symbol* group);
Symbol* group_next_child(Symbol* group);
}  // namespace graph

// ---- Creation and destruction ----
Symbol* group_create();
Symbol* group_create_temporary();  // takes no number
int group_destroy_shallow(Symbol* group);
void group_destroy_children_of_member(Symbol* group);
int group_destroy_children(Symbol* group);
int group_destroy_children_recursive(Symbol* group);
Symbol* group_clone(void* context, Symbol* group, Symbol* new_source, Symbol* new_target, int flag);

// ---- Child list ----
Symbol* group_prev_child(Symbol* group);
Symbol* group_current_child(Symbol* group);
void group_push_cursor(Symbol* group);
void group_pop_cursor(Symbol* group);
int group_child_count(const Symbol* group);
int group_reserve(Symbol* group, int n);
int group_compact(Symbol* group);
int group_seek(Symbol* group, const Symbol* child);
int group_index_of(const Symbol* group, const Symbol* child);
int group_selected_count(const Symbol* group);
int group_has_selected(const Symbol* group);
Symbol* group_single_selected(const Symbol* group);
int group_append_child(Symbol* group, Symbol* child);
int group_insert_child_at(Symbol* group, int index, Symbol* child);
int group_insert_before(Symbol* group, const Symbol* existing, Symbol* child);
int group_insert_after(Symbol* group, const Symbol* existing, Symbol* child);
int group_insert_link(Symbol* group, Symbol* link);
// Links are inserted after the leading run of plain children; the run found last is kept for the
// next insertion into the same list, and the members of the lists appended to last are kept for
// group_append_child's check. These forget them: the list changed other than by the group's own
// operations (cleared, destroyed), or the symbol got its first attached link (the run only).
void group_children_changed(const List* list);
void group_note_first_link(const Symbol* symbol);
int group_remove_child(Symbol* group, const Symbol* child);
int group_remove_current(Symbol* group);

// ---- Class operations ----
void group_show(Viewport* vp, Symbol* group);
void group_hide(Viewport* vp, Symbol* group);
void group_draw(Viewport* vp, Symbol* group);
void group_draw_in_rect(Viewport* vp, Symbol* group, const Rect* rect);
int group_set_pen(Viewport* vp, Symbol* group, std::uintptr_t value, int component, int redraw);
int group_set_brush(Viewport* vp, Symbol* group, HBRUSH brush, int redraw);
int group_set_font(Viewport* vp, Symbol* group, HFONT font, int redraw);
void group_set_text_color(Viewport* vp, Symbol* group, Colour colour, int redraw);
void group_get_bounds(Symbol* group, Rect* out);
int group_meets_rect(Viewport* vp, Symbol* group, const Rect* rect);
void group_move(Viewport* vp, Symbol* group, int dx, int dy, int redraw);
void group_transform(Viewport* vp, Symbol* group, const Matrix* matrix, int redraw);
// The operations of "Symbole group\xE9" into a class record.
void group_class_ops(SymbolOps* ops);

// ---- Helpers ----
int ptrlist_append(List* list, void* item);
int ptrlist_insert_at(List* list, int index, void* item);
int ptrlist_prune(List* list);
int ptlist_new(List* list, int capacity, int grow_step);
