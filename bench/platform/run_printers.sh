#!/usr/bin/env bash
# Benchmark of the printer drivers (not a test): the same job of 20 A4 pages at 300 dpi printed as
# one PDF and as PNG pages, the best of RUNS runs of each taken in turns; prints both times and
# the ratio PDF / PNG (the goal is at most 2).
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] bench/platform/run_printers.sh [PAGES]     (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
root="$bench_root"
pages="${1:-20}"
build="$bench_build"
bench_program printer_bench >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/printer_bench" "$work" "$pages" "${RUNS:-5}"
