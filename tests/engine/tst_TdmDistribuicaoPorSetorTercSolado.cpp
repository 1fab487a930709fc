#include "ComparaResultado.h"
#include "DadosDeTeste.h"
#include "ParesDeTeste.h"
#include "TBancoDeTeste.h"
#include "TDistribuicaoUmPorUm.h"
#include "TRelatorGravador.h"
#include "core/TErro.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TTransacaoFb.h"
#include "settings/TParametros.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
void executar(const std::unique_ptr<TConexaoFb>& db, const QString& sql)
{
    TBancoDeTeste::executar(*db, sql);
}

const TSetor* setor(const TResultadoDistribuicao& r, const QString& codigo)
{
    for (const TSetor& s : r.setores)
        if (s.SETOR == codigo)
            return &s;
    return nullptr;
}

QStringList solados(const TSetor& s)
{
    QStringList l;
    for (const TSolado& so : s.CDS_SOLADOS)
        l << so.DESCRICAO;
    return l;
}
} // namespace

/// The run: the main statement's rows distributed per sector, date, program and sole.
class tst_TdmDistribuicaoPorSetorTercSolado : public QObject
{
    Q_OBJECT

private slots:
    void fabricaPequena();
    void totaisDePrograma();
    void apenasPedidosAmostra();
    void programaEmBrancoTemTotal_data();
    void programaEmBrancoTemTotal();
    void tipoDePedidoEmBrancoEntreAsAmostras_data();
    void tipoDePedidoEmBrancoEntreAsAmostras();
    void listaDeSolados_data();
    void listaDeSolados();
    void semLinhas();
    void filtroRecusadoDepoisDeUmaBoa();
    void duasExecucoesSeguidas();
    void falhaNoServidorDepoisDeUmaBoa();
    void erroDoProcedimentoNaBusca();
    void tiposDeColuna_data();
    void tiposDeColuna();
    void larguras();
    void codigosInteiros();
    void soladoComDevolucao();
    void nenhumaTransacaoSobrevive();
    void setorMantido_data();
    void setorMantido();
    void janelaDaDataDoServidor();

private:
    QTemporaryDir m_trace;
};

void tst_TdmDistribuicaoPorSetorTercSolado::fabricaPequena()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;

    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);

    // Sector 03 only has a program of 0 pairs: removed. Ticket F2 is done in 01; order 200 is a sample.
    QCOMPARE(linhasDoResultado(r), DadosDeTeste::resultadoFabricaPequena());
    QVERIFY(!r.DataServidor.vazia());
    QVERIFY(qAbs(r.DataServidor.data().daysTo(QDate::currentDate())) <= 1);

    // Five rows of the main statement (03's included), counted and walked once each.
    QCOMPARE(relator.chamadas,
        QStringList({ QStringLiteral("mensagem:Consultando dados..."), QStringLiteral("contagem:5"),
            QStringLiteral("mensagem:Organizando as Informações..."), QStringLiteral("finalizar") }));
    QCOMPARE(relator.incrementos, 5);
    // Server date, sample types, main statement, one sole block (P1, P2, P3), one totals statement.
    QCOMPARE(dm.comandosNaExecucao(), 5);
}

void tst_TdmDistribuicaoPorSetorTercSolado::totaisDePrograma()
{
    // PG1 makes three detail rows; with P5 (same sole as P1) a fourth row would merge into 01's.
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena() + QStringLiteral(R"(
INSERT INTO PRODUTO_MPRIMA VALUES ('P5', 'S1', 2);
INSERT INTO ITENSPV VALUES (100, 5, 'PG1', 'F6', 'P5', 'B');
INSERT INTO ITENSPVGRADE VALUES (100, 5, 36, 3);
)"));
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    const TSetor* corte = setor(r, QStringLiteral("01"));
    QVERIFY(corte);
    // P1 and P5 share their sole: one detail row with the sum; PG1's total counts P5 too.
    QCOMPARE(corte->CDS_DETALHES.size(), 1u);
    QCOMPARE(corte->CDS_DETALHES[0].QTDE_PEND, TPares(18));
    QCOMPARE(corte->CDS_DETALHES[0].TOTAL_PROG, TPares(27));
    QCOMPARE(corte->TOTAL_PEND, TPares(18));
    // 3 + one sole block + one totals statement.
    QCOMPARE(dm.comandosNaExecucao(), 5);

    // Chunks of 3: products P1, P2, P3 | P5 in two blocks; the programs are asked by the run's window, in one
    // statement whatever the chunks of their lists.
    dm.definirLotes(3, 2);
    TRelatorGravador relatorLotes;
    QCOMPARE(linhasDoResultado(dm.GerarDados(DadosDeTeste::filtros(), relatorLotes)), linhasDoResultado(r));
    QCOMPARE(dm.comandosNaExecucao(), 3 + 2 + 1);

    // The first design: the main statement twice, a program total for every new detail row
    // (01/PG1, 02/PG1 twice, 02/PG2, 03/PG3). Same result.
    TDistribuicaoUmPorUm primeiroDesenho(*db, m_trace.path(), true);
    TRelatorGravador relatorOriginal;
    const TResultadoDistribuicao original = primeiroDesenho.GerarDados(DadosDeTeste::filtros(), relatorOriginal);
    QCOMPARE(primeiroDesenho.comandosNaExecucao(), 3 + 1 + 4 + 5);
    QCOMPARE(linhasDoResultado(original), linhasDoResultado(r));
}

