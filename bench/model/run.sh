#!/usr/bin/env bash
# Benchmark of the PDM table reader (not a test): generates a model of TABLES tables with COLUMNS
# columns each, their indexes and extended attributes (about 40 MB for 5000 x 40), reads it into
# Datasets table by table, and compares the time with `wc -l` on the same file.
# Prints the times, their ratio and the peak memory of the reader against the file's size.
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] bench/model/run.sh [TABLES] [COLUMNS]     (from anywhere)
# RUNS: how many runs of each, the best of which count (10).
set -euo pipefail
tables="${1:-5000}"
columns="${2:-40}"
source "$(dirname "$0")/../common.sh"
build="$bench_build"

bench_program pdm_bench >/dev/null

file="$(bench_model "$tables" "$columns")"
size=$(stat -c %s "$file")

# The best of several runs of each, taken in turns so that a busy moment of the machine weighs on
# both alike; the file is in the page cache for all of them.
runs="${RUNS:-10}"
best_wc=""
best_read=""
best_total=""
peak=0
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    wc -l "$file" >/dev/null
    t=$(( $(date +%s%N) - start ))
    if [ -z "$best_wc" ] || [ "$t" -lt "$best_wc" ]; then best_wc=$t; fi
    out=$("$build/bench/pdm_bench" "$file" stream)
    ns=$(echo "$out" | awk '{printf "%d", $6 * 1e9}')
    total=$(echo "$out" | awk '{printf "%d", $10 * 1e9}')
    if [ -z "$best_read" ] || [ "$ns" -lt "$best_read" ]; then best_read=$ns; peak=$(echo "$out" | awk '{print $8}'); fi
    if [ -z "$best_total" ] || [ "$total" -lt "$best_total" ]; then best_total=$total; fi
    rows=$(echo "$out" | awk '{print $4}')
done
keep_kb=$("$build/bench/pdm_bench" "$file" keep | awk '{print $8}')

awk -v size="$size" -v wc="$best_wc" -v rd="$best_read" -v total="$best_total" -v peak="$peak" -v keep="$keep_kb" -v rows="$rows" 'BEGIN {
    printf "file          %.1f MB, %d rows\n", size / 1e6, rows
    printf "wc -l         %.1f ms\n", wc / 1e6
    printf "read          %.1f ms (each table given back after it was read, not counted)\n", rd / 1e6
    printf "read, freed   %.1f ms (the tables given back counted too)\n", total / 1e6
    printf "ratio         %.1f (limit 20)\n", rd / wc
    printf "peak memory   %.1f MB = %.2f x the file (limit 3)\n", peak * 1024 / 1e6, peak * 1024 / size
    printf "all kept      %.1f MB = %.2f x the file (every table held to the end)\n", keep * 1024 / 1e6, keep * 1024 / size
}'
