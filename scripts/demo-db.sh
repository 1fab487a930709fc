#!/usr/bin/env bash
# Creates the embedded demo database and a settings file for it in a folder.
#   scripts/demo-db.sh [--force] FOLDER
#   scripts/demo-db.sh --settings DATABASE PASSWORD_ENTRY   (prints the demo's settings for another database)
# Writes FOLDER/demo.fdb (db/schema.sql + db/demo.sql), FOLDER/demo.loaded (the day it was loaded)
# and, only when missing, FOLDER/Varquelin.ini pointing at the database.
# The demo's dates are business days around the day of loading, so the database is loaded again
# when it was loaded on an earlier day (or with --force); otherwise the files are left alone.
# The settings file is never overwritten: edits to it survive.
set -euo pipefail
# isql-fb reads its input through the locale: under C or POSIX it drops the accented letters of the
# UTF-8 scripts ("COSTURA MÃO" would be stored as "COSTURA MO").
export LC_ALL=C.UTF-8

# The demo's settings on database $1 with password entry $2 (also printed by --settings, so that other
# scripts set up the same dashboard on other databases).
configuracao() {
    cat << EOF
[BANCO_DADOS]
PATH=$1
CHAVE=$2

[CONFIG]
NUM_DIAS_ANTES_DATABASE=5
NUM_DIAS_APOS_DATABASE=5
TEMPO_ATUALIZACAO=10
TEMPO_ATUALIZACAO_CONSULTA=60
GRUPO_MPRIMA=05
TIPO_SERVICO=P
TERCEIROS=N
SETORES=
APENAS_PEDIDOS_AMOSTRA=N
RESUMO=S
EOF
}
if [ "${1:-}" = --settings ]; then
    [ $# -eq 3 ] || {
        echo "usage: $0 --settings DATABASE PASSWORD_ENTRY" >&2
        exit 2
    }
    configuracao "$2" "$3"
    exit 0
fi
fontes=$(cd "$(dirname "$0")/.." && pwd)

forcar=
if [ "${1:-}" = --force ]; then
    forcar=1
    shift
fi
[ $# -eq 1 ] || {
    echo "usage: $0 [--force] FOLDER" >&2
    exit 2
}
mkdir -p "$1"
pasta=$(cd "$1" && pwd)
banco=$pasta/demo.fdb
carimbo=$pasta/demo.loaded
ini=$pasta/Varquelin.ini
hoje=$(date +%F)

if [ -z "$forcar" ] && [ -f "$banco" ] && [ "$(cat "$carimbo" 2> /dev/null)" = "$hoje" ]; then
    echo "demo database of $hoje kept: $banco"
else
    # Built beside and moved into place, so an interrupted load never leaves half a database.
    novo=$pasta/demo.fdb.new
    rm -f "$novo"
    "$fontes/scripts/create-db.sh" "$novo" "$fontes/db/demo.sql"
    mv -f "$novo" "$banco"
    echo "$hoje" > "$carimbo"
    echo "demo database loaded for $hoje: $banco"
fi

if [ ! -f "$ini" ]; then
    configuracao "$banco" -1 > "$ini"
    echo "settings written: $ini"
fi
