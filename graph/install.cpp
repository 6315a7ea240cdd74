// The graph hooks of the framework and the graph services of the model dictionary, filled with the
// graph editor's operations.
#include "graph/install.h"

#include "framework/window/hooks.h"
#include "graph/arrange.h"
#include "graph/edwin_access.h"
#include "graph/ged_delete.h"
#include "graph/ged.h"
#include "graph/ged_dup.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/gstore.h"
#include "graph/links.h"
#include "graph/palette.h"
#include "graph/shapes.h"
#include "graph/smcopy.h"
#include "graph/sym.h"
#include "graph/synonym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "model/graph_services.h"
#include "model/object.h"

namespace {

Graph* root_of(Graph* graph) { return graph_root(graph); }
int is_modified(Graph* graph) { return graph_is_modified(graph); }

// The model object of the symbol is being deleted: the symbol forgets it, its synonyms go and it
// leaves its graph.
int delete_object_symbol(Symbol* symbol) {
    // Answers 0 for no symbol; otherwise the answer comes from whichever call removes the symbol
    // at the end.
    if (!symbol) return 0;
    // Both the pointer and the id are cleared first, so nothing called below can reach the dying
    // model object through this symbol.
    symbol->object = nullptr;
    symbol->object_id = 0;
    Graph* owner = symbol->owner;
    // A symbol in no graph has no window to draw in, so its synonyms are dissolved with a null
    // viewport and a null owner.
    Viewport* vp = owner ? ged_viewport(static_cast<GraphWindowRecord*>(owner->window_record)) : nullptr;
    synonym_dissolve(vp, owner, symbol);
    // graph_delete_symbol takes the symbol out of its owner. One without an owner has no graph to
    // leave and is destroyed directly.
    if (owner) return graph_delete_symbol(vp, owner, symbol);
    return graph::sym_destroy(symbol);
}

// Moves one end of a link to the symbol end, the source end when source is nonzero, else the
// target end. Success is read from the link itself: if the handle was 7 and is 9 afterwards the
// answer is 1. Reconnecting to the symbol already there answers 0, even when the point differs.
int reconnect_end(GraphWindowRecord* record, Symbol* link, Symbol* end, const Point* point, int source) {
    if (!record || !link || !end) return 0;
    // Must be read before the reconnection, since it is the only record of where the link ended
    // until then.
    const PoolHandle before = source ? link_source_id(link) : link_target_id(link);
    Point centre{};
    // The centre of the end symbol's bounds stands in when the caller gives no point.
    geom_rect_centre(&centre, &end->bounds);
    edwin_reconnect_link_end(record, link, end, point ? point : &centre, source, 1);
    return (source ? link_source_id(link) : link_target_id(link)) != before ? 1 : 0;
}

int delete_keep_object(GraphWindowRecord*, Symbol* symbol) {
    return ged_delete_symbol_keep_object(symbol);
}

void bounds_of(Symbol* symbol, Rect* out) { sym_get_bounds(symbol, out); }

// A graph is itself a symbol, so the group test is run on the graph's own symbol.
int has_selection(Graph* graph) { return group_has_selected(graph_symbol(graph)); }

int is_link(Symbol* symbol) { return (symbol->kind & SYM_KIND_LINK) ? 1 : 0; }
// Anything but a link is left untouched and answers 0. The symbol must not be null, because
// is_link reads its kind.
int destroy_link(Symbol* symbol) { return is_link(symbol) ? link_destroy(symbol) : 0; }

Graph* sym_owner(Symbol* s) { return s->owner; }
std::uint32_t sym_state(Symbol* s) { return s->state; }
// Changes the given bits only. With state 5 and bits 4, on leaves 5 and off leaves 1.
void sym_set_state_bits(Symbol* s, std::uint32_t bits, int on) {
    s->state = on ? (s->state | bits) : (s->state & ~bits);
}
int sym_is_deleted(Symbol* s) { return (s->change & SYM_CHANGE_DELETED) ? 1 : 0; }
ModelObject* sym_object(Symbol* s) { return s->object; }
// Keeps the pointer and the stored id in step; an id of 0 goes with no object.
void sym_set_object(Symbol* s, ModelObject* object) {
    s->object = object;
    s->object_id = object ? static_cast<std::uint32_t>(object->oid) : 0;
}

GraphWindowRecord* window_of(Graph* graph) {
    return graph ? static_cast<GraphWindowRecord*>(graph->window_record) : nullptr;
}

// A symbol of an object deleted with it: through the viewport of the view that shows its graph,
// and kept by the undo buffer of that window, so that undoing the deletion brings it back.
int delete_reversibly(Symbol* s) {
    // A symbol already marked deleted is refused, so it does not enter the undo buffer a second
    // time. One without an owner has no graph from which to find a window.
    if ((s->change & SYM_CHANGE_DELETED) || !s->owner) return 0;
    GraphWindowRecord* record = window_of(s->owner);
    sym_delete_reversibly(ged_viewport(record), s, 1);
    // The undo buffer is part of the window record. For a graph shown in no window the deletion
    // still takes place and answers 1, but nothing is kept for undo.
    if (record) undo_add_symbol(&record->undo, s);
    return 1;
}
int undelete(Symbol* s) { return sym_undelete(s, 1); }

// Reads the same field that gstore_read_subgraph_index sets when it gives a sub-model its graph.
// The graph must not be null.
Model* graph_model(Graph* graph) { return static_cast<Model*>(graph->submodel); }
void graph_set_model(Graph* graph, Model* model) { graph->submodel = model; }
// Runs the delete action over the graph's symbols with no viewport, whereas graph_hide_all passes
// the one of the given window.
int graph_delete_all(Graph* graph) { return graph_for_each(graph, nullptr, GF_ALL, GA_DELETE, nullptr, nullptr); }
int graph_hide_all(Graph* graph, GraphWindowRecord* record) {
    return graph_for_each(graph, ged_viewport(record), GF_ALL, GA_HIDE, nullptr, nullptr);
}

// The size in bytes, for callers that handle the record without knowing its layout.
int ged_record_size() { return static_cast<int>(sizeof(GraphWindowRecord)); }
Graph* ged_graph(GraphWindowRecord* r) { return r->graph; }
GraphWindowRecord* ged_root_record(GraphWindowRecord* r) { return r->root; }
HWND ged_window(GraphWindowRecord* r) { return r->window; }
// Ties window and graph together in both directions: the record and its view point at the graph,
// and the graph points back at the record.
void ged_show_graph(GraphWindowRecord* r, Graph* graph, GraphWindowRecord* root) {
    r->graph = graph;
    if (r->view) r->view->graph = graph_symbol(graph);
    if (graph) {
        // Without a given root the window counts as the root for this graph. The record's own root
        // field is not changed here; ged_set_root does that.
        graph->root_window_record = root ? root : r;
        graph->window_record = r;
    }
}
void ged_clear_current(GraphWindowRecord* r) {
    ged_clear_current_symbol(r, r->view, ged_viewport(r), nullptr);
}
void undo_discard_model_of(GraphWindowRecord* r) { undo_discard_model(&r->undo); }
// The root is held both in the record and in the graph it shows, so both are changed together. It
// is stored as given, with no fallback to r.
void ged_set_root(GraphWindowRecord* r, GraphWindowRecord* root) {
    r->root = root;
    if (r->graph) r->graph->root_window_record = root;
}
// A call with begin nonzero is to be followed by one with zero, the way select_symbol and
// sym_redraw pair the two view calls.
void ged_draw_batch(GraphWindowRecord* r, int begin) {
    if (begin) view_begin_draw(r->view);
    else view_end_draw(r->view);
}
void ged_deselect_all_of(GraphWindowRecord* r) { ged_deselect_all(r, r->view, ged_viewport(r), r->graph); }
// Translates the caller's action number into a symbol call; a number outside 1 to 4 does nothing.
void sym_display(GraphWindowRecord* r, Symbol* s, int action) {
    Viewport* vp = ged_viewport(r);
    if (action == 1) sym_show(vp, s);
    else if (action == 2) sym_hide(vp, s);
    else if (action == 3) sym_select(vp, s);
    else if (action == 4) sym_invalidate_if_visible(vp, s);
}
void zoom_to_contents(GraphWindowRecord* r) {
    if (r->view) view_zoom_to_contents(r->view, graph_symbol(r->graph));
}
// Makes s the only selected symbol and brings it into view. The answer is 0 only when the window
// has no view.
int select_symbol(GraphWindowRecord* r, Symbol* s, int zoom) {
    if (!r->view) return 0;
    Viewport* vp = ged_viewport(r);
    view_begin_draw(r->view);
    // The old selection goes before s is selected, because the bounds measured below are those of
    // the whole selection. Both steps lie in one draw batch.
    ged_deselect_all(r, r->view, vp, r->graph);
    sym_select(vp, s);
    view_end_draw(r->view);
    Rect bounds{};
    // With no selection bounds to go by, the view stays where it is, and the call still answers 1.
    if (!graph_selection_bounds(r->graph, &bounds)) return 1;
    if (zoom) {
        view_zoom_to_rect(r->view, &bounds, 1, 1);
    } else {
        // The midpoint of the bounds in whole units: x from 100 to 300 and y from 0 to 51 give 200
        // and 25.
        const Point centre{(bounds.x0 + bounds.x1) / 2, (bounds.y0 + bounds.y1) / 2};
        view_set_origin(r->view, &centre);
    }
    return 1;
}
int sym_redraw(Symbol* s) {
    if (!s->owner) return 0;
    GraphWindowRecord* r = window_of(s->owner);
    Viewport* vp = ged_viewport(r);
    // Fitting the symbol to its text needs a window with a view and its automatic adjustment
    // switched on. Otherwise the symbol keeps its size and is only invalidated.
    if (r && r->auto_adjust && r->view) {
        view_begin_draw(r->view);
        sym_fit_to_text(vp, s, 1);
        view_end_draw(r->view);
    }
    // Comes after the fitting, so that the symbol is invalidated with its new size.
    sym_invalidate_if_visible(vp, s);
    return 1;
}

// The diagram of a deleted sub-model: its symbols, then its record.
int free_graph(Graph* graph) {
    // The symbols are reached through the graph, so they have to go while it still exists.
    graph_destroy_symbols(graph);
    return graph::graph_destroy(graph);
}

int is_attached(Graph* graph) { return graph_is_attached(graph); }

}  // namespace