void tst_TdmDistribuicaoPorSetorTercSolado::apenasPedidosAmostra()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    TFiltros f = DadosDeTeste::filtros();
    f.ApenasPedidosAmostra = true;
    const TResultadoDistribuicao r = dm.GerarDados(f, relator);
    // Only order 200 (type AM); the program total still counts every order of PG1.
    QCOMPARE(linhasDoResultado(r),
        QStringList({
            QStringLiteral("SETOR 01|CORTE|pend=2|dist=2"),
            QStringLiteral("  2026-12-14|PG1|SOLADO BORRACHA|pend=2|prod=0|prog=24"),
            QStringLiteral("  solado SOLADO BORRACHA"),
            QStringLiteral("SETOR 02|COSTURA MÃO|pend=2|dist=2"),
            QStringLiteral("  2026-12-15|PG1|SOLADO BORRACHA|pend=2|prod=0|prog=24"),
            QStringLiteral("  solado SOLADO BORRACHA"),
        }));
}

void tst_TdmDistribuicaoPorSetorTercSolado::programaEmBrancoTemTotal_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("programasPorLote");
    // PG1, PG2, PG3 and the blank program: alone in its chunk, in a chunk of two, or in one chunk.
    QTest::newRow("empty code, chunk of one") << "" << 1;
    QTest::newRow("empty code, chunks of two") << "" << 2;
    QTest::newRow("empty code, one chunk") << "" << 1500;
    QTest::newRow("spaces only, chunk of one") << "   " << 1;
    QTest::newRow("spaces only, one chunk") << "   " << 1500;
}

void tst_TdmDistribuicaoPorSetorTercSolado::programaEmBrancoTemTotal()
{
    QFETCH(QString, codigo);
    QFETCH(int, programasPorLote);
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena()
        + QStringLiteral(R"(
INSERT INTO ITENSPV VALUES (100, 6, '%1', 'F9', 'P2', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 6, 34, 7);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('%1', '01', '2026-12-14');
)")
              .arg(codigo));
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    dm.definirLotes(100, programasPorLote);
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    const TSetor* corte = setor(r, QStringLiteral("01"));
    QVERIFY(corte);
    QStringList linhas;
    for (const TDetalhe& d : corte->CDS_DETALHES)
        linhas
            << QStringLiteral("%1|%2|pend=%3|prog=%4").arg(d.PROG, d.SOLADO, d.QTDE_PEND.texto(), d.TOTAL_PROG.texto());
    QCOMPARE(linhas,
        QStringList(
            { QStringLiteral("|PALMILHA AÇÃO|pend=7|prog=7"), QStringLiteral("PG1|SOLADO BORRACHA|pend=15|prog=24") }));
}

void tst_TdmDistribuicaoPorSetorTercSolado::tipoDePedidoEmBrancoEntreAsAmostras_data()
{
    QTest::addColumn<QString>("tipos");
    QTest::addColumn<bool>("apenasAmostra");
    QTest::addColumn<qint64>("pendentesCorte");
    // Order 300 has a blank type and 5 pairs of P1 in PG1; order 200 (AM) has 2.
    QTest::newRow("AM: the blank order is an ordinary one") << "AM" << false << qint64(20);
    QTest::newRow("AM, : the blank order is a sample, left out") << "AM," << false << qint64(15);
    QTest::newRow("AM, with samples only: both samples") << "AM," << true << qint64(7);
}

