/*
 * Lays out three labels in one band and keeps a notice cut to the room left for it. The texts
 * handed in stay in the labels and in m_erroTexto. Whatever changes that room or the notice (a new
 * scale, time text, resize or report) goes through partirErro, which measures with larguraErro,
 * cuts with Partes and runs the timer only while there are several parts. Whether m_erroTexto is
 * empty decides which colours pintar uses and whether the hold may show.
 */
#include "TFaixaAvisos.h"

#include "pages/TAparencia.h"
#include "pages/TDisposicaoPagina.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

namespace {
QLabel* rotulo(QWidget* pai, const QString& nome, Qt::Alignment alinhamento)
{
    auto* r = new QLabel(pai);
    r->setObjectName(nome);
    // Errors carry texts of the database and of the settings file: never markup.
    r->setTextFormat(Qt::PlainText);
    r->setAlignment(alinhamento | Qt::AlignVCenter);
    return r;
}
} // namespace

TFaixaAvisos::TFaixaAvisos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("faixaAvisos"));
    setAutoFillBackground(true);
    m_atualizacao = rotulo(this, QStringLiteral("avisoAtualizacao"), Qt::AlignLeft);
    m_erro = rotulo(this, QStringLiteral("avisoErro"), Qt::AlignLeft);
    // Cut into parts that fit: the label must not widen the band.
    m_erro->setMinimumWidth(1);
    m_erro->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pausa = rotulo(this, QStringLiteral("avisoPausa"), Qt::AlignRight);
    m_pausa->hide();
    auto* linha = new QHBoxLayout(this);
    linha->setSpacing(0);
    linha->addWidget(m_atualizacao);
    linha->addWidget(m_erro, 1);
    linha->addWidget(m_pausa);
    m_tmParte = new QTimer(this);
    m_tmParte->setInterval(msPorParte);
    connect(m_tmParte, &QTimer::timeout, this, &TFaixaAvisos::avancarParte);
    pintar();
    aplicarJanela(MedirJanela(TelaProjeto));
}

// Margins, fonts and indent are set before partirErro because the cut is measured from them. The
// constructor calls this last, once the labels, layout and timer it relies on exist.
void TFaixaAvisos::aplicarJanela(const TMedidasJanela& medidas)
{
    setFixedHeight(medidas.AlturaAvisos);
    m_margemEsquerda = medidas.MargemFaixaEsquerda;
    m_margemDireita = medidas.MargemFaixaDireita;
    layout()->setContentsMargins(m_margemEsquerda, 0, m_margemDireita, 0);
    const QFont fonte = TAparencia::fonte(medidas.PixelsFonteAvisos, true);
    for (QLabel* r : { m_atualizacao, m_erro, m_pausa })
        r->setFont(fonte);
    // A gap of one letter between the time and the notice after it.
    m_erro->setIndent(medidas.PixelsFonteAvisos);
    partirErro();
}

// The time label's width is taken out of the notice's room, so a changed text needs a new cut.
void TFaixaAvisos::definirAtualizacao(const QString& texto)
{
    if (texto == m_atualizacao->text())
        return;
    m_atualizacao->setText(texto);
    partirErro();
}

// The text is stored even while a notice hides it, since esconderErro reads it back from the label
// to decide whether the hold returns.
void TFaixaAvisos::definirPausa(const QString& texto)
{
    m_pausa->setText(texto);
    m_pausa->setVisible(!texto.isEmpty() && !exibindoErro());
}

void TFaixaAvisos::mostrarErro(const QString& texto, bool aviso, bool continuar)
{
    // Must be read before m_erroTexto is overwritten: with no notice showing, even a continued
    // report starts at its first part.
    const bool novo = !continuar || m_erroTexto.isEmpty();
    m_erroTexto = texto;
    m_aviso = aviso;
    m_pausa->hide();
    pintar();
    if (novo)
        m_parte = 0;
    partirErro();
}

// m_erroTexto is emptied before pintar runs, because pintar picks the normal blue only when no
// notice is stored.
void TFaixaAvisos::esconderErro()
{
    m_erroTexto.clear();
    m_partes.clear();
    m_parte = 0;
    m_tmParte->stop();
    m_erro->clear();
    m_pausa->setVisible(!m_pausa->text().isEmpty());
    pintar();
}

