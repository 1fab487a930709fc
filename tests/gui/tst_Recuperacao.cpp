#include "TBancoDeTeste.h"
#include "core/TErro.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "dashboard/TTemporizador.h"
#include "engine/TParametrosConexao.h"
#include "firebird/TConexaoFb.h"
#include "gui/TCaixaErros.h"
#include "gui/TFaixaAvisos.h"
#include "gui/TVisaoPagina.h"
#include "gui/TfrmPrincipal.h"
#include "pages/TAparencia.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <stop_token>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

/// The dashboard against a Firebird server of its own that the test stops, kills, freezes and
/// starts again: a start-up without a server, a restart between refreshes, a long outage, and a
/// window closed while the server hangs in the middle of a refresh.
class tst_Recuperacao : public QObject
{
    Q_OBJECT

    struct Ambiente
    {
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        QStringList erros;
    };

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startupWithoutServerShowsTheFirstPageOnceItIsUp();
    void restartedServerCostsAtMostOneRefresh();
    void longOutageTurnsTheBandAmberWhileThePageTurns();
    void outageNoticesHideNoNumber();
    void closeWhileTheServerHangsReturnsInTime_data();
    void closeWhileTheServerHangsReturnsInTime();

private:
    QString servidor(const QStringList& argumentos) const;
    QProcessEnvironment ambienteServidor() const;
    void iniciarServidorAoFundo();
    bool servidorIniciado();
    qint64 pidServidor() const;
    bool sinalizar(int sinal) const;
    std::unique_ptr<Ambiente> ambiente(int msPorSegundo, const QByteArray& config) const;
    static void interceptar(TfrmPrincipal& janela, Ambiente& a);
    static bool mostraSetor(const TfrmPrincipal& janela);
    static bool acabou(qint64 pid);
    int anexosDestePrograma() const;

    std::unique_ptr<QTemporaryDir> m_estado;
    int m_porta = 0;
    QString m_banco;
    QString m_senha;
    QTemporaryDir m_programa;
    std::unique_ptr<QProcess> m_inicio;
};

QProcessEnvironment tst_Recuperacao::ambienteServidor() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARQUELIN_TEST_SERVER_DIR"), m_estado->path());
    env.insert(QStringLiteral("VARQUELIN_TEST_SERVER_PORT"), QString::number(m_porta));
    return env;
}

