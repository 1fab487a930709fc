/*
 * Runs the real main window against temporary databases, from start-up through refreshes,
 * rotation, keys, errors and resizing to its close. Each test writes its own settings file into an
 * `Ambiente`, starts the window with `FormCreate` and shows it, then waits for the panel's signals
 * or polls the screen. The program's seconds are shortened to a few milliseconds, so intervals of
 * minutes pass within a test. Reported errors are either gathered in a list by an interceptor, set
 * before `FormCreate`, or left to the window's own notice.
 */
#include "ServidorDeTeste.h"
#include "TBancoDeTeste.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "dashboard/TTemporizador.h"
#include "firebird/TTransacaoFb.h"
#include "gui/TCaixaErros.h"
#include "gui/TDelegadoCelula.h"
#include "gui/TFaixaAvisos.h"
#include "gui/TVisaoPagina.h"
#include "gui/TfrmPrincipal.h"
#include "pages/TAparencia.h"
#include "pages/TDeslocamento.h"
#include "pages/TDisposicaoPagina.h"
#include "pages/TModeloPagina.h"
#include "settings/TParametros.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <set>

/// The window against real databases: start-up, its failures and retries, the refresh with its
/// overlay, the rotation through the sectors.
class tst_TfrmPrincipal : public QObject
{
    Q_OBJECT

    static constexpr int msPorSegundo = 20;

    // What one test's window runs on. The interceptor keeps a reference to `erros`, so this must
    // outlive the window: tests create it first and the window after it.
    struct Ambiente
    {
        // Holds the settings file and the trace output; `QTemporaryDir` deletes the folder when
        // the test's environment goes.
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        // Texts of the errors reported through the interceptor, in order. It stays empty in tests
        // that do not call `interceptar`.
        QStringList erros;
    };

    // `extra` lands after the [CONFIG] keys, so a bare line such as "MINUTOS_PAUSA=1" belongs to
    // that section, while keys of another section need their own header first. Several tests alter
    // the defaults with `replace` on the exact text, for example "TEMPO_ATUALIZACAO=1\n"; if a
    // default changes here, such a replacement finds nothing and leaves the file as it was,
    // without an error.
    static QByteArray ini(const QString& caminho, const QByteArray& extra = {})
    {
        return "[BANCO_DADOS]\nPATH=" + caminho.toUtf8()
            + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=1\n"
              "TEMPO_ATUALIZACAO_CONSULTA=2\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n"
            + extra;
    }

    // By default only the owner may read the file; the password-list case of `failedStartup`
    // widens that on purpose. A failing `QVERIFY` in here returns from this helper only, and the
    // calling test carries on, already marked as failed.
    static void escrever(const QString& caminho, const QByteArray& conteudo,
        QFileDevice::Permissions permissoes = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        f.setPermissions(permissoes);
    }

    // Builds the environment on the heap, so its address stays the same while it is handed from
    // here to the test and the interceptor refers to it.
    static std::unique_ptr<Ambiente> ambiente(const QByteArray& conteudoIni)
    {
        auto a = std::make_unique<Ambiente>();
        a->opcoes.arquivoConfiguracao = a->pasta.filePath(QStringLiteral("Varquelin.ini"));
        // The test program's own folder, where `libfbclient.so.2` lies. Tests that need a missing
        // library or a password list point this to another folder before they create the window.
        a->opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
        a->opcoes.pastaTrace = a->pasta.path();
        // With 20 ms to a second, a page interval of 1 lasts 20 ms and a refresh interval of 2
        // lasts 40 ms. Tests may change it until they create the window.
        a->opcoes.msPorSegundo = msPorSegundo;
        escrever(a->opcoes.arquivoConfiguracao, conteudoIni);
        return a;
    }

    // Reports go to the list from here on. Tests about the notice itself leave this call out and
    // read `Erros()` or `caixaErros()` instead.
    static void interceptar(TfrmPrincipal& janela, Ambiente& a)
    {
        janela.painel().Erros().setInterceptador([&a](const QString& t, TRelatorErros::Tipo) { a.erros << t; });
    }

    /// Starts the window, shows it and waits for its first refresh: whether that refresh succeeded,
    /// nothing when the start-up failed or no refresh ended in time.
    static std::optional<bool> primeiroRefresh(TfrmPrincipal& janela, Ambiente& a)
    {
        // Comes before `FormCreate`, which already reports the failures of the start-up.
        interceptar(janela, a);
        if (!janela.FormCreate())
            return std::nullopt;
        // The spy is in place before the window is shown and the event loop runs, so the first
        // refresh cannot end unseen.
        QSignalSpy refreshes(&janela.painel(), &TPainel::refreshTerminado);
        janela.show();
        if (!refreshes.wait(10000))
            return std::nullopt;
        // The first argument of the first emission: whether that refresh succeeded. Callers
        // compare with `std::optional<bool>(true)` or `(false)`, which keeps a failed refresh
        // apart from one that never ended.
        return refreshes.first().first().toBool();
    }

    /// The headers of the pages that the rotation and the keys showed, in order. Pages turn here about as fast
    /// as a check looks, so a look at the screen itself could catch the same page every time.
    static std::shared_ptr<QStringList> cabecalhosMostrados(TfrmPrincipal& janela)
    {
        // Shared between the caller and the connected lambda, so the list lives as long as either
        // of them. The window is the connection's context and ends it when it is destroyed.
        auto cabecalhos = std::make_shared<QStringList>();
        QLabel* topo = janela.visaoPagina().pnTopo();
        QObject::connect(
            &janela.painel(), &TPainel::paginaExibida, &janela, [cabecalhos, topo] { *cabecalhos << topo->text(); });
        return cabecalhos;
    }

