/*
 * Runs code that logs, gathers the messages through a Qt message handler into one static list,
 * then searches that list by category, type and regular expression. The handler can be called from
 * more than one thread, so the list is written and read under a mutex, and the searches work on a
 * copy. The smaller tests check the categories, the line format and TRegistroEstado by direct
 * calls. The last test runs a whole TPainel on a served Firebird database, breaks its refresh
 * twice through isql, and then follows the log from one expected line to the next. The tests of
 * TRegistroEstado empty the list before and after themselves, and the last test counts on finding
 * it empty.
 */
#include "ServidorDeTeste.h"
#include "TBancoDeTeste.h"
#include "core/Registro.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRegistroEstado.h"
#include "dashboard/TRelatorErros.h"

#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

/// The log of a dashboard's life as the journal would get it: start-up, the first good refresh, a
/// refresh that fails and keeps failing until the band turns amber, the recovery. Captured with a
/// message handler, on the test server, with a real password in play that no line may show.
class tst_TRegistroEstado : public QObject
{
    Q_OBJECT

    struct Linha
    {
        // The handler's context is good only during the call, so the category is kept here as a
        // string of its own and not as the context's pointer.
        QtMsgType tipo;
        QString categoria;
        QString texto;
    };

    // Static, because a Qt message handler is a plain function pointer and has no test object to
    // reach. The mutex is not recursive: code that holds it must not log, or the handler would
    // wait for its own thread.
    static inline QMutex s_trava;
    static inline QList<Linha> s_linhas;

    // Stores the line and passes nothing on to the earlier handler, so while it is installed the
    // messages are seen only through the list, or through despejo() when a check fails.
    static void capturar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
    {
        // The engine logs from its worker thread.
        const QMutexLocker trava(&s_trava);
        // The category pointer may be null, and such a line is stored with an empty category.
        s_linhas.append({ tipo, QString::fromLatin1(contexto.category ? contexto.category : ""), texto });
    }

    // Returns a snapshot. QList shares its data until one side writes, so the copy under the lock
    // is cheap, and a later append by the handler leaves the caller's list as it was.
    static QList<Linha> linhas()
    {
        const QMutexLocker trava(&s_trava);
        return s_linhas;
    }

    /// Index of the first line after `depois` of the category and type whose text matches; -1 when none.
    static qsizetype achar(const QString& categoria, QtMsgType tipo, const QString& padrao, qsizetype depois = -1)
    {
        // The match is not anchored: a pattern without ^ and $ is found anywhere in the text.
        const QRegularExpression re(padrao);
        const QList<Linha> todas = linhas();
        // The default of -1 starts at index 0. A failed search passed on as the next start does
        // the same, so callers must also compare the results: -1 is never greater than a valid
        // index, and one "greater than" checks both that the line was found and that it came
        // later.
        for (qsizetype i = depois + 1; i < todas.size(); ++i)
            if (todas[i].categoria == categoria && todas[i].tipo == tipo && re.match(todas[i].texto).hasMatch())
                return i;
        return -1;
    }

    static qsizetype contar(const QString& categoria, QtMsgType tipo, const QString& padrao)
    {
        // Counts over the whole list, with no starting point, so an exact count holds only if the
        // list was empty when the test began.
        const QRegularExpression re(padrao);
        qsizetype n = 0;
        for (const Linha& l : linhas())
            n += l.categoria == categoria && l.tipo == tipo && re.match(l.texto).hasMatch() ? 1 : 0;
        return n;
    }

    static QString despejo()
    {
        QStringList texto;
        // The type is shown as Qt's own number, where 0 is debug, 1 warning and 4 info. The text
        // is put in last, so a "%1" inside a message is not taken for a place to fill.
        for (const Linha& l : linhas())
            texto << QStringLiteral("%1 [%2] %3").arg(l.categoria).arg(int(l.tipo)).arg(l.texto);
        return texto.join(u'\n');
    }

