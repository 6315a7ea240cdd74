// Copying a window's selection into another model window's diagram.
#include "graph/smcopy.h"

#include <vector>

#include "graph/arrange.h"
#include "graph/edwin_access.h"
#include "graph/ged_delete.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/gstore.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/synonym.h"
#include "graph/view.h"
#include "model/idmap.h"
#include "model/objsym.h"
#include "model/submodel.h"

namespace {

// Either bit marks a symbol as part of a synonym chain. Such a symbol may be copied although its
// object is already shown, and these bits are never carried over from the source.
constexpr std::uint32_t kSynonymBits = SYM_STATE_SYNONYM | SYM_STATE_SYNONYM_HEAD;

// Null for a null symbol, an object that fails the validity check, or one whose kind is neither
// object nor link. Callers then treat the symbol as having no object.
ObjectRecord* object_of(Symbol* symbol) {
    ModelObject* o = symbol ? symbol->object : nullptr;
    return obj_is_valid(o) && (o->kind & (OBJ_KIND_OBJECT | OBJ_KIND_LINK)) ? static_cast<ObjectRecord*>(o) : nullptr;
}

// The object's symbol in the model's diagram, or null.
Symbol* shown_in(Model* model, ObjectRecord* object) {
    return model && object ? obj_symbol_in_graph(object, model->diagram) : nullptr;
}

// A copy shows the source's object: in a sub-model it carries the in-sub-model bit, and the
// object becomes a member of the model.
void register_copy(Symbol* copy, ObjectRecord* object, Model* model, Graph* graph) {
    // The state may have been taken from a selected source. The final selection is made by
    // submodel_copy_records once all copies are placed.
    copy->state &= ~SYM_STATE_SELECTED;
    if (!object) return;
    if (model_is_submodel(model)) copy->state |= SYM_STATE_SUBMODEL;
    obj_add_symbol(object, copy, graph);
    if (model) submodel_add_member(model, object);
}

// The list is a separate vector, so a caller can delete or regroup symbols while walking it.
std::vector<Symbol*> children(Symbol* group) { return group_snapshot(group); }

}  // namespace

Symbol* submodel_map_symbol(Model* model, Symbol* source) {
    if (!source) return nullptr;
    // The map comes first because an object can have several symbols in one diagram: a link must
    // attach to the copy of its own end, not to another synonym.
    if (auto* copy = static_cast<Symbol*>(idmap_get_symbol(static_cast<std::int32_t>(source->id)))) return copy;
    return shown_in(model, object_of(source));
}

Symbol* submodel_copy_symbol(Symbol* symbol, GraphWindowRecord* record, Model* model, Graph* graph,
                             Symbol* temporary) {
    if (!symbol || !graph) return nullptr;
    ObjectRecord* object = object_of(symbol);
    Symbol* existing = shown_in(model, object);
    if (existing && !(symbol->state & kSynonymBits)) return nullptr;
    const bool composite = sym_is_composite(symbol) != 0;
    Symbol* copy = nullptr;
    if (composite) {
        // The source group's stored bounds are refreshed first, since they are then assigned to
        // the copy.
        sym_get_bounds(symbol, &symbol->bounds);
        copy = group_create();
        if (copy) {
            sym_copy_attributes(copy, symbol);
            copy->bounds = symbol->bounds;
        }
    } else {
        const SymbolClass* cls = sym_class(symbol);
        if (!cls || !cls->ops.clone) return nullptr;
        if (existing) {
            // Part of a chain: the copy is one more synonym of the symbol already there.
            copy = synonym_create(record, existing, &symbol->bounds);
            if (copy) {
                // The chain bits come from synonym_create, which knows the copy's place in the
                // target's chain; all other state comes from the source.
                copy->state = (symbol->state & ~kSynonymBits) | (copy->state & kSynonymBits);
                sym_set_text_color(nullptr, copy, symbol->text_colour, 0);
                if (symbol->brush) sym_set_brush(nullptr, copy, symbol->brush, 0);
                if (symbol->pen) sym_set_pen(nullptr, copy, static_cast<std::uintptr_t>(symbol->pen), 0, 0);
            }
        } else {
            copy = cls->ops.clone(record, symbol, nullptr, nullptr, 0);
        }
    }
    if (!copy) return nullptr;
    register_copy(copy, object, model, graph);
    // This entry must exist before any link is copied: link ends and group copies are looked up
    // through it.
    idmap_put_symbol(static_cast<std::int32_t>(symbol->id), copy);
    if (temporary) {
        graph::graph_add_symbol(graph, copy);
        group_append_child(temporary, copy);
    } else {
        copy->owner = graph;
    }
    if (composite) {
        for (Symbol* child : children(symbol)) {
            // A link's other end may be a later child or lie outside the group, so links wait
            // until the symbols are mapped.
            if (child->kind & SYM_KIND_LINK) continue;
            if (Symbol* c = submodel_copy_symbol(child, record, model, graph, nullptr)) group_append_child(copy, c);
        }
    }
    return copy;
}

