#pragma once

#include "pages/TPaginaSetor.h"
#include "pages/TTelaSetor.h"

#include <QAbstractTableModel>
#include <QColor>
#include <memory>

/// The grid's view of a sector page: columns DATA, PROG, the three program totals, then one column per
/// sole titled with its description. Display texts are those the grid shows (locale formats of the
/// default QLocale); the row colours come through the background and foreground roles, and its mark through
/// `papelMarca`, from the row's kind (TTipoLinha.h).
class TModeloPagina : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int colunasFixas = 5;
    /// The row's mark (TTipoLinha.h) in the first column, as a text; empty for a plain row or another column.
    static constexpr int papelMarca = Qt::UserRole + 1;
    /// Sole columns from this one (counted from 1) on show plain numbers without digit grouping.
    static constexpr int primeiroSoladoSemAgrupamento = 16;

    explicit TModeloPagina(QObject* parent = nullptr);

    /// Shows a whole page: all its rows and sole columns.
    void definirPagina(TPaginaSetor pagina);
    /// Shows one screenful: its rows, the fixed columns and its sole columns, titled as laid out. A sole
    /// keeps the number format of its place in the whole page.
    void definirTela(const TTelaSetor& tela);
    /// Nothing: no rows, no columns (the screen of an empty snapshot).
    void esvaziar();
    const TPaginaSetor& pagina() const { return *m_pagina; }
    /// The page's sole shown in column `coluna` (from 0, fixed ones included); -1 for a fixed column.
    int soladoDaColuna(int coluna) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// Column titles: "DATA", "PROG", "TOT. MAPA", "TOT. PEND", "TOT. PROD.", then the soles.
    static QString Titulo(const TPaginaSetor& pagina, int coluna);
    /// The text of a cell as the grid shows it; blank for a cell never set.
    static QString Texto(const TPaginaSetor& pagina, int linha, int coluna);
    /// The same for a row and a sole of the page (sole from 0).
    static QString TextoSolado(const TLinhaPagina& linha, int solado);
    /// "###,###,###,##0": the exact value rounded once, half away from zero, to a whole number, with the
    /// locale's digit grouping.
    static QString FormatarAgrupado(const TPares& valor);
    /// General number format: no digit grouping, the exact decimals only when there are any.
    static QString FormatarGeral(const TPares& valor);

private:
    void exibir(std::shared_ptr<const TPaginaSetor> pagina, int primeira, int linhas, std::vector<int> solados,
        QStringList titulos);

    std::shared_ptr<const TPaginaSetor> m_pagina = std::make_shared<const TPaginaSetor>();
    int m_primeiraLinha = 0;
    int m_linhas = 0;
    std::vector<int> m_solados;
    QStringList m_titulos;
    /// The fixed columns' titles as the layout shows them; empty: their texts as they are.
    QStringList m_titulosFixos;
    bool m_vazio = false;
};
