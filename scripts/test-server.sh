#!/usr/bin/env bash
# A private Firebird 3 server on loopback for the networked tests.
#
#   scripts/test-server.sh start            start it (no-op when it already runs), print its env file
#   scripts/test-server.sh stop             stop it; also ends a server left behind by a failed start
#   scripts/test-server.sh status           exit 0 and print the env file when it runs, exit 3 when not
#   scripts/test-server.sh env              print the env file (for `eval`/`source`)
#   scripts/test-server.sh createdb PATH [--no-schema] [DATA.sql ...]
#                                           create a WIN1252 database through the server, with
#                                           db/schema.sql (unless --no-schema) and the data scripts
#
# Environment: VARQUELIN_TEST_SERVER_DIR  state folder (default: <repository>/build/test-server)
#              VARQUELIN_TEST_SERVER_PORT port (default 3059)
#
# Run as root, the server runs as user firebird (through setpriv); run as another user, it runs as
# that user. It has a root folder of its own in the state folder: its own firebird.conf (127.0.0.1
# only, its own port), its own security database with a SYSDBA password generated on first start,
# and its own lock folder. A Firebird server that already runs on the machine (port 3050, the
# system security database) is neither used nor touched.
#
# After `start`, `source STATE/env.sh` gives:
#   VARQUELIN_TEST_SERVER                 connection prefix, e.g. 127.0.0.1/3059 (database: PREFIX:/path)
#   VARQUELIN_TEST_SERVER_PASSWORD_FILE   file holding the SYSDBA password (one line, mode 0600)
#   VARQUELIN_TEST_SERVER_DATA            folder the server may write databases into
# Database files the server serves must belong to its user (firebird under root) with mode 0660;
# `createdb` makes them so.
# Never open a served file with the embedded engine while the server runs.
set -euo pipefail
# isql-fb reads its input through the locale: under C or POSIX it drops the accented letters of the
# UTF-8 scripts ("COSTURA MÃO" would be stored as "COSTURA MO").
export LC_ALL=C.UTF-8

fontes=$(cd "$(dirname "$0")/.." && pwd)
estado=${VARQUELIN_TEST_SERVER_DIR:-$fontes/build/test-server}
porta=${VARQUELIN_TEST_SERVER_PORT:-3059}
instalacao=$(find /usr/lib -maxdepth 3 -path '*/firebird/3.0' -type d -print -quit)
instalacao=${instalacao:-/usr/lib/x86_64-linux-gnu/firebird/3.0}
servidor=/usr/sbin/firebird

raiz=$estado/root
travas=$estado/lock
dados=$estado/db
arquivo_pid=$estado/server.pid
arquivo_senha=$estado/sysdba.password
arquivo_env=$estado/env.sh
registro=$estado/server.log

falha() {
    echo "test-server: $*" >&2
    exit 1
}

uso() {
    awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2
    exit 2
}

# Under root the server and its files belong to user firebird; otherwise to the user who runs this.
if [ "$(id -u)" -eq 0 ]; then
    dono=firebird
    como_dono=(setpriv --reuid=firebird --regid=firebird --init-groups)
else
    dono=$(id -un)
    como_dono=()
fi

exigir_servidor() {
    [ -x "$servidor" ] || falha "$servidor is missing: install firebird3.0-server"
    [ -f "$instalacao/intl/libfbintl.so" ] || falha "$instalacao/intl/libfbintl.so is missing: install firebird3.0-server-core"
    id "$dono" > /dev/null 2>&1 || falha "user $dono is missing: install firebird3.0-server"
}

dar_ao_dono() {
    [ "$(id -u)" -eq 0 ] && chown -R "$dono:$dono" "$@"
    return 0
}

# A process counts as ours when it is the server binary running with our root folder.
eh_nosso() {
    local pid=$1
    [ "/proc/$pid/exe" -ef "$servidor" ] || return 1
    [ -r "/proc/$pid/environ" ] || return 1
    tr '\0' '\n' < "/proc/$pid/environ" | grep -qxF "FIREBIRD=$raiz"
}

