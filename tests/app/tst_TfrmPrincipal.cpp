/*
 * Drives the main window from settings file to displayed page, against databases created for the
 * tests. A test writes an INI file into a temporary folder, builds the window from options
 * pointing there, calls FormCreate and then show, and waits for refreshTerminado or for a text on
 * the window. Failures are produced by altering one part of a working setup, such as the path, the
 * client library, the schema or a setting. Messages are either collected as text through an
 * interceptor or read from the real message box. The program's second is shortened to a few
 * milliseconds so that many timer rounds fit into a test.
 */
#include "TBancoDeTeste.h"
#include "app/TRelatorErros.h"
#include "app/TTemporizador.h"
#include "app/TVisaoPagina.h"
#include "app/TfrmPrincipal.h"
#include "settings/TParametros.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

/// The window against real databases: start-up, its failures and retries, the refresh with its
/// overlay, the rotation through the sectors.
class tst_TfrmPrincipal : public QObject
{
    Q_OBJECT

    static constexpr int msPorSegundo = 20;

    // Must outlive the window that uses it: the folder is deleted with it, and the interceptor
    // writes into erros through a reference. The tests therefore create it before the window.
    struct Ambiente
    {
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        QStringList erros;
    };

    // Settings that work with the test data. Text in `extra` continues [CONFIG] unless it opens a
    // section itself: "TEMPO_ATUALIZACAO_CONSULTA=1" lands after the 2 already there, while
    // "[BANCO_DADOS]\nCHAVE=1" opens the first section a second time and adds a key to it.
    static QByteArray ini(const QString& caminho, const QByteArray& extra = {})
    {
        return "[BANCO_DADOS]\nPATH=" + caminho.toUtf8()
            + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=1\n"
              "TEMPO_ATUALIZACAO_CONSULTA=2\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n"
            + extra;
    }

    // Replaces the whole file. The default permissions give access to the owner alone, which the
    // password list needs, as a list that others may read is refused at start-up.
    static void escrever(const QString& caminho, const QByteArray& conteudo,
        QFileDevice::Permissions permissoes = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        // Set explicitly after writing, so the result does not depend on the umask of the process
        // running the tests.
        f.setPermissions(permissoes);
    }

    // The program folder is the one of the test binary, where the client library lies. Settings
    // and trace output go to the temporary folder, so runs leave nothing behind and do not see
    // each other's files.
    static std::unique_ptr<Ambiente> ambiente(const QByteArray& conteudoIni)
    {
        auto a = std::make_unique<Ambiente>();
        a->opcoes.arquivoConfiguracao = a->pasta.filePath(QStringLiteral("Varquelin.ini"));
        a->opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
        a->opcoes.pastaTrace = a->pasta.path();
        a->opcoes.msPorSegundo = msPorSegundo;
        escrever(a->opcoes.arquivoConfiguracao, conteudoIni);
        return a;
    }

    // Call it before FormCreate, or the messages of the start-up are not collected. Tests that
    // examine the message box itself leave it out.
    static void interceptar(TfrmPrincipal& janela, Ambiente& a)
    {
        janela.Erros().setInterceptador([&a](const QString& t, TRelatorErros::Tipo) { a.erros << t; });
    }

    /// Starts the window, shows it and waits for its first refresh: whether that refresh succeeded,
    /// nothing when the start-up failed or no refresh ended in time.
    static std::optional<bool> primeiroRefresh(TfrmPrincipal& janela, Ambiente& a)
    {
        interceptar(janela, a);
        if (!janela.FormCreate())
            return std::nullopt;
        // The spy has to exist before show(), so that it records the first refresh however early
        // that ends.
        QSignalSpy refreshes(&janela, &TfrmPrincipal::refreshTerminado);
        janela.show();
        if (!refreshes.wait(10000))
            return std::nullopt;
        return refreshes.first().first().toBool();
    }

