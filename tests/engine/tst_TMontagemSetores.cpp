/*
 * Feeds hand-written rows to TMontagemSetores and compares the sectors it builds with expected
 * text. Each row is a line of fields separated by bars, which linha() turns into a TLinhaPendencia
 * for Acumular; SetoresComPendencia then hands over the result, and linhasDoResultado renders it
 * as lines. Two callbacks answer the questions the assembly asks: the sole of a product and the
 * total of a program. One test checks the result itself, the other how often the program total is
 * asked.
 */
#include "ComparaResultado.h"
#include "ParesDeTeste.h"
#include "engine/TMontagemSetores.h"

#include <QtTest>
#include <map>

namespace {
// "SETOR|DESC|PROG|PROD|yyyy-MM-dd HH:mm|QTDE|BAIXA" (BAIXA empty: still pending).
TLinhaPendencia linha(const QString& texto)
{
    // The texts end in two bars, as in "...|5||", so the split gives eight parts: c[5] is "5",
    // c[6] is empty and c[7] is ignored. A text needs at least six bars, or c[6] would be read
    // past the end.
    const QStringList c = texto.split(u'|');
    TLinhaPendencia l;
    l.SETOR = c[0];
    l.DESC_SETOR = c[1];
    l.PROG_IT = c[2];
    l.PROD_IT = c[3];
    l.DTSAIDA_PS = TDataHora::deDataHora(QDateTime::fromString(c[4], QStringLiteral("yyyy-MM-dd HH:mm")));
    // The QByteArray from toLatin1() lives until the end of this statement, so the pointer is
    // valid only during the call.
    l.QTDE = ParesDeTeste::pares(c[5].toLatin1().constData());
    // A pending row keeps the default DATA_BAIXA; a date here makes the row count as produced.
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

// In the expected lines, dist is pending plus produced pairs, and prog is the total given by the
// callback, not a sum of the rows. Details follow their sector, then one "solado" line for each
// sole column.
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
    // Details sort by date and then by program, whatever the input order. SOLADO B occurs on both
    // days but is listed once, and the sector's 7 is 4 + 2 + 1.
    QTest::newRow("another sole or day: details in order, soles once each")
        << false
        << QStringList { "02|COSTURA|PG2|P3|2026-12-15 00:00|4||", "02|COSTURA|PG1|P1|2026-12-15 00:00|2||",
               "02|COSTURA|PG1|P3|2026-12-14 00:00|1||" }
        << QStringList { "SETOR 02|COSTURA|pend=7|dist=7", "  2026-12-14|PG1|SOLADO B|pend=1|prod=0|prog=30",
               "  2026-12-15|PG1|SOLADO A|pend=2|prod=0|prog=30", "  2026-12-15|PG2|SOLADO B|pend=4|prod=0|prog=7",
               "  solado SOLADO A", "  solado SOLADO B" };
    // The 3 produced pairs go to prod and to the distribution, 5 + 3 = 8, while pending stays at
    // 5. Without a sector list, SOLADO B keeps its column although nothing of it is pending.
    QTest::newRow("a produced row counts in the distribution only")
        << false
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|5||", "01|CORTE|PG1|P3|2026-12-14 00:00|3|2026-12-14|" }
        << QStringList { "SETOR 01|CORTE|pend=5|dist=8", "  2026-12-14|PG1|SOLADO A|pend=5|prod=0|prog=30",
               "  2026-12-14|PG1|SOLADO B|pend=0|prod=3|prog=30", "  solado SOLADO A", "  solado SOLADO B" };
    // The same rows as above with a sector list: only the last "solado" line goes. The detail of
    // SOLADO B stays, so the distribution is still 8.
    QTest::newRow("with a sector list, a sole without pending pairs has no column")
        << true
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|5||", "01|CORTE|PG1|P3|2026-12-14 00:00|3|2026-12-14|" }
        << QStringList { "SETOR 01|CORTE|pend=5|dist=8", "  2026-12-14|PG1|SOLADO A|pend=5|prod=0|prog=30",
               "  2026-12-14|PG1|SOLADO B|pend=0|prod=3|prog=30", "  solado SOLADO A" };
    // Sector 01 has only produced pairs and disappears. In sector 02 the correction row lowers the
    // total to -2 + 6 = 4 and keeps its own detail, because its sole differs.
    QTest::newRow("a sector with nothing pending is left out, one with a correction row kept")
        << false
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|5|2026-12-14|", "02|COSTURA|PG2|P3|2026-12-14 00:00|-2||",
               "02|COSTURA|PG2|P1|2026-12-14 00:00|6||" }
        << QStringList { "SETOR 02|COSTURA|pend=4|dist=4", "  2026-12-14|PG2|SOLADO A|pend=6|prod=0|prog=7",
               "  2026-12-14|PG2|SOLADO B|pend=-2|prod=0|prog=7", "  solado SOLADO A", "  solado SOLADO B" };
    // 0.150 + 1.150 + 0.200 must be exactly 1.5, and with the produced 65.005 exactly 66.505.
    // Values such as 0.15 have no exact binary form, so sums kept in floating point could miss
    // these.
    QTest::newRow("three tickets of parts of pairs: exact sums, in the detail and the sector")
        << false
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|0.150||", "01|CORTE|PG1|P1|2026-12-14 00:00|1.150||",
               "01|CORTE|PG1|P1|2026-12-14 00:00|0.200||", "01|CORTE|PG2|P1|2026-12-14 00:00|65.005|2026-12-14|" }
        << QStringList { "SETOR 01|CORTE|pend=1.5|dist=66.505", "  2026-12-14|PG1|SOLADO A|pend=1.5|prod=0|prog=30",
               "  2026-12-14|PG2|SOLADO A|pend=0|prod=65.005|prog=7", "  solado SOLADO A" };
    QTest::newRow("no row") << false << QStringList {} << QStringList {};
    // A return (-10) outweighs the pairs (+5) of SOLADO A: with a list it has no column, in either order.
    const QStringList comDevolucao { "SETOR 01|CORTE|pend=-2|dist=-2",
        "  2026-12-14|PG1|SOLADO A|pend=-5|prod=0|prog=30", "  2026-12-14|PG1|SOLADO B|pend=3|prod=0|prog=30",
        "  solado SOLADO B" };
    // SOLADO A ends at 5 - 10 = -5. A column granted as soon as the +5 row arrives would be wrong,
    // so the choice depends on the finished sum. The sector stays despite its total of -2, since
    // SOLADO B still has 3 pairs pending.
    QTest::newRow("with a list, +5 then -10: no column")
        << true
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|5||", "01|CORTE|PG1|P2|2026-12-14 00:00|-10||",
               "01|CORTE|PG1|P3|2026-12-14 00:00|3||" }
        << comDevolucao;
    QTest::newRow("with a list, -10 then +5: no column")
        << true
        << QStringList { "01|CORTE|PG1|P2|2026-12-14 00:00|-10||", "01|CORTE|PG1|P1|2026-12-14 00:00|5||",
               "01|CORTE|PG1|P3|2026-12-14 00:00|3||" }
        << comDevolucao;
    // The opposite trap: a sole that starts at -10 must not be ruled out early, because +15 brings
    // it to 5.
    QTest::newRow("with a list, -10 then +15: a column")
        << true << QStringList { "01|CORTE|PG1|P2|2026-12-14 00:00|-10||", "01|CORTE|PG1|P1|2026-12-14 00:00|15||" }
        << QStringList { "SETOR 01|CORTE|pend=5|dist=5", "  2026-12-14|PG1|SOLADO A|pend=5|prod=0|prog=30",
               "  solado SOLADO A" };
    QTest::newRow("without a list, +5 then -10: every sole met")
        << false
        << QStringList { "01|CORTE|PG1|P1|2026-12-14 00:00|5||", "01|CORTE|PG1|P2|2026-12-14 00:00|-10||",
               "01|CORTE|PG1|P3|2026-12-14 00:00|3||" }
        << QStringList { "SETOR 01|CORTE|pend=-2|dist=-2", "  2026-12-14|PG1|SOLADO A|pend=-5|prod=0|prog=30",
               "  2026-12-14|PG1|SOLADO B|pend=3|prod=0|prog=30", "  solado SOLADO A", "  solado SOLADO B" };
    // The codes are keys in full. Cut to 10 and 6 characters, the two sectors and the two programs
    // would merge, and the totals 11 and 13 could no longer be told apart.
    QTest::newRow("sectors and programs alike in their first 10 and 6 characters stay apart")
        << false
        << QStringList { "SETOR12345AB|A|ABCDEFGH|P1|2026-12-14 00:00|5||",
               "SETOR12345CD|B|ABCDEFGH|P1|2026-12-14 00:00|7||", "SETOR12345AB|A|ABCDEFXY|P1|2026-12-14 00:00|2||" }
        << QStringList { "SETOR SETOR12345AB|A|pend=7|dist=7", "  2026-12-14|ABCDEFGH|SOLADO A|pend=5|prod=0|prog=11",
               "  2026-12-14|ABCDEFXY|SOLADO A|pend=2|prod=0|prog=13", "  solado SOLADO A",
               "SETOR SETOR12345CD|B|pend=7|dist=7", "  2026-12-14|ABCDEFGH|SOLADO A|pend=7|prod=0|prog=11",
               "  solado SOLADO A" };
    // U+FF5A (one UTF-16 unit, 0xFF5A) before U+1F600 (two units, 0xD83D 0xDE00): code points, not units.
    QTest::newRow("sectors, programs and soles in code point order")
        << false
        << QStringList { "😀|E|😀1|P4|2026-12-14 00:00|1||", "ｚ|Z|ｚ1|P5|2026-12-14 00:00|2||",
               "ｚ|Z|😀1|P4|2026-12-14 00:00|3||" }
        << QStringList { "SETOR ｚ|Z|pend=5|dist=5", "  2026-12-14|ｚ1|ｚSOLA|pend=2|prod=0|prog=17",
               "  2026-12-14|😀1|😀SOLA|pend=3|prod=0|prog=19", "  solado ｚSOLA", "  solado 😀SOLA",
               "SETOR 😀|E|pend=1|dist=1", "  2026-12-14|😀1|😀SOLA|pend=1|prod=0|prog=19", "  solado 😀SOLA" };
}

