#pragma once

#include "pages/TDisposicaoResumo.h"
#include "pages/TResumoFabrica.h"
#include "pages/TSituacaoAndon.h"

#include <QColor>
#include <QPoint>

class QPainter;

/// The andon's colours: a steady mark, never a blinking one.
namespace CoresAndon {
inline const QColor fundo { 150, 0, 0 };
inline const QColor letra { 255, 255, 255 };
/// Around a summary line not yet acknowledged.
inline const QColor contorno { 150, 0, 0 };
} // namespace CoresAndon

/// Marks, over a screenful of the summary as PintarResumo drew it, each sector line over its limit: its overdue
/// count in white on dark red and, until a person acknowledged it, a thick frame around the whole line. Drawn
/// after the summary and on top of it, so that the summary's own layout needs no column for it.
void PintarAndonResumo(QPainter& pintor, const TResumoFabrica& resumo, const TDisposicaoResumo& disposicao, int tela,
    const TSituacaoAndon& andon, QPoint origem = {});
