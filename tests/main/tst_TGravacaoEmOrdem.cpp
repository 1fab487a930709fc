#include "main/TGravacaoEmOrdem.h"

#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

/// Files made on a pool and written in the order given: whatever order their contents are ready in, a
/// failure stops at its file, and no more are in flight than the bound.
class tst_TGravacaoEmOrdem : public QObject
{
    Q_OBJECT

    /// What the writing thread was given, in order.
    struct TDisco
    {
        std::mutex trava;
        QStringList escritos;
        QList<QByteArray> conteudos;
        QString falharEm;

        TGravacaoEmOrdem::Gravacao gravacao()
        {
            return [this](const QString& caminho, const QByteArray& conteudo) {
                const std::lock_guard t(trava);
                if (caminho == falharEm)
                    return false;
                escritos << caminho;
                conteudos << conteudo;
                return true;
            };
        }
    };

private slots:
    /// Every content is held until all the later ones are made, so they are ready last to first: the files
    /// are still written first to last, each with its own bytes.
    void writtenInTheOrderGivenWhateverOrderTheyAreReady()
    {
        constexpr int n = 6;
        TDisco disco;
        std::mutex trava;
        std::condition_variable mudou;
        int prontos = 0; // made, counting from the last
        {
            TGravacaoEmOrdem fila(disco.gravacao(), n, n);
            for (int i = 0; i < n; ++i) {
                QVERIFY(fila.adicionar(QStringLiteral("f%1").arg(i), [&, i]() -> std::optional<QByteArray> {
                    std::unique_lock t(trava);
                    mudou.wait(t, [&] { return prontos == n - 1 - i; });
                    ++prontos;
                    mudou.notify_all();
                    return QByteArray::number(i * 11);
                }));
            }
            QVERIFY(fila.concluir());
        }
        QCOMPARE(disco.escritos, QStringList({ "f0", "f1", "f2", "f3", "f4", "f5" }));
        QCOMPARE(disco.conteudos, QList<QByteArray>({ "0", "11", "22", "33", "44", "55" }));
    }

    void aFailureStopsAtItsFile_data()
    {
        QTest::addColumn<bool>("naGravacao"); ///< The write fails; otherwise the making of the bytes.
        QTest::newRow("write") << true;
        QTest::newRow("making") << false;
    }

    /// Files before the one that failed are written, none after it, not even those given already; later files
    /// are refused.
    void aFailureStopsAtItsFile()
    {
        QFETCH(bool, naGravacao);
        TDisco disco;
        if (naGravacao)
            disco.falharEm = QStringLiteral("f3");
        std::atomic_bool aberto = false;
        TGravacaoEmOrdem fila(disco.gravacao(), 3, 4);
        const auto adicionar = [&](int i) {
            return fila.adicionar(
                QStringLiteral("f%1").arg(i), [i, naGravacao, &aberto]() -> std::optional<QByteArray> {
                    // From f3 on the bytes wait until f4 to f6 are given too.
                    while (i >= 3 && !aberto.load())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    if (!naGravacao && i == 3)
                        return std::nullopt;
                    return QByteArray::number(i);
                });
        };
        for (int i = 0; i <= 6; ++i)
            QVERIFY(adicionar(i));
        aberto = true;
        bool recusado = false;
        for (int i = 7; i < 50 && !recusado; ++i)
            recusado = !adicionar(i);
        QVERIFY(!fila.concluir());
        QVERIFY(fila.falhou());
        QCOMPARE(disco.escritos, QStringList({ "f0", "f1", "f2" }));
        QVERIFY2(recusado, "files were still taken after the failure");
        QVERIFY(!fila.adicionar(QStringLiteral("depois"), [] { return QByteArray("x"); }));
    }

    /// However fast files are given and however slow they are written, no more than the bound are given and
    /// not yet written.
    void noMoreInFlightThanTheBound()
    {
        constexpr int maximo = 3;
        std::atomic_int emCurso = 0;
        std::atomic_int maior = 0;
        QStringList escritos;
        {
            TGravacaoEmOrdem fila(
                [&](const QString& caminho, const QByteArray&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    escritos << caminho;
                    --emCurso;
                    return true;
                },
                4, maximo);
            for (int i = 0; i < 30; ++i) {
                const int agora = ++emCurso;
                maior = std::max(maior.load(), agora);
                QVERIFY(fila.adicionar(QString::number(i), [] { return QByteArray("x"); }));
            }
            QVERIFY(fila.concluir());
        }
        QCOMPARE(escritos.size(), 30);
        // Counted before each file is given: the bound, plus the one being given.
        QVERIFY2(maior.load() <= maximo + 1, qPrintable(QString::number(maior.load())));
    }

    /// Given up (a stop signal): the file being written is finished, the rest are not written.
    void abandonedWritesNothingMore()
    {
        TDisco disco;
        std::atomic_bool segurar = true;
        TGravacaoEmOrdem fila(disco.gravacao(), 2, 10);
        QVERIFY(fila.adicionar(QStringLiteral("f0"), [] { return QByteArray("0"); }));
        for (int i = 1; i < 5; ++i)
            QVERIFY(fila.adicionar(QStringLiteral("f%1").arg(i), [&segurar]() -> std::optional<QByteArray> {
                while (segurar.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return QByteArray("n");
            }));
        QTRY_COMPARE(disco.escritos, QStringList { QStringLiteral("f0") });
        std::thread soltar([&segurar] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            segurar = false;
        });
        fila.abandonar();
        soltar.join();
        QVERIFY(!fila.falhou());
        // f1 may have been under way (its bytes awaited) when it was given up; nothing after it.
        QVERIFY2(disco.escritos == QStringList { "f0" } || disco.escritos == QStringList({ "f0", "f1" }),
            qPrintable(disco.escritos.join(u',')));
        QVERIFY(!fila.adicionar(QStringLiteral("depois"), [] { return QByteArray("x"); }));
    }
};

QTEST_GUILESS_MAIN(tst_TGravacaoEmOrdem)
#include "tst_TGravacaoEmOrdem.moc"
