// Links across views: when the user moves a link's end onto another symbol in one window, the
// same link follows in every other window of the model (the root window and the windows of the
// sub-model graphs attached to its graph) wherever it is shown there. Where the new end object
// has no symbol, the link's symbol leaves that diagram and the link object stays.
#include <vector>

#include "framework/draw/rect.h"
#include "model/graph_services.h"
#include "model/mwin.h"
#include "model/objsym.h"

namespace {

Graph* graph_of(GraphWindowRecord* record) {
    return record ? graph_editor::ged_graph(record) : nullptr;
}

// The diagram of the model that the window shows.
Graph* diagram_of(GraphWindowRecord* record) {
    ModelWindowFields* fields = mwin_fields(record);
    return fields && fields->model ? fields->model->diagram : nullptr;
}

ObjectRecord* object_of(Symbol* symbol) {
    ModelObject* object = graph_editor::sym_object(symbol);
    return obj_is_valid(object) && (object->kind & (OBJ_KIND_OBJECT | OBJ_KIND_LINK)) ? static_cast<ObjectRecord*>(object)
                                                                                      : nullptr;
}

// The root window and the windows of the graphs attached to its graph.
std::vector<GraphWindowRecord*> model_windows(GraphWindowRecord* record) {
    std::vector<GraphWindowRecord*> out;
    GraphWindowRecord* root = mwin_root_record(record);
    if (!root) return out;
    out.push_back(root);
    Graph* root_graph = graph_of(root);
    if (!root_graph) return out;
    graph_editor::graph_attached_rewind(root_graph);
    while (Graph* attached =
               graph_editor::graph_attached_next(root_graph)) {
        GraphWindowRecord* window =
            graph_editor::graph_window(attached);
        if (window && window != root) out.push_back(window);
    }
    return out;
}

}  // namespace

int obj_reconnect_link(GraphWindowRecord* record, Symbol* link, Symbol* end, const Point* point, int first_end) {
    if (!record || !link || !end) return 0;
    auto* link_object = static_cast<LinkRecord*>(object_of(link));
    ObjectRecord* new_end = object_of(end);
    // The ends as they were, for the other views to find the link by.
    ObjectRecord* end1 = link_object ? static_cast<ObjectRecord*>(obj_from_handle(link_object->end1)) : nullptr;
    ObjectRecord* end2 = link_object ? static_cast<ObjectRecord*>(obj_from_handle(link_object->end2)) : nullptr;
    graph_editor::reconnect_link_end(record, link, end, point, first_end);
    if (link_object && (link_object->kind & OBJ_KIND_LINK) && new_end)
        obj_propagate_link_to_views(record, 0, link_object, end1, end2, new_end, first_end);
    return 1;
}

void obj_propagate_link_to_views(GraphWindowRecord* record, int include_this, LinkRecord* link, ObjectRecord* end1,
                                 ObjectRecord* end2, ObjectRecord* new_end, int first_end) {
    if (!record || !link || !new_end) return;
    for (GraphWindowRecord* target : model_windows(record)) {
        if (target == record && !include_this) continue;
        obj_propagate_link_to_view(target, record, link, end1, end2, new_end, first_end);
    }
}

void obj_propagate_link_to_view(GraphWindowRecord* target, GraphWindowRecord*, LinkRecord* link, ObjectRecord*,
                                ObjectRecord*, ObjectRecord* new_end, int first_end) {
    Graph* diagram = diagram_of(target);
    if (!diagram || !link || !new_end) return;
    Symbol* link_symbol = obj_symbol_in_graph(link, diagram);
    if (!link_symbol) return;
    if (Symbol* end_symbol = obj_symbol_in_graph(new_end, diagram)) {
        Rect bounds{};
        graph_editor::sym_bounds(end_symbol, &bounds);
        Point centre{};
        geom_rect_centre(&centre, &bounds);
        graph_editor::reconnect_link_end(target, link_symbol, end_symbol, &centre, first_end);
    } else {
        graph_editor::delete_symbol_keep_object(target, link_symbol);
    }
}
