#pragma once

#include "engine/TResultadoDistribuicao.h"
#include "pages/TInstantaneoPaginas.h"
#include "pages/TRotacaoSetores.h"

#include <QSize>
#include <QStringList>
#include <memory>

/// A refresh's result made ready to be shown, on any thread but the window's: its pages, with what the
/// window asks for first once it loads them already built and laid out for its size (the page on screen, the
/// page after it, the summary when the cycle has one), and what the result said besides its sectors. The
/// window's thread then only swaps it in: it never builds a big page, nor frees the result, while it paints.
struct TInstantaneoPronto
{
    std::shared_ptr<const TInstantaneoPaginas> paginas;
    /// As in TResultadoDistribuicao.
    TDataHora DataServidor;
    TDataHora DataSaidaInicial;
    TDataHora DataSaidaFinal;
    QStringList avisos;
    qint64 Comandos = -1;

    /// Any thread. `rotacao`: a copy of the rotation that will load it (its place and whether the summary
    /// opens the cycle), taken on its own thread; `area`: the screen size it cuts screenfuls for. A page that
    /// cannot be built is left to fail where it is shown, with the same error.
    static std::shared_ptr<const TInstantaneoPronto> Montar(
        TResultadoDistribuicao resultado, TRotacaoSetores rotacao, QSize area);
};
