#!/usr/bin/env bash
# Generates a large factory database of the demo's shape, for benchmarks.
#
#   scripts/generate-large.sh FILE [options]
#
#   --programs N     production programs (default 100)
#   --sectors N      sectors (default 8, at most 999)
#   --products N     products (default 60); about 5% consume no sole, 30% have their own route
#   --soles N        sole materials in group 05 (default 12)
#   --items N        order items (= production tickets) per program (default 4)
#   --sizes N        sizes in each item's grid, 1 to 14 (default 8)
#   --days N         programs are spread over N business days before and after today (default 10)
#   --samples PCT    percentage of programs made of sample orders, type AM (default 5)
#   --no-count       skip counting the rows of the main statement after loading
#   --schema outra   another factory's schema (db/outra-fabrica.sql, no secondary indexes): the same
#                    rows, written through db/outra-fabrica.sed (default nosso: db/schema.sql)
#   --quantity-type T  with --schema outra, the ordered quantities' type (as scripts/create-db.sh)
#
# Dates are business days around the day of generation, like db/demo.sql, so the settings that fit are
# NUM_DIAS_ANTES_DATABASE=5, NUM_DIAS_APOS_DATABASE=5, GRUPO_MPRIMA=05, sample types AM,AMO.
# A sector's planned exit lies 3 business days before to 1 after its program's assembly day. Work planned
# before today is recorded as done for about 70% of the tickets, later work for about 5%.
#
# After loading, the script runs the dashboard's pending-production statement (window of 5 business days
# before and after today, sample orders left out, no sector filter) and prints its row count.
# Measured with Firebird 3.0.11 embedded, other options at their defaults (row count; load time with
# forced writes / with asynchronous writes; file size; time of the counting pass):
#   --programs 110     1,006 rows    (load  6 s /  3 s, 2.7 MB;  count  1 s)
#   --programs 1100    10,300 rows   (load 11 s /  4 s, 7.3 MB;  count  4-6 s)
#   --programs 11000   102,784 rows  (load 26 s /  9 s, 52 MB;   count 18-28 s)
# The count is proportional to programs × items × sectors ÷ (2 × days + 1); the rows fall on the business
# days of the window, so it varies a few percent with the weekday of generation.
set -euo pipefail
# isql-fb reads its input through the locale: under C or POSIX it drops the accented letters of the
# UTF-8 scripts ("COSTURA MÃO" would be stored as "COSTURA MO").
export LC_ALL=C.UTF-8
fontes=$(cd "$(dirname "$0")/.." && pwd)

uso() {
    awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2
    exit 2
}

[ $# -ge 1 ] || uso
arquivo=$1
shift
case "$arquivo" in -*) uso ;; esac
programas=100 setores=8 produtos=60 solados=12 itens=4 tamanhos=8 dias=10 amostras=5 contar=1
esquema=nosso tipo_quantidade=
while [ $# -gt 0 ]; do
    case "$1" in
    --programs) programas=$2; shift 2 ;;
    --sectors) setores=$2; shift 2 ;;
    --products) produtos=$2; shift 2 ;;
    --soles) solados=$2; shift 2 ;;
    --items) itens=$2; shift 2 ;;
    --sizes) tamanhos=$2; shift 2 ;;
    --days) dias=$2; shift 2 ;;
    --samples) amostras=$2; shift 2 ;;
    --no-count) contar=; shift ;;
    --schema) esquema=$2; shift 2 ;;
    --quantity-type) tipo_quantidade=$2; shift 2 ;;
    *) uso ;;
    esac
