#!/usr/bin/env bash
# The compatibility matrix: the pages that `varquelin --export` writes, for every client, database,
# character set and schema, compared with the expected pages in tests/matrix/esperado; prints the table.
#   scripts/matrix.sh                 every cell (needs root and the Debian 13 root)
#   scripts/matrix.sh --debian12      only the cells of the Debian 12 client
#   scripts/matrix.sh --make-expected writes tests/matrix/esperado again (see below)
#
# Clients: Debian 12's build (Firebird 3 client, Qt 6.4) from build/, and Debian 13's (Firebird 4
# client, Qt 6.8) built inside the Debian 13 root in a clean clone of HEAD ($VARQUELIN_CACHE/
# debian13-clone, shared with scripts/test-debian13.sh: reused when it holds HEAD's build).
# Databases: the client's own embedded engine (Engine12 / Engine13, each file made by that engine),
# and three servers on 127.0.0.1 started by scripts/test-server.sh: Debian 12's Firebird 3, the
# Debian 13 root's Firebird 4, and a Firebird 3 that knows only the legacy login and no wire
# encryption (as Firebird 2.5 does; it proves the old login, not an old engine). Ports
# $VARQUELIN_MATRIX_PORT (default 3062) and the next two.
# Character sets: NONE (Windows-1252 bytes), WIN1252 and UTF8.
# Data: the demo (db/demo.sql) on the demo schema with quantities in NUMERIC(15,3) and planned exit
# dates as TIMESTAMP (tests/matrix/esquema.sed), with accented program, product and sector codes
# (tests/matrix/codigos-latin.sed); a UTF8 database also holds codes outside Windows-1252
# (codigos-utf8.sed) and has pages of its own.
# Schemas: the demo schema above, and another factory's (db/outra-fabrica.sql) holding the same data
# through db/outra-fabrica.sed, so its pages are the same; its quantity column takes each of DOUBLE
# PRECISION, INTEGER, BIGINT and NUMERIC(18,4) in turn from cell to cell (the table names each cell's).
# Dates on the pages are compared as business days from the server's date (D+0 is today), since
# the demo is dated around the day it is loaded.
#
# The expected pages are the plain demo's (ASCII codes, INTEGER quantities, DATE exits: the stack
# this program was first built on) exported by Debian 12's build with its embedded engine from a
# WIN1252 database, with the same code substitutions made in the program column and the file names.
# --make-expected makes them so.
#
# Exit status 0 when every cell gives the expected pages. Work files in $VARQUELIN_MATRIX_DIR
# (default build/matrix); the servers are stopped on every way out.
set -euo pipefail
export LC_ALL=C.UTF-8
fontes=$(cd "$(dirname "$0")/.." && pwd)
cache=${VARQUELIN_CACHE:-/var/cache/varquelin}
trabalho=${VARQUELIN_MATRIX_DIR:-$fontes/build/matrix}
porta_base=${VARQUELIN_MATRIX_PORT:-3062}
clone=${VARQUELIN_MATRIX_CLONE:-$cache/debian13-clone}
esperado=$fontes/tests/matrix/esperado
modo=${1:-all}

falha() {
    echo "matrix: $*" >&2
    exit 1
}

conjuntos=(NONE WIN1252 UTF8)
bancos=(embedded firebird3 firebird4 legacy)
clientes=(12 13)
esquemas=(nosso outra)
tipos=(double integer bigint numeric)
[ "$modo" = --debian12 ] && clientes=(12)
case "$modo" in all | --debian12 | --make-expected) ;; *) falha "unknown option $modo" ;; esac
[ "$(id -u)" -eq 0 ] || falha "run as root (the servers and the Debian 13 root need it)"
[ -x "$fontes/build/varquelin" ] || falha "build Debian 12's program first: cmake --build build --target varquelin"

