// The sub-model graphs of a model file: the index that makes one graph per sub-model and attaches
// it to the root graph, and the symbol rows of those graphs, each graph's keys resolved on their own.
#include <cstring>

#include "framework/base/stream.h"
#include "graph/edwin_access.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/gstore.h"
#include "graph/gstore_table.h"
#include "graph/sym.h"
#include "model/dataset.h"
#include "model/idmap.h"
#include "model/object.h"
#include "model/pdm.h"
#include "model/submodel.h"

namespace {

enum { SUB_STATE, SUB_NUMBER, SUB_MODEL, SUB_GID };

// The sub-graph being read and what finishing it needs.
struct SubgraphRead {
    Graph* graph = nullptr;
    Symbol* merge_group = nullptr;
    Rect before{};
};

void finish(SubgraphRead& current, GraphWindowRecord* record) {
    if (!current.graph) return;
    gstore_link_synonyms(current.graph);
    if (current.merge_group) {
        gstore_place_merged_symbols(edwin_viewport(record), record, current.graph, &current.before,
                                    current.merge_group);
        group_destroy_shallow(current.merge_group);
    }
    gstore_synonyms_close();
    current = SubgraphRead{};
}

Graph* attached_numbered(Graph* root, std::int32_t number) {
    graph_attached_rewind(root);
    while (Graph* sub = graph_attached_next(root)) {
        if (graph_symbol(sub)->number == number) return sub;
    }
    return nullptr;
}

}  // namespace

int gstore_read_subgraph_index(void*, Stream* file, Graph* graph, GstoreGraphFactory graph_factory) {
    if (!file || !graph || !graph_factory) return 1;
    Graph* root = graph_root(graph);
    if (!root) return 0;
    auto* model = static_cast<Model*>(root->submodel);
    // Without a model no row attaches anything, but the rows are still read: a cut table fails.
    return gstore_read_table(file, "KUVSUBG", gstore_columns_subgraphs, [&](DatasetRow* row) {
        if (!model) return;
        const std::int32_t id = ds_row_get_int(row, SUB_MODEL);
        model_submodels_rewind(model);
        while (Model* sub = model_submodels_next(model)) {
            if ((sub->state & OBJ_DELETED) || sub->object_id != id) continue;
            // A second row for the same sub-model would leave its first graph attached and unowned.
            if (sub->diagram) continue;
            Graph* made = graph_factory(static_cast<GraphWindowRecord*>(root->window_record));
            if (!made) continue;
            graph_symbol(made)->change = static_cast<std::uint32_t>(ds_row_get_int(row, SUB_STATE));
            graph_symbol(made)->number = ds_row_get_int(row, SUB_NUMBER);
            sub->diagram = made;
            made->submodel = sub;
            graph_attach(root, made);
        }
    });
}

int gstore_read_subgraph_symbols(void* context, Stream* file, GraphWindowRecord* record, Graph* graph, int update,
                                 int merge, GstoreObjectFactory factory) {
    if (!record || !graph) return 0;
    Graph* root = graph_root(graph);
    SubgraphRead current;
    std::int32_t previous = 0;
    const int read = gstore_read_table(file, "KUVSUBS", gstore_columns_symbols, [&](DatasetRow* row) {
        const std::int32_t number = ds_row_get_int(row, GS_GRPH);
        if (number == 0) return;  // its values are freed before the next row
        if (number != previous) {
            previous = number;
            finish(current, record);
            if (Graph* sub = root ? attached_numbered(root, number) : nullptr) {
                current.graph = sub;
                idmap_open_symbols();
                gstore_synonyms_open();
                if (merge) current.merge_group = group_create_temporary();
                sym_get_bounds(graph_symbol(sub), &current.before);
            }
        }
        if (current.graph) {
            gstore_read_symbol_row(context, file, record, current.graph, update, merge, factory, row,
                                   current.merge_group);
        }
    });
    // The graph being read when a table is cut short is finished as after a whole table.
    finish(current, record);
    return read;
}

int gstore_read_subgraphs(void* context, Stream* file, GraphWindowRecord* record, Graph* graph, int update,
                          int merge, GstoreObjectFactory factory, GstoreGraphFactory graph_factory) {
    if (!file || !record || !graph) return 0;
    ViewDrawScope draw(edwin_view(record));
    bool index_read = false;
    char name[PDM_NAME_BUF];
    while (pdm_next_table(file, name)) {
        if (std::strcmp(name, "KUVSUBG") == 0) {
            if (!gstore_read_subgraph_index(context, file, graph, graph_factory)) return 0;
            index_read = true;
            continue;
        }
        if (std::strcmp(name, "KUVSUBS") == 0 && index_read) {
            return gstore_read_subgraph_symbols(context, file, record, graph, update, merge, factory);
        }
        break;
    }
    return 1;
}
