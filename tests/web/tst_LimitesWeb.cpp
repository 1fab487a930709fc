#include "ClienteHttp.h"
#include "web/RespostasWeb.h"
#include "web/TServidorWeb.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>

/// A client address that holds `n` connections busy: each trickles a request a byte a second and is opened
/// again as soon as the server cuts it. It runs on its own thread, so that it goes on while a probe waits.
class Atacante : public QObject
{
public:
    Atacante(QHostAddress origem, quint16 porta, int n)
        : m_origem(std::move(origem))
        , m_porta(porta)
        , m_n(n)
    {
    }

    void comecar()
    {
        for (int i = 0; i < m_n; ++i)
            abrir();
        auto* passo = new QTimer(this);
        connect(passo, &QTimer::timeout, this, [this] {
            for (QTcpSocket* s : findChildren<QTcpSocket*>())
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->write("a");
        });
        passo->start(1000);
    }

    std::atomic_int conectadas = 0; ///< open on both sides now
    std::atomic_int recusas = 0; ///< answers that refused a connection at once (503)
    std::atomic_int aberturas = 0;

private:
    void abrir()
    {
        auto* s = new QTcpSocket(this);
        ++aberturas;
        s->bind(m_origem);
        connect(s, &QTcpSocket::connected, this, [this, s] {
            ++conectadas;
            s->write("GET /api/saude.json HTTP/1.1\r\nHost: painel\r\nX-Lento: ");
        });
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (s->readAll().startsWith("HTTP/1.1 503"))
                ++recusas;
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            --conectadas;
            s->deleteLater();
            QTimer::singleShot(0, this, [this] { abrir(); });
        });
        connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError) {
            if (s->state() == QAbstractSocket::UnconnectedState && !s->property("fim").toBool()) {
                s->setProperty("fim", true);
                s->deleteLater();
                QTimer::singleShot(100, this, [this] { abrir(); });
            }
        });
        s->connectToHost(QHostAddress::LocalHost, m_porta);
    }

    QHostAddress m_origem;
    quint16 m_porta;
    int m_n;
};

/// What one careless or hostile client may cost the web server: memory, time and connection slots. Each case
/// meets the real server on loopback through a raw socket, and states its bound.
class tst_LimitesWeb : public QObject
{
    Q_OBJECT

    static std::unique_ptr<TServidorWeb> iniciar(TServidorHttp::Limites limites = {})
    {
        auto servidor = std::make_unique<TServidorWeb>();
        const auto erro = servidor->iniciar(QHostAddress::LocalHost, 0, limites);
        if (erro)
            qWarning("%s", qPrintable(*erro));
        return servidor;
    }

    static std::unique_ptr<QTcpSocket> conectar(quint16 porta)
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, porta);
        if (!s->waitForConnected(5000))
            qWarning("connect failed: %s", qPrintable(s->errorString()));
        return s;
    }

    static void enviarTudo(QTcpSocket& s, const QByteArray& bytes)
    {
        s.write(bytes);
        QElapsedTimer relogio;
        relogio.start();
        while (s.bytesToWrite() > 0 && s.state() == QAbstractSocket::ConnectedState && relogio.elapsed() < 10000)
            s.waitForBytesWritten(100);
    }

    /// Whether the server closes the connection within `ms` (what it sends meanwhile stays readable).
    static bool fechadaEm(QTcpSocket& s, int ms)
    {
        return s.state() == QAbstractSocket::UnconnectedState || s.waitForDisconnected(ms);
    }

    static constexpr qint64 mb = 1024 * 1024;

