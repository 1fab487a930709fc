/*
 * Builds the board's page and keeps its header in step with what is shown. A screenful, the
 * summary or an empty message takes the middle area, between the header band and the notices. Each
 * switch stores the header's fields, updates the marks and only then writes the header, because
 * escreverCabecalho measures the room the marks leave. The pause, the old-data flag and the
 * movement arrive separately, and a change in one of them writes the header again.
 */
#include "TVisaoPagina.h"

#include "gui/TCabecalhoGrade.h"
#include "gui/TDelegadoCelula.h"
#include "gui/TFaixaAvisos.h"
#include "gui/TFaixaMovimento.h"
#include "gui/TMarcaPausa.h"
#include "gui/TVisaoResumo.h"
#include "pages/PintarAndon.h"
#include "pages/TAparencia.h"
#include "pages/TModeloPagina.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

TVisaoPagina::TVisaoPagina(QWidget* parent)
    : QWidget(parent)
{
    m_faixa = new QWidget(this);
    m_faixa->setObjectName(QStringLiteral("faixaTopo"));
    m_faixa->setAutoFillBackground(true);
    m_pnTopo = new QLabel(QStringLiteral("SETOR"), m_faixa);
    m_pnTopo->setObjectName(QStringLiteral("pnTopo"));
    // Sector names come from the database: "<b>" or "<img ...>" in one are text, never markup.
    m_pnTopo->setTextFormat(Qt::PlainText);
    m_pnTopo->setAlignment(Qt::AlignCenter);
    // The text is fitted to the band by eliding the description; the label must not widen the band.
    m_pnTopo->setMinimumWidth(1);
    m_pnTopo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_andon = new QLabel(m_faixa);
    m_andon->setObjectName(QStringLiteral("marcaAndon"));
    m_andon->setTextFormat(Qt::PlainText);
    m_andon->setAlignment(Qt::AlignCenter);
    m_andon->setAutoFillBackground(true);
    {
        // Its own colours whatever the band's: a steady mark that reads on the blue band and the amber one.
        QPalette paleta = m_andon->palette();
        paleta.setColor(QPalette::Window, CoresAndon::fundo);
        paleta.setColor(QPalette::WindowText, CoresAndon::letra);
        m_andon->setPalette(paleta);
    }
    m_andon->hide();
    m_idade = new QLabel(m_faixa);
    m_idade->setObjectName(QStringLiteral("idadeFaixa"));
    m_idade->setTextFormat(Qt::PlainText);
    m_idade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_idade->hide();
    m_marcaPausa = new TMarcaPausa(m_faixa);
    m_marcaPausa->hide();
    m_faixaMovimento = new TFaixaMovimento(m_faixa);
    auto* faixa = new QHBoxLayout(m_faixa);
    faixa->setSpacing(0);
    faixa->addWidget(m_pnTopo, 1);
    faixa->addWidget(m_andon);
    faixa->addWidget(m_faixaMovimento);
    faixa->addWidget(m_idade);
    faixa->addWidget(m_marcaPausa);
    // Needs the band's widgets and its layout in place: it recolours them and ends in
    // mostrarMovimento, which activates that layout.
    pintarFaixa();

    m_modelo = new TModeloPagina(this);
    m_grDados = new QTableView(this);
    m_grDados->setObjectName(QStringLiteral("grDados"));
    m_titulos = new TCabecalhoGrade(m_grDados);
    m_grDados->setHorizontalHeader(m_titulos);
    m_grDados->setModel(m_modelo);
    m_delegado = new TDelegadoCelula(m_grDados);
    m_grDados->setItemDelegate(m_delegado);
    m_grDados->setFocusPolicy(Qt::NoFocus);
    m_grDados->setSelectionMode(QAbstractItemView::NoSelection);
    m_grDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grDados->setFrameShape(QFrame::NoFrame);
    m_grDados->setShowGrid(true);
    m_grDados->setWordWrap(false);
    m_grDados->verticalHeader()->hide();
    m_grDados->verticalHeader()->setMinimumSectionSize(1);
    m_grDados->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Nobody scrolls a wall screen: the layout cuts the page into screenfuls that fit.
    m_grDados->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grDados->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_mensagem = new QLabel(this);
    m_mensagem->setObjectName(QStringLiteral("mensagemVazia"));
    m_mensagem->setTextFormat(Qt::PlainText);
    m_mensagem->setAlignment(Qt::AlignCenter);
    m_mensagem->setWordWrap(true);
    m_mensagem->setAutoFillBackground(true);
    QPalette paletaMensagem = m_mensagem->palette();
    paletaMensagem.setColor(QPalette::Window, TAparencia::branco);
    paletaMensagem.setColor(QPalette::WindowText, TAparencia::azulEscuro);
    m_mensagem->setPalette(paletaMensagem);
    m_mensagem->hide();

    m_resumo = new TVisaoResumo(this);
    m_resumo->hide();

    m_avisos = new TFaixaAvisos(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_faixa);
    // Grid, message and summary have the same stretch, but a hidden widget gets no room: the one
    // shown fills the space between the two bands.
    layout->addWidget(m_grDados, 1);
    layout->addWidget(m_mensagem, 1);
    layout->addWidget(m_resumo, 1);
    layout->addWidget(m_avisos);
    // Gives fonts, margins and heights a first value from the design size; it comes last because
    // it touches the band, the message and the notices.
    aplicarJanela(MedirJanela(TelaProjeto));
}

