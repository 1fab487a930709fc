#!/usr/bin/env bash
# The paint-gap benchmark (bench_pintura) on the large data set: about 100,000 rows of the main statement.
#   bench/bench-pintura.sh BUILD_DIR [DATA_DIR] [bench_pintura options...]
# The database is generated once into DATA_DIR (default /tmp/varquelin-bench) and reused while it was
# made today, since its dates lie around the day of generation (FILE.made holds that day: the file's own
# time changes whenever the engine opens it). Options after DATA_DIR go to
# bench_pintura (--refreshes, --page-seconds, --slow-ms). Exit status: bench_pintura's.
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || {
    echo "usage: $0 BUILD_DIR [DATA_DIR] [bench_pintura options...]" >&2
    exit 2
}
build=$(cd "$1" && pwd)
shift
dados=/tmp/varquelin-bench
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    dados=$1
    shift
fi
exe=$build/bench_pintura
[ -x "$exe" ] || {
    echo "build the target bench_pintura first" >&2
    exit 2
}
mkdir -p "$dados"
arquivo=$dados/pintura-11000.fdb
hoje=$(date +%F)
if [ ! -f "$arquivo" ] || [ "$(cat "$arquivo.made" 2> /dev/null)" != "$hoje" ]; then
    rm -f "$arquivo"
    "$fontes/scripts/generate-large.sh" "$arquivo" --programs 11000 --no-count > /dev/null
    echo "$hoje" > "$arquivo.made"
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$exe" --database "$arquivo" "$@"
