/*
 * Puts a TCelulasPares and a std::vector of optionals through the same random definir, resize,
 * push_back and clear calls, and compares the two after each step. The vector is the reference, so
 * a change made to one must be made to the other before comparar runs. Seeds are fixed, so a
 * failing row repeats with the same steps. The remaining tests use small hand-built cases for set
 * order, bounds, copying, moving and equality.
 */
#include "pages/TCelulasPares.h"

#include <QRandomGenerator>
#include <QtTest>
#include <stdexcept>
#include <vector>

/// The sparse sole cells against a plain vector of optionals put through the same steps: every cell read
/// one by one, by the iterator and by at() must be the vector's.
class tst_TCelulasPares : public QObject
{
    Q_OBJECT

    using TDenso = std::vector<std::optional<TPares>>;

    // An unset cell becomes "-", so set and unset cells go through the same QCOMPARE and a failure
    // prints both sides.
    static QString descrever(const std::optional<TPares>& c) { return c ? c->texto() : QStringLiteral("-"); }

    static void comparar(const TCelulasPares& celulas, const TDenso& esperado)
    {
        // Sizes come first: a mismatch returns here, before the loop indexes celulas by the
        // vector's length.
        QCOMPARE(celulas.size(), esperado.size());
        QCOMPARE(celulas.empty(), esperado.empty());
        size_t preenchidas = 0;
        for (size_t i = 0; i < esperado.size(); ++i) {
            QCOMPARE(descrever(celulas[i]), descrever(esperado[i]));
            QCOMPARE(descrever(celulas.at(i)), descrever(esperado[i]));
            preenchidas += esperado[i].has_value();
        }
        // Catches what reading cannot show, such as an unset cell still counted as filled.
        QCOMPARE(celulas.preenchidas(), preenchidas);
        TDenso lidas;
        for (const std::optional<TPares>& c : celulas)
            lidas.push_back(c);
        // The iterator must yield unset cells too, one element per position, not just the filled
        // ones.
        QCOMPARE(lidas.size(), esperado.size());
        for (size_t i = 0; i < esperado.size(); ++i)
            QCOMPARE(descrever(lidas[i]), descrever(esperado[i]));
    }

private slots:
    void passosAleatorios_data()
    {
        QTest::addColumn<quint32>("semente");
        QTest::addColumn<int>("solados");
        for (quint32 semente : { 1u, 7u, 42u, 2026u })
            for (int solados : { 1, 3, 13, 40 })
                QTest::addRow("semente %u, %d solados", semente, solados) << semente << solados;
    }

