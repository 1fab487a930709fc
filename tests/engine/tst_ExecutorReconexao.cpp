#include "DadosDeTeste.h"
#include "TBancoDeTeste.h"
#include "engine/TExecutorDistribuicao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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
    // A state folder the server's user can reach, and a port of our own.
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
    QVERIFY(!servidor({ QStringLiteral("createdb"), m_banco, script.fileName() }, m_estado, m_porta).isEmpty());
}

void tst_ExecutorReconexao::reabreDepoisDePerderAConexao()
{
    TParametrosConexao p = TParametrosConexao::padrao();
    p.definir(QStringLiteral("Database"), QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(m_banco));
    p.definir(QStringLiteral("Password"), m_senha);
    TExecutorDistribuicao executor(p, m_trace.path());
    QStringList fins;
    QString erro;
    connect(&executor, &TExecutorDistribuicao::concluido, this,
        [&](const TResultadoDistribuicao& r) { fins << QStringLiteral("concluido:%1").arg(r.setores.size()); });
    connect(&executor, &TExecutorDistribuicao::falhou, this, [&](const QString& e) {
        fins << QStringLiteral("falhou");
        erro = e;
    });

    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(fins, QStringList { QStringLiteral("concluido:2") }, 60000);

    // The server goes away under the open connection.
    servidor({ QStringLiteral("stop") }, m_estado, m_porta);
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(fins.size(), 2, 60000);
    QCOMPARE(fins.last(), QStringLiteral("falhou"));
    QVERIFY(!erro.isEmpty());
    qInfo("run with the server gone: %s", qPrintable(erro));
    QVERIFY2(!erro.contains(m_senha), "the password must never show in an error");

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
    const QStringList antes = QSqlDatabase::connectionNames();

    TParametrosConexao p = TParametrosConexao::padrao();
    p.definir(QStringLiteral("Database"), QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(m_banco));
    p.definir(QStringLiteral("Password"), m_senha);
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
    QTRY_COMPARE_WITH_TIMEOUT(QSqlDatabase::connectionNames(), antes, 60000);
    QCOMPARE(fins, 1);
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
