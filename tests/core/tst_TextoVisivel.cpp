/*
 * Checks that SemCaracteresDeFormato takes invisible Unicode format characters out of a text and
 * leaves accents, combining marks, emoji and unpaired surrogates alone, and that a text with
 * nothing to remove comes back without a copy.
 */
#include "core/TextoVisivel.h"

#include <QtTest>

class tst_TextoVisivel : public QObject
{
    Q_OBJECT

private slots:
    void formatCharactersGo_data()
    {
        QTest::addColumn<QString>("lido");
        QTest::addColumn<QString>("exibido");
        QTest::newRow("right-to-left override") << QStringLiteral(u"\u202E21") << "21";
        QTest::newRow("embedding and pop") << QStringLiteral(u"\u202BPESPONTO\u202C") << "PESPONTO";
        QTest::newRow("isolates") << QStringLiteral(u"\u2066A\u2067B\u2068C\u2069") << "ABC";
        QTest::newRow("marks") << QStringLiteral(u"\u200E12\u200F3\u061C") << "123";
        QTest::newRow("zero width and the byte-order mark")
            << QStringLiteral(u"\uFEFFa\u200Bb\u200Cc\u200Dd\u2060e") << "abcde";
        QTest::newRow("soft hyphen") << QStringLiteral(u"SOLA\u00ADDO") << "SOLADO";
        // U+E0041 takes two UTF-16 units and both must go. Looking at units one by one would see
        // only surrogates and miss it.
        QTest::newRow("a tag outside the BMP") << QStringLiteral(u"X\U000E0041Y") << "XY";
        QTest::newRow("only controls") << QStringLiteral(u"\u202E\u202D") << "";
        QTest::newRow("accents and a combining mark stay")
            << QStringLiteral(u"PRÉ-FABRICADO e\u0301") << QStringLiteral(u"PRÉ-FABRICADO e\u0301");
        QTest::newRow("a character outside the BMP stays")
            << QStringLiteral(u"\U0001F600 1") << QStringLiteral(u"\U0001F600 1");
        // The unpaired high surrogate must neither be dropped nor swallow the U+202E after it,
        // which still has to go.
        QTest::newRow("a lone surrogate stays")
            << QString(QChar(0xD800)) + QStringLiteral(u"\u202E1") << QString(QChar(0xD800)) + QStringLiteral("1");
    }

    void formatCharactersGo()
    {
        QFETCH(QString, lido);
        QFETCH(QString, exibido);
        QCOMPARE(SemCaracteresDeFormato(lido), exibido);
    }

    void aCleanTextIsNotCopied()
    {
        const QString codigo = QString::fromLatin1("01-CORTE");
        // Equal contents are not enough here: the result must use the same buffer as the argument.
        QVERIFY(SemCaracteresDeFormato(codigo).isSharedWith(codigo));
    }
};

QTEST_GUILESS_MAIN(tst_TextoVisivel)
#include "tst_TextoVisivel.moc"
