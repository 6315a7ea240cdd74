#!/usr/bin/env bash
# Benchmark of word wrapping (not a test): wraps 1 MB of text (one line of 100 KB among it) with
# dc_wrap_extent against a loop that only sums the advances of the same characters, then 2 MB.
# Prints both ratios: wrapping against the baseline (goal: at most 10) and 2 MB against 1 MB (goal:
# at most 2.2, linear growth).
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] bench/framework/draw/text_bench.sh     (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../../common.sh"
root="$bench_root"
build="$bench_build"
runs="${RUNS:-7}"

bench_program text_bench >/dev/null

export MVQLK_HOME="$build/bench/home"
mkdir -p "$MVQLK_HOME"
one=$("$build/bench/text_bench" 1 "$runs")
two=$("$build/bench/text_bench" 2 "$runs")
echo "1 MB: $one"
echo "2 MB: $two"
w1=$(echo "$one" | awk '{print $6}')
w2=$(echo "$two" | awk '{print $6}')
echo "$one" | awk '{printf "wrapping / summing the advances (1 MB): %.2f (goal: at most 10)\n", $8}'
awk -v a="$w1" -v b="$w2" 'BEGIN {printf "wrapping 2 MB / 1 MB: %.2f (goal: at most 2.2)\n", b / a}'
