// The graph editor's services that the model dictionary calls.
//
// The graph editor sits above the model dictionary, so the dictionary reaches it only through
// this table of functions, which the graph editor installs at start-up. Until a table is
// installed (or for a slot left null) each call answers as for a model without diagrams: nothing
// is modified, a graph is its own root, and nothing is done.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Graph;
struct GraphWindowRecord;
struct Model;
struct ModelObject;
struct Point;
struct Rect;
struct Symbol;
struct Viewport;

struct GraphServices {
    // 1 when the graph's new or modified change bit is set.
    int (*graph_is_modified)(Graph* graph);
    // The root graph, following the root links.
    Graph* (*graph_root)(Graph* graph);
    // Detaches a sub-model graph from the root graph it is attached to.
    int (*graph_detach)(Graph* graph, Graph* submodel_graph);
    // Deletes a symbol whose model object is being deleted: the symbol's model-object field is
    // cleared, its synonyms are dissolved and it is deleted from its graph.
    int (*delete_object_symbol)(Symbol* symbol);
    // Destroys every symbol of a graph and then the graph record itself.
    int (*graph_free)(Graph* graph);
    // The editor's own destroy operations, for the host's classes of object symbols to end with:
    // the base one, and the one of links (0 for a symbol that is not a link).
    int (*sym_destroy_default)(Symbol* symbol);
    int (*link_destroy)(Symbol* symbol);
    int (*sym_is_link)(Symbol* symbol);

    // ---- Symbols of model objects ----
    Graph* (*sym_owner)(Symbol* symbol);
    std::uint32_t (*sym_state)(Symbol* symbol);
    void (*sym_set_state_bits)(Symbol* symbol, std::uint32_t bits, int on);
    int (*sym_is_deleted)(Symbol* symbol);  // the deleted change bit
    ModelObject* (*sym_object)(Symbol* symbol);
    // The model object shown and its OID (0 without object).
    void (*sym_set_object)(Symbol* symbol, ModelObject* object);
    // Deleted reversibly with its object, through the viewport of its graph's view, and kept in the
    // undo buffer of that window; 0 when deleted already or without owner.
    int (*sym_delete_reversibly)(Symbol* symbol);
    int (*sym_undelete)(Symbol* symbol);  // shown again and redrawn

    // ---- Graphs ----
    int (*graph_is_attached)(Graph* graph);
    Model* (*graph_model)(Graph* graph);
    void (*graph_set_model)(Graph* graph, Model* model);
    int (*graph_delete_all)(Graph* graph);                      // every child deleted, no viewport
    int (*graph_hide_all)(Graph* graph, GraphWindowRecord* view_of);  // with that window's viewport
    int (*graph_destroy_symbols)(Graph* graph);
    int (*graph_destroy)(Graph* graph);                         // the record, not the children
    void (*graph_set_modified)(Graph* graph, int flag);

    // ---- Editor windows ----
    GraphWindowRecord* (*ged_window_record)(HWND window);
    int (*ged_init_window_record)(int no_menu, GraphWindowRecord* record, HWND window, UINT menu, UINT accel);
    int (*ged_record_size)();  // where a host's own fields begin
    Graph* (*ged_graph)(GraphWindowRecord* record);
    GraphWindowRecord* (*ged_root_record)(GraphWindowRecord* record);
    HWND (*ged_window)(GraphWindowRecord* record);
    Viewport* (*ged_viewport)(GraphWindowRecord* record);  // the viewport of the window's view
    // The window shows the graph: record, view, and the graph's window and root window records.
    void (*ged_show_graph)(GraphWindowRecord* record, Graph* graph, GraphWindowRecord* root);
    void (*ged_clear_current)(GraphWindowRecord* record);  // with the view's viewport
    void (*undo_discard_model)(GraphWindowRecord* record);
    // The record and its graph take the root window record.
    void (*ged_set_root)(GraphWindowRecord* record, GraphWindowRecord* root);
    int (*graph_attach)(Graph* graph, Graph* submodel_graph);
    // With a device context attached to the window's view around the calls: begin 1, end 0.
    void (*ged_draw_batch)(GraphWindowRecord* record, int begin);
    void (*ged_deselect_all)(GraphWindowRecord* record);  // every symbol of the window's graph
    // Through the window's viewport: 1 show, 2 hide, 3 select, 4 redraw when visible.
    void (*sym_display)(GraphWindowRecord* record, Symbol* symbol, int action);
    GraphWindowRecord* (*graph_window)(Graph* graph);
    void (*ged_zoom_to_contents)(GraphWindowRecord* record);  // the view zooms to its graph
    // Every other symbol deselected, this one selected, and the view brought to the selection:
    // zoomed to it with zoom set (not beyond 1:1), else centred on it.
    int (*ged_select_symbol)(GraphWindowRecord* record, Symbol* symbol, int zoom);
    // Fitted to its text when its window adjusts automatically, then redrawn when visible.
    int (*sym_redraw)(Symbol* symbol);

