#!/usr/bin/env bash
# Benchmark of the printer drivers (not a test): the same job of 20 A4 pages at 300 dpi printed as
# one PDF and as PNG pages, the best of RUNS runs of each taken in turns; prints both times and
# the ratio PDF / PNG (the goal is at most 2).
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] platform/bench/run_printers.sh [PAGES]     (from anywhere)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
pages="${1:-20}"
build="${BENCH_BUILD:-$root/build-bench}"
mkdir -p "$build/bench"
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target platform >/dev/null
g++ -std=c++20 -O2 -I"$root" "$root/platform/bench/printer_bench.cc" -o "$build/bench/printer_bench" \
    "$build/platform/libplatform.a" $(pkg-config --libs cairo freetype2 fontconfig libpng)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/printer_bench" "$work" "$pages" "${RUNS:-5}"
