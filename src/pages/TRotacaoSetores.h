#pragma once

#include "pages/TConstrutorPagina.h"
#include "pages/TTelaSetor.h"
#include "engine/TResultadoDistribuicao.h"

#include <optional>

/// The turn through the sectors of the snapshot, one screenful per rotation tick: every screenful of a
/// sector's page in turn (as DisporPagina cuts it for the window's size), then the next sector in the
/// snapshot's order, the first again after the last.
///
/// It remembers the place on screen (sector code and screenful number), and a new snapshot keeps it: the
/// same sector at the same screenful number (fewer screenfuls: the last), or, when that sector is gone,
/// the first screenful of the next sector after it in the new snapshot's order. Only the first snapshot
/// starts at the first sector. Pure logic: the window asks it what to show and shows it.
class TRotacaoSetores
{
public:
    /// Replaces the snapshot, keeping the place. `dataReferencia` is the server date of the run that made
    /// it, at midnight.
    void Carregar(std::vector<TSetor> setores, TDataHora dataReferencia);
    /// The same for an engine result: its sectors, dated by the server date the run read.
    void Carregar(TResultadoDistribuicao resultado);

    /// One tick: the screenful after the one on screen, laid out for a client area of `areaCliente`; it
    /// becomes the one on screen. An empty snapshot gives nothing. A build that fails (TErro) leaves the
    /// place where it was, so the next tick tries the same sector again.
    std::optional<TTelaSetor> Avancar(QSize areaCliente);
    /// The screenful on screen, built again from the snapshot and laid out for `areaCliente`: after a
    /// reload, or when the window's size changed. Nothing before the first tick or with an empty snapshot.
    std::optional<TTelaSetor> Atual(QSize areaCliente);

    /// The server's day `hoje` (at midnight) when it is later than the base date: the base date moves on
    /// to it and the pages are built again with it, keeping the place on screen. Returns whether it moved.
    bool AcompanharDia(TDataHora hoje);

    const std::vector<TSetor>& setores() const { return m_setores; }
    TDataHora DataReferencia() const { return m_dataReferencia; }
    bool vazia() const { return m_setores.empty(); }
    /// Whether a screenful has been shown (there is a place to keep).
    bool temLugar() const { return !m_codigo.isEmpty(); }

private:
    /// The page of sector `indice` laid out for `area`, built or laid out again only when needed.
    void prepararPagina(int indice, QSize area);
    TTelaSetor telaDe(int indice, int tela) const;
    int indiceDoCodigo() const;

    std::vector<TSetor> m_setores;
    TDataHora m_dataReferencia;
    /// The place on screen: sector code (empty before the first screenful) and screenful number.
    QString m_codigo;
    int m_tela = 0;
    /// Where the place lies in the snapshot: an index, or -1 when not known yet.
    int m_indice = -1;
    /// A reload found the place's sector gone: the rotation goes on at m_indice's first screenful.
    bool m_setorSumiu = false;

    int m_indicePagina = -1;
    std::shared_ptr<const TPaginaSetor> m_pagina;
    QSize m_areaDisposicao;
    std::shared_ptr<const TDisposicaoPagina> m_disposicao;
    TConstrutorPagina m_construtor;
};
