#pragma once

#include "core/TDataHora.h"
#include "core/TPares.h"
#include "engine/TResultadoDistribuicao.h"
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
    QString Descricao;
    TPares Atrasados;
    TPares Hoje;
    TPares Depois;

    TPares total() const { return Atrasados + Hoje + Depois; }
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

    /// The column titles of the screen and of the exported file.
    static inline const QString tituloSetor = QStringLiteral("SETOR");
    static inline const QString tituloAtrasados = QStringLiteral("ATRASADO");
    static inline const QString tituloHoje = QStringLiteral("HOJE");
    static inline const QString tituloDepois = QStringLiteral("A SEGUIR");
    static inline const QString tituloTotal = QStringLiteral("TOTAL");
    static inline const QString legendaFabrica = QStringLiteral("TOTAL DA FÁBRICA");

    /// One sector's line from its page: the definition.
    static TLinhaResumo DaPagina(const TPaginaSetor& pagina);
    /// The same line from the sector's detail rows without building its page (a large sector's page takes
    /// tens of milliseconds): each cell as the page builder fills it, summed by date. Throws TErro where the
    /// page's build would (a sole that is not in the sector's list).
    static TLinhaResumo DoSetor(const TSetor& setor, TDataHora dataReferencia);
    /// Every sector's line of the snapshot with `dataReferencia`, and the factory's total: the summary's one
    /// builder (TInstantaneoPaginas holds the one of each snapshot).
    static TResumoFabrica Montar(const std::vector<TSetor>& setores, TDataHora dataReferencia);

    /// What a full bar stands for: the largest sector's pairs, counting only its parts above zero (a part
    /// below zero has no length; its number still shows it). 0 when no sector has any.
    double maximoBarra() const;
};

/// The ends of a sector's stacked bar for a bar `comprimento` pixels long at full scale `maximo`: where the
/// overdue part ends, then today's, then the later one's, each measured from the bar's start. Rounded as
/// running sums, so that the whole bar is in proportion to the sector's pairs and no part drifts by more
/// than a pixel.
struct TLimitesBarra
{
    int Atrasados = 0;
    int Hoje = 0;
    int Depois = 0;
};
TLimitesBarra LimitesBarra(const TLinhaResumo& linha, double maximo, int comprimento);

#include "pages/TDisposicaoResumo.h"
