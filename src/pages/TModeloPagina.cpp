/*
 * Presents a sector page, or one screenful of it, as a Qt table model, and formats its cells.
 * definirPagina and definirTela both end in exibir, which swaps in a shared page, a range of its
 * rows, the sole indices to show and their titles within one model reset. data() maps view
 * positions back to the page through m_primeiraLinha and m_solados, so a cell's format and colours
 * follow its place in the whole page. The static text functions need only a page or a value, not a
 * model.
 */
#include "TModeloPagina.h"

#include "pages/TTipoLinha.h"

#include <QLocale>

namespace {
QString textoNumero(const std::optional<TPares>& valor, bool agrupado)
{
    if (!valor)
        return {};
    return agrupado ? TModeloPagina::FormatarAgrupado(*valor) : TModeloPagina::FormatarGeral(*valor);
}
} // namespace

TModeloPagina::TModeloPagina(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void TModeloPagina::definirPagina(TPaginaSetor pagina)
{
    // The list maps column to sole one to one here: entry s is sole s, for as many soles as the
    // page has titles.
    std::vector<int> solados(size_t(pagina.quantidadeSolados()));
    for (int s = 0; s < int(solados.size()); ++s)
        solados[size_t(s)] = s;
    // The row count and titles are read before std::move hands the page over; afterwards `pagina`
    // no longer holds them.
    const int linhas = int(pagina.Linhas.size());
    QStringList titulos = pagina.TitulosSolados;
    // With no titles from a layout, headerData falls back to Titulo().
    m_titulosFixos.clear();
    exibir(std::make_shared<const TPaginaSetor>(std::move(pagina)), 0, linhas, std::move(solados), std::move(titulos));
}

void TModeloPagina::definirTela(const TTelaSetor& tela)
{
    const TTelaDisposta& disposta = tela.disposta();
    QStringList titulos;
    // Solados holds indices into the whole page, and the layout's titles are looked up by those
    // same indices, so Titulos must reach the highest one.
    for (int s : disposta.Solados)
        titulos.append(tela.Disposicao->Titulos.at(s));
    m_titulosFixos = tela.Disposicao->TitulosFixos;
    exibir(tela.Pagina, disposta.PrimeiraLinha, disposta.QuantidadeLinhas, disposta.Solados, std::move(titulos));
}

void TModeloPagina::esvaziar()
{
    beginResetModel();
    // Without this flag columnCount would still report the five fixed columns.
    m_vazio = true;
    // An empty page, not a null pointer: pagina() and headerData dereference it unconditionally.
    m_pagina = std::make_shared<const TPaginaSetor>();
    m_primeiraLinha = 0;
    m_linhas = 0;
    m_solados.clear();
    m_titulos.clear();
    m_titulosFixos.clear();
    endResetModel();
}

void TModeloPagina::exibir(
    std::shared_ptr<const TPaginaSetor> pagina, int primeira, int linhas, std::vector<int> solados, QStringList titulos)
{
    // Row range, sole list and page must change together inside the reset, because data() combines
    // them to index the page.
    beginResetModel();
    m_vazio = false;
    m_pagina = std::move(pagina);
    m_primeiraLinha = primeira;
    m_linhas = linhas;
    m_solados = std::move(solados);
    m_titulos = std::move(titulos);
    endResetModel();
}

int TModeloPagina::soladoDaColuna(int coluna) const
{
    // With m_solados {5, 6, 7}, column 6 is entry 1 and gives sole 6; column 3 gives -2 and so -1,
    // as does a column past the last.
    const int indice = coluna - colunasFixas;
    return indice >= 0 && indice < int(m_solados.size()) ? m_solados[size_t(indice)] : -1;
}

int TModeloPagina::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent, being a cell, has no children.
    return parent.isValid() ? 0 : m_linhas;
}

int TModeloPagina::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_vazio ? 0 : colunasFixas + int(m_solados.size());
}

