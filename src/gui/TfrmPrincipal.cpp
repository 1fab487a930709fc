#include "TfrmPrincipal.h"

#include "core/TErro.h"
#include "dashboard/TPainel.h"
#include "gui/LeituraTecla.h"
#include "gui/TCaixaErros.h"
#include "gui/TEnergiaTela.h"
#include "gui/TProgresso.h"
#include "gui/TVisaoPagina.h"
#include "gui/TdmProgresso.h"
#include "pages/TAparencia.h"
#include "pages/TDeslocamento.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

TfrmPrincipal::TfrmPrincipal(TOpcoesPrograma opcoes, QWidget* parent)
    : QMainWindow(parent)
    , m_painel(std::make_unique<TPainel>(std::move(opcoes), QStringLiteral("window")))
    , m_caixaErros(std::make_unique<TCaixaErros>(m_painel->Erros(), this))
{
    criarLayout();
    ligarPainel();
    ligarEnergiaTela();
    m_painel->definirArea(size());
    // A key goes to the widget with the focus first; the board reads its keys before any child does.
    qApp->installEventFilter(this);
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

    QVBoxLayout* quadro = criarQuadro();
    m_visao = new TVisaoPagina(m_quadro);
    quadro->addWidget(m_visao, 1);

    m_sbStatus = new QStatusBar(m_quadro);
    m_sbStatus->setSizeGripEnabled(false);
    m_sbPeriodo = new QLabel(m_sbStatus);
    m_sbPeriodo->setTextFormat(Qt::PlainText);
    m_sbAtualizacao = new QLabel(m_sbStatus);
    m_sbAtualizacao->setTextFormat(Qt::PlainText);
    m_sbPausa = new QLabel(m_sbStatus);
    m_sbPausa->setObjectName(QStringLiteral("sbPausa"));
    m_sbPausa->setTextFormat(Qt::PlainText);
    m_sbPausa->hide();
    m_sbStatus->addWidget(m_sbPeriodo);
    m_sbStatus->addWidget(m_sbAtualizacao);
    m_sbStatus->addWidget(m_sbPausa, 1);
    quadro->addWidget(m_sbStatus);

    m_pnProgresso = new QFrame(this);
    m_pnProgresso->setObjectName(QStringLiteral("pnProgresso"));
    m_pnProgresso->setAutoFillBackground(true);
    m_pnStatus = new QFrame(m_pnProgresso);
    m_pnStatus->setObjectName(QStringLiteral("pnStatus"));
    m_pnProgresso->hide();

    m_tmDeslocamento = new QTimer(this);
    connect(m_tmDeslocamento, &QTimer::timeout, this,
        [this] { m_painel->Erros().protegido([this] { avancarDeslocamento(); }); });
    aplicarMedidas();
}

QVBoxLayout* TfrmPrincipal::criarQuadro()
{
    auto* fundo = new QWidget(this);
    fundo->setObjectName(QStringLiteral("fundo"));
    fundo->setAutoFillBackground(true);
    QPalette paleta = fundo->palette();
    paleta.setColor(QPalette::Window, Qt::black);
    fundo->setPalette(paleta);
    setCentralWidget(fundo);
    // Placed by hand (posicionarQuadro), not by a layout: it moves within the margin.
    m_quadro = new QWidget(fundo);
    m_quadro->setObjectName(QStringLiteral("quadro"));
    m_quadro->setAutoFillBackground(true);
    // The black is the background's only: the picture and its status bar keep the usual colours.
    QPalette claro = m_quadro->palette();
    claro.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    m_quadro->setPalette(claro);
    auto* quadro = new QVBoxLayout(m_quadro);
    quadro->setContentsMargins(0, 0, 0, 0);
    quadro->setSpacing(0);
    return quadro;
}