void TVisaoPagina::aplicarJanela(const TMedidasJanela& medidas)
{
    m_janela = medidas;
    m_faixa->setFixedHeight(medidas.AlturaFaixa);
    m_faixa->layout()->setContentsMargins(medidas.MargemFaixaEsquerda, 0, medidas.MargemFaixaDireita, 0);
    m_pnTopo->setFont(TAparencia::fonte(medidas.PixelsFonteFaixa, true));
    m_idade->setFont(TAparencia::fonte(medidas.PixelsFonteIdade, true));
    m_andon->setFont(TAparencia::fonte(medidas.PixelsFonteIdade, true));
    m_andon->setContentsMargins(medidas.MargemFaixaDireita, 0, medidas.MargemFaixaDireita, 0);
    // Three fifths of the band, rounded down by the integer division: a band of 48 pixels gives
    // 144 / 5 = 28.
    m_andon->setFixedHeight(medidas.AlturaFaixa * 3 / 5);
    m_faixaMovimento->setFont(TAparencia::fonte(medidas.PixelsFonteIdade, true));
    m_marcaPausa->definirAltura(medidas.AlturaFaixa * 3 / 5);
    m_mensagem->setFont(TAparencia::fonte(medidas.PixelsFonteMensagem));
    m_avisos->aplicarJanela(medidas);
    // A band made taller (a viewing distance) moves the grid down at once: a picture taken before the event
    // loop runs (the export) has it where the window shows it.
    if (QLayout* l = layout())
        l->activate();
    // New fonts and margins change how much of the description fits, so the text is cut again.
    escreverCabecalho();
}