vivo() {
    local pid=$1
    [ -r "/proc/$pid/stat" ] || return 1
    # A zombie has ended; only its parent has not collected it yet.
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2> /dev/null)" != Z ]
}

# Our server processes, found by their root folder: also those whose pid file a failed start lost.
nossos_pids() {
    local p
    for p in /proc/[0-9]*; do
        p=${p#/proc/}
        if eh_nosso "$p" && vivo "$p"; then echo "$p"; fi
    done
}

escutando() {
    (exec 3<> "/dev/tcp/127.0.0.1/$porta") 2> /dev/null
}

escrever_env() {
    umask 077
    cat > "$arquivo_env" << EOF
export VARQUELIN_TEST_SERVER=127.0.0.1/$porta
export VARQUELIN_TEST_SERVER_PASSWORD_FILE=$arquivo_senha
export VARQUELIN_TEST_SERVER_DATA=$dados
EOF
}

mostrar_env() {
    cat "$arquivo_env"
    echo "# password: $arquivo_senha" >&2
}

# The root folder: links to the installed server's files, our own configuration and security
# database. The collation library is copied, not linked: the server refuses a character set
# module whose real path lies outside its root ("CHARACTER SET WIN1252 is not installed").
preparar_raiz() {
    mkdir -p "$raiz" "$travas" "$dados"
    local item
    for item in plugins lib UDF firebird.msg plugins.conf fbtrace.conf; do
        [ -e "$instalacao/$item" ] && ln -sfn "$instalacao/$item" "$raiz/$item"
    done
    mkdir -p "$raiz/intl"
    cp -f "$instalacao/intl/libfbintl.so" "$raiz/intl/libfbintl.so"
    cp -f "$(readlink -f "$instalacao/intl/fbintl.conf")" "$raiz/intl/fbintl.conf"
    cat > "$raiz/firebird.conf" << EOF
# Private test server: loopback only, its own port and security database.
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $porta
SecurityDatabase = $raiz/security3.fdb
ServerMode = Super
AuthServer = Srp
UserManager = Srp
EOF
    echo "# no aliases: tests name database files by path" > "$raiz/databases.conf"

    if [ ! -s "$arquivo_senha" ] || [ ! -f "$raiz/security3.fdb" ]; then
        rm -f "$raiz/security3.fdb"
        (umask 077 && head -c 96 /dev/urandom | base64 -w0 | tr -dc 'A-Za-z0-9' | cut -c1-20 > "$arquivo_senha")
        local senha
        senha=$(head -n 1 "$arquivo_senha")
        # Embedded, as root (= SYSDBA), with our root folder so that the user goes into our database.
        printf "create database '%s';\ncreate or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" \
            "$raiz/security3.fdb" "$senha" |
            FIREBIRD=$raiz FIREBIRD_LOCK=$travas isql-fb -q -bail -user SYSDBA > "$estado/setup.log" 2>&1 ||
            falha "could not create the security database: $(cat "$estado/setup.log")"
    fi
    dar_ao_dono "$raiz" "$travas" "$dados"
    chmod 0660 "$raiz/security3.fdb"
    chmod 0770 "$dados" "$travas"
}

iniciar() {
    exigir_servidor
    mkdir -p "$estado"
    if [ -n "$(nossos_pids)" ]; then
        escutando || falha "a server of ours runs but port $porta does not answer; run: $0 stop"
        escrever_env
        mostrar_env
        return 0
    fi
    escutando && falha "port $porta is taken by another program; choose another with VARQUELIN_TEST_SERVER_PORT"
    preparar_raiz
    : > "$registro"
    dar_ao_dono "$registro"
    # The server does not fork: it runs in the background of this script and keeps running after it.
    (
        cd "$raiz"
        umask 0007
        exec "${como_dono[@]}" env FIREBIRD="$raiz" FIREBIRD_LOCK="$travas" "$servidor" < /dev/null >> "$registro" 2>&1
    ) &
    echo $! > "$arquivo_pid"
    for _ in $(seq 100); do
        escutando && break
        vivo "$(cat "$arquivo_pid")" || falha "the server ended at start: $(cat "$registro" "$raiz/firebird.log" 2> /dev/null)"
        sleep 0.1
    done
    escutando || {
        parar
        falha "the server did not listen on 127.0.0.1:$porta within 10 s"
    }
    escrever_env
    mostrar_env
}

# Waits up to $1 seconds for the given pids to end; fails when one is still alive then.
esperar_fim() {
    local limite=$(($(date +%s%N) + $1 * 1000000000)) p resta
    shift
    while :; do
        resta=
        for p in "$@"; do vivo "$p" && resta=1; done
        [ -z "$resta" ] && return 0
        [ "$(date +%s%N)" -ge "$limite" ] && return 1
        sleep 0.1
    done
}

parar() {
    exigir_servidor
    local pids p
    pids=$(
        [ -f "$arquivo_pid" ] && p=$(cat "$arquivo_pid") && eh_nosso "$p" && vivo "$p" && echo "$p"
        nossos_pids
    )
    pids=$(echo "$pids" | sort -u | grep . || true)
    if [ -n "$pids" ]; then
        # shellcheck disable=SC2086
        kill -TERM $pids 2> /dev/null || true
        # Firebird 3.0.11 does not always act on TERM (nor on INT): about one time in three it stays
        # up, still serving, until killed. The tests' databases are throwaway, so KILL is fine.
        # shellcheck disable=SC2086
        if ! esperar_fim 3 $pids; then
            echo "test-server: still running 3 s after TERM, killing ${pids//$'\n'/ }" >&2
            kill -KILL $pids 2> /dev/null || true
            esperar_fim 10 $pids || falha "pid ${pids//$'\n'/ } is still alive"
        fi
        echo "test-server: stopped ${pids//$'\n'/ }" >&2
    fi
    rm -f "$arquivo_pid"
    return 0
}

situacao() {
    local pids
    pids=$(nossos_pids)
    if [ -n "$pids" ] && escutando; then
        echo "test-server: running, pid ${pids//$'\n'/ }, 127.0.0.1:$porta, state $estado" >&2
        [ -f "$arquivo_env" ] || escrever_env
        mostrar_env
        return 0
    fi
    echo "test-server: not running (state $estado)" >&2
    return 3
}

criar_banco() {
    exigir_servidor
    [ $# -ge 1 ] || uso
    local alvo=$1
    shift
    local com_esquema=1
    if [ "${1:-}" = --no-schema ]; then
        com_esquema=
        shift
    fi
    case "$alvo" in /*) ;; *) falha "createdb needs an absolute path: $alvo" ;; esac
    [ -n "$(nossos_pids)" ] || falha "the server is not running; run: $0 start"
    local pasta
    pasta=$(dirname "$alvo")
    if [ ! -d "$pasta" ]; then
        mkdir -p "$pasta"
        dar_ao_dono "$pasta"
        chmod 0770 "$pasta"
    fi
    "${como_dono[@]}" test -w "$pasta" ||
        falha "user $dono cannot write into $pasta (use \$VARQUELIN_TEST_SERVER_DATA)"
    rm -f "$alvo"
    local saida
    saida=$(
        {
            echo "SET SQL DIALECT 3;"
            echo "CREATE DATABASE '127.0.0.1/$porta:$alvo' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;"
            [ -n "$com_esquema" ] && cat "$fontes/db/schema.sql"
            local script
            for script in "$@"; do
                cat "$script"
                echo
                echo "COMMIT;"
            done
            echo "COMMIT;"
        } | ISC_USER=SYSDBA ISC_PASSWORD=$(head -n 1 "$arquivo_senha") isql-fb -q -bail -ch UTF8 2>&1
    ) || falha "createdb $alvo failed: $saida"
    dar_ao_dono "$alvo"
    chmod 0660 "$alvo"
    echo "$alvo"
}

case "${1:-}" in
start) iniciar ;;
stop) parar ;;
status) situacao ;;
env)
    [ -f "$arquivo_env" ] || escrever_env
    cat "$arquivo_env"
    ;;
createdb)
    shift
    criar_banco "$@"
    ;;
*) uso ;;
esac
