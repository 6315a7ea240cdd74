#!/usr/bin/env bash
# Benchmark of the metafiles (not a test): builds the platform layer in a Release build and times
# SHAPES shapes drawn directly against the same calls recorded into a metafile and played back.
# Prints the times and the ratio (the goal is at most 2.5).
#
# Usage: [BENCH_BUILD=dir] framework/draw/bench/wmf_bench.sh [SHAPES] [RUNS]     (from anywhere)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${BENCH_BUILD:-$root/build-bench}"
mkdir -p "$build/bench"
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target platform >/dev/null
g++ -std=c++20 -O2 -I"$root" "$root/framework/draw/bench/wmf_bench.cc" -o "$build/bench/wmf_bench" \
    "$build/platform/libplatform.a" $(pkg-config --libs freetype2 fontconfig libpng)
"$build/bench/wmf_bench" "${1:-50000}" "${2:-5}"