void TVisaoPagina::exibir(const TTelaSetor& tela)
{
    if (tela.resumo())
        return exibirResumo(tela);
    m_cabecalhoResumo = false;
    const TDisposicaoPagina& d = *tela.Disposicao;
    // This already writes a header, still from the previous screen's fields; the call further down
    // replaces it before the event loop can paint.
    aplicarJanela(d.Janela);
    m_codigo = tela.Pagina->CodigoSetor;
    m_descricao = tela.Pagina->DescricaoSetor;
    m_tela = tela.Tela;
    m_telas = tela.Telas;
    // Andon and movement come before the header text, whose width depends on which marks are
    // showing.
    mostrarAndon(&tela);
    mostrarMovimento();
    escreverCabecalho();

    const TMedidasGrade& g = d.Grade;
    m_grDados->setFont(g.fonteCelula());
    m_titulos->setFont(g.fonteTitulo());
    m_titulos->definirMargem(g.MargemCelula);
    m_titulos->setFixedHeight(g.AlturaTitulos);
    m_delegado->definirMargem(g.MargemCelula);
    m_delegado->definirLarguraMarca(g.LarguraMarca);
    m_grDados->verticalHeader()->setDefaultSectionSize(g.AlturaLinha);
    m_modelo->definirTela(tela);
    // Larguras lists the fixed columns first and the solados after them, so a solado column is
    // looked up by its solado number, not by its place in the grid: solado 2 takes entry
    // colunasFixas + 2 wherever the model shows it. A negative solado marks a fixed column, which
    // uses its own position.
    for (int coluna = 0; coluna < m_modelo->columnCount(); ++coluna) {
        const int solado = m_modelo->soladoDaColuna(coluna);
        const int indice = solado < 0 ? coluna : TModeloPagina::colunasFixas + solado;
        m_grDados->setColumnWidth(coluna, d.Larguras[size_t(indice)]);
    }
    m_mensagem->hide();
    m_resumo->hide();
    m_grDados->show();
    // The grid's viewport follows a new title height only at its next layout, which the window's event loop
    // runs before it paints; a picture taken at once (the export) would have the taller titles over the first
    // row. Laid out now, every grab shows the rows the window shows.
    m_grDados->doItemsLayout();
}

void TVisaoPagina::exibirResumo(const TTelaSetor& tela)
{
    aplicarJanela(tela.DisposicaoResumo->Janela);
    // Must be set before mostrarMovimento, which passes an empty code to the band while this is
    // true.
    m_cabecalhoResumo = true;
    m_codigo.clear();
    m_descricao.clear();
    m_tela = tela.Tela;
    m_telas = tela.Telas;
    mostrarAndon(&tela);
    mostrarMovimento();
    escreverCabecalho();
    m_modelo->esvaziar();
    m_resumo->exibir(tela);
    m_grDados->hide();
    m_mensagem->hide();
    m_resumo->show();
}

bool TVisaoPagina::exibindoResumo() const
{
    // isHidden tells whether this widget itself was hidden, so the answer holds even when no
    // window is on screen, as in the export; isVisible would be false there.
    return !m_resumo->isHidden();
}

// Keeps the measures last applied, since no layout comes with the message. The empty code makes
// the header fall back to SETOR, and the null screen hides the andon.
void TVisaoPagina::exibirVazio(const QString& mensagem)
{
    m_cabecalhoResumo = false;
    m_codigo.clear();
    m_descricao.clear();
    mostrarAndon(nullptr);
    mostrarMovimento();
    escreverCabecalho();
    m_modelo->esvaziar();
    m_mensagem->setText(mensagem);
    m_grDados->hide();
    m_resumo->hide();
    m_mensagem->show();
}

bool TVisaoPagina::exibindoVazio() const
{
    return !m_mensagem->isHidden();
}

void TVisaoPagina::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    escreverCabecalho();
}

void TVisaoPagina::escreverCabecalho()
{
    if (m_cabecalhoResumo) {
        m_pnTopo->setText(TextoCabecalhoResumo(m_tela, m_telas));
        return;
    }
    if (m_codigo.isEmpty()) {
        m_pnTopo->setText(QStringLiteral("SETOR"));
        return;
    }
    // The room for the text is the width less the margins and the marks now showing: 1000 pixels
    // with margins of 20 each and an age label of 200 leave 760.
    int largura = width() - m_janela.MargemFaixaEsquerda - m_janela.MargemFaixaDireita;
    if (!m_idade->isHidden())
        largura -= m_idade->sizeHint().width();
    if (!m_andon->isHidden())
        largura -= m_andon->sizeHint().width();
    if (!m_marcaPausa->isHidden())
        largura -= m_marcaPausa->width();
    const QFont& fonte = m_pnTopo->font();
    QString texto = TextoCabecalho(m_codigo, m_descricao, m_tela, m_telas, fonte, largura);
    // The sector's name comes before its movement: the movement shows only where the name still fits whole.
    if (!m_faixaMovimento->text().isEmpty()) {
        // The header is fitted a second time with the movement's width taken off. Of 760 pixels, a
        // movement of 160 leaves 600: a header 580 wide comes out the same both times and the
        // movement shows; one 700 wide is elided the second time, the texts differ, and the
        // movement gives way to the name.
        const QString comMovimento = TextoCabecalho(
            m_codigo, m_descricao, m_tela, m_telas, fonte, largura - m_faixaMovimento->sizeHint().width());
        const bool cabe = comMovimento == texto;
        m_faixaMovimento->setVisible(cabe);
    }
    m_pnTopo->setText(texto);
}

