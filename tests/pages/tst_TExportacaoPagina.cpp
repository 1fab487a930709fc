/*
 * Checks the file names and CSV bytes that exports of a sector's page use. The name tests feed
 * position, sector count and sector code to the naming functions and compare the base name, its
 * .csv and .png forms and the sort order. The content tests build a page from fixture data with
 * TConstrutorPagina and compare the whole CSV byte for byte. initTestCase runs before them all and
 * fixes the default locale for the process.
 */
#include "SetorDeTeste.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TExportacaoPagina.h"

#include <QLocale>
#include <QTest>

using namespace SetorDeTeste;

class tst_TExportacaoPagina : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nomes_data();
    void nomes();
    void namesSortInTheRotationsOrder();
    void conteudoCsv();
    void camposComSeparadorEntreAspas();
};

void tst_TExportacaoPagina::initTestCase()
{
    // The expected texts use Brazilian forms, such as 4.000 for four thousand, so the result must
    // not depend on the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void tst_TExportacaoPagina::nomes_data()
{
    QTest::addColumn<int>("posicao");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QString>("setor");
    QTest::addColumn<QString>("base");

    // The position is padded to the digits of the sector count, but to two at least: 1 of 2 gives
    // 01.
    QTest::newRow("plain code") << 1 << 2 << "01"
                                << "01-01";
    QTest::newRow("dash and underscore kept") << 7 << 9 << "PES-1_A"
                                              << "07-PES-1_A";
    QTest::newRow("space, slash, dot replaced") << 12 << 12 << "A B/C.D"
                                                << "12-A_B_C_D";
    // Blanks are not trimmed: each of the two becomes its own underscore.
    QTest::newRow("trailing blanks replaced") << 3 << 5 << "05  "
                                              << "03-05__";
    QTest::newRow("accented letters are letters") << 4 << 4 << "CORTE-É"
                                                  << "04-CORTE-É";
    QTest::newRow("three-digit position") << 123 << 130 << "9"
                                          << "123-9";
    QTest::newRow("padded to the width of 100 sectors") << 11 << 100 << "S008"
                                                        << "011-S008";
    QTest::newRow("first of a thousand") << 1 << 1000 << "A"
                                         << "0001-A";
}

void tst_TExportacaoPagina::namesSortInTheRotationsOrder()
{
    // Past 99 sectors "100-S097" must not sort before "11-S008", in a listing or in a file manager.
    for (const int quantidade : { 9, 99, 100, 1000 }) {
        QStringList nomes;
        // The codes fall as the positions rise (S8 down to S0 for 9 sectors), so only the numeric
        // prefix can keep the list in order.
        for (int posicao = 1; posicao <= quantidade; ++posicao)
            nomes << TExportacaoPagina::NomeCsv(posicao, quantidade, QStringLiteral("S%1").arg(quantidade - posicao));
        QStringList ordenados = nomes;
        ordenados.sort();
        QCOMPARE(ordenados, nomes);
    }
}

void tst_TExportacaoPagina::nomes()
{
    QFETCH(int, posicao);
    QFETCH(int, quantidade);
    QFETCH(QString, setor);
    QFETCH(QString, base);

    QCOMPARE(TExportacaoPagina::NomeBase(posicao, quantidade, setor), base);
    QCOMPARE(TExportacaoPagina::NomeCsv(posicao, quantidade, setor), base + QStringLiteral(".csv"));
    // The first picture has no number; the suffix starts with the second.
    QCOMPARE(TExportacaoPagina::NomePng(posicao, quantidade, setor, 1), base + QStringLiteral(".png"));
    QCOMPARE(TExportacaoPagina::NomePng(posicao, quantidade, setor, 2), base + QStringLiteral("-2.png"));
    QCOMPARE(TExportacaoPagina::NomePng(posicao, quantidade, setor, 11), base + QStringLiteral("-11.png"));
    QVERIFY(TExportacaoPagina::NomeDaExportacao(base + QStringLiteral(".csv")));
}

void tst_TExportacaoPagina::conteudoCsv()
{
    // P1 has 1500 + 500 = 2000 pending of 4000, so 2000 are produced. The 4000 repeated on both of
    // its details counts once.
    const TSetor s = setor(QStringLiteral("01"), QStringLiteral("CORTE"),
        { QStringLiteral("EVA"), QStringLiteral("SOLADO TÊNIS") },
        { detalhe(-3, QStringLiteral("P1"), QStringLiteral("EVA"), 1500, 4000),
            detalhe(-3, QStringLiteral("P1"), QStringLiteral("SOLADO TÊNIS"), 500, 4000),
            detalhe(0, QStringLiteral("P2"), QStringLiteral("SOLADO TÊNIS"), 20, 20),
            detalhe(2, QStringLiteral("P3"), QStringLiteral("EVA"), 7, 7) });
    const QByteArray csv = TExportacaoPagina::ConteudoCsv(TConstrutorPagina().MontarSetor(s, referencia()));

    // The text is UTF-8, with Ê as the bytes C3 8A. A cell without a value stays empty between its
    // separators, while a computed zero is written as 0.
    const QByteArray esperado = "DATA;PROG;TOT. MAPA;TOT. PEND;TOT. PROD.;EVA;SOLADO T\xC3\x8ANIS\n"
                                "31/01/2025;P1;4.000;2.000;2.000;1.500;500\n"
                                "02/02/2025;TOTAL;;2.000;;1.500;500\n"
                                "03/02/2025;P2;20;20;0;;20\n"
                                "05/02/2025;P3;7;7;0;7;\n";
    QCOMPARE(csv, esperado);
}

void tst_TExportacaoPagina::camposComSeparadorEntreAspas()
{
    // Without details only the title line comes out. A title holding a separator or a quote is
    // wrapped in quotes, and its inner quotes are doubled.
    const TSetor s = setor(
        QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA; PRETO"), QStringLiteral("PU \"7\"") });
    const QByteArray csv = TExportacaoPagina::ConteudoCsv(TConstrutorPagina().MontarSetor(s, referencia()));
    QCOMPARE(csv, QByteArray("DATA;PROG;TOT. MAPA;TOT. PEND;TOT. PROD.;\"EVA; PRETO\";\"PU \"\"7\"\"\"\n"));
}

QTEST_GUILESS_MAIN(tst_TExportacaoPagina)
#include "tst_TExportacaoPagina.moc"
