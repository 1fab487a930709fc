#pragma once

#include "pages/TDisposicaoPagina.h"
#include "pages/TPaginaSetor.h"
#include "pages/TResumoFabrica.h"
#include "pages/TSituacaoAndon.h"

#include <memory>

/// What one rotation tick shows: one screenful of the page of one sector of the snapshot, laid out for
/// the window's size, or one screenful of the factory's summary. The page and its layout are shared, not
/// copied, between the screenfuls of a sector.
struct TTelaSetor
{
    /// Position of the sector in the snapshot, from 0; -1 on the summary.
    int Setor = 0;
    /// Which screenful (from 1) of how many.
    int Tela = 1;
    int Telas = 1;
    /// The sector's whole page (the CSV of the export holds all of it).
    std::shared_ptr<const TPaginaSetor> Pagina;
    /// The page laid out for the window; Tela is its screenful Tela - 1.
    std::shared_ptr<const TDisposicaoPagina> Disposicao;

    /// Set on a screenful of the summary (and then Pagina and Disposicao are not).
    std::shared_ptr<const TResumoFabrica> Resumo;
    std::shared_ptr<const TDisposicaoResumo> DisposicaoResumo;

    /// The sectors against their limits when this screen was shown (none: no limits, or a face that does not
    /// show them).
    std::shared_ptr<const TSituacaoAndon> Andon;

    bool resumo() const { return Resumo != nullptr; }
    const TTelaDisposta& disposta() const { return Disposicao->Telas[size_t(Tela - 1)]; }
    /// The rows and sole columns of this screenful as a page of its own, titles as written in the page.
    TPaginaSetor Visivel() const;
};