    // Of 100 draws, 0-59 set a cell, 60-74 resize, 75-94 append and 95-99 clear. With no cells
    // there is no index to draw, so 0-59 falls through to the resize.
    void passosAleatorios()
    {
        QFETCH(quint32, semente);
        QFETCH(int, solados);
        QRandomGenerator aleatorio(semente);
        TCelulasPares celulas { static_cast<size_t>(solados) };
        TDenso esperado(static_cast<size_t>(solados));
        for (int passo = 0; passo < 400; ++passo) {
            const int tipo = aleatorio.bounded(100);
            if (tipo < 60 && !esperado.empty()) {
                const size_t i = aleatorio.bounded(quint32(esperado.size()));
                std::optional<TPares> valor;
                // Every third a cell unset, some at a scale of their own, some beyond 64 bits.
                if (aleatorio.bounded(3) != 0) {
                    const qint64 m = aleatorio.bounded(-500, 5000);
                    valor = aleatorio.bounded(4) == 0 ? TPares::Escalado(m, 3) : TPares(m);
                    // One set value in ten gains twice the qint64 maximum, a total a signed 64-bit
                    // count cannot hold.
                    if (aleatorio.bounded(10) == 0)
                        *valor
                            += TPares(std::numeric_limits<qint64>::max()) + TPares(std::numeric_limits<qint64>::max());
                }
                celulas.definir(i, valor);
                esperado[i] = valor;
            } else if (tipo < 75) {
                // The bound is exclusive and based on the starting size: with 3 solados, n runs
                // from 0 to 5, so a resize may empty, shrink or grow.
                const size_t n = aleatorio.bounded(quint32(solados) + 3);
                celulas.resize(n);
                esperado.resize(n);
            } else if (tipo < 95) {
                const std::optional<TPares> valor
                    = aleatorio.bounded(2) ? std::optional<TPares>(TPares(aleatorio.bounded(100))) : std::nullopt;
                celulas.push_back(valor);
                esperado.push_back(valor);
            } else {
                celulas.clear();
                esperado.clear();
            }
            // A failed QCOMPARE returns only from comparar, so the loop has to ask whether the
            // test failed, or it would run on and lose the step number.
            comparar(celulas, esperado);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("at step %1").arg(passo)));
        }
    }

    void celulasNasPontas()
    {
        TCelulasPares celulas(5);
        // Set in the order 4, 0, 2, so that a cell arrives before and between those already
        // filled.
        celulas.definir(4, TPares(9));
        celulas.definir(0, TPares(1));
        celulas.definir(2, TPares::Escalado(25, 1));
        QCOMPARE(descrever(celulas.front()), QStringLiteral("1"));
        QCOMPARE(descrever(celulas.back()), QStringLiteral("9"));
        QCOMPARE(descrever(celulas[2]), QStringLiteral("2.5"));
        QCOMPARE(descrever(celulas[1]), QStringLiteral("-"));
        QCOMPARE(descrever(celulas[3]), QStringLiteral("-"));
        // Set again in place, then unset: no cell is kept twice or left behind.
        celulas.definir(2, TPares(3));
        QCOMPARE(celulas.preenchidas(), size_t(3));
        celulas.definir(2, std::nullopt);
        // Unsetting a cell that is already unset must leave the count at 2.
        celulas.definir(2, std::nullopt);
        QCOMPARE(celulas.preenchidas(), size_t(2));
        QCOMPARE(descrever(celulas[2]), QStringLiteral("-"));
        // A resize that cuts exactly before a set cell drops it; growing again brings it back unset.
        celulas.resize(4);
        // Cells 0 and 4 were set; size 4 keeps indexes 0 to 3, so one remains.
        QCOMPARE(celulas.preenchidas(), size_t(1));
        celulas.resize(5);
        QCOMPARE(descrever(celulas[4]), QStringLiteral("-"));
        QCOMPARE(descrever(celulas[0]), QStringLiteral("1"));
    }

    void foraDosLimites()
    {
        TCelulasPares vazias;
        QVERIFY(vazias.empty());
        QCOMPARE(vazias.begin(), vazias.end());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, vazias.at(0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, vazias.definir(0, TPares(1)));
        TCelulasPares celulas(3);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, celulas.at(3));
        // Index 3 is the first past the end; definir must throw rather than grow, leaving count
        // and size as they were.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, celulas.definir(3, TPares(1)));
        QCOMPARE(celulas.preenchidas(), size_t(0));
        QCOMPARE(celulas.size(), size_t(3));
    }

    void copiasIndependentesEIgualdade()
    {
        TCelulasPares a(4);
        a.definir(1, TPares(10));
        a.definir(3, TPares(-2));
        TCelulasPares b = a;
        QVERIFY(a == b);
        b.definir(1, TPares(11));
        QCOMPARE(descrever(a[1]), QStringLiteral("10"));
        QVERIFY(!(a == b));
        // The same count at another scale is the same cell, as TPares compares.
        b.definir(1, TPares::Escalado(1000, 2));
        // 1000 at scale 2 is 10.00, equal to the 10 in a.
        QVERIFY(a == b);
        // A count of zero is a filled cell, not an unset one, so equality must break.
        b.definir(0, TPares(0));
        QVERIFY(!(a == b));
        // Same filled cells as a, but five positions against four.
        TCelulasPares c(5);
        c.definir(1, TPares(10));
        c.definir(3, TPares(-2));
        QVERIFY(!(a == c));
        b = a;
        QVERIFY(a == b);
        TCelulasPares movidas = std::move(b);
        QVERIFY(movidas == a);
        QCOMPARE(descrever(movidas[3]), QStringLiteral("-2"));
        a = std::move(movidas);
        QCOMPARE(descrever(a[1]), QStringLiteral("10"));
        // Self-assignment must not release the cells before copying them.
        a = a;
        QCOMPARE(a.preenchidas(), size_t(2));
    }
};

QTEST_APPLESS_MAIN(tst_TCelulasPares)
#include "tst_TCelulasPares.moc"
