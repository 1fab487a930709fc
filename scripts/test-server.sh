#!/usr/bin/env bash
# A private Firebird server on loopback for the networked tests.
#
#   scripts/test-server.sh start            start it (no-op when it already runs), print its env file
#   scripts/test-server.sh stop             stop it; also ends a server left behind by a failed start
#   scripts/test-server.sh status           exit 0 and print the env file when it runs, exit 3 when not
#   scripts/test-server.sh env              print the env file (for `eval`/`source`)
#   scripts/test-server.sh createdb PATH [--charset SET] [--schema nosso|outra] [--quantity-type TYPE]
#                                   [--no-schema] [DATA.sql ...]
#                                           create a database through the server (default character
#                                           set WIN1252; NONE stores the scripts' text as Windows-1252
#                                           bytes, as old factory databases do), with db/schema.sql
#                                           (unless --no-schema) and the data scripts; --schema and
#                                           --quantity-type as for scripts/create-db.sh
#
# Environment: VARQUELIN_TEST_SERVER_KIND  which server (default: the one of this Debian release)
#                firebird3  Debian 12's Firebird 3 server
#                firebird4  Firebird 4: Debian 13's own, or on Debian 12 the one of the Debian 13
#                           root that scripts/debian13-root.sh makes
#                legacy     a Firebird 3 server that knows only the legacy login and no wire
#                           encryption, as Firebird 2.5 servers do (its SYSDBA is a legacy user)
#              VARQUELIN_TEST_SERVER_PORT  port (default 3059)
#              VARQUELIN_TEST_SERVER_DIR   folder of the env file and the pid file (default:
#                                          <repository>/build/test-server)
#              VARQUELIN_TEST_SERVER_CONF  more lines for its firebird.conf (benchmarks of a factory's
#                                          settings, e.g. "DefaultDbCachePages = 32768"), read at start
#
# The server keeps its configuration, security database, lock folder, log and the databases it
# serves in a folder of its own, /var/tmp/varquelin-test-server-USER/KIND-PORT, owned by the
# server's user, so it reaches them wherever the repository lies (a clone in /root included). Run
# as root, the server runs as user firebird (through setpriv); run as another user, as that user.
# Its configuration is its own: 127.0.0.1 only, its own port, its own security database with a
# SYSDBA password generated on first start. Firebird 4 reads /etc/firebird/4.0 whatever FIREBIRD
# says, so it runs in a mount namespace of its own (unshare -m) with its configuration bound over
# that folder. A Firebird server that already runs on the machine is neither used nor touched.
#
# After `start`, `source STATE/env.sh` gives:
#   VARQUELIN_TEST_SERVER                 connection prefix, e.g. 127.0.0.1/3059 (database: PREFIX:/path)
#   VARQUELIN_TEST_SERVER_PASSWORD_FILE   file holding the SYSDBA password (one line, mode 0600)
#   VARQUELIN_TEST_SERVER_DATA            folder the server may write databases into
# Database files the server serves must belong to its user with mode 0660; `createdb` makes them so.
# Never open a served file with the embedded engine while the server runs.
set -euo pipefail
# isql-fb reads its input through the locale: under C or POSIX it drops the accented letters of the
# UTF-8 scripts ("COSTURA MÃO" would be stored as "COSTURA MO").
export LC_ALL=C.UTF-8

fontes=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/schema-lib.sh
. "$fontes/scripts/schema-lib.sh"
estado=${VARQUELIN_TEST_SERVER_DIR:-$fontes/build/test-server}
porta=${VARQUELIN_TEST_SERVER_PORT:-3059}
arquitetura=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2> /dev/null || echo x86_64-linux-gnu)

falha() {
    echo "test-server: $*" >&2
    exit 1
}

uso() {
    awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2
    exit 2
}

versao_debian=$(. /etc/os-release && echo "${VERSION_ID:-}")
tipo=${VARQUELIN_TEST_SERVER_KIND:-}
if [ -z "$tipo" ]; then
    case "$versao_debian" in
    12) tipo=firebird3 ;;
    *) tipo=firebird4 ;;
    esac
fi

# What differs between the kinds: where the server's files are seen from here ($sistema: "" or the
# Debian 13 root), its binary and installation, its security database and the login it offers.
sistema=
case "$tipo" in
firebird3 | legacy)
    instalacao=/usr/lib/$arquitetura/firebird/3.0
    servidor=/usr/sbin/firebird
    isql_servidor=isql-fb
    seguranca=security3.fdb
    pacote=firebird3.0-server
    ;;
