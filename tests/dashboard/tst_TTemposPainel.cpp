/*
 * Checks how TTemposPainel::de turns seconds and minutes from the settings into millisecond
 * intervals, at a clock speed given as its last argument. The tests write a small settings file
 * through ler, build the times from it and compare them. The first argument of de picks the case:
 * a pointer to the settings gives the full times, null gives those from before the start-up.
 */
#include "dashboard/TTemposPainel.h"
#include "settings/TParametros.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

/// The settings' times as the faces get them, worked out by hand for a clock of 20 ms per second.
class tst_TTemposPainel : public QObject
{
    Q_OBJECT

private:
    static constexpr int msPorSegundo = 20;

    // The folder and its file are deleted when pasta goes out of scope, so the tests count on the
    // TParametros constructor having read the file by then.
    static TParametros ler(const QByteArray& config)
    {
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("Varquelin.ini"));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write("[CONFIG]\n" + config);
        // Closing flushes the buffered bytes; otherwise the constructor below could find the file
        // still empty.
        f.close();
        return TParametros(caminho);
    }

private slots:
    // Expected values are seconds times 20: in the row "set", 2 min gives 120 x 20 = 2400. The cap
    // of 24 days holds for the seconds, before scaling.
    void fromSettings_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<qint64>("consultaMs");
        QTest::addColumn<qint64>("paginaMs");
        QTest::addColumn<qint64>("pausaMs");
        QTest::addColumn<qint64>("acordarMs");
        QTest::addColumn<int>("deslocamentoMs");
        // Defaults: refresh 30 s, pages 0, hold 5 min, shift 10 min.
        QTest::newRow("defaults") << QByteArray() << qint64(600) << qint64(0) << qint64(6000) << qint64(6000) << 12000;
        QTest::newRow("set") << QByteArray("TEMPO_ATUALIZACAO=7\nTEMPO_ATUALIZACAO_CONSULTA=45\nMINUTOS_PAUSA=2\n"
                                           "MINUTOS_DESLOCAMENTO=1\n")
                             << qint64(900) << qint64(140) << qint64(2400) << qint64(2400) << 1200;
        // A pausaMs of 0 means no end, so acordarMs cannot copy it and takes 5 x 60 x 20 = 6000;
        // otherwise the two are equal here.
        QTest::newRow("a hold that never ends wakes the screen for 5 minutes")
            << QByteArray("MINUTOS_PAUSA=0\n") << qint64(600) << qint64(0) << qint64(0) << qint64(6000) << 12000;
        QTest::newRow("negative seconds run as 0")
            << QByteArray("TEMPO_ATUALIZACAO=-5\nTEMPO_ATUALIZACAO_CONSULTA=-1\n") << qint64(0) << qint64(0)
            << qint64(6000) << qint64(6000) << 12000;
        // 24 days = 2,073,600 s.
        QTest::newRow("past 24 days run as 24 days")
            << QByteArray("TEMPO_ATUALIZACAO=999999999\nMINUTOS_DESLOCAMENTO=0\n") << qint64(600)
            << qint64(2073600) * 20 << qint64(6000) << qint64(6000) << 0;
    }

    void fromSettings()
    {
        QFETCH(QByteArray, config);
        const TParametros p = ler(config);
        const TTemposPainel t = TTemposPainel::de(&p, p, msPorSegundo);
        QVERIFY(t.lidos);
        QTEST(t.consultaMs, "consultaMs");
        QTEST(t.paginaMs, "paginaMs");
        QTEST(t.pausaMs, "pausaMs");
        QTEST(t.acordarMs, "acordarMs");
        QTEST(t.deslocamentoMs, "deslocamentoMs");
    }

    void beforeAStartUp()
    {
        const TParametros p = ler("MINUTOS_PAUSA=3\nMINUTOS_DESLOCAMENTO=4\nHORARIO=06:00-22:00\n"
                                  "TEMPO_ATUALIZACAO=9\n");
        const TTemposPainel t = TTemposPainel::de(nullptr, p, msPorSegundo);
        QVERIFY(!t.lidos);
        // The hold is the file's already; the rest waits for the start-up.
        QCOMPARE(t.minutosPausa, 3);
        QCOMPARE(t.pausaMs, qint64(3600));
        // Still the 5 minutes, although the hold is already 3; once the settings are passed below,
        // it follows the hold.
        QCOMPARE(t.acordarMs, qint64(6000));
        QCOMPARE(t.deslocamentoMs, 0);
        QCOMPARE(t.paginaMs, qint64(0));
        QVERIFY(!t.horario);
        const TTemposPainel lidos = TTemposPainel::de(&p, p, msPorSegundo);
        QVERIFY(lidos.horario);
        QCOMPARE(lidos.horario->texto(), QStringLiteral("todos os dias 06:00-22:00"));
        QCOMPARE(lidos.acordarMs, qint64(3600));
        QCOMPARE(lidos.deslocamentoMs, 4800);
    }

    void shiftIntervalFitsATimer()
    {
        const TParametros p = ler("MINUTOS_DESLOCAMENTO=1440\n");
        // 1440 min at 30,000 ms per second is 2,592,000,000 ms, past what a timer takes.
        QCOMPARE(TTemposPainel::de(&p, p, 30000).deslocamentoMs, std::numeric_limits<int>::max());
        // A clock that does not run still steps.
        QCOMPARE(TTemposPainel::de(&p, p, 0).deslocamentoMs, 1);
    }
};

QTEST_GUILESS_MAIN(tst_TTemposPainel)
#include "tst_TTemposPainel.moc"
