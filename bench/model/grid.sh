#!/usr/bin/env bash
# Benchmark of the grid and the list binding (not a test): on ROWS rows (20,000), filling a grid,
# sorting it and 1,000 moves of the current row with their notifications, against sorting the
# Dataset alone (limit 3); filling an owner-drawn list through the list binding against a plain
# add-string loop (limit 2). The best of RUNS runs of each, taken in turns.
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] bench/model/grid.sh [ROWS]     (from anywhere)
set -euo pipefail
rows="${1:-20000}"
source "$(dirname "$0")/../common.sh"

bench_program grid_bench >/dev/null
b="$bench_build"

out=$("$bench_build/bench/grid_bench" "$rows" "${RUNS:-5}")
awk -v s="$out" 'BEGIN {
    split(s, a, " ")
    printf "%d rows: dataset sort %.1f ms, grid fill + sort + 1000 moves %.1f ms\n", a[2], a[4] * 1e3, a[6] * 1e3
    printf "grid / sort        %.2f (limit 3)\n", a[6] / a[4]
    printf "plain add-string loop %.1f ms, list binding fill %.1f ms\n", a[8] * 1e3, a[10] * 1e3
    printf "list / plain       %.2f (limit 2)\n", a[10] / a[8]
}'
