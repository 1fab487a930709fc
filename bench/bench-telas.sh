#!/usr/bin/env bash
# Many screens started together (a power cut) on one database served by the private test server.
#   bench/bench-telas.sh BUILD_DIR DATABASE.fdb [--querying N] [--followers M] [--delay MS]
#                        [--interval SECONDS] [--settle SECONDS] [--folder DIR] [--consulta RAPIDA]
#
# First one window alone: the time from its start to its first good refresh ("one refresh") and the
# server's CPU for it. Then, all started in the same second: one --serve instance and N windows
# (default 4) that query the database, and M windows (default 4) that follow the --serve instance
# ([FONTE] URL=), each under the same X server (Xvfb). Printed: each instance's time to its first good
# refresh, the longest of them against one refresh, and the server's CPU seconds until every screen
# showed data and over the next --settle seconds (default: two refresh intervals).
#
# --consulta sets CONSULTA in every instance's settings (default: the statement of the rules).
# --delay puts ../shared/tools/latency-proxy.py (or VARQUELIN_LATENCY_PROXY) between the instances and
# the server with MS of one-way delay. --interval is TEMPO_ATUALIZACAO_CONSULTA (default 60). The settings
# fit scripts/generate-large.sh's sets. Needs Xvfb; the port is VARQUELIN_TEST_SERVER_PORT as for
# scripts/test-server.sh (default 3059).
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR DATABASE.fdb [options]}" && pwd)
origem=$(realpath "${2:?usage: $0 BUILD_DIR DATABASE.fdb [options]}")
shift 2
consultam=4
seguem=4
atraso=
intervalo=60
assentar=
pasta=
consulta=PADRAO
while [ $# -gt 0 ]; do
    case "$1" in
    --querying) consultam=$2; shift 2 ;;
    --followers) seguem=$2; shift 2 ;;
    --delay) atraso=$2; shift 2 ;;
    --interval) intervalo=$2; shift 2 ;;
    --settle) assentar=$2; shift 2 ;;
    --folder) pasta=$2; shift 2 ;;
    --consulta) consulta=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
assentar=${assentar:-$((2 * intervalo))}
pasta=${pasta:-$(mktemp -d /tmp/varquelin-telas.XXXXXX)}
mkdir -p "$pasta"
proxy=${VARQUELIN_LATENCY_PROXY:-$fontes/../shared/tools/latency-proxy.py}

export VARQUELIN_TEST_SERVER_DIR=$pasta/servidor
servidor_sh=$fontes/scripts/test-server.sh
pids=()
pid_proxy=
pid_x=
parar() {
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    [ ${#pids[@]} -gt 0 ] && wait "${pids[@]}" 2> /dev/null || true
    [ -n "$pid_proxy" ] && kill "$pid_proxy" 2> /dev/null || true
    [ -n "$pid_x" ] && kill "$pid_x" 2> /dev/null || true
    "$servidor_sh" stop > /dev/null 2>&1 || true
}
trap parar EXIT
eval "$("$servidor_sh" start 2> /dev/null)"
senha=$(head -n 1 "$VARQUELIN_TEST_SERVER_PASSWORD_FILE")
banco=$VARQUELIN_TEST_SERVER_DATA/$(basename "$origem")
cp "$origem" "$banco"
chown --reference="$VARQUELIN_TEST_SERVER_DATA" "$banco" 2> /dev/null || true
chmod 0660 "$banco"
prefixo=$VARQUELIN_TEST_SERVER
if [ -n "$atraso" ]; then
    porta_proxy=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    python3 "$proxy" "$porta_proxy" "${prefixo#*/}" "$atraso" > "$pasta/proxy.log" 2>&1 &
    pid_proxy=$!
    prefixo=127.0.0.1/$porta_proxy
    sleep 0.5
fi
pid_servidor=$(cat "$VARQUELIN_TEST_SERVER_DIR/server.pid")

# CPU seconds of the server's process and its children so far.
cpu_servidor() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.1f\n", ($14 + $15 + $16 + $17) / hz }' "/proc/$pid_servidor/stat"; }

tela=99
Xvfb ":$tela" -screen 0 1600x900x24 > "$pasta/xvfb.log" 2>&1 &
pid_x=$!
sleep 1
porta_web=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# instancia NAME KIND: a folder with the program, its client library, the password list and settings.
instancia() {
    local d=$pasta/$1
    mkdir -p "$d"
    cp "$build/varquelin" "$build/libfbclient.so.2" "$d/"
    printf '1=%s\n' "$senha" > "$d/Varquelin.senhas"
    chmod 0600 "$d/Varquelin.senhas"
    "$fontes/scripts/demo-db.sh" --settings "$prefixo:$banco" 1 | sed -e "s/^TEMPO_ATUALIZACAO_CONSULTA=.*/TEMPO_ATUALIZACAO_CONSULTA=$intervalo/" \
        -e "s/^\[CONFIG\]\$/[CONFIG]\nCONSULTA=$consulta/" > "$d/Varquelin.ini"
    case "$2" in
    serve) printf '\n[WEB]\nPORTA=%s\nENDERECO=127.0.0.1\n' "$porta_web" >> "$d/Varquelin.ini" ;;
    segue) printf '\n[FONTE]\nURL=http://127.0.0.1:%s\n' "$porta_web" >> "$d/Varquelin.ini" ;;
    esac
}