// What fills each slot of the model dictionary's graph services, by the slot's name. The install
// takes every slot of the table's list from here, so a slot without an entry does not compile.
namespace service {
// Each entry is a reference to a function whose type must suit the slot of that name. Where slot
// and function share a name, the leading :: is needed: without it the name would mean the entry
// being declared. It also finds the helpers of the unnamed namespace above.
constexpr auto& graph_is_modified = is_modified;
constexpr auto& graph_root = root_of;
constexpr auto& graph_detach = ::graph_detach;
constexpr auto& delete_object_symbol = ::delete_object_symbol;
constexpr auto& graph_free = free_graph;
constexpr auto& sym_destroy_default = ::sym_destroy_default;
constexpr auto& link_destroy = destroy_link;
constexpr auto& sym_is_link = is_link;
constexpr auto& sym_owner = ::sym_owner;
constexpr auto& sym_state = ::sym_state;
constexpr auto& sym_set_state_bits = ::sym_set_state_bits;
constexpr auto& sym_is_deleted = ::sym_is_deleted;
constexpr auto& sym_object = ::sym_object;
constexpr auto& sym_set_object = ::sym_set_object;
constexpr auto& sym_delete_reversibly = delete_reversibly;
constexpr auto& sym_undelete = undelete;
constexpr auto& graph_is_attached = is_attached;
constexpr auto& graph_model = ::graph_model;
constexpr auto& graph_set_model = ::graph_set_model;
constexpr auto& graph_delete_all = ::graph_delete_all;
constexpr auto& graph_hide_all = ::graph_hide_all;
constexpr auto& graph_destroy_symbols = ::graph_destroy_symbols;
// Goes straight to the graph's destruction, while the graph_free slot destroys the symbols first.
constexpr auto& graph_destroy = graph::graph_destroy;
constexpr auto& graph_set_modified = ::graph_set_modified;
constexpr auto& ged_window_record = ::ged_window_record;
constexpr auto& ged_init_window_record = ::ged_init_window_record;
constexpr auto& ged_record_size = ::ged_record_size;
constexpr auto& ged_graph = ::ged_graph;
constexpr auto& ged_root_record = ::ged_root_record;
constexpr auto& ged_window = ::ged_window;
constexpr auto& ged_viewport = ::ged_viewport;
constexpr auto& ged_show_graph = ::ged_show_graph;
constexpr auto& ged_clear_current = ::ged_clear_current;
// The slot takes a window record; the helper picks the undo buffer out of it.
constexpr auto& undo_discard_model = undo_discard_model_of;
constexpr auto& ged_set_root = ::ged_set_root;
constexpr auto& graph_attach = ::graph_attach;
constexpr auto& ged_draw_batch = ::ged_draw_batch;
constexpr auto& ged_deselect_all = ged_deselect_all_of;
constexpr auto& sym_display = ::sym_display;
constexpr auto& graph_window = window_of;
constexpr auto& ged_zoom_to_contents = zoom_to_contents;
constexpr auto& ged_select_symbol = select_symbol;
constexpr auto& sym_redraw = ::sym_redraw;
constexpr auto& synonym_head = ::synonym_head;
constexpr auto& synonym_count = ::synonym_count;
constexpr auto& synonym_has_visible_members = ::synonym_has_visible_members;
constexpr auto& synonym_create = ::synonym_create;
constexpr auto& synonym_unlink = ::synonym_unlink;
constexpr auto& synonym_dissolve = ::synonym_dissolve;
constexpr auto& synonym_select_members = ::synonym_select_members;
constexpr auto& synonym_show_members = ::synonym_show_members;
constexpr auto& synonym_hide_members = ::synonym_hide_members;
constexpr auto& synonym_redraw_members = ::synonym_redraw_members;
constexpr auto& synonym_fit_members_to_text = ::synonym_fit_members_to_text;
constexpr auto& reconnect_link_end = reconnect_end;
constexpr auto& delete_symbol_keep_object = delete_keep_object;
constexpr auto& sym_bounds = bounds_of;
constexpr auto& graph_attached_rewind = ::graph_attached_rewind;
constexpr auto& graph_attached_next = ::graph_attached_next;
constexpr auto& copy_selection = submodel_copy_records;
constexpr auto& graph_has_selection = has_selection;
constexpr auto& place_merged_symbols = gstore_place_merged_symbols;
}  // namespace service

