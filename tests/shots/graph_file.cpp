// Screenshot of a diagram read from a model file's graph tables: tests/data/graph/diagram.pdm
// (lines, boxes with the file's pen and brush, an ellipse, a hidden oval, a text, a polyline with a
// line end, a polygon, a group, a link to the hidden oval, a title block), zoomed in on.
// Usage: shots_graph_file <output folder>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/base/stream.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/gstore.h"
#include "graph/view.h"
#include "model/idmap.h"
#include "shots/graph_host.h"
#include "shots/shot.h"

constexpr char kHostClass[] = "GraphFileHost";

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    shot::graph_start();
    const shot::GraphHost h = shot::graph_host(kHostClass, " A diagram read from its graph tables ");
    if (!h.view) return 1;
    const HWND host = h.window;
    ViewRecord* view = h.view;
    Graph* graph = h.graph;
    GraphWindowRecord record{};
    record.root = &record;
    record.window = host;
    record.view = view;
    record.graph = graph;
    graph->window_record = &record;

    const std::string file = std::string(MVQLK_TEST_DATA) + "/graph/diagram.pdm";
    std::vector<char> name(file.begin(), file.end());
    name.resize(file.size() + 300, '\0');
    Stream* in = stream_open(0, name.data(), FM_READ);
    idmap_open_all();
    const int read = in ? gstore_read_graph(nullptr, in, &record, graph, 0, 0, nullptr) : 0;
    if (in) stream_close(in);
    idmap_close_all();
    // The contents fit at 1:1 already; one step closer shows the pens and line ends.
    view_zoom_to_contents(view, graph_symbol(graph));
    const Point centre{6000, 3500};
    view_zoom_in(view, &centre);
    view_set_origin(view, &centre);
    graph::view_invalidate(view);
    const std::string path = out + "/graph_file.png";
    const bool ok = read && shot::shoot(host, path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    DestroyWindow(host);
    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    return ok ? 0 : 1;
}
