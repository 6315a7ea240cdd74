// Duplicating the selection, creating synonyms and moving link ends in the editor window.
#include "graph/ged_dup.h"

#include <vector>

#include "framework/draw/rect.h"
#include "graph/edwin_access.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/sym.h"
#include "graph/synonym.h"
#include "graph/view.h"
#include "model/idmap.h"
#include "model/object.h"
#include "model/objsym.h"

namespace {

bool is_link(const Symbol* symbol) { return symbol && (symbol->kind & SYM_KIND_LINK); }

ObjectRecord* object_record(ModelObject* object) {
    return object && (object->kind & OBJ_KIND_OBJECT) ? static_cast<ObjectRecord*>(object) : nullptr;
}

LinkRecord* link_record(ModelObject* object) {
    return object && (object->kind & OBJ_KIND_LINK) ? static_cast<LinkRecord*>(object) : nullptr;
}

// The frame of the commands that make new symbols from the selection: the model's undo state is
// forgotten, then, inside a drawing batch, the selection is gathered in a temporary group whose
// members are deselected (what the body makes becomes the selection) and handed to the body.
template <typename Body>
int with_selection(GraphWindowRecord* record, Body body) {
    if (!record) return 0;
    undo_discard_model(&record->undo);
    Graph* graph = record->graph;
    if (!graph || !group_has_selected(graph_symbol(graph))) return 1;
    Viewport* vp = ged_viewport(record);
    const ViewDrawScope drawing(record->view);
    Symbol* group = graph_group_selection(graph);
    if (!group) return 1;
    const std::vector<Symbol*> members = group_snapshot(group);
    for (Symbol* member : members) sym_deselect(vp, member);
    body(vp, graph, members);
    group_destroy_shallow(group);
    return 1;
}

// A new symbol joins the graph as part of the selection.
void place(Viewport* vp, Graph* graph, Symbol* symbol, bool as_link) {
    if (as_link) graph_add_link(graph, symbol);
    else graph::graph_add_symbol(graph, symbol);
    sym_invalidate(vp, symbol);
    sym_select(vp, symbol);
}

// The copy that stands for the end in this duplication, or null when the end was not copied.
Symbol* copy_of(const Symbol* end) { return static_cast<Symbol*>(idmap_get_symbol(end->number)); }

}  // namespace

int ged_duplicate_selection(HWND, GraphWindowRecord* record) {
    return with_selection(record, [record](Viewport* vp, Graph* graph, const std::vector<Symbol*>& members) {
        idmap_open_all();
        // The shapes first, so that the links find the copies of their ends.
        for (Symbol* member : members) {
            if (!sym_is_copyable(member) || is_link(member)) continue;
            Symbol* copy = sym_clone(record, member, nullptr, nullptr, 1);
            if (!copy) continue;
            copy->bounds = member->bounds;
            sym_move_by(vp, copy, GED_DUPLICATE_DX, GED_DUPLICATE_DY, 0);
            place(vp, graph, copy, false);
            idmap_put_symbol(member->number, copy);
        }
        // A link between copied symbols runs between their copies; at an end that was not copied
        // it stays on the symbol it had, and its point there stays where it is.
        for (Symbol* member : members) {
            if (!sym_is_copyable(member) || !is_link(member)) continue;
            Symbol* source = sym_from_id(link_source_id(member));
            Symbol* target = sym_from_id(link_target_id(member));
            if (!source || !target) continue;
            Symbol* new_source = copy_of(source);
            Symbol* new_target = copy_of(target);
            const int move_first = new_source && !(member->kind & LINK_START_PINNED) ? 1 : 0;
            const int move_last = new_target && !(member->kind & LINK_END_PINNED) ? 1 : 0;
            Symbol* copy = sym_clone(record, member, new_source ? new_source : source,
                                     new_target ? new_target : target, 1);
            if (!copy) continue;
            ged_offset_link_points(copy, GED_DUPLICATE_DX, GED_DUPLICATE_DY, move_first, move_last);
            place(vp, graph, copy, true);
        }
        idmap_close_all();
    });
}