void tst_TdmDistribuicaoPorSetorTercSolado::tipoDePedidoEmBrancoEntreAsAmostras()
{
    QFETCH(QString, tipos);
    QFETCH(bool, apenasAmostra);
    QFETCH(qint64, pendentesCorte);
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena()
        + QStringLiteral(R"(
UPDATE PARAM SET VALOR_PA = '%1';
INSERT INTO PEDVENDA VALUES (300, '', '2026-12-01', 'Sem tipo');
INSERT INTO ITENSPV VALUES (300, 1, 'PG1', 'F9', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (300, 1, 34, 5);
)")
              .arg(tipos));
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    TFiltros f = DadosDeTeste::filtros();
    f.ApenasPedidosAmostra = apenasAmostra;
    const TResultadoDistribuicao r = dm.GerarDados(f, relator);
    const TSetor* corte = setor(r, QStringLiteral("01"));
    QVERIFY(corte);
    QCOMPARE(corte->TOTAL_PEND, TPares(pendentesCorte));
}

void tst_TdmDistribuicaoPorSetorTercSolado::listaDeSolados_data()
{
    QTest::addColumn<QString>("setores");
    QTest::addColumn<QStringList>("soladosCostura");
    QTest::addColumn<QStringList>("soladosMontagem");
    // P6 (sole SOLADO ZERO) has 0 pairs pending in 02. Sector 03 gets 1 pair of P2 so that it stays.
    const QStringList todos { QStringLiteral("N/A"), QStringLiteral("PALMILHA AÇÃO"), QStringLiteral("SOLADO BORRACHA"),
        QStringLiteral("SOLADO ZERO") };
    QTest::newRow("all sectors: every sole met is listed")
        << QString() << todos << QStringList { QStringLiteral("PALMILHA AÇÃO"), QStringLiteral("SOLADO BORRACHA") };
    QTest::newRow("sector list: only soles with pairs pending")
        << QStringLiteral("02,03")
        << QStringList { QStringLiteral("N/A"), QStringLiteral("PALMILHA AÇÃO"), QStringLiteral("SOLADO BORRACHA") }
        << QStringList { QStringLiteral("PALMILHA AÇÃO") };
}

void tst_TdmDistribuicaoPorSetorTercSolado::listaDeSolados()
{
    QFETCH(QString, setores);
    QFETCH(QStringList, soladosCostura);
    QFETCH(QStringList, soladosMontagem);
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena() + QStringLiteral(R"(
INSERT INTO MPRIMA VALUES ('S3', 'Zero', 'SOLADO ZERO', 'SOL', 'SB3');
INSERT INTO PRODUTO_MPRIMA VALUES ('P6', 'S3', 1);
INSERT INTO ITENSPV VALUES (100, 6, 'PG2', 'F7', 'P6', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 6, 34, 0);
INSERT INTO ITENSPV VALUES (100, 7, 'PG3', 'F8', 'P2', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 7, 34, 1);
)"));
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    TFiltros f = DadosDeTeste::filtros();
    f.Setores = setores;
    const TResultadoDistribuicao r = dm.GerarDados(f, relator);
    const TSetor* costura = setor(r, QStringLiteral("02"));
    const TSetor* montagem = setor(r, QStringLiteral("03"));
    QVERIFY(costura && montagem);
    QCOMPARE(solados(*costura), soladosCostura);
    // A sole met only in 02 is in no other sector's list.
    QCOMPARE(solados(*montagem), soladosMontagem);
    // The 0-pair detail row is there either way; only the sole list differs.
    QCOMPARE(costura->CDS_DETALHES.size(), 4u);
    QCOMPARE(setor(r, QStringLiteral("01")) != nullptr, setores.isEmpty());
}

void tst_TdmDistribuicaoPorSetorTercSolado::semLinhas()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    TFiltros f = DadosDeTeste::filtros();
    // An initial date after the final date is no error: nothing is found.
    f.DataSaidaInicial = TDataHora::deData(QDate(2026, 12, 30));
    const TResultadoDistribuicao r = dm.GerarDados(f, relator);
    QVERIFY(r.setores.empty());
    QCOMPARE(relator.total, 0);
    QCOMPARE(relator.finalizacoes, 1);
    QCOMPARE(dm.comandosNaExecucao(), 3);
}

