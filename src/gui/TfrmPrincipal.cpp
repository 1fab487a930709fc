#include "TfrmPrincipal.h"

#include "core/TErro.h"
#include "dashboard/TPainel.h"
#include "gui/TCaixaErros.h"
#include "gui/TEnergiaTela.h"
#include "gui/TProgresso.h"
#include "gui/TVisaoPagina.h"
#include "gui/TdmProgresso.h"
#include "pages/TAparencia.h"
#include "settings/TParametros.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <utility>

TfrmPrincipal::TfrmPrincipal(TOpcoesPrograma opcoes, QWidget* parent)
    : QMainWindow(parent)
    , m_painel(std::make_unique<TPainel>(std::move(opcoes), QStringLiteral("window")))
    , m_caixaErros(std::make_unique<TCaixaErros>(m_painel->Erros(), this))
{
    criarLayout();
    ligarPainel();
    m_painel->definirArea(size());
}

TfrmPrincipal::~TfrmPrincipal()
{
    m_progresso.reset();
    m_caixaErros.reset();
    m_painel.reset();
}

void TfrmPrincipal::criarLayout()
{
    setWindowTitle(QStringLiteral("Varquelin"));
    setFont(TAparencia::fonte(11));
    resize(1305, 675);
    move(535, 170);

    m_visao = new TVisaoPagina(this);
    setCentralWidget(m_visao);

    m_sbStatus = new QStatusBar(this);
    m_sbStatus->setSizeGripEnabled(false);
    m_sbPeriodo = new QLabel(m_sbStatus);
    m_sbPeriodo->setTextFormat(Qt::PlainText);
    m_sbAtualizacao = new QLabel(m_sbStatus);
    m_sbAtualizacao->setTextFormat(Qt::PlainText);
    m_sbStatus->addWidget(m_sbPeriodo);
    m_sbStatus->addWidget(m_sbAtualizacao);
    setStatusBar(m_sbStatus);

    m_pnProgresso = new QFrame(this);
    m_pnProgresso->setObjectName(QStringLiteral("pnProgresso"));
    m_pnProgresso->setAutoFillBackground(true);
    m_pnStatus = new QFrame(m_pnProgresso);
    m_pnStatus->setObjectName(QStringLiteral("pnStatus"));
    m_pnProgresso->hide();
    aplicarMedidas();
}

void TfrmPrincipal::ligarPainel()
{
    connect(m_painel.get(), &TPainel::telaExibida, this, [this](const TTelaSetor& tela) { m_visao->exibir(tela); });
    connect(
        m_painel.get(), &TPainel::semPendencias, this, [this](const QString& texto) { m_visao->exibirVazio(texto); });
    connect(m_painel.get(), &TPainel::statusMudou, this, &TfrmPrincipal::mostrarStatus);
    connect(m_painel.get(), &TPainel::refreshIniciado, this, [this] {
        // An overlay that cannot be built is reported; the refresh runs on without it.
        m_painel->Erros().protegido([this] { iniciarProgresso(); });
    });
    connect(m_painel.get(), &TPainel::progressoEncerrado, this, &TfrmPrincipal::encerrarProgresso);
    connect(m_painel.get(), &TPainel::refreshTerminado, this, [this] { m_pnProgresso->hide(); });
}

void TfrmPrincipal::aplicarMedidas()
{
    const TMedidasJanela medidas = MedirJanela(size());
    m_visao->aplicarJanela(medidas);
    m_sbStatus->setFixedHeight(medidas.AlturaStatus);
    m_sbStatus->setFont(TAparencia::fonte(medidas.PixelsFonteStatus));
    m_sbPeriodo->setFixedWidth(medidas.LarguraPeriodo);
    m_sbAtualizacao->setMinimumWidth(medidas.LarguraAtualizacao);
    // A refresh under way keeps the panel it started with: its overlay was built for that size.
    if (!m_progresso) {
        m_pnProgresso->setFixedSize(medidas.PainelProgresso);
        m_pnStatus->setGeometry(0, medidas.PainelProgresso.height() - medidas.AlturaStatusProgresso,
            medidas.PainelProgresso.width(), medidas.AlturaStatusProgresso);
    }
    m_pnProgresso->move(PosicaoProgresso(size(), m_pnProgresso->size()));
}

