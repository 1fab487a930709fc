#pragma once

#include "core/TDataHora.h"
#include "engine/TResultadoDistribuicao.h"
#include "pages/TDisposicaoPagina.h"
#include "pages/TPaginaSetor.h"

#include <QString>
#include <vector>

/// One line of the factory's summary: a sector's pending pairs split by the row's date against the page's
/// reference date.
struct TLinhaResumo
{
    /// The sector as its header shows it: "code-description".
    QString Setor;
    QString Codigo;
    double Atrasados = 0;
    double Hoje = 0;
    double Depois = 0;

    double total() const { return Atrasados + Hoje + Depois; }
};

/// The whole factory at a glance: one line per sector in the snapshot's order, then the factory's total.
/// The numbers are the sums of the sole cells of each sector's page (the TOTAL row left out: it repeats the
/// overdue rows), so they always agree with the pages.
struct TResumoFabrica
{
    std::vector<TLinhaResumo> Setores;
    /// The sums of every sector; its Setor is the total line's caption.
    TLinhaResumo Fabrica;
    TDataHora DataReferencia;

    /// One sector's line from its page.
    static TLinhaResumo DaPagina(const TPaginaSetor& pagina);
    /// Builds every sector's page of the snapshot with `dataReferencia` and sums it.
    static TResumoFabrica Montar(const std::vector<TSetor>& setores, TDataHora dataReferencia);
};

/// The summary laid out for a client area: the window's frame, the lines per screenful and the sizes it
/// is drawn with.
struct TDisposicaoResumo
{
    TMedidasJanela Janela;
    /// A sector's line, the column titles' line and the total line are this high.
    int AlturaLinha = 56;
    int LinhasPorTela = 1;
    /// Screenfuls of sector lines; the factory's total line closes every screenful.
    int Telas = 1;

    int quantidadeTelas() const { return Telas; }
};

TDisposicaoResumo DisporResumo(const TResumoFabrica& resumo, QSize areaCliente);