// Null means no screen. A missing andon state, or a sector it has no entry for, also leaves the
// text empty, and an empty text hides the mark.
void TVisaoPagina::mostrarAndon(const TTelaSetor* tela)
{
    QString texto;
    if (tela && tela->Andon) {
        if (tela->resumo())
            texto = TSituacaoAndon::TextoFaixaResumo(*tela->Andon);
        else if (const TAndonSetor* s = tela->Andon->de(tela->Pagina->CodigoSetor))
            texto = TSituacaoAndon::TextoFaixa(*s);
    }
    m_andon->setText(texto);
    m_andon->setVisible(!texto.isEmpty());
}

void TVisaoPagina::definirDadosAntigos(bool antigos, const QDateTime& ultimaAtualizacao)
{
    // Written before the early return, so a new date reaches the label even when the data were old
    // already. A last update on 5 March at 14:07 reads DADOS DE 05/03 14:07.
    if (antigos)
        m_idade->setText(ultimaAtualizacao.isValid()
                ? QStringLiteral("DADOS DE %1")
                      .arg(QLocale().toString(ultimaAtualizacao, QStringLiteral("dd/MM HH:mm")))
                : QStringLiteral("SEM DADOS"));
    if (antigos == m_antigos)
        return;
    m_antigos = antigos;
    m_idade->setVisible(antigos);
    pintarFaixa();
    escreverCabecalho();
}

void TVisaoPagina::definirPausa(bool pausado)
{
    if (pausado == m_pausado)
        return;
    m_pausado = pausado;
    m_marcaPausa->setVisible(pausado);
    escreverCabecalho();
}

// The palette is set on the children one by one; the andon mark is left out, since it keeps the
// colours the constructor gave it. The movement is refreshed at the end because it is also told
// whether the data are old.
void TVisaoPagina::pintarFaixa()
{
    const QColor fundo = m_antigos ? TAparencia::ambar : TAparencia::azulEscuro;
    const QColor texto = m_antigos ? QColor(Qt::black) : TAparencia::branco;
    QPalette paleta = m_faixa->palette();
    paleta.setColor(QPalette::Window, fundo);
    paleta.setColor(QPalette::WindowText, texto);
    m_faixa->setPalette(paleta);
    m_pnTopo->setPalette(paleta);
    m_idade->setPalette(paleta);
    m_marcaPausa->setPalette(paleta);
    m_faixaMovimento->setPalette(paleta);
    mostrarMovimento();
}

void TVisaoPagina::definirMovimento(std::shared_ptr<const TMovimentoResumo> movimento)
{
    m_movimento = std::move(movimento);
    // The summary receives it even while hidden, so it has the latest when exibirResumo shows it.
    m_resumo->definirMovimento(m_movimento);
    mostrarMovimento();
    escreverCabecalho();
}

// The header has to be written after this, because escreverCabecalho decides whether the movement
// stays visible beside the sector's name.
void TVisaoPagina::mostrarMovimento()
{
    // The summary draws the movement of every line itself; the band shows a sector's own.
    m_faixaMovimento->mostrar(m_movimento, m_cabecalhoResumo ? QString() : m_codigo, !m_antigos);
    // The band makes room for it now: a picture taken at once (the export) has it whole.
    m_faixa->layout()->activate();
}
