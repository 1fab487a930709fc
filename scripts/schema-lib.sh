# shellcheck shell=bash
# Sourced by scripts/create-db.sh and scripts/test-server.sh: which schema a new database gets, and
# how data written for db/schema.sql become rows of it.
#   esquema_opcao NAME TYPE     checks --schema NAME (nosso | outra) and --quantity-type TYPE
#   esquema_texto NAME TYPE     the schema's statements
#   dados_texto NAME FILE       the data script's statements, rewritten for that schema
# The other factory's ordered quantities are DOUBLE PRECISION; TYPE puts another type in their place.

esquema_opcao() {
    case "$1" in
    nosso | outra) ;;
    *) echo "unknown schema: $1 (nosso or outra)" >&2; return 2 ;;
    esac
    [ -z "$2" ] && return 0
    [ "$1" = outra ] || { echo "--quantity-type applies to --schema outra only" >&2; return 2; }
    case "${2^^}" in
    'DOUBLE PRECISION' | INTEGER | BIGINT | NUMERIC\(*\) | DECIMAL\(*\)) ;;
    *) echo "unknown quantity type: $2" >&2; return 2 ;;
    esac
}

esquema_texto() {
    local raiz
    raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    if [ "$1" = nosso ]; then
        cat "$raiz/db/schema.sql"
        return
    fi
    local tipo=${2:-DOUBLE PRECISION} texto
    texto=$(sed "s/^\(    QTPED_IT *\)DOUBLE PRECISION,/\1$tipo,/" "$raiz/db/outra-fabrica.sql")
    grep -q "^    QTPED_IT *$tipo," <<< "$texto" || {
        echo "db/outra-fabrica.sql no longer declares QTPED_IT as DOUBLE PRECISION" >&2
        return 1
    }
    printf '%s\n' "$texto"
}

dados_texto() {
    local raiz
    raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    if [ "$1" = nosso ]; then
        cat "$2"
    else
        sed -f "$raiz/db/outra-fabrica.sed" "$2"
    fi
}
