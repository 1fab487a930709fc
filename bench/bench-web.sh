#!/usr/bin/env bash
# The paint-gap benchmark with the web server on and many HTTP clients asking at the same time.
#   bench/bench-web.sh BUILD_DIR [CLIENTS (100) [POLL_MS (0)]] [bench_pintura options...]
# Runs bench_pintura on the large data set (about 100,000 rows, see bench-pintura.sh; kept in
# /tmp/varquelin-bench-web, apart from the plain benchmark's, since only one process may open an embedded
# database file at a time) with its web server on
# a free loopback port, and bench_clientes_web with CLIENTS connections against it until the measurement
# ends: each client asks as fast as the server answers, or once every POLL_MS ms as a browser polls.
# Exit status 0 when both pass: every gap under 100 ms, every refresh good, no HTTP error.
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || {
    echo "usage: $0 BUILD_DIR [CLIENTS] [bench_pintura options...]" >&2
    exit 2
}
build=$(cd "$1" && pwd)
shift
clientes=100
pausa=0
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    clientes=$1
    shift
fi
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    pausa=$1
    shift
fi
pasta=$(mktemp -d /tmp/varquelin-bench-web.XXXXXX)
trap 'rm -rf "$pasta"' EXIT
porta=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$fontes/bench/bench-pintura.sh" "$build" /tmp/varquelin-bench-web --web-port "$porta" --web-done "$pasta/fim" "$@" &
pintura=$!
# The clients start once the server listens (the window's first refresh may still run: they ask meanwhile).
for _ in $(seq 1 600); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $porta), 1).close()" 2> /dev/null && break
    sleep 0.5
done
status_clientes=0
"$build/bench_clientes_web" --port "$porta" --clients "$clientes" --poll-ms "$pausa" --done "$pasta/fim" || status_clientes=$?
status_pintura=0
wait "$pintura" || status_pintura=$?
echo "bench_pintura exit $status_pintura, bench_clientes_web exit $status_clientes"
[ "$status_pintura" -eq 0 ] && [ "$status_clientes" -eq 0 ]
