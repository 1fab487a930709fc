#include "TfrmPrincipal.h"

#include "core/Registro.h"
#include "core/TErro.h"
#include "dashboard/TPainel.h"
#include "gui/LeituraTecla.h"
#include "gui/TCaixaErros.h"
#include "gui/TEnergiaTela.h"
#include "gui/TFaixaAvisos.h"
#include "gui/TSobreposicaoProgresso.h"
#include "gui/TVisaoPagina.h"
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
{
    criarLayout();
    m_caixaErros = std::make_unique<TCaixaErros>(m_painel->Erros(), *m_visao->avisos());
    ligarPainel();
    ligarEnergiaTela();
    seguirTela(screen());
    m_painel->definirArea(size());
    // A key goes to the widget with the focus first; the board reads its keys before any child does.
    qApp->installEventFilter(this);
}

TfrmPrincipal::~TfrmPrincipal()
{
    m_sobreposicao.reset();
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

    m_sobreposicao = std::make_unique<TSobreposicaoProgresso>(*this, *m_painel);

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
    connect(
        m_painel.get(), &TPainel::movimentoMudou, this, [this] { m_visao->definirMovimento(m_painel->movimento()); });
    connect(this, &TfrmPrincipal::teclaLida, m_painel.get(), &TPainel::tecla);
    // A start-up tried again reads the settings again.
    connect(m_painel.get(), &TPainel::statusMudou, this, &TfrmPrincipal::armarDeslocamento);
    connect(m_painel.get(), &TPainel::refreshIniciado, this, [this] {
        // An overlay that cannot be built is reported; the refresh runs on without it.
        m_painel->Erros().protegido([this] { iniciarProgresso(); });
    });
    connect(m_painel.get(), &TPainel::progressoEncerrado, this, &TfrmPrincipal::encerrarProgresso);
    connect(m_painel.get(), &TPainel::refreshTerminado, this, [this] { m_sobreposicao->esconder(); });
}

void TfrmPrincipal::aplicarMedidas()
{
    const TMedidasJanela medidas = MedirJanela(size(), m_painel->legibilidade().alturaMaiusculaMinima());
    posicionarQuadro();
    m_visao->aplicarJanela(medidas);
    m_sbStatus->setFixedHeight(medidas.AlturaStatus);
    m_sbStatus->setFont(TAparencia::fonte(medidas.PixelsFonteStatus));
    m_sbPeriodo->setFixedWidth(medidas.LarguraPeriodo);
    m_sbAtualizacao->setMinimumWidth(medidas.LarguraAtualizacao);
    m_sobreposicao->aplicarMedidas(medidas);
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
    m_visao->avisos()->definirAtualizacao(m_painel->textoAtualizacao());
    m_visao->definirDadosAntigos(m_painel->dadosAntigos(), m_painel->ultimaAtualizacao());
    mostrarPausa(m_painel->pausado(), m_painel->textoPausa());
}

void TfrmPrincipal::mostrarPausa(bool pausado, const QString& texto)
{
    m_visao->definirPausa(pausado);
    m_sbPausa->setText(texto);
    m_sbPausa->setVisible(!texto.isEmpty());
    m_visao->avisos()->definirPausa(texto);
}

bool TfrmPrincipal::lerTecla(const QKeyEvent& evento)
{
    // Nobody saw the page a key at night would act on.
    if (acordarComTecla())
        return true;
    // Enter closes the notice shown before it is the board's: a person who reads an error dismisses it.
    if ((evento.key() == Qt::Key_Return || evento.key() == Qt::Key_Enter) && m_caixaErros->exibindo()) {
        m_caixaErros->dispensar();
        return true;
    }
    const auto lida = LerTecla(evento.key(), evento.modifiers(), evento.text(), evento.isAutoRepeat());
    if (!lida)
        return false;
    m_painel->Erros().protegido([&] { emit teclaLida(lida->tecla, lida->digito); });
    return true;
}

bool TfrmPrincipal::eventFilter(QObject* alvo, QEvent* evento)
{
    // Keys typed into another window stay there; this window's own keys reach keyPressEvent.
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
    m_sobreposicao->mostrar();
    aplicarMedidas(); // the panel as large as the window is now, for the whole run
    m_sobreposicao->iniciar(MedirJanela(size()).Escala);
}

QFrame* TfrmPrincipal::pnProgresso() const
{
    return m_sobreposicao->pnProgresso();
}

void TfrmPrincipal::encerrarProgresso()
{
    m_sobreposicao->encerrar();
}

QPoint TfrmPrincipal::PosicaoProgresso(QSize areaCliente, QSize painel)
{
    return TSobreposicaoProgresso::Posicao(areaCliente, painel);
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

void TfrmPrincipal::encerrar()
{
    m_encerrando = true;
    close();
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento)
{
    // A kiosk's keyboard is left at the screen: one Alt+F4 would leave the board dark until somebody comes.
    if (m_painel->opcoes().quiosque && !m_encerrando) {
        evento->ignore();
        ++m_pedidosIgnorados;
        qCWarning(lcApp).noquote() << QStringLiteral(
            "close request ignored: the board runs as a kiosk (--kiosk); SIGTERM or the unit's stop ends it");
        return;
    }
    hide();
    m_tmDeslocamento->stop();
    m_energiaTela->parar();
    m_painel->parar();
    m_sobreposicao->descartar();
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
    seguirTela(tela);
    preencherTela();
}

void TfrmPrincipal::seguirTela(const QScreen* tela)
{
    // The viewing distance is judged on the screen's own pixels and size, whatever the window's.
    if (tela)
        m_painel->definirTela(tela->size(), tela->physicalSize());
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
}

bool TfrmPrincipal::acordarComTecla()
{
    return m_energiaTela->acordarComTecla(m_painel->tempos().acordarMs);
}
