#!/usr/bin/env bash
# Benchmark of the graph-table reader (not a test): builds the graph editor in a Release build,
# reads a symbol table of SYMBOLS/2 boxes and SYMBOLS/2 routed links into a graph against reading
# the same rows into a dataset (the goal is at most 3 times), and reads 2 x SYMBOLS against SYMBOLS
# symbols (the goal is at most 2.3 times).
#
# Usage: [BENCH_BUILD=dir] bench/graph/gstore_bench.sh [SYMBOLS] [RUNS]     (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
program="$(bench_program gstore_bench)"
"$program" "${1:-5000}" "${2:-7}"
