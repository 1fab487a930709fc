#!/usr/bin/env bash
# The engine benchmark at three sizes of the main statement (about 1,000, 10,000 and 100,000 rows).
#   bench/bench-distribuicao.sh BUILD_DIR [DATA_DIR] [--server] [--sizes "110 1100 11000"]
# Databases are generated once into DATA_DIR (default /tmp/varquelin-bench, reused when present and
# made today, since the data are dated around the day they were generated).
#
# Without --server the runs use the embedded engine. With --server they go over TCP to the private
# test server (scripts/test-server.sh, port VARQUELIN_TEST_SERVER_PORT, default 3059) through
# ../shared/tools/latency-proxy.py (or VARQUELIN_LATENCY_PROXY) at two delays: about 0.3 ms and about
# 2.5 ms of round trip (a wired LAN; another building or a VPN). The round trip actually measured
# through the proxy is printed with each table. Main statement and run are the median of 5 runs, the
# first design's way is run once. VARQUELIN_BENCH_RUNS sets another number of runs (default 5).
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [DATA_DIR] [--server] [--sizes LIST]}" && pwd)
shift
dados=/tmp/varquelin-bench
servidor=
tamanhos="110 1100 11000"
while [ $# -gt 0 ]; do
    case "$1" in
    --server) servidor=1; shift ;;
    --sizes) tamanhos=$2; shift 2 ;;
    *) dados=$1; shift ;;
    esac
done
mkdir -p "$dados"
exe="$build/bench_distribuicao"
[ -x "$exe" ] || { echo "build the target bench_distribuicao first" >&2; exit 2; }
proxy=${VARQUELIN_LATENCY_PROXY:-$fontes/../shared/tools/latency-proxy.py}
vezes=${VARQUELIN_BENCH_RUNS:-5}

gerar() {
    local programas=$1 arquivo="$dados/large-$1.fdb"
    if [ ! -f "$arquivo" ] || [ "$(date -r "$arquivo" +%F)" != "$(date +%F)" ]; then
        "$fontes/scripts/generate-large.sh" "$arquivo" --programs "$programas" --no-count > /dev/null
    fi
}

mediana() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# medir BANCO MODE N: runs MODE N times, prints "rows statements median_ms median_peak_kib".
medir() {
    local banco=$1 modo=$2 n=$3 i linha ms=() picos=() linhas= comandos=
    for ((i = 0; i < n; i++)); do
        linha=$("$exe" "$banco" "$modo")
        for campo in $linha; do
            case "$campo" in
            rows=*) linhas=${campo#*=} ;;
            statements=*) comandos=${campo#*=} ;;
            wall_ms=*) ms+=("${campo#*=}") ;;
            peak_kib=*) picos+=("${campo#*=}") ;;
            esac
        done
    done
    echo "$linhas $comandos $(printf '%s\n' "${ms[@]}" | mediana) $(printf '%s\n' "${picos[@]}" | mediana)"
}

tabela() {
    local prefixo=$1 vezes=$2
    printf '%-8s %8s | %8s %9s | %8s %6s %6s %9s | %8s %9s %6s %9s\n' programs rows main_ms peak_MiB run_ms ratio \
        stmts peak_MiB orig_ms orig/main stmts peak_MiB
    for programas in $tamanhos; do
        local banco
        banco=$($prefixo "$programas")
        # The first pass after generation or a restart is slower (first reads of fresh pages): not measured.
        "$exe" "$banco" consulta > /dev/null
        read -r _ _ m mp < <(medir "$banco" consulta "$vezes")
        read -r rows es e ep < <(medir "$banco" motor "$vezes")
        read -r _ os o op < <(medir "$banco" original 1)
        awk -v p="$programas" -v rows="$rows" -v m="$m" -v mp="$mp" -v e="$e" -v es="$es" -v ep="$ep" \
            -v o="$o" -v os="$os" -v op="$op" 'BEGIN {
            printf "%-8s %8d | %8d %9.1f | %8d %6.2f %6d %9.1f | %8d %9.2f %6d %9.1f\n",
                   p, rows, m, mp / 1024, e, e / m, es, ep / 1024, o, o / m, os, op / 1024 }'
    done
}

for programas in $tamanhos; do gerar "$programas"; done

if [ -z "$servidor" ]; then
    embutido() { echo "$dados/large-$1.fdb"; }
    echo "embedded engine (median of $vezes runs; the first design once)"
    tabela embutido "$vezes"
    exit 0
fi

# Server mode: the test server with copies of the databases it may serve, a proxy in front of it.
export VARQUELIN_TEST_SERVER_DIR=${VARQUELIN_TEST_SERVER_DIR:-$build/bench-server}
pid_proxy=
parar() {
    [ -n "$pid_proxy" ] && kill "$pid_proxy" 2> /dev/null || true
    "$fontes/scripts/test-server.sh" stop > /dev/null 2>&1 || true
}
trap parar EXIT
eval "$("$fontes/scripts/test-server.sh" start 2> /dev/null)"
export VARQUELIN_BENCH_PASSWORD
VARQUELIN_BENCH_PASSWORD=$(cat "$VARQUELIN_TEST_SERVER_PASSWORD_FILE")
for programas in $tamanhos; do
    copia="$VARQUELIN_TEST_SERVER_DATA/large-$programas.fdb"
    cp "$dados/large-$programas.fdb" "$copia"
    chown firebird:firebird "$copia" 2> /dev/null || true
    chmod 0660 "$copia"
done
porta_servidor=${VARQUELIN_TEST_SERVER#*/}
porta_proxy=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
pela_rede() { echo "127.0.0.1/$porta_proxy:$VARQUELIN_TEST_SERVER_DATA/large-$1.fdb"; }

# One-way delays for about 0.3 ms and about 2.5 ms of round trip on a 2-core machine.
for atraso in 0.05 1.15; do
    python3 "$proxy" "$porta_proxy" "$porta_servidor" "$atraso" &
    pid_proxy=$!
    rtt=$(python3 "$fontes/bench/rtt.py" "$proxy" "$atraso")
    echo "server on loopback through latency-proxy.py, one-way $atraso ms: measured round trip $rtt ms"
    tabela pela_rede "$vezes"
    kill "$pid_proxy"
    wait "$pid_proxy" 2> /dev/null || true
    pid_proxy=
done
