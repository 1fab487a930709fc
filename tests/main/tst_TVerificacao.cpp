/*
 * Runs TVerificacao over deployment folders built for the purpose and judges it by the lines it
 * reports and by the true or false it ends with. A test usually makes a database, calls
 * implantacao() to write a folder whose settings point at it, spoils or extends the settings, the
 * password list or the schema, and then runs the check. The lines gather in the Implantacao
 * object, where the assertions search them by text, so the wording of the messages is part of what
 * is tested. Other tests start the built program as a separate process and look at its exit status
 * and merged output. One test also runs a live TPainel with its web mirror inside the test
 * process, as the instance to be followed.
 */
#include "TBancoDeTeste.h"
#include "TBancoOutraFabrica.h"
#include "dashboard/TPainel.h"
#include "main/TVerificacao.h"
#include "web/TEspelhoPainel.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

/// `--check` against real databases: the demo passes; each broken deployment fails at its step and says
/// what to do; the password never appears; a running screen's trace file is left alone.
class tst_TVerificacao : public QObject
{
    Q_OBJECT

    static inline const QByteArray senha = "s3nh@-Secreta-42";

    // One deployment on disk and what its checks reported. The folder is deleted together with
    // this object, so the object must outlive each run and each look at the files.
    struct Implantacao
    {
        // The settings, the password list, the client library link and the trace folder share this
        // one directory, so a test reaches any of them through filePath().
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        QStringList linhas;
        // A subset of `linhas`, in the same order. Warnings are not kept here, so tests about
        // warnings pass a callback of their own to executar().
        QStringList falhas;

        // Runs the check once, with a new TVerificacao, and returns its verdict. The lines are
        // added to those of earlier runs: a test that runs it twice must clear the lists itself.
        bool verificar()
        {
            TVerificacao v(opcoes);
            return v.executar([this](TVerificacao::Resultado r, const QString& linha) {
                linhas << linha;
                if (r == TVerificacao::Resultado::Falhou)
                    falhas << linha;
            });
        }
        // Joined with no newline after the last line: a search for a text ending in a newline
        // finds it on any line but the last.
        QString saida() const { return linhas.join(u'\n'); }
    };

