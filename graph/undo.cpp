// The undo buffer and the base undo methods of the symbol classes.
#include "graph/undo.h"

#include <vector>

#include "framework/window/wclass.h"
#include "graph/ged.h"
#include "graph/ged_delete.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/poly.h"
#include "graph/sym.h"
#include "graph/view.h"
#include "model/object.h"
#include "model/objsym.h"

namespace {

// Undo works on one operation code at a time: undo_begin drops whatever the windows of the model
// still keep and arms the buffer, undo_add_symbol has each symbol save itself and lists it, and
// undo_perform walks the list to put things back. The saved values live in the symbols (bounds,
// state or a second point list), while the buffer holds the code and the pointers. A symbol must
// therefore be added before it is changed. Deletions are made reversible when saved and become
// final when the buffer is discarded.
constexpr int kListGrowStep = 50;
constexpr int kPointGrowStep = 2;

UndoBuffer* buffer_of(GraphWindowRecord* record) { return record ? &record->undo : nullptr; }

// The viewport of the view that shows the symbol's graph, or null when no window shows it.
Viewport* owner_viewport(const Symbol* symbol) {
    Graph* owner = symbol ? symbol->owner : nullptr;
    return owner ? ged_viewport(static_cast<GraphWindowRecord*>(owner->window_record)) : nullptr;
}

// Either flag counts, so the head of a chain is treated like its members: a deletion then works on
// this one symbol and not on its model object.
int in_synonym_chain(const Symbol* symbol) {
    return (symbol->state & (SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD)) ? 1 : 0;
}

// The target is emptied first, so an earlier save is replaced and not extended. When an append
// fails the answer is 0 and the points copied so far stay in the target.
int copy_points(List* to, const List* from) {
    list_clear(to);
    if (!ptlist_new(to, list_count(from), kPointGrowStep)) return 0;
    for (int i = 0; i < list_count(from); ++i)
        if (!list_append(to, list_at(from, i))) return 0;
    return 1;
}

Point centre(const Rect& r) { return Point{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }

void restore_bounds(Viewport* vp, Symbol* symbol, int redraw) {
    sym_set_bounds(vp, symbol, &symbol->saved_bounds, redraw);
}

// Links go after the other symbols (or before them, with links_first): a link deleted for good
// before its ends is no longer attached to them when they go, and a link re-placed after its ends
// follows where they are now.
std::vector<Symbol*> in_order(List* list, bool links_first) {
    // Order within each of the two sets is kept: with links_first, a list of A, L1, B, L2 gives
    // L1, L2, A, B. The result is a separate vector, so undo_discard can take entries out of the
    // list while it walks.
    std::vector<Symbol*> links, others;
    for (int i = 0; i < list_count(list); ++i) {
        auto* s = static_cast<Symbol*>(plist_at(list, i));
        ((s->kind & SYM_KIND_LINK) ? links : others).push_back(s);
    }
    std::vector<Symbol*>& first = links_first ? links : others;
    std::vector<Symbol*>& second = links_first ? others : links;
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

// Overwrites the fields without freeing anything, so it suits a buffer that has no list yet;
// undo_clear is the one that destroys a list first.
void undo_init(UndoBuffer* buffer) {
    if (buffer) *buffer = UndoBuffer{};
}

// The list goes without the symbols' discard methods being called. The owner is reset as well, and
// with a null owner undo_discard_model reaches no buffer but the one it is given.
void undo_clear(UndoBuffer* buffer) {
    if (!buffer) return;
    if (buffer->symbols) list_destroy(buffer->symbols);
    *buffer = UndoBuffer{};
}

void undo_discard(UndoBuffer* buffer) {
    if (!buffer) return;
    if (List* list = buffer->symbols) {
        ptrlist_prune(list);
        const int operation = buffer->operation;
        for (Symbol* symbol : in_order(list, true)) {
            // A discard before this one may have destroyed a later entry with its object.
            if (!sym_is_live(symbol)) continue;
            // The entry leaves the list before its discard, which may destroy the symbol, so the
            // list does not keep a pointer to it.
            plist_remove(list, symbol);
            sym_undo_discard(symbol->owner, symbol, operation);
        }
        list_destroy(list);
        buffer->symbols = nullptr;
    }
    // Done even without a list, so a buffer that was begun but never filled is disarmed too.
    // undo_add_symbol then answers 0 until the next undo_begin.
    buffer->active = 0;
    buffer->operation = UNDO_NONE;
}

// Discards the root window's buffer, then those of the attached graphs, then the given one. The
// comparisons with owner keep the given buffer out of the first two steps, so it is handled last.
void undo_discard_model(UndoBuffer* buffer) {
    if (!buffer) return;
    const HCURSOR previous = win_wait_cursor();
    GraphWindowRecord* owner = buffer->owner;
    GraphWindowRecord* root = owner ? owner->root : nullptr;
    if (root && root != owner) undo_discard(buffer_of(root));
    if (Graph* graph = root ? root->graph : nullptr) {
        List* attached = &graph_root(graph)->attached;
        // The walk below moves the list's own cursor; pushing and popping it keeps the place of a
        // caller that is itself walking the attached graphs.
        list_push_cursor(attached);
        graph_attached_rewind(graph);
        while (Graph* sub = graph_attached_next(graph)) {
            auto* record = static_cast<GraphWindowRecord*>(sub->window_record);
            if (record && record != owner) undo_discard(buffer_of(record));
        }
        list_pop_cursor(attached);
    }
    undo_discard(buffer);
    win_restore_cursor(previous);
}

int undo_begin(UndoBuffer* buffer, Symbol* subject, int operation) {
    if (!buffer) return 0;
    // Must come before the assignments: the discard ends by setting active to 0 and operation to
    // UNDO_NONE, which would wipe the values set below.
    undo_discard_model(buffer);
    buffer->active = 1;
    buffer->operation = operation;
    buffer->subject = subject;
    return 1;
}

// A 1 does not promise a new entry: it is also the answer when the symbol is already listed or its
// save method did not answer 1. An inactive buffer, a null symbol or a list that cannot be created
// gives 0.
int undo_add_symbol(UndoBuffer* buffer, Symbol* symbol) {
    if (!buffer || !buffer->active || !symbol) return 0;
    if (!buffer->symbols) {
        buffer->symbols = plist_create(UNDO_LIST_CAPACITY, kListGrowStep);
        if (!buffer->symbols) return 0;
    }
    // A second save would overwrite the kept state with the changed one: with bounds saved at
    // 0..100 and the symbol since moved to 40..140, undo would go nowhere.
    if (plist_index_of(buffer->symbols, symbol) >= 0) return 1;
    // Saving a deletion with the model object hides the object, which deletes every symbol of it
    // and hands each to the buffer of its window, this symbol among them: it may be listed by now.
    if (sym_undo_save(symbol, buffer->operation) == 1 && plist_index_of(buffer->symbols, symbol) < 0)
        plist_append(buffer->symbols, symbol);
    return 1;
}

int undo_add_group(UndoBuffer* buffer, Symbol* subject, Symbol* group, int operation) {
    // Tested before undo_begin, so a wrong group leaves the previous undo intact. Once undo_begin
    // has run, that undo is gone even if a later add fails.
    if (!sym_is_composite(group)) return 0;
    if (!undo_begin(buffer, subject, operation)) return 0;
    // Saving a deletion can take children out of the group, so the loop runs over a snapshot and
    // not over the live group.
    for (Symbol* child : group_snapshot(group))
        if (!undo_add_symbol(buffer, child)) return 0;
    return 1;
}

// With nothing selected the buffer ends up active but without a list, and undo_perform then
// answers 0.
int undo_add_selected(UndoBuffer* buffer, Symbol* subject, Symbol* group, int operation) {
    if (!sym_is_composite(group)) return 0;
    if (!undo_begin(buffer, subject, operation)) return 0;
    for (Symbol* child : group_snapshot(group))
        if ((child->state & SYM_STATE_SELECTED) && !undo_add_symbol(buffer, child)) return 0;
    return 1;
}

int undo_add_selected_resize(UndoBuffer* buffer, Graph* graph) {
    return undo_add_selected(buffer, graph_symbol(graph), graph_symbol(graph), UNDO_RESIZE);
}

// Under this one code the base method keeps the point list of a symbol that has one and the bounds
// of a symbol that has none.
int undo_add_selected_points(UndoBuffer* buffer, Graph* graph) {
    return undo_add_selected(buffer, graph_symbol(graph), graph_symbol(graph), UNDO_POINTS);
}

int undo_add_selected_state(UndoBuffer* buffer, Graph* graph) {
    return undo_add_selected(buffer, graph_symbol(graph), graph_symbol(graph), UNDO_STATE);
}

int undo_perform(UndoBuffer* buffer, Viewport* vp, int redraw) {
    if (!buffer || !buffer->active || !buffer->symbols || !vp || buffer->operation == UNDO_NONE) {
        // A stale or empty undo never applies: the state it would follow is dropped instead.
        undo_discard_model(buffer);
        return 0;
    }
    const HCURSOR previous = win_wait_cursor();
    ptrlist_prune(buffer->symbols);
    const int operation = buffer->operation;
    std::vector<Symbol*> order;
    if (operation == UNDO_POINTS) {
        order = in_order(buffer->symbols, false);
    } else {
        for (int i = 0; i < list_count(buffer->symbols); ++i)
            order.push_back(static_cast<Symbol*>(plist_at(buffer->symbols, i)));
    }
    for (Symbol* symbol : order)
        if (sym_is_live(symbol)) sym_undo_restore(vp, symbol, operation, redraw);
    // The list and the active flag stay. With UNDO_NONE a second undo_perform takes the early
    // branch and answers 0, and the base discard does nothing, so a deletion just undone is not
    // made final later.
    buffer->operation = UNDO_NONE;
    win_restore_cursor(previous);
    return 1;
}

// ---- Base methods ----

int sym_undo_save_default(Symbol* symbol, int operation) {
    if (!symbol) return 0;
    switch (operation) {
    case UNDO_MOVE:
    case UNDO_RESIZE:
        symbol->saved_bounds = symbol->bounds;
        return 1;
    case UNDO_POINTS:
        if (List* points = poly_points(symbol)) return copy_points(poly_saved_points(symbol), points);
        symbol->saved_bounds = symbol->bounds;
        return 1;
    case UNDO_STATE:
    case UNDO_HIDE:
    case UNDO_SHOW:
    case UNDO_ADD_SHADOW:
    case UNDO_REMOVE_SHADOW:
        // The whole flag word is kept, but the base restore reads it back just for UNDO_STATE;
        // hiding, showing and shadows are undone by the opposite call.
        symbol->saved_state = symbol->state;
        return 1;
    case UNDO_DELETE_WITH_OBJECT:
        if (!in_synonym_chain(symbol) && symbol->object) {
            obj_hide(symbol->object);
            return 1;
        }
        return sym_delete_reversibly(owner_viewport(symbol), symbol, 1);
    case UNDO_DELETE_SYMBOL:
        return sym_delete_reversibly(owner_viewport(symbol), symbol, 0);
    default:
        return 0;
    }
}

int sym_undo_restore_default(Viewport* vp, Symbol* symbol, int operation, int redraw) {
    if (!symbol) return 0;
    switch (operation) {
    case UNDO_MOVE: {
        // The move is the difference of the centres, so the symbol keeps its present size: saved x
        // 0..100 has centre 50, present x 40..140 has centre 90, and the symbol moves by -40.
        const Point kept = centre(symbol->saved_bounds), now = centre(symbol->bounds);
        sym_move_by(vp, symbol, kept.x - now.x, kept.y - now.y, redraw);
        return 1;
    }
    case UNDO_RESIZE:
        restore_bounds(vp, symbol, redraw);
        return 1;
    case UNDO_POINTS:
        if (List* points = poly_points(symbol)) {
            List* saved = poly_saved_points(symbol);
            // Invalidated before and after the copy, because the old and the new outline can cover
            // different areas and both need repainting.
            if (redraw) sym_invalidate(vp, symbol);
            copy_points(points, saved);
            list_clear(saved);
            // Runs after the copy so that the decorations are worked out from the restored points.
            poly_update_decorations(symbol);
            if (redraw) sym_invalidate(vp, symbol);
            return 1;
        }
        restore_bounds(vp, symbol, redraw);
        return 1;
    case UNDO_STATE:
        if (redraw) sym_invalidate(vp, symbol);
        symbol->state = symbol->saved_state;
        if (redraw) sym_invalidate(vp, symbol);
        return 1;
    case UNDO_HIDE:
        sym_show(vp, symbol);
        return 1;
    case UNDO_SHOW:
        sym_hide(vp, symbol);
        return 1;
    case UNDO_ADD_SHADOW:
        sym_remove_shadow(vp, symbol, redraw);
        return 1;
    case UNDO_REMOVE_SHADOW:
        sym_add_shadow(vp, symbol, redraw);
        return 1;
    case UNDO_DELETE_WITH_OBJECT:
    case UNDO_DELETE_SYMBOL:
        // The hidden object comes back with every symbol of it; the object's flags go with them.
        if (symbol->object && (symbol->object->state & OBJ_HIDDEN)) return obj_unhide(symbol->object);
        // Reached when the symbol has no object or its object is not hidden, so this symbol alone
        // is brought back.
        return sym_undelete(symbol, redraw);
    default:
        return 0;
    }
}

void sym_undo_discard_default(Graph* owner, Symbol* symbol, int operation) {
    if (!symbol) return;
    switch (operation) {
    case UNDO_POINTS:
        if (List* saved = poly_saved_points(symbol)) list_clear(saved);
        break;
    case UNDO_DELETE_WITH_OBJECT:
        // The same split as when saving: an object that was hidden as a whole is deleted as a
        // whole, otherwise the symbol alone goes.
        if (in_synonym_chain(symbol) || !symbol->object) {
            // Detaching needs a symbol that still exists, so it comes before the deletion.
            obj_detach_from_symbol(symbol);
            graph_delete_symbol(nullptr, owner, symbol);
        } else {
            obj_delete(symbol->object);
        }
        break;
    case UNDO_DELETE_SYMBOL:
        ged_delete_symbol_keep_object(symbol);
        break;
    // Moves, resizes and state changes keep their old values in plain fields of the symbol, which
    // the next save overwrites, so there is nothing to free.
    default:
        break;
    }
}