porta_de() {
    case "$1" in
    firebird3) echo "$porta_base" ;;
    firebird4) echo $((porta_base + 1)) ;;
    legacy) echo $((porta_base + 2)) ;;
    esac
}
chave_de() {
    case "$1" in
    firebird3) echo 1 ;;
    firebird4) echo 2 ;;
    legacy) echo 3 ;;
    *) echo -1 ;;
    esac
}
variante_de() { [ "$1" = UTF8 ] && echo utf8 || echo latin; }
indice() { # indice VALUE LIST...: the place of VALUE in LIST
    local v=$1 i=0
    shift
    for x in "$@"; do
        [ "$x" = "$v" ] && { echo "$i"; return; }
        i=$((i + 1))
    done
    falha "no $v in $*"
}
# The other schema's quantity type in cell CLIENT DATABASE SET: every database column and every
# character set row of a client meets all four between the two clients.
tipo_de() {
    echo "${tipos[$((($(indice "$2" "${bancos[@]}") + $(indice "$3" "${conjuntos[@]}") + 3 * $(indice "$1" "${clientes_todos[@]}")) % 4))]}"
}
clientes_todos=(12 13)
sql_do_tipo() {
    case "$1" in
    double) echo 'DOUBLE PRECISION' ;;
    integer) echo INTEGER ;;
    bigint) echo BIGINT ;;
    numeric) echo 'NUMERIC(18, 4)' ;;
    esac
}
# The database file of a cell, without its folder.
arquivo_de() { # arquivo_de CLIENT DATABASE SET SCHEMA
    if [ "$4" = nosso ]; then
        echo "$3.fdb"
    else
        echo "outra-$3-$(tipo_de "$1" "$2" "$3").fdb"
    fi
}

servidor() { # servidor KIND ARGS...
    local tipo=$1
    shift
    VARQUELIN_TEST_SERVER_KIND=$tipo VARQUELIN_TEST_SERVER_PORT=$(porta_de "$tipo") \
        VARQUELIN_TEST_SERVER_DIR=$trabalho/servidores/$tipo "$fontes/scripts/test-server.sh" "$@"
}

# Settings of one cell: the demo's, on database $1 with password entry $2.
ini() {
    "$fontes/scripts/demo-db.sh" --settings "$1" "$2"
}

# The program with its client library and the servers' passwords beside it.
instalar_programa() { # instalar_programa FROM_BUILD TO_FOLDER
    rm -rf "$2"
    mkdir -p "$2"
    cp "$1/varquelin" "$1/libfbclient.so.2" "$2/"
    (
        umask 077
        local tipo
        for tipo in firebird3 firebird4 legacy; do
            echo "$(chave_de "$tipo")=$(head -n 1 "$(servidor "$tipo" env | sed -n 's/^export VARQUELIN_TEST_SERVER_PASSWORD_FILE=//p')")"
        done > "$2/Varquelin.senhas"
    )
}

# A sed script that writes every date of the coming and past weeks as business days from today,
# counted as the demo counts them (db/demo.sql, DEMO_DIA_UTIL).
datas_relativas() {
    local hoje i d n=0
    hoje=$(date +%F)
    echo "s#$(date -d "$hoje" +%d/%m/%Y)#D+0#g"
    for ((i = 1; i <= 90; i++)); do
        d=$(date -d "$hoje + $i day" +%F)
        [ "$(date -d "$d" +%u)" -le 5 ] || continue
        n=$((n + 1))
        echo "s#$(date -d "$d" +%d/%m/%Y)#D+$n#g"
    done
    n=0
    for ((i = 1; i <= 90; i++)); do
        d=$(date -d "$hoje - $i day" +%F)
        [ "$(date -d "$d" +%u)" -le 5 ] || continue
        n=$((n + 1))
        echo "s#$(date -d "$d" +%d/%m/%Y)#D-$n#g"
    done
}

