#pragma once

#include "TBancoDeTeste.h"
#include "engine/TFiltros.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>

/// The small factory most engine tests start from (planned dates in December 2026):
///  - sectors 01 CORTE, 02 COSTURA MÃO, 03 MONTAGEM; sample-order type AM;
///  - program PG1: P1 (sole SOLADO BORRACHA) 15 pairs, P2 (PALMILHA AÇÃO) 7 pairs, and a sample order of
///    P1 with 2 pairs; planned in 01 on 14/12 and in 02 on 15/12; ticket F2 (P2) recorded done in 01;
///  - program PG2: P3 (no sole material: "N/A") 4 pairs, planned in 02 on 15/12;
///  - program PG3: P1 with 0 pairs, planned in 03 on 16/12 (a sector with nothing pending).
namespace DadosDeTeste {

inline QString fabricaPequena()
{
    return QStringLiteral(R"(
INSERT INTO CONFIG VALUES (1, 'Fábrica');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO SETOR VALUES ('01', 'CORTE');
INSERT INTO SETOR VALUES ('02', 'COSTURA MÃO');
INSERT INTO SETOR VALUES ('03', 'MONTAGEM');
INSERT INTO MPRIMA VALUES ('S1', 'Solado de borracha', 'SOLADO BORRACHA', 'SOL', 'SB1');
INSERT INTO MPRIMA VALUES ('S2', 'Palmilha', 'PALMILHA AÇÃO', 'SOL', 'SB2');
INSERT INTO MPRIMA VALUES ('C1', 'Couro', 'COURO', 'COU', 'CB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'S1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'C1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P2', 'S2', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P3', 'C1', 1);
INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');
INSERT INTO PEDVENDA VALUES (200, 'AM', '2026-12-01', 'Amostra');
INSERT INTO ITENSPV VALUES (100, 1, 'PG1', 'F1', 'P1', 'A');
INSERT INTO ITENSPV VALUES (100, 2, 'PG1', 'F2', 'P2', 'A');
INSERT INTO ITENSPV VALUES (100, 3, 'PG2', 'F3', 'P3', 'A');
INSERT INTO ITENSPV VALUES (100, 4, 'PG3', 'F5', 'P1', 'A');
INSERT INTO ITENSPV VALUES (200, 1, 'PG1', 'F4', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 1, 34, 10);
INSERT INTO ITENSPVGRADE VALUES (100, 1, 35, 5);
INSERT INTO ITENSPVGRADE VALUES (100, 2, 34, 7);
INSERT INTO ITENSPVGRADE VALUES (100, 3, 34, 4);
INSERT INTO ITENSPVGRADE VALUES (100, 4, 34, 0);
INSERT INTO ITENSPVGRADE VALUES (200, 1, 34, 2);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', '2026-12-14');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '02', '2026-12-15');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG2', '02', '2026-12-15');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG3', '03', '2026-12-16');
INSERT INTO PRODUCAO_SETOR VALUES ('PG1', 'F2', '01', '2026-12-14 10:00:00');
)");
}

/// The run's result on fabricaPequena() with filtros(), as linhasDoResultado() writes it: sector 03
/// only has a program of 0 pairs and goes; ticket F2 is done in 01; order 200 is a sample.
inline QStringList resultadoFabricaPequena()
{
    return {
        QStringLiteral("SETOR 01|CORTE|pend=15|dist=15"),
        QStringLiteral("  2026-12-14|PG1|SOLADO BORRACHA|pend=15|prod=0|prog=24"),
        QStringLiteral("  solado SOLADO BORRACHA"),
        QStringLiteral("SETOR 02|COSTURA MÃO|pend=26|dist=26"),
        QStringLiteral("  2026-12-15|PG1|PALMILHA AÇÃO|pend=7|prod=0|prog=24"),
        QStringLiteral("  2026-12-15|PG1|SOLADO BORRACHA|pend=15|prod=0|prog=24"),
        QStringLiteral("  2026-12-15|PG2|N/A|pend=4|prod=0|prog=4"),
        QStringLiteral("  solado N/A"),
        QStringLiteral("  solado PALMILHA AÇÃO"),
        QStringLiteral("  solado SOLADO BORRACHA"),
    };
}

/// Widens the code columns to 20 characters, as another factory's order system has them: sector codes,
/// programs and products longer than the widths the pages show. A key's column is widened with its key
/// dropped and made again (the server refuses to change a column its constraint's index uses). The other
/// factory's schema holds such codes as it is (sectors 16, programs 12, products 20).
inline QString colunasLargas()
{
    if (TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::OutraFabrica)
        return {};
    return QStringLiteral(R"(
DROP TABLE SETOR;
CREATE TABLE SETOR (COD_SE VARCHAR(20) NOT NULL PRIMARY KEY, NOME_SE VARCHAR(50));
ALTER TABLE ITENSPV ALTER PROG_IT TYPE VARCHAR(20);
ALTER TABLE ITENSPV ALTER PROD_IT TYPE VARCHAR(20);
ALTER TABLE PRODUCAO_SETOR_PREV DROP CONSTRAINT PK_PRODUCAO_SETOR_PREV;
ALTER TABLE PRODUCAO_SETOR_PREV ALTER PROG_PS TYPE VARCHAR(20);
ALTER TABLE PRODUCAO_SETOR_PREV ALTER SETOR_PS TYPE VARCHAR(20);
ALTER TABLE PRODUCAO_SETOR_PREV ADD CONSTRAINT PK_PRODUCAO_SETOR_PREV PRIMARY KEY (PROG_PS, SETOR_PS);
ALTER TABLE PRODUCAO_SETOR ALTER PROG_PS TYPE VARCHAR(20);
ALTER TABLE PRODUCAO_SETOR ALTER SETOR_PS TYPE VARCHAR(20);
ALTER TABLE PRODUTO_SETOR DROP CONSTRAINT PK_PRODUTO_SETOR;
ALTER TABLE PRODUTO_SETOR ALTER CODIGO_PRODUTO_PS TYPE VARCHAR(20);
ALTER TABLE PRODUTO_SETOR ALTER CODIGO_SETOR_PS TYPE VARCHAR(20);
ALTER TABLE PRODUTO_SETOR ADD CONSTRAINT PK_PRODUTO_SETOR PRIMARY KEY (CODIGO_PRODUTO_PS, CODIGO_SETOR_PS);
ALTER TABLE PRODUTO_MPRIMA DROP CONSTRAINT PK_PRODUTO_MPRIMA;
ALTER TABLE PRODUTO_MPRIMA ALTER PROD_FTP TYPE VARCHAR(20);
ALTER TABLE PRODUTO_MPRIMA ADD CONSTRAINT PK_PRODUTO_MPRIMA PRIMARY KEY (PROD_FTP, MPRIMA_FTP);
COMMIT;
)");
}

/// Filters that pass validation and cover 10/12/2026 to 20/12/2026, sole group SOL.
inline TFiltros filtros()
{
    TFiltros f;
    f.Terceiros = QStringLiteral("N");
    f.GrupoMPrima = QStringLiteral("SOL");
    f.TipoServico = QStringLiteral("P");
    f.DataSaidaInicial = TDataHora::deData(QDate(2026, 12, 10));
    f.DataSaidaFinal = TDataHora::deData(QDate(2026, 12, 20));
    return f;
}

/// The consumption procedure with `declaracoes` and `antes` (PSQL) ahead of its own work, which is
/// otherwise the schema's own procedure's, so it is written in that schema's terms.
inline QString consumoComAntes(const QString& declaracoes, const QString& antes)
{
    if (TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::OutraFabrica)
        return QStringLiteral(R"(
SET TERM ^ ;
ALTER PROCEDURE CONSUMO_MPRIMA_WHERE (FILTRO VARCHAR(1500), SOMAR VARCHAR(3))
RETURNS (PCONSUMO DOUBLE PRECISION, PFASE SMALLINT, PMPRIMA CHAR(15))
AS
%1
BEGIN
%2
    FOR EXECUTE STATEMENT 'select sum(QTD_CONSUMO), min(FASE), COD_MATERIAL from (select COD_PRODUTO as PROD_FTP, ' ||
        'COD_MATERIAL, QTD_CONSUMO, FASE from FICHA_TECNICA) where ' || :FILTRO || ' group by COD_MATERIAL'
        INTO :PCONSUMO, :PFASE, :PMPRIMA DO
        SUSPEND;
END^
SET TERM ; ^
)")
            .arg(declaracoes, antes);
    return QStringLiteral(R"(
SET TERM ^ ;
ALTER PROCEDURE CONSUMO_MPRIMA_WHERE (CONDICAO VARCHAR(4000), AGRUPAR CHAR(1))
RETURNS (PMPRIMA VARCHAR(10), PCONSUMO NUMERIC(15, 4))
AS
%1
BEGIN
%2
    FOR EXECUTE STATEMENT 'select MPRIMA_FTP, sum(CONSUMO_FTP) from PRODUTO_MPRIMA where ' || CONDICAO ||
        ' group by MPRIMA_FTP' INTO :PMPRIMA, :PCONSUMO DO
        SUSPEND;
END^
SET TERM ; ^
)")
        .arg(declaracoes, antes);
}

/// The consumption procedure made to fail at the sole lookup while the table FALHAR has a row: the
/// main statement has then already been read when the run fails. Until then it answers as the
/// schema's own procedure does.
inline QString consumoQueFalha()
{
    return QStringLiteral("CREATE EXCEPTION E_CONSUMO 'Consumo indisponivel para o produto';\n"
                          "CREATE TABLE FALHAR (SIM INTEGER);\n")
        + consumoComAntes(
            {}, QStringLiteral("    IF (EXISTS (SELECT 1 FROM FALHAR)) THEN\n        EXCEPTION E_CONSUMO;"));
}

/// The consumption procedure kept busy on the server for LENTO's VOLTAS turns of a loop before it
/// answers (none while LENTO is empty): a run as slow as the test needs, stopped only by a cancel.
inline QString consumoLento()
{
    return QStringLiteral("CREATE TABLE LENTO (VOLTAS INTEGER);\n")
        + consumoComAntes(QStringLiteral("DECLARE VARIABLE I INTEGER = 0;\nDECLARE VARIABLE N INTEGER;"),
            QStringLiteral("    SELECT COALESCE(MAX(VOLTAS), 0) FROM LENTO INTO :N;\n"
                           "    WHILE (I < N) DO I = I + 1;"));
}

/// A file's bytes (empty when it cannot be read).
inline QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

/// A file of expected output under tests/engine/dados.
inline QString golden(const QString& nome)
{
    return TBancoDeTeste::pastaFontes() + QStringLiteral("/tests/engine/dados/") + nome;
}
} // namespace DadosDeTeste
