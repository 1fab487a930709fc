#include "pages/TDeslocamento.h"
#include "pages/TDisposicaoPagina.h"

#include <QTest>
#include <cstdlib>
#include <set>

/// The burn-in path: inside the margin the layout keeps, closed, and a pixel a step.
class tst_TDeslocamento : public QObject
{
    Q_OBJECT

private slots:
    void caminhoFechadoDentroDaMargem()
    {
        const int passos = PassosDeslocamento();
        QVERIFY(passos > 1);
        QCOMPARE(DeslocamentoNoPasso(0), QPoint(0, 0));
        QCOMPARE(DeslocamentoNoPasso(passos), QPoint(0, 0));
        std::set<int> xs;
        std::set<int> ys;
        std::set<std::pair<int, int>> pontos;
        for (int k = 0; k <= passos; ++k) {
            const QPoint p = DeslocamentoNoPasso(k);
            const QString onde = QStringLiteral("step %1: %2,%3").arg(k).arg(p.x()).arg(p.y());
            QVERIFY2(std::abs(p.x()) <= MargemDeslocamento && std::abs(p.y()) <= MargemDeslocamento, qPrintable(onde));
            QVERIFY2(p.manhattanLength() <= 8, qPrintable(onde));
            if (k > 0)
                QVERIFY2((p - DeslocamentoNoPasso(k - 1)).manhattanLength() == 1, qPrintable(onde));
            xs.insert(p.x());
            ys.insert(p.y());
            pontos.insert({ p.x(), p.y() });
        }
        // Every column and every row of the margin is stood on, so no edge keeps to one pixel.
        QCOMPARE(int(xs.size()), 2 * MargemDeslocamento + 1);
        QCOMPARE(int(ys.size()), 2 * MargemDeslocamento + 1);
        // Home is the only place the path passes twice in a round.
        QCOMPARE(int(pontos.size()), passos);
    }

    void passosForaDoPrimeiroCiclo_data()
    {
        QTest::addColumn<long long>("passo");
        QTest::newRow("second round") << 1LL;
        QTest::newRow("a year of 10-minute steps") << 52'560LL;
        QTest::newRow("past 32 bits") << 5'000'000'007LL;
        QTest::newRow("backwards") << -3LL;
    }

    void passosForaDoPrimeiroCiclo()
    {
        QFETCH(long long, passo);
        const int passos = PassosDeslocamento();
        const long long resto = ((passo % passos) + passos) % passos;
        QCOMPARE(DeslocamentoNoPasso(passo), DeslocamentoNoPasso(resto));
        QCOMPARE(DeslocamentoNoPasso(passo + passos), DeslocamentoNoPasso(passo));
    }
};

QTEST_GUILESS_MAIN(tst_TDeslocamento)
#include "tst_TDeslocamento.moc"
