#include "DadosDeTeste.h"
#include "TBancoDeTeste.h"
#include "engine/TExecutorDistribuicao.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TErroFb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {
/// Runs scripts/test-server.sh with this test's own state folder and port, so that it neither
/// uses nor disturbs the server that ./test starts for the other networked tests.
QString servidor(const QStringList& argumentos, const QString& estado, int porta)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARQUELIN_TEST_SERVER_DIR"), estado);
    env.insert(QStringLiteral("VARQUELIN_TEST_SERVER_PORT"), QString::number(porta));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral("bash"),
        QStringList { TBancoDeTeste::pastaFontes() + QStringLiteral("/scripts/test-server.sh") } + argumentos);
    p.waitForFinished(120'000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("test-server.sh %s: %s", qPrintable(argumentos.join(u' ')), p.readAllStandardError().constData());
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

QString variavel(const QString& env, const QString& nome)
{
    for (const QString& linha : env.split(u'\n'))
        if (linha.startsWith(QStringLiteral("export ") + nome + u'='))
            return linha.section(u'=', 1);
    return {};
}
} // namespace

/// The worker's connection over TCP: a run that loses it fails with the server's text, and the
/// next run opens a new one once the server is back.
class tst_ExecutorReconexao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reabreDepoisDePerderAConexao();
    void destruirComOServidorParado();
    void falhasDaConexao_data();
    void falhasDaConexao();
    void cleanupTestCase();

private:
    QString m_estado;
    int m_porta = 0;
    QString m_banco;
    QString m_senha;
    QTemporaryDir m_trace;
};

