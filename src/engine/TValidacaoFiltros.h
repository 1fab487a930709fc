#pragma once

#include "TFiltros.h"

#include <QString>
#include <functional>

class TCodificacaoFb;

/// What a filter record must hold before a run is asked for, and what its texts must be to reach
/// the database.
class TValidacaoFiltros
{
public:
    TValidacaoFiltros() = delete;

    /// The checks in their order; the first that fails calls `avisar` once with its message.
    static bool ValidarFiltros(const TFiltros& filtros, const std::function<void(const QString&)>& avisar);
    static bool CampoPreenchido(
        const QString& valor, const QString& nomeCampo, const std::function<void(const QString&)>& avisar);

    /// Throws TErro when `valor` (the setting `chave`) has a character that `banco`, the database's
    /// set, lacks: it would reach the server as another character and select something else.
    static void RecusarTextoSemCodigo(const TCodificacaoFb& banco, const QString& valor, const QString& chave);
};
