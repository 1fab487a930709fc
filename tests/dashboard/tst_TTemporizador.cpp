/*
 * Checks when the timer really runs, as opposed to being switched on: enabled() reports the
 * switch, while ativo() also needs an interval above zero. The tests then look at ativo(), or wait
 * for the timeout signal.
 */
#include "dashboard/TTemporizador.h"

#include <QSignalSpy>
#include <QtTest>

class tst_TTemporizador : public QObject
{
    Q_OBJECT

private slots:
    void intervalZeroNeverFires()
    {
        TTemporizador t;
        QSignalSpy disparos(&t, &TTemporizador::timeout);
        t.setInterval(0);
        t.setEnabled(true);
        QVERIFY(t.enabled());
        QVERIFY(!t.ativo());
        // A QTimer with 0 would have fired hundreds of times by now.
        QVERIFY(!disparos.wait(50));
        QCOMPARE(disparos.count(), 0);
    }

    void negativeIntervalNeverFires()
    {
        TTemporizador t;
        t.setInterval(-5000);
        t.setEnabled(true);
        QVERIFY(!t.ativo());
    }

    void firesAndStops()
    {
        TTemporizador t;
        QSignalSpy disparos(&t, &TTemporizador::timeout);
        t.setInterval(5);
        t.setEnabled(true);
        QVERIFY(disparos.wait(1000));
        t.setEnabled(false);
        // Counted after switching off, because the wait may have let in more than one tick; at an
        // interval of 5, the next 30 ms would bring several more.
        const int vistos = disparos.count();
        QTest::qWait(30);
        QCOMPARE(disparos.count(), vistos);
    }

    void intervalSetWhileOffTakesEffectWhenOn()
    {
        TTemporizador t;
        t.setInterval(0);
        t.setEnabled(false);
        t.setInterval(5);
        QVERIFY(!t.ativo());
        t.setEnabled(true);
        QVERIFY(t.ativo());
    }

    void hugeIntervalStillStarts()
    {
        TTemporizador t;
        // 2^40 does not fit an int, and its low 32 bits are all zero: a plain cast would give 0,
        // an interval that never starts.
        t.setInterval(qint64(1) << 40);
        t.setEnabled(true);
        QVERIFY(t.ativo());
    }
};

QTEST_GUILESS_MAIN(tst_TTemporizador)
#include "tst_TTemporizador.moc"
