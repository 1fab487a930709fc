#pragma once

#include "app/TPaginaSetor.h"

#include <QAbstractTableModel>
#include <QColor>

/// The grid's view of a sector page: columns DATA, PROG, the three program totals, then one column per
/// sole titled with its description. Display texts are those the grid shows (locale formats of the
/// default QLocale); the row colours come through the background and foreground roles, decided per row
/// against the page's base date.
class TModeloPagina : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int colunasFixas = 5;
    /// Sole columns from this one (counted from 1) on show plain numbers without digit grouping.
    static constexpr int primeiroSoladoSemAgrupamento = 16;

    explicit TModeloPagina(QObject* parent = nullptr);

    /// Replaces the page shown (a whole page or one screenful of it).
    void definirPagina(TPaginaSetor pagina);
    const TPaginaSetor& pagina() const { return m_pagina; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// Column titles: "DATA", "PROG", "TOT. MAPA", "TOT. PEND", "TOT. PROD.", then the soles.
    static QString Titulo(const TPaginaSetor& pagina, int coluna);
    /// The text of a cell as the grid shows it; blank for a cell never set.
    static QString Texto(const TPaginaSetor& pagina, int linha, int coluna);
    /// "###,###,###,##0": rounded to a whole number, with the locale's digit grouping.
    static QString FormatarAgrupado(double valor);
    /// General number format: no digit grouping, decimals only when there are any.
    static QString FormatarGeral(double valor);

    static QColor CorFundo(const TLinhaPagina& linha, TDataHora dataReferencia);
    static QColor CorTexto(const TLinhaPagina& linha, TDataHora dataReferencia);

private:
    TPaginaSetor m_pagina;
};
