// Benchmark of word wrapping on a drawing context (not a test): wraps a text of N megabytes (lines
// of 20 to 400 characters, one line of 100 KB among them) with dc_wrap_extent, and times a loop
// that only sums the advances of the same characters, as the baseline.
// Usage: text_bench [megabytes] [runs]; prints: bytes, baseline and wrap times in ns, their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "framework/draw/dctext.h"
#include "framework/draw/font.h"
#include "platform/gdi/gdi.h"
#include "resources/resources.h"

namespace {

std::string make_text(std::size_t bytes) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> word(1, 12), letter('a', 'z'), line(20, 400);
    std::string text;
    text.reserve(bytes + 512);
    const std::size_t long_line_at = bytes / 2;
    bool long_done = false;
    while (text.size() < bytes) {
        const std::size_t line_end =
            text.size() + (!long_done && text.size() >= long_line_at ? 100 * 1024 : line(random));
        long_done = long_done || text.size() >= long_line_at;
        while (text.size() < line_end) {
            for (int n = word(random); n > 0; --n) text += static_cast<char>(letter(random));
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

template <typename F>
long long best_ns(int runs, F&& f) {
    long long best = -1;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const long long ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
        if (best < 0 || ns < best) best = ns;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    resources_install();
    const std::string text = make_text(static_cast<std::size_t>(megabytes * 1024 * 1024));

    const HDC mem = CreateCompatibleDC(0);
    DrawContext* context = dc_create(0, mem);
    FontSpec spec{"Arial", 10, FONT_PLAIN};
    dc_select_font(context, font_get(&spec));

    int widths[256] = {};
    GetCharWidthA(mem, 0, 255, widths);
    volatile long long sink = 0;
    const long long baseline = best_ns(runs, [&] {
        long long sum = 0;
        for (unsigned char c : text) sum += widths[c];
        sink = sum;
    });
    int width = 0, height = 0;
    const long long wrap = best_ns(runs, [&] { dc_wrap_extent(context, 0, text.c_str(), 400, &width, &height); });
    std::printf("bytes %zu baseline_ns %lld wrap_ns %lld ratio %.2f lines %d\n", text.size(), baseline, wrap,
                static_cast<double>(wrap) / static_cast<double>(baseline), height / 15);

    SelectObject(mem, GetStockObject(SYSTEM_FONT));
    dc_destroy(context);
    font_close();
    DeleteDC(mem);
    return static_cast<int>(sink & 0);
}