done
# faixa OPTION VALUE MIN MAX: the value must be a whole number within the bounds.
faixa() {
    if ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -lt "$3" ] || [ "$2" -gt "$4" ]; then
        echo "$1: a whole number from $3 to $4, not '$2'" >&2
        exit 2
    fi
}
faixa --programs "$programas" 1 99999
faixa --sectors "$setores" 1 999
faixa --products "$produtos" 1 999999
faixa --soles "$solados" 1 9999
faixa --items "$itens" 1 999
faixa --sizes "$tamanhos" 1 14
faixa --days "$dias" 0 200
faixa --samples "$amostras" 0 100
# shellcheck source=scripts/schema-lib.sh
. "$fontes/scripts/schema-lib.sh"
esquema_opcao "$esquema" "$tipo_quantidade" || exit 2
case "$arquivo" in /*) ;; *) arquivo=$(pwd)/$arquivo ;; esac

gerador=$(mktemp --suffix=.sql)
trap 'rm -f "$gerador"' EXIT

# Everything is made by loops on the server; the hash H spreads choices without a random generator,
# so the same arguments on the same day give the same data.
cat > "$gerador" << EOF
SET TERM ^ ;

INSERT INTO CONFIG (ID_CONFIG, EMPRESA) VALUES (1, 'CALÇADOS GRANDE ESCALA S.A.')^
INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM,AMO')^

EXECUTE BLOCK AS
    DECLARE VARIABLE I INTEGER;
    DECLARE VARIABLE COD VARCHAR(10);
BEGIN
    I = 1;
    WHILE (I <= $setores) DO
    BEGIN
        INSERT INTO SETOR (COD_SE, NOME_SE)
        VALUES (LPAD(:I, IIF($setores > 99, 3, 2), '0'),
                DECODE(MOD(:I - 1, 8), 0, 'CORTE', 1, 'COSTURA MÃO', 2, 'PESPONTO', 3, 'PALMILHARIA',
                       4, 'PRÉ-FABRICADO', 5, 'MONTAGEM', 6, 'ACABAMENTO', 'EXPEDIÇÃO')
                || IIF(:I > 8, ' ' || ((:I - 1) / 8 + 1), ''));
        I = I + 1;
    END
    I = 1;
    WHILE (I <= $solados) DO
    BEGIN
        COD = 'S' || LPAD(:I, 5, '0');
        INSERT INTO MPRIMA (COD_MP, DESC_MP, DESC_ABREVIADA_MP, GRUPO_MP, SUBGRUPO_MP)
        VALUES (:COD, 'SOLADO ' || :COD,
                DECODE(MOD(:I - 1, 6), 0, 'PVC', 1, 'TR', 2, 'EVA', 3, 'BORRACHA', 4, 'PU', 'COURO') || ' '
                || DECODE(MOD((:I - 1) / 6, 5), 0, 'PRETO', 1, 'CAFÉ', 2, 'BRANCO', 3, 'NATURAL', 'AÇÃO')
                || IIF(:I > 30, ' ' || :I, ''),
                '05', '05' || LPAD(MOD(:I - 1, 6) + 1, 2, '0'));
        I = I + 1;
    END
    INSERT INTO MPRIMA VALUES ('C00001', 'VAQUETA PRETA', 'VAQUETA PRETA', '01', '0101');
    INSERT INTO MPRIMA VALUES ('L00001', 'LINHA NYLON 40 PRETA', 'LINHA PRETA', '02', '0201');
END^

/* Products: every one consumes leather and thread; all but about 5% one sole; about 30% have a route
   of their own in PRODUTO_SETOR (two sectors out of three). */
EXECUTE BLOCK AS
    DECLARE VARIABLE I INTEGER;
    DECLARE VARIABLE S INTEGER;
    DECLARE VARIABLE PROD VARCHAR(8);
BEGIN
    I = 1;
    WHILE (I <= $produtos) DO
    BEGIN
        PROD = 'R' || LPAD(:I, 6, '0');
        INSERT INTO PRODUTO_MPRIMA VALUES (:PROD, 'C00001', 0.15);
        INSERT INTO PRODUTO_MPRIMA VALUES (:PROD, 'L00001', 20);
        IF (MOD(:I * 7919, 100) >= 5) THEN
            INSERT INTO PRODUTO_MPRIMA VALUES (:PROD, 'S' || LPAD(MOD(:I * 31, $solados) + 1, 5, '0'), 1);
        IF (MOD(:I * 104729, 100) < 30) THEN
        BEGIN
            S = 1;
            WHILE (S <= $setores) DO
            BEGIN
                IF (MOD(:S + :I, 3) <> 0) THEN
                    INSERT INTO PRODUTO_SETOR VALUES (:PROD, LPAD(:S, IIF($setores > 99, 3, 2), '0'));
                S = S + 1;
            END
        END
        I = I + 1;
    END
