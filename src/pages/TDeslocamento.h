#pragma once

#include <QPoint>

/// The burn-in shift: the path the whole picture walks around its home, a pixel a step, so that the band's
/// edges, the grid lines and the status bar do not stand on the same pixels for weeks. The path is closed:
/// it starts at home (step 0) and is home again after `PassosDeslocamento` steps. It never goes further than
/// `MargemDeslocamento` (TDisposicaoPagina.h) from home along either axis, the margin every layout keeps, so
/// no cell ever leaves the screen.

/// Steps in one round of the path.
int PassosDeslocamento();

/// The picture's offset from its home at step `passo` (any step: the path repeats, and runs backwards for
/// negative ones).
QPoint DeslocamentoNoPasso(long long passo);
