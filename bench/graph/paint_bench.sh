#!/usr/bin/env bash
# Benchmark of a graph's full repaint (not a test): builds the graph editor in a Release build and
# times SYMBOLS symbols painted through their classes at 1:1 and at 200 % against raw loops of the
# same rectangles, ellipses and polylines on the same device context. Prints the times, the ratios
# (the goal is at most 2) and the allocations per repaint (the goal is none).
#
# Usage: [BENCH_BUILD=dir] bench/graph/paint_bench.sh [SYMBOLS] [RUNS]     (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
program="$(bench_program paint_bench)"
"$program" "${1:-5000}" "${2:-7}"