    // The graphic synonyms of an object's symbol in one graph: its chain's head, the number of
    // symbols of the chain, and the operations on the chain's members.
    Symbol* (*synonym_head)(Symbol* symbol);
    int (*synonym_count)(Symbol* symbol, int include_deleted);
    int (*synonym_has_visible_members)(Symbol* head);
    Symbol* (*synonym_create)(GraphWindowRecord* record, Symbol* symbol, const Rect* rect);
    void (*synonym_unlink)(Symbol* symbol);
    void (*synonym_dissolve)(Viewport* vp, Graph* graph, Symbol* head);
    void (*synonym_select_members)(Viewport* vp, Symbol* head);
    void (*synonym_show_members)(Viewport* vp, Symbol* symbol);
    void (*synonym_hide_members)(Viewport* vp, Symbol* symbol);
    void (*synonym_redraw_members)(Viewport* vp, Symbol* symbol, int include_head);
    void (*synonym_fit_members_to_text)(Viewport* vp, Symbol* head, int flag);
    // Moves symbols pasted or merged into a graph (the members of the group) beside the content
    // the graph had before (its bounds then). 1 when they were moved.
    // ---- Links across views ----
    // Moves the link's end (1 its source, 0 its target) onto the symbol at the point (null: the
    // centre of the symbol), in that window and redrawn; 1 when it moved.
    int (*reconnect_link_end)(GraphWindowRecord* record, Symbol* link, Symbol* end, const Point* point, int source);
    // The symbol leaves its graph through the window's viewport; its object is kept.
    int (*delete_symbol_keep_object)(GraphWindowRecord* record, Symbol* symbol);
    void (*sym_bounds)(Symbol* symbol, Rect* out);
    // The graphs attached to a root graph, one after the other from the first (null after the last).
    void (*graph_attached_rewind)(Graph* root);
    Graph* (*graph_attached_next)(Graph* root);

    // The source window's selection copied into the target window's graph and selected there; with
    // the delete flag the selected source symbols leave the source graph, their objects kept.
    int (*copy_selection)(GraphWindowRecord* target, GraphWindowRecord* source, int delete_source);
    int (*graph_has_selection)(Graph* graph);

    int (*place_merged_symbols)(Viewport* vp, GraphWindowRecord* record, Graph* graph, const Rect* old_bounds,
                                Symbol* group);
};

// Installs the table (copied); null removes it.
void graph_services_install(const GraphServices* services);

// The calls, each safe without an installed table.
int gsvc_graph_is_modified(Graph* graph);
Graph* gsvc_graph_root(Graph* graph);
int gsvc_graph_detach(Graph* graph, Graph* submodel_graph);
int gsvc_delete_object_symbol(Symbol* symbol);
int gsvc_graph_free(Graph* graph);

// The installed table (all slots null before one is installed), and calls of one of its slots
// that answer the fallback, or do nothing, for an empty slot.
const GraphServices& graph_services();
template <typename F, typename R, typename... A>
R gsvc_or(F GraphServices::*slot, R fallback, A... args) {
    const F f = graph_services().*slot;
    return f ? f(args...) : fallback;
}
template <typename F, typename... A>
void gsvc_do(F GraphServices::*slot, A... args) {
    if (const F f = graph_services().*slot) f(args...);
}

// Outside a chain, or without the graph editor: no head, a count of 0, nothing done.
Symbol* gsvc_synonym_head(Symbol* symbol);
int gsvc_synonym_count(Symbol* symbol, int include_deleted);
int gsvc_synonym_has_visible_members(Symbol* head);
Symbol* gsvc_synonym_create(GraphWindowRecord* record, Symbol* symbol, const Rect* rect);
void gsvc_synonym_unlink(Symbol* symbol);
void gsvc_synonym_dissolve(Viewport* vp, Graph* graph, Symbol* head);
void gsvc_synonym_select_members(Viewport* vp, Symbol* head);
void gsvc_synonym_show_members(Viewport* vp, Symbol* symbol);
void gsvc_synonym_hide_members(Viewport* vp, Symbol* symbol);
void gsvc_synonym_redraw_members(Viewport* vp, Symbol* symbol, int include_head);
void gsvc_synonym_fit_members_to_text(Viewport* vp, Symbol* head, int flag);
