#pragma once

#include "settings/TDataHora.h"

#include <QString>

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
};
