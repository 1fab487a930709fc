#include "settings/TListaItens.h"

#include <QtTest>

/// A list too long for its setting is cut where an item ends, never inside one.
class tst_TListaItens : public QObject
{
    Q_OBJECT

private slots:
    void cortarNoFimDeItem_data();
    void cortarNoFimDeItem();
};

void tst_TListaItens::cortarNoFimDeItem_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("fits") << QStringLiteral("01,02") << 5 << QStringLiteral("01,02");
    QTest::newRow("limit inside the second item") << QStringLiteral("0408,0409") << 7 << QStringLiteral("0408");
    QTest::newRow("limit on the comma") << QStringLiteral("0408,0409") << 5 << QStringLiteral("0408");
    QTest::newRow("limit at an item's last character")
        << QStringLiteral("0408,0409,10") << 9 << QStringLiteral("0408,0409");
    QTest::newRow("limit inside the first item: nothing") << QStringLiteral("040801") << 4 << QString();
    QTest::newRow("limit in the spaces after an item") << QStringLiteral("01 ,  02") << 6 << QStringLiteral("01");
    QTest::newRow("limit inside a quoted item with a comma")
        << QStringLiteral("01,\"A,B\"") << 6 << QStringLiteral("01");
    QTest::newRow("quoted item kept with its quotes") << QStringLiteral("\"A,B\",C") << 5 << QStringLiteral("\"A,B\"");
    QTest::newRow("doubled quote inside a quoted item")
        << QStringLiteral("\"A\"\"B\",CD") << 8 << QStringLiteral("\"A\"\"B\"");
    QTest::newRow("an empty place between commas ends nothing")
        << QStringLiteral("01,,02,03") << 7 << QStringLiteral("01,,02");
    QTest::newRow("limit just after a double comma") << QStringLiteral("01,,02") << 4 << QStringLiteral("01");
}

void tst_TListaItens::cortarNoFimDeItem()
{
    QFETCH(QString, lista);
    QFETCH(int, maximo);
    QFETCH(QString, esperado);
    const QString cortada = TListaItens::CortarNoFimDeItem(lista, maximo);
    QCOMPARE(cortada, esperado);
    // Every item kept reads as it did in the whole list.
    const QStringList todos = TListaItens::Itens(lista);
    const QStringList lidos = TListaItens::Itens(cortada);
    QCOMPARE(lidos, todos.mid(0, lidos.size()));
}

QTEST_GUILESS_MAIN(tst_TListaItens)
#include "tst_TListaItens.moc"