/// Runs scripts/test-server.sh on this test's own state folder and port (the shared server that
/// ./test starts is neither used nor touched). Blocks the event loop: only for set-up and clean-up.
QString tst_Recuperacao::servidor(const QStringList& argumentos) const
{
    QProcess p;
    p.setProcessEnvironment(ambienteServidor());
    p.start(QStringLiteral("bash"),
        QStringList { TBancoDeTeste::pastaFontes() + QStringLiteral("/scripts/test-server.sh") } + argumentos);
    p.waitForFinished(120'000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("test-server.sh %s: %s", qPrintable(argumentos.join(u' ')), p.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// Starts the server while the event loop keeps running, so the window's timers go on meanwhile.
void tst_Recuperacao::iniciarServidorAoFundo()
{
    m_inicio = std::make_unique<QProcess>();
    m_inicio->setProcessEnvironment(ambienteServidor());
    m_inicio->start(QStringLiteral("bash"),
        { TBancoDeTeste::pastaFontes() + QStringLiteral("/scripts/test-server.sh"), QStringLiteral("start") });
}

bool tst_Recuperacao::servidorIniciado()
{
    if (!m_inicio || m_inicio->state() != QProcess::NotRunning)
        return false;
    if (m_inicio->exitStatus() != QProcess::NormalExit || m_inicio->exitCode() != 0)
        qWarning("test-server.sh start: %s", m_inicio->readAllStandardError().constData());
    return m_inicio->exitStatus() == QProcess::NormalExit && m_inicio->exitCode() == 0;
}

qint64 tst_Recuperacao::pidServidor() const
{
    QFile arquivo(m_estado->filePath(QStringLiteral("server.pid")));
    if (!arquivo.open(QIODevice::ReadOnly))
        return 0;
    return arquivo.readAll().trimmed().toLongLong();
}

bool tst_Recuperacao::sinalizar(int sinal) const
{
    const qint64 pid = pidServidor();
    return pid > 0 && ::kill(static_cast<pid_t>(pid), sinal) == 0;
}

std::unique_ptr<tst_Recuperacao::Ambiente> tst_Recuperacao::ambiente(int msPorSegundo, const QByteArray& config) const
{
    auto a = std::make_unique<Ambiente>();
    a->opcoes.arquivoConfiguracao = a->pasta.filePath(QStringLiteral("Varquelin.ini"));
    a->opcoes.pastaPrograma = m_programa.path();
    a->opcoes.pastaTrace = a->pasta.path();
    a->opcoes.msPorSegundo = msPorSegundo;
    QFile ini(a->opcoes.arquivoConfiguracao);
    if (!ini.open(QIODevice::WriteOnly))
        return nullptr;
    ini.write("[BANCO_DADOS]\nPATH=127.0.0.1/" + QByteArray::number(m_porta) + ':' + m_banco.toUtf8()
        + "\nCHAVE=1\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nGRUPO_MPRIMA=05\n"
          "TIPO_SERVICO=P\nTERCEIROS=N\n"
        + config);
    return a;
}

void tst_Recuperacao::interceptar(TfrmPrincipal& janela, Ambiente& a)
{
    janela.painel().Erros().setInterceptador([&a](const QString& t, TRelatorErros::Tipo) { a.erros << t; });
}

/// A sector's page is on screen: its header and its rows.
bool tst_Recuperacao::mostraSetor(const TfrmPrincipal& janela)
{
    return janela.visaoPagina().pnTopo()->text().startsWith(QStringLiteral("SETOR: 0"))
        && janela.visaoPagina().grDados()->model()->rowCount() > 0;
}

/// Gone, or a zombie that nobody collected yet: either way it holds no port and no file.
bool tst_Recuperacao::acabou(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray linha = stat.readAll();
    const qsizetype fim = linha.lastIndexOf(')');
    return fim < 0 || linha.mid(fim + 2, 1) == "Z";
}

/// The server's own count of this process's attachments, besides the one that asks.
int tst_Recuperacao::anexosDestePrograma() const
{
    TParametrosConexao p;
    p.banco = QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(m_banco);
    p.senha = m_senha;
    try {
        auto db = p.abrir();
        return static_cast<int>(TBancoDeTeste::inteiro(*db,
            QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = ? "
                           "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
            { qint64(QCoreApplication::applicationPid()) }));
    } catch (const TErro& e) {
        qWarning("counting attachments: %s", qPrintable(e.texto()));
    }
    return -1;
}

void tst_Recuperacao::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root: the private server runs as user firebird");
    if (!QFile::exists(QStringLiteral("/usr/sbin/firebird")))
        QSKIP("no Firebird server installed (/usr/sbin/firebird)");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TBancoDeTeste::carregarCliente();

    m_estado = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/varquelin-recuperacao-XXXXXX"));
    QVERIFY(m_estado->isValid());
    // A port of our own; the next ones when another program holds it.
    QString env;
    for (int tentativa = 0; tentativa < 5 && env.isEmpty(); ++tentativa) {
        m_porta = 3071 + static_cast<int>((QCoreApplication::applicationPid() + 37 * tentativa) % 200);
        env = servidor({ QStringLiteral("start") });
    }
    QVERIFY2(!env.isEmpty(), "the private test server did not start");
    // The password and the data folder live in the server's own folder, which the env file names.
    const auto variavel = [&env](const QString& nome) {
        for (const QString& linha : env.split(u'\n'))
            if (linha.startsWith(QStringLiteral("export ") + nome + u'='))
                return linha.section(u'=', 1);
        return QString();
    };
    QFile senha(variavel(QStringLiteral("VARQUELIN_TEST_SERVER_PASSWORD_FILE")));
    QVERIFY(senha.open(QIODevice::ReadOnly));
    m_senha = QString::fromUtf8(senha.readLine()).trimmed();
    m_banco = variavel(QStringLiteral("VARQUELIN_TEST_SERVER_DATA")) + QStringLiteral("/recuperacao.fdb");
    QVERIFY(!servidor(QStringList { QStringLiteral("createdb"), m_banco } + TBancoDeTeste::opcoesEsquema()
        + QStringList { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") })
                 .isEmpty());

    // The program's folder: the client library and the password list that CHAVE=1 picks from.
    QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libfbclient.so.2"),
        m_programa.filePath(QStringLiteral("libfbclient.so.2"))));
    QFile senhas(m_programa.filePath(QStringLiteral("Varquelin.senhas")));
    QVERIFY(senhas.open(QIODevice::WriteOnly));
    senhas.write("1=" + m_senha.toUtf8() + '\n');
    senhas.close();
    QVERIFY(senhas.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void tst_Recuperacao::init()
{
    QVERIFY(!servidor({ QStringLiteral("start") }).isEmpty());
}

void tst_Recuperacao::cleanup()
{
    if (m_inicio) {
        m_inicio->waitForFinished(60'000);
        m_inicio.reset();
    }
    // A server frozen by a failed case must run again before it can be stopped.
    sinalizar(SIGCONT);
    servidor({ QStringLiteral("stop") });
}

void tst_Recuperacao::cleanupTestCase()
{
    if (!m_estado)
        return;
    sinalizar(SIGCONT);
    servidor({ QStringLiteral("stop") });
}

void tst_Recuperacao::startupWithoutServerShowsTheFirstPageOnceItIsUp()
{
    servidor({ QStringLiteral("stop") });
    auto a = ambiente(50, "TEMPO_ATUALIZACAO=2\nTEMPO_ATUALIZACAO_CONSULTA=4\n");
    QVERIFY(a);
    TfrmPrincipal janela(a->opcoes);
    interceptar(janela, *a);
    QVERIFY(!janela.FormCreate());
    QCOMPARE(a->erros.size(), 1);
    QVERIFY2(a->erros.first().contains(QStringLiteral("Não foi possível conectar ao banco de dados")),
        qPrintable(a->erros.first()));
    QVERIFY2(!a->erros.first().contains(m_senha), "the password must never show in an error");
    janela.show();
    // Retried on the refresh interval while the server stays away.
    QTRY_VERIFY_WITH_TIMEOUT(a->erros.size() >= 3, 10000);
    QVERIFY(!janela.painel().iniciado());
    QVERIFY(!mostraSetor(janela));

    QSignalSpy refreshes(&janela.painel(), &TPainel::refreshTerminado);
    iniciarServidorAoFundo();
    QTRY_VERIFY_WITH_TIMEOUT(servidorIniciado(), 30000);
    // Nobody touches anything: the retry starts up, refreshes and shows the first sector.
    QTRY_VERIFY_WITH_TIMEOUT(janela.painel().iniciado(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(janela.visaoPagina().pnTopo()->text(), QStringLiteral("SETOR: 01-CORTE"), 15000);
    QVERIFY(!refreshes.isEmpty());
    QVERIFY(refreshes.last().first().toBool());
    QVERIFY(!janela.textoStatus()->text().isEmpty());
    QVERIFY2(!janela.painel().Erros().exibindo(), qPrintable(janela.painel().Erros().textoAtual()));
}

void tst_Recuperacao::restartedServerCostsAtMostOneRefresh()
{
    // Refreshes every 3 s, pages every 0.2 s: the restart (about 1 s) fits between two refreshes.
    // The real error box this time, not an interceptor: it must show and close by itself.
    auto a = ambiente(100, "TEMPO_ATUALIZACAO=2\nTEMPO_ATUALIZACAO_CONSULTA=30\n");
    QVERIFY(a);
    const int conexoesAntes = TConexaoFb::abertas();
    TfrmPrincipal janela(a->opcoes);
    QVERIFY2(janela.FormCreate(), qPrintable(janela.painel().Erros().textoAtual()));
    QSignalSpy refreshes(&janela.painel(), &TPainel::refreshTerminado);
    janela.show();
    QVERIFY(refreshes.wait(20000));
    QVERIFY2(refreshes.first().first().toBool(), qPrintable(janela.painel().Erros().textoAtual()));
    QTRY_VERIFY_WITH_TIMEOUT(mostraSetor(janela), 5000);
    // One connection of the engine's; the window's own is closed once it has started.
    const int conexoesDepois = TConexaoFb::abertas();
    QCOMPARE(conexoesDepois - conexoesAntes, 1);
    QCOMPARE(anexosDestePrograma(), 1);

    // Everything the screen shows while the server is away or its connection dead.
    QStringList telas;
    int paginas = 0;
    QStringList caixasVistas;
    connect(&janela.painel(), &TPainel::paginaExibida, this, [&] {
        ++paginas;
        telas << janela.visaoPagina().pnTopo()->text();
        // Pages that turn while the box is up: it does not hold the timers.
        if (janela.caixaErros().exibindo())
            caixasVistas << janela.caixaErros().texto();
    });
    QStringList telasNaFalha;
    connect(&janela.painel(), &TPainel::refreshTerminado, this, [&](bool sucesso) {
        if (!sucesso)
            telasNaFalha << (mostraSetor(janela) ? QStringLiteral("setor") : janela.visaoPagina().pnTopo()->text());
    });
    refreshes.clear();

    // A crash and a restart between two refreshes.
    const qint64 pidAntigo = pidServidor();
    QVERIFY(sinalizar(SIGKILL));
    QTRY_VERIFY_WITH_TIMEOUT(acabou(pidAntigo), 10000);
    QElapsedTimer foraDoAr;
    foraDoAr.start();
    iniciarServidorAoFundo();
    QTRY_VERIFY_WITH_TIMEOUT(servidorIniciado(), 30000);
    qInfo("server away for %lld ms", foraDoAr.elapsed());

    QTRY_VERIFY_WITH_TIMEOUT(!refreshes.isEmpty() && refreshes.last().first().toBool(), 20000);
    int falhas = 0;
    for (const auto& r : refreshes)
        falhas += r.first().toBool() ? 0 : 1;
    QVERIFY2(falhas <= 1, qPrintable(caixasVistas.join(u'\n')));
    if (falhas == 1) {
        QVERIFY(!caixasVistas.isEmpty());
        QVERIFY2(!caixasVistas.first().contains(m_senha), "the password must never show in an error");
        qInfo("the refresh lost to the restart: %s", qPrintable(caixasVistas.first()));
    }
    // The worker's connection was made again under the same name: none left behind, none added.
    QCOMPARE(TConexaoFb::abertas(), conexoesDepois);
    QCOMPARE(anexosDestePrograma(), 1);
    QVERIFY2(!janela.painel().Erros().exibindo(), qPrintable(janela.painel().Erros().textoAtual()));
    QVERIFY(!janela.caixaErros().exibindo());
    QCOMPARE(telasNaFalha, QStringList(falhas, QStringLiteral("setor")));
    QVERIFY(paginas >= 3);
    QVERIFY(telas.contains(QStringLiteral("SETOR: 01-CORTE")));
    QVERIFY(telas.contains(QStringLiteral("SETOR: 02-COSTURA MÃO")));
    QVERIFY(!janela.visaoPagina().dadosAntigos());
}

void tst_Recuperacao::longOutageTurnsTheBandAmberWhileThePageTurns()
{
    // Refreshes every 0.2 s, pages every 0.1 s: "three intervals" is 0.6 s. The real error box.
    auto a = ambiente(50, "TEMPO_ATUALIZACAO=2\nTEMPO_ATUALIZACAO_CONSULTA=4\n");
    QVERIFY(a);
    TfrmPrincipal janela(a->opcoes);
    QVERIFY2(janela.FormCreate(), qPrintable(janela.painel().Erros().textoAtual()));
    QSignalSpy refreshes(&janela.painel(), &TPainel::refreshTerminado);
    janela.show();
    QVERIFY(refreshes.wait(20000));
    QVERIFY2(refreshes.first().first().toBool(), qPrintable(janela.painel().Erros().textoAtual()));
    QTRY_VERIFY_WITH_TIMEOUT(mostraSetor(janela), 5000);
    QVERIFY(!janela.visaoPagina().dadosAntigos());
    QCOMPARE(janela.visaoPagina().pnTopo()->palette().color(QPalette::Window), TAparencia::azulEscuro);
    const QDateTime ultimaBoa = janela.painel().ultimaAtualizacao();
    const QString atualizado = janela.textoAtualizacao()->text();
    QVERIFY2(atualizado.startsWith(QStringLiteral("Atualizado às ")), qPrintable(atualizado));

    QVERIFY(sinalizar(SIGKILL));
    QTRY_VERIFY_WITH_TIMEOUT(janela.visaoPagina().dadosAntigos(), 10000);
    // Not before three intervals without a good refresh.
    QVERIFY2(ultimaBoa.msecsTo(QDateTime::currentDateTime()) >= 3 * 4 * 50,
        qPrintable(QString::number(ultimaBoa.msecsTo(QDateTime::currentDateTime()))));
    QCOMPARE(janela.painel().ultimaAtualizacao(), ultimaBoa);
    QCOMPARE(janela.visaoPagina().pnTopo()->palette().color(QPalette::Window), TAparencia::ambar);
    QCOMPARE(janela.textoAtualizacao()->text(), atualizado);
    QVERIFY(janela.painel().Erros().exibindo());
    const QString prefixoIdade = QStringLiteral("DADOS DE ");
    bool idadeVisivel = false;
    for (QLabel* rotulo : janela.visaoPagina().findChildren<QLabel*>())
        idadeVisivel = idadeVisivel || (rotulo->isVisible() && rotulo->text().startsWith(prefixoIdade));
    QVERIFY2(idadeVisivel, "the band says how old the data are");

    // Stale, and still turning through both sectors of the last good snapshot.
    QStringList telas;
    connect(&janela.painel(), &TPainel::paginaExibida, this, [&] {
        if (janela.visaoPagina().dadosAntigos() && mostraSetor(janela))
            telas << janela.visaoPagina().pnTopo()->text();
    });
    QTRY_VERIFY_WITH_TIMEOUT(
        telas.contains(QStringLiteral("SETOR: 01-CORTE")) && telas.contains(QStringLiteral("SETOR: 02-COSTURA MÃO")),
        10000);
    QVERIFY(janela.visaoPagina().dadosAntigos());
    QVERIFY(janela.painel().tmConsultaDados().ativo() || janela.painel().refreshEmCurso());
    // The failures pile up in one box that counts them, not in a stack of boxes.
    QTRY_VERIFY_WITH_TIMEOUT(janela.painel().Erros().repeticoes() >= 3, 10000);
    QVERIFY(janela.caixaErros().exibindo());
    QVERIFY2(
        janela.caixaErros().texto().contains(QStringLiteral("\nOcorreu ")), qPrintable(janela.caixaErros().texto()));
    QCOMPARE(janela.findChildren<QMessageBox*>().size(), 0);
    qInfo("during the outage: %s", qPrintable(janela.caixaErros().texto()));

    refreshes.clear();
    iniciarServidorAoFundo();
    QTRY_VERIFY_WITH_TIMEOUT(servidorIniciado(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!refreshes.isEmpty() && refreshes.last().first().toBool(), 20000);
    QVERIFY(!janela.visaoPagina().dadosAntigos());
    QCOMPARE(janela.visaoPagina().pnTopo()->palette().color(QPalette::Window), TAparencia::azulEscuro);
    QVERIFY(janela.painel().ultimaAtualizacao() > ultimaBoa);
    QVERIFY2(!janela.painel().Erros().exibindo(), qPrintable(janela.painel().Erros().textoAtual()));
    QVERIFY(!janela.caixaErros().exibindo());
    QVERIFY(mostraSetor(janela));
}

/// A cell of the grid as the window shows it: its text, and its rectangle in the window's coordinates.
struct CelulaVista
{
    QString texto;
    QRect retangulo;
    bool operator==(const CelulaVista&) const = default;
};

static QList<CelulaVista> celulasVistas(TfrmPrincipal& janela)
{
    QTableView* grade = janela.visaoPagina().grDados();
    QList<CelulaVista> celulas;
    for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
        for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna) {
            const QModelIndex i = grade->model()->index(linha, coluna);
            const QRect r = grade->visualRect(i);
            celulas.append({ i.data().toString(), QRect(grade->viewport()->mapTo(&janela, r.topLeft()), r.size()) });
        }
    return celulas;
}

static QRect naJanela(TfrmPrincipal& janela, const QWidget* w)
{
    return QRect(w->mapTo(&janela, QPoint(0, 0)), w->size());
}

void tst_Recuperacao::outageNoticesHideNoNumber()
{
    // Refreshes every 0.2 s; pages would turn every 100 s: the page on screen stays while the database is away.
    auto a = ambiente(50, "TEMPO_ATUALIZACAO=2000\nTEMPO_ATUALIZACAO_CONSULTA=4\n");
    QVERIFY(a);
    TfrmPrincipal janela(a->opcoes);
    QVERIFY2(janela.FormCreate(), qPrintable(janela.painel().Erros().textoAtual()));
    QSignalSpy refreshes(&janela.painel(), &TPainel::refreshTerminado);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTRY_VERIFY_WITH_TIMEOUT(!refreshes.isEmpty() && refreshes.last().first().toBool() && mostraSetor(janela), 20000);
    TVisaoPagina& visao = janela.visaoPagina();
    TFaixaAvisos& avisos = *visao.avisos();
    QTRY_VERIFY_WITH_TIMEOUT(!avisos.atualizacao()->text().isEmpty(), 5000);
    QCOMPARE(avisos.atualizacao()->text(), janela.textoAtualizacao()->text());
    const QString setor = visao.pnTopo()->text();
    const QList<CelulaVista> antes = celulasVistas(janela);
    QVERIFY(antes.size() > 5);
    const QRect vista = naJanela(janela, visao.grDados()->viewport());
    for (const CelulaVista& c : antes)
        QVERIFY2(vista.contains(c.retangulo), qPrintable(c.texto));
    const QImage gradeAntes = visao.grDados()->grab().toImage();

    QVERIFY(sinalizar(SIGKILL));
    QTRY_VERIFY_WITH_TIMEOUT(visao.dadosAntigos() && janela.caixaErros().exibindo(), 10000);
    QCOMPARE(janela.caixaErros().tipo(), TRelatorErros::Tipo::Erro);
    QVERIFY(avisos.erro()->isVisible());
    QVERIFY(!avisos.erro()->text().isEmpty());
    QCOMPARE(avisos.partesErro().join(u' ').isEmpty(), false);
    // In the header's size, on red, never in a box of its own.
    QCOMPARE(avisos.erro()->font().pixelSize(), visao.pnTopo()->font().pixelSize());
    QCOMPARE(avisos.palette().color(QPalette::Window), TAparencia::vermelho);
    QVERIFY(janela.findChildren<QMessageBox*>().isEmpty());

    // The same page, cell for cell, drawn the same, and no notice over any of its cells.
    QCOMPARE(visao.pnTopo()->text(), setor);
    QCOMPARE(celulasVistas(janela), antes);
    QCOMPARE(visao.grDados()->grab().toImage(), gradeAntes);
    const QLabel* idade = visao.faixa()->findChild<QLabel*>(QStringLiteral("idadeFaixa"));
    QVERIFY(idade && idade->isVisible() && idade->text().startsWith(QStringLiteral("DADOS DE ")));
    // Every widget shown but the grid, what holds it, and the progress panel of a refresh under way (which
    // has its own corner): none over a cell. No window of its own either.
    QWidget* grade = visao.grDados();
    const QWidget* progresso = janela.pnProgresso();
    int vistos = 0;
    for (const QWidget* w : janela.findChildren<QWidget*>()) {
        if (!w->isVisible() || w == grade || grade->isAncestorOf(w) || w->isAncestorOf(grade)
            || (progresso && (w == progresso || progresso->isAncestorOf(w))))
            continue;
        ++vistos;
        const QRect r = naJanela(janela, w);
        for (const CelulaVista& c : antes)
            QVERIFY2(!r.intersects(c.retangulo),
                qPrintable(QStringLiteral("%1 (%2) over the cell \"%3\"")
                               .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), c.texto)));
    }
    QVERIFY(vistos >= 5);
    for (const QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(w == &janela || !w->isVisible(), w->metaObject()->className());
}

void tst_Recuperacao::closeWhileTheServerHangsReturnsInTime_data()
{
    QTest::addColumn<bool>("fechar");
    QTest::newRow("closed, then destroyed") << true;
    QTest::newRow("destroyed without a close") << false;
}

void tst_Recuperacao::closeWhileTheServerHangsReturnsInTime()
{
    QFETCH(bool, fechar);
    auto a = ambiente(100, "TEMPO_ATUALIZACAO=2\nTEMPO_ATUALIZACAO_CONSULTA=5\n");
    QVERIFY(a);
    const int conexoesAntes = TConexaoFb::abertas();
    auto janela = std::make_unique<TfrmPrincipal>(a->opcoes);
    interceptar(*janela, *a);
    QVERIFY2(janela->FormCreate(), qPrintable(a->erros.join(u'\n')));
    QSignalSpy refreshes(&janela->painel(), &TPainel::refreshTerminado);
    janela->show();
    QVERIFY(refreshes.wait(20000));
    QVERIFY2(refreshes.first().first().toBool(), qPrintable(a->erros.join(u'\n')));

    // The server stops answering; the next refresh starts and waits on it.
    QVERIFY(sinalizar(SIGSTOP));
    const int terminados = static_cast<int>(refreshes.size());
    QTRY_VERIFY_WITH_TIMEOUT(janela->painel().refreshEmCurso(), 5000);
    QCOMPARE(refreshes.size(), terminados);

    QElapsedTimer relogio;
    qint64 oculta = -1;
    QWindow* nativa = janela->windowHandle();
    QVERIFY(nativa);
    connect(nativa, &QWindow::visibleChanged, this, [&](bool visivel) {
        if (!visivel && oculta < 0)
            oculta = relogio.elapsed();
    });
    // Should the close wait for the server, the server wakes after 10 s: a failed check, not a hung test.
    std::mutex trava;
    std::condition_variable_any acordar;
    std::jthread vigia([&](std::stop_token parar) {
        std::unique_lock espera(trava);
        acordar.wait_for(espera, parar, std::chrono::seconds(10), [] { return false; });
        if (!parar.stop_requested())
            sinalizar(SIGCONT);
    });
    relogio.start();
    if (fechar) {
        janela->close();
        QVERIFY(!janela->isVisible());
        // The wall shows no dead window while the run is let go.
        QVERIFY2(oculta >= 0 && oculta < 500, qPrintable(QString::number(oculta)));
        qInfo("hidden after %lld ms, close returned after %lld ms", oculta, relogio.elapsed());
    }
    janela.reset();
    const qint64 total = relogio.elapsed();
    vigia.request_stop();
    vigia.join();
    qInfo("close and destroy took %lld ms", total);
    QVERIFY2(total < 5000, qPrintable(QString::number(total)));
    QCOMPARE(refreshes.size(), terminados);

    // The server answers again: the abandoned run ends on its own thread and lets go of its connection.
    QVERIFY(sinalizar(SIGCONT));
    QTRY_COMPARE_WITH_TIMEOUT(TConexaoFb::abertas(), conexoesAntes, 60000);
    QVERIFY2(a->erros.isEmpty(), qPrintable(a->erros.join(u'\n')));
}

QTEST_MAIN(tst_Recuperacao)
#include "tst_Recuperacao.moc"