void TFaixaAvisos::avancarParte()
{
    if (m_partes.size() < 2)
        return;
    // Wraps round: three parts show as 0, 1, 2, then 0 again.
    m_parte = (m_parte + 1) % int(m_partes.size());
    m_erro->setText(m_partes[m_parte]);
}

void TFaixaAvisos::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    partirErro();
}

// Worked out from the band's own width, not the label's, which the layout may not have updated
// yet. The hold is not subtracted because it is hidden during a notice. A 1600-pixel band with
// margins 8 and 16, a time of 200 and an indent of 20 leaves 1356.
int TFaixaAvisos::larguraErro() const
{
    const int tempo = m_atualizacao->text().isEmpty() ? 0 : m_atualizacao->sizeHint().width();
    return width() - m_margemEsquerda - m_margemDireita - tempo - m_erro->indent();
}

void TFaixaAvisos::partirErro()
{
    if (m_erroTexto.isEmpty())
        return;
    const QStringList partes = Partes(m_erroTexto, m_erro->font(), larguraErro());
    if (partes != m_partes) {
        m_partes = partes;
        // A new cut can have fewer parts: on part 3 of 4 (index 2), a cut into two moves to index
        // 1. Partes returns at least one entry, so the index never goes below 0.
        m_parte = std::min(m_parte, int(m_partes.size()) - 1);
    }
    m_erro->setText(m_partes.value(m_parte));
    if (m_partes.size() > 1) {
        // Starting an active timer would restart its interval, so frequent resizes or repeated
        // reports could hold back the next part.
        if (!m_tmParte->isActive())
            m_tmParte->start();
    } else {
        m_tmParte->stop();
    }
}

void TFaixaAvisos::pintar()
{
    QColor fundo = TAparencia::azulEscuro;
    QColor texto = TAparencia::branco;
    if (exibindoErro()) {
        fundo = m_aviso ? TAparencia::amarelo : TAparencia::vermelho;
        texto = m_aviso ? QColor(Qt::black) : TAparencia::branco;
    }
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, fundo);
    paleta.setColor(QPalette::WindowText, texto);
    setPalette(paleta);
    for (QLabel* r : { m_atualizacao, m_erro, m_pausa })
        r->setPalette(paleta);
}

QStringList TFaixaAvisos::Partes(const QString& texto, const QFont& fonte, int largura)
{
    const QFontMetrics medida(fonte);
    const QString inteiro = texto.simplified();
    // Line breaks count as spaces here, so a text of several lines that fits whole stays one part
    // without a number.
    if (medida.horizontalAdvance(inteiro) <= largura)
        return { inteiro };

    // Room for the part's number, as wide as it can be with the digits the text may need.
    const int reserva = medida.horizontalAdvance(QStringLiteral(" (00/00)"));
    const int util = std::max(1, largura - reserva);
    QStringList partes;
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        QString parte;
        for (QString palavra : linha.split(espacos, Qt::SkipEmptyParts)) {
            // Elided in the middle, so both ends of a long word stay readable.
            if (medida.horizontalAdvance(palavra) > util)
                palavra = medida.elidedText(palavra, Qt::ElideMiddle, util);
            const QString junta = parte.isEmpty() ? palavra : parte + QLatin1Char(' ') + palavra;
            // With 100 pixels, 30 of them reserved, util is 70. Words of 40, 25 and 30 with
            // 5-pixel spaces give 40 + 5 + 25 = 70, which fits; the third word starts a new part.
            if (!parte.isEmpty() && medida.horizontalAdvance(junta) > util) {
                partes.append(parte);
                parte = palavra;
            } else {
                parte = junta;
            }
        }
        if (!parte.isEmpty())
            partes.append(parte);
    }
    // A single elided word ends here without a number; a text with no words gives one empty part.
    if (partes.size() < 2)
        return partes.isEmpty() ? QStringList { QString() } : partes;
    for (int i = 0; i < partes.size(); ++i)
        partes[i] += QStringLiteral(" (%1/%2)").arg(i + 1).arg(partes.size());
    return partes;
}
