#!/usr/bin/env bash
# Benchmark of the Messages window (not a test): builds the framework in a Release build and
# times 20,000 and 40,000 lines appended to the Messages window, the two taking turns. Prints both
# times and their ratio (goal: at most 2.3, linear growth).
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] framework/window/bench/msgwin_bench.sh     (from anywhere)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${BENCH_BUILD:-$root/build/release-bench}"
runs="${RUNS:-9}"
mkdir -p "$build/bench"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target platform framework_base framework_draw framework_window resources >/dev/null
libs=()
for lib in "$build/framework/window/libframework_window.a" "$build/framework/draw/libframework_draw.a" \
           "$build/framework/base/libframework_base.a" "$build/platform/libplatform.a" \
           "$build/resources/libresources.a" "$build/resources/libmvqlk_rc_core.a"; do
    [ -f "$lib" ] && libs+=("$lib")
done
g++ -std=c++20 -O2 -I"$root" "$root/framework/window/bench/msgwin_bench.cc" -o "$build/bench/msgwin_bench" \
    -Wl,--start-group "${libs[@]}" -Wl,--end-group $(pkg-config --libs freetype2 fontconfig libpng cairo)

export MVQLK_HOME="$build/bench/home"
mkdir -p "$MVQLK_HOME"
out=$("$build/bench/msgwin_bench" 20000 "$runs")
echo "$out" | sed -n 1,2p
echo "$out" | awk '/^ratio/ {printf "40,000 / 20,000 lines: %s (goal: at most 2.3)\n", $2}'
