#include "ClienteHttp.h"
#include "web/RelogioWeb.h"
#include "web/TFrota.h"
#include "web/TServidorWeb.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

/// The fleet: which screens a serving instance knows, and when one turns silent. First its rule on a clock
/// the cases set, then four servers on loopback: one lists three window instances and a browser, one of the
/// instances stops.
class tst_TFrota : public QObject
{
    Q_OBJECT

    static QJsonArray telas(quint16 porta)
    {
        return QJsonDocument::fromJson(ClienteHttp::pedir(porta, "GET", "/api/frota.json").corpo)
            .object()
            .value(QStringLiteral("telas"))
            .toArray();
    }

    static QJsonObject tela(quint16 porta, const QString& nome)
    {
        for (const QJsonValue v : telas(porta))
            if (v.toObject().value(QStringLiteral("nome")).toString() == nome)
                return v.toObject();
        return {};
    }

    static QString situacao(quint16 porta, const QString& nome)
    {
        return tela(porta, nome).value(QStringLiteral("situacao")).toString();
    }

private slots:
    /// Silent once more than two intervals passed since the last contact; one never heard from counts from
    /// the start; an instance's own old numbers make it stale, not silent.
    void silentAfterTwoIntervals_data()
    {
        QTest::addColumn<qint64>("contato"); // -1: never
        QTest::addColumn<bool>("antigos");
        QTest::addColumn<qint64>("agora");
        QTest::addColumn<QString>("esperado");
        // Interval 10 s, start at 1000.
        QTest::newRow("just heard") << qint64(5000) << false << qint64(5000) << QStringLiteral("ok");
        QTest::newRow("two intervals exactly") << qint64(5000) << false << qint64(25000) << QStringLiteral("ok");
        QTest::newRow("past two intervals") << qint64(5000) << false << qint64(25001) << QStringLiteral("sem_contato");
        QTest::newRow("never, soon after the start") << qint64(-1) << false << qint64(20000) << QStringLiteral("ok");
        QTest::newRow("never, long after the start")
            << qint64(-1) << false << qint64(21001) << QStringLiteral("sem_contato");
        QTest::newRow("heard, its numbers old")
            << qint64(5000) << true << qint64(6000) << QStringLiteral("dados_antigos");
        QTest::newRow("silent, its numbers old")
            << qint64(5000) << true << qint64(30000) << QStringLiteral("sem_contato");
    }

    void silentAfterTwoIntervals()
    {
        QFETCH(qint64, contato);
        QFETCH(bool, antigos);
        QFETCH(qint64, agora);
        QFETCH(QString, esperado);
        TFrota frota(1000);
        frota.declararJanela(QStringLiteral("costura"), QStringLiteral("127.0.0.1:9"));
        TFrota::Vista v;
        v.dadosAntigos = antigos;
        if (contato >= 0)
            frota.respostaJanela(QStringLiteral("costura"), v, contato);
        QCOMPARE(
            QString::fromLatin1(TFrota::nomeSituacao(frota.situacao(frota.telas().at(0), agora, 10000))), esperado);
        const auto n = frota.contagem(agora, 10000);
        int soma = 0;
        for (const auto& [s, k] : n)
            soma += k;
        QCOMPARE(soma, 1);
    }

    /// A browser is named by its page's `tela`, else by its address; a name that is not one (markup,
    /// controls) is cut to what reads as one; the list keeps the browsers heard from latest.
    void browsersAreNamedAndBounded()
    {
        TFrota frota(0);
        TFrota::Vista v;
        v.setor = QStringLiteral("02");
        frota.contatoNavegador(QStringLiteral("Pesponto 1"), QStringLiteral("10.0.0.7"), v, 10);
        frota.contatoNavegador(QString(), QStringLiteral("10.0.0.8"), v, 20);
        frota.contatoNavegador(QStringLiteral("<b>x</b>\u202E"), QStringLiteral("10.0.0.9"), v, 30);
        QCOMPARE(frota.telas().size(), size_t(3));
        QCOMPARE(frota.telas().at(0).nome, QStringLiteral("Pesponto 1"));
        QCOMPARE(frota.telas().at(1).nome, QStringLiteral("10.0.0.8"));
        QCOMPARE(frota.telas().at(2).nome, QStringLiteral("bxb"));
        // The same name again is the same screen, at its new address.
        frota.contatoNavegador(QStringLiteral("Pesponto 1"), QStringLiteral("10.0.0.17"), v, 40);
        QCOMPARE(frota.telas().size(), size_t(3));
        QCOMPARE(frota.telas().at(0).endereco, QStringLiteral("10.0.0.17"));
        for (int i = 0; i < TFrota::maximoNavegadores; ++i)
            frota.contatoNavegador(QStringLiteral("t%1").arg(i), QStringLiteral("10.1.0.1"), v, 100 + i);
        QCOMPARE(int(frota.telas().size()), TFrota::maximoNavegadores);
        // The oldest contacts went first: "Pesponto 1" (at 40) was the last of the first three to go.
        QCOMPARE(frota.telas().front().nome, QStringLiteral("t0"));
        // The page escapes what it shows.
        TFrota marcada(0);
        marcada.declararJanela(QStringLiteral("a<script>"), QStringLiteral("127.0.0.1:9"));
        QVERIFY(!marcada.html(0, 1000).contains("<script>"));
    }

