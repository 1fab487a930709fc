#!/usr/bin/env bash
# Creates a Firebird database file with the embedded engine from db/schema.sql, then loads the given
# data scripts into it.
#   scripts/create-db.sh [--charset SET] [--schema nosso|outra] [--quantity-type TYPE] [--no-schema]
#                        FILE [DATA.sql ...]
# --schema outra makes another factory's database (db/outra-fabrica.sql) instead of ours, and the data
# scripts, written for ours, go through db/outra-fabrica.sed; --quantity-type gives its ordered
# quantities another type than DOUBLE PRECISION (INTEGER, BIGINT, NUMERIC(18,4), ...). --no-schema
# loads only the data scripts (still rewritten for the schema chosen).
# FILE is replaced when it exists. Scripts are UTF-8; the database's default character set is
# WIN1252 unless --charset says otherwise (NONE stores the scripts' text as Windows-1252 bytes, as
# old factory databases do). Writes are asynchronous (no fsync per page): these files are demo, test
# and benchmark data. isql-fb is the one of the installed client, so the file is made by the engine
# that will open it (Engine12 on Debian 12, Engine13 on Debian 13: neither opens the other's files).
set -euo pipefail
# isql drops accented letters from its input under a C/POSIX locale.
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/schema-lib.sh
. "$here/scripts/schema-lib.sh"
uso() {
    echo "usage: $0 [--charset SET] [--schema nosso|outra] [--quantity-type TYPE] [--no-schema] FILE [DATA.sql ...]" >&2
    exit 2
}
conjunto=WIN1252
esquema=nosso
tipo_quantidade=
com_esquema=1
while [ $# -gt 0 ]; do
    case "$1" in
    --charset) conjunto=${2:-}; [ -n "$conjunto" ] || uso; shift 2 ;;
    --schema) esquema=${2:-}; [ -n "$esquema" ] || uso; shift 2 ;;
    --quantity-type) tipo_quantidade=${2:-}; [ -n "$tipo_quantidade" ] || uso; shift 2 ;;
    --no-schema) com_esquema=; shift ;;
    -*) uso ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || uso
esquema_opcao "$esquema" "$tipo_quantidade" || uso
target=$1; shift
rm -f "$target"
echo "SET SQL DIALECT 3; CREATE DATABASE '$target' PAGE_SIZE 8192 DEFAULT CHARACTER SET $conjunto;" \
    | isql-fb -q -bail -user SYSDBA
gfix -write async -user SYSDBA "$target"
# A NONE database keeps the bytes the client sends: the scripts go as Windows-1252, and from a file,
# because isql drops the bytes of its standard input that are not text in the locale's encoding.
ligacao=UTF8
converter=(cat)
if [ "$conjunto" = NONE ]; then
    ligacao=WIN1252
    converter=(iconv -f UTF-8 -t WINDOWS-1252)
fi
entrada=$(mktemp "${TMPDIR:-/tmp}/create-db.XXXXXX.sql")
trap 'rm -f "$entrada"' EXIT
{
    [ -n "$com_esquema" ] && esquema_texto "$esquema" "$tipo_quantidade"
    for script in "$@"; do dados_texto "$esquema" "$script"; echo; echo "COMMIT;"; done
} | "${converter[@]}" > "$entrada"
isql-fb -q -bail -ch "$ligacao" -user SYSDBA -i "$entrada" "$target"