void tst_ExecutorReconexao::initTestCase()
{
    if (!QFile::exists(QStringLiteral("/usr/sbin/firebird")))
        QSKIP("no Firebird server installed (/usr/sbin/firebird)");
    TBancoDeTeste::carregarCliente();
    // A state folder and a port of our own.
    m_porta = 3300 + static_cast<int>(QCoreApplication::applicationPid() % 500);
    m_estado = QDir::tempPath() + QStringLiteral("/varquelin-reconexao-%1").arg(QCoreApplication::applicationPid());
    const QString env = servidor({ QStringLiteral("start") }, m_estado, m_porta);
    QVERIFY2(!env.isEmpty(), "the private test server did not start");
    QFile senha(variavel(env, QStringLiteral("VARQUELIN_TEST_SERVER_PASSWORD_FILE")));
    QVERIFY(senha.open(QIODevice::ReadOnly));
    m_senha = QString::fromUtf8(senha.readLine()).trimmed();
    const QString dados = variavel(env, QStringLiteral("VARQUELIN_TEST_SERVER_DATA"));
    QFile script(dados + QStringLiteral("/fabrica.sql"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(DadosDeTeste::fabricaPequena().toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ReadOther);
    m_banco = dados + QStringLiteral("/reconexao.fdb");
    QVERIFY(!servidor(QStringList { QStringLiteral("createdb"), m_banco } + TBancoDeTeste::opcoesEsquema()
            + QStringList { script.fileName() },
        m_estado, m_porta)
                 .isEmpty());
}

void tst_ExecutorReconexao::reabreDepoisDePerderAConexao()
{
    TParametrosConexao p;
    p.banco = QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(m_banco);
    p.senha = m_senha;
    TExecutorDistribuicao executor(p, m_trace.path());
    QStringList fins;
    TFalha falha;
    connect(&executor, &TExecutorDistribuicao::concluido, this,
        [&](const TResultadoDistribuicao& r) { fins << QStringLiteral("concluido:%1").arg(r.setores.size()); });
    connect(&executor, &TExecutorDistribuicao::falhou, this, [&](const TFalha& f) {
        fins << QStringLiteral("falhou");
        falha = f;
    });

    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(fins, QStringList { QStringLiteral("concluido:2") }, 60000);

    // The server goes away under the open connection.
    servidor({ QStringLiteral("stop") }, m_estado, m_porta);
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(fins.size(), 2, 60000);
    QCOMPARE(fins.last(), QStringLiteral("falhou"));
    QVERIFY(!falha.texto.isEmpty());
    qInfo("run with the server gone: %s", qPrintable(falha.texto));
    QVERIFY2(!falha.texto.contains(m_senha), "the password must never show in an error");
    // What the worker knew reaches this side: the codes, and that the connection is gone.
    QVERIFY2(falha.conexaoPerdida, qPrintable(falha.texto));
    QVERIFY2(TErroFb::ConexaoRecusadaOuPerdida(falha.codigos), qPrintable(falha.texto));

    // Back again: the next run opens a new connection instead of reusing the dead one.
    QVERIFY(!servidor({ QStringLiteral("start") }, m_estado, m_porta).isEmpty());
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(fins.size(), 3, 60000);
    QCOMPARE(fins.last(), QStringLiteral("concluido:2"));
}

void tst_ExecutorReconexao::destruirComOServidorParado()
{
    // A server that does not answer (stopped, not gone): the worker's statement waits.
    QFile arquivoPid(m_estado + QStringLiteral("/server.pid"));
    QVERIFY(arquivoPid.open(QIODevice::ReadOnly));
    const QString pid = QString::fromLatin1(arquivoPid.readAll()).trimmed();
    QVERIFY(!pid.isEmpty());
    const auto sinal = [&pid](const QString& qual) {
        return QProcess::execute(QStringLiteral("kill"), { QStringLiteral("-") + qual, pid }) == 0;
    };
    const int antes = TConexaoFb::abertas();

    TParametrosConexao p;
    p.banco = QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(m_banco);
    p.senha = m_senha;
    auto executor = std::make_unique<TExecutorDistribuicao>(p, m_trace.path());
    int fins = 0;
    int consultando = 0;
    connect(executor.get(), &TExecutorDistribuicao::concluido, this, [&] { ++fins; });
    connect(executor.get(), &TExecutorDistribuicao::falhou, this, [&] { ++fins; });
    connect(executor.get(), &TExecutorDistribuicao::mensagem, this, [&](const QString& texto) {
        if (texto == QLatin1String("Consultando dados..."))
            ++consultando;
    });
    // A first run opens the connection; the second starts its exchange with a server that has stopped.
    executor->iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(fins, 1, 60000);
    QVERIFY(sinal(QStringLiteral("STOP")));
    executor->iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(consultando, 2, 60000);
    QVERIFY(executor->emExecucao());

    // The window thread is held for the destructor's bounded wait only, never until the server answers.
    QElapsedTimer relogio;
    relogio.start();
    executor.reset();
    const qint64 ms = relogio.elapsed();
    QVERIFY2(ms < 4500, qPrintable(QString::number(ms)));
    QVERIFY2(ms >= TExecutorDistribuicao::esperaMaximaMs - 100, "the run should still have been waiting");

    // When the server answers again, the abandoned run ends and its thread closes its connection.
    QVERIFY(sinal(QStringLiteral("CONT")));
    QTRY_COMPARE_WITH_TIMEOUT(TConexaoFb::abertas(), antes, 60000);
    QCOMPARE(fins, 1);
}

void tst_ExecutorReconexao::falhasDaConexao_data()
{
    QTest::addColumn<QString>("falha");
    QTest::newRow("server killed") << "matar";
    QTest::newRow("database shut down (gfix -shut)") << "gfix";
    QTest::newRow("network stalled on an open attachment during a run") << "parada";
    QTest::newRow("a server that never answers") << "mudo";
    QTest::newRow("our attachment deleted from MON$ATTACHMENTS") << "monitor";
}

void tst_ExecutorReconexao::falhasDaConexao()
{
    QFETCH(QString, falha);
    const QString proxy = TBancoDeTeste::pastaFontes() + QStringLiteral("/../shared/tools/latency-proxy.py");
    if (!QFile::exists(proxy))
        QSKIP("../shared/tools/latency-proxy.py is missing");
    // Every exchange goes through a proxy that can hold the bytes: a network that stalls.
    QTemporaryDir pasta;
    const QString segurar = pasta.filePath(QStringLiteral("segurar"));
    const int portaProxy = m_porta + 500;
    QProcess proxyProcesso;
    proxyProcesso.start(QStringLiteral("python3"),
        { proxy, QString::number(portaProxy), QString::number(m_porta), QStringLiteral("0"),
            QStringLiteral("--hold-file"), segurar });
    QVERIFY(proxyProcesso.waitForStarted());
    const auto escutando = [portaProxy] {
        return QProcess::execute(QStringLiteral("bash"),
                   { QStringLiteral("-c"), QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/%1").arg(portaProxy) })
            == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(escutando(), 10000);
    const auto parar = qScopeGuard([&] {
        QFile::remove(segurar);
        proxyProcesso.kill();
        proxyProcesso.waitForFinished();
    });

    const QString caminho = QStringLiteral("127.0.0.1/%1:%2");
    TParametrosConexao p;
    p.banco = caminho.arg(portaProxy).arg(m_banco);
    p.senha = m_senha;
    TExecutorDistribuicao executor(p, m_trace.path());
    executor.definirVigia(3000, 1000);
    QStringList fins;
    QString erro;
    bool perdida = false;
    bool consultando = false;
    connect(&executor, &TExecutorDistribuicao::concluido, this,
        [&](const TResultadoDistribuicao& r) { fins << QStringLiteral("concluido:%1").arg(r.setores.size()); });
    connect(&executor, &TExecutorDistribuicao::falhou, this, [&](const TFalha& f) {
        fins << QStringLiteral("falhou");
        erro = f.texto;
        perdida = f.conexaoPerdida;
    });
    connect(&executor, &TExecutorDistribuicao::mensagem, this, [&](const QString& t) {
        if (t == QLatin1String("Consultando dados...") && falha == QLatin1String("parada") && fins.size() == 1)
            consultando = true;
    });
    const auto gfix = [&](const QStringList& argumentos) {
        return QProcess::execute(QStringLiteral("gfix"),
            argumentos
                + QStringList { QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), m_senha,
                    caminho.arg(m_porta).arg(m_banco) });
    };

    if (falha == QLatin1String("mudo")) {
        // Nothing answers from the start: the attach gives up at its connect timeout.
        QFile(segurar).open(QIODevice::WriteOnly);
    } else {
        executor.iniciar(DadosDeTeste::filtros());
        QTRY_COMPARE_WITH_TIMEOUT(fins.size(), 1, 60000);
        QVERIFY2(fins.first() == QLatin1String("concluido:2"), qPrintable(erro));
    }
    QElapsedTimer relogio;
    relogio.start();
    if (falha == QLatin1String("matar")) {
        QFile arquivoPid(m_estado + QStringLiteral("/server.pid"));
        QVERIFY(arquivoPid.open(QIODevice::ReadOnly));
        QCOMPARE(QProcess::execute(QStringLiteral("kill"),
                     { QStringLiteral("-KILL"), QString::fromLatin1(arquivoPid.readAll()).trimmed() }),
            0);
        QTest::qWait(500);
    } else if (falha == QLatin1String("gfix")) {
        QCOMPARE(
            gfix({ QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0") }),
            0);
    } else if (falha == QLatin1String("monitor")) {
        TParametrosConexao direto = p;
        direto.banco = caminho.arg(m_porta).arg(m_banco);
        auto monitor = direto.abrir();
        TBancoDeTeste::executar(*monitor,
            QStringLiteral("delete from MON$ATTACHMENTS where MON$REMOTE_PID = %1 and MON$ATTACHMENT_ID <> "
                           "CURRENT_CONNECTION")
                .arg(QCoreApplication::applicationPid()));
    }
    if (falha == QLatin1String("parada")) {
        // Held before the run starts, on the attachment the first run left open: the run's first
        // exchange waits inside the client library. Holding it only once the run was seen to start
        // lost the race against a small fixture's whole run on a loaded machine.
        QFile(segurar).open(QIODevice::WriteOnly);
    }
    relogio.restart();
    executor.iniciar(DadosDeTeste::filtros());
    const int esperados = falha == QLatin1String("mudo") ? 1 : 2;
    QTRY_COMPARE_WITH_TIMEOUT(fins.size(), esperados, 30000);
    const qint64 ms = relogio.elapsed();
    QCOMPARE(fins.last(), QStringLiteral("falhou"));
    qInfo("%s: failed after %lld ms: %s", qPrintable(falha), ms, qPrintable(erro.section(u'\n', 0, 1)));
    // Bounded: the watchdog (3 s here, then 1 s to abort), or the 15 s connect timeout for a silent server.
    QVERIFY2(ms < (falha == QLatin1String("mudo") ? 20000 : 10000), qPrintable(QString::number(ms)));
    QVERIFY(falha != QLatin1String("parada") || consultando);
    // Every one of these leaves the attachment of no further use, and the executor says so.
    QVERIFY2(perdida, qPrintable(erro));

    // Mended: the next run attaches anew and reads again.
    QFile::remove(segurar);
    if (falha == QLatin1String("matar"))
        QVERIFY(!servidor({ QStringLiteral("start") }, m_estado, m_porta).isEmpty());
    else if (falha == QLatin1String("gfix"))
        QCOMPARE(gfix({ QStringLiteral("-online"), QStringLiteral("normal") }), 0);
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(fins.size(), esperados + 1, 60000);
    QCOMPARE(fins.last(), QStringLiteral("concluido:2"));
}

void tst_ExecutorReconexao::cleanupTestCase()
{
    if (m_estado.isEmpty())
        return;
    servidor({ QStringLiteral("stop") }, m_estado, m_porta);
    QDir(m_estado).removeRecursively();
}

QTEST_GUILESS_MAIN(tst_ExecutorReconexao)
#include "tst_ExecutorReconexao.moc"