void tst_TdmDistribuicaoPorSetorTercSolado::filtroRecusadoDepoisDeUmaBoa()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador primeiroRelator;
    const TResultadoDistribuicao primeiro = dm.GerarDados(DadosDeTeste::filtros(), primeiroRelator);
    QCOMPARE(primeiro.setores.size(), 2u);

    // The window validates first; a record that reaches the run anyway sends nothing to the server.
    TFiltros f = DadosDeTeste::filtros();
    f.TipoServico.clear();
    TRelatorGravador relator;
    try {
        dm.GerarDados(f, relator);
        QFAIL("a refused filter record must not run");
    } catch (const TErro& erro) {
        QCOMPARE(erro.texto(), QStringLiteral("O campo Tipo de Serviço deve ser preenchido!"));
    }
    QCOMPARE(dm.comandosNaExecucao(), 0);
    QCOMPARE(relator.chamadas, QStringList { QStringLiteral("finalizar") });
}

void tst_TdmDistribuicaoPorSetorTercSolado::duasExecucoesSeguidas()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    auto db = banco.abrir();
    auto escrita = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador primeiroRelator;
    const TResultadoDistribuicao primeiro = dm.GerarDados(DadosDeTeste::filtros(), primeiroRelator);
    QCOMPARE(primeiro.setores.size(), 2u);

    // Committed between the runs by another connection: PG1 is now done in 01 and 02, a sole is renamed.
    executar(escrita, QStringLiteral("INSERT INTO PRODUCAO_SETOR VALUES ('PG1', 'F1', '01', '2026-12-14 11:00:00')"));
    executar(escrita, QStringLiteral("INSERT INTO PRODUCAO_SETOR VALUES ('PG1', 'F1', '02', '2026-12-15 11:00:00')"));
    executar(escrita, QStringLiteral("INSERT INTO PRODUCAO_SETOR VALUES ('PG1', 'F2', '02', '2026-12-15 11:00:00')"));
    executar(escrita, QStringLiteral("UPDATE MPRIMA SET DESC_ABREVIADA_MP = 'COURO NOVO' WHERE COD_MP = 'C1'"));
    executar(escrita, QStringLiteral("UPDATE MPRIMA SET GRUPO_MP = 'SOL' WHERE COD_MP = 'C1'"));

    TRelatorGravador segundoRelator;
    const TResultadoDistribuicao segundo = dm.GerarDados(DadosDeTeste::filtros(), segundoRelator);
    // Nothing of the first run survives; the second sees what was committed before it started,
    // and the sole cache of the first run is not reused (P3 now finds its material).
    QCOMPARE(linhasDoResultado(segundo),
        QStringList({
            QStringLiteral("SETOR 02|COSTURA MÃO|pend=4|dist=4"),
            QStringLiteral("  2026-12-15|PG2|COURO NOVO|pend=4|prod=0|prog=4"),
            QStringLiteral("  solado COURO NOVO"),
        }));
}

void tst_TdmDistribuicaoPorSetorTercSolado::falhaNoServidorDepoisDeUmaBoa()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador primeiroRelator;
    const TResultadoDistribuicao primeiro = dm.GerarDados(DadosDeTeste::filtros(), primeiroRelator);
    QCOMPARE(primeiro.setores.size(), 2u);

    auto escrita = banco.abrir();
    executar(escrita, QStringLiteral("DROP PROCEDURE CONSUMO_MPRIMA_WHERE"));

    TRelatorGravador relator;
    try {
        dm.GerarDados(DadosDeTeste::filtros(), relator);
        QFAIL("the run should fail without the consumption procedure");
    } catch (const TErro& erro) {
        // The database's own text reaches the caller (this attachment still knows the procedure
        // by its id: "procedure id 1 is not defined").
        QVERIFY2(erro.texto().contains(QLatin1String("procedure"), Qt::CaseInsensitive), qPrintable(erro.texto()));
    }
    QCOMPARE(relator.finalizacoes, 1);
    QCOMPARE(relator.chamadas.last(), QStringLiteral("finalizar"));

    // The run's transaction ended with it: the connection takes the next run.
    TRelatorGravador terceiro;
    QVERIFY_THROWS_EXCEPTION(TErro, dm.GerarDados(DadosDeTeste::filtros(), terceiro));
    TTransacaoFb t = db->iniciarLeitura();
    t.commit();
}

