/*
 * Tests the date TDiaDoServidor gives for a clock reading, counted from the server time stamp and
 * the reading it was anchored with. The table moves the clock across midnight, over several days
 * and to before the anchor; two more tests cover an object with no anchor and one anchored twice.
 */
#include "dashboard/TDiaDoServidor.h"

#include <QtTest>

/// The server's day between refreshes: the time stamp of the last refresh moved on by the monotonic clock.
class tst_TDiaDoServidor : public QObject
{
    Q_OBJECT

private slots:
    void diaSegueORelogio_data()
    {
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<qint64>("decorridoMs");
        QTest::addColumn<int>("dias");
        QTest::newRow("a minute before midnight, 59 s later: same day") << QTime(23, 59) << qint64(59'000) << 0;
        QTest::newRow("a minute before midnight, 61 s later: next day") << QTime(23, 59) << qint64(61'000) << 1;
        // 23:59 plus 60,000 ms is 00:00 sharp, which already belongs to the next day.
        QTest::newRow("exactly at midnight") << QTime(23, 59) << qint64(60'000) << 1;
        QTest::newRow("three days on") << QTime(8, 0) << qint64(3 * TDataHora::msPorDia) << 3;
        // Five seconds before 00:00:01 would fall on the day before; the expected day stays that
        // of the anchor.
        QTest::newRow("a moment before the anchor never goes back") << QTime(0, 0, 1) << qint64(-5'000) << 0;
    }

    void diaSegueORelogio()
    {
        QFETCH(QTime, hora);
        QFETCH(qint64, decorridoMs);
        QFETCH(int, dias);
        const QDate dia(2026, 12, 16);
        TDiaDoServidor servidor;
        // The anchor's clock reading is not 0, so the result must come from the difference between
        // readings: 1,061,000 means 61 s later.
        servidor.ancorar(TDataHora::deDataHora(QDateTime(dia, hora)), 1'000'000);
        QCOMPARE(servidor.hoje(1'000'000 + decorridoMs), TDataHora::deData(dia.addDays(dias)));
    }

    void semAncoraNaoHaDia() { QVERIFY(TDiaDoServidor().hoje(123).vazia()); }

    void novaAncoraSubstituiAAnterior()
    {
        TDiaDoServidor servidor;
        servidor.ancorar(TDataHora::deDataHora(QDateTime(QDate(2026, 12, 16), QTime(23, 0))), 0);
        // A refresh the next morning: the day counts from its time stamp.
        servidor.ancorar(TDataHora::deDataHora(QDateTime(QDate(2026, 12, 17), QTime(6, 0))), 7 * 3'600'000);
        // 8 h on the clock is one hour after the second anchor, so 07:00 on the 17th.
        QCOMPARE(servidor.hoje(8 * 3'600'000), TDataHora::deData(QDate(2026, 12, 17)));
    }
};

QTEST_GUILESS_MAIN(tst_TDiaDoServidor)
#include "tst_TDiaDoServidor.moc"
