/*
 * Runs a dashboard and its web mirror in one process and compares what HTTP requests get with what
 * the dashboard holds. A test writes a settings file, makes the dashboard, attaches the mirror,
 * and only then calls FormCreate(), so that the mirror is there for the first result, good or bad.
 * Where the board runs, comecar() starts it and the test waits on its signals before asking the
 * server. The cases are a normal run, a change of day, a refresh that fails and start-ups that
 * fail.
 */
#include "ClienteHttp.h"
#include "TBancoDeTeste.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "pages/TModeloPagina.h"
#include "pages/TResumoFabrica.h"
#include "web/TEspelhoPainel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

/// The dashboard mirrored on the web server, against a real database: the pages the browser gets are the
/// screen's pages, and the state follows the refreshes and the rotation.
class tst_TEspelhoPainel : public QObject
{
    Q_OBJECT

    static constexpr int msPorSegundo = 20;

    // A body that is not a JSON object gives an empty object, so a bad answer reads as missing
    // values in the checks that follow.
    static QJsonObject json(const QByteArray& corpo) { return QJsonDocument::fromJson(corpo).object(); }

    /// The options of a dashboard whose settings file, in `pasta`, holds `configuracao`.
    static TOpcoesPrograma opcoesCom(const QTemporaryDir& pasta, const QByteArray& configuracao)
    {
        // Only paths go into the options, so the caller must keep `pasta` alive as long as the
        // dashboard may use its files.
        TOpcoesPrograma opcoes;
        opcoes.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
        opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
        opcoes.pastaTrace = pasta.path();
        // A second of the program lasts 20 ms here: the three-minute pause set below takes 3 × 60
        // × 20 = 3,600 ms.
        opcoes.msPorSegundo = msPorSegundo;
        QFile ini(opcoes.arquivoConfiguracao);
        // A short write counts as a failure too. QVERIFY cannot serve here, because it leaves with
        // a plain return and this function returns a value; qFatal ends the program instead. The
        // file is flushed and closed when `ini` goes out of scope, before the caller can read it.
        if (!ini.open(QIODevice::WriteOnly) || ini.write(configuracao) != configuracao.size())
            qFatal("cannot write the settings");
        return opcoes;
    }

    /// The settings of the two sectors' database `banco`, with `extra` [CONFIG] lines.
    static QByteArray doisSetores(const TBancoDeTeste& banco, const QByteArray& extra)
    {
        // `extra` is added last and so falls under [CONFIG]; it has to be whole KEY=value lines,
        // each with its newline.
        return "[BANCO_DADOS]\nPATH=" + banco.arquivo().toUtf8()
            + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=10\n"
              "GRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n"
            + extra;
    }

private slots:
    void initTestCase()
    {
        // The server's texts are compared with texts formatted in the test, under one locale that
        // does not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    // Takes the first screen as the reference for the published pages, then follows one turn of
    // the rotation, a hold and its end, and last reads the health answer. The order matters: the
    // state checks rely on the page shown at that moment.
    void theWebGetsTheWindowsPagesAndPlace()
    {
        // Declared before the dashboard, the database and the folder are destroyed after it.
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") });
        QTemporaryDir pasta;
        const TOpcoesPrograma opcoes
            = opcoesCom(pasta, doisSetores(banco, "TEMPO_ATUALIZACAO_CONSULTA=100\nMINUTOS_PAUSA=3\n"));

        TPainel painel(opcoes, QStringLiteral("window"));
        painel.definirArea(QSize(1600, 900));
        QStringList erros;
        // The collected texts explain a failed FormCreate() in the test's output.
        painel.Erros().setInterceptador([&erros](const QString& t, TRelatorErros::Tipo) { erros << t; });
        std::optional<TTelaSetor> primeiraTela;
        // Keeps a copy of the first screen only, since the rotation goes on during the requests.
        // Connected before comecar(), so that the first screen cannot be missed.
        connect(&painel, &TPainel::telaExibida, this, [&primeiraTela](const TTelaSetor& tela) {
            if (!primeiraTela)
                primeiraTela = tela;
        });
        TEspelhoPainel espelho(painel, QStringLiteral("janela"));
        // iniciar() gives a false value when the server is up. Port 0 lets the system pick a free
        // port, so the real one has to be asked for afterwards and parallel runs do not collide.
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, 0));
        const quint16 porta = espelho.servidor().porta();