    /// Three instances and a browser on loopback; one instance stops: it turns silent within two intervals,
    /// the others stay as they were, and the metrics count it.
    void aStoppedInstanceTurnsRed()
    {
        constexpr qint64 intervalo = 1500;
        TEstadoWeb estado;
        estado.intervaloConsultaMs = intervalo;
        estado.codigoSetor = QStringLiteral("02");
        estado.tela = 2;
        estado.telas = 3;
        estado.ultimaBoaMs = RelogioWeb::agoraMs();
        estado.ultimaBoa = QDateTime::currentDateTime();
        std::vector<std::unique_ptr<TServidorWeb>> janelas;
        std::vector<std::pair<QString, QString>> lista;
        for (const char* nome : { "corte", "costura", "pesponto" }) {
            janelas.push_back(std::make_unique<TServidorWeb>());
            QVERIFY(!janelas.back()->iniciar(QHostAddress::LocalHost, 0));
            janelas.back()->publicarEstado(estado);
            lista.emplace_back(QLatin1String(nome), QStringLiteral("127.0.0.1:%1").arg(janelas.back()->porta()));
        }
        TServidorWeb servidor;
        servidor.definirFrota(lista);
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        servidor.publicarEstado(estado);
        const quint16 porta = servidor.porta();

        // A browser's page polls with its name and what it shows.
        const auto r = ClienteHttp::pedir(porta, "GET",
            "/api/estado.json?tela=Sala%20TV&setor=03&pagina=1/4&pausa=1&idade=7000",
            "User-Agent: Mozilla/5.0 (Web0S; Linux/SmartTV) AppleWebKit/537.36 Chrome/53.0.2785.34 Safari/537.36\r\n");
        QCOMPARE(r.status, 200);
        // A client that names no screen (a follower, a script) is none.
        QCOMPARE(ClienteHttp::pedir(porta, "GET", "/api/estado.json").status, 200);

        QTRY_VERIFY_WITH_TIMEOUT(situacao(porta, QStringLiteral("costura")) == QStringLiteral("ok")
                && !tela(porta, QStringLiteral("costura")).value(QStringLiteral("ultimoContato")).isNull(),
            5000);
        QCOMPARE(telas(porta).size(), 4);
        const QJsonObject costura = tela(porta, QStringLiteral("costura"));
        QCOMPARE(costura.value(QStringLiteral("tipo")).toString(), QStringLiteral("janela"));
        QCOMPARE(costura.value(QStringLiteral("setor")).toString(), QStringLiteral("02"));
        QCOMPARE(costura.value(QStringLiteral("tela")).toInt(), 2);
        QCOMPARE(costura.value(QStringLiteral("telas")).toInt(), 3);
        QVERIFY(!costura.value(QStringLiteral("versao")).toString().isEmpty());
        const QJsonObject tv = tela(porta, QStringLiteral("Sala TV"));
        QCOMPARE(tv.value(QStringLiteral("tipo")).toString(), QStringLiteral("navegador"));
        QCOMPARE(tv.value(QStringLiteral("endereco")).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(tv.value(QStringLiteral("setor")).toString(), QStringLiteral("03"));
        QCOMPARE(tv.value(QStringLiteral("telas")).toInt(), 4);
        QCOMPARE(tv.value(QStringLiteral("pausado")).toBool(), true);
        QVERIFY(tv.value(QStringLiteral("idadeDadosMs")).toInteger() >= 7000);
        QCOMPARE(tv.value(QStringLiteral("versao")).toString(), QStringLiteral("Chrome 53"));

        // costura stops: red within two intervals of its stop (its last answer came at most then), give or take
        // the time a loaded machine takes to answer the asks.
        QElapsedTimer relogio;
        janelas[1].reset();
        relogio.start();
        QTRY_COMPARE_WITH_TIMEOUT(situacao(porta, QStringLiteral("costura")), QStringLiteral("sem_contato"), 5000);
        QVERIFY2(relogio.elapsed() <= 2 * intervalo + 1000, QByteArray::number(relogio.elapsed()).constData());
        QVERIFY2(situacao(porta, QStringLiteral("corte")) == QStringLiteral("ok"),
            ClienteHttp::pedir(porta, "GET", "/api/frota.json").corpo.constData());
        QCOMPARE(situacao(porta, QStringLiteral("pesponto")), QStringLiteral("ok"));
        // The browser polls on (once a second, as its page does); only costura is silent.
        ClienteHttp::pedir(porta, "GET", "/api/estado.json?tela=Sala%20TV");
        const QByteArray metricas = ClienteHttp::pedir(porta, "GET", "/metrics").corpo;
        QVERIFY2(metricas.contains("varquelin_frota_telas{estado=\"sem_contato\"} 1\n")
                && metricas.contains("varquelin_frota_telas{estado=\"ok\"} 3\n"),
            metricas.constData());
        const QByteArray pagina = ClienteHttp::pedir(porta, "GET", "/frota").corpo;
        QVERIFY(pagina.contains("<tr class=\"sem_contato\"><td>costura</td>"));
        QVERIFY(pagina.contains("<tr class=\"ok\"><td>corte</td>"));
    }
};

QTEST_GUILESS_MAIN(tst_TFrota)
#include "tst_TFrota.moc"
