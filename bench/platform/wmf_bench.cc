// Benchmark of the metafiles (not a test): SHAPES shapes (rectangles, ellipses, lines, polygons,
// round rectangles and text, in changing pens and brushes) drawn directly into a memory bitmap,
// against the same calls recorded into a metafile and played into another bitmap. Prints the best
// of RUNS runs of each and the ratio (recording + playing) / direct; both pictures must be equal.
//
// Usage: wmf_bench [SHAPES] [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

void draw(HDC dc, int shapes, const std::vector<HPEN>& pens, const std::vector<HBRUSH>& brushes) {
    for (int i = 0; i < shapes; ++i) {
        const int x = (i * 37) % (kW - 40), y = (i * 53) % (kH - 40);
        if (i % 16 == 0) {
            SelectObject(dc, pens[static_cast<std::size_t>(i / 16) % pens.size()]);
            SelectObject(dc, brushes[static_cast<std::size_t>(i / 16) % brushes.size()]);
        }
        switch (i % 6) {
            case 0: Rectangle(dc, x, y, x + 30, y + 20); break;
            case 1: Ellipse(dc, x, y, x + 25, y + 25); break;
            case 2:
                MoveToEx(dc, x, y, nullptr);
                LineTo(dc, x + 35, y + 15);
                break;
            case 3: {
                const POINT p[] = {{x, y + 20}, {x + 15, y}, {x + 30, y + 20}, {x + 15, y + 12}};
                Polygon(dc, p, 4);
                break;
            }
            case 4: RoundRect(dc, x, y, x + 30, y + 22, 8, 8); break;
            default: TextOutA(dc, x, y, "Table", 5); break;
        }
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

struct Canvas {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Canvas() { PatBlt(dc, 0, 0, kW, kH, WHITENESS); }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int shapes = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<HPEN> pens;
    std::vector<HBRUSH> brushes;
    for (int k = 0; k < 8; ++k) {
        pens.push_back(CreatePen(k % 3, k % 4, RGB(k * 30, 0, 255 - k * 30)));
        brushes.push_back(k % 2 ? CreateHatchBrush(k % 6, RGB(0, k * 30, 0)) : CreateSolidBrush(RGB(255, k * 30, 0)));
    }
    double best_direct = 1e9, best_record = 1e9, best_play = 1e9;
    bool same = true;
    std::size_t bytes = 0;
    for (int r = 0; r < runs; ++r) {
        Canvas direct, played;
        auto t = std::chrono::steady_clock::now();
        draw(direct.dc, shapes, pens, brushes);
        best_direct = std::min(best_direct, seconds_since(t));

        t = std::chrono::steady_clock::now();
        const HDC mf = CreateMetaFileA(nullptr);
        draw(mf, shapes, pens, brushes);
        const HMETAFILE h = CloseMetaFile(mf);
        best_record = std::min(best_record, seconds_since(t));
        bytes = GetMetaFileBitsEx(h, 0, nullptr);

        t = std::chrono::steady_clock::now();
        PlayMetaFile(played.dc, h);
        best_play = std::min(best_play, seconds_since(t));
        DeleteMetaFile(h);
        same = same && gdi_bitmap_surface(direct.bitmap)->pixels() == gdi_bitmap_surface(played.bitmap)->pixels();
    }
    for (HPEN p : pens) DeleteObject(p);
    for (HBRUSH b : brushes) DeleteObject(b);
    std::printf("shapes %d, metafile %zu bytes, best of %d runs\n", shapes, bytes, runs);
    std::printf("direct %.1f ms, recording %.1f ms, playing %.1f ms\n", best_direct * 1e3, best_record * 1e3,
                best_play * 1e3);
    std::printf("ratio (recording + playing) / direct: %.2f (goal: at most 2.5)\n",
                (best_record + best_play) / best_direct);
    std::printf("pictures %s\n", same ? "equal" : "DIFFER");
    return same ? 0 : 1;
}