    static void escrever(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        // One of the files written here holds the real server password, so access is cut down to
        // the owner.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    /// Statements on the served database, through the server.
    void sql(const QString& banco, const QString& comandos)
    {
        // Needs m_senha to be set already. Error output is merged into standard output, so that
        // readAll() below can show what isql complained about.
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        // With -bail isql stops at the first statement that fails and returns a non-zero exit
        // code, which the last check here turns into a test failure.
        isql.start(QStringLiteral("isql-fb"),
            { QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-password"), m_senha, banco });
        QVERIFY(isql.waitForStarted());
        // The COMMIT makes the change visible to the program's own connection. Closing the input
        // is what tells isql that there is nothing more to read; without it the wait would run to
        // its 30 seconds.
        isql.write((comandos + QStringLiteral("\nCOMMIT;\n")).toUtf8());
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(30000));
        QVERIFY2(isql.exitCode() == 0, isql.readAll().constData());
    }

    QString m_senha;
    // The handler that was in place before capturar(), put back by each test's scope guard even
    // when a failed check returns early.
    QtMessageHandler m_anterior = nullptr;

private slots:
    void initTestCase()
    {
        TBancoDeTeste::carregarCliente();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void debugLinesAreOffUnlessTheRulesTurnThemOn()
    {
        // A service logs start-up and state changes only; QT_LOGGING_RULES adds the per-refresh lines.
        for (const QLoggingCategory* c : { &lcApp(), &lcMotor(), &lcConfiguracao() }) {
            // This reads the state of the running process, so a QT_LOGGING_RULES in the
            // environment that turns these debug lines on makes the test fail.
            QVERIFY2(c->isInfoEnabled() && c->isWarningEnabled(), c->categoryName());
            QVERIFY2(!c->isDebugEnabled(), c->categoryName());
        }
        // The names are compared as literals because filter rules and the searches in this class
        // refer to the categories by these exact texts.
        QCOMPARE(QString::fromLatin1(lcApp().categoryName()), QStringLiteral("varquelin.app"));
        QCOMPARE(QString::fromLatin1(lcMotor().categoryName()), QStringLiteral("varquelin.engine"));
        QCOMPARE(QString::fromLatin1(lcConfiguracao().categoryName()), QStringLiteral("varquelin.settings"));
    }

    void linesCarryTheirPriorityToTheJournal_data()
    {
        QTest::addColumn<bool>("journal");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("padrao");
        // The digits are the syslog priorities: 7 debug, 6 info, 4 warning, 3 critical. The
        // terminal rows expect a date and time in place of the prefix, and the word "warning:" for
        // a warning but no level word for info.
        QTest::newRow("journal debug") << true << int(QtDebugMsg) << QStringLiteral("^<7>varquelin\\.app: texto$");
        QTest::newRow("journal info") << true << int(QtInfoMsg) << QStringLiteral("^<6>varquelin\\.app: texto$");
        QTest::newRow("journal warning") << true << int(QtWarningMsg) << QStringLiteral("^<4>varquelin\\.app: texto$");
        QTest::newRow("journal critical")
            << true << int(QtCriticalMsg) << QStringLiteral("^<3>varquelin\\.app: texto$");
        QTest::newRow("terminal info") << false << int(QtInfoMsg)
                                       << QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "
                                                         "varquelin\\.app: texto$");
        QTest::newRow("terminal warning")
            << false << int(QtWarningMsg)
            << QStringLiteral("^\\d{4}-\\d\\d-\\d\\d [0-9:.]+ warning: varquelin\\.app: texto$");
    }

    void linesCarryTheirPriorityToTheJournal()
    {
        QFETCH(bool, journal);
        QFETCH(int, tipo);
        QFETCH(QString, padrao);
        // Under systemd, standard error goes to the journal, which reads a "<N>" prefix as the priority.
        const QByteArray antes = qgetenv("JOURNAL_STREAM");
        // The environment and the message pattern belong to the whole process, so they are reset
        // after each row, also when the check fails.
        auto restaurar = qScopeGuard([&antes] {
            qputenv("JOURNAL_STREAM", antes);
            qSetMessagePattern(QString());
        });
        if (journal)
            qputenv("JOURNAL_STREAM", "8:12345");
        else
            qunsetenv("JOURNAL_STREAM");
        // Called after the variable is set or removed, since that is the only difference between
        // the journal and the terminal rows.
        Registro::definirFormato();
        // Built by hand with no file, line or function: only the category matters.
        // qFormatLogMessage() then applies the current pattern without going through a handler.
        const QMessageLogContext contexto(nullptr, 0, nullptr, "varquelin.app");
        const QString linha = qFormatLogMessage(QtMsgType(tipo), contexto, QStringLiteral("texto"));
        QVERIFY2(QRegularExpression(padrao).match(linha).hasMatch(), qPrintable(linha));
    }

    void staleBandSaysWhenTheNumbersWereRead_data()
    {
        QTest::addColumn<QDateTime>("lidosEm");
        QTest::addColumn<QString>("linha");
        QTest::newRow("read once") << QDateTime(QDate(2026, 12, 30), QTime(14, 32, 5))
                                   << QStringLiteral(
                                          "stale band on: the numbers on screen were read at 2026-12-30 14:32:05");
        // Before a first good refresh there is no time to give, and the line must not end in nothing.
        QTest::newRow("never read")
            << QDateTime()
            << QStringLiteral("stale band on: no numbers on screen yet, a refresh has never succeeded since start-up");
    }

    void staleBandSaysWhenTheNumbersWereRead()
    {
        QFETCH(QDateTime, lidosEm);
        QFETCH(QString, linha);
        {
            const QMutexLocker trava(&s_trava);
            s_linhas.clear();
        }
        m_anterior = qInstallMessageHandler(&tst_TRegistroEstado::capturar);
        // The lines go with the handler: the next test looks for its own.
        auto restaurar = qScopeGuard([this] {
            // The handler goes first and the list is emptied after it, so that no new line can
            // slip in between.
            qInstallMessageHandler(m_anterior);
            const QMutexLocker trava(&s_trava);
            s_linhas.clear();
        });
        TRegistroEstado registro;
        // The same state is reported twice and must give one line, as the count of 1 below checks:
        // the line belongs to the change, not to the call.
        registro.dadosAntigos(true, lidosEm);
        registro.dadosAntigos(true, lidosEm);
        QCOMPARE(contar(QStringLiteral("varquelin.app"), QtWarningMsg, QStringLiteral("^stale band on")), 1);
        // The expected text is escaped and held between ^ and $, so the whole line must be equal
        // to it, punctuation included.
        QVERIFY2(achar(QStringLiteral("varquelin.app"), QtWarningMsg,
                     QStringLiteral("^%1$").arg(QRegularExpression::escape(linha)))
                >= 0,
            qPrintable(despejo()));
    }

    /// A trace that cannot be written comes back with every good refresh: it is logged when it comes and when
    /// its text changes, not at every refresh.
    void aRefreshWarningIsLoggedOnceUntilItChanges()
    {
        {
            const QMutexLocker trava(&s_trava);
            s_linhas.clear();
        }
        m_anterior = qInstallMessageHandler(&tst_TRegistroEstado::capturar);
        auto restaurar = qScopeGuard([this] {
            qInstallMessageHandler(m_anterior);
            const QMutexLocker trava(&s_trava);
            s_linhas.clear();
        });
        const QString cheio
            = QStringLiteral("O arquivo de rastro /x/SQL/sqlConsulta.sql não pôde ser gravado: disco cheio");
        const QString negado
            = QStringLiteral("O arquivo de rastro /x/SQL/sqlConsulta.sql não pôde ser gravado: negado");
        TRegistroEstado registro;
        // Seven refreshes, four lines: the first "cheio" warns, the next two are silent, the first
        // empty list says the warnings are gone, the second is silent, "cheio" warns again, and
        // "negado" warns as a changed text. Going straight from one warning to another gives no
        // "gone" line, hence its count of 1.
        for (const QStringList& avisos : { QStringList { cheio }, QStringList { cheio }, QStringList { cheio },
                 QStringList(), QStringList(), QStringList { cheio }, QStringList { negado } })
            registro.avisosDoRefresh(avisos);
        const QString motor = QStringLiteral("varquelin.engine");
        QCOMPARE(contar(motor, QtWarningMsg, QStringLiteral("disco cheio$")), 2);
        QCOMPARE(contar(motor, QtWarningMsg, QStringLiteral("negado$")), 1);
        QCOMPARE(contar(motor, QtInfoMsg, QStringLiteral("^the refresh's warnings are gone$")), 1);
        // In order: came, went, came again, changed.
        const qsizetype primeiro = achar(motor, QtWarningMsg, QStringLiteral("disco cheio$"));
        const qsizetype fim = achar(motor, QtInfoMsg, QStringLiteral("gone$"), primeiro);
        const qsizetype denovo = achar(motor, QtWarningMsg, QStringLiteral("disco cheio$"), fim);
        // Each search started after the line before it, so these comparisons prove the order as
        // well as the presence that the counts have shown.
        QVERIFY2(primeiro >= 0 && fim > primeiro && denovo > fim
                && achar(motor, QtWarningMsg, QStringLiteral("negado$"), denovo) > denovo,
            qPrintable(despejo()));
    }

    void startupFailedRefreshAndRecoveryLeaveTheirLinesAndNoPassword()
    {
        if (ServidorDeTeste::endereco().isEmpty())
            QSKIP("no test server (./test starts one)");
        m_senha = QString::fromUtf8(ServidorDeTeste::senha());
        // A very short password could turn up in a log line by chance and spoil the search for it
        // at the end.
        QVERIFY(m_senha.size() >= 4);
        const QString banco = ServidorDeTeste::caminhoNoServidor(QStringLiteral("registro.fdb"));
        const QString erro = ServidorDeTeste::criarBanco(
            banco, QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql"));
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        const QString caminho = ServidorDeTeste::endereco() + u':' + banco;

        // The password list beside a program folder of its own, the password in entry 2.
        QTemporaryDir programa;
        QTemporaryDir configuracao;
        // The program folder gets only a link to the client library. The start-up line checked
        // below must name both the link and the real file it leads to.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libfbclient.so.2"),
            programa.filePath(QStringLiteral("libfbclient.so.2"))));
        // Entry 1 is a wrong password on purpose: the connection works only if CHAVE=2 in the
        // settings picks the second entry.
        escrever(programa.filePath(QStringLiteral("Varquelin.senhas")), "1=nao-e-esta\n2=" + m_senha.toUtf8() + "\n");
        TOpcoesPrograma opcoes;
        opcoes.pastaPrograma = programa.path();
        opcoes.arquivoConfiguracao = configuracao.filePath(QStringLiteral("painel.ini"));
        opcoes.pastaTrace = configuracao.path();
        // A refresh interval of 250 ms: well above a refresh's duration, so that only the failures turn
        // the band amber (after three intervals).
        opcoes.msPorSegundo = 250;
        // "cinco" is not a number on purpose: it must give a settings warning and still let the
        // program start. With TEMPO_ATUALIZACAO=1 and 250 ms to the second, refreshes are 250 ms
        // apart and the band turns amber after about 750 ms.
        escrever(opcoes.arquivoConfiguracao,
            "[BANCO_DADOS]\nPATH=" + caminho.toUtf8()
                + "\nCHAVE=2\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=cinco\nNUM_DIAS_APOS_DATABASE=5\n"
                  "TEMPO_ATUALIZACAO=1\nTEMPO_ATUALIZACAO_CONSULTA=1\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n");

        // Set before the panel exists, because some waits below look for debug lines, which are
        // off by default. The guard clears the rules again.
        QLoggingCategory::setFilterRules(QStringLiteral("varquelin.*.debug=true"));
        // The list is not emptied here. It is empty because the guards of the earlier tests
        // cleared it, and the exact counts at the end depend on that.
        m_anterior = qInstallMessageHandler(&tst_TRegistroEstado::capturar);
        auto restaurar = qScopeGuard([this] {
            qInstallMessageHandler(m_anterior);
            QLoggingCategory::setFilterRules(QString());
        });

        const QString app = QStringLiteral("varquelin.app");
        const QString motor = QStringLiteral("varquelin.engine");
        const QString cfg = QStringLiteral("varquelin.settings");
        QStringList erros;
        {
            // The panel lives in a block of its own, so it is stopped and destroyed before the
            // order of the lines is examined. The error list is declared outside because the
            // interceptor keeps a reference to it.
            TPainel painel(opcoes, QStringLiteral("window"));
            painel.Erros().setInterceptador([&erros](const QString& t, TRelatorErros::Tipo) { erros << t; });
            QVERIFY2(painel.FormCreate(), qPrintable(erros.join(u'\n')));
            painel.comecar();
            // The QTRY macros run the event loop while they wait, which lets the panel go on
            // working in this thread.
            QTRY_VERIFY_WITH_TIMEOUT(
                achar(app, QtInfoMsg, QStringLiteral("^first good refresh: 2 sectors$")) >= 0, 15000);
            QTRY_VERIFY(
                achar(motor, QtDebugMsg, QStringLiteral("^refresh: \\d+ ms, \\d+ rows, \\d+ statements, 2 sectors$"))
                >= 0);

            // The sample-order types row goes: every refresh fails, naming it, until it is back.
            sql(caminho, QStringLiteral("DELETE FROM PARAM;"));
            // Only the first failure of a row is a warning; the repeats are debug lines. Waiting
            // for two of them shows that the failure lasts before the band is looked for.
            QTRY_VERIFY_WITH_TIMEOUT(
                contar(
                    app, QtDebugMsg, QStringLiteral("^refresh failed again \\(\\d+ in a row\\): .*TIPO_PEDIDO_AMOSTRA"))
                    >= 2,
                15000);
            QTRY_VERIFY_WITH_TIMEOUT(achar(app, QtWarningMsg, QStringLiteral("^stale band on: ")) >= 0, 15000);
            // The DELETE emptied the table, but this one row is enough for the refresh to work
            // again.
            sql(caminho,
                QStringLiteral("INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) "
                               "VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');"));
            QTRY_VERIFY_WITH_TIMEOUT(achar(app, QtInfoMsg, QStringLiteral("^stale band off$")) >= 0, 15000);

            // The server drops this program's attachment (and only this program's: other tests share
            // the server): the next refresh fails, the one after reconnects.
            sql(caminho,
                QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = %1;")
                    .arg(QCoreApplication::applicationPid()));
            QTRY_VERIFY_WITH_TIMEOUT(
                achar(motor, QtInfoMsg, QStringLiteral("^reconnected to the database$")) >= 0, 15000);
            // Waits for the second such line: the first came with the recovery of the PARAM row,
            // and a plain search would find that one at once.
            QTRY_VERIFY_WITH_TIMEOUT(contar(app, QtInfoMsg, QStringLiteral("^refresh good again: ")) == 2, 15000);
            painel.parar();
        }

        // Start-up: version, mode and settings file; database and password entry, never the password;
        // the settings warning; the client library; the reporting window.
        const qsizetype inicio = achar(app, QtInfoMsg,
            QStringLiteral("^Varquelin %1 starting \\(window\\), settings file %2$")
                .arg(QRegularExpression::escape(Registro::versao()),
                    QRegularExpression::escape(opcoes.arquivoConfiguracao)));
        QVERIFY2(inicio >= 0, qPrintable(despejo()));
        QVERIFY2(achar(cfg, QtInfoMsg,
                     QStringLiteral("^database %1, user SYSDBA, password entry 2 of %2$")
                         .arg(QRegularExpression::escape(caminho),
                             QRegularExpression::escape(programa.filePath(QStringLiteral("Varquelin.senhas")))),
                     inicio)
                > inicio,
            qPrintable(despejo()));
        QVERIFY2(achar(cfg, QtWarningMsg, QStringLiteral("NUM_DIAS_ANTES_DATABASE=cinco"), inicio) > inicio,
            qPrintable(despejo()));
        QVERIFY2(achar(app, QtInfoMsg,
                     QStringLiteral("^client library %1 -> /.*libfbclient\\.so")
                         .arg(QRegularExpression::escape(programa.filePath(QStringLiteral("libfbclient.so.2")))),
                     inicio)
                > inicio,
            qPrintable(despejo()));
        // The engine's version and binds, at start-up and on every attachment of the engine's thread.
        QVERIFY2(
            achar(app, QtInfoMsg, QStringLiteral("^database engine: Firebird \\d+\\.\\d+\\.\\d+, "), inicio) > inicio,
            qPrintable(despejo()));
        const qsizetype iniciado = achar(app, QtInfoMsg, QStringLiteral("^started: Periodo "), inicio);
        QVERIFY2(iniciado > inicio, qPrintable(despejo()));

        // Then the states in their order, each change once.
        const qsizetype primeiro = achar(app, QtInfoMsg, QStringLiteral("^first good refresh: 2 sectors$"), iniciado);
        const qsizetype falhou
            = achar(app, QtWarningMsg, QStringLiteral("^refresh failed: .*TIPO_PEDIDO_AMOSTRA"), primeiro);
        const qsizetype amarelo = achar(app, QtWarningMsg, QStringLiteral("^stale band on: "), falhou);
        // How many refreshes failed depends on timing, so any number is accepted here. After the
        // dropped connection it must be exactly 1, because the very next refresh reconnects.
        const qsizetype denovo = achar(
            app, QtInfoMsg, QStringLiteral("^refresh good again: 2 sectors, after \\d+ failed since \\d{4}-"), amarelo);
        const qsizetype apagado = achar(app, QtInfoMsg, QStringLiteral("^stale band off$"), denovo);
        QVERIFY2(primeiro > iniciado && falhou > primeiro && amarelo > falhou && denovo > amarelo && apagado > denovo,
            qPrintable(despejo()));
        const qsizetype perdida = achar(app, QtWarningMsg, QStringLiteral("^refresh failed: "), apagado);
        const qsizetype reconectado = achar(motor, QtInfoMsg, QStringLiteral("^reconnected to the database$"), perdida);
        const qsizetype recuperado = achar(
            app, QtInfoMsg, QStringLiteral("^refresh good again: 2 sectors, after 1 failed since "), reconectado);
        QVERIFY2(perdida > apagado && reconectado > perdida && recuperado > reconectado, qPrintable(despejo()));
        // Searched from the failed refresh and not from the reconnection line, so the two engine
        // lines may come in either order.
        QVERIFY2(achar(motor, QtInfoMsg, QStringLiteral("^database engine: Firebird \\d+\\.\\d+\\.\\d+, "), perdida)
                > perdida,
            qPrintable(despejo()));
        // Two failures in all, one for each break. The band came on once only: the lost connection
        // costs a single refresh, too short for three intervals.
        QCOMPARE(contar(app, QtWarningMsg, QStringLiteral("^refresh failed")), 2);
        QCOMPARE(contar(app, QtWarningMsg, QStringLiteral("^stale band on")), 1);
        QCOMPARE(contar(app, QtInfoMsg, QStringLiteral("^Varquelin .* starting")), 1);
        QVERIFY(contar(motor, QtDebugMsg, QStringLiteral("^refresh: .* 2 sectors$")) >= 2);

        for (const Linha& l : linhas()) {
            // On failure only the category is reported, since printing the text would put the
            // password in the test output.
            QVERIFY2(!l.texto.contains(m_senha), qPrintable(l.categoria));
            // The program's own messages must each fit on one line; lines of other categories are
            // checked for the password only.
            if (l.categoria.startsWith(QLatin1String("varquelin.")))
                QVERIFY2(!l.texto.contains(u'\n'), qPrintable(l.texto));
        }
    }
};

// The class is declared in a .cpp file, so the code moc generates for it has to be included here,
// after the class.
QTEST_MAIN(tst_TRegistroEstado)
#include "tst_TRegistroEstado.moc"
