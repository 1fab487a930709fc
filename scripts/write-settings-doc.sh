#!/usr/bin/env bash
# Writes the generated part of docs/settings.md (everything below its marker line) from the settings
# table, through the built program.
#   scripts/write-settings-doc.sh [EXECUTABLE (build/varquelin)]
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$fontes/build/varquelin}
pagina=$fontes/docs/settings.md
marca='<!-- generated table below -->'
grep -qxF "$marca" "$pagina" || {
    echo "$pagina: no line '$marca'" >&2
    exit 1
}
novo=$(mktemp "$pagina.XXXXXX")
trap 'rm -f "$novo"' EXIT
{
    sed "/^$marca\$/q" "$pagina"
    echo
    QT_QPA_PLATFORM=offscreen "$exe" --settings-markdown
} > "$novo"
mv -f "$novo" "$pagina"
trap - EXIT