firebird4)
    instalacao=/usr/lib/$arquitetura/firebird/4.0
    # The programs themselves, not Debian's wrappers in $instalacao/bin, which exec them again.
    servidor=/usr/lib/firebird/4.0/bin/firebird
    isql_servidor=/usr/lib/firebird/4.0/bin/isql-fb
    seguranca=security4.fdb
    pacote=firebird4.0-server
    if [ "$versao_debian" = 12 ]; then
        sistema=${VARQUELIN_CACHE:-/var/cache/varquelin}/debian13
        [ -f "$sistema/.pronto" ] || falha "no Debian 13 root in $sistema: make it with scripts/debian13-root.sh path"
    fi
    ;;
*) falha "unknown server kind '$tipo' (VARQUELIN_TEST_SERVER_KIND: firebird3, firebird4 or legacy)" ;;
esac
if [ "$tipo" = firebird4 ] && [ "$(id -u)" -ne 0 ]; then
    falha "a Firebird 4 server runs in a mount namespace of its own: run as root"
fi

base=${VARQUELIN_TEST_SERVER_HOME:-/var/tmp/varquelin-test-server-$(id -un)}
privado=$base/$tipo-$porta
raiz=$privado/root
travas=$privado/lock
dados=$privado/db
registros=$privado/log
registro=$privado/server.log
arquivo_senha=$privado/sysdba.password
arquivo_pid=$estado/server.pid
arquivo_env=$estado/env.sh

# The server's user, as numbers: Debian 13's firebird user inside the root is another uid than the
# host's. Under root the server and its files belong to that user; otherwise to the user who runs this.
if [ "$(id -u)" -eq 0 ]; then
    linha_usuario=$(grep '^firebird:' "$sistema/etc/passwd" || true)
    uid_dono=$(echo "$linha_usuario" | cut -d: -f3)
    gid_dono=$(echo "$linha_usuario" | cut -d: -f4)
    como_dono=(setpriv --reuid="$uid_dono" --regid="$gid_dono" --clear-groups)
else
    uid_dono=$(id -u)
    gid_dono=$(id -g)
    como_dono=()
fi

exigir_servidor() {
    [ -x "$sistema$servidor" ] || falha "$sistema$servidor is missing: install $pacote"
    [ -f "$sistema$instalacao/intl/libfbintl.so" ] || falha "$sistema$instalacao/intl/libfbintl.so is missing: install ${pacote}-core"
    [ -n "$uid_dono" ] || falha "user firebird is missing${sistema:+ in $sistema}: install $pacote"
}

dar_ao_dono() {
    [ "$(id -u)" -eq 0 ] && chown -R "$uid_dono:$gid_dono" "$@"
    return 0
}

# Runs a command where the server runs: Firebird 3 here with FIREBIRD at our root folder; Firebird 4
# in a mount namespace of its own (inside the Debian 13 root on Debian 12) with our configuration
# and log folder bound over the system's. The namespace's mounts end with its last process.
# With substituir=exec the command replaces this shell (how the server starts, keeping its pid).
substituir=
no_ambiente() {
    if [ "$tipo" != firebird4 ]; then
        $substituir env FIREBIRD="$raiz" FIREBIRD_LOCK="$travas" VARQUELIN_TEST_SERVER_ROOT="$privado" "$@"
        return
    fi
    local s=${sistema:-/}
    # shellcheck disable=SC2016
    $substituir unshare -m --propagation private bash -c '
        set -e
        sistema=$1 privado=$2 instalacao=$3
        shift 3
        if [ "$sistema" != / ]; then
            mount --bind /proc "$sistema/proc"
            mount --bind /dev "$sistema/dev"
            mkdir -p "$sistema$privado"
            mount --bind "$privado" "$sistema$privado"
        fi
        mount --bind "$privado/root" "$sistema/etc/firebird/4.0"
        mkdir -p "$sistema/var/log/firebird"
        mount --bind "$privado/log" "$sistema/var/log/firebird"
        exec chroot "$sistema" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
            FIREBIRD="$instalacao" FIREBIRD_LOCK="$privado/lock" VARQUELIN_TEST_SERVER_ROOT="$privado" "$@"
    ' bash "$s" "$privado" "$instalacao" "$@"
}

# A process counts as ours when it is the server binary running with our private folder.
eh_nosso() {
    local pid=$1
    [ "/proc/$pid/exe" -ef "$sistema$servidor" ] || return 1
    [ -r "/proc/$pid/environ" ] || return 1
    tr '\0' '\n' < "/proc/$pid/environ" | grep -qxF "VARQUELIN_TEST_SERVER_ROOT=$privado"
}

vivo() {
    local pid=$1
    [ -r "/proc/$pid/stat" ] || return 1
    # A zombie has ended; only its parent has not collected it yet.
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2> /dev/null)" != Z ]
}

