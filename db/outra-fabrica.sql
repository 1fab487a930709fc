/* Another factory's order and production database, written the way a different order system would
   write it: only the tables, columns and procedure that the dashboard's statements name are shared
   with db/schema.sql, and nothing else is. Codes are wider than the pages' widths and mix CHAR and
   VARCHAR; planned exit dates are TIMESTAMPs with times of day, recorded exits DATEs; quantities are
   DOUBLE PRECISION (scripts/create-db.sh --quantity-type swaps in INTEGER, BIGINT or NUMERIC(18,4));
   SETOR is a view; the consumption procedure reads a table of its own name through an inline
   EXECUTE STATEMENT; extra columns stand in other orders; there are no secondary indexes.
   Run after CREATE DATABASE ... DEFAULT CHARACTER SET ... (dialect 3), e.g. by
   scripts/create-db.sh --schema outra. */

SET AUTODDL ON;

CREATE TABLE CONFIG (
    EMPRESA      VARCHAR(120),
    CNPJ         CHAR(18),
    ID_CONFIG    BIGINT NOT NULL PRIMARY KEY,
    VERSAO_BANCO INTEGER DEFAULT 7
);

/* The sectors live in a register of their own; SETOR is the view the order system's reports read. */
CREATE TABLE CAD_SETOR (
    ID_SETOR  INTEGER,
    DESCRICAO VARCHAR(80) CHARACTER SET ISO8859_1,
    CODIGO    VARCHAR(16) NOT NULL PRIMARY KEY,
    ATIVO     CHAR(1) DEFAULT 'S' NOT NULL,
    TURNO     SMALLINT DEFAULT 1
);
CREATE VIEW SETOR (NOME_SE, COD_SE) AS
    SELECT DESCRICAO, CODIGO FROM CAD_SETOR WHERE ATIVO = 'S';

CREATE TABLE PEDVENDA (
    CLIENTE_PV  VARCHAR(80),
    TIPO_PV     VARCHAR(5),
    OBS_PV      VARCHAR(400),
    NUM_PV      BIGINT NOT NULL PRIMARY KEY,
    DATA_PV     TIMESTAMP
);

CREATE TABLE ITENSPV (
    ITEM_IT     INTEGER NOT NULL,
    PROD_IT     VARCHAR(20),
    PRECO_IT    NUMERIC(18, 2),
    PROG_IT     CHAR(12),
    PEDIDO_IT   BIGINT NOT NULL,
    PADRON_IT   CHAR(14),
    FICHA_IT    VARCHAR(18),
    CONSTRAINT PK_ITENSPV PRIMARY KEY (PEDIDO_IT, ITEM_IT)
);

CREATE TABLE ITENSPVGRADE (
    QTPED_IT   DOUBLE PRECISION,
    TAMANHO_IT VARCHAR(4) NOT NULL,
    ITEM_IT    INTEGER NOT NULL,
    QTPROD_IT  INTEGER DEFAULT 0,
    PEDIDO_IT  BIGINT NOT NULL,
    CONSTRAINT PK_ITENSPVGRADE PRIMARY KEY (PEDIDO_IT, ITEM_IT, TAMANHO_IT)
);

/* Planned production of a program in a sector, with the hour it is due. */
CREATE TABLE PRODUCAO_SETOR_PREV (
    DTSAIDA_PS TIMESTAMP,
    OBS_PS     VARCHAR(200),
    SETOR_PS   CHAR(16) NOT NULL,
    PROG_PS    VARCHAR(12) NOT NULL,
    CONSTRAINT PK_PRODUCAO_SETOR_PREV PRIMARY KEY (SETOR_PS, PROG_PS)
);

/* Recorded production: the day a ticket of a program left the sector. No key: the floor may book twice. */
CREATE TABLE PRODUCAO_SETOR (
    ID_PS      BIGINT,
    SETOR_PS   VARCHAR(16) NOT NULL,
    DTSAIDA_PS DATE,
    FICHA_PS   CHAR(18) NOT NULL,
    PROG_PS    CHAR(12) NOT NULL,
    OPERADOR   VARCHAR(30)
);

CREATE TABLE PRODUTO_SETOR (
    CODIGO_SETOR_PS   VARCHAR(16) NOT NULL,
    ORDEM_PS          SMALLINT,
    CODIGO_PRODUTO_PS CHAR(20) NOT NULL,
    CONSTRAINT PK_PRODUTO_SETOR PRIMARY KEY (CODIGO_SETOR_PS, CODIGO_PRODUTO_PS)
);

CREATE TABLE PARAM (
    PARAM_PA  VARCHAR(60) NOT NULL,
    DESCR_PA  VARCHAR(200),
    VALOR_PA  VARCHAR(1000),
    GRUPO_PA  VARCHAR(60) NOT NULL,
    CONSTRAINT PK_PARAM PRIMARY KEY (GRUPO_PA, PARAM_PA)
);

CREATE TABLE MPRIMA (
    SUBGRUPO_MP       CHAR(8),
    UNIDADE_MP        CHAR(3),
    DESC_ABREVIADA_MP VARCHAR(120),
    COD_MP            CHAR(15) NOT NULL PRIMARY KEY,
    GRUPO_MP          VARCHAR(8),
    DESC_MP           VARCHAR(200)
);

/* The technical sheet: what one pair of a product consumes, line by line. */
CREATE TABLE FICHA_TECNICA (
    ID_FT       BIGINT,
    COD_MATERIAL CHAR(15) NOT NULL,
    QTD_CONSUMO DOUBLE PRECISION,
    COD_PRODUTO VARCHAR(20) NOT NULL,
    FASE        SMALLINT
);

SET TERM ^ ;

/* The materials of the products that FILTRO selects; FILTRO speaks of prod_ftp, the name the order
   system's reports give the product. SOMAR = 'S' sums per material. */
CREATE PROCEDURE CONSUMO_MPRIMA_WHERE (FILTRO VARCHAR(1500), SOMAR VARCHAR(3))
RETURNS (PCONSUMO DOUBLE PRECISION, PFASE SMALLINT, PMPRIMA CHAR(15))
AS
BEGIN
    IF (SOMAR = 'S') THEN
        FOR EXECUTE STATEMENT
            'select sum(QTD_CONSUMO), min(FASE), COD_MATERIAL from (select COD_PRODUTO as PROD_FTP, ' ||
            'COD_MATERIAL, QTD_CONSUMO, FASE from FICHA_TECNICA) where ' || :FILTRO || ' group by COD_MATERIAL'
            INTO :PCONSUMO, :PFASE, :PMPRIMA
        DO
            SUSPEND;
    ELSE
        FOR EXECUTE STATEMENT
            'select QTD_CONSUMO, FASE, COD_MATERIAL from (select COD_PRODUTO as PROD_FTP, COD_MATERIAL, ' ||
            'QTD_CONSUMO, FASE from FICHA_TECNICA) where ' || :FILTRO
            INTO :PCONSUMO, :PFASE, :PMPRIMA
        DO
            SUSPEND;
END^

SET TERM ; ^

COMMIT;
