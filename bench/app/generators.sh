#!/usr/bin/env bash
# Benchmark of the PDL, NS-Access and NS-Design generators (not a test): each generator's load and
# writer on the generated model of TABLES tables (40 columns each, every column code repeated in
# every table) against loading the same model; NS-Access again with every table's first column
# coded ID; then the same for twice as many tables. Times are CPU times, the best of RUNS runs.
# Prints the ratios: each generator against the load (limit 2.5; NS-Access with the ID columns 3),
# and each generator on the double model against the first (limit 2.3).
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] bench/app/generators.sh [TABLES]     (from anywhere)
set -euo pipefail
tables="${1:-5000}"
source "$(dirname "$0")/../common.sh"

bench_program generators_bench >/dev/null

runs="${RUNS:-5}"
out="$bench_build/bench/generated"
rm -rf "$out" && mkdir -p "$out"
small="$(bench_model "$tables" 40)"
large="$(bench_model $((tables * 2)) 40)"
s=$("$bench_build/bench/generators_bench" "$small" "$out" "$runs")
i=$("$bench_build/bench/generators_bench" "$small" "$out" "$runs" id)
l=$("$bench_build/bench/generators_bench" "$large" "$out" "$runs")

awk -v t="$tables" -v s="$s" -v i="$i" -v l="$l" 'BEGIN {
    split(s, a, " "); split(i, c, " "); split(l, b, " ")
    printf "%6d tables: load %.1f ms, PDL %.1f ms, NS-Access %.1f ms, NS-Design %.1f ms\n", t, a[2]*1e3, a[4]*1e3, a[6]*1e3, a[8]*1e3
    printf "%6d tables: load %.1f ms, PDL %.1f ms, NS-Access %.1f ms, NS-Design %.1f ms\n", t*2, b[2]*1e3, b[4]*1e3, b[6]*1e3, b[8]*1e3
    printf "generator / load   PDL %.2f, NS-Access %.2f, NS-Design %.2f (limit 2.5)\n", a[4]/a[2], a[6]/a[2], a[8]/a[2]
    printf "NS-Access, ID in every table / load   %.2f (limit 3)\n", c[6]/c[2]
    printf "%d / %d tables   PDL %.2f, NS-Access %.2f, NS-Design %.2f (limit 2.3)\n", t*2, t, b[4]/a[4], b[6]/a[6], b[8]/a[8]
}'
