#!/usr/bin/env bash
# Fails when a relative link in README.md or docs/*.md points at a file that does not exist, or at a
# heading that the target file does not have. Links to web addresses are not followed.
#   scripts/check-doc-links.sh [REPO_DIR]
set -uo pipefail
raiz=${1:-$(cd "$(dirname "$0")/.." && pwd)}
falhas=0

# The anchors a file's headings give, as a Markdown renderer makes them: lower case, spaces to hyphens,
# punctuation other than hyphens and underscores dropped.
ancoras() {
    grep -E '^#{1,6} ' "$1" | sed -E 's/^#+ +//; s/ +$//' | tr '[:upper:]' '[:lower:]' \
        | sed -E 's/[^[:alnum:] _-]//g; s/ /-/g'
}

for arquivo in "$raiz/README.md" "$raiz"/docs/*.md; do
    [ -f "$arquivo" ] || continue
    pasta=$(dirname "$arquivo")
    # Inline links and images outside code spans: ](target) or ](target "title").
    # shellcheck disable=SC2016 # the backquotes below are a code span's, not a command's
    while IFS= read -r alvo; do
        case "$alvo" in
        http://* | https://* | mailto:*) continue ;;
        esac
        caminho=${alvo%%#*}
        ancora=
        [[ "$alvo" == *#* ]] && ancora=${alvo#*#}
        if [ -z "$caminho" ]; then
            destino=$arquivo
        else
            destino=$pasta/$caminho
        fi
        if [ ! -e "$destino" ]; then
            echo "${arquivo#"$raiz"/}: link to $alvo: no such file"
            falhas=$((falhas + 1))
            continue
        fi
        if [ -n "$ancora" ]; then
            if [[ "$destino" != *.md ]] || ! ancoras "$destino" | grep -qxF -- "$ancora"; then
                echo "${arquivo#"$raiz"/}: link to $alvo: no such heading"
                falhas=$((falhas + 1))
            fi
        fi
    done < <(sed -E 's/`[^`]*`//g' "$arquivo" | grep -oE '\]\([^) ]+' | sed -E 's/^\]\(//')
done

if [ "$falhas" -gt 0 ]; then
    echo "$falhas broken link(s)"
    exit 1
fi
echo "documentation links: ok"
