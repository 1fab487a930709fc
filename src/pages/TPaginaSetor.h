#pragma once

#include "pages/TLinhaPagina.h"

#include <QStringList>

/// The page of one sector as the grid shows it (the window's cdsDados), built by TConstrutorPagina.
/// A plain value: the window keeps the page last built until the next one replaces it. How a page is cut
/// into screenfuls for a window is DisporPagina's business (TDisposicaoPagina.h).
struct TPaginaSetor
{
    /// "SETOR: " + code + "-" + description.
    QString Cabecalho;
    /// The sector's code and description, which the header band shows (and elides) separately.
    QString CodigoSetor;
    QString DescricaoSetor;
    /// One title per sole column, in the order of the sector's sole list.
    QStringList TitulosSolados;
    /// In DATA;PROG order; at most one TOTAL row.
    std::vector<TLinhaPagina> Linhas;
    /// The snapshot's base date the page was built with; the row colours compare against it.
    TDataHora DataReferencia;

    int quantidadeSolados() const { return int(TitulosSolados.size()); }
};
