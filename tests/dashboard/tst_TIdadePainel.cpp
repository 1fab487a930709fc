#include "dashboard/TDespertador.h"
#include "dashboard/TIdadePainel.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

namespace {
/// An alarm that only records the delay it is armed for: the test moves the clock and rings it by hand.
class TDespertadorDeTeste : public TDespertador
{
public:
    void armar(qint64 atrasoMs) override { m_atraso = atrasoMs; }
    void desarmar() override { m_atraso.reset(); }
    bool armado() const override { return m_atraso.has_value(); }
    std::optional<qint64> atraso() const { return m_atraso; }
    void tocar()
    {
        m_atraso.reset();
        emit tocou();
    }

private:
    std::optional<qint64> m_atraso;
};
} // namespace

/// The amber band's own clock: the alarm is armed for the moment the rule names (three intervals and twice
/// the last good refresh after its end), and ringing then turns the band amber, without waiting for a refresh.
class tst_TIdadePainel : public QObject
{
    Q_OBJECT

    struct Ambiente
    {
        qint64 agora = 1'000'000;
        TIdadePainel idade { 1000 };
        TDespertadorDeTeste* despertador = new TDespertadorDeTeste;
        /// What the panel does on a tick: decide again for the interval in effect.
        qint64 intervalo = 8'000;
        QStringList eventos;

        Ambiente()
        {
            idade.definirRelogio([this] { return agora; });
            idade.definirDespertador(despertador);
            idade.dados().iniciar(agora);
            QObject::connect(&idade, &TIdadePainel::tique, &idade, [this] {
                const bool antes = idade.antigos();
                if (idade.reavaliar(intervalo) != antes)
                    eventos << QStringLiteral("%1 at %2").arg(idade.antigos() ? "on" : "off").arg(agora);
            });
            idade.ligar(true);
        }

        void refresh(qint64 duracao, bool sucesso)
        {
            idade.dados().refreshIniciado(agora);
            agora += duracao;
            idade.dados().refreshTerminado(agora, sucesso);
            idade.reavaliar(intervalo);
        }

        /// Moves the clock to when the alarm asked, and rings it.
        void tocar()
        {
            agora += despertador->atraso().value();
            despertador->tocar();
        }
    };

private slots:
    void theBandTurnsAmberAtTheRulesMoment_data()
    {
        QTest::addColumn<qint64>("intervalo");
        QTest::addColumn<qint64>("duracao");
        QTest::addColumn<qint64>("atrasoEsperado"); // from the refresh's end: 3 intervals + 2 durations + 1 ms
        QTest::newRow("8 s interval, 0.4 s refresh") << 8'000LL << 400LL << 24'801LL;
        QTest::newRow("60 s interval, 2 s refresh") << 60'000LL << 2'000LL << 184'001LL;
        QTest::newRow("slow server: 150 s refresh") << 60'000LL << 150'000LL << 480'001LL;
    }

    void theBandTurnsAmberAtTheRulesMoment()
    {
        QFETCH(qint64, intervalo);
        QFETCH(qint64, duracao);
        QFETCH(qint64, atrasoEsperado);
        Ambiente a;
        a.intervalo = intervalo;
        a.refresh(duracao, true);
        const qint64 fim = a.agora;
        QCOMPARE(a.despertador->atraso(), std::optional<qint64>(atrasoEsperado));
        QVERIFY(!a.idade.antigos());
        // Failed refreshes in between keep the moment of the last good one.
        a.agora += intervalo;
        a.refresh(duracao, false);
        QCOMPARE(a.despertador->atraso(), std::optional<qint64>(fim + atrasoEsperado - a.agora));
        a.tocar();
        QCOMPARE(a.agora, fim + atrasoEsperado);
        QVERIFY(a.idade.antigos());
        QCOMPARE(a.eventos, QStringList { QStringLiteral("on at %1").arg(fim + atrasoEsperado) });
        // Old: nothing more to wait for until a refresh succeeds, which arms it for its own moment.
        QVERIFY(!a.despertador->armado());
        a.refresh(duracao, true);
        QVERIFY(!a.idade.antigos());
        QCOMPARE(a.despertador->atraso(), std::optional<qint64>(atrasoEsperado));
    }

    void anEarlyRingWaitsForTheRest()
    {
        Ambiente a;
        a.refresh(500, true);
        const qint64 momento = a.agora + 25'001;
        QCOMPARE(a.despertador->atraso(), std::optional<qint64>(25'001));
        // A timer that rings 300 ms early finds the numbers fresh, and asks again for what is left.
        a.agora = momento - 300;
        a.despertador->tocar();
        QVERIFY(!a.idade.antigos());
        QCOMPARE(a.despertador->atraso(), std::optional<qint64>(300));
        a.tocar();
        QVERIFY(a.idade.antigos());
        QCOMPARE(a.agora, momento);
    }

    void beforeTheFirstSuccessItCountsFromStartUp()
    {
        Ambiente a;
        const qint64 inicio = a.agora;
        a.idade.reavaliar(a.intervalo);
        QCOMPARE(a.despertador->atraso(), std::optional<qint64>(24'001));
        a.refresh(3'000, false);
        QCOMPARE(a.despertador->atraso(), std::optional<qint64>(inicio + 24'001 - a.agora));
        a.tocar();
        QVERIFY(a.idade.antigos());
    }

    void noAlarmWithoutAnIntervalOrWhenOff()
    {
        Ambiente a;
        a.intervalo = 0;
        a.refresh(500, true);
        QVERIFY(!a.despertador->armado());
        a.intervalo = 8'000;
        a.idade.reavaliar(a.intervalo);
        QVERIFY(a.despertador->armado());
        a.idade.ligar(false);
        QVERIFY(!a.despertador->armado());
        a.idade.reavaliar(a.intervalo);
        QVERIFY(!a.despertador->armado());
    }

    void theRealAlarmRingsOnce()
    {
        // The timer behind the alarm, on the event loop: armed again it rings once, at the later moment.
        TDespertador despertador;
        QSignalSpy tocou(&despertador, &TDespertador::tocou);
        QElapsedTimer relogio;
        relogio.start();
        despertador.armar(0);
        despertador.armar(30);
        QVERIFY(despertador.armado());
        QVERIFY(tocou.wait(5000));
        QVERIFY2(relogio.elapsed() >= 30, "the first moment was not forgotten");
        QCOMPARE(tocou.count(), 1);
        QVERIFY(!despertador.armado());
        despertador.armar(0);
        despertador.desarmar();
        QVERIFY(!despertador.armado());
    }
};

QTEST_GUILESS_MAIN(tst_TIdadePainel)
#include "tst_TIdadePainel.moc"
