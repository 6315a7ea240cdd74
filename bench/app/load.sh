#!/usr/bin/env bash
# Benchmark of the generators' model loader (not a test): loads the generated model of TABLES tables
# (40 columns each, their indexes and an extended attribute on every column) with the texts and the
# attributes, against reading the same file's tables into Datasets; then does the same for twice
# as many tables. Times are CPU times, the best of RUNS runs of each taken in turns.
# Prints the times and the ratios: the load against the Datasets (limit 1.5), and the load of the
# double model against the load of the first (limit 2.3).
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] bench/app/load.sh [TABLES]     (from anywhere)
set -euo pipefail
tables="${1:-5000}"
source "$(dirname "$0")/../common.sh"

bench_program load_bench >/dev/null

runs="${RUNS:-10}"
small="$(bench_model "$tables" 40)"
large="$(bench_model $((tables * 2)) 40)"
out_small=$("$bench_build/bench/load_bench" "$small" "$runs")
out_large=$("$bench_build/bench/load_bench" "$large" "$runs")

awk -v t="$tables" -v s="$out_small" -v l="$out_large" 'BEGIN {
    split(s, a, " "); split(l, b, " ")
    printf "%6d tables: datasets %.1f ms, load %.1f ms, %d objects\n", t, a[2] * 1e3, a[6] * 1e3, a[8]
    printf "%6d tables: datasets %.1f ms, load %.1f ms, %d objects\n", t * 2, b[2] * 1e3, b[6] * 1e3, b[8]
    printf "load / datasets    %.2f (limit 1.5), %.2f at %d tables\n", a[6] / a[2], b[6] / b[2], t * 2
    printf "load %d / %d   %.2f (limit 2.3)\n", t * 2, t, b[6] / a[6]
}'
