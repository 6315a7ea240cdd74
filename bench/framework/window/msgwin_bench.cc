// Benchmark of the Messages window (not a test): opens it and appends lines of 30 to 60
// characters with msgwin_show_text, then lets the window paint once; first N lines, then 2N. The
// two sizes take turns run after run, so that a change in the machine's load meets both alike.
// Usage: msgwin_bench [lines] [runs]; prints: lines, characters and the best time in ns for each
// size, and the ratio of the two times.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/base/appval.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/framectl.h"
#include "framework/window/msgwin.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

void pump() {
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

struct Result {
    long long best_ns = -1;
    int characters = 0;
};

void run(const std::vector<std::string>& lines, std::size_t count, Result& result) {
    msgwin_open(0);
    msgwin_clear();
    pump();
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < count; ++i) msgwin_show_text(0, lines[i].c_str());
    pump();
    const long long ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    if (result.best_ns < 0 || ns < result.best_ns) result.best_ns = ns;
    result.characters = GetWindowTextLengthA(GetDlgItem(msgwin_window(), MSGWIN_TEXT));
    msgwin_close(0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    resources_install();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    app_set_instance(instance);
    framectl_register_class(instance);
    bmpbtn_register_class(instance);

    std::vector<std::string> lines;
    lines.reserve(2 * count);
    for (std::size_t i = 0; i < 2 * count; ++i)
        lines.push_back("Table T" + std::to_string(i) + ": " + std::string(20 + i % 31, 'c') + " done");

    Result single, twice;
    for (int r = 0; r < runs; ++r) {
        run(lines, count, single);
        run(lines, 2 * count, twice);
    }
    std::printf("lines %zu characters %d best_ns %lld\n", count, single.characters, single.best_ns);
    std::printf("lines %zu characters %d best_ns %lld\n", 2 * count, twice.characters, twice.best_ns);
    std::printf("ratio %.2f\n", static_cast<double>(twice.best_ns) / static_cast<double>(single.best_ns));
    return 0;
}