# Our server processes, found by their private folder: also those whose pid file a failed start lost.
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
    # The tests of what only Firebird 4 and later send (INT128, DECFLOAT, time zones) look for these.
    if [ "$tipo" = firebird4 ]; then
        cat >> "$arquivo_env" << EOF
export VARQUELIN_TEST_SERVER_FB4=127.0.0.1/$porta
export VARQUELIN_TEST_SERVER_FB4_PASSWORD_FILE=$arquivo_senha
export VARQUELIN_TEST_SERVER_FB4_DATA=$dados
EOF
    fi
}

mostrar_env() {
    cat "$arquivo_env"
    echo "# password: $arquivo_senha" >&2
}

# The folder of all our servers: ours, a real folder, not a link someone placed in /var/tmp.
preparar_base() {
    if [ ! -d "$base" ]; then
        (umask 022 && mkdir -p "$base")
    fi
    [ ! -L "$base" ] && [ "$(stat -c %u "$base")" = "$(id -u)" ] ||
        falha "$base is not a folder of $(id -un): remove it or set VARQUELIN_TEST_SERVER_HOME"
    chmod 0755 "$base"
}

configuracao() {
    echo "# Private test server ($tipo): loopback only, its own port and security database."
    echo "RemoteBindAddress = 127.0.0.1"
    echo "RemoteServicePort = $porta"
    echo "SecurityDatabase = $privado/$seguranca"
    # A key given twice: the given one alone.
    grep -qi '^ *ServerMode' <<< "${VARQUELIN_TEST_SERVER_CONF:-}" || echo "ServerMode = Super"
    if [ -n "${VARQUELIN_TEST_SERVER_CONF:-}" ]; then printf '%s\n' "$VARQUELIN_TEST_SERVER_CONF"; fi
    case "$tipo" in
    legacy)
        echo "AuthServer = Legacy_Auth"
        echo "UserManager = Legacy_UserManager"
        echo "WireCrypt = Disabled"
        ;;
    firebird4)
        echo "AuthServer = Srp256, Srp"
        echo "UserManager = Srp"
        ;;
    *)
        echo "AuthServer = Srp"
        echo "UserManager = Srp"
        ;;
    esac
}

# The configuration folder. Firebird 3: a root folder with links to the installed server's files;
# the collation library is copied, not linked, because the server refuses a character set module
# whose real path lies outside its root ("CHARACTER SET WIN1252 is not installed"). Firebird 4: the
# files of /etc/firebird/4.0, bound over it when the server runs.
preparar_raiz() {
    rm -rf "$raiz"
    mkdir -p "$raiz" "$travas" "$dados" "$registros"
    local item
    if [ "$tipo" = firebird4 ]; then
        for item in fbintl.conf fbtrace.conf plugins.conf; do
            cp "$sistema/etc/firebird/4.0/$item" "$raiz/$item"
        done
        echo "# see firebird.conf" > "$raiz/service-port.conf"
    else
        for item in plugins lib UDF firebird.msg plugins.conf fbtrace.conf; do
            [ -e "$instalacao/$item" ] && ln -sfn "$instalacao/$item" "$raiz/$item"
        done
        mkdir -p "$raiz/intl"
        cp -f "$instalacao/intl/libfbintl.so" "$raiz/intl/libfbintl.so"
        cp -f "$(readlink -f "$instalacao/intl/fbintl.conf")" "$raiz/intl/fbintl.conf"
    fi
    configuracao > "$raiz/firebird.conf"
    echo "# no aliases: tests name database files by path" > "$raiz/databases.conf"
}

# The security database with SYSDBA and a new password, made by the server's own engine (embedded,
# as root = SYSDBA) with our configuration, so that the user goes into our database.
preparar_seguranca() {
    [ -s "$arquivo_senha" ] && [ -f "$privado/$seguranca" ] && return 0
    rm -f "$privado/$seguranca"
    # The legacy login compares only the first 8 characters of a password.
    local tamanho=20 plugin=Srp
    [ "$tipo" = legacy ] && tamanho=8 && plugin=Legacy_UserManager
    (umask 077 && head -c 96 /dev/urandom | base64 -w0 | tr -dc 'A-Za-z0-9' | cut -c1-$tamanho > "$arquivo_senha")
    local senha
    senha=$(head -n 1 "$arquivo_senha")
    {
        printf "create database '%s';\n" "$privado/$seguranca"
        # The legacy user manager keeps its users in tables of its own, which the server package's
        # script creates (with SYSDBA's old default password, changed at once below).
        [ "$tipo" = legacy ] && cat /usr/share/firebird/3.0/security.sql
        printf "create or alter user SYSDBA password '%s' using plugin %s;\ncommit;\n" "$senha" "$plugin"
    } | no_ambiente "$isql_servidor" -q -bail -user SYSDBA > "$privado/setup.log" 2>&1 || {
        rm -f "$arquivo_senha"
        falha "could not create the security database: $(cat "$privado/setup.log")"
    }
}

