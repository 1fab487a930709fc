#include "TProgresso.h"

#include "TLumoImageItem.h"
#include "TPanelDraw.h"
#include "core/TErro.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr int alturaStatus = 24;
/// The status line's font: 14 points of the design's 96 dpi, in pixels.
constexpr double pixelsFonteStatus = 14.0 * 96 / 72;
/// The host's own font when the overlay is gone: 8 points of the design's 96 dpi.
constexpr double pixelsFonteHost = 8.0 * 96 / 72;

int escalado(double valor, double escala)
{
    return std::max(1, int(std::lround(valor * escala)));
}

// The square of the frame: at most 300 pixels at the design's scale, centred over the part of the panel
// above the status line. Above 300 × 300 the frames are drawn larger than stored, smoothed.
QRect areaDoQuadro(int largura, int altura, double escala)
{
    const int maximo = escalado(300, escala);
    const int acima = altura - escalado(alturaStatus, escala);
    const int lado = (acima >= maximo && largura >= maximo) ? maximo : std::max(0, std::min(acima, largura));
    const int esquerda = largura / 2 - lado / 2;
    const int topo = acima / 2 - lado / 2;
    return QRect(esquerda, topo, lado, lado);
}

} // namespace

TProgresso::TProgresso(QWidget* host, const QString& pastaQuadros, double escala)
    : m_host(host)
    , m_pai(host != nullptr ? host->parentWidget() : nullptr)
    , m_escala(escala > 0 ? escala : 1.0)
{
    if (m_pai == nullptr)
        throw TErro(QStringLiteral("O painel do progresso precisa estar dentro de outro painel."));

    // Everything that can fail comes first, so a failure leaves the window as it was.
    m_modulo = std::make_unique<TdmProgresso>(pastaQuadros);
    const TLumoImageCollection& quadros = m_modulo->listaProg()->Images();
    for (int k = 0; k <= 100; ++k)
        m_quadros[static_cast<std::size_t>(k)] = &quadros.Items(k)->Image();
    m_quadros[0]->imagem(); // the first frame on screen: decoded before the window is touched

    m_host->raise();
    try {
        construirPainel();
    } catch (...) {
        removerPainel();
        throw;
    }
    ocultarHost();
}

TProgresso::~TProgresso()
{
    // Normally Finalizar has done this; a reporter released without it still takes its overlay along.
    removerPainel();
}

void TProgresso::construirPainel()
{
    const QRect cliente = m_pai->contentsRect();
    m_painel = new TPanelDraw(m_pai);
    m_painel->setGeometry(cliente);
    m_painel->show();
    m_painel->raise();
    m_painel->DefinirAreaQuadro(areaDoQuadro(cliente.width(), cliente.height(), m_escala));
    m_painel->DefinirImagem(*m_quadros[0]);

    m_rotulo = new QLabel(QStringLiteral("Aguarde... Gerando Relatório"), m_painel);
    m_rotulo->setTextFormat(Qt::PlainText);
    const int altura = escalado(alturaStatus, m_escala);
    m_rotulo->setGeometry(0, cliente.height() - altura, cliente.width(), altura);
    QFont fonte = m_rotulo->font(); // the window's face, sized in pixels: the DPI the system reports is no part of it
    fonte.setPixelSize(escalado(pixelsFonteStatus, m_escala));
    m_rotulo->setFont(fonte);
    m_rotulo->setAlignment(Qt::AlignCenter);
    // Opaque in the panel's red. Without word wrap a QLabel keeps a too-long text on one line,
    // centred, and the label's edges cut it on both sides.
    m_rotulo->setAutoFillBackground(true);
    m_rotulo->setWordWrap(false);
    m_rotulo->show();
    m_rotulo->raise();
}

void TProgresso::ocultarHost()
{
    // Only the children visible now: those the host already kept hidden stay hidden after Finalizar.
    const QList<QWidget*> filhos = m_host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* filho : filhos)
        if (!filho->isWindow() && !filho->isHidden())
            m_filhosOcultos.append(filho);
    m_host->hide();
    for (const QPointer<QWidget>& filho : std::as_const(m_filhosOcultos))
        filho->hide();
}

void TProgresso::ExibirMensagem(const QString& texto)
{
    if (m_rotulo)
        m_rotulo->setText(texto);
}

void TProgresso::IniciarContagem(int total)
{
    m_contador.iniciar(total);
}

void TProgresso::Incrementar()
{
    if (const auto percentual = m_contador.incrementar())
        mostrarQuadro(*percentual);
}

void TProgresso::ExibirPercentual(int percentual)
{
    percentual = std::clamp(percentual, 0, 100);
    if (percentual != m_quadroExibido)
        mostrarQuadro(percentual);
}

void TProgresso::mostrarQuadro(int percentual)
{
    if (!m_painel)
        return;
    m_painel->DefinirImagem(*m_quadros[static_cast<std::size_t>(percentual)]);
    // The panel keeps what it draws; the frame left behind needs its pixels no more.
    m_quadros[static_cast<std::size_t>(m_quadroExibido)]->liberarPixels();
    m_quadroExibido = percentual;
}

void TProgresso::Finalizar()
{
    removerPainel();
    m_quadros.fill(nullptr);
    m_modulo.reset();

    if (m_host) {
        QFont fonte = m_host->font();
        fonte.setPixelSize(escalado(pixelsFonteHost, m_escala));
        m_host->setFont(fonte);
        if (m_host->metaObject()->indexOfProperty("text") >= 0)
            m_host->setProperty("text", QString());
        m_host->show();
    }
    for (const QPointer<QWidget>& filho : std::as_const(m_filhosOcultos))
        if (filho)
            filho->show();
    m_filhosOcultos.clear();
}

void TProgresso::removerPainel()
{
    // The panel belongs to the host's parent, which may have been destroyed first and taken the panel (and
    // the label inside it) along; the guarded pointer says whether it is still there to release.
    const std::unique_ptr<TPanelDraw> painel(m_painel.data());
    m_painel.clear();
}
