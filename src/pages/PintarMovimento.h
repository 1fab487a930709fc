#pragma once

#include "pages/TDisposicaoMovimento.h"
#include "pages/TMovimentoResumo.h"

#include <QColor>
#include <QPoint>
#include <QRect>

class QPainter;
struct TDisposicaoResumo;

/// The colours that say better and worse, on the white lines and on the dark factory line and band.
namespace CoresMovimento {
inline const QColor melhor { 0, 120, 40 };
inline const QColor pior { 200, 0, 0 };
inline const QColor melhorNoEscuro { 120, 230, 140 };
inline const QColor piorNoEscuro { 255, 140, 130 };
/// The colour of a change's sense: `escuro` on the dark blue.
QColor de(TSentidoMovimento sentido, bool escuro, const QColor& neutra);
} // namespace CoresMovimento

/// The arrow of a change, a filled triangle centred in `area` (its height the area's): pointing down for fewer
/// pairs pending, up for more, two bars for no change.
void PintarSeta(QPainter& pintor, const QRectF& area, TSentidoMovimento sentido, const QColor& cor);
/// A change as the board shows it, right-aligned in `area`: the arrow and the signed number in `fonte`'s
/// size, or the words in the smaller `pixelsMotivo` when there is none.
void PintarVariacao(
    QPainter& pintor, const QRect& area, const TVariacao& v, int pixelsNumero, int pixelsMotivo, bool escuro);

/// The movement's part of the summary, drawn by PintarResumo: its titles, a line's changes and small line,
/// and the note. `linha` none: the summary's sector has no line in the movement (it came with a newer refresh).
void PintarTitulosMovimento(QPainter& pintor, const TDisposicaoResumo& d, const TDisposicaoMovimento& dm,
    const TMovimentoResumo& m, QPoint origem, int y);
void PintarLinhaMovimento(QPainter& pintor, const TDisposicaoResumo& d, const TDisposicaoMovimento& dm,
    const TMovimentoResumo& m, const TMovimentoLinha* linha, QPoint origem, int y, bool fabrica);
void PintarNotaMovimento(QPainter& pintor, const TDisposicaoMovimento& dm, QPoint origem);