END^

/* Programs: one order each, its items, their size grids, the planned exit per sector, and the
   recorded exits. */
EXECUTE BLOCK AS
    DECLARE VARIABLE P INTEGER;
    DECLARE VARIABLE K INTEGER;
    DECLARE VARIABLE S INTEGER;
    DECLARE VARIABLE T INTEGER;
    DECLARE VARIABLE H INTEGER;
    DECLARE VARIABLE DIA INTEGER;
    DECLARE VARIABLE PROG VARCHAR(6);
    DECLARE VARIABLE SETOR CHAR(4);
    DECLARE VARIABLE PREVISTO DATE;
    DECLARE VARIABLE HOJE DATE;

    /* Today moved by N business days (Monday to Friday). */
    DECLARE FUNCTION DIA_UTIL (N INTEGER) RETURNS DATE
    AS
        DECLARE VARIABLE D DATE;
        DECLARE VARIABLE CONTADOS INTEGER = 0;
    BEGIN
        D = CURRENT_DATE;
        WHILE (CONTADOS < ABS(N)) DO
        BEGIN
            D = D + SIGN(N);
            IF (EXTRACT(WEEKDAY FROM D) BETWEEN 1 AND 5) THEN
                CONTADOS = CONTADOS + 1;
        END
        RETURN D;
    END
BEGIN
    HOJE = CURRENT_DATE;
    P = 1;
    WHILE (P <= $programas) DO
    BEGIN
        PROG = 'P' || LPAD(:P, 5, '0');
        DIA = MOD(:P * 7877, 2 * $dias + 1) - $dias;
        INSERT INTO PEDVENDA (NUM_PV, TIPO_PV, DATA_PV, CLIENTE_PV)
        VALUES (:P, IIF(MOD(:P * 6151, 100) < $amostras, 'AM', 'VEN'), :HOJE - 30, 'CLIENTE ' || MOD(:P, 97));
        K = 1;
        WHILE (K <= $itens) DO
        BEGIN
            INSERT INTO ITENSPV (PEDIDO_IT, ITEM_IT, PROG_IT, FICHA_IT, PROD_IT, PADRON_IT)
            VALUES (:P, :K, :PROG, :P || '-' || :K, 'R' || LPAD(MOD(:P * 13 + :K * 101, $produtos) + 1, 6, '0'),
                    DECODE(MOD(:K, 4), 0, 'PRETO', 1, 'CAFE', 2, 'BRANCO', 'NUDE'));
            T = 0;
            WHILE (T < $tamanhos) DO
            BEGIN
                INSERT INTO ITENSPVGRADE (PEDIDO_IT, ITEM_IT, TAMANHO_IT, QTPED_IT)
                VALUES (:P, :K, 33 + :T, 2 + MOD(:P * 17 + :K * 29 + :T * 37, 40));
                T = T + 1;
            END
            K = K + 1;
        END
        S = 1;
        WHILE (S <= $setores) DO
        BEGIN
            SETOR = LPAD(:S, IIF($setores > 99, 3, 2), '0');
            PREVISTO = DIA_UTIL(:DIA + (:S - 1) * 5 / $setores - 3);
            INSERT INTO PRODUCAO_SETOR_PREV (PROG_PS, SETOR_PS, DTSAIDA_PS) VALUES (:PROG, :SETOR, :PREVISTO);
            K = 1;
            WHILE (K <= $itens) DO
            BEGIN
                H = MOD(:P * 193 + :K * 389 + :S * 769, 100);
                IF ((:PREVISTO < :HOJE AND :H < 70) OR (:PREVISTO >= :HOJE AND :H < 5)) THEN
                    INSERT INTO PRODUCAO_SETOR (PROG_PS, FICHA_PS, SETOR_PS, DTSAIDA_PS)
                    VALUES (:PROG, :P || '-' || :K, :SETOR, CAST(:PREVISTO AS TIMESTAMP) + 0.7);
                K = K + 1;
            END
            S = S + 1;
        END
        P = P + 1;
    END
END^

SET TERM ; ^
COMMIT;
EOF
# The other schema has no secondary indexes.
if [ "$esquema" = nosso ]; then
    cat >> "$gerador" << 'EOF'
