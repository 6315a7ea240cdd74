#!/usr/bin/env bash
# Benchmark of a graph's full repaint (not a test): builds the graph editor in a Release build and
# times SYMBOLS symbols painted through their classes at 1:1 and at 200 % against raw loops of the
# same rectangles, ellipses and polylines on the same device context. Prints the times, the ratios
# (the goal is at most 2) and the allocations per repaint (the goal is none).
#
# Usage: [BENCH_BUILD=dir] graph/bench/paint_bench.sh [SYMBOLS] [RUNS]     (from anywhere)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BENCH_BUILD:-$root/build-bench}"
mkdir -p "$build/bench"
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target graph resources >/dev/null
libs=(graph/libgraph.a model/libmodel.a framework/window/libframework_window.a
      framework/draw/libframework_draw.a framework/base/libframework_base.a resources/libresources.a
      resources/libmvqlk_rc_core.a platform/libplatform.a)
g++ -std=c++20 -O2 -I"$root" "$root/graph/bench/paint_bench.cc" -o "$build/bench/paint_bench" \
    -Wl,--start-group "${libs[@]/#/$build/}" -Wl,--end-group $(pkg-config --libs freetype2 fontconfig libpng cairo sdl2)
"$build/bench/paint_bench" "${1:-5000}" "${2:-7}"