void tst_TdmDistribuicaoPorSetorTercSolado::erroDoProcedimentoNaBusca()
{
    // The procedure fails only when its rows are fetched: exec() succeeds, next() carries the error.
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena() + QStringLiteral(R"(
CREATE EXCEPTION E_CONSUMO 'Consumo indisponivel para o produto';
SET TERM ^ ;
ALTER PROCEDURE CONSUMO_MPRIMA_WHERE (CONDICAO VARCHAR(4000), AGRUPAR CHAR(1))
RETURNS (PMPRIMA VARCHAR(10), PCONSUMO NUMERIC(15, 4))
AS
BEGIN
    EXCEPTION E_CONSUMO;
    SUSPEND;
END^
SET TERM ; ^
)"));
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    try {
        dm.GerarDados(DadosDeTeste::filtros(), relator);
        QFAIL("the procedure's error was not seen");
    } catch (const TErro& erro) {
        QVERIFY2(erro.texto().contains(QLatin1String("Consumo indisponivel")), qPrintable(erro.texto()));
    }
    QCOMPARE(relator.finalizacoes, 1);
}

void tst_TdmDistribuicaoPorSetorTercSolado::tiposDeColuna_data()
{
    QTest::addColumn<QString>("tipoQuantidade");
    QTest::addColumn<QString>("tipoData");
    QTest::addColumn<QString>("tipoCodigo");
    QTest::addColumn<QString>("quantidades"); // two sizes of P1's item in 01
    QTest::addColumn<QString>("total"); // exact: the detail's, the program's and the sector's

    QTest::newRow("SMALLINT, DATE, VARCHAR") << "SMALLINT"
                                             << "DATE"
                                             << "VARCHAR(6)"
                                             << "10, 5"
                                             << "15";
    QTest::newRow("INTEGER, TIMESTAMP, CHAR") << "INTEGER"
                                              << "TIMESTAMP"
                                              << "CHAR(6)"
                                              << "10, 5"
                                              << "15";
    QTest::newRow("BIGINT, TIMESTAMP, CHAR") << "BIGINT"
                                             << "TIMESTAMP"
                                             << "CHAR(6)"
                                             << "10, 5"
                                             << "15";
    QTest::newRow("NUMERIC: exact parts of pairs") << "NUMERIC(15,3)"
                                                   << "DATE"
                                                   << "CHAR(6)"
                                                   << "10.25, 5.25"
                                                   << "15.5";
    QTest::newRow("DECIMAL: exact parts of pairs") << "DECIMAL(9,2)"
                                                   << "DATE"
                                                   << "VARCHAR(6)"
                                                   << "10.2, 5.2"
                                                   << "15.4";
    QTest::newRow("DOUBLE PRECISION") << "DOUBLE PRECISION"
                                      << "TIMESTAMP"
                                      << "VARCHAR(6)"
                                      << "10.5, 4.25"
                                      << "14.75";
    // Summed by the server in floating point: 1.4999999999999998, taken at 6 places.
    QTest::newRow("DOUBLE PRECISION, a sum that misses 1.5") << "DOUBLE PRECISION"
                                                             << "DATE"
                                                             << "CHAR(6)"
                                                             << "0.15, 1.35"
                                                             << "1.5";
}