// What fills each slot of the window framework's graph hooks, by the slot's name.
namespace hook {
// Works like the service table above: the slot's name on the left, the function that fills it on
// the right.
constexpr auto& symclass_table_open = symtab_open;
constexpr auto& symclass_table_close = symtab_close;
constexpr auto& sym_init_module = graph::sym_init_module;
constexpr auto& vp_points_init = graph::vp_points_init;
constexpr auto& vp_points_free = graph::vp_points_free;
constexpr auto& view_register_class = view_class_register;
constexpr auto& view_record = view_get_record;
constexpr auto& view_invalidate = graph::view_invalidate;
constexpr auto& toolbox_register_class = graph::toolbox_register_class;
constexpr auto& graph_create = graph::graph_create;
constexpr auto& graph_destroy = graph::graph_destroy;
constexpr auto& graph_add_symbol = graph::graph_add_symbol;
constexpr auto& textsym_create = graph::textsym_create;
constexpr auto& textsym_set_font = graph::textsym_set_font;
constexpr auto& sym_destroy = graph::sym_destroy;
constexpr auto& group_rewind = graph::group_rewind;
constexpr auto& group_next_child = graph::group_next_child;
}  // namespace hook

// Fills three tables in turn, the framework's hooks, the model dictionary's services and the
// editor window access, and hands each to its install function. The answer is 1 in every case.
int graph_install() {
    GraphHooks hooks{};
// The list file expands this once per hook into an assignment from the entry of the same name; the
// other macro parameters are not used here.
#define GRAPH_HOOK(answer, slot, call, parameters, arguments, otherwise) hooks.slot = hook::slot;
#include "framework/window/hooks.def"
    hooks_install_graph(&hooks);
    sym_install_link_ends(link_ends);

    GraphServices services{};
// The same scheme for the services: a new line in the list needs a matching entry in namespace
// service.
#define GRAPH_SERVICE(answer, name, parameters, arguments, condition, otherwise) services.name = service::name;
#include "model/graph_services.def"
#undef GRAPH_SERVICE
    graph_services_install(&services);

    // What the symbols ask of the editor window that shows their graph.
    EditorWindowAccess access{};
    access.record_of = ged_window_record;
    // This getter and the four after it accept a null record and answer null or 0 for it.
    access.graph_of = [](GraphWindowRecord* r) { return r ? r->graph : nullptr; };
    access.view_of = [](GraphWindowRecord* r) { return r ? r->view : nullptr; };
    // The graph is tested as well, because graph_model reads through it.
    access.model_of = [](GraphWindowRecord* r) { return r && r->graph ? graph_model(r->graph) : nullptr; };
    access.shadow_for_new = [](GraphWindowRecord* r) { return r ? r->shadow_new : 0; };
    access.auto_adjust = [](GraphWindowRecord* r) { return r ? r->auto_adjust : 0; };
    // This call and the next pass the record on unchecked, unlike the getters above.
    access.reconnect_link_end = [](GraphWindowRecord* r, Symbol* link, Symbol* end, const Point* point, int source,
                                   int redraw) { ged_reconnect_link_end(r, link, end, point, source, redraw); };
    access.reroute_link = [](GraphWindowRecord* r, Viewport* vp, Symbol* link, int force, int redraw) {
        link_reroute(r, vp, link, force, redraw);
    };
    edwin_install(&access);
    return 1;
}
