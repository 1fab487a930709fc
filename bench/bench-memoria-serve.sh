#!/usr/bin/env bash
# The resident memory of one --serve instance over its first refresh on a large set.
#   bench/bench-memoria-serve.sh BUILD_DIR DATABASE.fdb [WEB_PORT]
#
# The database is copied to a temporary folder and opened embedded, with the demo's settings for the
# large sets, CONSULTA=RAPIDA, and the web server on 127.0.0.1:WEB_PORT (default 3870). Printed: the
# resident size and its high-water mark at the first good refresh, once the web's snapshot is published,
# after one /api/paginas.json and one /api/telas.json for 1920 x 1080, and after one /api/resultado.json
# (what a follower asks for); then over the second refresh (the hand-over: the old snapshot served while the
# new one is read and built), once its web snapshot is published and after the same three answers again; then
# the peak of the whole run as /usr/bin/time -v reads it after SIGTERM. Every answer is saved in
# OUTPUT_DIR when VARQUELIN_BENCH_ANSWERS=OUTPUT_DIR is set (to compare two builds' answers).
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR DATABASE.fdb [WEB_PORT]}" && pwd)
origem=$(realpath "${2:?usage: $0 BUILD_DIR DATABASE.fdb [WEB_PORT]}")
porta=${3:-3870}
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
cp "$origem" "$pasta/dados.fdb"
"$fontes/scripts/demo-db.sh" --settings "$pasta/dados.fdb" -1 | sed 's/^\[CONFIG\]$/[CONFIG]\nCONSULTA=RAPIDA/' \
    > "$pasta/Varquelin.ini"
printf '\n[WEB]\nPORTA=%s\nENDERECO=127.0.0.1\n' "$porta" >> "$pasta/Varquelin.ini"

/usr/bin/time -v "$build/varquelin" --serve --config "$pasta/Varquelin.ini" > "$pasta/saida.txt" 2> "$pasta/log.txt" &
tempo=$!
sleep 1
pid=$(pgrep -P "$tempo")
medida() { awk '/VmRSS/{r=$2} /VmHWM/{h=$2} END{printf "RSS %d MB, high-water %d MB", r/1024, h/1024}' "/proc/$pid/status"; }
inicio=$(date +%s)
until grep -q "first good refresh" "$pasta/log.txt"; do
    kill -0 "$pid" 2> /dev/null || { cat "$pasta/log.txt" >&2; exit 1; }
    sleep 0.5
done
echo "first good refresh after $(($(date +%s) - inicio)) s: $(medida)"
url=http://127.0.0.1:$porta
# The web's snapshot is built after the refresh, off the dashboard's thread: numero 0 is the empty one.
until curl -s "$url/api/paginas.json" -o "$pasta/paginas.json" && ! head -c 20 "$pasta/paginas.json" | grep -q '"numero":0,'; do
    sleep 1
done
echo "web snapshot published: $(medida)"
curl -s "$url/api/telas.json?largura=1920&altura=1080" -o "$pasta/telas.json"
sleep 1
echo "after paginas.json ($(stat -c %s "$pasta/paginas.json") bytes) and telas.json: $(medida)"
curl -s "$url/api/resultado.json" -o "$pasta/resultado.json"
sleep 1
echo "after resultado.json ($(stat -c %s "$pasta/resultado.json") bytes): $(medida)"
etag() { curl -sI "$url/api/paginas.json" | tr -d '\r' | awk 'tolower($1)=="etag:"{print $2}'; }
primeira=$(etag)
# The next refresh starts TEMPO_ATUALIZACAO_CONSULTA after the first; HEAD asks without a body.
until [ "$(etag)" != "$primeira" ]; do
    kill -0 "$pid" 2> /dev/null || { cat "$pasta/log.txt" >&2; exit 1; }
    sleep 1
done
sleep 1
echo "second web snapshot published: $(medida)"
curl -s "$url/api/paginas.json" -o "$pasta/paginas2.json"
curl -s "$url/api/telas.json?largura=1920&altura=1080" -o "$pasta/telas2.json"
curl -s "$url/api/resultado.json" -o "$pasta/resultado2.json"
sleep 1
echo "after the three answers again: $(medida)"
if [ -n "${VARQUELIN_BENCH_ANSWERS:-}" ]; then
    mkdir -p "$VARQUELIN_BENCH_ANSWERS"
    cp "$pasta"/paginas*.json "$pasta"/telas*.json "$pasta"/resultado*.json "$VARQUELIN_BENCH_ANSWERS/"
fi
kill -TERM "$pid"
wait "$tempo" || true
awk '/Maximum resident/{printf "peak of the run: %d MB\n", $6/1024}' "$pasta/log.txt"
