#pragma once

#include "app/TConstrutorPagina.h"
#include "app/TTelaSetor.h"
#include "engine/TResultadoDistribuicao.h"

#include <optional>

/// The turn through the sectors of the snapshot, one screenful per rotation tick: every screenful of a
/// sector's page in turn, then the next sector in the snapshot's order, the first again after the last.
/// Owns the snapshot it turns through; a new snapshot starts again at its first sector.
/// Pure logic: the window's rotation timer asks it what to show and shows it.
class TRotacaoSetores
{
public:
    /// Replaces the snapshot. `dataReferencia` is the server date of the run that made it, at midnight.
    void Carregar(std::vector<TSetor> setores, TDataHora dataReferencia);
    /// The same for an engine result: its sectors, dated by the server date the run read.
    void Carregar(TResultadoDistribuicao resultado);

    /// One tick: what to show now, given how many rows fit on the grid; then moves on. An empty snapshot
    /// gives nothing: nothing is built and the page last shown stays. A build that fails (TErro) leaves
    /// the rotation on the sector that failed.
    std::optional<TTelaSetor> Avancar(int linhasPorTela);

    const std::vector<TSetor>& setores() const { return m_setores; }
    TDataHora DataReferencia() const { return m_dataReferencia; }
    bool vazia() const { return m_setores.empty(); }

private:
    std::vector<TSetor> m_setores;
    TDataHora m_dataReferencia;
    int m_setor = 0;
    int m_proximaTela = 1;
    /// The page of m_setor while its screenfuls are being shown; built at its first screenful.
    std::optional<TPaginaSetor> m_pagina;
    TConstrutorPagina m_construtor;
};
