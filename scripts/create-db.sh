#!/usr/bin/env bash
# Creates a Firebird database file from db/schema.sql, then loads the given data scripts into it.
#   scripts/create-db.sh FILE [DATA.sql ...]
# FILE is replaced when it exists. Scripts are UTF-8; the database stores WIN1252. Writes are
# asynchronous (no fsync per page): these files are demo, test and benchmark data.
set -euo pipefail
# isql drops accented letters from its input under a C/POSIX locale.
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 FILE [DATA.sql ...]" >&2; exit 2; }
target=$1; shift
rm -f "$target"
echo "SET SQL DIALECT 3; CREATE DATABASE '$target' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;" \
    | isql-fb -q -bail -user SYSDBA
gfix -write async -user SYSDBA "$target"
{
    cat "$here/db/schema.sql"
    for script in "$@"; do cat "$script"; echo; echo "COMMIT;"; done
} | isql-fb -q -bail -ch UTF8 -user SYSDBA "$target"
