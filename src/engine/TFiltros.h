#pragma once

#include "core/TDataHora.h"

#include <QString>
#include <optional>

class TParametros;

/// The criteria of one engine run. Filled by the refresh, read by the engine during the run only.
/// A text is empty only when it has no characters: a text of spaces counts as filled.
struct TFiltros
{
    QString Terceiros;
    QString GrupoMPrima;
    QString SubGrupoMPrima;
    QString TipoServico;
    TDataHora DataSaidaInicial;
    TDataHora DataSaidaFinal;
    QString Setores;
    bool ApenasPedidosAmostra = false;
    /// CONSULTA=RAPIDA: the lighter statement of the same rows (TComandosDistribuicao::LinhasConsultaRapida).
    bool ConsultaRapida = false;
    /// Business days before and after the server's date. When both are set, the run computes its
    /// own window from the date it reads first, replacing DataSaidaInicial and DataSaidaFinal, so
    /// that a run after midnight never reads yesterday's window.
    std::optional<int> NumDiasAntes;
    std::optional<int> NumDiasApos;

    /// The criteria the settings give, with the window around `dataReferencia` until the run reads
    /// the server's date.
    static TFiltros daConfiguracao(const TParametros& configuracao, TDataHora dataReferencia);
};
