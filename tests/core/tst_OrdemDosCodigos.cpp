/*
 * Checks OrdemDosCodigos both as a three-way comparison and as a less-than function object. Each
 * row holds two texts and the expected sign, and the test runs it in both directions, so a row
 * covers its mirror image too. The rows lead from empties and prefixes to characters outside the
 * BMP, where code point order and UTF-16 unit order part.
 */
#include "core/OrdemDosCodigos.h"

#include <QtTest>

/// The one order of codes: Unicode code points, a prefix first.
class tst_OrdemDosCodigos : public QObject
{
    Q_OBJECT

private slots:
    void comparar_data();
    void comparar();
};

void tst_OrdemDosCodigos::comparar_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // -1: a before b; 0: equal; 1: a after b.
    QTest::addColumn<int>("esperado");
    QTest::newRow("equal") << QStringLiteral("0408") << QStringLiteral("0408") << 0;
    QTest::newRow("both empty") << QString() << QString() << 0;
    QTest::newRow("empty before anything") << QString() << QStringLiteral(" ") << -1;
    QTest::newRow("prefix first") << QStringLiteral("SETOR12345") << QStringLiteral("SETOR12345AB") << -1;
    QTest::newRow("equal prefixes, the first difference decides")
        << QStringLiteral("SETOR12345CD") << QStringLiteral("SETOR12345AB") << 1;
    QTest::newRow("upper case before lower case") << QStringLiteral("Z") << QStringLiteral("a") << -1;
    QTest::newRow("digits before letters") << QStringLiteral("9") << QStringLiteral("A") << -1;
    QTest::newRow("space before digits") << QStringLiteral(" 7") << QStringLiteral("07") << -1;
    // U+00C7 and U+00E3 come after every ASCII letter.
    QTest::newRow("accented after Z") << QStringLiteral("Ç") << QStringLiteral("Z") << 1;
    QTest::newRow("accented after z") << QStringLiteral("MÃO") << QStringLiteral("MzO") << 1;
    QTest::newRow("accented letters among themselves") << QStringLiteral("Ç") << QStringLiteral("É") << -1;
    // The faults of comparing UTF-16 units: U+1F600 is stored as 0xD83D 0xDE00, below 0xFF5A.
    QTest::newRow("astral after the end of the BMP") << QStringLiteral("😀SOLA") << QStringLiteral("ｚSOLA") << 1;
    QTest::newRow("astral after U+E000") << QStringLiteral("😀") << QStringLiteral("\uE000") << 1;
    QTest::newRow("astral after U+FFFD") << QStringLiteral("A😀") << QStringLiteral("A\uFFFD") << 1;
    QTest::newRow("BMP below the surrogates still before astral")
        << QStringLiteral("\uD7FF") << QStringLiteral("😀") << -1;
    // Both start with the unit 0xD83D, so the low surrogates decide: 0xDE00 against 0xDE01.
    QTest::newRow("two astral characters by their code points") << QStringLiteral("😀") << QStringLiteral("😁") << -1;
    // The closest pair across the border: U+10000 is stored as 0xD800 0xDC00, whose first unit is
    // below 0xFFFF.
    QTest::newRow("U+10000 after U+FFFF") << QString::fromUcs4(U"\U00010000") << QStringLiteral("\uFFFF") << 1;
    QTest::newRow("astral prefix first") << QStringLiteral("😀") << QStringLiteral("😀A") << -1;
}

void tst_OrdemDosCodigos::comparar()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, esperado);
    const int resultado = OrdemDosCodigos::comparar(a, b);
    // Only the sign counts, so a result of any size is accepted: 5 becomes 1 - 0 = 1, and -5
    // becomes 0 - 1 = -1.
    QCOMPARE((resultado > 0) - (resultado < 0), esperado);
    // Antisymmetric, and the function object agrees with it.
    const int inverso = OrdemDosCodigos::comparar(b, a);
    QCOMPARE((inverso > 0) - (inverso < 0), -esperado);
    // Equal codes must give false both ways, as sorting and ordered containers require of a
    // less-than.
    QCOMPARE(OrdemDosCodigos()(a, b), esperado < 0);
    QCOMPARE(OrdemDosCodigos()(b, a), esperado > 0);
}

QTEST_GUILESS_MAIN(tst_OrdemDosCodigos)
#include "tst_OrdemDosCodigos.moc"
