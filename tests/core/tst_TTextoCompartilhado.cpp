#include "core/TTextoCompartilhado.h"

#include <QtTest>
#include <thread>
#include <vector>

/// The shared text of the detail rows: what it reads, what survives whom, and holders on many threads.
class tst_TTextoCompartilhado : public QObject
{
    Q_OBJECT

private slots:
    void textosECopias()
    {
        const TTextoCompartilhado vazio;
        QVERIFY(vazio.texto().isEmpty());
        QVERIFY(vazio.isEmpty());
        QVERIFY(vazio == TTextoCompartilhado(QString()));
        QVERIFY(vazio == QString());

        auto original = std::make_unique<TTextoCompartilhado>(QStringLiteral("PRG-001 ç"));
        TTextoCompartilhado copia = *original;
        TTextoCompartilhado movida = std::move(*original);
        QVERIFY(original->isEmpty());
        original.reset();
        // Both still read the text after the one they came from is gone.
        QCOMPARE(copia.texto(), QStringLiteral("PRG-001 ç"));
        QCOMPARE(movida.texto(), QStringLiteral("PRG-001 ç"));
        const QString& comoTexto = copia;
        QCOMPARE(comoTexto, QStringLiteral("PRG-001 ç"));

        // Equal texts made apart are equal; order is the texts'.
        const TTextoCompartilhado outra(QStringLiteral("PRG-001 ç"));
        QVERIFY(outra == copia);
        QVERIFY(!(TTextoCompartilhado(QStringLiteral("A")) == outra));
        QVERIFY(TTextoCompartilhado(QStringLiteral("A")) < TTextoCompartilhado(QStringLiteral("B")));
        QVERIFY(!(TTextoCompartilhado(QStringLiteral("B")) < TTextoCompartilhado(QStringLiteral("A"))));

        copia = copia;
        QCOMPARE(copia.texto(), QStringLiteral("PRG-001 ç"));
        copia = vazio;
        QVERIFY(copia.isEmpty());
        QCOMPARE(movida.texto(), QStringLiteral("PRG-001 ç"));
    }

    /// Rows are copied and freed on other threads than the one that made them (the snapshot is let go of off
    /// the window's thread): the count of holders must stay exact.
    void holdersOnManyThreads()
    {
        std::vector<TTextoCompartilhado> origem(64);
        for (size_t i = 0; i < origem.size(); ++i)
            origem[i] = TTextoCompartilhado(QStringLiteral("SOLA %1").arg(i));
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&origem] {
                for (int volta = 0; volta < 2000; ++volta) {
                    std::vector<TTextoCompartilhado> copias(origem.begin(), origem.end());
                    std::vector<TTextoCompartilhado> outras = copias;
                    copias.clear();
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (size_t i = 0; i < origem.size(); ++i)
            QCOMPARE(origem[i].texto(), QStringLiteral("SOLA %1").arg(i));
    }
};

QTEST_APPLESS_MAIN(tst_TTextoCompartilhado)
#include "tst_TTextoCompartilhado.moc"