normalizar() { # normalizar EXPORT_DIR OUT_DIR
    rm -rf "$2"
    mkdir -p "$2"
    local f
    for f in "$1"/*.csv; do
        [ -e "$f" ] || continue
        # The summary is summed from these pages (the demo's settings turn it on): the pages are compared.
        [ "$(basename "$f")" = 00-RESUMO.csv ] && continue
        sed -f "$trabalho/datas.sed" "$f" > "$2/$(basename "$f")"
    done
}

preparar_dados() {
    mkdir -p "$trabalho/dados"
    sed -f "$fontes/tests/matrix/esquema.sed" "$fontes/db/schema.sql" > "$trabalho/dados/esquema.sql"
    grep -q 'NUMERIC(15, 3)' "$trabalho/dados/esquema.sql" || falha "tests/matrix/esquema.sed no longer fits db/schema.sql"
    local v
    for v in latin utf8; do
        sed -f "$fontes/tests/matrix/codigos-$v.sed" "$fontes/db/demo.sql" > "$trabalho/dados/demo-$v.sql"
    done
    datas_relativas > "$trabalho/datas.sed"
}

# The options of create-db.sh (and of test-server.sh createdb) and the scripts, from folder $2, that
# make a database file named by arquivo_de: into the arrays opcoes and scripts.
opcoes=()
scripts=()
opcoes_de() { # opcoes_de FILE_NAME FOLDER
    local nome=${1%.fdb} cs
    case "$nome" in
    outra-*)
        cs=${nome#outra-}
        cs=${cs%-*}
        opcoes=(--charset "$cs" --schema outra --quantity-type "$(sql_do_tipo "${nome##*-}")")
        scripts=("$2/demo-$(variante_de "$cs").sql")
        ;;
    *)
        opcoes=(--charset "$nome" --no-schema)
        scripts=("$2/esquema.sql" "$2/demo-$(variante_de "$nome").sql")
        ;;
    esac
}

# The expected pages from the plain demo on Debian 12's embedded engine (see the head of this file).
fazer_esperado() {
    local pasta=$trabalho/referencia
    rm -rf "$pasta"
    mkdir -p "$pasta"
    "$fontes/scripts/create-db.sh" "$pasta/demo.fdb" "$fontes/db/demo.sql" > /dev/null
    cp "$fontes/build/varquelin" "$fontes/build/libfbclient.so.2" "$pasta/"
    ini "$pasta/demo.fdb" -1 > "$pasta/Varquelin.ini"
    "$pasta/varquelin" --config "$pasta/Varquelin.ini" --export "$pasta/saida" 2> "$pasta/export.log" ||
        falha "the reference export failed: $(tail -5 "$pasta/export.log")"
    normalizar "$pasta/saida" "$pasta/normal"
    local v f nome programa
    for v in latin utf8; do
        rm -rf "${esperado:?}/$v"
        mkdir -p "$esperado/$v"
        for f in "$pasta/normal"/*.csv; do
            nome=$(basename "$f")
            programa='s/^\([^;]*\);5114;/\1;PGÃ14;/'
            if [ "$v" = latin ]; then
                nome=${nome/#08-08./08-ÉX8.}
            else
                nome=${nome/#07-07./07-É7.}
                nome=${nome/#08-08./08-ŁX8.}
                programa="$programa;s/^\\([^;]*\\);5115;/\\1;PŁ15;/"
            fi
            sed "$programa" "$f" > "$esperado/$v/$nome"
        done
    done
    echo "matrix: expected pages written to $esperado"
}

# Debian 13's program: the clone of HEAD that scripts/test-debian13.sh made, or a new one.
programa_debian13() {
    local commit
    commit=$(git -C "$fontes" rev-parse HEAD)
    if [ -x "$clone/build/varquelin" ] && [ "$(git -C "$clone" rev-parse HEAD 2> /dev/null)" = "$commit" ]; then
        return 0
    fi
    echo "matrix: building Debian 13's program in $clone"
    rm -rf "$clone"
    git clone -q --no-checkout "$fontes" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    "$fontes/scripts/debian13-root.sh" run "$clone" bash -c 'scripts/install-deps.sh &&
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null &&
        cmake --build build --target varquelin' > "$trabalho/build-debian13.log" 2>&1 ||
        falha "Debian 13's build failed: $(tail -20 "$trabalho/build-debian13.log")"
}

# The database files of every cell of database $1 (a server's are shared by the clients).
arquivos_do_banco() {
    local cliente cs esquema
    for cliente in "${clientes[@]}"; do
        [ "$1" = embedded ] && [ "$cliente" != "$2" ] && continue
        for cs in "${conjuntos[@]}"; do
            for esquema in "${esquemas[@]}"; do
                arquivo_de "$cliente" "$1" "$cs" "$esquema"
            done
        done
    done | sort -u
}

criar_bancos() {
    local tipo dados saida nome
    for tipo in firebird3 firebird4 legacy; do
        saida=$(servidor "$tipo" start 2>&1) || falha "the $tipo server did not start: $saida"
        dados=$(servidor "$tipo" env | sed -n 's/^export VARQUELIN_TEST_SERVER_DATA=//p')
        for nome in $(arquivos_do_banco "$tipo"); do
            opcoes_de "$nome" "$trabalho/dados"
            servidor "$tipo" createdb "$dados/matriz-$nome" "${opcoes[@]}" "${scripts[@]}" > /dev/null
        done
    done
    for nome in $(arquivos_do_banco embedded 12); do
        opcoes_de "$nome" "$trabalho/dados"
        "$fontes/scripts/create-db.sh" "${opcoes[@]}" "$trabalho/embutido12/$nome" "${scripts[@]}" > /dev/null
    done
}

# The settings of every cell of client $1 into folder $2, as seen from where that client runs ($3:
# the folder of the work files there).
escrever_celulas() {
    local cliente=$1 pasta=$2 la=$3 banco cs esquema caminho dados nome
    for banco in "${bancos[@]}"; do
        for cs in "${conjuntos[@]}"; do
            for esquema in "${esquemas[@]}"; do
                nome=$(arquivo_de "$cliente" "$banco" "$cs" "$esquema")
                if [ "$banco" = embedded ]; then
                    caminho=$la/embutido$cliente/$nome
                else
                    dados=$(servidor "$banco" env | sed -n 's/^export VARQUELIN_TEST_SERVER_DATA=//p')
                    caminho=127.0.0.1/$(porta_de "$banco"):$dados/matriz-$nome
                fi
                ini "$caminho" "$(chave_de "$banco")" > "$pasta/$banco-$cs-$esquema.ini"
            done
        done
    done
}

# Runs every cell's export of one client: in FOLDER, for each NAME.ini, NAME/ (pages), NAME.log and
# NAME.status. Runs where that client runs (here or inside the Debian 13 root).
# shellcheck disable=SC2016
exportar='
    pasta=$1
    for ini in "$pasta"/*.ini; do
        nome=${ini%.ini}
        rm -rf "$nome"
        "$pasta/bin/varquelin" --config "$ini" --export "$nome" > "$nome.log" 2>&1
        echo $? > "$nome.status"
    done'

resultado=()
declare -A celula
avaliar() { # avaliar CLIENT FOLDER
    local cliente=$1 pasta=$2 banco cs esquema nome variante chave rotulo
    for banco in "${bancos[@]}"; do
        for cs in "${conjuntos[@]}"; do
            for esquema in "${esquemas[@]}"; do
                nome=$pasta/$banco-$cs-$esquema
                variante=$(variante_de "$cs")
                chave=$cliente-$banco-$cs-$esquema
                rotulo="Debian $cliente, $banco, $cs, $esquema"
                [ "$esquema" = nosso ] || rotulo="$rotulo ($(sql_do_tipo "$(tipo_de "$cliente" "$banco" "$cs")"))"
                if [ "$(cat "$nome.status" 2> /dev/null)" != 0 ]; then
                    celula[$chave]=FAIL
                    resultado+=("$rotulo: export failed: $(grep -Ev '^[0-9-]+ [0-9:.]+ ' "$nome.log" | tail -2 | tr '\n' ' ')")
                    continue
                fi
                normalizar "$nome" "$nome.normal"
                if diff -r "$esperado/$variante" "$nome.normal" > "$nome.diff" 2>&1; then
                    celula[$chave]=ok
                else
                    celula[$chave]=FAIL
                    resultado+=("$rotulo: pages differ ($nome.diff): $(grep -c '^<' "$nome.diff") lines expected, $(grep -c '^>' "$nome.diff") got; first: $(grep '^[<>]' "$nome.diff" | head -2 | tr '\n' ' ')")
                fi
            done
        done
    done
}

# One row per client, character set and schema; the other schema's cells name their quantity type.
tabela() {
    local cliente cs banco esquema rotulo texto
    printf '%-30s %-8s %-6s' "client" "charset" "schema"
    printf ' %-15s' "${bancos[@]}"
    echo
    for cliente in "${clientes[@]}"; do
        [ "$cliente" = 12 ] && rotulo="Debian 12 (Firebird 3 client)" || rotulo="Debian 13 (Firebird 4 client)"
        for cs in "${conjuntos[@]}"; do
            for esquema in "${esquemas[@]}"; do
                printf '%-30s %-8s %-6s' "$rotulo" "$cs" "$esquema"
                for banco in "${bancos[@]}"; do
                    texto=${celula[$cliente-$banco-$cs-$esquema]:-?}
                    [ "$esquema" = nosso ] || texto="$texto $(tipo_de "$cliente" "$banco" "$cs")"
                    printf ' %-15s' "$texto"
                done
                echo
            done
        done
    done
    echo "nosso: db/schema.sql (NUMERIC(15,3) quantities, TIMESTAMP planned exits); outra: db/outra-fabrica.sql," \
        "its quantity type named in the cell"
}

parar_servidores() {
    local tipo
    for tipo in firebird3 firebird4 legacy; do
        servidor "$tipo" stop > /dev/null 2>&1 || true
    done
}

mkdir -p "$trabalho"
preparar_dados
if [ "$modo" = --make-expected ]; then
    fazer_esperado
    exit 0
fi
trap parar_servidores EXIT
for c in "${clientes[@]}"; do [ "$c" = 13 ] && programa_debian13; done
rm -rf "$trabalho/embutido12" "$trabalho/celulas12"
mkdir -p "$trabalho/embutido12" "$trabalho/celulas12"
criar_bancos

instalar_programa "$fontes/build" "$trabalho/celulas12/bin"
escrever_celulas 12 "$trabalho/celulas12" "$trabalho"
bash -c "$exportar" bash "$trabalho/celulas12"
avaliar 12 "$trabalho/celulas12"

if [ "${#clientes[@]}" -gt 1 ]; then
    # Inside the root the clone is /src: its matrix/ folder holds that client's files.
    dentro=$clone/matrix
    rm -rf "$dentro"
    mkdir -p "$dentro/embutido13" "$dentro/celulas13"
    cp "$trabalho/dados"/*.sql "$dentro/"
    for nome in $(arquivos_do_banco embedded 13); do
        opcoes_de "$nome" matrix
        printf '%q ' scripts/create-db.sh "${opcoes[@]}" "matrix/embutido13/$nome" "${scripts[@]}"
        echo '> /dev/null'
    done > "$dentro/criar.sh"
    "$fontes/scripts/debian13-root.sh" run "$clone" bash -e matrix/criar.sh ||
        falha "could not create Debian 13's embedded databases"
    instalar_programa "$clone/build" "$dentro/celulas13/bin"
    escrever_celulas 13 "$dentro/celulas13" /src/matrix
    "$fontes/scripts/debian13-root.sh" run "$clone" bash -c "$exportar" bash /src/matrix/celulas13
    avaliar 13 "$dentro/celulas13"
fi

tabela
if [ ${#resultado[@]} -gt 0 ]; then
    echo
    printf '%s\n' "${resultado[@]}"
    exit 1
fi
