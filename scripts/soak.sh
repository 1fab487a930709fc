#!/usr/bin/env bash
# Soak run of the dashboard window on the demo database (bench/bench_soak.cpp): at least 2,000
# refreshes and 10,000 pages with both intervals at one "second" of a few milliseconds.
#   scripts/soak.sh BUILD_DIR [DATA_DIR] [bench_soak options...]
# DATA_DIR (default /tmp/varquelin-soak) receives the demo database (scripts/demo-db.sh, reloaded on a
# new day) and soak.ini. Options after DATA_DIR go to bench_soak (--refreshes, --pages,
# --ms-per-second, --checkpoint). Exit status: bench_soak's (0 = every check passed).
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || {
    echo "usage: $0 BUILD_DIR [DATA_DIR] [bench_soak options...]" >&2
    exit 2
}
build=$(cd "$1" && pwd)
shift
dados=/tmp/varquelin-soak
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    dados=$1
    shift
fi
exe=$build/bench_soak
[ -x "$exe" ] || {
    echo "build the target bench_soak first" >&2
    exit 2
}
"$fontes/scripts/demo-db.sh" "$dados/demo" > /dev/null
ini=$dados/soak.ini
cat > "$ini" << EOF2
[BANCO_DADOS]
PATH=$dados/demo/demo.fdb
CHAVE=-1

[CONFIG]
NUM_DIAS_ANTES_DATABASE=5
NUM_DIAS_APOS_DATABASE=5
TEMPO_ATUALIZACAO=1
TEMPO_ATUALIZACAO_CONSULTA=1
GRUPO_MPRIMA=05
TIPO_SERVICO=P
TERCEIROS=N
SETORES=
APENAS_PEDIDOS_AMOSTRA=N
EOF2
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$exe" --config "$ini" "$@"
