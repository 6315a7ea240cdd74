#!/usr/bin/env bash
# Benchmark of the Uniface and ViewPoint generators (not a test), each against loading its model,
# CPU times, the best of RUNS runs:
# - Uniface on UNF_TABLES tables (default 5000), each with a reference and a unique index: limit 1.5;
# - ViewPoint on VWP_TABLES tables (default 2000) whose aliases all expand to the same text, with
#   one superview through every reference: limit 2.
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] [UNF_TABLES=n] [VWP_TABLES=n] bench/app/tools.sh   (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../common.sh"

bench_program tools_bench >/dev/null

runs="${RUNS:-5}"
unf_tables="${UNF_TABLES:-5000}"
vwp_tables="${VWP_TABLES:-2000}"
out="$bench_build/bench/tools"
rm -rf "$out" && mkdir -p "$out"
unf_model="$bench_build/bench/tools-$unf_tables.pdm"
vwp_model="$bench_build/bench/tools-$vwp_tables-viewpoint.pdm"
[ -f "$unf_model" ] || python3 "$bench_root/bench/app/gen_tools_model.py" "$unf_model" "$unf_tables"
[ -f "$vwp_model" ] || python3 "$bench_root/bench/app/gen_tools_model.py" "$vwp_model" "$vwp_tables" viewpoint
u=$("$bench_build/bench/tools_bench" unf "$unf_model" "$out" "$runs")
v=$("$bench_build/bench/tools_bench" vwp "$vwp_model" "$out" "$runs")

awk -v ut="$unf_tables" -v vt="$vwp_tables" -v u="$u" -v v="$v" 'BEGIN {
    split(u, a, " "); split(v, b, " ")
    printf "Uniface   %5d tables: load %.1f ms, load and CIF file %.1f ms, ratio %.2f (limit 1.5)\n", ut, a[2]*1e3, a[4]*1e3, a[6]
    printf "ViewPoint %5d tables: load %.1f ms, load and load files %.1f ms, ratio %.2f (limit 2)\n", vt, b[2]*1e3, b[4]*1e3, b[6]
}'
