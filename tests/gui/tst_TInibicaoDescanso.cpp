/*
 * Drives the inhibition against a fake screen-saver service, each on its own named connection to
 * one private bus, so requests and answers really travel and arrive through the event loop. That
 * is why checks on the service's side wait with QTRY, while the state after a release is checked
 * at once. The tests that need a bus skip themselves when none can be started. A message handler
 * installed for the whole run counts the log lines about a missing screen saver, and the count
 * starts from zero in each test.
 */
#include "BarramentoDeTeste.h"
#include "gui/TInibicaoDescanso.h"

#include <QDBusServiceWatcher>
#include <QSignalSpy>
#include <QtTest>

/// The screen saver's inhibition against a stand-in for the desktop's service on a private bus, and where
/// there is no service or no bus at all.
class tst_TInibicaoDescanso : public QObject
{
    Q_OBJECT

    /// Counts the log's lines that say there is nothing to hold off.
    static inline int s_avisos = 0;
    static inline QtMessageHandler s_anterior = nullptr;
    // Matches on the wording of the log line: if that text changes, the tests expecting one line
    // fail, but the one expecting none still passes. Every message is handed on to the previous
    // handler, so the test log stays complete.
    static void contarAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
    {
        if (texto.contains(QLatin1String("no desktop screen saver")))
            ++s_avisos;
        s_anterior(tipo, contexto, texto);
    }

private slots:
    void initTestCase() { s_anterior = qInstallMessageHandler(contarAvisos); }
    void cleanupTestCase() { qInstallMessageHandler(s_anterior); }
    void init() { s_avisos = 0; }

    void grantedThenLetGoWithItsCookie()
    {
        TBarramentoDeTeste barramento;
        if (!barramento.falta().isEmpty())
            QSKIP(qPrintable(barramento.falta()));
        TProtetorTelaFalso servico;
        QVERIFY(servico.registrar(barramento.conectar(QStringLiteral("servico"))));

        TInibicaoDescanso inibicao(barramento.conectar(QStringLiteral("painel")));
        inibicao.inibir();
        inibicao.inibir(); // asked twice while the first answer is on its way: one inhibition
        QTRY_VERIFY(inibicao.ativa());
        QCOMPARE(servico.Ativas.size(), 1);
        QCOMPARE(servico.Aplicacoes, QStringList { QStringLiteral("Varquelin") });
        // A third request, made while the inhibition is already held; the total checked at the end
        // of this test shows that it sent nothing.
        inibicao.inibir();

        inibicao.liberar();
        // No waiting here: the object counts as inactive as soon as it lets go, before the service
        // has heard of it.
        QVERIFY(!inibicao.ativa());
        QTRY_VERIFY(servico.Ativas.isEmpty());
        QVERIFY(servico.Desconhecidas.isEmpty());

        // The next morning: asked again, granted again.
        inibicao.inibir();
        QTRY_COMPARE(servico.Ativas.size(), 1);
        // Counted over the whole test: one for the three requests of the first round, one for the
        // second round.
        QCOMPARE(servico.Aplicacoes.size(), 2);
        QCOMPARE(s_avisos, 0);
    }

    void letGoWhileTheServiceAnswers()
    {
        TBarramentoDeTeste barramento;
        if (!barramento.falta().isEmpty())
            QSKIP(qPrintable(barramento.falta()));
        TProtetorTelaFalso servico;
        QVERIFY(servico.registrar(barramento.conectar(QStringLiteral("servico"))));

        TInibicaoDescanso inibicao(barramento.conectar(QStringLiteral("painel")));
        QSignalSpy respostas(&inibicao, &TInibicaoDescanso::respondido);
        inibicao.inibir();
        // No event loop has run since the request, so the answer with its cookie cannot have been
        // handled yet. The release has to follow once it arrives.
        inibicao.liberar();
        QTRY_COMPARE(respostas.size(), 1);
        // Proves the request did reach the service; without this, the empty list checked next
        // could just mean that nothing was ever asked.
        QTRY_COMPARE(servico.Aplicacoes.size(), 1);
        QTRY_VERIFY(servico.Ativas.isEmpty());
        QVERIFY(!inibicao.ativa());
        QVERIFY(servico.Desconhecidas.isEmpty());
    }

    void letGoWhenDestroyed()
    {
        TBarramentoDeTeste barramento;
        if (!barramento.falta().isEmpty())
            QSKIP(qPrintable(barramento.falta()));
        TProtetorTelaFalso servico;
        QVERIFY(servico.registrar(barramento.conectar(QStringLiteral("servico"))));
        {
            // The inner scope ends the object while the bus and the service live on, so the
            // release sent by its destruction can be seen from the service's side.
            TInibicaoDescanso inibicao(barramento.conectar(QStringLiteral("painel")));
            inibicao.inibir();
            QTRY_VERIFY(inibicao.ativa());
        }
        QTRY_VERIFY(servico.Ativas.isEmpty());
        QCOMPARE(servico.Aplicacoes.size(), 1);
    }