    // Found through the source directory compiled in, so the tests can be started from any working
    // directory.
    static QString dadosTeste() { return QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/app/dados/dois-setores.sql"); }

private slots:
    void initTestCase()
    {
        // Dates and texts on the window follow the default locale, so it is fixed here instead of
        // being taken from the machine.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Runs once, ahead of the first test, because the tests below create their databases
        // through this client.
        TBancoDeTeste::carregarCliente();
    }

    void startupShowsTheReportingWindow()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo()));
        TfrmPrincipal janela(a->opcoes);
        interceptar(janela, *a);
        // On failure the collected messages are printed, since FormCreate itself returns just a
        // bool.
        QVERIFY2(janela.FormCreate(), qPrintable(a->erros.join(u'\n')));
        const TDataHora hoje = TDataHora::deData(QDate::currentDate());
        QCOMPARE(janela.DataReferencia(), hoje);
        // The expected period is computed from the loaded settings and today's date, so the test
        // holds on whatever day it runs.
        const TParametros& p = *janela.Configuracao();
        QCOMPARE(janela.textoStatus()->text(),
            QStringLiteral("Periodo %1 até %2")
                .arg(p.DataInicial(hoje).data().toString(QStringLiteral("dd/MM/yyyy")),
                    p.DataFinal(hoje).data().toString(QStringLiteral("dd/MM/yyyy"))));
        // The window has not been shown and no refresh has ended, so the header still has its
        // neutral text without a sector.
        QCOMPARE(janela.visaoPagina().pnTopo()->text(), QStringLiteral("SETOR"));
        QVERIFY(janela.isMaximized() || janela.windowState() & Qt::WindowMaximized);
    }

    void statusTextFormat_data()
    {
        // The locale supplies the separator while day, month and four-digit year keep their order
        // and width: 03/02/2025, 03.02.2025, 03-02-2025.
        QTest::addColumn<QLocale>("local");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "Periodo 03/02/2025 até 07/02/2025";
        QTest::newRow("de_DE dots") << QLocale(QLocale::German, QLocale::Germany)
                                    << "Periodo 03.02.2025 até 07.02.2025";
        QTest::newRow("nl_NL dashes") << QLocale(QLocale::Dutch, QLocale::Netherlands)
                                      << "Periodo 03-02-2025 até 07-02-2025";
    }

    void statusTextFormat()
    {
        QFETCH(QLocale, local);
        QFETCH(QString, esperado);
        // A default-constructed QLocale is a copy of the current default, kept here to be put
        // back.
        const QLocale antes;
        QLocale::setDefault(local);
        const QString texto
            = TfrmPrincipal::TextoPeriodo(TDataHora::deData(QDate(2025, 2, 3)), TDataHora::deData(QDate(2025, 2, 7)));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the foreign locale to the tests that follow.
        QLocale::setDefault(antes);
        QCOMPARE(texto, esperado);
    }

    void progressPanelPlacement()
    {
        // The panel sits in the lower right corner, 25 pixels from the right edge and 50 from the
        // bottom: 1600 - 349 - 25 = 1226 and 900 - 284 - 50 = 566.
        QCOMPARE(TfrmPrincipal::PosicaoProgresso(QSize(1600, 900), QSize(349, 284)), QPoint(1226, 566));
    }

    void failedStartup_data()
    {
        // `caso` selects what failedStartup breaks, and `trecho` is a piece of the message that
        // must tell the operator about it.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("wrong PATH") << "path"
                                    << "nao-existe.fdb";
        QTest::newRow("no settings file") << "sem-ini"
                                          << "Varquelin.ini não existe";
        QTest::newRow("client library missing") << "biblioteca"
                                                << "libfbclient.so.2";
        QTest::newRow("password list others may read") << "senhas"
                                                       << "Varquelin.senhas";
        QTest::newRow("settings file is not INI") << "ini-binario"
                                                  << "não é um arquivo INI válido";
        QTest::newRow("PATH is not a database") << "nao-banco"
                                                << "Verifique PATH e CHAVE";
        QTest::newRow("schema lacks CONFIG") << "sem-config"
                                             << "não tem uma tabela, coluna ou procedimento";
    }

    // Starts from a working database and settings file and then breaks what the row names.
    // Whatever the cause, the result is the same: no start, one message, and a window that stands
    // there with neutral texts.
    void failedStartup()
    {
        QFETCH(QString, caso);
        QFETCH(QString, trecho);
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(caso == QLatin1String("path") ? caminhoInexistente() : banco.arquivo()));
        QTemporaryDir outraPasta;
        if (caso == QLatin1String("sem-ini"))
            QFile::remove(a->opcoes.arquivoConfiguracao);
        // An empty folder as program folder means that the client library is not found there.
        if (caso == QLatin1String("biblioteca"))
            a->opcoes.pastaPrograma = outraPasta.path();
        // The length is passed because the bytes contain zeros; without it the array would end at
        // the first one, after 8 bytes.
        if (caso == QLatin1String("ini-binario"))
            escrever(a->opcoes.arquivoConfiguracao, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        // The file exists and can be read, so this reaches the attempt to open it as a database,
        // unlike the wrong path.
        if (caso == QLatin1String("nao-banco")) {
            escrever(a->pasta.filePath(QStringLiteral("texto.fdb")), "isto nao e um banco de dados\n");
            escrever(a->opcoes.arquivoConfiguracao, ini(a->pasta.filePath(QStringLiteral("texto.fdb"))));
        }
        // The connection itself succeeds here; the failure comes from the first access to the
        // dropped table.
        if (caso == QLatin1String("sem-config"))
            banco.executar(QStringLiteral("DROP TABLE CONFIG;"));
        if (caso == QLatin1String("senhas")) {
            a->opcoes.pastaPrograma = outraPasta.path();
            // CHAVE is what brings the password list into play; the other rows set none and need
            // no list.
            escrever(a->opcoes.arquivoConfiguracao, ini(banco.arquivo(), "[BANCO_DADOS]\nCHAVE=1\n"));
            // ReadOther alone makes the list unacceptable. This folder has no client library
            // either, so the expected message also shows that the list is refused before the
            // library is reported missing.
            escrever(outraPasta.filePath(QStringLiteral("Varquelin.senhas")), "1=segredo\n",
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        }
        TfrmPrincipal janela(a->opcoes);
        interceptar(janela, *a);
        QVERIFY(!janela.FormCreate());
        QVERIFY(!janela.iniciado());
        // One cause must give one message, not a chain of follow-up errors.
        QCOMPARE(a->erros.size(), 1);
        QVERIFY2(a->erros.first().contains(trecho), qPrintable(a->erros.first()));
        // The refused list contains "segredo", and no part of its contents may appear in a
        // message.
        QVERIFY(!a->erros.first().contains(QStringLiteral("segredo")));
        QCOMPARE(janela.visaoPagina().pnTopo()->text(), QStringLiteral("SETOR"));
        QCOMPARE(janela.textoStatus()->text(), QString());
        QVERIFY(janela.windowState() & Qt::WindowMaximized);
    }

    void failedStartupIsRetriedUntilItSucceeds()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        // Starts with a path that cannot be opened and a short consultation interval, so that the
        // attempts follow each other quickly.
        auto a = ambiente(ini(caminhoInexistente(), "TEMPO_ATUALIZACAO_CONSULTA=1\n"));
        TfrmPrincipal janela(a->opcoes);
        interceptar(janela, *a);
        QVERIFY(!janela.FormCreate());
        janela.show();
        // The refresh timer tries the start-up again, settings included.
        QTRY_VERIFY(a->erros.size() >= 2);
        // Further attempts have failed by now, and none of them may mark the window as started.
        QVERIFY(!janela.iniciado());
        // The file is replaced while the window runs. The next attempt must read it again, so the
        // operator can correct PATH without restarting the program.
        escrever(a->opcoes.arquivoConfiguracao, ini(banco.arquivo()));
        QTRY_VERIFY_WITH_TIMEOUT(janela.iniciado(), 5000);
        // Being started is not enough: the recovered window must also load data and show the first
        // sector. The prefix leaves room for a screen count behind the name.
        QTRY_VERIFY_WITH_TIMEOUT(
            janela.visaoPagina().pnTopo()->text().startsWith(QStringLiteral("SETOR: 01-CORTE")), 10000);
    }

    // Follows a good run to its end: overlay hidden, time of update set, both sectors loaded, then
    // the header going 01, 02 and back to 01, which shows that the rotation wraps.
    void refreshTurnsThroughTheSectors()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo()));
        TfrmPrincipal janela(a->opcoes);
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(true));
        QVERIFY(!janela.pnProgresso()->isVisible());
        QVERIFY(janela.ultimaAtualizacao().isValid());
        QCOMPARE(janela.cdsProducao().setores().size(), size_t(2));
        QLabel* topo = janela.visaoPagina().pnTopo();
        QTRY_VERIFY_WITH_TIMEOUT(topo->text() == QStringLiteral("SETOR: 01-CORTE"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(topo->text() == QStringLiteral("SETOR: 02-COSTURA MÃO"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(topo->text() == QStringLiteral("SETOR: 01-CORTE"), 5000);
        QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
        // The query text is written below the trace folder, here the temporary one.
        QVERIFY(QFile::exists(a->pasta.filePath(QStringLiteral("SQL/sqlConsulta.sql"))));
    }

    void refusedFiltersWarnAndStartNoRun()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        // An empty service type passes the start-up and is refused when the refresh checks its
        // filters.
        auto a = ambiente(ini(banco.arquivo()).replace("TIPO_SERVICO=P", "TIPO_SERVICO="));
        TfrmPrincipal janela(a->opcoes);
        // The value false, as opposed to nullopt, says that the start-up worked and that a refresh
        // ended without success.
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(false));
        QCOMPARE(a->erros, QStringList { QStringLiteral("O campo Tipo de Serviço deve ser preenchido!") });
        QVERIFY(janela.cdsProducao().vazia());
        QVERIFY(!janela.pnProgresso()->isVisible());
        // The timer must keep running after a refusal, otherwise no later refresh would take
        // place.
        QVERIFY(janela.tmConsultaDados().ativo());
    }

    void schemaWithoutProcedureFailsTheRefreshClearly()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        // Unlike a missing CONFIG table, this does not stop the start-up: the procedure is first
        // needed by the refresh.
        banco.executar(QStringLiteral("DROP PROCEDURE CONSUMO_MPRIMA_WHERE;"));
        auto a = ambiente(ini(banco.arquivo()));
        TfrmPrincipal janela(a->opcoes);
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(false));
        QCOMPARE(a->erros.size(), 1);
        // The message must name the missing object as well as the kind of problem, so that the
        // schema can be put right.
        QVERIFY2(a->erros.first().contains(QStringLiteral("CONSUMO_MPRIMA_WHERE")), qPrintable(a->erros.first()));
        QVERIFY2(a->erros.first().contains(QStringLiteral("não tem uma tabela, coluna ou procedimento")),
            qPrintable(a->erros.first()));
        QVERIFY(!janela.pnProgresso()->isVisible());
        QVERIFY(janela.tmConsultaDados().ativo());
    }

    void settingsWarningStaysAcrossGoodRefreshes()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        // CHAVE=um is not a number, which gives a warning and not a failed start. The shorter
        // interval brings the second refresh sooner. No interceptor is set, because the test reads
        // the real box.
        auto a = ambiente(ini(banco.arquivo(), "[BANCO_DADOS]\nCHAVE=um\n")
                              .replace("TEMPO_ATUALIZACAO_CONSULTA=2", "TEMPO_ATUALIZACAO_CONSULTA=1"));
        TfrmPrincipal janela(a->opcoes);
        QVERIFY(janela.FormCreate());
        QVERIFY(janela.Erros().exibindo());
        const QString aviso = janela.Erros().textoAtual();
        QVERIFY2(aviso.contains(QStringLiteral("CHAVE=um")), qPrintable(aviso));
        QSignalSpy refreshes(&janela, &TfrmPrincipal::refreshTerminado);
        janela.show();
        // Two refreshes are needed: a good one must neither close the warning nor replace its
        // text.
        QTRY_VERIFY_WITH_TIMEOUT(refreshes.size() >= 2, 10000);
        QVERIFY(refreshes.at(0).first().toBool() && refreshes.at(1).first().toBool());
        QVERIFY(janela.Erros().exibindo());
        QCOMPARE(janela.Erros().textoAtual(), aviso);
        // A count of 1 means that the refreshes did not report the same warning again.
        QCOMPARE(janela.Erros().repeticoes(), 1);
    }

    void dismissedWarningStaysAwayWhileRefusalsReturn_data()
    {
        QTest::addColumn<QByteArray>("de");
        QTest::addColumn<QByteArray>("para");
        QTest::addColumn<QString>("trecho");
        // `volta` tells whether the message is expected on screen again after the operator has
        // dismissed it. Replaced values are reported once; refused filters stop each refresh and
        // are reported each time.
        QTest::addColumn<bool>("volta");
        QTest::newRow("value defaulted: shown once")
            << QByteArray("NUM_DIAS_ANTES_DATABASE=5") << QByteArray("NUM_DIAS_ANTES_DATABASE=cinco")
            << "não é um número inteiro" << false;
        QTest::newRow("value clamped: shown once")
            << QByteArray("NUM_DIAS_APOS_DATABASE=5") << QByteArray("NUM_DIAS_APOS_DATABASE=9999")
            << "NUM_DIAS_APOS_DATABASE=9999" << false;
        QTest::newRow("refused filters: back at every refresh")
            << QByteArray("TIPO_SERVICO=P") << QByteArray("TIPO_SERVICO=") << "Tipo de Serviço" << true;
    }

    void dismissedWarningStaysAwayWhileRefusalsReturn()
    {
        QFETCH(QByteArray, de);
        QFETCH(QByteArray, para);
        QFETCH(QString, trecho);
        QFETCH(bool, volta);
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo())
                              .replace(de, para)
                              .replace("TEMPO_ATUALIZACAO_CONSULTA=2", "TEMPO_ATUALIZACAO_CONSULTA=1"));
        // The real box, answered with OK as the operator would.
        TfrmPrincipal janela(a->opcoes);
        QVERIFY(janela.FormCreate());
        QSignalSpy refreshes(&janela, &TfrmPrincipal::refreshTerminado);
        janela.show();
        // Waits for both, since the boxes come at different moments: a replaced value is reported
        // at start-up, refused filters with the first refresh.
        QTRY_VERIFY_WITH_TIMEOUT(!refreshes.isEmpty() && janela.Erros().exibindo(), 10000);
        QVERIFY2(janela.Erros().textoAtual().contains(trecho), qPrintable(janela.Erros().textoAtual()));
        janela.Erros().caixa()->button(QMessageBox::Ok)->click();
        QVERIFY(!janela.Erros().exibindo());

        const qsizetype vistos = refreshes.size();
        // Three more refreshes give a message that returns the time to do so, and show that a
        // dismissed one stays away over several rounds.
        QTRY_VERIFY_WITH_TIMEOUT(refreshes.size() >= vistos + 3, 10000);
        QCOMPARE(janela.Erros().exibindo(), volta);
        if (volta)
            QVERIFY2(janela.Erros().textoAtual().contains(trecho), qPrintable(janela.Erros().textoAtual()));
    }

    void hundredsOfRefreshesThenCloseInTheMiddleOfARun()
    {
        // The thread boundary under load: refreshes back to back with the pages turning between them,
        // then the window closed and destroyed while a run is under way.
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo()).replace("TEMPO_ATUALIZACAO_CONSULTA=2", "TEMPO_ATUALIZACAO_CONSULTA=1"));
        // Two milliseconds per second with an interval of 1 start the next refresh almost as soon
        // as the last one has ended.
        a->opcoes.msPorSegundo = 2;
        // Held by pointer so that the test can choose the moment of destruction instead of leaving
        // it to the end of the scope.
        auto janela = std::make_unique<TfrmPrincipal>(a->opcoes);
        interceptar(*janela, *a);
        QVERIFY(janela->FormCreate());
        int bons = 0;
        int paginas = 0;
        connect(janela.get(), &TfrmPrincipal::refreshTerminado, this, [&](bool ok) { bons += ok ? 1 : 0; });
        connect(janela.get(), &TfrmPrincipal::paginaExibida, this, [&] { ++paginas; });
        janela->show();
        QTRY_VERIFY_WITH_TIMEOUT(bons >= 300, 300000);
        QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
        // Each good refresh must bring at least one page to the screen, even at this pace.
        QVERIFY(paginas >= bons);
        // Closing between two runs would not test the thread boundary, so the test waits until a
        // run is in progress.
        QTRY_VERIFY_WITH_TIMEOUT(janela->refreshEmCurso(), 10000);
        QElapsedTimer relogio;
        relogio.start();
        janela->close();
        janela.reset();
        // Closing and destroying together must end soon, whether the run is stopped or waited for;
        // a window stuck on its worker would exceed the 5 seconds.
        QVERIFY(relogio.elapsed() < 5000);
    }

    void passwordChosenByChaveOverTheNetwork_data()
    {
        QTest::addColumn<int>("chave");
        QTest::addColumn<bool>("aceita");
        // The number is the entry of the password list: 2 holds the server's password, 1 a
        // different one, and -1 stands for connecting without any.
        QTest::newRow("right entry") << 2 << true;
        QTest::newRow("wrong entry") << 1 << false;
        QTest::newRow("no password") << -1 << false;
    }

    void passwordChosenByChaveOverTheNetwork()
    {
        QFETCH(int, chave);
        QFETCH(bool, aceita);
        const QString servidor = qEnvironmentVariable("VARQUELIN_TEST_SERVER");
        // Passwords are checked by a server, so without one there is nothing to test and the row
        // is skipped, not failed.
        if (servidor.isEmpty())
            QSKIP("no test server (./test starts one)");
        QFile arquivoSenha(qEnvironmentVariable("VARQUELIN_TEST_SERVER_PASSWORD_FILE"));
        QVERIFY(arquivoSenha.open(QIODevice::ReadOnly));
        // trimmed() removes the line end of the file, which would otherwise become part of the
        // password.
        const QByteArray senha = arquivoSenha.readAll().trimmed();

        // The number in the file name gives each row a database of its own, such as janela-2.fdb,
        // so rows do not meet an existing file.
        const QString banco
            = qEnvironmentVariable("VARQUELIN_TEST_SERVER_DATA") + QStringLiteral("/janela-%1.fdb").arg(chave);
        QProcess criar;
        // Output and errors are merged so that the check of the exit code below can print whatever
        // the script said.
        criar.setProcessChannelMode(QProcess::MergedChannels);
        criar.start(QStringLiteral("bash"),
            { QStringLiteral(VARQUELIN_SOURCE_DIR "/scripts/test-server.sh"), QStringLiteral("createdb"), banco,
                dadosTeste() });
        QVERIFY(criar.waitForFinished(60000));
        QVERIFY2(criar.exitCode() == 0, criar.readAll().constData());

        // The form "server:path" makes the client connect over the network instead of opening the
        // file directly.
        auto a = ambiente(ini(servidor + u':' + banco, "[BANCO_DADOS]\nCHAVE=" + QByteArray::number(chave) + "\n"));
        QTemporaryDir programa;
        // A separate program folder is needed for the password list. The client library is looked
        // for in the same place, so it is linked there.
        a->opcoes.pastaPrograma = programa.path();
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libfbclient.so.2"),
            programa.filePath(QStringLiteral("libfbclient.so.2")));
        // Written with the default owner-only permissions, without which the list would be refused
        // before any password is tried.
        escrever(programa.filePath(QStringLiteral("Varquelin.senhas")), "1=nao-e-esta\n2=" + senha + "\n");

        TfrmPrincipal janela(a->opcoes);
        interceptar(janela, *a);
        QCOMPARE(janela.FormCreate(), aceita);
        if (aceita) {
            QVERIFY(a->erros.isEmpty());
            QCOMPARE(janela.DataReferencia().data(), QDate::currentDate());
        } else {
            QCOMPARE(a->erros.size(), 1);
            // The text shows that the login was turned down, and not that some other step of the
            // start-up failed.
            QVERIFY2(a->erros.first().contains(QStringLiteral("password"), Qt::CaseInsensitive),
                qPrintable(a->erros.first()));
            // Checked for the rows that are turned down, where the real password is in the list
            // but must not reach the message.
            QVERIFY(!a->erros.first().contains(QString::fromUtf8(senha)));
        }
    }

private:
    // The folder is missing as well as the file, so the database can neither be opened nor be
    // created there by accident.
    static QString caminhoInexistente() { return QStringLiteral("/nao-existe/nao-existe.fdb"); }
};

// The tests show real widgets, so they need the full GUI application, unlike tests of plain data.
QTEST_MAIN(tst_TfrmPrincipal)
#include "tst_TfrmPrincipal.moc"