QVariant TModeloPagina::data(const QModelIndex& index, int role) const
{
    // This check guards the unchecked vector access below.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    // With the screen starting at page row 12, view row 3 is page row 15.
    const int linhaPagina = m_primeiraLinha + index.row();
    const TLinhaPagina& linha = m_pagina->Linhas[size_t(linhaPagina)];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() < colunasFixas ? Texto(*m_pagina, linhaPagina, index.column())
                                             : TextoSolado(linha, soladoDaColuna(index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() < 2 ? Qt::AlignLeft : Qt::AlignRight));
    case Qt::BackgroundRole: {
        // A kind without a background colour yields an empty QVariant, which leaves the view's own
        // background in place.
        const QColor& cor = TTiposLinha::aparencia(linha.Tipo).Fundo;
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    case Qt::ForegroundRole:
        return TTiposLinha::aparencia(linha.Tipo).Texto;
    case papelMarca: {
        const QChar marca = TTiposLinha::aparencia(linha.Tipo).Marca;
        return index.column() == 0 && !marca.isNull() ? QString(marca) : QString();
    }
    default:
        return {};
    }
}

QVariant TModeloPagina::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    // value() returns its second argument when the list is too short, so an empty m_titulosFixos
    // gives the standard titles.
    if (role == Qt::DisplayRole)
        return section < colunasFixas ? m_titulosFixos.value(section, Titulo(*m_pagina, section))
                                      : m_titulos.value(section - colunasFixas);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section < colunasFixas ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

QString TModeloPagina::Titulo(const TPaginaSetor& pagina, int coluna)
{
    switch (coluna) {
    case 0:
        return QStringLiteral("DATA");
    case 1:
        return QStringLiteral("PROG");
    case 2:
        return QStringLiteral("TOT. MAPA");
    case 3:
        return QStringLiteral("TOT. PEND");
    case 4:
        return QStringLiteral("TOT. PROD.");
    default:
        return pagina.TitulosSolados.value(coluna - colunasFixas);
    }
}

QString TModeloPagina::Texto(const TPaginaSetor& pagina, int linha, int coluna)
{
    // at() throws std::out_of_range for a row outside the page.
    const TLinhaPagina& l = pagina.Linhas.at(size_t(linha));
    switch (coluna) {
    case 0:
        return l.DATA.vazia() ? QString() : QLocale().toString(l.DATA.data(), QLocale::ShortFormat);
    case 1:
        return l.PROG;
    case 2:
        return textoNumero(l.TOTAL_PROG, true);
    case 3:
        return textoNumero(l.TOTAL_PEND, true);
    case 4:
        return textoNumero(l.TOTAL_PROD, true);
    default:
        return TextoSolado(l, coluna - colunasFixas);
    }
}

QString TModeloPagina::TextoSolado(const TLinhaPagina& linha, int solado)
{
    if (solado < 0 || solado >= int(linha.PEND.size()))
        return {};
    // The sole is counted from 0 and the limit from 1: index 14 gives 15 < 16 and is grouped,
    // index 15 gives 16 < 16 and is plain.
    return textoNumero(linha.PEND[size_t(solado)], solado + 1 < primeiroSoladoSemAgrupamento);
}

QString TModeloPagina::FormatarAgrupado(const TPares& valor)
{
    QLocale local;
    // The default locale may be set to omit separators; clearing the option on this copy turns
    // grouping on without touching the default.
    local.setNumberOptions(local.numberOptions() & ~QLocale::NumberOptions(QLocale::OmitGroupSeparator));
    const TPares arredondado = valor.arredondado();
    if (const std::optional<qint64> inteiro = arredondado.inteiro())
        return local.toString(*inteiro);
    // When inteiro() yields nothing, the rounded value is written through a double with no
    // decimals.
    return local.toString(arredondado.emDouble(), 'f', 0);
}

// Whole counts are written with 15 significant digits, so from 10^15 up they turn to exponent
// form.
QString TModeloPagina::FormatarGeral(const TPares& valor)
{
    QLocale local;
    local.setNumberOptions(local.numberOptions() | QLocale::OmitGroupSeparator);
    // A whole count as the general format always wrote it; decimals exactly, in the locale's signs.
    if (const std::optional<qint64> inteiro = valor.inteiro())
        return local.toString(double(*inteiro), 'g', 15);
    // The exact text has a point and a leading minus, which are replaced by the locale's signs:
    // 12.5 becomes 12,5 where the comma is the decimal sign.
    QString texto = valor.texto();
    texto.replace(u'.', local.decimalPoint());
    if (texto.startsWith(u'-'))
        texto.replace(0, 1, local.negativeSign());
    return texto;
}
