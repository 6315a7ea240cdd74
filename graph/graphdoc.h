// The graph document: one diagram, itself a composite symbol of class 17 "Graphique" whose
// children are the diagram's symbols in drawing order. On top of the group it keeps the window
// that shows it, the sub-model it shows and the chain of graphs of one model: the graphs of the
// sub-models are attached to the model's root graph.
//
// A graph is allocated with mem_alloc, not from a pool: its id is 0 and sym_from_id never finds
// it. It owns its child list and its attached list, not the children or the attached graphs.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "framework/draw/picfield.h"
#include "graph/symbol.h"

struct ModelObject;
struct SymbolOps;
struct Viewport;

struct Graph {
    Symbol header;
    List children;              // of Symbol*, grow step 200; the first lies lowest
    Graph* root;                // the root graph this one is attached to; null for a root
    List attached;              // in a root graph: the attached graphs (grow step 0)
    void* root_window_record;   // the editor window that shows the model's root graph
    void* window_record;        // the editor window that shows this graph, or null
    ModelObject* submodel;      // the model or sub-model whose diagram this is
};

inline constexpr int GRAPH_GROW_STEP = 200;

// Filters and actions of graph_for_each.
enum GraphFilter : int {
    GF_ALL = 1, GF_SELECTED, GF_MEETS, GF_INSIDE, GF_HIDDEN, GF_LOCKED, GF_SELECTED_MEETS,
    GF_SELECTED_INSIDE, GF_TYPE,
};
enum GraphAction : int {
    GA_SELECT = 1, GA_DESELECT, GA_DRAW, GA_INVALIDATE, GA_DRAW_IN_RECT, GA_DRAW_HANDLES, GA_HIDE, GA_SHOW,
    GA_LOCK, GA_UNLOCK, GA_DELETE, GA_MIRROR_VERTICAL, GA_MIRROR_HORIZONTAL, GA_RESERVED_14, GA_RESERVED_15,
    GA_MOVE, GA_ADD_TO_GROUP, GA_FIT_NATURAL, GA_FIT_TEXT, GA_ADD_SHADOW, GA_REMOVE_SHADOW,
};

inline Symbol* graph_symbol(Graph* graph) { return graph ? &graph->header : nullptr; }

namespace graph {
// The framework reaches these through its graph hooks (graph_install).
Graph* graph_create(int record_size);
int graph_destroy(Graph* graph);
int graph_add_symbol(Graph* graph, Symbol* symbol);
}  // namespace graph

int graph_destroy_symbols(Graph* graph);
int graph_insert_symbol_at(Graph* graph, int index, Symbol* symbol);
int graph_insert_symbol_before(Graph* graph, const Symbol* existing, Symbol* symbol);
int graph_insert_symbol_after(Graph* graph, const Symbol* existing, Symbol* symbol);
int graph_add_link(Graph* graph, Symbol* link);
int graph_remove_symbol(Graph* graph, Symbol* symbol);
int graph_remove_current(Graph* graph);
int graph_delete_symbol(Viewport* vp, Graph* graph, Symbol* symbol);
int graph_symbol_count(const Graph* graph);
Symbol* graph_next_of_type(Graph* graph, std::int32_t type_id);
Symbol* graph_prev_of_type(Graph* graph, std::int32_t type_id);

int graph_is_modified(const Graph* graph);
void graph_set_modified(Graph* graph, int flag);
void graph_set_model_modified(Graph* graph, int flag);

Graph* graph_root(Graph* graph);
int graph_is_root(const Graph* graph);
int graph_is_attached(const Graph* graph);
int graph_has_attached(Graph* graph);
int graph_attach(Graph* graph, Graph* sub);
int graph_detach(Graph* graph, Graph* sub);
int graph_detach_current(Graph* graph);
int graph_destroy_attached(Graph* graph);
void graph_attached_rewind(Graph* graph);
Graph* graph_attached_next(Graph* graph);

Symbol* graph_hit_test(Viewport* vp, Graph* graph, const Point* point, int* handle, int* part, int handles);
int graph_selection_bounds(Graph* graph, Rect* out);
Symbol* graph_group_selection(Graph* graph);
MetafilePict graph_to_metafile(Viewport* vp, Graph* graph, int selected_only, const Rect* clip);
// The pages of the grid of page rect P that cover the graph (or its selection); 0 for a page rect
// under 2 units wide or high, whose steps would be 0.
int graph_page_grid(Rect* out, int* rows, int* columns, const Rect* page, Graph* graph, int selection_only);
int graph_page_rect(Rect* out, const Rect* grid, const Rect* page, int row, int column);

void graph_align_selection(Viewport* vp, Graph* graph, int mode);
int graph_filter_match(Graph* graph, Viewport* vp, Symbol* symbol, int filter, const void* argument);
int graph_apply_action(Graph* graph, Viewport* vp, Symbol* symbol, int action, void* argument);
int graph_for_each(Graph* graph, Viewport* vp, int filter, int action, const void* filter_argument,
                   void* action_argument);

int graph_refresh_formats(Viewport* vp, Symbol* graph);
int graph_class_destroy(Symbol* graph);  // the class's destroy: graph_destroy
void graph_class_ops(SymbolOps* ops);
