#include "ComparaResultado.h"
#include "ParesDeTeste.h"
#include "engine/TMontagemSetores.h"

#include <QtTest>
#include <map>

namespace {
// "SETOR|DESC|PROG|PROD|yyyy-MM-dd HH:mm|QTDE|BAIXA" (BAIXA empty: still pending).
TLinhaPendencia linha(const QString& texto)
{
    const QStringList c = texto.split(u'|');
    TLinhaPendencia l;
    l.SETOR = c[0];
    l.DESC_SETOR = c[1];
    l.PROG_IT = c[2];
    l.PROD_IT = c[3];
    l.DTSAIDA_PS = TDataHora::deDataHora(QDateTime::fromString(c[4], QStringLiteral("yyyy-MM-dd HH:mm")));
    l.QTDE = ParesDeTeste::pares(c[5].toLatin1().constData());
    if (!c[6].isEmpty())
        l.DATA_BAIXA = TDataHora::deData(QDate::fromString(c[6], Qt::ISODate));
    return l;
}
} // namespace

/// Rows into sectors, details and soles, without a database: the soles and program totals come
/// from tables given here.
class tst_TMontagemSetores : public QObject
{
    Q_OBJECT

private slots:
    void montar_data();
    void montar();
    void totalPedidoUmaVezPorDetalhe();
};

void tst_TMontagemSetores::montar_data()
{
    QTest::addColumn<bool>("comListaDeSetores");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QStringList>("esperado");
    // P1 and P2 share a sole; P3 has another. Program totals: PG1 30, PG2 7.
    QTest::newRow("same day, program and sole: one detail; the time of day dropped")
        << false << QStringList { "01|CORTE|PG1|P1|2026-12-14 08:00|5||", "01|CORTE|PG1|P2|2026-12-14 17:30|7||" }
        << QStringList { "SETOR 01|CORTE|pend=12|dist=12", "  2026-12-14|PG1|SOLADO A|pend=12|prod=0|prog=30",
               "  solado SOLADO A" };
    QTest::newRow("another sole or day: details in order, soles once each")
        << false
        << QStringList { "02|COSTURA|PG2|P3|2026-12-15 00:00|4||", "02|COSTURA|PG1|P1|2026-12-15 00:00|2||",
               "02|COSTURA|PG1|P3|2026-12-14 00:00|1||" }
        << QStringList { "SETOR 02|COSTURA|pend=7|dist=7", "  2026-12-14|PG1|SOLADO B|pend=1|prod=0|prog=30",
               "  2026-12-15|PG1|SOLADO A|pend=2|prod=0|prog=30", "  2026-12-15|PG2|SOLADO B|pend=4|prod=0|prog=7",
               "  solado SOLADO A", "  solado SOLADO B" };
    QTest::newRow("a produced row counts in the distribution only")
        << false
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|5||", "01|CORTE|PG1|P3|2026-12-14 00:00|3|2026-12-14|" }
        << QStringList { "SETOR 01|CORTE|pend=5|dist=8", "  2026-12-14|PG1|SOLADO A|pend=5|prod=0|prog=30",
               "  2026-12-14|PG1|SOLADO B|pend=0|prod=3|prog=30", "  solado SOLADO A", "  solado SOLADO B" };
    QTest::newRow("with a sector list, a sole without pending pairs has no column")
        << true
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|5||", "01|CORTE|PG1|P3|2026-12-14 00:00|3|2026-12-14|" }
        << QStringList { "SETOR 01|CORTE|pend=5|dist=8", "  2026-12-14|PG1|SOLADO A|pend=5|prod=0|prog=30",
               "  2026-12-14|PG1|SOLADO B|pend=0|prod=3|prog=30", "  solado SOLADO A" };
    QTest::newRow("a sector with nothing pending is left out, one with a correction row kept")
        << false
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|5|2026-12-14|", "02|COSTURA|PG2|P3|2026-12-14 00:00|-2||",
               "02|COSTURA|PG2|P1|2026-12-14 00:00|6||" }
        << QStringList { "SETOR 02|COSTURA|pend=4|dist=4", "  2026-12-14|PG2|SOLADO A|pend=6|prod=0|prog=7",
               "  2026-12-14|PG2|SOLADO B|pend=-2|prod=0|prog=7", "  solado SOLADO A", "  solado SOLADO B" };
    QTest::newRow("three tickets of parts of pairs: exact sums, in the detail and the sector")
        << false
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|0.150||", "01|CORTE|PG1|P1|2026-12-14 00:00|1.150||",
               "01|CORTE|PG1|P1|2026-12-14 00:00|0.200||", "01|CORTE|PG2|P1|2026-12-14 00:00|65.005|2026-12-14|" }
        << QStringList { "SETOR 01|CORTE|pend=1.5|dist=66.505", "  2026-12-14|PG1|SOLADO A|pend=1.5|prod=0|prog=30",
               "  2026-12-14|PG2|SOLADO A|pend=0|prod=65.005|prog=7", "  solado SOLADO A" };
    QTest::newRow("no row") << false << QStringList {} << QStringList {};
}

void tst_TMontagemSetores::montar()
{
    QFETCH(bool, comListaDeSetores);
    QFETCH(QStringList, linhas);
    QFETCH(QStringList, esperado);
    const std::map<QString, QString> solados { { QStringLiteral("P1"), QStringLiteral("SOLADO A") },
        { QStringLiteral("P2"), QStringLiteral("SOLADO A") }, { QStringLiteral("P3"), QStringLiteral("SOLADO B") } };
    const std::map<QString, TPares> totais { { QStringLiteral("PG1"), 30 }, { QStringLiteral("PG2"), 7 } };
    TMontagemSetores montagem(
        comListaDeSetores, [&](const QString& produto) { return solados.at(produto); },
        [&](const QString& programa) { return totais.at(programa); });
    for (const QString& l : linhas)
        montagem.Acumular(linha(l));
    TResultadoDistribuicao r;
    r.setores = montagem.SetoresComPendencia();
    QCOMPARE(linhasDoResultado(r), esperado);
    // The accumulation is handed out once: nothing is left for a second call.
    QVERIFY(montagem.SetoresComPendencia().empty());
}

void tst_TMontagemSetores::totalPedidoUmaVezPorDetalhe()
{
    // A program's total is asked when a detail row is new, never for a row that joins one: the
    // one-by-one way sends a statement for each ask.
    QStringList pedidos;
    TMontagemSetores montagem(
        false, [](const QString&) { return QStringLiteral("S"); },
        [&](const QString& programa) {
            pedidos << programa;
            return TPares(1);
        });
    for (const char* l : { "01|A|PG1|P1|2026-12-14 00:00|1||", "01|A|PG1|P2|2026-12-14 00:00|1||",
             "02|B|PG1|P1|2026-12-14 00:00|1||", "02|B|PG2|P1|2026-12-15 00:00|1||" })
        montagem.Acumular(linha(QString::fromLatin1(l)));
    QCOMPARE(pedidos, (QStringList { "PG1", "PG1", "PG2" }));
}

QTEST_GUILESS_MAIN(tst_TMontagemSetores)
#include "tst_TMontagemSetores.moc"
