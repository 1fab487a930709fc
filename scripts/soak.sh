#!/usr/bin/env bash
# Soak run of the dashboard window on the demo database (bench/bench_soak.cpp): at least 2,000
# refreshes and 10,000 pages with both intervals at one "second" of a few milliseconds.
#   scripts/soak.sh BUILD_DIR [DATA_DIR] [--web] [bench_soak options...]
# DATA_DIR (default /tmp/varquelin-soak) receives the demo database (scripts/demo-db.sh, reloaded on a
# new day) and soak.ini. Options after DATA_DIR go to bench_soak (--refreshes, --pages,
# --ms-per-second, --checkpoint). --web turns the built-in web server on (a free loopback port) and runs two
# HTTP clients against it all along (bench_clientes_web: snapshot, state, screenfuls, health, metrics in a loop,
# as a browser and a monitoring system poll). Exit status: bench_soak's (0 = every check passed), or 1 when
# a web client saw an error.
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
if [ "${1:-}" != --web ]; then
    exec "$exe" --config "$ini" "$@"
fi
shift
porta=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
fim=$dados/web-done
rm -f "$fim"
"$exe" --config "$ini" --web-port "$porta" --web-done "$fim" "$@" &
soak=$!
for _ in $(seq 1 120); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $porta), 1).close()" 2> /dev/null && break
    sleep 0.5
done
clientes=0
"$build/bench_clientes_web" --port "$porta" --clients 2 --done "$fim" || clientes=$?
status=0
wait "$soak" || status=$?
rm -f "$fim"
[ "$status" -ne 0 ] && exit "$status"
exit "$clientes"
