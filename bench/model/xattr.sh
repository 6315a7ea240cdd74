#!/usr/bin/env bash
# Benchmark of the extended-attribute and Select Objects dialogs (not a test): the object values
# dialog writing back VALUES values (20,000) against one walk over them (limit 3), and Select
# Objects' Add All with link ends over TABLES tables (2,000) and twice as many references against
# completing the object list once (limit 3). The best of RUNS runs of each.
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] bench/model/xattr.sh [VALUES] [TABLES]     (from anywhere)
set -euo pipefail
values="${1:-20000}"
tables="${2:-2000}"
source "$(dirname "$0")/../common.sh"

bench_program xattr_bench >/dev/null
b="$bench_build"

out=$(MVQLK_LOG=/dev/null "$b/bench/xattr_bench" "$values" "$tables" "${RUNS:-5}")
awk -v s="$out" 'BEGIN {
    split(s, a, " ")
    printf "%d values: one walk %.2f ms, written back by the dialog %.2f ms\n", a[2], a[4] * 1e3, a[6] * 1e3
    printf "apply / walk       %.2f (limit 3)\n", a[6] / a[4]
    printf "%d tables, %d references: completing the list %.1f ms, Add All %.1f ms (%d chosen)\n", a[8], a[10], a[12] * 1e3, a[14] * 1e3, a[16]
    printf "add all / complete %.2f (limit 3)\n", a[14] / a[12]
}'
