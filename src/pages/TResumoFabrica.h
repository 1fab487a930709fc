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

    /// One sector's line from its page: the definition.
    static TLinhaResumo DaPagina(const TPaginaSetor& pagina);
    /// The same line from the sector's detail rows without building its page (a large sector's page takes
    /// tens of milliseconds): each cell as the page builder fills it, summed by date. Throws TErro where the
    /// page's build would (a sole that is not in the sector's list).
    static TLinhaResumo DoSetor(const TSetor& setor, TDataHora dataReferencia);
    /// Every sector's line of the snapshot with `dataReferencia`, and the factory's total.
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
