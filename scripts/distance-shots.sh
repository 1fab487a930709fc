#!/usr/bin/env bash
# Pictures of the window at the viewing distance, and their cap heights measured on the pixels:
#   scripts/distance-shots.sh BUILD_DIR [OUT_DIR]
# On Xvfb screens of 1366x768, 1920x1080 and 3840x2160 it starts the window on the demo (its summary, and its
# first sector's page) and on a generated factory of wide pages (14 soles a sector), each without [TELA] and
# with DISTANCIA=5 and POLEGADAS=55, takes the screen (ImageMagick's import) into OUT_DIR (default
# BUILD_DIR/distance-shots) and prints, per picture, every line of text with its cap height
# (BUILD_DIR/medir_maiusculas), then one summary line: the smallest cap height above the status bar (the grid,
# its titles, the band, the notices), the data's age line's (the lowest above the status bar) and the status
# bar's, against the distance's least.
# Needs Xvfb and import; takes free display numbers from :80 on. Not part of ./test.
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || {
    echo "usage: $0 BUILD_DIR [OUT_DIR]" >&2
    exit 2
}
build=$(cd "$1" && pwd)
saida=${2:-$build/distance-shots}
mkdir -p "$saida"
saida=$(cd "$saida" && pwd)
for programa in Xvfb import; do
    command -v $programa > /dev/null || {
        echo "$programa is not installed" >&2
        exit 2
    }
done
pasta=$(mktemp -d /tmp/varquelin-distancia.XXXXXX)
xvfb=
janela=
trap '[ -n "$janela" ] && kill "$janela" 2> /dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null; rm -rf "$pasta"' EXIT

"$fontes/scripts/demo-db.sh" "$pasta" > /dev/null
"$fontes/scripts/generate-large.sh" "$pasta/largo.fdb" --programs 60 --sectors 3 --soles 13 --no-count > /dev/null
"$fontes/scripts/demo-db.sh" --settings "$pasta/largo.fdb" -1 > "$pasta/largo.ini"
# One screenful each: the rotation turns only after the picture.
for ini in "$pasta/Varquelin.ini" "$pasta/largo.ini"; do
    sed -i 's/^TEMPO_ATUALIZACAO=.*/TEMPO_ATUALIZACAO=600/' "$ini"
done
sed 's/^RESUMO=.*/RESUMO=N/' "$pasta/Varquelin.ini" > "$pasta/pagina.ini"
sed -i 's/^RESUMO=.*/RESUMO=N/' "$pasta/largo.ini"
distancia=$'\n[TELA]\nDISTANCIA=5\nPOLEGADAS=55\n'

fotografar() { # display size settings picture
    # A display another program holds would be photographed in its place: the next free one.
    local d=$1
    while [ -e "/tmp/.X$d-lock" ]; do d=$((d + 1)); done
    set -- "$d" "${@:2}"
    Xvfb ":$1" -screen 0 "${2}x24" -nolisten tcp > /dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=":$1" QT_QPA_PLATFORM=xcb "$build/varquelin" --config "$3" > "$4.log" 2>&1 &
    janela=$!
    # The first refresh and its screenful; the window fills the screen by itself.
    for _ in $(seq 1 40); do
        grep -q "first good refresh" "$4.log" && break
        sleep 0.5
    done
    sleep 2
    DISPLAY=":$1" import -window root "$4"
    kill "$janela" 2> /dev/null || true
    wait "$janela" 2> /dev/null || true
    janela=
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
    xvfb=
}

tela=80
printf 'picture\tleast needed\tsmallest above the status bar\tage line\tstatus bar\n' > "$saida/summary.tsv"
for tamanho in 1366x768 1920x1080 3840x2160; do
    largura=${tamanho%x*}
    altura=${tamanho#*x}
    # 29 mm at 5 m on a 55" screen: 1397 mm over the diagonal's pixels.
    minimo=$(python3 -c "import math; print(round(29 / (1397 / math.hypot($largura, $altura)), 1))")
    for caso in demo pagina largo; do
        case $caso in
        demo) base=$pasta/Varquelin.ini ;;
        pagina) base=$pasta/pagina.ini ;;
        largo) base=$pasta/largo.ini ;;
        esac
        for modo in sem 5m; do
            ini=$pasta/$caso-$modo.ini
            cp "$base" "$ini"
            [ "$modo" = 5m ] && printf '%s' "$distancia" >> "$ini"
            foto=$saida/$caso-$modo-$tamanho.png
            fotografar "$tela" "$tamanho" "$ini" "$foto"
            "$build/medir_maiusculas" "$foto" > "$foto.txt"
            # The status bar: the lowest line of text, in the last 4 % of the picture; the data's age: the
            # lowest line above it (the notices' band under the grid).
            read -r acima idade barra < <(awk -F'\t' -v h="$altura" '
                $2 ~ /^y=/ { y = substr($2, 3) + 0; cap = substr($5, 5) + 0
                    if (y > h * 0.96) { if (barra == "" || cap < barra) barra = cap }
                    else { if (acima == "" || cap < acima) acima = cap; if (y > ultima) { ultima = y; idade = cap } } }
                END { print acima, idade, barra }' "$foto.txt")
            needed=$([ "$modo" = 5m ] && echo "$minimo" || echo "-")
            printf '%s\t%s\t%s\t%s\t%s\n' "$(basename "$foto")" "$needed" "$acima" "$idade" "$barra" >> "$saida/summary.tsv"
        done
    done
done
column -t -s $'\t' "$saida/summary.tsv"
