#!/usr/bin/env bash
# The fleet page on loopback, as IT sees it with three window instances, one of them stopped:
#   scripts/frota-demo.sh BUILD_DIR [OUT_DIR]
# On the demo data: one `varquelin --serve` (refresh interval 5 s) whose [FROTA] names three instances,
# each a `--serve` that follows it ([FONTE] URL) with its own web port, and a browser's page polling it as
# ?tela=TV-EXPEDICAO. Once all are ok, the second instance is stopped (SIGTERM); the script waits until
# /api/frota.json marks it silent, checks that it took no more than two intervals and that the others stayed
# ok, reads /metrics' varquelin_frota_telas, and screenshots /frota with headless Chromium (OUT_DIR/frota.png,
# default BUILD_DIR/frota-shots). Exit status 0 when all of that held.
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || {
    echo "usage: $0 BUILD_DIR [OUT_DIR]" >&2
    exit 2
}
build=$(cd "$1" && pwd)
saida=${2:-$build/frota-shots}
mkdir -p "$saida"
pasta=$(mktemp -d /tmp/varquelin-frota.XXXXXX)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done; rm -rf "$pasta"' EXIT
livre() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

"$fontes/scripts/demo-db.sh" "$pasta" > /dev/null
sed -i 's/^TEMPO_ATUALIZACAO_CONSULTA=.*/TEMPO_ATUALIZACAO_CONSULTA=5/' "$pasta/Varquelin.ini"
porta=$(livre)
portas=()
{
    printf '\n[WEB]\nPORTA=%s\nENDERECO=127.0.0.1\n\n[FROTA]\n' "$porta"
    for nome in corte costura pesponto; do
        p=$(livre)
        portas+=("$p")
        printf '%s=127.0.0.1:%s\n' "$nome" "$p"
    done
} >> "$pasta/Varquelin.ini"
"$build/varquelin" --serve --config "$pasta/Varquelin.ini" > "$pasta/serve.log" 2>&1 &
pids+=($!)
i=0
for nome in corte costura pesponto; do
    mkdir -p "$pasta/$nome"
    printf '[FONTE]\nURL=http://127.0.0.1:%s\n\n[CONFIG]\nTEMPO_ATUALIZACAO=10\n\n[WEB]\nPORTA=%s\nENDERECO=127.0.0.1\n' \
        "$porta" "${portas[$i]}" > "$pasta/$nome/Varquelin.ini"
    "$build/varquelin" --serve --config "$pasta/$nome/Varquelin.ini" > "$pasta/$nome/serve.log" 2>&1 &
    pids+=($!)
    i=$((i + 1))
done

python3 - "$porta" "${pids[2]}" "$saida" << 'PY'
import json, os, signal, subprocess, sys, tempfile, time, urllib.request
porta, vitima, saida = sys.argv[1], int(sys.argv[2]), sys.argv[3]
base = 'http://127.0.0.1:%s' % porta
def frota():
    return {t['nome']: t for t in json.load(urllib.request.urlopen(base + '/api/frota.json', timeout=10))['telas']}
def tv():
    # A television's page polling with its name (what painel.js sends).
    urllib.request.urlopen(base + '/api/estado.json?tela=TV-EXPEDICAO&setor=03&pagina=1/2&pausa=0&idade=1000',
                           timeout=10).read()
fim = time.time() + 120
while True:
    tv()
    try:
        f = frota()
        if all(f.get(n, {}).get('situacao') == 'ok' and f[n]['ultimoContato'] for n in ('corte', 'costura', 'pesponto')):
            break
    except OSError:
        pass
    if time.time() > fim:
        sys.exit('the instances never all answered: %s' % f)
    time.sleep(0.5)
intervalo = json.load(urllib.request.urlopen(base + '/api/frota.json'))['intervaloMs'] / 1000.0
print('all ok, interval %.0f s: %s' % (intervalo, ', '.join('%s %s' % (n, t['situacao']) for n, t in sorted(f.items()))))
os.kill(vitima, signal.SIGTERM)
parado = time.time()
while True:
    tv()
    f = frota()
    if f['costura']['situacao'] == 'sem_contato':
        break
    if time.time() - parado > 4 * intervalo:
        sys.exit('costura never turned silent: %s' % f['costura'])
    time.sleep(0.2)
levou = time.time() - parado
outras = [f[n]['situacao'] for n in ('corte', 'pesponto', 'TV-EXPEDICAO')]
print('costura stopped: silent after %.1f s (two intervals: %.0f s); corte, pesponto, TV-EXPEDICAO: %s'
      % (levou, 2 * intervalo, ', '.join(outras)))
metricas = [l for l in urllib.request.urlopen(base + '/metrics').read().decode().splitlines()
            if l.startswith('varquelin_frota_telas{')]
print('\n'.join(metricas))
perfil = tempfile.mkdtemp(prefix='varquelin-frota-chromium.')
opcoes = ['--headless', '--disable-gpu', '--no-first-run', '--user-data-dir=' + perfil, '--hide-scrollbars',
          '--window-size=1400,500', '--screenshot=' + os.path.join(saida, 'frota.png'), base + '/frota']
if os.geteuid() == 0:
    opcoes.insert(0, '--no-sandbox')
subprocess.run(['chromium'] + opcoes, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
print('screenshot: %s' % os.path.join(saida, 'frota.png'))
ok = levou <= 2 * intervalo + 1 and outras == ['ok', 'ok', 'ok'] and 'varquelin_frota_telas{estado="sem_contato"} 1' in metricas
sys.exit(0 if ok else 1)
PY