        QVERIFY2(painel.FormCreate(), qPrintable(erros.join(u'\n')));
        QSignalSpy paginas(&painel, &TPainel::paginaExibida);
        painel.comecar();
        QVERIFY(paginas.wait(10000));
        // A page on the screen does not mean that the server has published it yet, so the
        // snapshot's number is polled until it reaches 1.
        QTRY_VERIFY(espelho.servidor().publicacao().instantaneo()->numero() >= 1);

        // The pages: the texts of the grid's model for the screen's first page, cell for cell.
        const auto r = ClienteHttp::pedir(porta, "GET", "/api/paginas.json");
        QCOMPARE(r.status, 200);
        const QJsonArray setores = json(r.corpo).value(QStringLiteral("setores")).toArray();
        QCOMPARE(setores.size(), qsizetype(painel.cdsProducao().setores().size()));
        // The fixed number is needed beside the comparison above, which would also pass if both
        // sides were empty.
        QCOMPARE(setores.size(), 2);
        // The optional is tested before it is read, and sector 0 makes the captured screen the
        // counterpart of setores[0].
        QVERIFY(primeiraTela && primeiraTela->Setor == 0);
        TModeloPagina modelo;
        modelo.definirPagina(*primeiraTela->Pagina);
        const QJsonObject primeiro = setores[0].toObject();
        QCOMPARE(primeiro.value(QStringLiteral("cabecalho")).toString(), primeiraTela->Pagina->Cabecalho);
        const QJsonArray linhas = primeiro.value(QStringLiteral("linhas")).toArray();
        // Row and column counts are compared before the cells, so the loops over the model cannot
        // pass over surplus rows or texts in the JSON.
        QCOMPARE(linhas.size(), modelo.rowCount());
        for (int l = 0; l < modelo.rowCount(); ++l) {
            const QJsonArray textos = linhas[l].toObject().value(QStringLiteral("textos")).toArray();
            QCOMPARE(textos.size(), modelo.columnCount());
            for (int c = 0; c < modelo.columnCount(); ++c)
                QCOMPARE(textos[c].toString(), modelo.data(modelo.index(l, c)).toString());
        }
        QCOMPARE(json(r.corpo).value(QStringLiteral("periodo")).toString(), painel.textoPeriodo());
        QCOMPARE(setores[1].toObject().value(QStringLiteral("descricao")).toString(), QStringLiteral("COSTURA MÃO"));
        // Not a copy built again: the very pages the window turns through.
        const auto& publicados = espelho.servidor().publicacao().instantaneo()->setores();
        // Addresses are compared, not contents: equal pages built a second time would fail here.
        QCOMPARE(publicados[0].pagina.get(), primeiraTela->Pagina.get());
        QCOMPARE(publicados[1].pagina.get(), painel.cdsProducao().paginas()->pagina(1).get());

        // The state follows the rotation; the health answer counts the refresh and its statements.
        espelho.publicarEstado();
        auto estado = json(ClienteHttp::pedir(porta, "GET", "/api/estado.json").corpo);
        QCOMPARE(estado.value(QStringLiteral("setor")).toInt(), painel.posicaoExibida().setor);
        QCOMPARE(estado.value(QStringLiteral("codigoSetor")).toString(), QStringLiteral("01"));
        // The next page shown has to be sector 02's, so the test relies on sector 01 filling a
        // single page in the 1600 by 900 area.
        QVERIFY(paginas.wait(10000));
        espelho.publicarEstado();
        estado = json(ClienteHttp::pedir(porta, "GET", "/api/estado.json").corpo);
        QCOMPARE(estado.value(QStringLiteral("codigoSetor")).toString(), QStringLiteral("02"));

