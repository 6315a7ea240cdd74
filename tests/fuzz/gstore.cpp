// Fuzzes the graph-table reader: the input is written to a file and read with gstore_read_graph and
// gstore_read_subgraphs into a fresh graph (the first byte chooses merging and the merge mode), with
// a factory that makes a box for any object row. Every symbol and graph made is destroyed, so that
// the run also shows leaks; nothing may be read outside a row's blocks.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/draw/gdicache.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/gstore.h"
#include "graph/install.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "model/idmap.h"
#include "platform/kernel/profile.h"
#include "platform/script/script.h"
#include "resources/resources.h"
#include "tests/fuzz/support/pdm_input.h"

namespace {

bool set_up() {
    fuzz::set_up_input("gstore");
    resources_install();
    graph_install();
    return symclass_register_builtins() == 1;
}

Symbol* make_box(void*, GraphWindowRecord*, DatasetRow*, std::int32_t, const Rect* bounds, ModelObject*, Symbol*,
                 Symbol*, const Point*, int) {
    return rect_create(bounds);
}

Graph* make_graph(GraphWindowRecord*) { return graph::graph_create(0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = set_up();
    if (!ready || size < 1) return 0;
    const std::uint8_t choice = data[0];
    Stream* file = fuzz::open_input(data, size);
    if (file == nullptr) return 0;
    idmap_open_all();
    gstore_set_merge_mode(choice & 2);
    Graph* graph = graph::graph_create(0);
    GraphWindowRecord record{};
    record.root = &record;
    record.graph = graph;
    graph->window_record = &record;
    gstore_read_graph(nullptr, file, &record, graph, 0, choice & 1, make_box);
    gstore_read_subgraphs(nullptr, file, &record, graph, 0, choice & 1, make_box, make_graph);
    stream_close(file);
    graph_destroy_attached(graph);
    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    idmap_close_all();
    return 0;
}