void tst_TdmDistribuicaoPorSetorTercSolado::tiposDeColuna()
{
    QFETCH(QString, tipoQuantidade);
    QFETCH(QString, tipoData);
    QFETCH(QString, tipoCodigo);
    QFETCH(QString, quantidades);
    QFETCH(QString, total);
    const TPares esperado = ParesDeTeste::pares(total.toLatin1().constData());
    const QStringList q = quantidades.split(QStringLiteral(", "));
    // The factory's schema is not ours: the same rows with other column types.
    const QString sql = QStringLiteral(R"(
DROP TABLE ITENSPVGRADE;
DROP TABLE PRODUCAO_SETOR_PREV;
DROP TABLE ITENSPV;
CREATE TABLE ITENSPVGRADE (PEDIDO_IT INTEGER, ITEM_IT SMALLINT, TAMANHO_IT SMALLINT, QTPED_IT %1);
CREATE TABLE PRODUCAO_SETOR_PREV (PROG_PS %3, SETOR_PS CHAR(4), DTSAIDA_PS %2);
CREATE TABLE ITENSPV (PEDIDO_IT INTEGER, ITEM_IT SMALLINT, PROG_IT %3, FICHA_IT CHAR(10), PROD_IT CHAR(8),
                      PADRON_IT CHAR(10));
COMMIT;
INSERT INTO CONFIG VALUES (1, 'Fábrica');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO SETOR VALUES ('01', 'CORTE');
INSERT INTO MPRIMA VALUES ('S1', 'Solado', 'SOLADO BORRACHA', 'SOL', 'SB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'S1', 1);
INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');
INSERT INTO ITENSPV VALUES (100, 1, 'PG1', 'F1', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 1, 34, %4);
INSERT INTO ITENSPVGRADE VALUES (100, 1, 35, %5);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', '2026-12-14');
)")
                            .arg(tipoQuantidade, tipoData, tipoCodigo, q.at(0), q.at(1));
    TBancoDeTeste banco(sql);
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    QCOMPARE(r.setores.size(), 1u);
    const TSetor& s = r.setores[0];
    // CHAR padding is gone from codes and keys.
    QCOMPARE(s.SETOR, QStringLiteral("01"));
    QCOMPARE(s.TOTAL_PEND, esperado);
    QCOMPARE(s.TOTAL_DIST, esperado);
    QCOMPARE(s.CDS_DETALHES.size(), 1u);
    const TDetalhe& d = s.CDS_DETALHES[0];
    QCOMPARE(d.PROG, QStringLiteral("PG1"));
    QCOMPARE(d.DATA, TDataHora::deData(QDate(2026, 12, 14)));
    QCOMPARE(d.QTDE_PEND, esperado);
    QCOMPARE(d.TOTAL_PROG, esperado);
}

void tst_TdmDistribuicaoPorSetorTercSolado::larguras()
{
    // Longer values stay whole in the result (they are its keys); only what is shown is cut: sector code
    // 10, name 50, sole 50. Our sector columns are narrower than these values; the other factory's hold them.
    const QString largas = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso ? QStringLiteral(R"(
DROP TABLE PRODUCAO_SETOR_PREV;
DROP TABLE SETOR;
CREATE TABLE SETOR (COD_SE VARCHAR(20), NOME_SE VARCHAR(80));
CREATE TABLE PRODUCAO_SETOR_PREV (PROG_PS VARCHAR(6), SETOR_PS VARCHAR(20), DTSAIDA_PS DATE);
COMMIT;
)")
                                                                                     : QString();
    TBancoDeTeste banco(largas + QStringLiteral(R"(
INSERT INTO CONFIG VALUES (1, 'Fábrica');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO SETOR VALUES ('SETOR-LONGO-0123', 'ÇÇÇÇÇÇÇÇÇÇ1234567890123456789012345678901234567890XYZ');
INSERT INTO MPRIMA VALUES ('S1', 'Solado', 'SOLADO COM UMA DESCRICAO DE SESSENTA CARACTERES PARA CORTAR!', 'SOL', 'SB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'S1', 1);
INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');
INSERT INTO ITENSPV VALUES (100, 1, 'PG1', 'F1', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 1, 34, 3);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', 'SETOR-LONGO-0123', '2026-12-14');
)"));
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    QCOMPARE(r.setores.size(), 1u);
    const TSetor& s = r.setores[0];
    QCOMPARE(s.SETOR, QStringLiteral("SETOR-LONGO-0123"));
    QCOMPARE(s.codigoExibido(), QStringLiteral("SETOR-LONG"));
    QCOMPARE(s.DESC_SETOR, QStringLiteral("ÇÇÇÇÇÇÇÇÇÇ1234567890123456789012345678901234567890XYZ"));
    QCOMPARE(s.descricaoExibida(), QStringLiteral("ÇÇÇÇÇÇÇÇÇÇ1234567890123456789012345678901234567890"));
    QCOMPARE(s.CDS_DETALHES[0].SOLADO, QStringLiteral("SOLADO COM UMA DESCRICAO DE SESSENTA CARACTERES PARA CORTAR!"));
    QCOMPARE(s.CDS_SOLADOS[0].DESCRICAO, s.CDS_DETALHES[0].SOLADO);
    QCOMPARE(s.CDS_SOLADOS[0].descricaoExibida(), QStringLiteral("SOLADO COM UMA DESCRICAO DE SESSENTA CARACTERES PA"));
}

void tst_TdmDistribuicaoPorSetorTercSolado::codigosInteiros()
{
    // Another factory's columns are wider than the widths shown. Two sectors alike in their first 10
    // characters, two programs in their first 6 and two products in their first 8 stay apart, each with
    // its own pairs, total and sole.
    TBancoDeTeste banco(DadosDeTeste::colunasLargas() + QStringLiteral(R"(
INSERT INTO CONFIG VALUES (1, 'Fábrica');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO SETOR VALUES ('SETOR12345AB', 'CORTE A');
INSERT INTO SETOR VALUES ('SETOR12345CD', 'CORTE B');
INSERT INTO MPRIMA VALUES ('S1', 'Solado um', 'SOLADO UM', 'SOL', 'SB1');
INSERT INTO MPRIMA VALUES ('S2', 'Solado dois', 'SOLADO DOIS', 'SOL', 'SB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('PRODUTO1AA', 'S1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('PRODUTO1BB', 'S2', 1);
INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');
INSERT INTO ITENSPV VALUES (100, 1, 'ABCDEFGH', 'F1', 'PRODUTO1AA', 'A');
INSERT INTO ITENSPV VALUES (100, 2, 'ABCDEFXY', 'F2', 'PRODUTO1BB', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 1, 34, 5);
INSERT INTO ITENSPVGRADE VALUES (100, 2, 34, 7);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('ABCDEFGH', 'SETOR12345AB', '2026-12-14');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('ABCDEFXY', 'SETOR12345AB', '2026-12-14');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('ABCDEFGH', 'SETOR12345CD', '2026-12-15');
)"));
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    QCOMPARE(linhasDoResultado(r),
        QStringList({ QStringLiteral("SETOR SETOR12345AB|CORTE A|pend=12|dist=12"),
            QStringLiteral("  2026-12-14|ABCDEFGH|SOLADO UM|pend=5|prod=0|prog=5"),
            QStringLiteral("  2026-12-14|ABCDEFXY|SOLADO DOIS|pend=7|prod=0|prog=7"),
            QStringLiteral("  solado SOLADO DOIS"), QStringLiteral("  solado SOLADO UM"),
            QStringLiteral("SETOR SETOR12345CD|CORTE B|pend=5|dist=5"),
            QStringLiteral("  2026-12-15|ABCDEFGH|SOLADO UM|pend=5|prod=0|prog=5"),
            QStringLiteral("  solado SOLADO UM") }));
    // Both products asked, in one block.
    const std::map<QString, QString> solados = dm.SoladosDosProdutos(
        { QStringLiteral("PRODUTO1AA"), QStringLiteral("PRODUTO1BB") }, QStringLiteral("SOL"), {});
    QCOMPARE(solados.size(), 2u);
    QCOMPARE(solados.at(QStringLiteral("PRODUTO1AA")), QStringLiteral("SOLADO UM"));
    QCOMPARE(solados.at(QStringLiteral("PRODUTO1BB")), QStringLiteral("SOLADO DOIS"));
}

void tst_TdmDistribuicaoPorSetorTercSolado::soladoComDevolucao()
{
    // With a sector list, a sole whose pairs a return (-10) outweighs (+5) has no column, whichever of the
    // two rows the server returns first; SOLADO B keeps the sector on the page.
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena() + QStringLiteral(R"(
INSERT INTO MPRIMA VALUES ('SA', 'A', 'SOLADO A', 'SOL', 'SBA');
INSERT INTO MPRIMA VALUES ('SB', 'B', 'SOLADO B', 'SOL', 'SBB');
INSERT INTO PRODUTO_MPRIMA VALUES ('PA1', 'SA', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('PA2', 'SA', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('PB', 'SB', 1);
INSERT INTO SETOR VALUES ('04', 'PESPONTO');
INSERT INTO ITENSPV VALUES (100, 11, 'PG9', 'F11', 'PA1', 'A');
INSERT INTO ITENSPV VALUES (100, 12, 'PG9', 'F12', 'PA2', 'A');
INSERT INTO ITENSPV VALUES (100, 13, 'PG9', 'F13', 'PB', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 11, 34, 5);
INSERT INTO ITENSPVGRADE VALUES (100, 12, 34, -10);
INSERT INTO ITENSPVGRADE VALUES (100, 13, 34, 3);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG9', '04', '2026-12-14');
)"));
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    TFiltros f = DadosDeTeste::filtros();
    f.Setores = QStringLiteral("04");
    const TResultadoDistribuicao r = dm.GerarDados(f, relator);
    QCOMPARE(linhasDoResultado(r),
        QStringList({ QStringLiteral("SETOR 04|PESPONTO|pend=-2|dist=-2"),
            QStringLiteral("  2026-12-14|PG9|SOLADO A|pend=-5|prod=0|prog=-2"),
            QStringLiteral("  2026-12-14|PG9|SOLADO B|pend=3|prod=0|prog=-2"), QStringLiteral("  solado SOLADO B") }));
}

void tst_TdmDistribuicaoPorSetorTercSolado::nenhumaTransacaoSobrevive()
{
    // A transaction left open on the factory's server holds back its garbage collection and makes
    // the next run read old data: after a good run and after one that fails half-way (at the sole
    // lookup, with the main statement already read), this attachment has none left.
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena() + DadosDeTeste::consumoQueFalha());
    auto db = banco.abrir();
    auto monitor = banco.abrir();
    const qint64 conexao = TBancoDeTeste::inteiro(*db, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE"));
    // Seen from another attachment, so that the question itself opens nothing on the engine's.
    const auto transacoesAbertas = [&monitor, conexao] {
        return TBancoDeTeste::inteiro(
            *monitor, QStringLiteral("select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = ?"), { conexao });
    };
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    QCOMPARE(dm.GerarDados(DadosDeTeste::filtros(), relator).setores.size(), 2u);
    QCOMPARE(transacoesAbertas(), 0);

    executar(db, QStringLiteral("INSERT INTO FALHAR VALUES (1)"));
    TRelatorGravador relatorFalha;
    QVERIFY_THROWS_EXCEPTION(TErro, dm.GerarDados(DadosDeTeste::filtros(), relatorFalha));
    // Server date, sample types, main statement read; the sole block failed.
    QCOMPARE(dm.comandosNaExecucao(), 4);
    QCOMPARE(transacoesAbertas(), 0);
}

void tst_TdmDistribuicaoPorSetorTercSolado::setorMantido_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("mantido");
    QTest::addColumn<qint64>("totalPend");
    // Two sizes of 1,500,000,000 pairs: 3,000,000,000 wraps a 32-bit total negative.
    QTest::newRow("a billion-pair typo never wraps the total")
        << "UPDATE ITENSPVGRADE SET QTPED_IT = 1500000000 WHERE PEDIDO_IT = 100 AND ITEM_IT = 1;"
        << "01" << true << qint64(3'000'000'000);
    // A return booked as -2000 pairs brings 02's total below zero; its other rows are still pending.
    QTest::newRow("a negative correction row keeps its sector")
        << "INSERT INTO ITENSPV VALUES (100, 5, 'PG2', 'F6', 'P2', 'A');\n"
           "INSERT INTO ITENSPVGRADE VALUES (100, 5, 34, -2000);"
        << "02" << true << qint64(26 - 2000);
    // 03 has only a row of 0 pairs and one of -5: nothing pending anywhere in it.
    QTest::newRow("a sector with no row pending goes")
        << "INSERT INTO ITENSPV VALUES (100, 5, 'PG3', 'F6', 'P2', 'A');\n"
           "INSERT INTO ITENSPVGRADE VALUES (100, 5, 34, -5);"
        << "03" << false << qint64(0);
}

void tst_TdmDistribuicaoPorSetorTercSolado::setorMantido()
{
    QFETCH(QString, sql);
    QFETCH(QString, codigo);
    QFETCH(bool, mantido);
    QFETCH(qint64, totalPend);
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena() + sql);
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    const TSetor* s = setor(r, codigo);
    QCOMPARE(s != nullptr, mantido);
    if (!s)
        return;
    // The negative row still counts in the sums.
    QCOMPARE(s->TOTAL_PEND, TPares(totalPend));
    QCOMPARE(s->TOTAL_DIST, TPares(totalPend));
    TPares detalhes;
    for (const TDetalhe& d : s->CDS_DETALHES)
        detalhes += d.QTDE_PEND;
    QCOMPARE(detalhes, TPares(totalPend));
}

void tst_TdmDistribuicaoPorSetorTercSolado::janelaDaDataDoServidor()
{
    // Each run reads the server's date first and computes its window from it: day counts given,
    // the dates the caller filled in from an earlier run (yesterday's) are not used.
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TFiltros f = DadosDeTeste::filtros();
    f.DataSaidaInicial = TDataHora::deData(QDate(2000, 1, 3));
    f.DataSaidaFinal = TDataHora::deData(QDate(2000, 1, 3));
    f.NumDiasAntes = 2;
    f.NumDiasApos = 3;
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(f, relator);
    const TDataHora dia = r.DataServidor.semHora();
    QCOMPARE(r.DataSaidaInicial, TParametros::SomarDiasUteis(2, false, dia));
    QCOMPARE(r.DataSaidaFinal, TParametros::SomarDiasUteis(3, true, dia));
    QVERIFY(r.DataSaidaInicial <= dia && dia <= r.DataSaidaFinal);
    // The trace shows the window the statement was sent with.
    QCOMPARE(std::get<TDataHora>(dm.sqlConsulta().parametros().at(0).second), r.DataSaidaInicial);
}

QTEST_GUILESS_MAIN(tst_TdmDistribuicaoPorSetorTercSolado)
#include "tst_TdmDistribuicaoPorSetorTercSolado.moc"
