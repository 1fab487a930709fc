#include "web/RespostasWeb.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

/// The state the page follows says when the band turns amber, so that a browser can turn it then on its own
/// clock: the time left agrees with the amber flag one millisecond either side of that moment.
class tst_RespostasWeb : public QObject
{
    Q_OBJECT

    static QJsonObject estado(const TEstadoWeb& e, qint64 agora)
    {
        return QJsonDocument::fromJson(RespostasWeb::estado(e, 1, agora)).object();
    }

private slots:
    void stateSaysWhenTheBandTurnsAmber_data()
    {
        QTest::addColumn<qint64>("intervalo");
        QTest::addColumn<qint64>("duracao"); // -1: no good refresh yet
        QTest::addColumn<qint64>("momento"); // when it turns amber (-1: never), by hand from the rule
        // Start-up at 1 000, the last good refresh ended at 10 000.
        QTest::newRow("8 s interval, 0.4 s refresh") << 8'000LL << 400LL << 34'801LL;
        QTest::newRow("60 s interval, 2 s refresh") << 60'000LL << 2'000LL << 194'001LL;
        QTest::newRow("no good refresh yet: from start-up") << 8'000LL << -1LL << 25'001LL;
        QTest::newRow("no interval: never") << 0LL << 400LL << -1LL;
    }

    void stateSaysWhenTheBandTurnsAmber()
    {
        QFETCH(qint64, intervalo);
        QFETCH(qint64, duracao);
        QFETCH(qint64, momento);
        TEstadoWeb e;
        e.inicioMs = 1'000;
        e.intervaloConsultaMs = intervalo;
        e.duracaoUltimaMs = duracao;
        if (duracao >= 0)
            e.ultimaBoaMs = 10'000;
        const qint64 agora = 20'000;
        const QJsonObject j = estado(e, agora);
        if (momento < 0) {
            QCOMPARE(j.value("antigosEmMs").toInteger(), -1);
            QVERIFY(!estado(e, 1'000'000'000).value("dadosAntigos").toBool());
            return;
        }
        QCOMPARE(j.value("antigosEmMs").toInteger(), momento - agora);
        QVERIFY(!j.value("dadosAntigos").toBool());
        const QJsonObject antes = estado(e, momento - 1);
        QVERIFY(!antes.value("dadosAntigos").toBool());
        QCOMPARE(antes.value("antigosEmMs").toInteger(), 1);
        const QJsonObject depois = estado(e, momento);
        QVERIFY(depois.value("dadosAntigos").toBool());
        QCOMPARE(depois.value("antigosEmMs").toInteger(), 0);
        QCOMPARE(estado(e, momento + 5'000).value("antigosEmMs").toInteger(), 0);
    }

    /// The page's notices' band shows the program's error as it is now, and nothing once it is over.
    void stateCarriesTheErrorShownNow()
    {
        TEstadoWeb e;
        e.ultimoErro = QStringLiteral("Falha \"A\"\nA conexão foi perdida");
        e.repeticoesErro = 3;
        QJsonObject j = estado(e, 0);
        QCOMPARE(j.value("erro").toString(), e.ultimoErro);
        QCOMPARE(j.value("repeticoesErro").toInteger(), 3);
        e.ultimoErro.clear();
        j = estado(e, 0);
        QVERIFY(j.value("erro").isNull());
        QCOMPARE(j.value("repeticoesErro").toInteger(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_RespostasWeb)
#include "tst_RespostasWeb.moc"
