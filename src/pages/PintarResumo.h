#pragma once

#include "pages/TAparencia.h"
#include "pages/TMovimentoResumo.h"
#include "pages/TResumoFabrica.h"
#include "pages/TTipoLinha.h"

#include <QColor>
#include <QPoint>

class QPainter;

/// The colours of the summary's bars, which its column titles repeat as their legend.
namespace CoresResumo {
/// The backgrounds of the overdue and today's rows: the two read the same on the pages and on the summary.
inline const QColor& atrasados = TTiposLinha::aparencia(TTipoLinha::Atrasada).Fundo;
inline const QColor& hoje = TTiposLinha::aparencia(TTipoLinha::DoDia).Fundo;
/// Neutral: work that is not due yet.
inline const QColor depois { 150, 155, 165 };
} // namespace CoresResumo

/// Draws screenful `tela` (from 1) of the summary as `disposicao` laid it out, with its top-left corner at
/// `origem`: the titles' line, the screenful's sector lines and the factory's total line, on a white area
/// as large as the layout's grid area. Every sector's bar is on the same scale (the summary's
/// maximoBarra), so that bars of different screenfuls compare. With `movimento`, the pending pairs' movement
/// takes the right of the bars' column (PintarMovimento). The window, the export and the tests call it.
void PintarResumo(QPainter& pintor, const TResumoFabrica& resumo, const TDisposicaoResumo& disposicao, int tela,
    QPoint origem = {}, const TMovimentoResumo* movimento = nullptr);