void tst_TMontagemSetores::montar()
{
    QFETCH(bool, comListaDeSetores);
    QFETCH(QStringList, linhas);
    QFETCH(QStringList, esperado);
    // Both tables are read with at(), which throws for an unknown key, so a row with a product or
    // program missing here fails the test instead of getting an empty sole or a zero total.
    const std::map<QString, QString> solados { { QStringLiteral("P1"), QStringLiteral("SOLADO A") },
        { QStringLiteral("P2"), QStringLiteral("SOLADO A") }, { QStringLiteral("P3"), QStringLiteral("SOLADO B") },
        { QStringLiteral("P4"), QStringLiteral("😀SOLA") }, { QStringLiteral("P5"), QStringLiteral("ｚSOLA") } };
    const std::map<QString, TPares> totais { { QStringLiteral("PG1"), 30 }, { QStringLiteral("PG2"), 7 },
        { QStringLiteral("ABCDEFGH"), 11 }, { QStringLiteral("ABCDEFXY"), 13 }, { QStringLiteral("ｚ1"), 17 },
        { QStringLiteral("😀1"), 19 } };
    // The callbacks hold references to the two maps, which therefore must be declared before the
    // assembly and outlive it.
    TMontagemSetores montagem(
        comListaDeSetores, [&](const QString& produto) { return solados.at(produto); },
        [&](const QString& programa) { return totais.at(programa); });
    // Rows go in exactly as listed; the cases with +5 and -10 in both orders depend on that.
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
    // Every product gets the same sole, so P1 and P2 fall into one detail of sector 01 and the
    // second row asks for nothing.
    TMontagemSetores montagem(
        false, [](const QString&) { return QStringLiteral("S"); },
        [&](const QString& programa) {
            pedidos << programa;
            return TPares(1);
        });
    for (const char* l : { "01|A|PG1|P1|2026-12-14 00:00|1||", "01|A|PG1|P2|2026-12-14 00:00|1||",
             "02|B|PG1|P1|2026-12-14 00:00|1||", "02|B|PG2|P1|2026-12-15 00:00|1||" })
        montagem.Acumular(linha(QString::fromLatin1(l)));
    // Called before the comparison so that a total asked at this stage would be counted too.
    montagem.SetoresComPendencia();
    // PG1 appears twice because sectors 01 and 02 each have their own new detail for it: the
    // assembly does not remember totals between sectors. The outer parentheses keep the macro from
    // splitting the list at its commas.
    QCOMPARE(pedidos, (QStringList { "PG1", "PG1", "PG2" }));
}

QTEST_GUILESS_MAIN(tst_TMontagemSetores)
#include "tst_TMontagemSetores.moc"