        // The window's hold reaches the browsers as it starts and ends, with its text and the pause's length
        // as the program counts it (3 minutes of 60 seconds of 20 ms).
        QCOMPARE(estado.value(QStringLiteral("pausado")).toBool(), false);
        QCOMPARE(estado.value(QStringLiteral("textoPausa")).toString(), QString());
        QCOMPARE(estado.value(QStringLiteral("minutosPausa")).toInt(), 3);
        QCOMPARE(estado.value(QStringLiteral("pausaMs")).toInteger(), 3 * 60 * msPorSegundo);
        // publicarEstado() is left out on purpose: the key press itself must bring the hold to the
        // server before the next request.
        painel.tecla(TTecla::Espaco);
        estado = json(ClienteHttp::pedir(porta, "GET", "/api/estado.json").corpo);
        QCOMPARE(estado.value(QStringLiteral("pausado")).toBool(), true);
        // Without this check, two empty texts would pass as equal in the next one.
        QVERIFY(!painel.textoPausa().isEmpty());
        QCOMPARE(estado.value(QStringLiteral("textoPausa")).toString(), painel.textoPausa());
        // This key ends the hold, again without a call to publish.
        painel.tecla(TTecla::Inicio);
        estado = json(ClienteHttp::pedir(porta, "GET", "/api/estado.json").corpo);
        QCOMPARE(estado.value(QStringLiteral("pausado")).toBool(), false);
        QCOMPARE(estado.value(QStringLiteral("textoPausa")).toString(), QString());

