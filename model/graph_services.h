// The graph editor's services that the model dictionary calls.
//
// The graph editor sits above the model dictionary, so the dictionary reaches it only through
// this table of functions, which the graph editor installs at start-up. Until a table is
// installed (or for a slot left null) each call answers as for a model without diagrams: nothing
// is modified, a graph is its own root, and nothing is done.
#pragma once

struct Graph;
struct GraphWindowRecord;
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
};

// Installs the table (copied); null removes it.
void graph_services_install(const GraphServices* services);

// The calls, each safe without an installed table.
int gsvc_graph_is_modified(Graph* graph);
Graph* gsvc_graph_root(Graph* graph);
int gsvc_graph_detach(Graph* graph, Graph* submodel_graph);
int gsvc_delete_object_symbol(Symbol* symbol);
int gsvc_graph_free(Graph* graph);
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
