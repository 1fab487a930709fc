#!/usr/bin/env bash
# The engine benchmark at three sizes of the main statement (about 1,000, 10,000 and 100,000 rows).
#   bench/bench-distribuicao.sh BUILD_DIR [DATA_DIR] [--server] [--kind KIND] [--sizes "110 1100 11000"]
#                               [--delays "0.05 1.15"] [--no-original] [--schema "nosso outra"]
#                               [--timeout SECONDS] [--only-fast]
# Databases are generated once into DATA_DIR (default /tmp/varquelin-bench, reused when present and
# made today, since the data are dated around the day they were generated).
#
# Without --server the runs use the embedded engine. With --server they go over TCP to the private
# test server (scripts/test-server.sh, port VARQUELIN_TEST_SERVER_PORT, default 3059) through
# ../shared/tools/latency-proxy.py (or VARQUELIN_LATENCY_PROXY) at each one-way delay of --delays, in
# ms (default 0.05 and 1.15: about 0.3 ms and about 2.5 ms of round trip, a wired LAN; another building
# or a VPN). The round trip actually measured through the proxy is printed with each table, and so are
# the server's version and the machine's load average. Main statement and run are the median of 5
# runs, the first design's way is run once (--no-original skips it: over the network at 100,000 rows it
# takes many minutes, a round trip per product and per program). VARQUELIN_BENCH_RUNS sets another
# number of runs (default 5).
#
# --schema names the schemas to run, side by side in each table: nosso (db/schema.sql, the default) and
# outra (another factory's, db/outra-fabrica.sql: the same rows, no secondary indexes; its files are
# large-outra-N.fdb).
#
# Each table has the main statement and the engine's run twice, side by side: with the statement of the
# rules (main_ms, run_ms) and with CONSULTA=RAPIDA (fast_ms, fastrun_ms), main/fast their ratio.
# A one-way delay of 0 goes to the server's own port, without the proxy. --timeout stops a measured process
# after SECONDS (the statement of the rules takes hours at 100,000 rows on the other factory's schema):
# its time is shown as ">SECONDS000" and the medians of that cell are not taken.
#
# --only-fast runs CONSULTA=RAPIDA alone (main_ms, run_ms and orig_ms shown as "-"): at 0.93M rows the
# statement of the rules takes minutes a run. VARQUELIN_BENCH_LINES=FILE appends every run's own line
# there, with where the engine's run spent its time (statement_ms, soles_ms, totals_ms, build_ms).
#
# --kind picks the server (VARQUELIN_TEST_SERVER_KIND of scripts/test-server.sh: firebird3, firebird4,
# legacy; default the release's own). A server whose on-disk format differs from the local engine's
# (a Firebird 4 server on Debian 12) gets the databases by backup and restore through the server;
# the restored copies are kept in the server's folder and reused while newer than the generated files.
# A server of that kind and port that already ran before is left running.
#
# The 100,000-row run against the Firebird 4 server at about 2.5 ms of round trip (on Debian 12 it is
# the server of the Debian 13 root, scripts/debian13-root.sh; the run needs root):
#   VARQUELIN_TEST_SERVER_PORT=3073 nice -n 10 bench/bench-distribuicao.sh build --server \
#       --kind firebird4 --sizes 11000 --delays 1.15 --no-original
# (from a worktree whose ../shared is not the project's shared folder, also set
# VARQUELIN_LATENCY_PROXY=/path/to/shared/tools/latency-proxy.py)
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [DATA_DIR] [--server] [--sizes LIST]}" && pwd)
shift
dados=/tmp/varquelin-bench
servidor=
tamanhos="110 1100 11000"
atrasos="0.05 1.15"
original=1
esquemas=nosso
limite=
so_rapida=
while [ $# -gt 0 ]; do
    case "$1" in
    --server) servidor=1; shift ;;
    --sizes) tamanhos=$2; shift 2 ;;
    --delays) atrasos=$2; shift 2 ;;
    --no-original) original=; shift ;;
    --kind) export VARQUELIN_TEST_SERVER_KIND=$2; shift 2 ;;
    --schema) esquemas=$2; shift 2 ;;
    --timeout) limite=$2; shift 2 ;;
    --only-fast) so_rapida=1; original=; shift ;;
    *) dados=$1; shift ;;
    esac
done
mkdir -p "$dados"
exe="$build/bench_distribuicao"
[ -x "$exe" ] || { echo "build the target bench_distribuicao first" >&2; exit 2; }
proxy=${VARQUELIN_LATENCY_PROXY:-$fontes/../shared/tools/latency-proxy.py}
vezes=${VARQUELIN_BENCH_RUNS:-5}