void TfrmPrincipal::maximizar()
{
    // Without a window manager (a kiosk session that starts only this program) a request to
    // maximise changes nothing; the geometry of the whole screen does the same everywhere.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool TfrmPrincipal::FormCreate()
{
    maximizar();
    return m_painel->FormCreate();
}

void TfrmPrincipal::mostrarStatus()
{
    m_sbPeriodo->setText(m_painel->textoPeriodo());
    m_sbAtualizacao->setText(m_painel->textoAtualizacao());
    m_visao->definirDadosAntigos(m_painel->dadosAntigos(), m_painel->ultimaAtualizacao());
}

void TfrmPrincipal::iniciarProgresso()
{
    m_pnProgresso->move(PosicaoProgresso(size(), m_pnProgresso->size()));
    m_pnProgresso->raise();
    m_pnProgresso->show();
    aplicarMedidas(); // the panel as large as the window is now, for the whole run
    m_progresso = std::make_unique<TProgresso>(m_pnStatus, TdmProgresso::pastaRecursos(), MedirJanela(size()).Escala);
    TProgresso* progresso = m_progresso.get();
    TRelatorErros& erros = m_painel->Erros();
    // A frame that fails to decode throws here, inside the event loop: it is reported, the run goes on.
    connect(m_painel.get(), &TPainel::progressoMensagem, progresso,
        [&erros, progresso](const QString& texto) { erros.protegido([&] { progresso->ExibirMensagem(texto); }); });
    connect(m_painel.get(), &TPainel::progressoContagem, progresso,
        [&erros, progresso](int total) { erros.protegido([&] { progresso->IniciarContagem(total); }); });
    // At the end of a large run the engine organises 100,000 rows in a fraction of a second and its hundred
    // percentages arrive together; drawing each frame would hold the window's paints back for that long.
    // Only the latest one queued is drawn, once those already in the queue are through.
    m_percentualPendente = -1;
    connect(m_painel.get(), &TPainel::progressoPercentual, progresso, [this, &erros, progresso](int valor) {
        const bool agendado = m_percentualPendente >= 0;
        m_percentualPendente = valor;
        if (agendado)
            return;
        QMetaObject::invokeMethod(
            progresso,
            [this, &erros, progresso] {
                const int ultimo = std::exchange(m_percentualPendente, -1);
                erros.protegido([&] { progresso->ExibirPercentual(ultimo); });
            },
            Qt::QueuedConnection);
    });
}

void TfrmPrincipal::encerrarProgresso()
{
    if (!m_progresso)
        return;
    m_progresso->Finalizar();
    m_progresso.reset();
}

QPoint TfrmPrincipal::PosicaoProgresso(QSize areaCliente, QSize painel)
{
    const double escala = MedirJanela(areaCliente).Escala;
    return { areaCliente.width() - painel.width() - int(std::lround(25 * escala)),
        areaCliente.height() - painel.height() - int(std::lround(50 * escala)) };
}

void TfrmPrincipal::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    acompanharTela();
    ligarEnergiaTela();
    m_painel->comecar();
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento)
{
    hide();
    if (m_energiaTela)
        m_energiaTela->parar();
    m_painel->parar();
    m_progresso.reset();
    QMainWindow::closeEvent(evento);
}

void TfrmPrincipal::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    aplicarMedidas();
    m_painel->definirArea(size());
    // A resize comes in bursts (a window manager, a screen that appears): the screen is laid out again
    // once, from the event loop, for the size the burst ends with.
    if (!m_reexibicaoPendente) {
        m_reexibicaoPendente = true;
        QTimer::singleShot(0, this, [this] {
            m_reexibicaoPendente = false;
            m_painel->Erros().protegido([this] { m_painel->reexibir(); });
        });
    }
}

void TfrmPrincipal::acompanharTela()
{
    if (!windowHandle())
        return;
    connect(windowHandle(), &QWindow::screenChanged, this, &TfrmPrincipal::mudouDeTela);
    if (QScreen* tela = screen())
        connect(tela, &QScreen::availableGeometryChanged, this, &TfrmPrincipal::preencherTela, Qt::UniqueConnection);
}

void TfrmPrincipal::mudouDeTela(QScreen* tela)
{
    if (!tela)
        return;
    connect(tela, &QScreen::availableGeometryChanged, this, &TfrmPrincipal::preencherTela, Qt::UniqueConnection);
    preencherTela();
}

void TfrmPrincipal::preencherTela()
{
    // The resize that follows lays the screen out again.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
}

void TfrmPrincipal::ligarEnergiaTela()
{
    // Until the settings are read (a start-up that failed and is retried) the screen stays on.
    m_energiaTela = std::make_unique<TEnergiaTela>(*this, [this] {
        const TParametros* configuracao = m_painel->Configuracao();
        return configuracao ? configuracao->HORARIO : std::nullopt;
    });
    m_energiaTela->comecar();
}
