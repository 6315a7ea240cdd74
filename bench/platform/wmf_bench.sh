#!/usr/bin/env bash
# Benchmark of the metafiles (not a test): builds the platform layer in a Release build and times
# SHAPES shapes drawn directly against the same calls recorded into a metafile and played back.
# Prints the times and the ratio (the goal is at most 2.5).
#
# Usage: [BENCH_BUILD=dir] bench/platform/wmf_bench.sh [SHAPES] [RUNS]     (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
root="$bench_root"
build="$bench_build"
bench_program wmf_bench >/dev/null
"$build/bench/wmf_bench" "${1:-50000}" "${2:-5}"
