// Benchmark of the graph-table reader (not a test). A model file whose symbol table holds
// SYMBOLS/2 boxes and SYMBOLS/2 links routed at right angles, each box linked to the next: the time
// to read it into a graph (symbols made, placed, connected and numbered) against the time to read
// the same rows into a dataset (the baseline: the table parsed, every row kept). Then the graph
// read at twice the size against the size asked.
// Usage: gstore_bench [symbols] [runs]; prints the times in ms and the two ratios.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/stream.h"
#include "bench/graph/bench.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/gstore.h"
#include "graph/install.h"
#include "graph/route.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "model/dataset.h"
#include "model/idmap.h"
#include "model/pdm.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile.h"
#include "resources/resources.h"

namespace {

constexpr std::int32_t kBox = 2, kLink = 18;

HGLOBAL points_block(const std::vector<Point>& points) {
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, points.size() * sizeof(Point));
    std::memcpy(GlobalLock(h), points.data(), points.size() * sizeof(Point));
    GlobalUnlock(h);
    return h;
}

Stream* open_named(const std::string& path, int mode) {
    std::vector<char> name(path.begin(), path.end());
    name.resize(path.size() + 300, '\0');
    return stream_open(0, name.data(), mode);
}

// Boxes on a lattice (keys 1..n), then a link from each box to the next (the last to the first),
// with a corner point so that every link is a routed polyline.
void write_file(const std::string& path, int symbols) {
    Stream* out = open_named(path, FM_CREATE);
    DatasetPtr ds(gstore_columns_symbols());
    pdm_write_begin_table(out, "KUVSYMB");
    pdm_write_field_decls(out, ds.get());
    pdm_write_begin_data(out, "KUVSYMB");
    DatasetRowPtr row(ds_row_new(ds.get()));
    const int boxes = symbols / 2, columns = 50;
    auto corner = [&](int i, int dx, int dy) {
        return Point{(i % columns) * 6000 + dx, (i / columns) * 5000 + (i % 3) * 700 + dy};
    };
    for (int i = 0; i < boxes; ++i) {
        ds_row_clear(row.get());
        const Point p = corner(i, 0, 0);
        const std::int32_t cells[][2] = {{GS_SID, i + 1}, {GS_TSYM, kBox}, {GS_RCX1, p.x}, {GS_RCY1, p.y},
                                         {GS_RCX2, p.x + 3000}, {GS_RCY2, p.y + 2000}};
        for (const auto& [c, v] : cells) ds_row_set_int(row.get(), c, v);
        pdm_write_row(out, row.get());
    }
    for (int i = 0; i < boxes; ++i) {
        ds_row_clear(row.get());
        const int next = (i + 1) % boxes;
        const Point a = corner(i, 1500, 1000), b = corner(next, 1500, 1000);
        const std::vector<Point> points = {a, {b.x, a.y}, b};
        const std::int32_t cells[][2] = {{GS_SID, boxes + i + 1}, {GS_TSYM, kLink}, {GS_SID1, i + 1},
                                         {GS_SID2, next + 1}, {GS_NBPT, 3}, {GS_TARR, 1},
                                         {GS_LSTY, static_cast<std::int32_t>(ROUTE_RIGHT_ANGLES)}};
        for (const auto& [c, v] : cells) ds_row_set_int(row.get(), c, v);
        ds_row_set_int(row.get(), GS_LSPT, static_cast<std::int32_t>(points_block(points)));
        pdm_write_row(out, row.get());
        ds_row_free_values(row.get());
    }
    pdm_write_end_table(out, "KUVSYMB");
    stream_close(out);
}

double read_graph_ms(const std::string& path, int runs) {
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        Graph* graph = graph::graph_create(0);
        GraphWindowRecord record{};
        record.root = &record;
        record.graph = graph;
        graph->window_record = &record;
        idmap_open_all();
        Stream* in = open_named(path, FM_READ);
        const double ms = bench::best_ms(1, [&] { gstore_read_graph(nullptr, in, &record, graph, 0, 0, nullptr); });
        stream_close(in);
        idmap_close_all();
        graph_destroy_symbols(graph);
        graph::graph_destroy(graph);
        if (best < 0 || ms < best) best = ms;
    }
    return best;
}

// The baseline: the same table read row by row, each row kept in the dataset.
double read_dataset_ms(const std::string& path, int runs) {
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        Stream* in = open_named(path, FM_READ);
        Dataset* kept = nullptr;
        const double ms = bench::best_ms(1, [&] {
            char tag[PDM_NAME_BUF];
            pdm_next_table(in, tag);
            kept = gstore_columns_symbols();
            pdm_read_field_decls(in, "KUVSYMB", kept);
            for (;;) {
                DatasetRow* row = ds_row_new(kept);
                if (!pdm_read_row(in, "KUVSYMB", row)) {
                    ds_row_free(row);
                    break;
                }
                ds_append_row(kept, row);
            }
        });
        stream_close(in);
        ds_destroy(kept);
        if (best < 0 || ms < best) best = ms;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int symbols = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    char dir[] = "/tmp/gstore-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    platform_set_windows_directory(dir);
    resources_install();
    graph_install();
    symclass_register_builtins();
    const std::string one = std::string(dir) + "/one.pdm", two = std::string(dir) + "/two.pdm";
    write_file(one, symbols);
    write_file(two, symbols * 2);

    // One untimed read of the larger file first, so that the pools and caches of the first read are
    // not counted; then the three reads take turns, so that a busy machine slows each alike.
    read_graph_ms(two, 1);
    double graph_one = -1, rows_one = -1, graph_two = -1;
    auto best = [](double& b, double ms) { b = (b < 0 || ms < b) ? ms : b; };
    for (int i = 0; i < runs; ++i) {
        best(graph_one, read_graph_ms(one, 1));
        best(rows_one, read_dataset_ms(one, 1));
        best(graph_two, read_graph_ms(two, 1));
    }
    std::remove(one.c_str());
    std::remove(two.c_str());
    rmdir(dir);

    std::printf("read %d boxes and %d routed links: into a graph %.2f ms, into a dataset %.2f ms, ratio %.2f "
                "(goal <= 3)\n", symbols / 2, symbols / 2, graph_one, rows_one, graph_one / rows_one);
    std::printf("read into a graph: %d symbols %.2f ms, %d symbols %.2f ms, ratio %.2f (goal <= 2.3)\n", symbols,
                graph_one, symbols * 2, graph_two, graph_two / graph_one);
    return 0;
}