Symbol* submodel_copy_link_symbol(Symbol* link, GraphWindowRecord* record, Viewport* vp, Model* model, Graph* graph,
                                  Symbol* temporary) {
    if (!link || !graph || !(link->kind & SYM_KIND_LINK)) return nullptr;
    ObjectRecord* object = object_of(link);
    // Unlike a symbol, a link gets no synonym exception: once its object is shown, it is not
    // copied again.
    if (shown_in(model, object)) return nullptr;
    const SymbolClass* cls = sym_class(link);
    if (!cls || !cls->ops.clone) return nullptr;
    Symbol* source = sym_from_id(link_source_id(link));
    Symbol* target = sym_from_id(link_target_id(link));
    if (!source || !target) return nullptr;
    Symbol* new_source = submodel_map_symbol(model, source);
    Symbol* new_target = submodel_map_symbol(model, target);
    // With A selected and linked to B, the link is still copied if B's object is already in the
    // target, and attaches to that symbol. If B has no counterpart there, the link is dropped.
    // Link copies are not entered in the map, so an end that is itself a link resolves only
    // through its object.
    if (!new_source || !new_target) return nullptr;
    Symbol* copy = cls->ops.clone(record, link, new_source, new_target, 0);
    if (!copy) return nullptr;
    register_copy(copy, object, model, graph);
    if (temporary) {
        graph_add_link(graph, copy);
        group_append_child(temporary, copy);
    } else {
        copy->owner = graph;
    }
    link_reroute(record, vp, copy, 0, 0);
    return copy;
}

int submodel_copy_group_links(Symbol* group, GraphWindowRecord* record, Viewport* vp, Model* model, Graph* graph,
                              void* ignored) {
    auto* copy = static_cast<Symbol*>(idmap_get_symbol(static_cast<std::int32_t>(group ? group->id : 0)));
    if (!group) return 1;
    for (Symbol* child : children(group)) {
        if (child->kind & SYM_KIND_LINK) {
            Symbol* c = submodel_copy_link_symbol(child, record, vp, model, graph, nullptr);
            // The group has no copy when, for example, its object was already shown in the target.
            // The link's copy would then belong to no group, so it is destroyed.
            if (c && copy) group_insert_link(copy, c);
            else if (c) graph::sym_destroy(c);
        } else if (sym_is_composite(child)) {
            submodel_copy_group_links(child, record, vp, model, graph, ignored);
        }
    }
    return 1;
}

int submodel_copy_records(GraphWindowRecord* target, GraphWindowRecord* source, int delete_source) {
    if (!target || !source) return 0;
    Graph* to = edwin_graph(target);
    Graph* from = edwin_graph(source);
    Model* model = edwin_model(target);
    if (!to || !from) return 0;
    Symbol* selection = graph_group_selection(from);
    // An empty selection counts as success and leaves both graphs unchanged.
    if (!selection) return 1;
    Symbol* copies = group_create_temporary();
    if (!copies) {
        group_destroy_shallow(selection);
        return 0;
    }
    ViewRecord* to_view = edwin_view(target);
    ViewRecord* from_view = edwin_view(source);
    Viewport* to_vp = edwin_viewport(target);
    Viewport* from_vp = edwin_viewport(source);
    idmap_open_all();
    // Measured before anything is added, so that placement can set the copies beside the old
    // content alone.
    Rect before{};
    sym_get_bounds(graph_symbol(to), &before);
    {
        ViewDrawScope to_scope(to_view);
        ViewDrawScope from_scope(from_view);
        ged_deselect_all(source, from_view, from_vp, from);
        const std::vector<Symbol*> selected = children(selection);
        // The order of the three passes matters: symbols and nested children fill the map first,
        // then links inside groups and links between selected symbols find their ends in it.
        for (Symbol* s : selected)
            if (!(s->kind & SYM_KIND_LINK)) submodel_copy_symbol(s, target, model, to, copies);
        for (Symbol* s : selected)
            if (sym_is_composite(s)) submodel_copy_group_links(s, target, to_vp, model, to, nullptr);
        for (Symbol* s : selected)
            if (s->kind & SYM_KIND_LINK) submodel_copy_link_symbol(s, target, to_vp, model, to, copies);
        // The map is needed only by the three passes above; later lookups must not find this run's
        // entries.
        idmap_close_all();
        ged_deselect_all(target, to_view, to_vp, to);
        gstore_place_merged_symbols(to_vp, target, to, &before, copies);
        if (to_view) view_zoom_to_contents(to_view, graph_symbol(to));
        for (Symbol* c : children(copies)) sym_select(to_vp, c);
    }
    group_destroy_shallow(copies);
    if (delete_source) {
        // Sources go last, since cloning and resolving link ends read them.
        for (Symbol* s : children(selection)) ged_delete_symbol_keep_object(s);
    }
    group_destroy_shallow(selection);
    return 1;
}
