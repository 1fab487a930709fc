/*
 * Runs the built program as a child process and judges it from outside, by exit status, output
 * streams, written files and HTTP answers. initTestCase() installs a copy in a private folder and
 * creates an embedded database, plus one on the test server when there is one; without that server
 * the networked cases are skipped. A test typically writes a settings file in a temporary folder,
 * starts the program on it and waits for a visible sign, such as the trace file or bytes held by
 * the relay, before it acts. Signals go through parar(), which also measures how long the end
 * takes.
 */
#include "ServidorDeTeste.h"
#include "TBancoDeTeste.h"
#include "TRetransmissor.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

/// The built program as a process: stop signals in every state it can be in, the headless export
/// without a display, Qt's own options, and a settings file that is not there. The networked cases
/// reach the test server through a relay that the test cuts or stalls.
class tst_Programa : public QObject
{
    Q_OBJECT

    /// The program, its client library and its password list in a folder of their own, as installed.
    QTemporaryDir m_instalacao;
    // Path of the copy inside m_instalacao, which is the one started.
    QString m_programa;
    std::unique_ptr<TBancoDeTeste> m_bancoLocal;
    // Stays empty without a test server; otherwise it is the file that cleanupTestCase() removes.
    QString m_bancoRede;
    // 0 means that there is no test server, and the networked cases skip on it.
    quint16 m_portaServidor = 0;

    static QString dadosTeste() { return QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql"); }

    // False when the file cannot be opened, is written short or cannot be limited to its owner.
    // Closing flushes the text, so it is complete when the program reads it.
    static bool escrever(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
            return false;
        f.close();
        return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    /// A settings file in `pasta` for the embedded test database, or for the server behind `relay`.
    QString configuracao(const QTemporaryDir& pasta, const TRetransmissor* relay) const
    {
        const QByteArray caminho = relay
            ? "127.0.0.1/" + QByteArray::number(relay->porta()) + ':' + m_bancoRede.toUtf8() + "\nCHAVE=1"
            : m_bancoLocal->arquivo().toUtf8();
        const QString ini = pasta.filePath(QStringLiteral("Varquelin.ini"));
        escrever(ini,
            "[BANCO_DADOS]\nPATH=" + caminho
                + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=1\n"
                  "TEMPO_ATUALIZACAO_CONSULTA=1\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n");
        return ini;
    }

    /// The environment of a machine without a display.
    static QProcessEnvironment semTela()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a value set for the test run would otherwise reach the program
        // and choose its platform.
        for (const char* nome : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            env.remove(QLatin1String(nome));
        return env;
    }

    // Returns at once, and the caller waits for the start or the end. The QProcess destructor
    // kills a program that still runs, so a check that fails half-way leaves none behind.
    std::unique_ptr<QProcess> iniciar(const QStringList& argumentos) const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(semTela());
        p->start(m_programa, argumentos);
        return p;
    }

    /// Sends `sinal` and waits, with the event loop running (the relay must go on forwarding), for
    /// the end. Returns how long the program took to end.
    static qint64 parar(QProcess& p, int sinal)
    {
        // The process must still be running at this point: processId() is 0 for one that has
        // ended, and kill() with 0 signals the test's own process group.
        QElapsedTimer relogio;
        relogio.start();
        ::kill(static_cast<pid_t>(p.processId()), sinal);
        // Running out of time only warns. stopSignalsCloseTheWindow() and
        // interruptedExportWritesNothing() check the state themselves and hold the returned time
        // to less than 5000 ms.
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 15000))
            qWarning("still running 15 s after the signal");
        return relogio.elapsed();
    }

