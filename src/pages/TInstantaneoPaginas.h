#pragma once

#include "core/TErro.h"
#include "engine/TResultadoDistribuicao.h"
#include "pages/TDisposicaoPagina.h"
#include "pages/TDisposicaoResumo.h"
#include "pages/TResumoFabrica.h"
#include "pages/TTelaSetor.h"

#include <QSize>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

/// The pages of one refresh: every sector's page built with the snapshot's base date, its screenfuls for a
/// client area, and the factory's summary of the same sectors. The rotation, the export and the web all read
/// the one made per refresh (and per base date), so a sector's page is built once for all of them.
///
/// A page is built the first time any face asks for it and kept; a page that cannot be built gives the same
/// TErro every time. Safe to share between threads (the web builds its pages on its own): each sector has its
/// own lock, held while its page is built but not while it is laid out, so a face waits at most for the build
/// of the page it asks for.
class TInstantaneoPaginas
{
public:
    /// No sectors.
    TInstantaneoPaginas() = default;
    /// `dataReferencia`: the server date of the run that read the sectors (its time is dropped).
    TInstantaneoPaginas(std::vector<TSetor> setores, TDataHora dataReferencia);
    Q_DISABLE_COPY_MOVE(TInstantaneoPaginas)

    const std::vector<TSetor>& setores() const { return m_setores; }
    int quantidade() const { return int(m_setores.size()); }
    bool vazio() const { return m_setores.empty(); }
    /// At midnight.
    TDataHora DataReferencia() const { return m_dataReferencia; }

    /// The page of sector `indice` (from 0). Throws TErro when it cannot be built.
    std::shared_ptr<const TPaginaSetor> pagina(int indice) const;
    /// That page cut into screenfuls for a client area of `area` (DisporPagina), its texts' capitals at least
    /// `alturaMaiuscula` pixels tall (0: the design's sizes).
    std::shared_ptr<const TDisposicaoPagina> disposicao(int indice, QSize area, double alturaMaiuscula = 0) const;
    /// Screenful `tela` (from 1; clamped to the page's; -1: the last) of sector `indice` for `area`.
    TTelaSetor tela(int indice, int tela, QSize area, double alturaMaiuscula = 0) const;

    /// Whether sector `indice`'s page is built and laid out for `area` already (or known not to build): showing
    /// it then costs no build.
    bool pronta(int indice, QSize area, double alturaMaiuscula = 0) const;
    /// The same for the summary.
    bool resumoPronto(QSize area, double alturaMaiuscula = 0) const;

    /// The factory's summary of these sectors (TResumoFabrica::Montar). Throws TErro where a page's build would.
    std::shared_ptr<const TResumoFabrica> resumo() const;
    std::shared_ptr<const TDisposicaoResumo> disposicaoResumo(QSize area, double alturaMaiuscula = 0) const;
    /// Screenful `tela` of the summary (as `tela` above).
    TTelaSetor telaResumo(int tela, QSize area, double alturaMaiuscula = 0) const;

private:
    /// A client area and the least cap height it was laid out with.
    struct TChaveArea
    {
        QSize area;
        double alturaMaiuscula = 0;
        bool operator==(const TChaveArea&) const = default;
    };
    /// The last few areas a page was laid out for: the window's, and those of the browsers that asked (a
    /// handful per factory).
    template<typename T> struct TDisposicoes
    {
        static constexpr size_t maximo = 8;
        std::vector<std::pair<TChaveArea, std::shared_ptr<const T>>> porArea;
        std::shared_ptr<const T> achar(TChaveArea area) const;
        void guardar(TChaveArea area, std::shared_ptr<const T> disposicao);
    };
    struct TEntrada
    {
        std::mutex trava;
        std::shared_ptr<const TPaginaSetor> pagina;
        std::optional<TErro> erro;
        TDisposicoes<TDisposicaoPagina> disposicoes;
    };
    struct TEntradaResumo
    {
        std::mutex trava;
        std::shared_ptr<const TResumoFabrica> resumo;
        std::optional<TErro> erro;
        TDisposicoes<TDisposicaoResumo> disposicoes;
    };

    std::shared_ptr<const TPaginaSetor> paginaTravada(TEntrada& entrada, int indice) const;
    std::shared_ptr<const TResumoFabrica> resumoTravado() const;

    std::vector<TSetor> m_setores;
    TDataHora m_dataReferencia;
    std::unique_ptr<TEntrada[]> m_entradas;
    std::unique_ptr<TEntradaResumo> m_resumo = std::make_unique<TEntradaResumo>();
};
