#!/usr/bin/env bash
# The dashboard's web page in a real browser (headless Chromium from Debian: apt-get install chromium), on
# the demo data:
#   scripts/web-screenshots.sh BUILD_DIR [OUT_DIR]
# Creates the demo database in a folder of its own, exports the window's pages (--export: CSV texts and
# 1600x900 pictures), starts `varquelin --serve` on a free loopback port, screenshots / at 1920x1080 and
# 3840x2160 into OUT_DIR (default BUILD_DIR/web-shots: web-1920x1080.png, web-3840x2160.png, the same with
# ?setores= for the sector with the most kinds of rows, web-markup-1920x1080.png for sector 08 renamed
# "<img src=x onerror=alert(1)>"), presses a person's keys and taps the page's thirds (web-key-*.png,
# web-tap-*.png: the browser's own hold and steps; web-resumo-1920x1080.png: the summary, reached with Up
# from the first sector when the rotation opens with it; web-resumo-held-1920x1080.png: on a generated set of
# 30 sectors, whose summary takes several screenfuls, the program's summary held at its first, through a relay
# that sends the state a window holding there sends, as --serve takes no keys), compares the
# page's texts with the window's and the colours at the cells' centres with the window's pictures; loads the
# page through a relay that refuses /painel.js once (web-recovered-1920x1080.png: the page recovered by
# itself); stops the program with SIGSTOP (web-sigstop-1920x1080.png: amber within 2 refresh intervals) and
# continues it (web-sigcont-1920x1080.png: normal again); then kills the program under the open page and
# screenshots the page's own stale band (web-stale-3840x2160.png).
# Not part of ./test (Chromium is large). Exit status 0 when every comparison held.
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || {
    echo "usage: $0 BUILD_DIR [OUT_DIR]" >&2
    exit 2
}
build=$(cd "$1" && pwd)
saida=${2:-$build/web-shots}
mkdir -p "$saida"
saida=$(cd "$saida" && pwd)
command -v chromium > /dev/null || {
    echo "chromium is not installed: apt-get install chromium" >&2
    exit 2
}
pasta=$(mktemp -d /tmp/varquelin-web.XXXXXX)
pid=
pid_grande=
trap '[ -n "$pid" ] && kill -CONT "$pid" 2> /dev/null && kill "$pid" 2> /dev/null;
    [ -n "$pid_grande" ] && kill "$pid_grande" 2> /dev/null; rm -rf "$pasta"' EXIT

"$fontes/scripts/demo-db.sh" "$pasta" > /dev/null
ini=$pasta/Varquelin.ini
# Short refresh interval, so that the page's stale band comes after 2 x 5 s without contact.
sed -i 's/^TEMPO_ATUALIZACAO_CONSULTA=.*/TEMPO_ATUALIZACAO_CONSULTA=5/' "$ini"
porta=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '\n[WEB]\nPORTA=%s\nENDERECO=127.0.0.1\n' "$porta" >> "$ini"

# A sector named with markup: the page must show it as text.
echo "UPDATE SETOR SET NOME_SE = '<img src=x onerror=alert(1)>' WHERE COD_SE = '08'; COMMIT;" \
    | LC_ALL=C.UTF-8 isql-fb -q -bail -ch UTF8 -user SYSDBA "$pasta/demo.fdb"
"$build/varquelin" --export "$pasta/export" --config "$ini" > /dev/null
"$build/varquelin" --serve --config "$ini" > "$pasta/serve.log" 2>&1 &
pid=$!
# A factory of 30 sectors: its summary takes several screenfuls.
"$fontes/scripts/generate-large.sh" "$pasta/grande.fdb" --sectors 30 --programs 40 --no-count > /dev/null
porta_grande=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
{
    "$fontes/scripts/demo-db.sh" --settings "$pasta/grande.fdb" -1
    printf '\n[WEB]\nPORTA=%s\nENDERECO=127.0.0.1\n' "$porta_grande"
} > "$pasta/grande.ini"
"$build/varquelin" --serve --config "$pasta/grande.ini" > "$pasta/serve-grande.log" 2>&1 &
pid_grande=$!
for p in "$porta" "$porta_grande"; do
    for _ in $(seq 1 120); do
        if python3 -c "import json, sys, urllib.request as u; sys.exit(0 if json.load(u.urlopen('http://127.0.0.1:$p/api/paginas.json'))['numero'] > 0 else 1)" 2> /dev/null; then
            break
        fi
        sleep 0.5
    done
done
status=0
python3 "$fontes/scripts/web-screenshots.py" --url "http://127.0.0.1:$porta/" --export "$pasta/export" \
    --out "$saida" --pid "$pid" --stale-seconds 13 --markup-sector 08 \
    --summary-url "http://127.0.0.1:$porta_grande/" || status=$?
pid=
echo "screenshots in $saida"
exit $status
