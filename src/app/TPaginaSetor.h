#pragma once

#include "app/TLinhaPagina.h"

#include <QStringList>

/// The page of one sector as the grid shows it (the window's cdsDados), built by TConstrutorPagina.
/// A plain value: the window keeps the page last built until the next one replaces it.
struct TPaginaSetor
{
    /// "SETOR: " + code + "-" + description; a screenful of a longer page adds " (k/n)".
    QString Cabecalho;
    /// One title per sole column, in the order of the sector's sole list.
    QStringList TitulosSolados;
    /// In DATA;PROG order; at most one TOTAL row.
    std::vector<TLinhaPagina> Linhas;
    /// The snapshot's base date the page was built with; the row colours compare against it.
    TDataHora DataReferencia;

    int quantidadeSolados() const { return int(TitulosSolados.size()); }

    /// How many screenfuls of `linhasPorTela` rows the page needs; at least 1, also for no rows.
    int QuantidadeTelas(int linhasPorTela) const;
    /// Screenful `tela` (from 1) of the page: its rows, and the header saying which screenful when there
    /// is more than one. A page that fits is returned unchanged.
    TPaginaSetor Tela(int tela, int linhasPorTela) const;
};
