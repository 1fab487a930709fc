/*
 * Builds the header band and the grid once and then refills them for each screenful. The model
 * gets only the rows of the current screenful, while the column widths come from the whole page.
 * The row count that fits is worked out from the live row height and viewport, so it changes with
 * the window. Apart from the widgets, the state kept here is the old-data flag, which decides the
 * colours of the band and its labels.
 */
#include "TVisaoPagina.h"

#include "app/AjustarColunas.h"
#include "app/TAparencia.h"
#include "app/TModeloPagina.h"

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
    m_faixa->setFixedHeight(72);
    // A plain child widget does not fill its background by default; without this the colour that
    // pintarFaixa puts in the palette would not show.
    m_faixa->setAutoFillBackground(true);
    m_pnTopo = new QLabel(QStringLiteral("SETOR"), m_faixa);
    m_pnTopo->setObjectName(QStringLiteral("pnTopo"));
    // Sector names come from the database: "<b>" or "<img ...>" in one are text, never markup.
    m_pnTopo->setTextFormat(Qt::PlainText);
    m_pnTopo->setAlignment(Qt::AlignCenter);
    m_pnTopo->setFont(TAparencia::fonte(24, true));
    m_idade = new QLabel(m_faixa);
    m_idade->setTextFormat(Qt::PlainText);
    m_idade->setFont(TAparencia::fonte(14, true));
    m_idade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_idade->hide();
    auto* faixa = new QHBoxLayout(m_faixa);
    faixa->setContentsMargins(8, 0, 16, 0);
    faixa->addWidget(m_pnTopo, 1);
    faixa->addWidget(m_idade);
    // Has to come after both labels exist, because it sets their palettes too.
    pintarFaixa();

    m_modelo = new TModeloPagina(this);
    m_grDados = new QTableView(this);
    m_grDados->setObjectName(QStringLiteral("grDados"));
    // The view does not take ownership of the model; the model is freed through its parent, this
    // widget.
    m_grDados->setModel(m_modelo);
    m_grDados->setFocusPolicy(Qt::NoFocus);
    m_grDados->setSelectionMode(QAbstractItemView::NoSelection);
    m_grDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grDados->setFrameShape(QFrame::NoFrame);
    m_grDados->setShowGrid(true);
    m_grDados->setFont(TAparencia::fonte(24));
    m_grDados->verticalHeader()->hide();
    m_grDados->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets this one height, and linhasPorTela divides by the same value.
    m_grDados->verticalHeader()->setDefaultSectionSize(QFontMetrics(TAparencia::fonte(24)).height() + 6);
    // Rows that do not fit are shown as further screenfuls instead of being scrolled to.
    m_grDados->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* titulos = m_grDados->horizontalHeader();
    titulos->setFont(TAparencia::fonte(18, true));
    titulos->setHighlightSections(false);
    titulos->setStretchLastSection(false);
    QPalette paletaTitulos = titulos->palette();
    paletaTitulos.setColor(QPalette::Button, TAparencia::branco);
    paletaTitulos.setColor(QPalette::Window, TAparencia::branco);
    titulos->setPalette(paletaTitulos);
    titulos->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: white; border: 0px; "
                                          "border-right: 1px solid #c0c0c0; border-bottom: 1px solid #c0c0c0; "
                                          "padding: 2px 4px; }"));

    // Before the first page the fixed columns already stand at their design widths.
    for (int coluna = 0; coluna < TModeloPagina::colunasFixas; ++coluna)
        m_grDados->setColumnWidth(coluna, larguraColunasFixas[coluna]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_faixa);
    layout->addWidget(m_grDados, 1);
}

void TVisaoPagina::exibir(const TTelaSetor& tela)
{
    m_pnTopo->setText(tela.Visivel.Cabecalho);
    // The model is filled before the widths are set, since the loop below is bounded by its column
    // count.
    m_modelo->definirPagina(tela.Visivel);
    // The widths follow the whole page, so that every screenful of a sector looks the same.
    const std::vector<int> larguras = AjustarColunas(tela.Pagina, QFontMetrics(window()->font()));
    for (int coluna = 0; coluna < int(larguras.size()) && coluna < m_modelo->columnCount(); ++coluna)
        m_grDados->setColumnWidth(coluna, larguras[size_t(coluna)]);
}

int TVisaoPagina::linhasPorTela() const
{
    const int alturaLinha = m_grDados->verticalHeader()->defaultSectionSize();
    const int alturaUtil = m_grDados->viewport()->height();
    // Only whole rows count: 650 pixels at 42 per row give 15. The inner max prevents a division
    // by zero, and the outer one still gives 1 when the viewport is lower than a row.
    return std::max(1, alturaUtil / std::max(1, alturaLinha));
}

void TVisaoPagina::definirDadosAntigos(bool antigos, const QDateTime& ultimaAtualizacao)
{
    // Set before the early return, so the date stays current even when the data were already
    // marked old. Once they are fresh the text is left alone, as the label is hidden.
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
}

void TVisaoPagina::pintarFaixa()
{
    const QColor fundo = m_antigos ? TAparencia::ambar : TAparencia::azulEscuro;
    const QColor texto = m_antigos ? QColor(Qt::black) : TAparencia::branco;
    QPalette paleta = m_faixa->palette();
    paleta.setColor(QPalette::Window, fundo);
    paleta.setColor(QPalette::WindowText, texto);
    m_faixa->setPalette(paleta);
    // The labels get the band's palette directly, so their text takes the same WindowText colour:
    // black on amber, white on dark blue.
    m_pnTopo->setPalette(paleta);
    m_idade->setPalette(paleta);
}