void TfrmPrincipal::ligarPainel()
{
    connect(m_painel.get(), &TPainel::telaExibida, this, [this](const TTelaSetor& tela) { m_visao->exibir(tela); });
    connect(
        m_painel.get(), &TPainel::semPendencias, this, [this](const QString& texto) { m_visao->exibirVazio(texto); });
    connect(m_painel.get(), &TPainel::statusMudou, this, &TfrmPrincipal::mostrarStatus);
    connect(this, &TfrmPrincipal::teclaLida, m_painel.get(), &TPainel::tecla);
    // A start-up tried again reads the settings again.
    connect(m_painel.get(), &TPainel::statusMudou, this, &TfrmPrincipal::armarDeslocamento);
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
    posicionarQuadro();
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
    const bool iniciado = m_painel->FormCreate();
    armarDeslocamento();
    return iniciado;
}

void TfrmPrincipal::mostrarStatus()
{
    m_sbPeriodo->setText(m_painel->textoPeriodo());
    m_sbAtualizacao->setText(m_painel->textoAtualizacao());
    m_visao->definirDadosAntigos(m_painel->dadosAntigos(), m_painel->ultimaAtualizacao());
    mostrarPausa(m_painel->pausado(), m_painel->textoPausa());
}

void TfrmPrincipal::mostrarPausa(bool pausado, const QString& texto)
{
    m_visao->definirPausa(pausado);
    m_sbPausa->setText(texto);
    m_sbPausa->setVisible(!texto.isEmpty());
}

bool TfrmPrincipal::lerTecla(const QKeyEvent& evento)
{
    // Nobody saw the page a key at night would act on.
    if (acordarComTecla())
        return true;
    const auto lida = LerTecla(evento.key(), evento.modifiers(), evento.text(), evento.isAutoRepeat());
    if (!lida)
        return false;
    m_painel->Erros().protegido([&] { emit teclaLida(lida->tecla, lida->digito); });
    return true;
}

bool TfrmPrincipal::eventFilter(QObject* alvo, QEvent* evento)
{
    // Keys typed into another window (the error box) stay there; this window's own keys reach keyPressEvent.
    if (evento->type() == QEvent::KeyPress && alvo != this && alvo->isWidgetType()
        && static_cast<QWidget*>(alvo)->window() == this && lerTecla(*static_cast<QKeyEvent*>(evento)))
        return true;
    return QMainWindow::eventFilter(alvo, evento);
}

void TfrmPrincipal::keyPressEvent(QKeyEvent* evento)
{
    if (!lerTecla(*evento))
        QMainWindow::keyPressEvent(evento);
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
    m_energiaTela->comecar();
    m_painel->comecar();
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento)
{
    hide();
    m_tmDeslocamento->stop();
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

void TfrmPrincipal::posicionarQuadro()
{
    m_quadro->setGeometry(MedirJanela(size()).Quadro.translated(DeslocamentoNoPasso(m_passoDeslocamento)));
}

void TfrmPrincipal::armarDeslocamento()
{
    const int intervalo = m_painel->tempos().deslocamentoMs;
    if (intervalo <= 0) {
        m_tmDeslocamento->stop();
        if (std::exchange(m_passoDeslocamento, 0) != 0)
            posicionarQuadro();
        return;
    }
    if (!m_tmDeslocamento->isActive() || m_tmDeslocamento->interval() != intervalo)
        m_tmDeslocamento->start(intervalo);
}

void TfrmPrincipal::avancarDeslocamento()
{
    m_passoDeslocamento = (m_passoDeslocamento + 1) % PassosDeslocamento();
    posicionarQuadro();
}

void TfrmPrincipal::ligarEnergiaTela()
{
    // Until the settings are read (a start-up that failed and is retried) the screen stays on.
    m_energiaTela = std::make_unique<TEnergiaTela>(*this, [this] { return m_painel->tempos().horario; });
    connect(m_energiaTela.get(), &TEnergiaTela::ligadaMudou, m_caixaErros.get(), &TCaixaErros::definirTelaLigada);
}

bool TfrmPrincipal::acordarComTecla()
{
    return m_energiaTela->acordarComTecla(m_painel->tempos().acordarMs);
}
