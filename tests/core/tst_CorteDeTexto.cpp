/*
 * Checks PrimeirosCaracteres against a table of text, width and expected prefix, with most weight
 * on texts whose characters and UTF-16 units differ in number.
 */
#include "core/CorteDeTexto.h"

#include <QtTest>

/// Shown texts are cut by characters as the database counts them: an astral character is one, and never split.
class tst_CorteDeTexto : public QObject
{
    Q_OBJECT

private slots:
    void primeirosCaracteres_data();
    void primeirosCaracteres();
};

void tst_CorteDeTexto::primeirosCaracteres_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("caracteres");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("shorter than the width") << QStringLiteral("PG1") << 6 << QStringLiteral("PG1");
    QTest::newRow("exactly the width") << QStringLiteral("ABCDEF") << 6 << QStringLiteral("ABCDEF");
    QTest::newRow("accented, cut") << QStringLiteral("ÇÃOÉÍÓÚ") << 6 << QStringLiteral("ÇÃOÉÍÓ");
    QTest::newRow("six astral characters are six") << QStringLiteral("😀😀😀😀😀😀😀") << 6 << QStringLiteral("😀😀😀😀😀😀");
    // Seven characters in eight UTF-16 units, with the emoji at units 5 and 6. Cutting after six
    // units would leave half of it, so the expected text has seven units.
    QTest::newRow("astral character at the edge kept whole")
        << QStringLiteral("ABCDE😀Z") << 6 << QStringLiteral("ABCDE😀");
    // The unit after 0xD83D is C, not a low surrogate, so nothing pairs with it and the three
    // characters are three units.
    QTest::newRow("a lone high surrogate counts as one")
        << (QStringLiteral("AB") + QChar(0xD83D) + QStringLiteral("CDEF")) << 3
        << (QStringLiteral("AB") + QChar(0xD83D));
    QTest::newRow("width 0") << QStringLiteral("ABC") << 0 << QString();
    QTest::newRow("empty") << QString() << 6 << QString();
}

void tst_CorteDeTexto::primeirosCaracteres()
{
    QFETCH(QString, texto);
    QFETCH(int, caracteres);
    QFETCH(QString, esperado);
    QCOMPARE(PrimeirosCaracteres(texto, caracteres), esperado);
}

QTEST_GUILESS_MAIN(tst_CorteDeTexto)
#include "tst_CorteDeTexto.moc"