preparar_privado() {
    preparar_base
    mkdir -p "$privado"
    # Only we and the server's user may enter; the tests' scripts are written into db/ by us.
    chmod 0750 "$privado"
    preparar_raiz
    preparar_seguranca
    dar_ao_dono "$raiz" "$travas" "$dados" "$registros" "$privado/$seguranca"
    [ "$(id -u)" -eq 0 ] && chgrp "$gid_dono" "$privado"
    chmod 0660 "$privado/$seguranca"
    chmod 0770 "$dados" "$travas" "$registros"
}

# Firebird 3 writes its log into the system's /var/log/firebird: what it wrote since our start counts.
log_sistema=/var/log/firebird/firebird3.0.log
tamanho_log_sistema() { stat -c %s "$log_sistema" 2> /dev/null || echo 0; }

# The server's own reason for ending: what it printed, and what it logged since it started.
razao() {
    local arquivo
    for arquivo in "$registro" "$registros"/*.log; do
        [ -s "$arquivo" ] && tail -n 40 "$arquivo"
    done
    if [ "$tipo" != firebird4 ] && [ -r "$log_sistema" ]; then
        tail -c +"$((inicio_log_sistema + 1))" "$log_sistema" | tail -n 40
    fi
    return 0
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
    preparar_privado
    : > "$registro"
    rm -f "$registros"/*.log
    inicio_log_sistema=$(tamanho_log_sistema)
    # The server does not fork: it runs in the background of this script and keeps running after it.
    # Every step execs the next, so the pid is the server's.
    (
        cd /
        umask 0007
        substituir=exec
        no_ambiente "${como_dono[@]}" "$servidor" < /dev/null >> "$registro" 2>&1
    ) &
    echo $! > "$arquivo_pid"
    for _ in $(seq 150); do
        escutando && break
        vivo "$(cat "$arquivo_pid")" || falha "the server ended at start:
$(razao)"
        sleep 0.1
    done
    escutando || {
        parar
        falha "the server did not listen on 127.0.0.1:$porta within 15 s:
$(razao)"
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
        echo "test-server: running ($tipo), pid ${pids//$'\n'/ }, 127.0.0.1:$porta, files $privado" >&2
        [ -f "$arquivo_env" ] || escrever_env
        mostrar_env
        return 0
    fi
    echo "test-server: not running ($tipo, 127.0.0.1:$porta)" >&2
    return 3
}

criar_banco() {
    [ $# -ge 1 ] || uso
    local alvo=$1
    shift
    local com_esquema=1 conjunto=WIN1252 esquema=nosso tipo_quantidade=
    while [ $# -gt 0 ]; do
        case "$1" in
        --no-schema) com_esquema= ;;
        --charset) conjunto=${2:?--charset needs a character set}; shift ;;
        --schema) esquema=${2:?--schema needs nosso or outra}; shift ;;
        --quantity-type) tipo_quantidade=${2:?--quantity-type needs a type}; shift ;;
        *) break ;;
        esac
        shift
    done
    esquema_opcao "$esquema" "$tipo_quantidade" || uso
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
        falha "the server's user cannot write into $pasta (use \$VARQUELIN_TEST_SERVER_DATA)"
    rm -f "$alvo"
    # A NONE database holds what the client sent: the scripts go as Windows-1252 bytes, and from a
    # file, because isql drops the bytes of its standard input that are not text in the locale's encoding.
    local ligacao=UTF8 converter=(cat)
    [ "$conjunto" = NONE ] && ligacao=WIN1252 && converter=(iconv -f UTF-8 -t WINDOWS-1252)
    local entrada saida
    entrada=$(mktemp "${TMPDIR:-/tmp}/test-server-createdb.XXXXXX.sql")
    {
        echo "SET SQL DIALECT 3;"
        echo "CREATE DATABASE '127.0.0.1/$porta:$alvo' PAGE_SIZE 8192 DEFAULT CHARACTER SET $conjunto;"
        [ -n "$com_esquema" ] && esquema_texto "$esquema" "$tipo_quantidade"
        local script
        for script in "$@"; do
            dados_texto "$esquema" "$script"
            echo
            echo "COMMIT;"
        done
        echo "COMMIT;"
    } | "${converter[@]}" > "$entrada"
    saida=$(ISC_USER=SYSDBA ISC_PASSWORD=$(head -n 1 "$arquivo_senha") isql-fb -q -bail -ch "$ligacao" -i "$entrada" 2>&1) || {
        rm -f "$entrada"
        falha "createdb $alvo failed: $saida"
    }
    rm -f "$entrada"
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
