#pragma once

#include "engine/TResultadoDistribuicao.h"
#include "pages/TInstantaneoPaginas.h"
#include "pages/TResumoFabrica.h"
#include "pages/TTelaSetor.h"

#include <memory>
#include <optional>

/// The turn through the sectors of the snapshot, one screenful per rotation tick: every screenful of a
/// sector's page in turn (as DisporPagina cuts it for the window's size), then the next sector in the
/// snapshot's order, the first again after the last. With the summary on, every cycle starts with the
/// screenfuls of the factory's summary.
///
/// It remembers the place on screen (the summary, or a sector's whole code, and a screenful number), and a new
/// snapshot keeps it: the same sector at the same screenful number (fewer screenfuls: the last), or, when
/// that sector is gone, the first screenful of the next sector after it in the new snapshot's order. Only the
/// first snapshot starts at the beginning. A person can step through it (screenful and sector, forwards and
/// backwards) and jump to a sector by its code. Pure logic: the window asks it what to show and shows it.
class TRotacaoSetores
{
public:
    /// Replaces the snapshot, keeping the place. `dataReferencia` is the server date of the run that made
    /// it, at midnight.
    void Carregar(std::vector<TSetor> setores, TDataHora dataReferencia);
    /// The same for an engine result: its sectors, dated by the server date the run read.
    void Carregar(TResultadoDistribuicao resultado);
    /// The same for pages made already (see TInstantaneoPronto); the snapshot it replaces is returned, so
    /// that the caller may free it where freeing a big one holds up nobody.
    std::shared_ptr<const TInstantaneoPaginas> Carregar(std::shared_ptr<const TInstantaneoPaginas> paginas);
    /// The least cap height, in pixels, every screenful is laid out with (TLegibilidade; 0 at first: the
    /// design's sizes).
    void definirAlturaMaiuscula(double pixels) { m_alturaMaiuscula = pixels; }
    double alturaMaiuscula() const { return m_alturaMaiuscula; }
    /// Whether every cycle starts with the factory's summary (off at first).
    void definirResumo(bool ligado);
    bool comResumo() const { return m_comResumo; }

    /// One tick: the screenful after the one on screen, laid out for a client area of `areaCliente`; it
    /// becomes the one on screen. An empty snapshot gives nothing. A build that fails (TErro) leaves the
    /// place where it was, so the next tick tries the same sector again.
    std::optional<TTelaSetor> Avancar(QSize areaCliente);
    /// The screenful before the one on screen (the last screenful of the page before, at a page's first).
    std::optional<TTelaSetor> Recuar(QSize areaCliente);
    /// The first screenful of the next or the previous page (the summary counts as a page).
    std::optional<TTelaSetor> SetorSeguinte(QSize areaCliente);
    std::optional<TTelaSetor> SetorAnterior(QSize areaCliente);
    /// The first screenful of the sector with code `codigo`: its whole code, else the code as the header
    /// shows it (the first sector so shown), or, when no sector has it, the one whose numeric code has the
    /// same value ("2" finds "02"). Nothing (and the place stays) when there is none.
    std::optional<TTelaSetor> IrPara(const QString& codigo, QSize areaCliente);
    /// The screenful on screen, built again from the snapshot and laid out for `areaCliente`: after a
    /// reload, or when the window's size changed. Nothing before the first tick or with an empty snapshot.
    std::optional<TTelaSetor> Atual(QSize areaCliente);

    /// The server's day `hoje` (at midnight) when it is later than the base date: the base date moves on
    /// to it and the pages are built again with it, keeping the place on screen. Returns whether it moved.
    bool AcompanharDia(TDataHora hoje);

    const std::vector<TSetor>& setores() const { return m_paginas->setores(); }
    TDataHora DataReferencia() const { return m_paginas->DataReferencia(); }
    bool vazia() const { return m_paginas->vazio(); }
    /// The pages of the snapshot and base date the rotation turns through: the export and the web read the
    /// same ones. A new one with every load and every new day.
    std::shared_ptr<const TInstantaneoPaginas> paginas() const { return m_paginas; }
    /// Whether a screenful has been shown (there is a place to keep).
    bool temLugar() const { return m_naResumo || !m_codigo.isEmpty(); }
    /// The summary of the snapshot (built once per snapshot and base date).
    std::shared_ptr<const TResumoFabrica> resumo() const { return m_paginas->resumo(); }

private:
    /// Pages in the cycle's order: the summary first when on, then the sectors.
    int quantidadePaginas() const { return m_paginas->quantidade() + (m_comResumo ? 1 : 0); }
    int paginaDoSetor(int indice) const { return indice + (m_comResumo ? 1 : 0); }
    bool ehResumo(int pagina) const { return m_comResumo && pagina == 0; }
    /// The page of the place on screen (after a reload, where the place's sector would stand); -1: none yet.
    int paginaAtual() const;
    int telasDaPagina(int pagina, QSize area);
    /// Lays out page `pagina` at screenful `tela` (clamped; -1: the last), makes it the place and returns it.
    TTelaSetor mostrar(int pagina, int tela, QSize area);

    std::shared_ptr<const TInstantaneoPaginas> m_paginas = std::make_shared<const TInstantaneoPaginas>();
    bool m_comResumo = false;
    double m_alturaMaiuscula = 0;
    /// The place on screen: the summary, or a sector code (empty before the first screenful), and a screenful.
    bool m_naResumo = false;
    QString m_codigo;
    int m_tela = 0;
    /// Where the place's sector lies in the snapshot: an index, or -1 when not known yet.
    int m_indice = -1;
    /// A reload found the place's sector gone: the rotation goes on at m_indice's first screenful.
    bool m_setorSumiu = false;
};
