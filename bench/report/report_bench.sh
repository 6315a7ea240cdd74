#!/usr/bin/env bash
# Benchmark of the report writer (not a test): a text and an RTF report of 20,000 rows x 4 columns
# against writing the same lines directly (goal: at most 10 each), a word-wrapped paragraph of 2 MB
# against 1 MB (goal: at most 2.3), and printing lines on a PDF printer against drawing the same
# strings on a memory DC of the page's size (goal: at most 3). Best of RUNS runs of each; the
# wrapping's ratio is that of the medians of WRAP_SAMPLES alternating samples of each size, each
# sample the mean of as many reports as run for about a quarter of a second.
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] [WRAP_SAMPLES=n] bench/report/report_bench.sh   (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
root="$bench_root"
build="$bench_build"
runs="${RUNS:-3}"
wrap_samples="${WRAP_SAMPLES:-15}"

bench_program report_bench >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/report_bench" "$work" table TEXT "$runs" 2>/dev/null
"$build/bench/report_bench" "$work" table RTF "$runs" 2>/dev/null
"$build/bench/report_bench" "$work" wrap 1 "$wrap_samples" 2>/dev/null
"$build/bench/report_bench" "$work" print 3000 "$runs" 2>/dev/null
