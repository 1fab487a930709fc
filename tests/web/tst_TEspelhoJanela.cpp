/*
 * Runs a real TfrmPrincipal with a TEspelhoJanela over it and reads the mirror back through HTTP,
 * as a browser would. Both tests write their own settings file in a temporary folder, build the
 * window, then the mirror, start the server and only then call FormCreate, so the mirror already
 * exists when the first start-up succeeds or fails. The JSON answers are then compared with the
 * live window: its grid model, its labels and the position it shows. Signals and polling separate
 * the steps, because the window works from its event loop and the published pages can lag behind
 * it.
 */
#include "ClienteHttp.h"
#include "TBancoDeTeste.h"
#include "pages/TModeloPagina.h"
#include "dashboard/TRelatorErros.h"
#include "gui/TVisaoPagina.h"
#include "gui/TfrmPrincipal.h"
#include "web/TEspelhoJanela.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

/// The window mirrored on the web server, against a real database: the pages the browser gets are the
/// window's pages, and the state follows the window's refreshes and rotation.
class tst_TEspelhoJanela : public QObject
{
    Q_OBJECT

    static constexpr int msPorSegundo = 20;

    // A body that is not a JSON object gives an empty object, and its missing keys then read as 0,
    // an empty text or an empty array. A check that expects such a default proves nothing alone,
    // so it needs another beside it that expects a real value.
    static QJsonObject json(const QByteArray& corpo) { return QJsonDocument::fromJson(corpo).object(); }

private slots:
    void initTestCase()
    {
        // The default locale is process-wide, so it is set once before any window exists; texts
        // formatted through QLocale then do not depend on the machine's language.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    void theWebGetsTheWindowsPagesAndPlace()
    {
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") });
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        opcoes.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
        opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
        // The trace goes to the temporary folder too, so it disappears with the folder at the end
        // of the test.
        opcoes.pastaTrace = pasta.path();
        opcoes.msPorSegundo = msPorSegundo;
        QFile ini(opcoes.arquivoConfiguracao);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[BANCO_DADOS]\nPATH=" + banco.arquivo().toUtf8()
            + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=10\n"
              "TEMPO_ATUALIZACAO_CONSULTA=100\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n");
        // The file is closed before the window is built from these options, so that no text is
        // left in the write buffer when the settings are read.
        ini.close();

        TfrmPrincipal janela(opcoes);
        QStringList erros;
        // The error texts are collected rather than reported, and a failing FormCreate prints them
        // as the reason.
        janela.Erros().setInterceptador([&erros](const QString& t, TRelatorErros::Tipo) { erros << t; });
        // Declared after the window, so destroyed before it: the mirror does not outlive the
        // window it was given.
        TEspelhoJanela espelho(janela, QStringLiteral("janela"), msPorSegundo);
        // A false result lets the test go on. Port 0 makes the system pick a free port, so the
        // real number can be asked for only after this call.
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, 0));
        const quint16 porta = espelho.servidor().porta();

        QVERIFY2(janela.FormCreate(), qPrintable(erros.join(u'\n')));
        // The spy must exist before show(), or the first page could be displayed without being
        // recorded.
        QSignalSpy paginas(&janela, &TfrmPrincipal::paginaExibida);
        janela.show();
        QVERIFY(paginas.wait(10000));
        // A page on screen does not mean that its snapshot is already published, so the test polls
        // the snapshot's number before the first request.
        QTRY_VERIFY(espelho.servidor().publicacao().instantaneo()->numero() >= 1);

        // The pages: the window's model texts, cell for cell.
        const auto r = ClienteHttp::pedir(porta, "GET", "/api/paginas.json");
        QCOMPARE(r.status, 200);
        const QJsonArray setores = json(r.corpo).value(QStringLiteral("setores")).toArray();
        QCOMPARE(setores.size(), qsizetype(janela.cdsProducao().setores().size()));
        // The line above would also hold for two empty lists; this one fixes the count at the two
        // sectors of the test data.
        QCOMPARE(setores.size(), 2);
        // This is the model behind the page on screen, so the comparison with the first sector
        // holds only while the window still shows that sector.
        const TModeloPagina& modelo = *janela.visaoPagina().modelo();
        const QJsonObject primeiro = setores[0].toObject();
        QCOMPARE(primeiro.value(QStringLiteral("cabecalho")).toString(), janela.visaoPagina().pnTopo()->text());
        const QJsonArray linhas = primeiro.value(QStringLiteral("linhas")).toArray();
        QCOMPARE(linhas.size(), modelo.rowCount());
        for (int l = 0; l < modelo.rowCount(); ++l) {
            const QJsonArray textos = linhas[l].toObject().value(QStringLiteral("textos")).toArray();
            // The sizes are checked before the cells, so a short answer fails here with both
            // counts rather than as an empty cell.
            QCOMPARE(textos.size(), modelo.columnCount());
            for (int c = 0; c < modelo.columnCount(); ++c)
                QCOMPARE(textos[c].toString(), modelo.data(modelo.index(l, c)).toString());
        }
        QCOMPARE(json(r.corpo).value(QStringLiteral("periodo")).toString(), janela.textoStatus()->text());
        QCOMPARE(setores[1].toObject().value(QStringLiteral("descricao")).toString(), QStringLiteral("COSTURA MÃO"));

        // The state follows the rotation; the health answer counts the refresh and its statements.
        espelho.publicarEstado();
        // The state is published by hand just before the request, so the answer reflects the
        // position the window has now.
        auto estado = json(ClienteHttp::pedir(porta, "GET", "/api/estado.json").corpo);
        QCOMPARE(estado.value(QStringLiteral("setor")).toInt(), janela.posicaoExibida().setor);
        QCOMPARE(estado.value(QStringLiteral("codigoSetor")).toString(), QStringLiteral("01"));
        // wait() counts only signals emitted from here on. The very next page must be sector 02,
        // so the first sector has to fit on a single page.
        QVERIFY(paginas.wait(10000));
        espelho.publicarEstado();
        estado = json(ClienteHttp::pedir(porta, "GET", "/api/estado.json").corpo);
        QCOMPARE(estado.value(QStringLiteral("codigoSetor")).toString(), QStringLiteral("02"));

        const auto saude = ClienteHttp::pedir(porta, "GET", "/api/saude.json");
        QCOMPARE(saude.status, 200);
        const QJsonObject s = json(saude.corpo);
        QCOMPARE(s.value(QStringLiteral("situacao")).toString(), QStringLiteral("ok"));
        QVERIFY(s.value(QStringLiteral("atualizacoesBoas")).toInt() >= 1);
        // Lower bounds are used because the window may have refreshed more than once by now, and
        // the duration changes from run to run.
        QVERIFY(s.value(QStringLiteral("comandosUltima")).toInt() >= 3);
        QVERIFY(s.value(QStringLiteral("duracaoUltimaSegundos")).toDouble() > 0);
        // A missing key would read as Undefined, which differs from Null, so the key must be
        // present and hold an explicit null.
        QCOMPARE(s.value(QStringLiteral("ultimoErro")), QJsonValue(QJsonValue::Null));
        // No path, user or password in any answer.
        for (const QByteArray alvo : { "/api/paginas.json", "/api/estado.json", "/api/saude.json", "/metrics" }) {
            const QByteArray corpo = ClienteHttp::pedir(porta, "GET", alvo).corpo;
            QVERIFY2(!corpo.contains(banco.arquivo().toUtf8()), alvo.constData());
            QVERIFY2(!corpo.contains("SYSDBA"), alvo.constData());
            QVERIFY2(!corpo.contains(pasta.path().toUtf8()), alvo.constData());
        }
        janela.close();
    }

    /// The database down at boot: each failed start-up counts as a failed refresh.
    void failedStartUpsAreCounted()
    {
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        opcoes.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
        opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
        opcoes.pastaTrace = pasta.path();
        opcoes.msPorSegundo = msPorSegundo;
        QFile ini(opcoes.arquivoConfiguracao);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The path lies in the new, empty temporary folder, so there is no database file to open
        // and FormCreate has to fail.
        ini.write("[BANCO_DADOS]\nPATH=" + pasta.filePath(QStringLiteral("nao-existe.fdb")).toUtf8()
            + "\n[CONFIG]\nTEMPO_ATUALIZACAO=10\nTEMPO_ATUALIZACAO_CONSULTA=100\n");
        ini.close();
        TfrmPrincipal janela(opcoes);
        // Errors are expected here, so they are swallowed.
        janela.Erros().setInterceptador([](const QString&, TRelatorErros::Tipo) {});
        TEspelhoJanela espelho(janela, QStringLiteral("janela"), msPorSegundo);
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, 0));
        const quint16 porta = espelho.servidor().porta();
        // The same window is started three times, which also shows that a failed FormCreate can be
        // called again.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!janela.FormCreate());
        const QJsonObject s = json(ClienteHttp::pedir(porta, "GET", "/api/saude.json").corpo);
        QCOMPARE(s.value(QStringLiteral("atualizacoesFalhas")).toInt(), 3);
        QCOMPARE(s.value(QStringLiteral("atualizacoesBoas")).toInt(), 0);
        const QByteArray metricas = ClienteHttp::pedir(porta, "GET", "/metrics").corpo;
        // The line break is part of the expected text: without it, a count of 30 would match as
        // well as 3.
        QVERIFY2(metricas.contains("varquelin_atualizacoes_total{resultado=\"falha\"} 3\n"), metricas.constData());
    }
};

// The window needs a GUI application object, which this macro creates. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_TEspelhoJanela)
#include "tst_TEspelhoJanela.moc"
