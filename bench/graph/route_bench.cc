// Benchmark of routed links (not a test). A chain of boxes, each linked to the next by a link
// routed at right angles with an arrowhead, all in one group: the group is moved as a whole with
// the links routed and, as the baseline, with routing off. Then the time to build that graph (boxes
// and links added to it, connected, routed) at twice the size against the size asked.
// Usage: route_bench [symbols] [runs]; prints the times in ms and the two ratios. With runs 0 it
// only builds the graph once at the size asked, for a profiler.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/graph/bench.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/install.h"
#include "graph/lineend.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/route.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "resources/resources.h"

namespace {

struct Built {
    Graph* graph;
};

// Half the symbols are boxes on a lattice, half the links between neighbours (the last box links
// to the first), so that every link has a corner or two to route.
Built build(int symbols, std::uint32_t routing) {
    Built b{graph::graph_create(0)};
    const int boxes = symbols / 2, columns = 50;
    std::vector<Symbol*> box(boxes);
    for (int i = 0; i < boxes; ++i) {
        const int x = (i % columns) * 6000, y = (i / columns) * 5000 + (i % 3) * 700;
        const Rect r{x, y, x + 3000, y + 2000};
        box[i] = rect_create(&r);
        graph::graph_add_symbol(b.graph, box[i]);
    }
    for (int i = 0; i < boxes; ++i) {
        Symbol* from = box[i];
        Symbol* to = box[(i + 1) % boxes];
        const Point ends[] = {{from->bounds.x0 + 1500, from->bounds.y0 + 1000}, {to->bounds.x0 + 1500, to->bounds.y0 + 1000}};
        Symbol* link = link_create(from, to, ends, 2);
        reinterpret_cast<PolySymbol*>(link)->routing = routing;
        lineend_set_end(link, 0);
        poly_update_decorations(link);
        graph_add_link(b.graph, link);
    }
    return b;
}

void destroy(Built& b) {
    graph_destroy_symbols(b.graph);
    graph::graph_destroy(b.graph);
}

// Moves every child of the graph as one group: a temporary group holds them while it moves.
double move_all(Built& b, int runs) {
    Symbol* g = group_create_temporary();
    for (Symbol* s : group_snapshot(graph_symbol(b.graph))) group_insert_child_at(g, group_child_count(g), s);
    int step = 0;
    const double ms = bench::best_ms(runs, [&] {
        const int d = (++step % 2) ? 1000 : -1000;
        sym_move_by(nullptr, g, d, d / 2, 0);
    });
    group_destroy_shallow(g);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int symbols = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    resources_install();
    graph_install();
    symclass_register_builtins();
    if (runs == 0) {
        Built b = build(symbols, ROUTE_RIGHT_ANGLES);
        destroy(b);
        return 0;
    }

    Built routed = build(symbols, ROUTE_RIGHT_ANGLES);
    Built plain = build(symbols, 0);
    const double move_routed = move_all(routed, runs);
    const double move_plain = move_all(plain, runs);
    destroy(routed);
    destroy(plain);

    // Only the building is timed: each graph is destroyed after its clock has stopped.
    auto build_ms = [&](int n) {
        double best = -1;
        for (int i = 0; i < runs; ++i) {
            Built b{};
            const double ms = bench::best_ms(1, [&] { b = build(n, ROUTE_RIGHT_ANGLES); });
            destroy(b);
            if (best < 0 || ms < best) best = ms;
        }
        return best;
    };
    const double build_one = build_ms(symbols);
    const double build_two = build_ms(symbols * 2);

    std::printf("move %d boxes and %d links as one group: routed %.2f ms, routing off %.2f ms, ratio %.2f (goal <= 3)\n",
                symbols / 2, symbols / 2, move_routed, move_plain, move_routed / move_plain);
    std::printf("build the graph: %d symbols %.2f ms, %d symbols %.2f ms, ratio %.2f (goal <= 2.3)\n", symbols,
                build_one, symbols * 2, build_two, build_two / build_one);
    return 0;
}