    // Many expectations rest on this data: the sectors 01-CORTE and 02-COSTURA MÃO, program 1001
    // overdue with 1,500 pairs, and program 1002 due today. A change to the file means a change to
    // those numbers.
    static QString dadosTeste() { return QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql"); }
    static QString muitosSolados()
    {
        return QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/muitos-solados.sql");
    }

    /// Runs statements on the test's database through a connection of this process (the embedded
    /// engine lets no other process in while the window's engine has the file open).
    static void alterar(const TBancoDeTeste& banco, const QStringList& comandos)
    {
        auto db = banco.abrir();
        // All statements share one transaction, so a refresh that reads meanwhile sees either none
        // of the changes or all of them after the commit.
        TTransacaoFb t = db->iniciarEscrita();
        for (const QString& comando : comandos)
            db->executar(t, comando);
        t.commit();
    }

    /// The grid's text of the cell in the row of `prog` under the column titled `titulo`.
    static QString celula(TfrmPrincipal& janela, const QString& prog, const QString& titulo)
    {
        // Finds the column by its title and the row by the text in column 1, where the program
        // number stands (or "TOTAL" in the last row's case). "(none)" means no such cell on
        // screen, which a caller can tell from a cell that is there but empty.
        const QAbstractItemModel* m = janela.visaoPagina().grDados()->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            // A title may be wrapped onto two lines to let a small page grow.
            if (m->headerData(c, Qt::Horizontal).toString().replace(u'\n', u' ') != titulo)
                continue;
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 1).data().toString() == prog)
                    return m->index(r, c).data().toString();
        }
        return QStringLiteral("(none)");
    }

    /// The background colour of the row of `prog` (invalid when the row is not on screen).
    static QColor corDeFundo(TfrmPrincipal& janela, const QString& prog)
    {
        // Looks the row up by column 1, as `celula` does, and reads the colour from the model's
        // background role, not from painted pixels.
        const QAbstractItemModel* m = janela.visaoPagina().grDados()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == prog)
                return m->index(r, 1).data(Qt::BackgroundRole).value<QColor>();
        return {};
    }

    /// A visible label of the window that says something, other than the header band and the status bar.
    static QString mensagemVisivel(TfrmPrincipal& janela)
    {
        // The notices' band under the grid always says the data's time: it is no line in place of the grid.
        for (QLabel* rotulo : janela.visaoPagina().findChildren<QLabel*>())
            if (rotulo->isVisible() && rotulo != janela.visaoPagina().pnTopo() && !rotulo->text().isEmpty()
                && !rotulo->text().startsWith(QStringLiteral("DADOS DE"))
                && rotulo->parentWidget() != janela.visaoPagina().avisos())
                return rotulo->text();
        return {};
    }

    /// Every visible cell's and title's text within its cell, every visible row whole within the grid, and
    /// no scroll bar.
    static void verificarQueTudoCabe(TfrmPrincipal& janela)
    {
        // The checks in here return from this helper only. A caller that goes on afterwards, as
        // the loop over all screenfuls does, has to ask `QTest::currentTestFailed()` itself.
        QTableView* grade = janela.visaoPagina().grDados();
        const QAbstractItemModel* m = grade->model();
        // An empty grid would pass every check of the loops below.
        QVERIFY(m->rowCount() > 0);
        QVERIFY(!grade->horizontalScrollBar()->isVisible());
        QVERIFY(!grade->verticalScrollBar()->isVisible());
        const QFontMetricsF celula(grade->font());
        const QFontMetricsF titulo(grade->horizontalHeader()->font());
        // Counts on both sides of a text, with one pixel more: a text 100 wide with a margin of 4
        // needs a cell of at least 100 + 2 × 4 + 1 = 109.
        const int margem = janela.visaoPagina().delegado()->margem();
        const QRect util = grade->viewport()->rect();
        int largura = 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            const int secao = grade->horizontalHeader()->sectionSize(c);
            largura += secao;
            // A wrapped title carries its line breaks in the header text. Each line must fit the
            // section's width, and all lines together the header's height.
            const QStringList linhas = m->headerData(c, Qt::Horizontal).toString().split(u'\n');
            QVERIFY(linhas.size() * titulo.height() <= grade->horizontalHeader()->height());
            for (const QString& l : linhas)
                QVERIFY2(titulo.horizontalAdvance(l) + 2 * margem + 1 <= secao, qPrintable(l));
            for (int r = 0; r < m->rowCount(); ++r) {
                // `visualRect` is in the viewport's coordinates, as is `util`, so the two can be
                // compared directly.
                const QRect r0 = grade->visualRect(m->index(r, c));
                QVERIFY2(util.contains(r0), qPrintable(QStringLiteral("cell %1,%2 outside the grid").arg(r).arg(c)));
                const QString texto = m->index(r, c).data().toString();
                QVERIFY2(celula.horizontalAdvance(texto) + 2 * margem + 1 <= r0.width(),
                    qPrintable(QStringLiteral("\"%1\" in %2 px").arg(texto).arg(r0.width())));
                QVERIFY(celula.height() <= r0.height());
            }
        }
        // Columns that each hold their text could still run past the right edge together, so their
        // sum is checked too.
        QVERIFY(largura <= util.width());
        QLabel* topo = janela.visaoPagina().pnTopo();
        QVERIFY(QFontMetricsF(topo->font()).horizontalAdvance(topo->text()) <= topo->width());
    }

    /// The window, started on `banco`, at a client area of `tamanho` (the offscreen screen is smaller).
    static std::unique_ptr<TfrmPrincipal> janelaDeTamanho(Ambiente& a, QSize tamanho)
    {
        // Gives null when the start-up fails, with the reason in `a.erros`. The window is not
        // shown yet: callers set their spies first and then call `show()`, so that they catch the
        // first page.
        auto janela = std::make_unique<TfrmPrincipal>(a.opcoes);
        interceptar(*janela, a);
        if (!janela->FormCreate())
            return nullptr;
        // `FormCreate` leaves the window maximized, and that state has to go before a size of the
        // test's own can hold.
        janela->setWindowState(Qt::WindowNoState);
        janela->setGeometry(QRect(QPoint(0, 0), tamanho));
        return janela;
    }

