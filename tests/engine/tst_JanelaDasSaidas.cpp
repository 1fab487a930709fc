#include "DadosDeTeste.h"
#include "TBancoDeTeste.h"
#include "TRelatorGravador.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TConexaoFb.h"

#include <QTemporaryDir>
#include <QtTest>

/// The window of planned exits on a factory that keeps them as time stamps with the hour they are due:
/// every hour of the window's first and last days is inside, nothing of the days around it.
class tst_JanelaDasSaidas : public QObject
{
    Q_OBJECT

private slots:
    void horasDoDia_data();
    void horasDoDia();

private:
    QTemporaryDir m_trace;
};

void tst_JanelaDasSaidas::horasDoDia_data()
{
    QTest::addColumn<QString>("saida");
    QTest::addColumn<bool>("dentro");

    // DadosDeTeste::filtros() reads 10/12/2026 to 20/12/2026.
    QTest::newRow("first day at midnight") << "2026-12-10 00:00:00" << true;
    QTest::newRow("day before, last minute") << "2026-12-09 23:59:00" << false;
    QTest::newRow("last day at midnight") << "2026-12-20 00:00:00" << true;
    QTest::newRow("last day in the afternoon") << "2026-12-20 14:30:00" << true;
    QTest::newRow("last day, last second") << "2026-12-20 23:59:59" << true;
    QTest::newRow("day after at midnight") << "2026-12-21 00:00:00" << false;
}

void tst_JanelaDasSaidas::horasDoDia()
{
    QFETCH(QString, saida);
    QFETCH(bool, dentro);
    TBancoDeTeste banco(QStringLiteral(R"(
ALTER TABLE PRODUCAO_SETOR_PREV ALTER DTSAIDA_PS TYPE TIMESTAMP;
COMMIT;
INSERT INTO CONFIG VALUES (1, 'Fábrica');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO SETOR VALUES ('01', 'CORTE');
INSERT INTO MPRIMA VALUES ('S1', 'Solado', 'SOLADO BORRACHA', 'SOL', 'SB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'S1', 1);
INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');
INSERT INTO ITENSPV VALUES (100, 1, 'PG1', 'F1', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 1, 34, 12);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', '%1');
)")
                            .arg(saida));
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    QCOMPARE(r.setores.size(), dentro ? 1u : 0u);
    if (dentro) {
        QCOMPARE(r.setores[0].TOTAL_PEND, qint64(12));
        // The row is the day's, whatever its hour.
        QCOMPARE(
            r.setores[0].CDS_DETALHES.at(0).DATA, TDataHora::deData(QDateTime::fromString(saida, Qt::ISODate).date()));
    }
    // The status bar's window is still whole days.
    QCOMPARE(r.DataSaidaFinal, TDataHora::deData(QDate(2026, 12, 20)));
}

QTEST_GUILESS_MAIN(tst_JanelaDasSaidas)
#include "tst_JanelaDasSaidas.moc"