        const auto saude = ClienteHttp::pedir(porta, "GET", "/api/saude.json");
        QCOMPARE(saude.status, 200);
        const QJsonObject s = json(saude.corpo);
        QCOMPARE(s.value(QStringLiteral("situacao")).toString(), QStringLiteral("ok"));
        // Refreshes go on while the test runs, so the counts have lower bounds and no exact
        // values.
        QVERIFY(s.value(QStringLiteral("atualizacoesBoas")).toInt() >= 1);
        QVERIFY(s.value(QStringLiteral("comandosUltima")).toInt() >= 3);
        QVERIFY(s.value(QStringLiteral("duracaoUltimaSegundos")).toDouble() > 0);
        // The field must be there and be null; a missing one would read as undefined and fail.
        QCOMPARE(s.value(QStringLiteral("ultimoErro")), QJsonValue(QJsonValue::Null));
        // No path, user or password in any answer.
        for (const QByteArray alvo : { "/api/paginas.json", "/api/estado.json", "/api/saude.json", "/metrics" }) {
            const QByteArray corpo = ClienteHttp::pedir(porta, "GET", alvo).corpo;
            QVERIFY2(!corpo.contains(banco.arquivo().toUtf8()), alvo.constData());
            QVERIFY2(!corpo.contains("SYSDBA"), alvo.constData());
            QVERIFY2(!corpo.contains(pasta.path().toUtf8()), alvo.constData());
        }
        // Stopped while the mirror, the database and the variables captured by the lambdas still
        // exist.
        painel.parar();
    }

    /// Past midnight, with no refresh since, the browsers count yesterday's rows as overdue as the screen does:
    /// the summary's split moves from "today" to "overdue".
    void theWebFollowsTheServersDay()
    {
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") });
        QTemporaryDir pasta;
        // Refreshed at start-up only.
        const TOpcoesPrograma opcoes = opcoesCom(pasta, doisSetores(banco, "TEMPO_ATUALIZACAO_CONSULTA=0\nRESUMO=S\n"));

        TPainel painel(opcoes, QStringLiteral("window"));
        painel.definirArea(QSize(1600, 900));
        QElapsedTimer relogio;
        relogio.start();
        qint64 adiantamento = 0;
        // The dashboard reads real elapsed time plus `adiantamento`. Both are captured by
        // reference, so a later change to the variable moves its clock at once.
        painel.definirRelogio([&] { return relogio.elapsed() + adiantamento; });
        QStringList erros;
        painel.Erros().setInterceptador([&erros](const QString& t, TRelatorErros::Tipo) { erros << t; });
        TEspelhoPainel espelho(painel, QStringLiteral("janela"));
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, 0));
        const quint16 porta = espelho.servidor().porta();
        QVERIFY2(painel.FormCreate(), qPrintable(erros.join(u'\n')));
        // This spy stays in place to the end, where its count shows that no second refresh took
        // place.
        QSignalSpy refreshes(&painel, &TPainel::refreshTerminado);
        painel.comecar();
        QVERIFY(refreshes.wait(10000));
        QTRY_VERIFY(espelho.servidor().publicacao().instantaneo()->numero() >= 1);

        // 01-CORTE: 1001 overdue, 1002 due today. The texts are overdue, today, later, total.
        const auto corte = [porta] {
            // Asks the server anew at each call, so it can be polled. A missing summary or row
            // gives an empty list instead of an error.
            const QJsonObject resumo = json(ClienteHttp::pedir(porta, "GET", "/api/paginas.json").corpo)
                                           .value(QStringLiteral("resumo"))
                                           .toObject();
            const QJsonArray textos = resumo.value(QStringLiteral("linhas"))
                                          .toArray()
                                          .at(0)
                                          .toObject()
                                          .value(QStringLiteral("textos"))
                                          .toArray();
            QStringList lista;
            for (const QJsonValue& t : textos)
                lista << t.toString();
            return lista;
        };
        const QStringList antes = corte();
        // The size is checked first because at() must not go past the end of the list.
        QCOMPARE(antes.size(), 4);
        // If nothing were due today at the start, the later wait for "0" would pass without any
        // change.
        QVERIFY2(antes.at(1) != QStringLiteral("0"), qPrintable(antes.join(u' ')));

        QSignalSpy dia(&painel, &TPainel::diaMudou);
        // 24 hours, or 86,400,000 ms, cross one midnight whatever the hour at which the test runs.
        adiantamento = 24LL * 3600 * 1000;
        QVERIFY(dia.wait(5000));
        // The new day's snapshot is built on the server's own thread: it is served a moment after the signal.
        QTRY_COMPARE(corte().at(1), QStringLiteral("0"));
        // Still the start-up's refresh alone, so the new split comes from the change of day and
        // not from data read again.
        QCOMPARE(refreshes.size(), 1);
        const QStringList depois = corte();
        // Pairs move between columns but none is gained or lost, so the total stays as it was.
        QCOMPARE(depois.at(3), antes.at(3));
        // The expected text is worked out from the sectors the dashboard already holds and its new
        // reference day, so no quantity of the sample data is written here.
        const TResumoFabrica esperado = TResumoFabrica::Montar(painel.cdsProducao().setores(), painel.DataReferencia());
        QCOMPARE(depois.at(0), TModeloPagina::FormatarAgrupado(esperado.Setores.at(0).Atrasados));
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        painel.parar();
    }

    /// A table dropped under a running board: the health answer names the table and the setting to fix, and
    /// neither the database's path nor the settings file, which the screen's full report still gives.
    void aMissingTableIsNamedWithoutPaths()
    {
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") });
        QTemporaryDir pasta;
        const TOpcoesPrograma opcoes = opcoesCom(pasta, doisSetores(banco, "TEMPO_ATUALIZACAO_CONSULTA=0\n"));
        TPainel painel(opcoes, QStringLiteral("window"));
        painel.definirArea(QSize(1600, 900));
        QStringList erros;
        painel.Erros().setInterceptador([&erros](const QString& t, TRelatorErros::Tipo) { erros << t; });
        TEspelhoPainel espelho(painel, QStringLiteral("janela"));
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, 0));
        const quint16 porta = espelho.servidor().porta();
        QVERIFY2(painel.FormCreate(), qPrintable(erros.join(u'\n')));
        // Dropped after FormCreate() and before comecar(), so that start-up succeeds and the first
        // refresh is what meets the missing table. The connection is a temporary that ends with
        // this statement.
        TBancoDeTeste::executar(*banco.abrir(), QStringLiteral("DROP TABLE PRODUCAO_SETOR"));
        QSignalSpy refreshes(&painel, &TPainel::refreshTerminado);
        painel.comecar();
        QVERIFY(refreshes.wait(10000));
        // The signal's first argument tells whether the refresh succeeded.
        QCOMPARE(refreshes.first().first().toBool(), false);
        espelho.publicarEstado();

        // The screen's report (and the log) keep everything.
        const QString completo = painel.Erros().textoAtual();
        // If the full report lacked these paths, their absence from the public text would prove
        // nothing.
        QVERIFY2(
            completo.contains(banco.arquivo()) && completo.contains(opcoes.arquivoConfiguracao), qPrintable(completo));
        const QJsonObject s = json(ClienteHttp::pedir(porta, "GET", "/api/saude.json").corpo);
        const QString publico = s.value(QStringLiteral("ultimoErro")).toString();
        QVERIFY2(publico.contains(QStringLiteral("a tabela PRODUCAO_SETOR")), qPrintable(publico));
        QVERIFY2(publico.contains(QStringLiteral("PATH em [BANCO_DADOS]")), qPrintable(publico));
        // The file's name is looked for apart from its full path, since it could appear alone; the
        // extension and the slash catch other forms of a path.
        for (const QString& segredo :
            { banco.arquivo(), QFileInfo(banco.arquivo()).fileName(), pasta.path(), QStringLiteral("Varquelin.ini"),
                QStringLiteral(".fdb"), QStringLiteral("/"), QStringLiteral("SYSDBA") })
            QVERIFY2(!publico.contains(segredo), qPrintable(segredo + QStringLiteral(" in: ") + publico));
        const QByteArray metricas = ClienteHttp::pedir(porta, "GET", "/metrics").corpo;
        QVERIFY(!metricas.contains(banco.arquivo().toUtf8()));
        painel.parar();
    }

    /// The database down at boot: each failed start-up counts as a failed refresh.
    void failedStartUpsAreCounted()
    {
        QTemporaryDir pasta;
        // The path lies in a new temporary folder where nothing creates the file, so every
        // start-up fails on the database.
        const TOpcoesPrograma opcoes = opcoesCom(pasta,
            "[BANCO_DADOS]\nPATH=" + pasta.filePath(QStringLiteral("nao-existe.fdb")).toUtf8()
                + "\n[CONFIG]\nTEMPO_ATUALIZACAO=10\nTEMPO_ATUALIZACAO_CONSULTA=100\n");
        TPainel painel(opcoes, QStringLiteral("window"));
        // The failures are expected, so their texts are dropped.
        painel.Erros().setInterceptador([](const QString&, TRelatorErros::Tipo) {});
        TEspelhoPainel espelho(painel, QStringLiteral("janela"));
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, 0));
        const quint16 porta = espelho.servidor().porta();
        // The mirror is already attached and has to count these failures by itself. comecar() is
        // never called, so no refresh adds to the count: three attempts give 3 failed and 0 good.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!painel.FormCreate());
        const QJsonObject s = json(ClienteHttp::pedir(porta, "GET", "/api/saude.json").corpo);
        QCOMPARE(s.value(QStringLiteral("atualizacoesFalhas")).toInt(), 3);
        QCOMPARE(s.value(QStringLiteral("atualizacoesBoas")).toInt(), 0);
        const QByteArray metricas = ClienteHttp::pedir(porta, "GET", "/metrics").corpo;
        // The newline closes the number, so that 30 would not pass for 3.
        QVERIFY2(metricas.contains("varquelin_atualizacoes_total{resultado=\"falha\"} 3\n"), metricas.constData());
    }
};

QTEST_MAIN(tst_TEspelhoPainel)
#include "tst_TEspelhoPainel.moc"
