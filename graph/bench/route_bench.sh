#!/usr/bin/env bash
# Benchmark of routed links (not a test): builds the graph editor in a Release build, moves
# SYMBOLS/2 boxes and SYMBOLS/2 routed links as one group against the same move with routing off
# (the goal is at most 3 times), and builds that graph at 2 x SYMBOLS against SYMBOLS symbols (the
# goal is at most 2.3 times).
#
# Usage: [BENCH_BUILD=dir] graph/bench/route_bench.sh [SYMBOLS] [RUNS]     (from anywhere)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BENCH_BUILD:-$root/build-bench}"
mkdir -p "$build/bench"
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target graph resources >/dev/null
libs=(graph/libgraph.a model/libmodel.a framework/window/libframework_window.a
      framework/draw/libframework_draw.a framework/base/libframework_base.a resources/libresources.a
      resources/libmvqlk_rc_core.a platform/libplatform.a)
g++ -std=c++20 -O2 -I"$root" "$root/graph/bench/route_bench.cc" -o "$build/bench/route_bench" \
    -Wl,--start-group "${libs[@]/#/$build/}" -Wl,--end-group $(pkg-config --libs freetype2 fontconfig libpng cairo sdl2)
"$build/bench/route_bench" "${1:-5000}" "${2:-7}"