for e in $esquemas; do
    case "$e" in nosso | outra) ;; *) echo "--schema: nosso or outra, not '$e'" >&2; exit 2 ;; esac
done
# The name of a generated database: N programs on schema $2.
nome() { [ "$2" = nosso ] && echo "large-$1.fdb" || echo "large-$2-$1.fdb"; }

gerar() {
    local programas=$1 arquivo
    arquivo="$dados/$(nome "$1" "$2")"
    if [ ! -f "$arquivo" ] || [ "$(date -r "$arquivo" +%F)" != "$(date +%F)" ]; then
        "$fontes/scripts/generate-large.sh" "$arquivo" --programs "$programas" --schema "$2" --no-count > /dev/null
    fi
}

mediana() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# medir BANCO MODE N: runs MODE N times, prints "rows statements median_ms median_peak_kib"; a run
# stopped by --timeout makes the time ">LIMIT000" and ends the cell's runs.
medir() {
    local banco=$1 modo=$2 n=$3 i linha ms=() picos=() linhas= comandos=
    if [ -n "$so_rapida" ] && [[ $modo != *-rapida ]]; then
        echo "- - - -"
        return
    fi
    for ((i = 0; i < n; i++)); do
        if ! linha=$(${limite:+timeout "$limite"} "$exe" "$banco" "$modo"); then
            echo "- - >${limite}000 -"
            return
        fi
        [ -n "${VARQUELIN_BENCH_LINES:-}" ] && echo "$(basename "$banco") $linha" >> "$VARQUELIN_BENCH_LINES"
        for campo in $linha; do
            case "$campo" in
            rows=*) linhas=${campo#*=} ;;
            statements=*) comandos=${campo#*=} ;;
            wall_ms=*) ms+=("${campo#*=}") ;;
            peak_kib=*) picos+=("${campo#*=}") ;;
            esac
        done
    done
    echo "$linhas $comandos $(printf '%s\n' "${ms[@]}" | mediana) $(printf '%s\n' "${picos[@]}" | mediana)"
}

tabela() {
    local prefixo=$1 vezes=$2
    printf '%-8s %-6s %8s | %9s %9s %9s | %9s %8s %5s | %10s %8s %5s %8s | %8s %9s %6s\n' programs schema rows \
        main_ms fast_ms main/fast run_ms run/main stmts fastrun_ms /fast stmts peak_MiB orig_ms orig/main stmts
    for programas in $tamanhos; do
        for esquema in $esquemas; do
            local banco
            banco=$($prefixo "$(nome "$programas" "$esquema")")
            # The first pass after generation or a restart is slower (first reads of fresh pages): not
            # measured. The lighter statement warms up so: the rules' statement then reads the same pages.
            ${limite:+timeout "$limite"} "$exe" "$banco" consulta-rapida > /dev/null || true
            read -r rows_r _ r rp < <(medir "$banco" consulta-rapida "$vezes")
            read -r rows_m _ m mp < <(medir "$banco" consulta "$vezes")
            read -r _ es e ep < <(medir "$banco" motor "$vezes")
            read -r rows_er ers er erp < <(medir "$banco" motor-rapida "$vezes")
            local os=0 o=0 op=0
            [ -n "$original" ] && read -r _ os o op < <(medir "$banco" original 1)
            [ "$rows_m" != - ] && [ "$rows_r" != - ] && [ "$rows_m" != "$rows_r" ] &&
                echo "row counts differ: $rows_m with the rules' statement, $rows_r with CONSULTA=RAPIDA" >&2
            awk -v p="$programas" -v esquema="$esquema" -v rows="${rows_r/#-/$rows_m}" -v m="$m" -v r="$r" -v e="$e" -v es="$es" \
                -v er="$er" -v ers="$ers" -v erp="$erp" -v o="$o" -v os="$os" -v com_original="$original" '
                function razao(a, b) { return (a ~ /^[->]/ || b ~ /^[->]/ || b == 0) ? "-" : sprintf("%.2f", a / b) }
                BEGIN {
                printf "%-8s %-6s %8s | %9s %9s %9s | %9s %8s %5s | %10s %8s %5s %8.1f |", p, esquema, rows, m, r,
                    razao(m, r), e, razao(e, m), es, er, razao(er, r), ers, erp / 1024
                if (com_original) printf " %8s %9s %6s\n", o, razao(o, m), os
                else printf " %8s %9s %6s\n", "-", "-", "-" }'
        done
    done
}

for programas in $tamanhos; do for e in $esquemas; do gerar "$programas" "$e"; done; done

if [ -z "$servidor" ]; then
    embutido() { echo "$dados/$1"; }
    echo "embedded engine (median of $vezes runs${original:+; the first design once})"
    tabela embutido "$vezes"
    exit 0
