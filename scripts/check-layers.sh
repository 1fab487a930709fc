#!/usr/bin/env bash
# Fails when a source file includes, or a library links, a layer above its own (or a layer beside it),
# or when a layer under the window's includes a widget header.
#   scripts/check-layers.sh [SRC_DIR [QTWIDGETS_INCLUDE_DIR]]
# The layers, from the bottom up; a layer may use the ones below it, never those above or beside it:
#   0 core   1 settings, firebird   2 engine   3 pages   4 history   5 dashboard   6 gui, web   7 main
set -uo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}
widgets=${2:-}
declare -A nivel=([core]=0 [settings]=1 [firebird]=1 [engine]=2 [pages]=3 [history]=4 [dashboard]=5 [gui]=6 [web]=6 [main]=7)
declare -A alvo=([varquelin_core]=core [varquelin_settings]=settings [varquelin_firebird]=firebird
    [varquelin_engine]=engine [varquelin_pages]=pages [varquelin_history]=history [varquelin_dashboard]=dashboard [varquelin_gui]=gui
    [varquelin_web]=web [varquelin_modes]=main)
falhas=0

permitido() { # the layer of the user, the layer used
    [ "$1" = "$2" ] || [ "${nivel[$2]}" -lt "${nivel[$1]}" ]
}

for pasta in "$src"/*/; do
    camada=$(basename "$pasta")
    if [ -z "${nivel[$camada]+x}" ]; then
        echo "$pasta: a folder that is no layer; add it to $0"
        falhas=$((falhas + 1))
        continue
    fi
    # Includes of the project's own headers are written "layer/File.h".
    while IFS=: read -r arquivo linha texto; do
        usada=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$texto")
        [ -n "${nivel[$usada]+x}" ] || continue
        if ! permitido "$camada" "$usada"; then
            echo "${arquivo#"$src"/}:$linha: $camada includes $usada"
            falhas=$((falhas + 1))
        fi
    done < <(grep -HnE '^#include "[a-z]+/' "$pasta"*.h "$pasta"*.cpp 2>/dev/null)
    # Links, in the folder's CMakeLists.txt.
    if [ -f "$pasta/CMakeLists.txt" ]; then
        for biblioteca in $(sed -n '/target_link_libraries/,/)/p' "$pasta/CMakeLists.txt" | grep -oE 'varquelin_[a-z]+'); do
            usada=${alvo[$biblioteca]:-}
            [ -n "$usada" ] || continue
            if ! permitido "$camada" "$usada"; then
                echo "${pasta#"$src"/}CMakeLists.txt: $camada links $biblioteca ($usada)"
                falhas=$((falhas + 1))
            fi
        done
    fi
    # Widgets only in the window's layer and above.
    if [ -n "$widgets" ] && [ "${nivel[$camada]}" -lt 6 -o "$camada" = web ]; then
        if grep -qE 'Qt6::Widgets' "$pasta/CMakeLists.txt" 2>/dev/null; then
            echo "${pasta#"$src"/}CMakeLists.txt: $camada links Qt6::Widgets"
            falhas=$((falhas + 1))
        fi
        while IFS=: read -r arquivo linha texto; do
            classe=$(sed -E 's/.*#include <(Qt[A-Za-z]+\/)?([A-Za-z]+)>.*/\2/' <<<"$texto")
            if [ -f "$widgets/$classe" ]; then
                echo "${arquivo#"$src"/}:$linha: $camada includes the widget header <$classe>"
                falhas=$((falhas + 1))
            fi
        done < <(grep -HnE '^#include <' "$pasta"*.h "$pasta"*.cpp 2>/dev/null)
    fi
done

if [ "$falhas" -gt 0 ]; then
    echo "$falhas layer violations"
    exit 1
fi
echo "layers: every include and link points down"