    // Replaces the whole file if it exists. QVERIFY here returns from this helper alone: the test
    // is marked as failed, yet its caller goes on to the next statement.
    static void escrever(const QString& caminho, const QByteArray& conteudo, QFileDevice::Permissions permissoes)
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        // Set explicitly after the content is written, so the mode does not depend on the umask of
        // whoever runs the tests. The password list case needs exactly the mode it asks for.
        QVERIFY(f.setPermissions(permissoes));
    }

    /// A deployment folder: settings for `caminho`, CHAVE=2 with a password list, the client library.
    static std::unique_ptr<Implantacao> implantacao(const QString& caminho,
        QFileDevice::Permissions permissoesSenhas = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
    {
        auto i = std::make_unique<Implantacao>();
        i->opcoes.pastaPrograma = i->pasta.path();
        i->opcoes.arquivoConfiguracao = i->pasta.filePath(QStringLiteral("Varquelin.ini"));
        i->opcoes.pastaTrace = i->pasta.path();
        escrever(i->opcoes.arquivoConfiguracao,
            "[BANCO_DADOS]\nPATH=" + caminho.toUtf8()
                + "\nCHAVE=2\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=10\n"
                  "TEMPO_ATUALIZACAO_CONSULTA=60\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n",
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // CHAVE=2 in the settings selects the second entry. It holds the `senha` text that the
        // tests later look for in the output, where it must not turn up.
        escrever(i->pasta.filePath(QStringLiteral("Varquelin.senhas")), "1=outra\n2=" + senha + "\n", permissoesSenhas);
        // A link and not a copy: the library itself stays beside the test executable, and a test
        // that takes it away from the folder removes just the link.
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libfbclient.so.2"),
            i->pasta.filePath(QStringLiteral("libfbclient.so.2")));
        return i;
    }

    // The path is joined to the source directory at compile time, so the tests need the source
    // tree at run time. The expected counts, 3 rows and 2 sectors, depend on this script.
    static QString dados() { return QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql"); }

private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { TBancoDeTeste::carregarCliente(); }

    // Plants a trace file where a running screen would have its own, runs the whole check, then
    // compares the file byte for byte, besides looking for the line of each step.
    void aGoodDeploymentPassesEveryCheck()
    {
        TBancoDeTeste banco({}, { dados() });
        auto i = implantacao(banco.arquivo());
        // A screen runs on these settings: its trace must survive the check.
        QVERIFY(QDir(i->pasta.path()).mkpath(QStringLiteral("SQL")));
        // Inside the folder given as pastaTrace, so a check that wrote its statements there under
        // this name would overwrite it.
        const QString trace = i->pasta.filePath(QStringLiteral("SQL/sqlConsulta.sql"));
        escrever(trace, "a tela em uso escreveu isto", QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        QVERIFY2(i->verificar(), qPrintable(i->saida()));
        QVERIFY2(i->falhas.isEmpty(), qPrintable(i->saida()));
        const QString saida = i->saida();
        for (const char* trecho :
            { "settings: ", "client library: ", "password list: ", "connection: ", "database engine: Firebird ",
                "table SETOR", "table PRODUTO_SETOR", "procedure CONSUMO_MPRIMA_WHERE", "sample-order types: AM" })
            QVERIFY2(saida.contains(QLatin1String(trecho)), trecho);
        // Times vary from run to run, so the seconds are matched by shape alone. The rows and
        // sectors are fixed by the data, and the number of statements is captured to be compared
        // on its own.
        static const QRegularExpression refresh(
            QStringLiteral("refresh: [0-9.]+ s, 3 rows, ([0-9]+) statements, 2 sectors"));
        const auto m = refresh.match(saida);
        QVERIFY2(m.hasMatch(), qPrintable(saida));
        // A lower bound and not an exact count: a refresh may come to need more statements without
        // breaking this test.
        QVERIFY(m.captured(1).toInt() >= 3);
        QVERIFY(!saida.contains(QString::fromUtf8(senha)));
        QFile t(trace);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("a tela em uso escreveu isto"));
    }

    /// The viewing distance: the distance, the screen's size and where it came from, the cap height it gives
    /// (29 mm over 0.761 mm a pixel: 1397 mm of a 55" diagonal over the 1836 px of 1600 x 900's).
    void theViewingDistanceIsPrinted()
    {
        TBancoDeTeste banco({}, { dados() });
        auto i = implantacao(banco.arquivo());
        // The first run has no [TELA] section and must still pass: an unset distance is reported,
        // not failed.
        QVERIFY(i->verificar());
        QVERIFY2(
            i->saida().contains(QStringLiteral("viewing distance: [TELA] DISTANCIA not set")), qPrintable(i->saida()));
        QFile ini(i->opcoes.arquivoConfiguracao);
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("[TELA]\nDISTANCIA=5\nPOLEGADAS=55\n");
        ini.close();
        // Without this the second search would also run over the first run's lines.
        i->linhas.clear();
        QVERIFY2(i->verificar(), qPrintable(i->saida()));
        // The pixel height follows from the other two figures: 29.0 mm at 0.761 mm a pixel is 38.1
        // px. The 1600 x 900 px belong to --export and --serve, so this line can be compared in
        // full.
        QVERIFY2(i->saida().contains(QStringLiteral("viewing distance, --export and --serve: DISTANCIA=5 m on a 55.0\" "
                                                    "screen of 1600 x 900 px (from POLEGADAS, 0.761 mm a pixel): "
                                                    "capitals at least 29.0 mm, 38.1 px")),
            qPrintable(i->saida()));
        // The expected text stops before the size in pixels, which for this line is not the fixed
        // 1600 x 900.
        QVERIFY2(i->saida().contains(QStringLiteral("viewing distance: DISTANCIA=5 m on a 55.0\" screen of ")),
            qPrintable(i->saida()));
    }

    /// A screen that follows another instance is checked against that instance, never against a database.
    void aFollowingScreenChecksItsSource()
    {
        // Starts a real source on this database, then checks three followers: one with the right
        // address, one with an address where nothing answers, and one with a scheme that is not
        // accepted.
        TBancoDeTeste banco({}, { dados() });
        QTemporaryDir pastaFonte;
        TOpcoesPrograma opcoesFonte;
        opcoesFonte.arquivoConfiguracao = pastaFonte.filePath(QStringLiteral("Varquelin.ini"));
        // The folder of the test executable, where the client library is; this source has no
        // library in its own temporary folder.
        opcoesFonte.pastaPrograma = QCoreApplication::applicationDirPath();
        opcoesFonte.pastaTrace = pastaFonte.path();
        escrever(opcoesFonte.arquivoConfiguracao,
            "[BANCO_DADOS]\nPATH=" + banco.arquivo().toUtf8()
                + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nGRUPO_MPRIMA=05\n"
                  "TIPO_SERVICO=P\nTERCEIROS=N\nTEMPO_ATUALIZACAO_CONSULTA=0\n",
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        TPainel fonte(opcoesFonte, QStringLiteral("serve"));
        TEspelhoPainel espelho(fonte, QStringLiteral("servidor"));
        // A true result would mean it could not start. Port 0 lets the system pick a free one, so
        // the address can be put together just after this call, from porta().
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, 0));
        const QByteArray url = "http://127.0.0.1:" + QByteArray::number(espelho.servidor().porta());
        QVERIFY(fonte.FormCreate());
        // The spy must exist before comecar(), or a refresh that ended early would go unrecorded.
        QSignalSpy refresh(&fonte, &TPainel::refreshTerminado);
        fonte.comecar();
        QVERIFY(refresh.wait(20000));
        // The followers need a published page to read, and the end of the refresh does not by
        // itself prove there is one. This polls, with the event loop running, until the page
        // number reaches 1.
        QTRY_VERIFY(espelho.servidor().publicacao().instantaneo()->numero() >= 1);

        // Makes a deployment that follows `endereco`. It returns a value, so QVERIFY, which
        // returns nothing, cannot be used inside; a failure to write ends the whole run through
        // qFatal.
        const auto seguidor = [](const QByteArray& endereco) {
            // A database that cannot be reached, on purpose: if the check tried it, the follower
            // with the right address could not pass.
            auto i = implantacao(QStringLiteral("127.0.0.1/1:/nao/existe.fdb"));
            QFile ini(i->opcoes.arquivoConfiguracao);
            if (!ini.open(QIODevice::Append) || ini.write("[FONTE]\nURL=" + endereco + '\n') <= 0)
                qFatal("cannot write the settings");
            return i;
        };
        auto bom = seguidor(url);
        QVERIFY2(bom->verificar(), qPrintable(bom->saida()));
        QVERIFY2(
            bom->saida().contains(QStringLiteral("source: %1 answers: 2 sectors, 3 rows").arg(QString::fromUtf8(url))),
            qPrintable(bom->saida()));
        // The step is still mentioned, so the operator sees that it was left out, while no
        // connection line may appear.
        QVERIFY2(bom->saida().contains(QStringLiteral("database: not checked")), qPrintable(bom->saida()));
        QVERIFY2(!bom->saida().contains(QStringLiteral("connection: ")), qPrintable(bom->saida()));

        // Port 1 on loopback, where nothing is expected to listen. Exactly one failure may come of
        // it, and it must name the address.
        auto longe = seguidor("http://127.0.0.1:1");
        QVERIFY(!longe->verificar());
        QCOMPARE(longe->falhas.size(), 1);
        QVERIFY2(longe->falhas.first().startsWith(QStringLiteral("source: A fonte dos dados http://127.0.0.1:1")),
            qPrintable(longe->falhas.first()));

        auto https = seguidor("https://127.0.0.1:8443");
        QVERIFY(!https->verificar());
        QCOMPARE(https->falhas.size(), 1);
        QVERIFY2(https->falhas.first().contains(QStringLiteral("só http://")), qPrintable(https->falhas.first()));
        fonte.parar();
    }

    /// What is said twice and the hours as understood: --check shows them before a Sunday stays lit.
    void settingsAsUnderstood()
    {
        TBancoDeTeste banco({}, { dados() });
        auto i = implantacao(banco.arquivo());
        QFile ini(i->opcoes.arquivoConfiguracao);
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("HORARIO=seg-sex 06:00-22:00, sab 06:00-12:00\nFERIADOS=25/12, 01/01\nGRUPO_MPRIMA=07\n");
        ini.close();
        QFile senhas(i->pasta.filePath(QStringLiteral("Varquelin.senhas")));
        QVERIFY(senhas.open(QIODevice::Append));
        // A second entry 2 after the one written by implantacao(). Like the repeated key it is
        // reported, and the check still passes because the first one counts.
        senhas.write("2=velha\n");
        senhas.close();
        QVERIFY2(i->verificar(), qPrintable(i->saida()));
        const QString saida = i->saida();
        // Sunday is not named in HORARIO, and the line spells that out as `dom desligada`.
        for (const QString& linha :
            { QStringLiteral("screen hours: seg-sex 06:00-22:00, sab 06:00-12:00, dom desligada; desligada nos "
                             "feriados 25/12, 01/01"),
                QStringLiteral("GRUPO_MPRIMA em [CONFIG] aparece 2 vezes (linhas 9 e 14): vale a da linha 9"),
                QStringLiteral("tem a entrada 2 2 vezes: vale a primeira") })
            QVERIFY2(saida.contains(linha), qPrintable(saida));
    }

    // `caso` picks the damage done in the test below; `passo` and `conselho` are two texts that
    // must both stand in the single failure line, the first saying what broke and the second what
    // to do.
    void brokenDeploymentsSayWhatToDo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QString>("conselho");
        QTest::newRow("wrong PATH") << "path"
                                    << "connection: /nao/existe/fabrica.fdb"
                                    << "Check PATH";
        QTest::newRow("missing table") << "tabela"
                                       << "table PRODUTO_SETOR: missing"
                                       << "PATH must name the factory's production database";
        QTest::newRow("missing column") << "coluna"
                                        << "table MPRIMA: column SUBGRUPO_MP missing"
                                        << "PATH must name the factory's production database";
        QTest::newRow("procedure without its output") << "parametro"
                                                      << "procedure CONSUMO_MPRIMA_WHERE: output parameter PMPRIMA "
                                                         "missing"
                                                      << "PATH must name";
        QTest::newRow("CONFIG without a row") << "config"
                                              << "server date: "
                                              << "must hold one row";
        QTest::newRow("unsafe password file") << "senhas"
                                              << "password list: "
                                              << "Proteja-o com: ";
        QTest::newRow("no sample-order row") << "amostra"
                                             << "sample-order types: the PARAM row"
                                             << "Insert it";
        QTest::newRow("no settings file") << "sem-ini"
                                          << "settings: "
                                          << "--config FILE";
        QTest::newRow("no client library") << "sem-cliente"
                                           << "client library: "
                                           << "beside the executable";
    }

    void brokenDeploymentsSayWhatToDo()
    {
        QFETCH(QString, caso);
        QFETCH(QString, passo);
        QFETCH(QString, conselho);
        TBancoDeTeste banco({}, { dados() });
        // Two cases are built in from the start: a PATH to a file that does not exist, and a
        // password list that others may read. The remaining ones spoil a sound deployment or its
        // database afterwards.
        auto i = implantacao(
            caso == QLatin1String("path") ? QStringLiteral("/nao/existe/fabrica.fdb") : banco.arquivo(),
            caso == QLatin1String("senhas") ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (caso == QLatin1String("tabela"))
            banco.executar(QStringLiteral("DROP TABLE PRODUTO_SETOR;"));
        if (caso == QLatin1String("coluna"))
            banco.executar(QStringLiteral("ALTER TABLE MPRIMA DROP SUBGRUPO_MP;"));
        // SET TERM changes the statement terminator, since the body has a semicolon of its own.
        // The two input parameters stay as they were, so the failure is about the output parameter
        // and not the number of inputs.
        if (caso == QLatin1String("parametro"))
            banco.executar(QStringLiteral("SET TERM ^ ;\nALTER PROCEDURE CONSUMO_MPRIMA_WHERE (CONDICAO VARCHAR(4000), "
                                          "AGRUPAR CHAR(1)) RETURNS (OUTRO VARCHAR(10)) AS BEGIN SUSPEND; END^\n"
                                          "SET TERM ; ^"));
        // The table stays and loses its rows, so the table check has nothing to say and the
        // failure comes at the server date.
        if (caso == QLatin1String("config"))
            banco.executar(QStringLiteral("DELETE FROM CONFIG;"));
        if (caso == QLatin1String("amostra"))
            banco.executar(QStringLiteral("DELETE FROM PARAM;"));
        if (caso == QLatin1String("sem-ini"))
            QVERIFY(QFile::remove(i->opcoes.arquivoConfiguracao));
        // Removes the link in the folder; the library it points to is left for the other tests.
        if (caso == QLatin1String("sem-cliente"))
            QVERIFY(QFile::remove(i->pasta.filePath(QStringLiteral("libfbclient.so.2"))));

        QVERIFY(!i->verificar());
        // One cause must give one failure line. Steps that depend on the broken one must not add
        // failures of their own.
        QCOMPARE(i->falhas.size(), 1);
        QVERIFY2(i->falhas.front().contains(passo), qPrintable(i->falhas.front()));
        QVERIFY2(i->falhas.front().contains(conselho), qPrintable(i->falhas.front()));
        // Searches all the lines, since an error text passed on from a lower layer could carry the
        // password.
        QVERIFY(!i->saida().contains(QString::fromUtf8(senha)));
    }

    /// An empty database: the connection holds, and every table and the procedure say they are missing.
    void anEmptyDatabaseNamesEachMissingItem()
    {
        // Made without a data script, but with the tables, the view and the procedure of the
        // schema in use, which are dropped one after another below.
        TBancoDeTeste vazio;
        // The procedure goes first, because Firebird refuses to drop a table that a procedure
        // still depends on. For the same reason CAD_SETOR goes last, after the view that reads it.
        vazio.executar(QStringLiteral("DROP PROCEDURE CONSUMO_MPRIMA_WHERE;"));
        // The other factory's SETOR is a view over its sector register, its bill of materials a table
        // of another name.
        const bool nosso = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso;
        vazio.executar(nosso ? QStringLiteral("DROP TABLE SETOR;") : QStringLiteral("DROP VIEW SETOR;"));
        for (const char* t : { "CONFIG", "PEDVENDA", "ITENSPV", "ITENSPVGRADE", "PRODUCAO_SETOR_PREV", "PRODUCAO_SETOR",
                 "PRODUTO_SETOR", "PARAM", "MPRIMA", nosso ? "PRODUTO_MPRIMA" : "FICHA_TECNICA" })
            vazio.executar(QStringLiteral("DROP TABLE %1;").arg(QLatin1String(t)));
        if (!nosso)
            vazio.executar(QStringLiteral("DROP TABLE CAD_SETOR;"));
        auto i = implantacao(vazio.arquivo());
        QVERIFY(!i->verificar());
        const QString saida = i->saida();
        QVERIFY2(saida.contains(QStringLiteral("connection: ") + vazio.arquivo()), qPrintable(saida));
        // The connection line must be there and must not be among the failures: a missing table is
        // not to be taken for a wrong PATH.
        QVERIFY2(!i->falhas.join(u'\n').contains(QLatin1String("connection")), qPrintable(saida));
        // Not each dropped object has a failure line: in our schema 12 go, SETOR, the ten in the
        // loop and the procedure, and 11 failures are expected.
        QCOMPARE(i->falhas.size(), 11);
        for (const char* nome :
            { "table CONFIG: missing", "table MPRIMA: missing", "procedure CONSUMO_MPRIMA_WHERE: missing" })
            QVERIFY2(saida.contains(QLatin1String(nome)), nome);
    }

    /// Each missing piece on a line of its own, and nothing tried after them.
    void eachMissingPieceOnItsOwnLine()
    {
        // Does several kinds of damage at once, to show that the check goes on past the first
        // missing piece and lists them all in a single run.
        TBancoDeTeste banco({}, { dados() });
        // SETOR becomes a view without the sector's name: the other factory's is a view already.
        const QString setorSemNome = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso
            ? QStringLiteral("DROP TABLE SETOR;\nCREATE TABLE CAD_SETOR (CODIGO CHAR(4), NOME VARCHAR(50));\n")
            : QStringLiteral("DROP VIEW SETOR;\n");
        // Two columns of MPRIMA go, SETOR becomes a view with COD_SE alone, and the procedure gets
        // a third input and loses PMPRIMA. That makes five findings, two of them about the
        // procedure; PCONSUMO is kept and so is not among them.
        banco.executar(
            QStringLiteral("ALTER TABLE MPRIMA DROP SUBGRUPO_MP; ALTER TABLE MPRIMA DROP DESC_ABREVIADA_MP;\n")
            + setorSemNome
            + QStringLiteral(
                "CREATE VIEW SETOR (COD_SE) AS SELECT CODIGO FROM CAD_SETOR;\n"
                "SET TERM ^ ;\nALTER PROCEDURE CONSUMO_MPRIMA_WHERE (CONDICAO VARCHAR(4000), AGRUPAR CHAR(1), MAIS "
                "INTEGER) RETURNS (MATERIAL VARCHAR(10), PCONSUMO NUMERIC(15, 4)) AS BEGIN SUSPEND; END^\nSET TERM ; "
                "^"));
        auto i = implantacao(banco.arquivo());
        QVERIFY(!i->verificar());
        const QStringList esperadas { QStringLiteral("table SETOR: column NOME_SE missing"),
            QStringLiteral("table MPRIMA: column DESC_ABREVIADA_MP missing"),
            QStringLiteral("table MPRIMA: column SUBGRUPO_MP missing"),
            QStringLiteral("procedure CONSUMO_MPRIMA_WHERE: has 3 input parameters (CONDICAO, AGRUPAR, MAIS), the "
                           "dashboard gives it 2"),
            QStringLiteral("procedure CONSUMO_MPRIMA_WHERE: output parameter PMPRIMA missing") };
        // With the counts equal and no expected text a prefix of another, finding each one below
        // also proves there is no failure beyond these.
        QCOMPARE(i->falhas.size(), esperadas.size());
        for (const QString& linha : esperadas) {
            bool achou = false;
            for (const QString& falha : i->falhas)
                achou = achou || falha.startsWith(linha);
            QVERIFY2(achou, qPrintable(linha + QStringLiteral(" not in:\n") + i->saida()));
        }
        // The refresh must not be tried on a schema already known to lack pieces; its errors would
        // just repeat the lines above.
        QVERIFY2(!i->saida().contains(QLatin1String("refresh:")), qPrintable(i->saida()));
    }

    /// Another factory's schema keeps the contract and passes; its wider columns are warned of.
    void anotherFactoryPassesAndItsWideColumnsAreWarnedOf()
    {
        // This database class takes the script as text and not as a path, so the same data file is
        // read here. The rows are then the same under the other factory's schema.
        QFile f(dados());
        QVERIFY(f.open(QIODevice::ReadOnly));
        TBancoOutraFabrica banco(QStringLiteral("WIN1252"), QString::fromUtf8(f.readAll()));
        auto i = implantacao(banco.arquivo());
        QStringList avisos;
        // Calls executar() directly, since verificar() does not set warnings apart from lines that
        // passed.
        TVerificacao v(i->opcoes);
        const bool ok = v.executar([&](TVerificacao::Resultado r, const QString& linha) {
            i->linhas << linha;
            if (r == TVerificacao::Resultado::Falhou)
                i->falhas << linha;
            if (r == TVerificacao::Resultado::Aviso)
                avisos << linha;
        });
        QVERIFY2(ok, qPrintable(i->saida()));
        QVERIFY2(i->falhas.isEmpty(), qPrintable(i->saida()));
        const QString saida = i->saida();
        // The newline right after a name asks for a line that ends there, that is, one with no
        // complaint after the name.
        for (const char* trecho : { "table SETOR\n", "table ITENSPV\n", "procedure CONSUMO_MPRIMA_WHERE\n",
                 "attachment character set: UTF8 (database default WIN1252)", "refresh: " })
            QVERIFY2(saida.contains(QLatin1String(trecho)), trecho);
        // Compares the whole list, order included, so an extra warning fails too. Each pair is a
        // declared width above what the page shows: 16 over 10, 80 over 50, 12 over 6 and 120 over
        // 50.
        QCOMPARE(avisos,
            QStringList({ QStringLiteral("table SETOR: column COD_SE holds up to 16 characters, the page shows the "
                                         "first 10 of the sector code: the shown text is cut, not the code"),
                QStringLiteral("table SETOR: column NOME_SE holds up to 80 characters, the page shows the first 50 of "
                               "the sector name: the shown text is cut, not the code"),
                QStringLiteral("table ITENSPV: column PROG_IT holds up to 12 characters, the page shows the first 6 "
                               "of the program: the shown text is cut, not the code"),
                QStringLiteral("table MPRIMA: column DESC_ABREVIADA_MP holds up to 120 characters, the page shows the "
                               "first 50 of the sole: the shown text is cut, not the code") }));
    }

    /// A web server that other machines reach is said so, whatever address opens it; loopback passes.
    void webAddressesOtherThanLoopbackAreWarnedOf_data()
    {
        // `avisa` says whether the web server line must be a warning. The addresses are the text
        // of the settings, which is why one of them is in brackets.
        QTest::addColumn<QByteArray>("endereco");
        QTest::addColumn<bool>("avisa");
        QTest::newRow("IPv4 loopback") << QByteArray("127.0.0.1") << false;
        QTest::newRow("IPv6 loopback") << QByteArray("[::1]") << false;
        QTest::newRow("every IPv4 address") << QByteArray("0.0.0.0") << true;
        QTest::newRow("every IPv6 address") << QByteArray("::") << true;
        QTest::newRow("the factory's network") << QByteArray("192.168.0.10") << true;
    }

    void webAddressesOtherThanLoopbackAreWarnedOf()
    {
        QFETCH(QByteArray, endereco);
        QFETCH(bool, avisa);
        TBancoDeTeste banco({}, { dados() });
        auto i = implantacao(banco.arquivo());
        QFile ini(i->opcoes.arquivoConfiguracao);
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("\n[WEB]\nPORTA=8080\nENDERECO=" + endereco + "\n");
        ini.close();
        QStringList avisos;
        QStringList passaram;
        TVerificacao v(i->opcoes);
        // The verdict must be true in each row of the data: a warning informs and does not fail
        // the check.
        QVERIFY(v.executar([&](TVerificacao::Resultado r, const QString& linha) {
            i->linhas << linha;
            if (r == TVerificacao::Resultado::Aviso)
                avisos << linha;
            if (r == TVerificacao::Resultado::Passou)
                passaram << linha;
        }));
        const QString web = QStringLiteral("web server: on, ");
        // True for exactly one such warning; two would count as none and fail the comparison in
        // the rows that expect one.
        const bool avisou = avisos.filter(web).size() == 1;
        QCOMPARE(avisou, avisa);
        // The same line must change lists and not appear in both: a warned address leaves no
        // passed line, and a loopback one leaves exactly one.
        QCOMPARE(passaram.filter(web).size(), avisa ? 0 : 1);
        if (avisa)
            QVERIFY2(avisos.filter(web).first().contains(QStringLiteral("ENDERECO=127.0.0.1")), qPrintable(i->saida()));
    }

    // The empty `consulta` appends nothing and so tests the default. `agora` is the word the
    // advice must then give as the present setting.
    void comparingTheStatements_data()
    {
        QTest::addColumn<QByteArray>("consulta");
        QTest::addColumn<QString>("agora");
        QTest::newRow("default now") << QByteArray() << "PADRAO";
        QTest::newRow("RAPIDA now") << QByteArray("CONSULTA=RAPIDA\n") << "RAPIDA";
    }

    void comparingTheStatements()
    {
        QFETCH(QByteArray, consulta);
        QFETCH(QString, agora);
        TBancoDeTeste banco({}, { dados() });
        auto i = implantacao(banco.arquivo());
        QFile ini(i->opcoes.arquivoConfiguracao);
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(consulta);
        ini.close();
        // Off unless asked for; the other tests leave it alone and get no comparison.
        i->opcoes.compararConsultas = true;
        QVERIFY2(i->verificar(), qPrintable(i->saida()));
        const QString saida = i->saida();
        // The refresh's 3 rows, from both statements, with both times and their ratio.
        static const QRegularExpression tempos(QStringLiteral(
            "statements: default 3 rows in ([0-9]+\\.[0-9]{3}) s, CONSULTA=RAPIDA 3 rows in ([0-9]+\\.[0-9]{3}) s "
            "\\(([0-9]+\\.[0-9]{2}) x\\)"));
        const auto m = tempos.match(saida);
        QVERIFY2(m.hasMatch(), qPrintable(saida));
        QVERIFY(saida.contains(QLatin1String("statements: the same rows (compared as multisets)")));
        // One advice, by the times measured, naming the settings file and what it says now.
        const bool maisRapida = m.captured(2).toDouble() < m.captured(1).toDouble();
        // The expected advice is worked out from the printed seconds, because which statement wins
        // depends on the machine. With 0.012 s and 0.010 s it is to choose RAPIDA; with 0.012 s
        // for both, the comparison is not strictly less and it is to keep PADRAO.
        const QString conselho = maisRapida
            ? QStringLiteral("statements: choose CONSULTA=RAPIDA in [CONFIG] of %1 (now %2)")
            : QStringLiteral("statements: keep CONSULTA=PADRAO in [CONFIG] of %1 (now %2)");
        QVERIFY2(saida.contains(conselho.arg(i->opcoes.arquivoConfiguracao, agora)), qPrintable(saida));
        // One line for the times, one for the equality of the rows and one for the advice; a
        // second advice would make it four.
        QCOMPARE(saida.count(QLatin1String("statements: ")), 3);
    }

    void differingStatementsFailTheCheck()
    {
        // Ticket F1 has an undated exit, read first, and a dated one: the rules' statement shows it, the
        // lighter one counts it done.
        TBancoDeTeste banco(
            QStringLiteral("INSERT INTO PRODUCAO_SETOR VALUES ('1001', 'F1', '01', NULL);\n"
                           "INSERT INTO PRODUCAO_SETOR VALUES ('1001', 'F1', '01', '2026-12-01 08:00:00');"),
            { dados() });
        auto i = implantacao(banco.arquivo());
        i->opcoes.compararConsultas = true;
        // The verdict is kept and judged after the skip below, since a server on which both
        // statements agree would rightly pass here.
        const bool passou = i->verificar();
        const QString saida = i->saida();
        // The case rests on the order in which the server reads the two exits of F1. Two rows from
        // the default statement mean the dated one came first, so there is no difference to test.
        if (saida.contains(QLatin1String("statements: default 2 rows")))
            QSKIP("this server read the dated exit first: both statements agree");
        QVERIFY2(!passou, qPrintable(saida));
        QVERIFY2(saida.contains(QLatin1String("statements: default 3 rows in ")), qPrintable(saida));
        QVERIFY2(saida.contains(QLatin1String(", CONSULTA=RAPIDA 2 rows in ")), qPrintable(saida));
        QCOMPARE(i->falhas.size(), 1);
        // Follows from the counts: 3 rows against 2, with the ticket the lighter statement leaves
        // out as the one extra row.
        QVERIFY2(i->falhas.front().startsWith(
                     QLatin1String("statements: the rows differ: 1 only in the default, 0 only in CONSULTA=RAPIDA")),
            qPrintable(saida));
        QVERIFY2(i->falhas.front().contains(QLatin1String("Keep CONSULTA=PADRAO")), qPrintable(saida));
        // However fast it was, a statement that gives other rows must not be recommended.
        QVERIFY(!saida.contains(QLatin1String("choose CONSULTA=RAPIDA")));
    }

    void theCommandComparesTheStatements()
    {
        // Through the program's own command line; --help names the option.
        TBancoDeTeste banco({}, { dados() });
        auto i = implantacao(banco.arquivo());
        QFile ini(i->opcoes.arquivoConfiguracao);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The program started here takes its password list from its own folder and not from this
        // one, so the settings must not ask for entry 2.
        const QByteArray conteudo = ini.readAll().replace("CHAVE=2", "CHAVE=-1");
        ini.close();
        escrever(i->opcoes.arquivoConfiguracao, conteudo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Runs the built program and returns standard output and error as one text. `status` is
        // set just when the process ends within 60 seconds; a program that did not start gives the
        // same "timeout" text as one that hung.
        const auto rodar = [](const QStringList& argumentos, int& status) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // With no X display to reach, the run also shows that these options work on a machine
            // without a screen.
            env.remove(QStringLiteral("DISPLAY"));
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/varquelin"), argumentos);
            if (!p.waitForFinished(60000))
                return QByteArray("timeout");
            status = p.exitCode();
            return p.readAll();
        };
        // Starts at a value no assertion accepts, so a first run that never finished cannot pass
        // for success.
        int status = -1;
        const QByteArray saida = rodar({ QStringLiteral("--check"), QStringLiteral("--comparar-consultas"),
                                           QStringLiteral("--config"), i->opcoes.arquivoConfiguracao },
            status);
        QCOMPARE(status, 0);
        // The newline and the `ok` mark tie the text to the start of a line that passed, not to a
        // mention of it elsewhere.
        QVERIFY2(saida.contains("\nok   statements: default 3 rows in "), saida.constData());
        QVERIFY2(saida.contains("\nok   statements: the same rows (compared as multisets)\n"), saida.constData());
        QVERIFY2(saida.contains("checks, 0 failed"), saida.constData());
        const QByteArray ajuda = rodar({ QStringLiteral("--help") }, status);
        QCOMPARE(status, 0);
        QVERIFY2(ajuda.contains("--check [--comparar-consultas]]"), ajuda.constData());
        QVERIFY2(ajuda.contains("  --comparar-consultas\n"), ajuda.constData());
        const QByteArray sozinha = rodar({ QStringLiteral("--comparar-consultas") }, status);
        // Status 2 is for a wrong command line, distinct from the 1 that a failed check gives in
        // theCommandExitsByTheResult().
        QCOMPARE(status, 2);
        QVERIFY2(sozinha.contains("--comparar-consultas goes with --check"), sozinha.constData());
    }

    void theCommandExitsByTheResult()
    {
        TBancoDeTeste banco({}, { dados() });
        // The same command twice, with a good PATH and then a missing database, so the exit status
        // and the closing count are seen to follow the result.
        for (const bool bom : { true, false }) {
            auto i = implantacao(bom ? banco.arquivo() : QStringLiteral("/nao/existe/fabrica.fdb"));
            // The program reads the password list beside itself, not beside these settings: no entry here.
            QFile ini(i->opcoes.arquivoConfiguracao);
            QVERIFY(ini.open(QIODevice::ReadOnly));
            const QByteArray conteudo = ini.readAll().replace("CHAVE=2", "CHAVE=-1");
            ini.close();
            escrever(i->opcoes.arquivoConfiguracao, conteudo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("DISPLAY"));
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/varquelin"),
                { QStringLiteral("--check"), QStringLiteral("--config"), i->opcoes.arquivoConfiguracao });
            QVERIFY(p.waitForFinished(60000));
            const QByteArray saida = p.readAll();
            // Both signs must agree: 0 with no failures, 1 with exactly one. A script can go by
            // the status alone, a person by the last count.
            QCOMPARE(p.exitCode(), bom ? 0 : 1);
            QVERIFY2(saida.contains(bom ? "checks, 0 failed" : "checks, 1 failed"), saida.constData());
        }
    }
};

// A source publishes pages, whose layout needs fonts: a Gui application.
QTEST_MAIN(tst_TVerificacao)
#include "tst_TVerificacao.moc"
