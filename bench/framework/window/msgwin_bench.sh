#!/usr/bin/env bash
# Benchmark of the Messages window (not a test): builds the framework in a Release build and
# times 20,000 and 40,000 lines appended to the Messages window, the two taking turns. Prints both
# times and their ratio (goal: at most 2.3, linear growth).
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] bench/framework/window/msgwin_bench.sh     (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../../common.sh"
root="$bench_root"
build="$bench_build"
runs="${RUNS:-9}"

bench_program msgwin_bench >/dev/null

export MVQLK_HOME="$build/bench/home"
mkdir -p "$MVQLK_HOME"
out=$("$build/bench/msgwin_bench" 20000 "$runs")
echo "$out" | sed -n 1,2p
echo "$out" | awk '/^ratio/ {printf "40,000 / 20,000 lines: %s (goal: at most 2.3)\n", $2}'
