#!/usr/bin/env bash
# Benchmark of the Progress generator (not a test): its whole run on the generated model of TABLES
# tables (40 columns each, their indexes, an extended attribute on every column) against loading
# the same model, in CPU time, the best of RUNS runs of each (limit 2). Side by side, as a user
# might pick it instead: SQL::Translator (sqlt, Debian libsql-translator-perl) turning MySQL DDL
# of the same schema into PostgreSQL DDL, wall-clock time of one run (SQLT_RUNS for more). sqlt
# takes about a tenth of a second per table; SQLT_TABLES translates only the first that many
# tables of the schema, and its time per table is then set against the Progress run's.
#
# Usage: [BENCH_BUILD=dir] [RUNS=n] [SQLT_RUNS=n] [SQLT_TABLES=n] bench/app/progress.sh [TABLES]
set -euo pipefail
tables="${1:-5000}"
source "$(dirname "$0")/../common.sh"

bench_program progress_bench >/dev/null

model="$(bench_model "$tables" 40)"
work="$bench_build/bench/progress"
rm -rf "$work" && mkdir -p "$work/home"
out=$(MVQLK_HOME="$work/home" "$bench_build/bench/progress_bench" "$model" "$work" "${RUNS:-5}")

sqlt_time=""
if command -v sqlt >/dev/null 2>&1; then
    sqlt_tables="${SQLT_TABLES:-$tables}"
    ddl="$bench_build/bench/model-${sqlt_tables}x40.sql"
    [ -f "$ddl" ] || python3 "$bench_root/bench/app/gen_mysql.py" "$ddl" "$sqlt_tables" 40
    for _ in $(seq "${SQLT_RUNS:-1}"); do
        start=$(date +%s%N)
        sqlt -f MySQL -t PostgreSQL "$ddl" >"$work/sqlt.sql"
        t=$(( $(date +%s%N) - start ))
        if [ -z "$sqlt_time" ] || [ "$t" -lt "$sqlt_time" ]; then sqlt_time=$t; fi
    done
fi

awk -v t="$tables" -v s="$out" -v sq="${sqlt_time:-0}" -v st="${sqlt_tables:-0}" 'BEGIN {
    split(s, a, " ")
    printf "%d tables: load %.1f ms, Progress run %.1f ms (.df %.1f MB)\n", t, a[2] * 1e3, a[4] * 1e3, a[6] / 1e6
    printf "run / load    %.2f (limit 2)\n", a[8]
    if (sq > 0) {
        printf "sqlt MySQL -> PostgreSQL, %d tables of the same schema: %.1f ms\n", st, sq / 1e6
        printf "per table     Progress run %.3f ms, sqlt %.1f ms (%.0f x)\n", a[4] * 1e3 / t, sq / 1e6 / st,
               (sq / 1e9 / st) / (a[4] / t)
    }
    else print "sqlt: not installed (Debian libsql-translator-perl)"
}'
