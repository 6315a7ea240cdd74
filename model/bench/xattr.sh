#!/usr/bin/env bash
# Benchmark of the extended-attribute and Select Objects dialogs (not a test): the object values
# dialog writing back VALUES values (20,000) against one walk over them (limit 3), and Select
# Objects' Add All with link ends over TABLES tables (2,000) and twice as many references against
# completing the object list once (limit 3). The best of RUNS runs of each.
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] model/bench/xattr.sh [VALUES] [TABLES]     (from anywhere)
set -euo pipefail
values="${1:-20000}"
tables="${2:-2000}"
source "$(dirname "$0")/common.sh"

bench_configure
cmake --build "$bench_build" -j4 --target model resources >/dev/null
b="$bench_build"
# The dialogs' templates and texts are the ones the host programs register.
g++ -std=c++20 -O2 -I"$bench_root" -I"$bench_root/tests" "$bench_root/model/bench/xattr_bench.cc" \
    "$bench_root/tests/model/support/xattr_dialogs.cpp" -o "$b/bench/xattr_bench" \
    -Wl,--start-group "$b/model/libmodel.a" "$b/framework/window/libframework_window.a" "$b/framework/draw/libframework_draw.a" \
    "$b/framework/base/libframework_base.a" "$b/platform/libplatform.a" "$b/resources/libresources.a" -Wl,--end-group \
    $(pkg-config --libs freetype2 fontconfig libpng cairo sdl2)

out=$(MVQLK_LOG=/dev/null "$b/bench/xattr_bench" "$values" "$tables" "${RUNS:-5}")
awk -v s="$out" 'BEGIN {
    split(s, a, " ")
    printf "%d values: one walk %.2f ms, written back by the dialog %.2f ms\n", a[2], a[4] * 1e3, a[6] * 1e3
    printf "apply / walk       %.2f (limit 3)\n", a[6] / a[4]
    printf "%d tables, %d references: completing the list %.1f ms, Add All %.1f ms (%d chosen)\n", a[8], a[10], a[12] * 1e3, a[14] * 1e3, a[16]
    printf "add all / complete %.2f (limit 3)\n", a[14] / a[12]
}'