    void aServiceThatComesLaterIsAsked()
    {
        // The board started before the desktop's session had its screen saver up.
        TBarramentoDeTeste barramento;
        if (!barramento.falta().isEmpty())
            QSKIP(qPrintable(barramento.falta()));
        TInibicaoDescanso inibicao(barramento.conectar(QStringLiteral("painel")));
        QSignalSpy respostas(&inibicao, &TInibicaoDescanso::respondido);
        inibicao.inibir();
        // Waits until the first request has been turned down, so the grant further on cannot be a
        // late answer to it.
        QTRY_COMPARE(respostas.size(), 1);
        QVERIFY(!inibicao.ativa());

        TProtetorTelaFalso servico;
        QVERIFY(servico.registrar(barramento.conectar(QStringLiteral("servico"))));
        // The test does not call inibir() again: the object has to ask by itself when the
        // service's name appears on the bus.
        QTRY_VERIFY(inibicao.ativa());
        QCOMPARE(servico.Ativas.size(), 1);
        inibicao.liberar();
        QTRY_VERIFY(servico.Ativas.isEmpty());
        QVERIFY(servico.Desconhecidas.isEmpty());
    }

    void aServiceThatRestartsIsAskedAgain()
    {
        TBarramentoDeTeste barramento;
        if (!barramento.falta().isEmpty())
            QSKIP(qPrintable(barramento.falta()));
        // Held by pointer so that it can be destroyed in the middle of the test, after its
        // connection is closed.
        auto primeiro = std::make_unique<TProtetorTelaFalso>();
        QVERIFY(primeiro->registrar(barramento.conectar(QStringLiteral("primeiro"))));
        TInibicaoDescanso inibicao(barramento.conectar(QStringLiteral("painel")));
        inibicao.inibir();
        QTRY_VERIFY(inibicao.ativa());

        // The service goes with its connection and comes back under a new one, handing out the same cookies.
        QDBusConnection::disconnectFromBus(QStringLiteral("primeiro"));
        primeiro.reset();
        TProtetorTelaFalso segundo;
        QVERIFY(segundo.registrar(barramento.conectar(QStringLiteral("segundo"))));
        // The new service is checked first: ativa() alone could still be true from the grant of
        // the service that has gone.
        QTRY_COMPARE(segundo.Ativas.size(), 1);
        QTRY_VERIFY(inibicao.ativa());

        inibicao.liberar();
        QTRY_VERIFY(segundo.Ativas.isEmpty());
        QCOMPARE(segundo.Aplicacoes.size(), 1);
        QVERIFY(segundo.Desconhecidas.isEmpty());

        // Back while nothing is wanted: not asked. The board's connection has seen the new owner once a watcher
        // of the test's on it has; its next question then comes after any it asked at that news.
        QDBusServiceWatcher vigia(QStringLiteral("org.freedesktop.ScreenSaver"),
            barramento.conectar(QStringLiteral("painel")), QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registros(&vigia, &QDBusServiceWatcher::serviceRegistered);
        QDBusConnection::disconnectFromBus(QStringLiteral("segundo"));
        TProtetorTelaFalso terceiro;
        QVERIFY(terceiro.registrar(barramento.conectar(QStringLiteral("terceiro"))));
        QTRY_COMPARE(registros.size(), 1);
        QSignalSpy respostas(&inibicao, &TInibicaoDescanso::respondido);
        inibicao.inibir();
        QTRY_COMPARE(respostas.size(), 1);
        // Exactly the one request made just above. Had the object also asked when this service
        // appeared, there would be two.
        QCOMPARE(terceiro.Aplicacoes.size(), 1);
    }

    void aBusWithoutTheServiceIsLoggedOnce()
    {
        TBarramentoDeTeste barramento;
        if (!barramento.falta().isEmpty())
            QSKIP(qPrintable(barramento.falta()));
        TInibicaoDescanso inibicao(barramento.conectar(QStringLiteral("painel")));
        QSignalSpy respostas(&inibicao, &TInibicaoDescanso::respondido);
        inibicao.inibir();
        QTRY_COMPARE(respostas.size(), 1);
        // A refusal is also reported through the signal, with false as its argument, so a test can
        // wait for it instead of for a timeout.
        QCOMPARE(respostas.first().first().toBool(), false);
        inibicao.liberar();
        inibicao.inibir();
        QTRY_COMPARE(respostas.size(), 2);
        QVERIFY(!inibicao.ativa());
        // Two requests were refused, yet the line is logged once: letting go in between does not
        // start the count afresh.
        QCOMPARE(s_avisos, 1);
    }

    void noBusAtAllIsLoggedOnce()
    {
        // A connection name that was never opened gives a disconnected QDBusConnection. Nothing is
        // waited for below, so the log line has to be written during the call itself.
        TInibicaoDescanso inibicao(QDBusConnection(QStringLiteral("nenhum")));
        inibicao.inibir();
        inibicao.liberar();
        inibicao.inibir();
        QVERIFY(!inibicao.ativa());
        QCOMPARE(s_avisos, 1);
    }
};

QTEST_GUILESS_MAIN(tst_TInibicaoDescanso)
#include "tst_TInibicaoDescanso.moc"