private slots:
    void initTestCase()
    {
        TBancoDeTeste::carregarCliente();
        const QString pasta = QCoreApplication::applicationDirPath();
        // No Varquelin.ini is put in this folder; the "beside the executable" row of
        // missingSettingsFileIsNamed() depends on its absence.
        m_programa = m_instalacao.filePath(QStringLiteral("varquelin"));
        QVERIFY(QFile::copy(pasta + QStringLiteral("/varquelin"), m_programa));
        QVERIFY(QFile::copy(
            pasta + QStringLiteral("/libfbclient.so.2"), m_instalacao.filePath(QStringLiteral("libfbclient.so.2"))));
        m_bancoLocal = std::make_unique<TBancoDeTeste>(QString(), QStringList { dadosTeste() });

        // Having no server is not an error: the port stays 0 and the embedded cases still run.
        const QString servidor = ServidorDeTeste::endereco();
        if (servidor.isEmpty())
            return;
        // Takes what follows the slash, so host/3051 gives 3051.
        m_portaServidor = quint16(servidor.section(u'/', 1).toUInt());
        const QByteArray senha = ServidorDeTeste::senha();
        QVERIFY(!senha.isEmpty());
        QVERIFY(escrever(m_instalacao.filePath(QStringLiteral("Varquelin.senhas")), "1=" + senha));
        // The process number in the name keeps two runs at the same time from using one database.
        m_bancoRede = ServidorDeTeste::caminhoNoServidor(
            QStringLiteral("programa-%1.fdb").arg(QCoreApplication::applicationPid()));
        // The result is an error text, empty on success.
        const QString erro = ServidorDeTeste::criarBanco(m_bancoRede, dadosTeste());
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }

    void cleanupTestCase()
    {
        // Removed as a plain file, so the server's path has to be valid on this machine as well.
        if (!m_bancoRede.isEmpty())
            QFile::remove(m_bancoRede);
    }

    void stopSignalsCloseTheWindow_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<int>("sinal");
        // Two signals in three states make six rows. The test compares situacao as text, so the
        // words here and there must stay the same.
        for (const auto& [nome, sinal] : { std::pair { "SIGTERM", SIGTERM }, std::pair { "SIGINT", SIGINT } }) {
            QTest::addRow("%s after start-up", nome) << "inicio" << sinal;
            QTest::addRow("%s after a reconnect", nome) << "reconexao" << sinal;
            QTest::addRow("%s while the server hangs in a refresh", nome) << "servidor parado" << sinal;
        }
    }

    void stopSignalsCloseTheWindow()
    {
        QFETCH(QString, situacao);
        QFETCH(int, sinal);
        const bool rede = situacao != QLatin1String("inicio");
        if (rede && m_portaServidor == 0)
            QSKIP("no test server (./test starts one)");
        // In the embedded case the relay listens too, but the program is not told its port,
        // because configuracao() gets a null pointer.
        TRetransmissor relay(m_portaServidor);
        QVERIFY(relay.ouvir());
        QTemporaryDir pasta;
        const QString ini = configuracao(pasta, rede ? &relay : nullptr);
        // The window, with one of Qt's own options, on a machine without a display.
        auto p = iniciar({ QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--config"), ini });
        QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
        // A refresh writes this trace, so its presence shows that the program has got past its
        // start-up.
        const QString trace = pasta.filePath(QStringLiteral("SQL/sqlConsulta.sql"));
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(trace), p->readAllStandardError().constData(), 30000);

        if (situacao == QLatin1String("reconexao")) {
            // The engine's connection dies; a later refresh attaches again (the client library then
            // installs its signal handlers once more) and writes the trace again.
            const int antes = relay.conexoesAceitas();
            // The count was read before the cut, so a larger one proves a new connection. The
            // trace is removed after the cut, so finding it again proves a new refresh.
            relay.cortar();
            QFile::remove(trace);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(trace) && relay.conexoesAceitas() > antes, 30000);
        } else if (situacao == QLatin1String("servidor parado")) {
            // Waiting for held bytes makes the signal fall while an exchange is under way;
            // straight after segurar() the program could still be idle between two refreshes.
            relay.segurar();
            QTRY_VERIFY_WITH_TIMEOUT(relay.bytesSegurados() > 0, 30000);
        }

        const qint64 ms = parar(*p, sinal);
        const QByteArray erros = p->readAllStandardError();
        qInfo("%s: ended after %lld ms", qPrintable(situacao), ms);
        QCOMPARE(p->state(), QProcess::NotRunning);
        QVERIFY2(p->exitStatus() == QProcess::NormalExit, erros.constData());
        // A signal that closes the window counts as an ordinary end with status 0, unlike the
        // interrupted export, which reports 128 plus the signal.
        QCOMPARE(p->exitCode(), 0);
        QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
        // Closed as the window closes, not ended by the last-resort bound.
        QVERIFY2(!erros.contains("ending now"), erros.constData());
    }

    void interruptedExportWritesNothing_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void interruptedExportWritesNothing()
    {
        QFETCH(int, sinal);
        if (m_portaServidor == 0)
            QSKIP("no test server (./test starts one)");
        TRetransmissor relay(m_portaServidor);
        QVERIFY(relay.ouvir());
        // The start-up's own connection passes (two attachments: the first reads the WIN1252 default set
        // and a UTF8 one follows); the engine's waits on a server that never answers.
        relay.segurar(3);
        QTemporaryDir pasta;
        const QString saida = pasta.filePath(QStringLiteral("saida"));
        auto p
            = iniciar({ QStringLiteral("--export"), saida, QStringLiteral("--config"), configuracao(pasta, &relay) });
        QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
        // Held bytes show that the program has reached the connection that gets no answer, so the
        // signal arrives before there are any data to export.
        QTRY_VERIFY2_WITH_TIMEOUT(relay.bytesSegurados() > 0, p->readAllStandardError().constData(), 30000);

        const qint64 ms = parar(*p, sinal);
        const QByteArray erros = p->readAllStandardError();
        QCOMPARE(p->state(), QProcess::NotRunning);
        QVERIFY2(p->exitStatus() == QProcess::NormalExit, erros.constData());
        // SIGTERM is 15 and SIGINT is 2, so the statuses are 143 and 130. The program exits with
        // them itself, since NormalExit rules out death by the signal.
        QCOMPARE(p->exitCode(), 128 + sinal);
        QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
        QVERIFY2(erros.contains("interrupted"), erros.constData());
        // Hidden and system entries are listed as well, so a half-written file under a dotted name
        // would show. A folder that was not created also gives an empty list and passes.
        QCOMPARE(QDir(saida).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    void headlessExportNeedsNoDisplay_data()
    {
        // Options put in front of --export, to show that Qt's own options are accepted with one
        // dash or two, with a separate value or one after an equals sign.
        QTest::addColumn<QStringList>("qt");
        QTest::newRow("no option") << QStringList();
        QTest::newRow("-platform offscreen") << QStringList { "-platform", "offscreen" };
        QTest::newRow("--platform offscreen") << QStringList { "--platform", "offscreen" };
        QTest::newRow("-style=fusion -reverse") << QStringList { "-style=fusion", "-reverse" };
    }

    void headlessExportNeedsNoDisplay()
    {
        QFETCH(QStringList, qt);
        QTemporaryDir pasta;
        const QString saida = pasta.filePath(QStringLiteral("saida"));
        auto p = iniciar(qt
            + QStringList {
                QStringLiteral("--export"), saida, QStringLiteral("--config"), configuracao(pasta, nullptr) });
        // Blocking without the event loop is fine here, because the embedded database needs no
        // relay.
        QVERIFY(p->waitForFinished(60000));
        const QByteArray erros = p->readAllStandardError();
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, erros.constData());
        // One CSV and one image for each of the two sectors. Sorting by name makes the list
        // comparable whatever order the files were written in.
        QCOMPARE(QDir(saida).entryList(QDir::Files, QDir::Name),
            QStringList({ "01-01.csv", "01-01.png", "02-02.csv", "02-02.png" }));
    }

    /// --serve on a machine without a display and without QT_QPA_PLATFORM: no window and no widget (the mode
    /// runs on a Gui application without widgets, where making one would end the program), the log names the
    /// mode, and the pages come from the database.
    void serveNeedsNoDisplayAndNoWidget()
    {
        QTemporaryDir pasta;
        // Listening without a port number lets the system choose a free one. It is released before
        // the start so that the program can take it.
        QTcpServer livre;
        QVERIFY(livre.listen(QHostAddress::LocalHost));
        const quint16 numeroPorta = livre.serverPort();
        livre.close();
        const QString ini = configuracao(pasta, nullptr);
        QFile arquivo(ini);
        // The [WEB] section is added here because configuracao() writes none, and without it
        // --serve refuses to run.
        QVERIFY(arquivo.open(QIODevice::Append));
        arquivo.write("[WEB]\nPORTA=" + QByteArray::number(numeroPorta) + "\n");
        arquivo.close();
        auto p = iniciar({ QStringLiteral("--serve"), QStringLiteral("--config"), ini });
        QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
        QByteArray corpo;
        // The wait also stops when the program ends, so an early failure is reported by the state
        // check below and not after 30 s. Each attempt opens a new connection.
        QTRY_VERIFY_WITH_TIMEOUT(
            p->state() != QProcess::Running ||
                [&] {
                    QTcpSocket s;
                    s.connectToHost(QHostAddress::LocalHost, numeroPorta);
                    if (!s.waitForConnected(2000))
                        return false;
                    s.write("GET /api/saude.json HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
                    // Drops the answer of an earlier attempt. The request asks for the connection
                    // to be closed, so waitForReadyRead() returns false once the answer is over; 2
                    // s of silence end the reading too.
                    corpo.clear();
                    while (s.waitForReadyRead(2000))
                        corpo += s.readAll();
                    return corpo.contains("\"situacao\":\"ok\"");
                }(),
            30000);
        // Reading empties the buffer, so what came before the signal is kept and the rest is added
        // after the end.
        QByteArray erros = p->readAllStandardError();
        QVERIFY2(p->state() == QProcess::Running, erros.constData());
        parar(*p, SIGTERM);
        erros += p->readAllStandardError();
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        QVERIFY2(erros.contains("starting (serve)"), erros.constData());
        QVERIFY2(erros.contains("first good refresh: 2 sectors"), erros.constData());
        QVERIFY2(!erros.contains("propagateSizeHints") && !erros.contains("QWidget"), erros.constData());
    }

    /// Standard error a pipe nobody reads any more (the log reader gone): the server goes on serving.
    void aClosedStandardErrorDoesNotEndTheServer()
    {
        QTemporaryDir pasta;
        QTcpServer livre;
        QVERIFY(livre.listen(QHostAddress::LocalHost));
        const quint16 numeroPorta = livre.serverPort();
        const QByteArray porta = QByteArray::number(numeroPorta);
        livre.close();
        const QString ini = pasta.filePath(QStringLiteral("Varquelin.ini"));
        // No database: every retry writes to standard error.
        QVERIFY(escrever(ini,
            "[BANCO_DADOS]\nPATH=/nao-existe/banco.fdb\n[CONFIG]\nTEMPO_ATUALIZACAO=1\nTEMPO_ATUALIZACAO_CONSULTA=1\n"
            "[WEB]\nPORTA="
                + porta + "\n"));
        // The read end is closed before the start, so writes to standard error fail with EPIPE,
        // and raise SIGPIPE unless the program ignores it.
        int tubo[2];
        QVERIFY(::pipe(tubo) == 0);
        ::close(tubo[0]);
        QProcess p;
        p.setProcessEnvironment(semTela());
        // Runs in the child between fork and exec, where only async-signal-safe calls such as dup2
        // are allowed. The test closes its own copy of the write end after the start.
        p.setChildProcessModifier([fd = tubo[1]] { ::dup2(fd, STDERR_FILENO); });
        p.start(m_programa, { QStringLiteral("--serve"), QStringLiteral("--config"), ini });
        ::close(tubo[1]);
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        QByteArray saida;
        // Standard output is the only stream left to watch. Each read drains it, so the pieces are
        // joined in case the word is split between two of them.
        QTRY_VERIFY_WITH_TIMEOUT(
            p.state() != QProcess::Running || (saida += p.readAllStandardOutput()).contains("serving"), 20000);
        // Leaves time for further retries to write to the broken pipe, with the event loop running
        // so that state() notices an end.
        QTest::qWait(3000);
        QVERIFY2(p.state() == QProcess::Running,
            qPrintable(QStringLiteral("ended: status %1, %2").arg(p.exitCode()).arg(p.exitStatus())));
        // Still answering (503 until the database is there).
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, numeroPorta);
        QVERIFY(s.waitForConnected(5000));
        s.write("GET /api/saude.json HTTP/1.1\r\nHost: a\r\n\r\n");
        QVERIFY(s.waitForReadyRead(5000));
        // The start of the status line is enough: that the server answers matters here, not the
        // code it gives.
        QVERIFY(s.readAll().startsWith("HTTP/1.1 "));
        parar(p, SIGTERM);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    void missingSettingsFileIsNamed_data()
    {
        QTest::addColumn<bool>("indicado");
        QTest::newRow("named by --config") << true;
        QTest::newRow("beside the executable") << false;
    }

    void missingSettingsFileIsNamed()
    {
        QFETCH(bool, indicado);
        QTemporaryDir pasta;
        const QString ini = indicado ? pasta.filePath(QStringLiteral("costura.ini"))
                                     : m_instalacao.filePath(QStringLiteral("Varquelin.ini"));
        QStringList argumentos { QStringLiteral("--export"), pasta.filePath(QStringLiteral("saida")) };
        if (indicado)
            argumentos << QStringLiteral("--config") << ini;
        auto p = iniciar(argumentos);
        QVERIFY(p->waitForFinished(60000));
        // Decoded with the locale's encoding, because the expected text has an accent.
        const QString erros = QString::fromLocal8Bit(p->readAllStandardError());
        QCOMPARE(p->exitCode(), 1);
        // The full path must appear both for a file named by the option and for the default one.
        QVERIFY2(erros.contains(ini + QStringLiteral(" não existe")), qPrintable(erros));
        QVERIFY2(!erros.contains(QStringLiteral("ERRO")), qPrintable(erros));
    }

    /// The units restart the program whatever its exit status but these two, which starting again cannot change.
    void whatARestartCannotMendHasItsOwnStatus_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("trecho");
        // Both rows get the settings file of the embedded database, so the refusal comes from the
        // arguments in the first and from the absent [WEB] section in the second.
        QTest::newRow("a wrong command line")
            << QStringList { "--kiosk", "--serve" } << 2 << "--kiosk is for the window";
        QTest::newRow("--serve with the web server off") << QStringList { "--serve" } << 78 << "the web server is off";
    }

    void whatARestartCannotMendHasItsOwnStatus()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, status);
        QFETCH(QString, trecho);
        QTemporaryDir pasta;
        auto p = iniciar(argumentos << QStringLiteral("--config") << configuracao(pasta, nullptr));
        QVERIFY(p->waitForFinished(60000));
        const QString erros = QString::fromLocal8Bit(p->readAllStandardError());
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        // 2 and 78 stay apart from the 1 that missingSettingsFileIsNamed() expects, so the units
        // can tell them from a failure worth a restart.
        QCOMPARE(p->exitCode(), status);
        QVERIFY2(erros.contains(trecho), qPrintable(erros));
    }
};

QTEST_GUILESS_MAIN(tst_Programa)
#include "tst_Programa.moc"
