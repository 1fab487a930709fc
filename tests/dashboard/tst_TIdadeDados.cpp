/*
 * Tests when TIdadeDados calls the data old, by playing refreshes at chosen times and asking at a
 * later one. The expected values fit a bound of three intervals plus twice the duration of the
 * last good refresh, with the age counted from the end of that refresh, or from start-up while
 * none has succeeded. Times are plain millisecond numbers, so no test waits.
 */
#include "dashboard/TIdadeDados.h"

#include <QtTest>

/// When the band turns amber: refresh interval, the last good refresh's duration, the time the next
/// one has been running, and failures, on a clock the test moves by hand.
class tst_TIdadeDados : public QObject
{
    Q_OBJECT

private slots:
    void rule_data()
    {
        QTest::addColumn<qint64>("intervalo");
        QTest::addColumn<qint64>("duracao"); // of each good refresh
        QTest::addColumn<qint64>("emCurso"); // how long the refresh running now has been at it
        QTest::addColumn<int>("falhas"); // failed refreshes after the good one, each taking `duracao`
        QTest::addColumn<bool>("antigos");
        // Intervals of 60 s; the refresh after the good one starts one interval after it ended.
        QTest::newRow("healthy quick server") << 60'000LL << 2'000LL << 1'000LL << 0 << false;
        // The age is 60,000 + 140,000 = 200,000 ms, more than three intervals, yet within the
        // bound of 180,000 + 2 × 150,000 = 480,000.
        QTest::newRow("healthy slow server: 2.5 intervals per refresh")
            << 60'000LL << 150'000LL << 140'000LL << 0 << false;
        QTest::newRow("slow server, this run as long as the last") << 60'000LL << 150'000LL << 150'000LL << 0 << false;
        // 60,000 + 450,000 = 510,000 ms, past the same bound of 480,000.
        QTest::newRow("slow server, this run far longer than the last")
            << 60'000LL << 150'000LL << 450'000LL << 0 << true;
        QTest::newRow("one failure is not yet old") << 60'000LL << 2'000LL << 1'000LL << 1 << false;
        // Each failure adds 62,000 ms and the running refresh 61,000: 185,000 in all, just over
        // the bound of 184,000. With one failure the age is only 123,000.
        QTest::newRow("two failures, the third under way") << 60'000LL << 2'000LL << 1'000LL << 2 << true;
        QTest::newRow("three failures") << 60'000LL << 2'000LL << 60'000LL << 3 << true;
        // 10,000 + 20,000 ms is exactly three intervals; the bound itself is not yet old, and the
        // next row is 1 ms past it.
        QTest::newRow("just at the bound") << 10'000LL << 0LL << 20'000LL << 0 << false;
        QTest::newRow("just past the bound") << 10'000LL << 0LL << 20'001LL << 0 << true;
        // With interval 0 the data are not expected to become old, whatever their age or the
        // number of failures.
        QTest::newRow("interval 0: only the start-up refresh") << 0LL << 2'000LL << 999'999'000LL << 5 << false;
    }

    void rule()
    {
        QFETCH(qint64, intervalo);
        QFETCH(qint64, duracao);
        QFETCH(qint64, emCurso);
        QFETCH(int, falhas);
        QFETCH(bool, antigos);
        TIdadeDados idade;
        qint64 agora = 5'000;
        idade.iniciar(agora);
        idade.refreshIniciado(agora);
        agora += duracao;
        idade.refreshTerminado(agora, true);
        // Failed refreshes move the clock on but must leave the last success where it was, so the
        // age keeps growing through them.
        for (int i = 0; i < falhas; ++i) {
            agora += intervalo;
            idade.refreshIniciado(agora);
            agora += duracao;
            idade.refreshTerminado(agora, false);
        }
        agora += intervalo;
        idade.refreshIniciado(agora);
        agora += emCurso;
        QCOMPARE(idade.falhasSeguidas(), falhas);
        QCOMPARE(idade.ultimaDuracao(), duracao);
        QCOMPARE(idade.antigos(agora, intervalo), antigos);
        // The static function, given the age directly, must agree with the answer the object
        // worked out from its own times.
        QCOMPARE(TIdadeDados::Antigos(intervalo, duracao, agora - *idade.ultimoSucesso()), antigos);
    }

    void beforeTheFirstSuccessCountsFromStartUp_data()
    {
        QTest::addColumn<qint64>("desdeInicio");
        QTest::addColumn<bool>("antigos");
        QTest::newRow("two intervals after start-up") << 20'000LL << false;
        QTest::newRow("three intervals and a bit") << 30'001LL << true;
    }

    void beforeTheFirstSuccessCountsFromStartUp()
    {
        QFETCH(qint64, desdeInicio);
        QFETCH(bool, antigos);
        TIdadeDados idade;
        idade.iniciar(1'000);
        idade.refreshIniciado(1'000);
        // This failed run took 2,000 ms, but its duration must not widen the bound: 30,001 ms
        // after start-up already counts as old.
        idade.refreshTerminado(3'000, false);
        QVERIFY(!idade.ultimoSucesso());
        QCOMPARE(idade.antigos(1'000 + desdeInicio, 10'000), antigos);
    }

    void aGoodRefreshAfterFailuresStartsAfresh()
    {
        TIdadeDados idade;
        idade.iniciar(0);
        for (int i = 0; i < 5; ++i) {
            idade.refreshIniciado(i * 10'000);
            idade.refreshTerminado(i * 10'000 + 100, false);
        }
        // Nothing has succeeded in the 50,000 ms since start-up, well over three intervals of
        // 10,000.
        QVERIFY(idade.antigos(50'000, 10'000));
        idade.refreshIniciado(50'000);
        idade.refreshTerminado(50'500, true);
        QCOMPARE(idade.falhasSeguidas(), 0);
        QCOMPARE(idade.ultimaDuracao(), 500);
        QVERIFY(!idade.antigos(50'500, 10'000));
        // The good refresh took 500 ms, so the bound is 30,000 + 2 × 500 = 31,000 ms after its
        // end; one millisecond more makes the data old.
        QVERIFY(!idade.antigos(50'500 + 31'000, 10'000));
        QVERIFY(idade.antigos(50'500 + 31'001, 10'000));
    }
};

QTEST_GUILESS_MAIN(tst_TIdadeDados)
#include "tst_TIdadeDados.moc"
