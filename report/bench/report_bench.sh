#!/usr/bin/env bash
# Benchmark of the report writer (not a test): a text and an RTF report of 20,000 rows x 4 columns
# against writing the same lines directly (goal: at most 10 each), a word-wrapped paragraph of 2 MB
# against 1 MB (goal: at most 2.3), and printing lines on a PDF printer against drawing the same
# strings on a memory DC of the page's size (goal: at most 3). Best of RUNS runs of each.
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] report/bench/report_bench.sh     (from anywhere)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BENCH_BUILD:-$root/build/release-bench}"
runs="${RUNS:-3}"
mkdir -p "$build/bench"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMVQLK_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target report resources >/dev/null
libs=()
for lib in report model framework/window framework/draw framework/base platform resources; do
    a="$build/$lib/lib$(echo "$lib" | tr / _).a"
    [ -f "$a" ] && libs+=("$a")
done
g++ -std=c++20 -O2 -I"$root" "$root/report/bench/report_bench.cc" -o "$build/bench/report_bench" \
    -Wl,--start-group "${libs[@]}" -Wl,--end-group $(pkg-config --libs cairo freetype2 fontconfig libpng sdl2)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/report_bench" "$work" table TEXT "$runs" 2>/dev/null
"$build/bench/report_bench" "$work" table RTF "$runs" 2>/dev/null
one=$("$build/bench/report_bench" "$work" wrap 1 "$runs" 2>/dev/null)
two=$("$build/bench/report_bench" "$work" wrap 2 "$runs" 2>/dev/null)
echo "$one"
echo "$two"
awk -v a="$(echo "$one" | awk '{print $4}')" -v b="$(echo "$two" | awk '{print $4}')" \
    'BEGIN { printf "wrap 2 MB / 1 MB: %.2f\n", b / a }'
"$build/bench/report_bench" "$work" print 3000 "$runs" 2>/dev/null