private slots:
    // The expected texts are Brazilian: dates with slashes and a point between thousands, as in
    // "1.500". The locale is therefore set once, before any test creates a window.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    // The window is never shown here, so the checks see the state that `FormCreate` alone leaves:
    // the period in the status bar, and the bare "SETOR" because no page has been shown yet.
    void startupShowsTheReportingWindow()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo()));
        TfrmPrincipal janela(a->opcoes);
        interceptar(janela, *a);
        QVERIFY2(janela.FormCreate(), qPrintable(a->erros.join(u'\n')));
        const TDataHora hoje = TDataHora::deData(QDate::currentDate());
        QCOMPARE(janela.painel().DataReferencia(), hoje);
        const TParametros& p = *janela.painel().Configuracao();
        QCOMPARE(janela.textoStatus()->text(),
            QStringLiteral("Periodo %1 até %2")
                .arg(p.DataInicial(hoje).data().toString(QStringLiteral("dd/MM/yyyy")),
                    p.DataFinal(hoje).data().toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(janela.visaoPagina().pnTopo()->text(), QStringLiteral("SETOR"));
        QVERIFY(janela.isMaximized() || janela.windowState() & Qt::WindowMaximized);
    }

    // One pair of dates under three locales: the order day, month, year stays, and the separator
    // follows the locale.
    void statusTextFormat_data()
    {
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
        // A default-constructed `QLocale` is a copy of the current default, kept so that it can be
        // put back.
        const QLocale antes;
        QLocale::setDefault(local);
        const QString texto
            = TPainel::TextoPeriodo(TDataHora::deData(QDate(2025, 2, 3)), TDataHora::deData(QDate(2025, 2, 7)));
        // Put back before the comparison: a failing `QCOMPARE` returns at once and would leave the
        // other locale to the tests that follow.
        QLocale::setDefault(antes);
        QCOMPARE(texto, esperado);
    }

    void progressPanelPlacement()
    {
        // Right and bottom gaps of 25 and 50 at 1600 × 900: 1600 - 349 - 25 = 1226 and 900 - 284 -
        // 50 = 566. At twice the size below, the gaps double to 50 and 100.
        QCOMPARE(TfrmPrincipal::PosicaoProgresso(QSize(1600, 900), QSize(349, 284)), QPoint(1226, 566));
        // Scaled with the window: 25 and 50 pixels of the design from the corner.
        QCOMPARE(TfrmPrincipal::PosicaoProgresso(QSize(3200, 1800), QSize(698, 568)),
            QPoint(3200 - 698 - 50, 1800 - 568 - 100));
    }

    // `caso` picks what `failedStartup` breaks; `trecho` is a piece of the message that must tell
    // the operator about it.
    void failedStartup_data()
    {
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

    // Starts from a set-up that works and breaks one thing according to `caso`, before the window
    // is created. Whatever the cause, the outcome is the same: `FormCreate` refuses, one error is
    // reported, and the window is left maximized with an empty status text.
    void failedStartup()
    {
        QFETCH(QString, caso);
        QFETCH(QString, trecho);
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(caso == QLatin1String("path") ? caminhoInexistente() : banco.arquivo()));
        // Stays empty in the "biblioteca" case, so a program folder without the client library is
        // all the window gets.
        QTemporaryDir outraPasta;
        if (caso == QLatin1String("sem-ini"))
            QFile::remove(a->opcoes.arquivoConfiguracao);
        if (caso == QLatin1String("biblioteca"))
            a->opcoes.pastaPrograma = outraPasta.path();
        // The length is given because the bytes contain zeros: without it the array would end at
        // the first one, after 8 of the 16.
        if (caso == QLatin1String("ini-binario"))
            escrever(a->opcoes.arquivoConfiguracao, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        // Unlike the "path" case the file exists and can be read, but its content is plain text,
        // so it is the opening as a database that fails.
        if (caso == QLatin1String("nao-banco")) {
            escrever(a->pasta.filePath(QStringLiteral("texto.fdb")), "isto nao e um banco de dados\n");
            escrever(a->opcoes.arquivoConfiguracao, ini(a->pasta.filePath(QStringLiteral("texto.fdb"))));
        }
        // The database is sound and opens; the failure comes only when the start-up reads a table
        // that is gone.
        if (caso == QLatin1String("sem-config"))
            banco.executar(QStringLiteral("DROP TABLE CONFIG;"));
        // `CHAVE=1` makes the start-up look for entry 1 in the password list of the program
        // folder. The list exists and has that entry, but others may read it, and that alone must
        // stop the start-up.
        if (caso == QLatin1String("senhas")) {
            a->opcoes.pastaPrograma = outraPasta.path();
            escrever(a->opcoes.arquivoConfiguracao, ini(banco.arquivo(), "[BANCO_DADOS]\nCHAVE=1\n"));
            escrever(outraPasta.filePath(QStringLiteral("Varquelin.senhas")), "1=segredo\n",
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        }
        TfrmPrincipal janela(a->opcoes);
        interceptar(janela, *a);
        QVERIFY(!janela.FormCreate());
        QVERIFY(!janela.painel().iniciado());
        // Exactly one: a failure must not be reported again by the steps that it cuts short.
        QCOMPARE(a->erros.size(), 1);
        QVERIFY2(a->erros.first().contains(trecho), qPrintable(a->erros.first()));
        // The error may name the list but must not quote the password in it. The check holds
        // trivially in the cases that write no list.
        QVERIFY(!a->erros.first().contains(QStringLiteral("segredo")));
        QCOMPARE(janela.visaoPagina().pnTopo()->text(), QStringLiteral("SETOR"));
        QCOMPARE(janela.textoStatus()->text(), QString());
        QVERIFY(janela.windowState() & Qt::WindowMaximized);
    }

    // The file is corrected while the window runs, and nobody calls `FormCreate` again: success
    // afterwards proves that the retry also reads the settings anew.
    void failedStartupIsRetriedUntilItSucceeds()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(caminhoInexistente(), "TEMPO_ATUALIZACAO_CONSULTA=1\n"));
        TfrmPrincipal janela(a->opcoes);
        interceptar(janela, *a);
        // Connected before the start-up, so the list holds the very first page, which has to be
        // the first sector's.
        const auto mostrados = cabecalhosMostrados(janela);
        QVERIFY(!janela.FormCreate());
        janela.show();
        // The refresh timer tries the start-up again, settings included.
        QTRY_VERIFY(a->erros.size() >= 2);
        QVERIFY(!janela.painel().iniciado());
        escrever(a->opcoes.arquivoConfiguracao, ini(banco.arquivo()));
        QTRY_VERIFY_WITH_TIMEOUT(janela.painel().iniciado(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!mostrados->isEmpty(), 10000);
        QVERIFY2(mostrados->first().startsWith(QStringLiteral("SETOR: 01-CORTE")), qPrintable(mostrados->first()));
    }

    // The normal run from start to rotation: both sectors load, the progress panel goes away, and
    // the pages turn in order.
    void refreshTurnsThroughTheSectors()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo()));
        TfrmPrincipal janela(a->opcoes);
        const auto mostrados = cabecalhosMostrados(janela);
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(true));
        QVERIFY(!janela.pnProgresso()->isVisible());
        QVERIFY(janela.painel().ultimaAtualizacao().isValid());
        QCOMPARE(janela.painel().cdsProducao().setores().size(), size_t(2));
        QTRY_VERIFY_WITH_TIMEOUT(mostrados->size() >= 3, 5000);
        // The third header is the first again: after the last sector the rotation starts over.
        // Only the first three are compared, as more may have come in by now.
        QCOMPARE(mostrados->mid(0, 3),
            QStringList({ QStringLiteral("SETOR: 01-CORTE"), QStringLiteral("SETOR: 02-COSTURA MÃO"),
                QStringLiteral("SETOR: 01-CORTE") }));
        QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
        // The refresh leaves the query it ran under `pastaTrace`, which `ambiente` set to the
        // temporary folder.
        QVERIFY(QFile::exists(a->pasta.filePath(QStringLiteral("SQL/sqlConsulta.sql"))));
    }

    // Follows one pause from the key that starts it to its end by timeout, then a second one that
    // Home ends. The steps build on each other, as each starts from the page the one before left
    // on screen.
    void keysHoldTheRotationUntilItComesBackByItself()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        // A page a second and a pause of one minute, both at 20 ms a second.
        auto a = ambiente(ini(banco.arquivo(), "MINUTOS_PAUSA=1\n"));
        TfrmPrincipal janela(a->opcoes);
        const auto mostrados = cabecalhosMostrados(janela);
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(true));
        QLabel* topo = janela.visaoPagina().pnTopo();
        QTRY_VERIFY_WITH_TIMEOUT(!mostrados->isEmpty(), 5000);

        // The grid shows the page; the key still reaches the core. Two sectors: Down from either is the other.
        const QString corte = QStringLiteral("SETOR: 01-CORTE");
        const QString costura = QStringLiteral("SETOR: 02-COSTURA MÃO");
        // The rotation may show either sector at this moment, so the expected page is worked out
        // from the one on screen just before the key.
        const QString seguinte = topo->text() == corte ? costura : corte;
        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Down);
        QVERIFY(janela.painel().pausado());
        QCOMPARE(topo->text(), seguinte);
        QVERIFY(janela.visaoPagina().pausado());
        QVERIFY(janela.textoPausa()->isVisible());
        QVERIFY2(janela.textoPausa()->text().startsWith(QStringLiteral("Pausado: a rotação volta sozinha às")),
            qPrintable(janela.textoPausa()->text()));
        // Held: a dozen page intervals go by on the same page.
        QTest::qWait(240);
        QCOMPARE(topo->text(), seguinte);

        // Digits and Enter jump to a sector by its code, and hold there.
        QTest::keyClick(&janela, Qt::Key_0);
        // One digit comes from the main keys and the other from the keypad: both kinds must add to
        // the same code.
        QTest::keyClick(&janela, Qt::Key_1, Qt::KeypadModifier);
        QTest::keyClick(&janela, Qt::Key_Return);
        QCOMPARE(topo->text(), corte);
        QVERIFY(janela.painel().pausado());

        // A minute (1.2 s here) after the last key the rotation comes back from the held page, and the mark
        // and text go.
        const qsizetype retido = mostrados->size();
        QTRY_VERIFY_WITH_TIMEOUT(!janela.painel().pausado(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!janela.textoPausa()->isVisible(), 1000);
        QVERIFY(!janela.visaoPagina().pausado());
        QTRY_VERIFY_WITH_TIMEOUT(mostrados->size() > retido, 5000);
        QCOMPARE(mostrados->at(retido), costura);

        // Space holds, Home releases at once.
        QTest::keyClick(janela.barraStatus(), Qt::Key_Space);
        QVERIFY(janela.visaoPagina().pausado());
        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Home);
        QVERIFY(!janela.painel().pausado());
        QVERIFY(!janela.visaoPagina().pausado());
        QVERIFY(janela.textoPausa()->isHidden());
        QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
    }

    /// Enter closes the error shown in the notices' band first; the next Enter acknowledges the sector over its
    /// limit: 01 has 1,500 overdue pairs, over its 1,000; 02 has none.
    void enterClosesTheErrorThenAcknowledgesTheAndon()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        // A value that is no limit: its warning opens the error box at start-up.
        auto a = ambiente(ini(banco.arquivo(), "[LIMITES]\n*=1000\n02=nenhum\n"));
        TfrmPrincipal janela(a->opcoes);
        QVERIFY(janela.FormCreate());
        QSignalSpy refreshes(&janela.painel(), &TPainel::refreshTerminado);
        janela.show();
        QVERIFY(refreshes.wait(10000));
        // `excedidos` counts the sectors over their limit and `pendentes` those of them not yet
        // acknowledged. An acknowledgement lowers only the second, as the checks further down
        // show.
        QCOMPARE(janela.painel().andon()->excedidos(), 1);
        QCOMPARE(janela.painel().andon()->pendentes(), 1);
        QVERIFY(janela.caixaErros().exibindo());
        QVERIFY(janela.caixaErros().texto().contains(QStringLiteral("02=nenhum")));

        // The band of sector 01 shows the mark whenever its page comes round; 02's never does.
        QLabel* marca = janela.visaoPagina().marcaAndon();
        QLabel* topo = janela.visaoPagina().pnTopo();
        // Header and mark are tested in one condition because the pages keep turning: in two
        // separate waits they could come from different pages.
        QTRY_VERIFY(topo->text().contains(QStringLiteral("01-")) && marca->isVisible());
        QCOMPARE(marca->text(), QStringLiteral("ACIMA DO LIMITE (1.000)"));
        QTRY_VERIFY(topo->text().contains(QStringLiteral("02-")));
        // Nothing runs the event loop after the wait above has ended, so this still looks at
        // sector 02's page.
        QVERIFY(!marca->isVisible());

        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Return);
        QTRY_VERIFY(!janela.caixaErros().exibindo());
        // The first Enter was used up by the error; the sector is still waiting to be
        // acknowledged.
        QCOMPARE(janela.painel().andon()->pendentes(), 1);

        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Return);
        QCOMPARE(janela.painel().andon()->pendentes(), 0);
        QCOMPARE(janela.painel().andon()->excedidos(), 1);
        // Enter jumps nowhere and holds nothing: the rotation goes on.
        QVERIFY(!janela.painel().pausado());
        QTRY_VERIFY(topo->text().contains(QStringLiteral("01-")) && marca->isVisible());
        QCOMPARE(marca->text(), QStringLiteral("ACIMA DO LIMITE (1.000) · VISTO"));
        // The acknowledgement outlives a refresh while the sector stays over.
        QVERIFY(refreshes.wait(10000));
        QCOMPARE(janela.painel().andon()->pendentes(), 0);
    }

    // An empty service type lets the start-up pass and is refused only when the refresh checks its
    // filters. There is then no data and no progress panel, but the refresh timer goes on and will
    // try again.
    void refusedFiltersWarnAndStartNoRun()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo()).replace("TIPO_SERVICO=P", "TIPO_SERVICO="));
        TfrmPrincipal janela(a->opcoes);
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(false));
        QCOMPARE(a->erros, QStringList { QStringLiteral("O campo Tipo de Serviço deve ser preenchido!") });
        QVERIFY(janela.painel().cdsProducao().vazia());
        QVERIFY(!janela.pnProgresso()->isVisible());
        QVERIFY(janela.painel().tmConsultaDados().ativo());
    }

    void schemaWithoutProcedureFailsTheRefreshClearly()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        // The start-up does not use this procedure: the expected `false` below, as opposed to no
        // value, shows that `FormCreate` passed and the refresh failed.
        banco.executar(QStringLiteral("DROP PROCEDURE CONSUMO_MPRIMA_WHERE;"));
        auto a = ambiente(ini(banco.arquivo()));
        TfrmPrincipal janela(a->opcoes);
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(false));
        QCOMPARE(a->erros.size(), 1);
        QVERIFY2(a->erros.first().contains(QStringLiteral("CONSUMO_MPRIMA_WHERE")), qPrintable(a->erros.first()));
        QVERIFY2(a->erros.first().contains(QStringLiteral("não tem uma tabela, coluna ou procedimento")),
            qPrintable(a->erros.first()));
        QVERIFY(!janela.pnProgresso()->isVisible());
        // A failed refresh must leave its timer running, or the panel would not recover once the
        // database is repaired.
        QVERIFY(janela.painel().tmConsultaDados().ativo());
    }

    // A warning about the settings is still true after the data has loaded, so a refresh that
    // succeeds must not clear it as it would an outage.
    void settingsWarningStaysAcrossGoodRefreshes()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo(), "[BANCO_DADOS]\nCHAVE=um\n")
                              .replace("TEMPO_ATUALIZACAO_CONSULTA=2", "TEMPO_ATUALIZACAO_CONSULTA=1"));
        TfrmPrincipal janela(a->opcoes);
        QVERIFY(janela.FormCreate());
        QVERIFY(janela.painel().Erros().exibindo());
        const QString aviso = janela.painel().Erros().textoAtual();
        QVERIFY2(aviso.contains(QStringLiteral("CHAVE=um")), qPrintable(aviso));
        QSignalSpy refreshes(&janela.painel(), &TPainel::refreshTerminado);
        janela.show();
        QTRY_VERIFY_WITH_TIMEOUT(refreshes.size() >= 2, 10000);
        QVERIFY(refreshes.at(0).first().toBool() && refreshes.at(1).first().toBool());
        QVERIFY(janela.painel().Erros().exibindo());
        QCOMPARE(janela.painel().Erros().textoAtual(), aviso);
        // Still 1 after two refreshes: the warning stayed on screen and was not reported anew each
        // time.
        QCOMPARE(janela.painel().Erros().repeticoes(), 1);
    }

    // `de` and `para` are the text to replace in the settings and its replacement. `volta` tells
    // whether the notice must be back after it was closed: a value the program could replace by
    // another is mentioned once, while filters it refuses stop every refresh.
    void dismissedWarningStaysAwayWhileRefusalsReturn_data()
    {
        QTest::addColumn<QByteArray>("de");
        QTest::addColumn<QByteArray>("para");
        QTest::addColumn<QString>("trecho");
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

    // Closes the notice with a key and lets several refreshes go by. No interceptor is set,
    // because what counts is what the operator sees.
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
        // The real notice, closed with Enter as the operator would.
        TfrmPrincipal janela(a->opcoes);
        QVERIFY(janela.FormCreate());
        QSignalSpy refreshes(&janela.painel(), &TPainel::refreshTerminado);
        janela.show();
        // Both are needed: the warnings about values are there from the start-up, while the
        // refused filters are reported by the first refresh.
        QTRY_VERIFY_WITH_TIMEOUT(!refreshes.isEmpty() && janela.painel().Erros().exibindo(), 10000);
        QVERIFY2(
            janela.painel().Erros().textoAtual().contains(trecho), qPrintable(janela.painel().Erros().textoAtual()));
        QVERIFY(janela.caixaErros().exibindo());
        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Return);
        QVERIFY(!janela.painel().Erros().exibindo());
        QVERIFY(!janela.caixaErros().exibindo());

        const qsizetype vistos = refreshes.size();
        // Three more refreshes since the notice was closed give a warning that wrongly returns the
        // time to do so.
        QTRY_VERIFY_WITH_TIMEOUT(refreshes.size() >= vistos + 3, 10000);
        QCOMPARE(janela.painel().Erros().exibindo(), volta);
        if (volta)
            QVERIFY2(janela.painel().Erros().textoAtual().contains(trecho),
                qPrintable(janela.painel().Erros().textoAtual()));
    }

    void hundredsOfRefreshesThenCloseInTheMiddleOfARun()
    {
        // The thread boundary under load: refreshes back to back with the pages turning between them,
        // then the window closed and destroyed while a run is under way.
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo()).replace("TEMPO_ATUALIZACAO_CONSULTA=2", "TEMPO_ATUALIZACAO_CONSULTA=1"));
        // Two milliseconds to a second bring the refresh and page intervals down to 2 ms, so the
        // timers hardly leave a gap between runs.
        a->opcoes.msPorSegundo = 2;
        auto janela = std::make_unique<TfrmPrincipal>(a->opcoes);
        interceptar(*janela, *a);
        QVERIFY(janela->FormCreate());
        int bons = 0;
        int paginas = 0;
        // Plain counters in place of a spy, which would store the arguments of every emission over
        // hundreds of refreshes.
        connect(&janela->painel(), &TPainel::refreshTerminado, this, [&](bool ok) { bons += ok ? 1 : 0; });
        connect(&janela->painel(), &TPainel::paginaExibida, this, [&] { ++paginas; });
        janela->show();
        QTRY_VERIFY_WITH_TIMEOUT(bons >= 300, 300000);
        QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
        // At least one page per good refresh on average: the refreshes must not keep the rotation
        // from getting its turn.
        QVERIFY(paginas >= bons);
        // Closing between two runs would prove nothing, so the test waits until one is under way.
        QTRY_VERIFY_WITH_TIMEOUT(janela->painel().refreshEmCurso(), 10000);
        QElapsedTimer relogio;
        relogio.start();
        janela->close();
        // The destruction is part of the measured time: ending the run in progress must not hold
        // the window up for 5 seconds.
        janela.reset();
        QVERIFY(relogio.elapsed() < 5000);
    }

    void reloadShowsTheNewNumbersAtOnce()
    {
        // TEMPO_ATUALIZACAO=0: the first page stays for good, and only a reload can bring new numbers.
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo()).replace("TEMPO_ATUALIZACAO=1\n", "TEMPO_ATUALIZACAO=0\n"));
        TfrmPrincipal janela(a->opcoes);
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(true));
        QTRY_COMPARE_WITH_TIMEOUT(
            celula(janela, QStringLiteral("1001"), QStringLiteral("PVC PRETO")), QStringLiteral("1.500"), 5000);
        // Created before the change to the data, so a refresh counted here ended after the first
        // page was read.
        QSignalSpy refreshes(&janela.painel(), &TPainel::refreshTerminado);
        alterar(banco,
            { QStringLiteral(
                "UPDATE ITENSPVGRADE SET QTPED_IT = 700 WHERE PEDIDO_IT = 1 AND ITEM_IT = 1 AND TAMANHO_IT = 37") });
        // The cell must fall from 1.500 to 1.000 by the refresh alone, since the rotation is off
        // and will not draw the page again.
        QTRY_COMPARE_WITH_TIMEOUT(
            celula(janela, QStringLiteral("1001"), QStringLiteral("PVC PRETO")), QStringLiteral("1.000"), 10000);
        QVERIFY(refreshes.size() >= 1);
        QCOMPARE(janela.visaoPagina().pnTopo()->text(), QStringLiteral("SETOR: 01-CORTE"));
        QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
    }

    void serverDayMovesOnWithoutARefresh()
    {
        // TEMPO_ATUALIZACAO_CONSULTA=0: only the refresh at start-up. Program 1002 is due today (yellow)
        // and 1001 was due yesterday (overdue, in the TOTAL row).
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo())
                              .replace("TEMPO_ATUALIZACAO=1\n", "TEMPO_ATUALIZACAO=0\n")
                              .replace("TEMPO_ATUALIZACAO_CONSULTA=2\n", "TEMPO_ATUALIZACAO_CONSULTA=0\n"));
        TfrmPrincipal janela(a->opcoes);
        QElapsedTimer relogio;
        relogio.start();
        qint64 adiantamento = 0;
        // Set before the start-up, so that the window measures from this clock from the beginning.
        // `adiantamento` is captured by reference: assigning to it later moves the clock forward
        // at once.
        janela.painel().definirRelogio([&] { return relogio.elapsed() + adiantamento; });
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(true));
        QTRY_COMPARE_WITH_TIMEOUT(
            celula(janela, QStringLiteral("TOTAL"), QStringLiteral("TOT. PEND")), QStringLiteral("1.500"), 5000);
        QCOMPARE(corDeFundo(janela, QStringLiteral("1002")), TAparencia::amarelo);
        QCOMPARE(corDeFundo(janela, QStringLiteral("1001")), TAparencia::vermelho);
        // Kept before the jump, as the checks below compare the new reference day with this one.
        const TDataHora hoje = janela.painel().DataReferencia();

        // A day later on the monotonic clock, no refresh: the page is built again with the new day.
        adiantamento = TDataHora::msPorDia;
        // Program 1002 was due on the old day and is now overdue: its 40 pairs join the 1,500 of
        // program 1001 in the TOTAL row, and its colour turns from yellow to red.
        QTRY_COMPARE_WITH_TIMEOUT(
            celula(janela, QStringLiteral("TOTAL"), QStringLiteral("TOT. PEND")), QStringLiteral("1.540"), 5000);
        QCOMPARE(corDeFundo(janela, QStringLiteral("1002")), TAparencia::vermelho);
        QCOMPARE(janela.painel().DataReferencia(), hoje.somarDias(1));
        QCOMPARE(janela.painel().cdsProducao().DataReferencia(), hoje.somarDias(1));
        // The TOTAL row shows the day before the reference day, which after the jump is the day
        // the test began with.
        QCOMPARE(celula(janela, QStringLiteral("TOTAL"), QStringLiteral("DATA")),
            QLocale().toString(hoje.data(), QLocale::ShortFormat));
    }

    // The message names the sectors only when the settings restrict them. `setores` goes in as the
    // `extra` of `ini`, so it becomes one more [CONFIG] key.
    void nothingPendingSaysSo_data()
    {
        QTest::addColumn<QByteArray>("setores");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("all sectors") << QByteArray() << "Nenhuma produção pendente no período.";
        QTest::newRow("a sector list") << QByteArray("SETORES=01,02\n")
                                       << "Nenhuma produção pendente no período para os setores 01,02.";
    }

    void nothingPendingSaysSo()
    {
        QFETCH(QByteArray, setores);
        QFETCH(QString, mensagem);
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo(), setores));
        TfrmPrincipal janela(a->opcoes);
        QCOMPARE(primeiroRefresh(janela, *a), std::optional<bool>(true));
        // A page must be on screen first, so that the message seen later is due to the deletion
        // and not to a slow start.
        QTRY_VERIFY_WITH_TIMEOUT(janela.visaoPagina().pnTopo()->text().startsWith(QStringLiteral("SETOR: 0")), 5000);
        QCOMPARE(mensagemVisivel(janela), QString());
        alterar(banco, { QStringLiteral("DELETE FROM PRODUCAO_SETOR_PREV") });
        QTRY_COMPARE_WITH_TIMEOUT(mensagemVisivel(janela), mensagem, 10000);
        QCOMPARE(janela.visaoPagina().pnTopo()->text(), QStringLiteral("SETOR"));
        QVERIFY(!janela.visaoPagina().grDados()->isVisible());
        // Work again: the pages come back.
        alterar(banco,
            { QStringLiteral("INSERT INTO PRODUCAO_SETOR_PREV (PROG_PS, SETOR_PS, DTSAIDA_PS) "
                             "VALUES ('1003', '02', DATEADD(2 DAY TO CURRENT_DATE))") });
        // The new row is due in two days, within the five that the settings look ahead, and
        // belongs to sector 02 only, so that sector's page is the one to come back.
        QTRY_COMPARE_WITH_TIMEOUT(
            janela.visaoPagina().pnTopo()->text(), QStringLiteral("SETOR: 02-COSTURA MÃO"), 10000);
        QCOMPARE(mensagemVisivel(janela), QString());
        QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
    }

    void everyCellFitsAndNoScrollBar_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("1600x900") << QSize(1600, 900);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }

    // Takes one full round of the rotation and checks the fit on each screenful, with data that
    // has many soles and so many columns.
    void everyCellFitsAndNoScrollBar()
    {
        QFETCH(QSize, tamanho);
        TBancoDeTeste banco({}, { muitosSolados() });
        auto a = ambiente(ini(banco.arquivo()));
        a->opcoes.msPorSegundo = 5;
        auto janela = janelaDeTamanho(*a, tamanho);
        QVERIFY2(janela, qPrintable(a->erros.join(u'\n')));
        // If the size were not applied, the checks below would pass or fail for another size than
        // the row's name says.
        QCOMPARE(janela->size(), tamanho);
        QSignalSpy paginas(&janela->painel(), &TPainel::paginaExibida);
        janela->show();
        // Every screenful of both sectors, once round.
        QStringList vistos;
        // Ends when a header comes round again. The limit of 40 keeps a rotation that never
        // repeats from running without end.
        while (vistos.size() < 40) {
            QVERIFY(paginas.wait(10000));
            const QString topo = janela->visaoPagina().pnTopo()->text();
            if (vistos.contains(topo))
                break;
            vistos << topo;
            verificarQueTudoCabe(*janela);
            // The failure happened inside the helper, which returned only to here; the test has to
            // stop by itself and says on which page it was.
            if (QTest::currentTestFailed()) {
                qWarning("on %s", qPrintable(topo));
                return;
            }
        }
        // More than two headers for two sectors: at least one of them was spread over several
        // screenfuls, which is the case this data is there for.
        QVERIFY2(vistos.size() > 2, qPrintable(vistos.join(u',')));
        QVERIFY2(vistos.contains(QStringLiteral("SETOR: 01-CORTE")), qPrintable(vistos.join(u',')));
        QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
    }

    void pictureShiftsWithinTheClientArea_data()
    {
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("small sector grown to fill, 1366x768") << dadosTeste() << QSize(1366, 768);
        QTest::newRow("small sector grown to fill, 1920x1080") << dadosTeste() << QSize(1920, 1080);
        QTest::newRow("full sectors, 1600x900") << muitosSolados() << QSize(1600, 900);
    }

    /// At every step of the burn-in path the picture stands at its home moved by that step, and no cell of
    /// the grid, nor the band, nor the status bar, leaves the client area.
    void pictureShiftsWithinTheClientArea()
    {
        QFETCH(QString, dados);
        QFETCH(QSize, tamanho);
        TBancoDeTeste banco({}, { dados });
        // One minute of 5 ms seconds: a step every 300 ms.
        auto a = ambiente(ini(banco.arquivo(), "MINUTOS_DESLOCAMENTO=1\n")
                              .replace("TEMPO_ATUALIZACAO=1\n", "TEMPO_ATUALIZACAO=3600\n"));
        a->opcoes.msPorSegundo = 5;
        auto janela = janelaDeTamanho(*a, tamanho);
        QVERIFY2(janela, qPrintable(a->erros.join(u'\n')));
        QSignalSpy paginas(&janela->painel(), &TPainel::paginaExibida);
        janela->show();
        QVERIFY(paginas.wait(10000));
        const QRect casa = MedirJanela(tamanho).Quadro;
        // The first step has to come from the window's own timer; the loop below then makes the
        // others by calling `avancarDeslocamento` itself.
        QTRY_VERIFY_WITH_TIMEOUT(janela->passoDeslocamento() > 0, 5000);
        QCOMPARE(janela->quadro()->geometry(), casa.translated(DeslocamentoNoPasso(janela->passoDeslocamento())));

        QTableView* grade = janela->visaoPagina().grDados();
        const QAbstractItemModel* m = grade->model();
        QVERIFY(m->rowCount() > 0);
        const QRect cliente = janela->rect();
        // Turns a rectangle in a widget's own coordinates into the window's, so that band, status
        // bar and cells can all be held against the same client area.
        auto naJanela = [&janela](QWidget* w, QRect r) { return QRect(w->mapTo(janela.get(), r.topLeft()), r.size()); };
        std::set<std::pair<int, int>> posicoes;
        // As many steps as the path has, from wherever the timer left it: that covers each step
        // once. Nothing in the loop runs the event loop, so the timer adds none in between.
        for (int k = 0; k < PassosDeslocamento(); ++k) {
            janela->avancarDeslocamento();
            const QRect quadro = janela->quadro()->geometry();
            QCOMPARE(quadro, casa.translated(DeslocamentoNoPasso(janela->passoDeslocamento())));
            posicoes.insert({ quadro.x(), quadro.y() });
            QVERIFY(cliente.contains(naJanela(janela->visaoPagina().faixa(), janela->visaoPagina().faixa()->rect())));
            QVERIFY(cliente.contains(naJanela(janela->barraStatus(), janela->barraStatus()->rect())));
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QRect celula = naJanela(grade->viewport(), grade->visualRect(m->index(r, c)));
                    QVERIFY2(cliente.contains(celula),
                        qPrintable(QStringLiteral("step %1: cell %2,%3 at %4,%5 %6x%7")
                                       .arg(janela->passoDeslocamento())
                                       .arg(r)
                                       .arg(c)
                                       .arg(celula.x())
                                       .arg(celula.y())
                                       .arg(celula.width())
                                       .arg(celula.height())));
                }
        }
        // As many different places as steps: no place comes up twice in a round, which spreads the
        // picture evenly over the path.
        QCOMPARE(int(posicoes.size()), PassosDeslocamento());
        // The shift moves the frame as a whole, so the layout within it must still fit after a
        // full round.
        verificarQueTudoCabe(*janela);
        QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
    }

    void shiftTurnedOffStaysHome()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        auto a = ambiente(ini(banco.arquivo(), "MINUTOS_DESLOCAMENTO=0\n"));
        a->opcoes.msPorSegundo = 5;
        auto janela = janelaDeTamanho(*a, QSize(1600, 900));
        QVERIFY(janela);
        QSignalSpy paginas(&janela->painel(), &TPainel::paginaExibida);
        janela->show();
        // Seconds of 5 ms: the default of 10 minutes would step after 3 s, so the wait goes past that (a wait
        // for what must not happen has no condition to end it early).
        QTest::qWait(10 * 60 * 5 + 500);
        // Shows that the shortened clock was really running during the wait; a window that stood
        // still would also have stayed at step 0.
        QVERIFY(paginas.size() >= 100);
        QCOMPARE(janela->passoDeslocamento(), 0LL);
        QCOMPARE(janela->quadro()->geometry(), MedirJanela(QSize(1600, 900)).Quadro);
    }

    void resizeBetweenTwoTicksLaysTheScreenOut()
    {
        TBancoDeTeste banco({}, { muitosSolados() });
        // At 20 ms to a second this turns the page after 72 s, so the new layout cannot come from
        // a page change.
        auto a = ambiente(ini(banco.arquivo()).replace("TEMPO_ATUALIZACAO=1\n", "TEMPO_ATUALIZACAO=3600\n"));
        auto janela = janelaDeTamanho(*a, QSize(1600, 900));
        QVERIFY(janela);
        QSignalSpy paginas(&janela->painel(), &TPainel::paginaExibida);
        janela->show();
        QVERIFY(paginas.wait(10000));
        QLabel* topo = janela->visaoPagina().pnTopo();
        QCOMPARE(topo->text(), QStringLiteral("SETOR: 01-CORTE"));
        QTableView* grade = janela->visaoPagina().grDados();
        const int fontePequena = grade->font().pixelSize();

        janela->resize(3840, 2160);
        // The expected layout is computed from the page the view shows, with the same function and
        // the new size, so the test needs no pixel numbers.
        const TDisposicaoPagina esperada = DisporPagina(janela->visaoPagina().modelo()->pagina(), QSize(3840, 2160));
        // Only this first check waits. Once the cells have their new font the layout has been
        // applied, and the rest is read directly.
        QTRY_COMPARE_WITH_TIMEOUT(grade->font().pixelSize(), esperada.Grade.PixelsFonteCelula, 5000);
        QVERIFY(grade->font().pixelSize() > fontePequena);
        QCOMPARE(grade->verticalHeader()->defaultSectionSize(), esperada.Grade.AlturaLinha);
        QCOMPARE(grade->columnWidth(0), esperada.Larguras[0]);
        QCOMPARE(topo->text(), QStringLiteral("SETOR: 01-CORTE"));
        QCOMPARE(janela->visaoPagina().pnTopo()->font().pixelSize(), MedirJanela(QSize(3840, 2160)).PixelsFonteFaixa);
        QCOMPARE(janela->barraStatus()->height(), MedirJanela(QSize(3840, 2160)).AlturaStatus);
        QCOMPARE(paginas.size(), 1); // laid out again without a tick
        verificarQueTudoCabe(*janela);
    }

    // `CHAVE` picks the entry of the password list: 2 holds the server's password, 1 another one,
    // and with -1 none is sent.
    void passwordChosenByChaveOverTheNetwork_data()
    {
        QTest::addColumn<int>("chave");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("right entry") << 2 << true;
        QTest::newRow("wrong entry") << 1 << false;
        QTest::newRow("no password") << -1 << false;
    }

    void passwordChosenByChaveOverTheNetwork()
    {
        QFETCH(int, chave);
        QFETCH(bool, aceita);
        const QString servidor = ServidorDeTeste::endereco();
        // The embedded engine used elsewhere cannot show a refused password, so without a server
        // the test is skipped, not failed.
        if (servidor.isEmpty())
            QSKIP("no test server (./test starts one)");
        const QByteArray senha = ServidorDeTeste::senha();
        QVERIFY(!senha.isEmpty());

        // The key is part of the file name, so each row of the table creates a database of its
        // own.
        const QString banco = ServidorDeTeste::caminhoNoServidor(QStringLiteral("janela-%1.fdb").arg(chave));
        const QString erro = ServidorDeTeste::criarBanco(banco, dadosTeste());
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        auto a = ambiente(ini(servidor + u':' + banco, "[BANCO_DADOS]\nCHAVE=" + QByteArray::number(chave) + "\n"));
        QTemporaryDir programa;
        // The list is read from the program folder, so the test uses a folder of its own. The
        // client library is looked for there as well, hence the link to it.
        a->opcoes.pastaPrograma = programa.path();
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libfbclient.so.2"),
            programa.filePath(QStringLiteral("libfbclient.so.2")));
        // Written with the owner-only default of `escrever`; a list that others may read would be
        // refused before any password was tried.
        escrever(programa.filePath(QStringLiteral("Varquelin.senhas")), "1=nao-e-esta\n2=" + senha + "\n");

        TfrmPrincipal janela(a->opcoes);
        interceptar(janela, *a);
        QCOMPARE(janela.FormCreate(), aceita);
        if (aceita) {
            QVERIFY(a->erros.isEmpty());
            QCOMPARE(janela.painel().DataReferencia().data(), QDate::currentDate());
        } else {
            QCOMPARE(a->erros.size(), 1);
            // Looks for one word in any case, as this part of the message is the server's own
            // English text. The next check makes sure that the password itself is not quoted.
            QVERIFY2(a->erros.first().contains(QStringLiteral("password"), Qt::CaseInsensitive),
                qPrintable(a->erros.first()));
            QVERIFY(!a->erros.first().contains(QString::fromUtf8(senha)));
        }
    }

private:
    // The folder does not exist either, so the file cannot be created by an attempt to open it.
    // `failedStartup` expects the file's name in the error.
    static QString caminhoInexistente() { return QStringLiteral("/nao-existe/nao-existe.fdb"); }
};

QTEST_MAIN(tst_TfrmPrincipal)
#include "tst_TfrmPrincipal.moc"
