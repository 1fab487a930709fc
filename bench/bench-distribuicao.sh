#!/usr/bin/env bash
# The engine benchmark at three sizes of the main statement (about 1,000, 10,000 and 100,000 rows).
#   bench/bench-distribuicao.sh BUILD_DIR [DATA_DIR]
# Databases are generated once into DATA_DIR (default /tmp/varquelin-bench, reused when present and
# made today, since the data are dated around the day they were generated).
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [DATA_DIR]}" && pwd)
dados=${2:-/tmp/varquelin-bench}
mkdir -p "$dados"
exe="$build/bench_distribuicao"
[ -x "$exe" ] || { echo "build the target bench_distribuicao first" >&2; exit 2; }

printf '%-8s %8s | %8s %9s | %8s %6s %6s %9s | %8s %9s %6s %9s\n' programs rows main_ms peak_MiB run_ms ratio \
    stmts peak_MiB orig_ms orig/main stmts peak_MiB
for programas in 110 1100 11000; do
    arquivo="$dados/large-$programas.fdb"
    if [ ! -f "$arquivo" ] || [ "$(date -r "$arquivo" +%F)" != "$(date +%F)" ]; then
        "$fontes/scripts/generate-large.sh" "$arquivo" --programs "$programas" --no-count >/dev/null
    fi
    declare -A r=()
    # The first pass after generation is slower (the server's first reads of fresh pages): not measured.
    "$exe" "$arquivo" consulta >/dev/null
    for modo in consulta motor original; do
        linha=$("$exe" "$arquivo" "$modo")
        for campo in $linha; do
            case "$campo" in *=*) r[$modo.${campo%%=*}]=${campo#*=} ;; esac
        done
    done
    awk -v p="$programas" -v rows="${r[motor.rows]}" -v m="${r[consulta.wall_ms]}" -v mp="${r[consulta.peak_kib]}" \
        -v e="${r[motor.wall_ms]}" \
        -v es="${r[motor.statements]}" -v ep="${r[motor.peak_kib]}" -v o="${r[original.wall_ms]}" \
        -v os="${r[original.statements]}" -v op="${r[original.peak_kib]}" 'BEGIN {
        printf "%-8s %8d | %8d %9.1f | %8d %6.2f %6d %9.1f | %8d %9.2f %6d %9.1f\n",
               p, rows, m, mp / 1024, e, e / m, es, ep / 1024, o, o / m, os, op / 1024 }'
    unset r
done
