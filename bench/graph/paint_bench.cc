// Benchmark of a graph's full repaint (not a test): 5,000 symbols (rectangles, ellipses, lines)
// drawn through their classes and the viewport at 1:1 and zoomed, against raw loops that draw the
// same rectangles, ellipses and two-point polylines with the same pens and brushes straight on the
// same device context. Also counts the allocations made by the repaints after the first.
// Usage: paint_bench [symbols] [runs]; prints the times in ms, the ratios and the allocations.
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "framework/draw/dc.h"
#include "framework/draw/gdicache.h"
#include "bench/graph/bench.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/install.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/viewport.h"
#include "platform/gdi/gdi.h"
#include "resources/resources.h"

namespace {

std::atomic<long> g_news{0};

constexpr int kWidth = 1024, kHeight = 768;

}  // namespace

void* operator new(std::size_t n) {
    ++g_news;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    resources_install();
    graph_install();
    symclass_register_builtins();

    const HDC mem = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    const HGDIOBJ old = SelectObject(mem, bitmap);
    Viewport vp{};
    dc_init(&vp.dc, 0);
    vp.dc.dc = mem;
    vp.scale = VP_SCALE_ONE;
    vp.device_rect = {0, kHeight - 1, kWidth - 1, 0};  // y upward in the model
    vp.model_window = {0, 0, kWidth * 100 - 1, kHeight * 100 - 1};
    vp_update_matrices(&vp);

    // A lattice of symbols over the whole view; every fourth one a line, every fourth an ellipse.
    Graph* graph = graph::graph_create(0);
    const int columns = 100, step_x = kWidth * 100 / columns;
    const int rows = (count + columns - 1) / columns, step_y = kHeight * 100 / rows;
    HPEN pens[3] = {gdi_pen_get(1, 0x000080, 0), gdi_pen_get(1, 0x008000, 0), gdi_pen_get(1, 0x800000, 0)};
    HBRUSH brushes[2] = {gdi_brush_get(1, 0xE0E0FF, 0), gdi_brush_get(1, 0xFFFFE0, 0)};
    for (int i = 0; i < count; ++i) {
        const int x = (i % columns) * step_x, y = (i / columns) * step_y;
        const Rect r{x + 100, y + 100, x + step_x - 100, y + step_y - 100};
        Symbol* s = nullptr;
        if (i % 4 == 3) {
            const Point a{r.x0, r.y0}, b{r.x1, r.y1};
            s = line_create(&a, &b);
        } else {
            s = i % 4 == 2 ? ellipse_create(&r) : rect_create(&r);
            sym_set_brush(nullptr, s, brushes[i % 2], 0);
        }
        sym_set_pen(nullptr, s, pens[i % 3], 0, 0);
        graph::graph_add_symbol(graph, s);
    }

    // The raw loop: the same shapes, device coordinates computed beforehand, drawn with the DC.
    struct Raw {
        int kind;
        RECT r;
        HPEN pen;
        HBRUSH brush;
    };
    std::vector<Raw> raw;
    for (Symbol* s : group_snapshot(graph_symbol(graph))) {
        Rect d{};
        geom_matrix_apply_rect(&d, &s->bounds, &vp.model_to_device);
        raw.push_back(Raw{s->type_id == SYM_LINE ? 0 : s->type_id == SYM_ELLIPSE ? 2 : 1,
                          RECT{d.x0, d.y0, d.x1, d.y1}, s->pen, s->brush});
    }
    const auto raw_paint = [&] {
        for (const Raw& r : raw) {
            SelectObject(mem, r.pen);
            if (r.kind == 0) {
                const POINT pts[2] = {{r.r.left, r.r.top}, {r.r.right, r.r.bottom}};
                Polyline(mem, pts, 2);
                continue;
            }
            SelectObject(mem, r.brush);
            if (r.kind == 1)
                Rectangle(mem, r.r.left, r.r.top, r.r.right, r.r.bottom);
            else
                Ellipse(mem, r.r.left, r.r.top, r.r.right, r.r.bottom);
        }
    };
    const Rect all{-1000000, -1000000, 1000000, 1000000};
    const auto graph_paint = [&] { sym_draw_in_rect(&vp, graph_symbol(graph), &all); };

    graph_paint();  // the first paint may fill caches
    // Allocations per paint, of the raw loop (the drawing layer's own) and of the graph's paint:
    // the graph, its symbols and the viewport are to add none.
    const auto allocations = [&](auto&& paint) {
        const long before = g_news.load();
        paint();
        return g_news.load() - before;
    };
    const long raw_news = allocations(raw_paint);
    const long graph_news = allocations(graph_paint);
    const std::size_t heap_before = mallinfo2().uordblks;
    const double raw_ms = bench::best_ms(runs, raw_paint);
    const double one_ms = bench::best_ms(runs, graph_paint);
    vp.scale = 1600.0f;  // 200 %: a quarter of the symbols are in view, each twice as large
    vp_update_matrices(&vp);
    graph_paint();
    const double zoom_ms = bench::best_ms(runs, graph_paint);
    const long heap = static_cast<long>(mallinfo2().uordblks) - static_cast<long>(heap_before);
    std::printf("symbols %d raw_ms %.2f graph_1to1_ms %.2f ratio %.2f graph_zoomed_ms %.2f ratio %.2f\n"
                "allocations per paint: raw loop %ld, graph %ld (added by the graph: %ld); heap growth over "
                "all runs %ld bytes\n",
                count, raw_ms, one_ms, one_ms / raw_ms, zoom_ms, zoom_ms / raw_ms, raw_news, graph_news,
                graph_news - raw_news, heap);

    graph_destroy_symbols(graph);
    graph::graph_destroy(graph);
    for (HPEN p : pens) gdi_pen_release(p);
    for (HBRUSH b : brushes) gdi_brush_release(b);
    dc_detach(&vp.dc);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    return 0;
}