fi

# Server mode: the test server with copies of the databases it may serve, a proxy in front of it.
[ -f "$proxy" ] || { echo "no latency proxy at $proxy: set VARQUELIN_LATENCY_PROXY" >&2; exit 2; }
export VARQUELIN_TEST_SERVER_DIR=${VARQUELIN_TEST_SERVER_DIR:-$build/bench-server}
servidor_sh=$fontes/scripts/test-server.sh
ja_rodava=
"$servidor_sh" status > /dev/null 2>&1 && ja_rodava=1
pid_proxy=
parar() {
    [ -n "$pid_proxy" ] && kill "$pid_proxy" 2> /dev/null || true
    [ -n "$ja_rodava" ] || "$servidor_sh" stop > /dev/null 2>&1 || true
}
trap parar EXIT
eval "$("$servidor_sh" start 2> /dev/null)"
senha=$(head -n 1 "$VARQUELIN_TEST_SERVER_PASSWORD_FILE")
export VARQUELIN_BENCH_PASSWORD=$senha
porta_servidor=${VARQUELIN_TEST_SERVER#*/}

# The server's version, from its service manager ("LI-V4.0.5.3140 Firebird 4.0"), and the on-disk
# format major of the databases it makes: 12 for Firebird 3, 13 for Firebird 4 and 5.
versao_servidor=$(fbsvcmgr "$VARQUELIN_TEST_SERVER:service_mgr" -user SYSDBA -password "$senha" \
    info_server_version | sed -n 's/^Server version: *//p')
case "$versao_servidor" in
*-V3.*) ods_servidor=12 ;;
*-V[45].*) ods_servidor=13 ;;
*) echo "cannot tell the server's version: '$versao_servidor'" >&2; exit 1 ;;
esac

# The on-disk format (ODS major) of a file: the header page's version word, Firebird's flag bit off.
ods_do_arquivo() { echo $(($(od -An -tu2 -j18 -N2 "$1") & 0x7fff)); }

# A database the server can open: a copy when it reads the local engine's format, else a restore of
# its backup made through the server's own service manager (kept while newer than the generated file).
servir() {
    local origem="$dados/$1" copia="$VARQUELIN_TEST_SERVER_DATA/$1"
    local backup="$VARQUELIN_TEST_SERVER_DATA/${1%.fdb}.fbk"
    if [ "$(ods_do_arquivo "$origem")" = "$ods_servidor" ]; then
        cp "$origem" "$copia"
        chown --reference="$VARQUELIN_TEST_SERVER_DATA" "$copia" 2> /dev/null || true
        chmod 0660 "$copia"
        return
    fi
    [ -f "$copia" ] && [ "$copia" -nt "$origem" ] && return
    echo "restoring $(basename "$origem") through the server (its on-disk format differs from this engine's)"
    rm -f "$copia" "$backup"
    gbak -b -g -user SYSDBA "$origem" "$backup"
    chown --reference="$VARQUELIN_TEST_SERVER_DATA" "$backup" 2> /dev/null || true
    chmod 0660 "$backup"
    gbak -se "$VARQUELIN_TEST_SERVER:service_mgr" -user SYSDBA -password "$senha" -c "$backup" "$copia"
    rm -f "$backup"
}

for programas in $tamanhos; do for e in $esquemas; do servir "$(nome "$programas" "$e")"; done; done
porta_proxy=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
pela_rede() { echo "127.0.0.1/$porta_proxy:$VARQUELIN_TEST_SERVER_DATA/$1"; }
carga() { cut -d' ' -f1-3 /proc/loadavg; }

direto() { echo "$VARQUELIN_TEST_SERVER:$VARQUELIN_TEST_SERVER_DATA/$1"; }
for atraso in $atrasos; do
    if [ "$atraso" = 0 ]; then
        echo "server ${VARQUELIN_TEST_SERVER_KIND:-of this release} ($versao_servidor) on loopback, no proxy;" \
            "load average before: $(carga)"
        tabela direto "$vezes"
        echo "load average after: $(carga)"
        continue
    fi
    python3 "$proxy" "$porta_proxy" "$porta_servidor" "$atraso" &
    pid_proxy=$!
    rtt=$(python3 "$fontes/bench/rtt.py" "$proxy" "$atraso")
    echo "server ${VARQUELIN_TEST_SERVER_KIND:-of this release} ($versao_servidor) on loopback through latency-proxy.py,"
    echo "one-way $atraso ms: measured round trip $rtt ms; load average before: $(carga)"
    tabela pela_rede "$vezes"
    echo "load average after: $(carga)"
    kill "$pid_proxy"
    wait "$pid_proxy" 2> /dev/null || true
    pid_proxy=
done