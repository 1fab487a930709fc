#!/usr/bin/env bash
# The page in the browsers of the factory's screens (tests/web/navegadores.py) on the demo, served by
# `varquelin --serve` on a free loopback port:
#   tests/web/tst_navegadores.sh VARQUELIN [SCREENSHOT_FOLDER]
set -euo pipefail
fontes=$(cd "$(dirname "$0")/../.." && pwd)
programa=$1
saida=${2:-$(dirname "$programa")/web-shots-navegadores}
pasta=$(mktemp -d /tmp/varquelin-navegadores.XXXXXX)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2> /dev/null; rm -rf "$pasta"' EXIT

"$fontes/scripts/demo-db.sh" "$pasta" > /dev/null
porta=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '\n[WEB]\nPORTA=%s\nENDERECO=127.0.0.1\n' "$porta" >> "$pasta/Varquelin.ini"
"$programa" --serve --config "$pasta/Varquelin.ini" > "$pasta/serve.log" 2>&1 &
pid=$!
for _ in $(seq 1 120); do
    if python3 -c "import json, sys, urllib.request as u; sys.exit(0 if json.load(u.urlopen('http://127.0.0.1:$porta/api/paginas.json'))['numero'] > 0 else 1)" 2> /dev/null; then
        break
    fi
    sleep 0.5
done
python3 "$fontes/tests/web/navegadores.py" --url "http://127.0.0.1:$porta/" --out "$saida" \
    --antigo "$fontes/tests/web/compat/antigo.js"