# iniciar NAME [ARGS]: starts an instance, its log in NAME.log.
iniciar() {
    local nome=$1
    shift
    (cd "$pasta/$nome" && DISPLAY=":$tela" exec ./varquelin "$@" > "$pasta/$nome.log" 2>&1) &
    pids+=($!)
}

# esperar NAMES...: prints "NAME SECONDS" as each logs its first good refresh (from the moment
# $inicio), until all have or 30 minutes pass.
esperar() {
    local faltam=("$@") agora n restantes
    while [ ${#faltam[@]} -gt 0 ]; do
        restantes=()
        agora=$(date +%s.%N)
        for n in "${faltam[@]}"; do
            if grep -q 'first good refresh' "$pasta/$n.log" 2> /dev/null; then
                awk -v a="$agora" -v i="$inicio" -v n="$n" 'BEGIN { printf "%-10s %7.1f s\n", n, a - i }'
            else
                restantes+=("$n")
            fi
        done
        faltam=("${restantes[@]}")
        [ ${#faltam[@]} -eq 0 ] && break
        awk -v a="$agora" -v i="$inicio" 'BEGIN { exit !(a - i > 1800) }' && { echo "timed out: ${faltam[*]}"; return 1; }
        sleep 0.2
    done
}

echo "database $(basename "$origem") on the test server (${VARQUELIN_TEST_SERVER}), ${atraso:+$atraso ms one way through the proxy, }interval $intervalo s, CONSULTA=$consulta, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

instancia sozinha consulta
cpu0=$(cpu_servidor)
inicio=$(date +%s.%N)
iniciar sozinha
uma=$(esperar sozinha | awk '{ print $2 }')
cpu1=$(cpu_servidor)
kill "${pids[@]}" 2> /dev/null || true
wait "${pids[@]}" 2> /dev/null || true
pids=()
echo "one window alone: first good refresh after $uma s, server CPU $(awk -v a="$cpu0" -v b="$cpu1" 'BEGIN { printf "%.1f", b - a }') s"

nomes=(servidor)
instancia servidor serve
for ((i = 1; i <= consultam; i++)); do instancia "consulta$i" consulta; nomes+=("consulta$i"); done
for ((i = 1; i <= seguem; i++)); do instancia "segue$i" segue; nomes+=("segue$i"); done
sleep 2
cpu0=$(cpu_servidor)
inicio=$(date +%s.%N)
iniciar servidor --serve
for ((i = 1; i <= consultam; i++)); do iniciar "consulta$i"; done
for ((i = 1; i <= seguem; i++)); do iniciar "segue$i"; done
resultado=$(esperar "${nomes[@]}") || true
echo "$resultado"
cpu1=$(cpu_servidor)
pior=$(echo "$resultado" | awk '$3 == "s" { if ($2 > m) m = $2 } END { print m + 0 }')
echo "$consultam windows querying, 1 --serve, $seguem windows following it: every screen had data after $pior s" \
    "($(awk -v p="$pior" -v u="$uma" 'BEGIN { printf "%.2f", p / u }') x one refresh), server CPU $(awk -v a="$cpu0" -v b="$cpu1" 'BEGIN { printf "%.1f", b - a }') s"
sleep "$assentar"
cpu2=$(cpu_servidor)
echo "the next $assentar s: server CPU $(awk -v a="$cpu1" -v b="$cpu2" 'BEGIN { printf "%.1f", b - a }') s" \
    "($(awk -v a="$cpu1" -v b="$cpu2" -v s="$assentar" 'BEGIN { printf "%.2f", (b - a) / s }') of a core)"
for n in "${nomes[@]}"; do
    printf '%-10s warnings in its log: %s\n' "$n" "$(grep -c 'warning:' "$pasta/$n.log" || true)"
done
echo "logs in $pasta"