void ged_offset_link_points(Symbol* link, int dx, int dy, int move_first, int move_last) {
    List* points = poly_points(link);
    if (!points) return;
    const int n = list_count(points);
    for (int i = 0; i < n; ++i) {
        if ((i == 0 && !move_first) || (i == n - 1 && !move_last)) continue;
        auto* p = static_cast<Point*>(list_at(points, i));
        p->x += dx;
        p->y += dy;
    }
    poly_update_decorations(link);
}

int ged_create_synonyms(HWND, GraphWindowRecord* record) {
    return with_selection(record, [record](Viewport* vp, Graph* graph, const std::vector<Symbol*>& members) {
        for (Symbol* member : members) {
            if (!synonym_allowed(member)) continue;
            Rect bounds{};
            sym_get_bounds(member, &bounds);
            Symbol* synonym = synonym_create(record, member, &bounds);
            if (!synonym) continue;
            synonym->bounds = bounds;
            sym_move_by(vp, synonym, GED_SYNONYM_DX, GED_SYNONYM_DY, 0);
            place(vp, graph, synonym, false);
            if (ObjectRecord* object = object_record(member->object)) obj_add_symbol(object, synonym, graph);
            sym_invalidate(vp, member);
        }
    });
}

int ged_reconnect_link_end(GraphWindowRecord* record, Symbol* link, Symbol* symbol, const Point* point, int source_end,
                           int redraw) {
    // Without a record the end still moves, only without drawing: a synonym's links must go on
    // with the chain also where no editor window shows the graph.
    if (!is_link(link) || !symbol || !poly_points(link)) return 0;
    Symbol* source = sym_from_id(link_source_id(link));
    Symbol* target = sym_from_id(link_target_id(link));
    if (!source || !target) return 0;
    Point at{};
    if (point) {
        at = *point;
    } else {
        Rect bounds{};
        sym_get_bounds(symbol, &bounds);
        geom_rect_centre(&at, &bounds);
    }
    const bool at_source = source_end != 0;
    Symbol* old_end = at_source ? source : target;
    Point current{};
    if (at_source ? link_first_point(link, &current) : link_last_point(link, &current))
        if (symbol == old_end && current.x == at.x && current.y == at.y) return 0;

    // The objects at the link object's ends, before the end moves.
    LinkRecord* link_object = link_record(link->object);
    ObjectRecord* old_object = link_object ? obj_from_handle(at_source ? link_object->end1 : link_object->end2) : nullptr;
    ObjectRecord* other_object = link_object ? obj_from_handle(at_source ? link_object->end2 : link_object->end1) : nullptr;

    Viewport* vp = ged_viewport(record);
    if (redraw && sym_is_visible(link)) sym_invalidate(vp, link);
    if (symbol->state & SYM_STATE_HIDDEN) sym_hide(vp, link);

    if (at_source) link_set_first_point(link, &at);
    else link_set_last_point(link, &at);
    // The old end of a loop is still the other end: it keeps the link in its list.
    if (source != target) sym_detach_link(vp, old_end, link, 0);
    if (symbol != source && symbol != target) sym_attach_link(symbol, link);
    auto* ends = reinterpret_cast<LinkSymbol*>(link);
    (at_source ? ends->source : ends->target) = symbol->id;
    sym_mark_modified(old_end);
    poly_update_decorations(link);

    if (link_object) {
        // Likewise an object that is both ends of the link object keeps it in its links.
        if (old_object && old_object != other_object) obj_remove_link(old_object, link_object);
        if (old_object) obj_set_modified(old_object);
        if (ObjectRecord* new_object = object_record(symbol->object)) {
            obj_add_link(new_object, link_object);
            (at_source ? link_object->end1 : link_object->end2) = new_object->pool_handle;
            obj_set_modified(new_object);
        }
        obj_set_modified(link_object);
    }

    // The link goes to the end of the graph's links, drawn after the symbols it joins.
    if (Graph* graph = link->owner) {
        graph_remove_symbol(graph, link);
        graph_add_link(graph, link);
    }
    if (redraw) sym_invalidate_if_visible(vp, link);
    sym_mark_modified(link);
    sym_mark_modified(symbol);
    return 1;
}