SET STATISTICS INDEX IX_PSPREV_DTSAIDA;
SET STATISTICS INDEX IX_ITENSPV_PROG;
SET STATISTICS INDEX IX_PRODSETOR_PROG;
COMMIT;
EOF
fi

inicio=$(date +%s.%N)
# An INSERT without its column list would put values in the other schema's columns by its own order.
if [ "$esquema" = outra ] && dados_texto outra "$gerador" | grep -Eiq 'INSERT INTO [A-Z_]+ (VALUES|SELECT)'; then
    echo "db/outra-fabrica.sed leaves an INSERT without its columns:" \
        "$(dados_texto outra "$gerador" | grep -Eio 'INSERT INTO [A-Z_]+ (VALUES|SELECT)' | head -1)" >&2
    exit 1
fi
"$fontes/scripts/create-db.sh" --schema "$esquema" ${tipo_quantidade:+--quantity-type "$tipo_quantidade"} \
    "$arquivo" "$gerador"
fim=$(date +%s.%N)
awk -v a="$inicio" -v b="$fim" -v f="$arquivo" 'BEGIN { printf "loaded %s in %.1f s\n", f, b - a }'

[ -n "$contar" ] || exit 0

# The dashboard's statement, with the window and the sample types as the default settings give them.
inicio=$(date +%s.%N)
isql-fb -q -ch UTF8 -user SYSDBA "$arquivo" << 'EOF'
SET TERM ^ ;
EXECUTE BLOCK RETURNS (LINHAS_CONSULTA BIGINT, PARES BIGINT, DATA_INICIAL DATE, DATA_FINAL DATE)
AS
    DECLARE FUNCTION DIA_UTIL (N INTEGER) RETURNS DATE
    AS
        DECLARE VARIABLE D DATE;
        DECLARE VARIABLE CONTADOS INTEGER = 0;
    BEGIN
        D = CURRENT_DATE;
        WHILE (CONTADOS < ABS(N)) DO
        BEGIN
            D = D + SIGN(N);
            IF (EXTRACT(WEEKDAY FROM D) BETWEEN 1 AND 5) THEN
                CONTADOS = CONTADOS + 1;
        END
        RETURN D;
    END
BEGIN
    DATA_INICIAL = DIA_UTIL(-5);
    DATA_FINAL = DIA_UTIL(5);
    SELECT COUNT(*), SUM(QTDE) FROM (
        SELECT i.* FROM (
        select I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, sum(G.QTPED_IT) QTDE, S.COD_SE SETOR, S.NOME_SE DESC_SETOR,
        (select FIRST 1 PD.dtsaida_ps FROM PRODUCAO_SETOR PD WHERE PD.prog_ps = I.prog_it AND PD.ficha_ps = I.ficha_it AND PD.setor_ps = PS.setor_ps) DATA_BAIXA
        from PRODUCAO_SETOR_PREV PS
        inner join SETOR S on PS.SETOR_PS = S.COD_SE
        inner join ITENSPV I on I.PROG_IT = PS.PROG_PS
        inner join PEDVENDA P on P.NUM_PV = I.PEDIDO_IT
        inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT
        where PS.DTSAIDA_PS >= CAST(:DATA_INICIAL AS TIMESTAMP) and  PS.DTSAIDA_PS <= CAST(:DATA_FINAL AS TIMESTAMP) and
              (((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) > 0 and
              (select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT and PS2.CODIGO_SETOR_PS = S.COD_SE) > 0)
              or ((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) = 0))
        AND P.TIPO_PV NOT IN ('AM', 'AMO')
        group by I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, PS.SETOR_PS, S.COD_SE, S.NOME_SE
        ) I
        where (((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) > 0 and
        (select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT and PS2.CODIGO_SETOR_PS = I.SETOR) > 0)
        or ((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) = 0))
        AND I.DATA_BAIXA IS NULL
    ) INTO :LINHAS_CONSULTA, :PARES;
    SUSPEND;
END^
SET TERM ; ^
EOF
fim=$(date +%s.%N)
awk -v a="$inicio" -v b="$fim" 'BEGIN { printf "counted in %.1f s (embedded, one pass)\n", b - a }'
