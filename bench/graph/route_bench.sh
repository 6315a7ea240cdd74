#!/usr/bin/env bash
# Benchmark of routed links (not a test): builds the graph editor in a Release build, moves
# SYMBOLS/2 boxes and SYMBOLS/2 routed links as one group against the same move with routing off
# (the goal is at most 3 times), and builds that graph at 2 x SYMBOLS against SYMBOLS symbols (the
# goal is at most 2.3 times).
#
# Usage: [BENCH_BUILD=dir] bench/graph/route_bench.sh [SYMBOLS] [RUNS]     (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
program="$(bench_program route_bench)"
"$program" "${1:-5000}" "${2:-7}"
