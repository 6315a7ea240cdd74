// Helpers of the graph editor's benchmarks.
#pragma once

#include <chrono>

namespace bench {

// The best time of the runs, in milliseconds.
template <typename F>
double best_ms(int runs, F&& f) {
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (best < 0 || ms < best) best = ms;
    }
    return best;
}

}  // namespace bench