private slots:
    /// A client that pipelines requests for the 680 KB font and reads nothing: the server stops reading its
    /// requests while its answers are not taken, and answers every one once the client reads.
    void pipeliningWithoutReadingIsBounded()
    {
        auto servidor = iniciar();
        auto s = conectar(servidor->porta());
        s->setReadBufferSize(64 * 1024); // this client takes no more than that from its side
        const int pedidos = 300;
        const qint64 antes = RespostasWeb::memoriaResidente();
        QByteArray todos;
        for (int i = 0; i < pedidos; ++i)
            todos += ClienteHttp::pedido("GET", "/fonte-grade.ttf");
        enviarTudo(*s, todos);
        QTest::qWait(2000);
        const qint64 crescimento = RespostasWeb::memoriaResidente() - antes;
        QVERIFY2(crescimento < 32 * mb, qPrintable(QStringLiteral("grew by %1 MB").arg(crescimento / mb)));

        s->setReadBufferSize(0);
        QByteArray resto;
        for (int i = 0; i < pedidos; ++i) {
            const auto r = ClienteHttp::ler(*s, resto, false);
            QCOMPARE(r.status, 200);
            QVERIFY(r.corpo.size() > 600'000);
        }
        QCOMPARE(s->state(), QAbstractSocket::ConnectedState);
    }

    void oversizeRequestsAreRefusedAndClosed_data()
    {
        // What is sent: `inicio`, `recheio` `vezes` times (so that this client never holds it all), `fim`.
        QTest::addColumn<QByteArray>("inicio");
        QTest::addColumn<QByteArray>("recheio");
        QTest::addColumn<int>("vezes");
        QTest::addColumn<QByteArray>("fim");
        QTest::addColumn<int>("status");
        QTest::newRow("request line of 64 KB")
            << QByteArray("GET /") << QByteArray(1024, 'a') << 64 << QByteArray(" HTTP/1.1\r\n\r\n") << 431;
        QTest::newRow("a thousand headers") << QByteArray("GET / HTTP/1.1\r\n") << QByteArray("X-N: 0123456789\r\n")
                                            << 1000 << QByteArray("\r\n") << 431;
        QTest::newRow("a header of 64 MB, never ended")
            << QByteArray("GET / HTTP/1.1\r\nX-A: ") << QByteArray(64 * 1024, 'a') << 1024 << QByteArray() << 431;
        QTest::newRow("a body of 1 MB") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n")
                                        << QByteArray(64 * 1024, 'b') << 16 << QByteArray() << 413;
        QTest::newRow("a chunked body") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                        << QByteArray("5\r\nabcde\r\n") << 1 << QByteArray("0\r\n\r\n") << 501;
    }

    void oversizeRequestsAreRefusedAndClosed()
    {
        QFETCH(QByteArray, inicio);
        QFETCH(QByteArray, recheio);
        QFETCH(int, vezes);
        QFETCH(QByteArray, fim);
        QFETCH(int, status);
        auto servidor = iniciar();
        const qint64 antes = RespostasWeb::memoriaResidente();
        auto s = conectar(servidor->porta());
        QElapsedTimer relogio;
        relogio.start();
        enviarTudo(*s, inicio);
        for (int i = 0; i < vezes && s->state() == QAbstractSocket::ConnectedState; ++i)
            enviarTudo(*s, recheio);
        if (s->state() == QAbstractSocket::ConnectedState)
            enviarTudo(*s, fim);
        QByteArray resto = s->readAll();
        const auto r = ClienteHttp::ler(*s, resto, false, 5000);
        QCOMPARE(r.status, status);
        QCOMPARE(r.cabecalho("Connection"), QByteArray("close"));
        // Closed after the answer, within the time a refused client is given to stop sending.
        QVERIFY(fechadaEm(*s, 5000));
        QVERIFY2(relogio.elapsed() < 4000, QByteArray::number(relogio.elapsed()).constData());
        // The server kept a bounded part of what was sent.
        const qint64 crescimento = RespostasWeb::memoriaResidente() - antes;
        QVERIFY2(crescimento < 8 * mb, qPrintable(QStringLiteral("grew by %1 MB").arg(crescimento / mb)));
        // The server goes on answering others.
        QCOMPARE(ClienteHttp::pedir(servidor->porta(), "GET", "/api/saude.json").status, 200);
    }

    /// A client sending a byte at a time gets the request's time from its first byte, not an idle time
    /// that each byte renews.
    void aTricklingRequestIsCutAtItsDeadline()
    {
        TServidorHttp::Limites limites;
        limites.prazoRequisicaoMs = 600;
        auto servidor = iniciar(limites);
        auto s = conectar(servidor->porta());
        QElapsedTimer relogio;
        relogio.start();
        enviarTudo(*s, "GET /api/saude.json HTTP/1.1\r\nHost: painel\r\nX-Lento: ");
        while (s->state() == QAbstractSocket::ConnectedState && s->bytesAvailable() == 0 && relogio.elapsed() < 5000) {
            enviarTudo(*s, "a");
            s->waitForReadyRead(100);
        }
        QByteArray resto = s->readAll();
        const auto r = ClienteHttp::ler(*s, resto, false, 2000);
        QCOMPARE(r.status, 408);
        QVERIFY(fechadaEm(*s, 3000));
        QVERIFY2(
            relogio.elapsed() >= 550 && relogio.elapsed() < 3000, QByteArray::number(relogio.elapsed()).constData());
    }

    void closingFollowsTheVersion_data()
    {
        QTest::addColumn<QByteArray>("pedido");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("HTTP/1.0 closes by default") << QByteArray("GET /api/saude.json HTTP/1.0\r\n\r\n") << true;
        QTest::newRow("HTTP/1.0 keep-alive stays open")
            << QByteArray("GET /api/saude.json HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << false;
        QTest::newRow("HTTP/1.1 stays open by default")
            << QByteArray("GET /api/saude.json HTTP/1.1\r\nHost: a\r\n\r\n") << false;
        QTest::newRow("HTTP/1.1 close") << QByteArray("GET /api/saude.json HTTP/1.1\r\nConnection: close\r\n\r\n")
                                        << true;
    }

    void closingFollowsTheVersion()
    {
        QFETCH(QByteArray, pedido);
        QFETCH(bool, fecha);
        auto servidor = iniciar();
        auto s = conectar(servidor->porta());
        QByteArray resto;
        for (int vez = 0; vez < 2; ++vez) {
            enviarTudo(*s, pedido);
            QCOMPARE(ClienteHttp::ler(*s, resto, false).status, 200);
            // Closed at once, or still open well after the answer (the idle time is 30 s).
            QCOMPARE(fechadaEm(*s, fecha ? 2000 : 500), fecha);
            if (fecha)
                break;
        }
    }

    /// One address trickling 70 requests a byte a second, reconnecting whenever it is cut, holds its own share
    /// of the connections only: another address is answered meanwhile.
    void oneAddressCannotStarveAnother()
    {
        TServidorHttp::Limites limites;
        limites.prazoRequisicaoMs = 3000; // the attacker's connections are cut, and it reconnects, during the test
        auto servidor = iniciar(limites);
        QThread linha;
        Atacante atacante(QHostAddress(QStringLiteral("127.0.0.2")), servidor->porta(), 70);
        atacante.moveToThread(&linha);
        linha.start();
        QMetaObject::invokeMethod(&atacante, [&atacante] { atacante.comecar(); });
        const auto parar = qScopeGuard([&] {
            QMetaObject::invokeMethod(
                &atacante, [&atacante] { qDeleteAll(atacante.findChildren<QTcpSocket*>()); },
                Qt::BlockingQueuedConnection);
            linha.quit();
            linha.wait();
        });
        // The attacker holds what it can before the first probe.
        QTRY_VERIFY_WITH_TIMEOUT(atacante.recusas > 0, 10000);
        const int presas = atacante.conectadas;
        QVERIFY2(presas >= 16, QByteArray::number(presas).constData());

        int respondidas = 0;
        QStringList vistos;
        for (int i = 0; i < 10; ++i) {
            const auto r = ClienteHttp::pedir(servidor->porta(), "GET", "/api/saude.json");
            vistos << QString::number(r.status);
            respondidas += r.status == 200 ? 1 : 0;
            QTest::qWait(500);
        }
        QVERIFY2(respondidas >= 9, qPrintable(vistos.join(u' ')));
        // It went on trickling and reconnecting meanwhile (cut at the request's deadline).
        QVERIFY2(atacante.aberturas > 70 + 16, QByteArray::number(atacante.aberturas).constData());
    }

    /// At the cap, a new client takes the place of the connection idle for longest; only when every
    /// connection is busy is it refused.
    void theCapTakesTheOldestIdleConnection()
    {
        TServidorHttp::Limites limites;
        limites.conexoes = 3;
        auto servidor = iniciar(limites);
        const quint16 porta = servidor->porta();
        std::vector<std::unique_ptr<QTcpSocket>> clientes;
        QByteArray resto;
        for (int i = 0; i < 3; ++i) {
            clientes.push_back(conectar(porta));
            enviarTudo(*clientes.back(), ClienteHttp::pedido("GET", "/api/saude.json"));
            QCOMPARE(ClienteHttp::ler(*clientes.back(), resto, false).status, 200);
            QTest::qWait(50);
        }
        // Three idle keep-alive connections: the newcomer is answered, the oldest one closed.
        clientes.push_back(conectar(porta));
        enviarTudo(*clientes.back(), ClienteHttp::pedido("GET", "/api/saude.json"));
        QCOMPARE(ClienteHttp::ler(*clientes.back(), resto, false).status, 200);
        QVERIFY(fechadaEm(*clientes[0], 2000));
        QCOMPARE(clientes[1]->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(clientes[2]->state(), QAbstractSocket::ConnectedState);

        // Three connections each with a request under way: none yields, the newcomer gets 503.
        for (int i = 1; i < 4; ++i)
            enviarTudo(*clientes[i], "GET /api/saude.json HTTP/1.1\r\n");
        QTest::qWait(300);
        QCOMPARE(ClienteHttp::pedir(porta, "GET", "/api/saude.json").status, 503);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(clientes[i]->state(), QAbstractSocket::ConnectedState);
    }
};

QTEST_GUILESS_MAIN(tst_LimitesWeb)
#include "tst_LimitesWeb.moc"
