#!/usr/bin/env bash
# Benchmark of KORDAX: builds a tree of N tables (20 columns each) and N single index files in a
# temporary directory, then times KORDAX on it against a minimal loop that opens each file and
# reads its first 512 bytes. Prints the files per second of both and their ratio.
#
#   kordax/bench/bench.sh [KORDAX_BINARY] [N]     (defaults: build/release/kordax/kordax, 20000)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
kordax="${1:-build/release/kordax/kordax}"
count="${2:-20000}"
runs=3

[ -x "$kordax" ] || { echo "no KORDAX program at $kordax (build it first)" >&2; exit 2; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

python3 "$here/mktree.py" "$tmp/data" "$count"
"${CXX:-c++}" -O2 -o "$tmp/readloop" "$here/readloop.cpp"
files=$(find "$tmp/data" -type f | wc -l)

now() { date +%s.%N; }
best() {  # best wall time of $runs runs of the command
  local best="" t0 t1 t
  for _ in $(seq "$runs"); do
    t0=$(now); "$@" >/dev/null 2>&1; t1=$(now)
    t=$(echo "$t1 - $t0" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

"$tmp/readloop" "$tmp/data" >/dev/null  # warm the cache
loop=$(best "$tmp/readloop" "$tmp/data")
run=$(best "$kordax" -overwrite "$tmp/out.pdm" "$tmp/data/*.*")
"$kordax" -overwrite "$tmp/out.pdm" "$tmp/data/*.*" 2>"$tmp/messages"

printf 'files:            %d (%d tables of 20 columns, %d index files)\n' "$files" "$count" "$count"
printf 'open+read loop:   %.3f s  %8.0f files/s\n' "$loop" "$(echo "$files / $loop" | bc -l)"
printf 'kordax:           %.3f s  %8.0f files/s\n' "$run" "$(echo "$files / $run" | bc -l)"
printf 'ratio:            %.2f\n' "$(echo "$run / $loop" | bc -l)"
printf 'PDM file:         %d bytes, %d messages\n' "$(stat -c %s "$tmp/out.pdm")" "$(grep -c '^\*\*\*' "$tmp/messages" || true)"
