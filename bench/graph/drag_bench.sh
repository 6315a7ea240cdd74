#!/usr/bin/env bash
# Benchmark of a drag with the select tool (not a test): builds the graph editor in a Release build
# and drags SYMBOLS selected boxes over MOVES mouse moves through the editor window's view (press,
# every move, release), against drawing the SYMBOLS outlines directly at every move (the goal is at
# most 2 times).
#
# Usage: [BENCH_BUILD=dir] bench/graph/drag_bench.sh [SYMBOLS] [MOVES] [RUNS]     (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
program="$(bench_program drag_bench)"
"$program" "${1:-500}" "${2:-100}" "${3:-7}"
