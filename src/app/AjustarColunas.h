#pragma once

#include "app/TPaginaSetor.h"

#include <QFontMetrics>
#include <vector>

/// Design widths of the five fixed columns (DATA, PROG, TOT. MAPA, TOT. PEND, TOT. PROD.).
inline constexpr int larguraColunasFixas[] = { 180, 125, 150, 150, 150 };

/// The widths of all grid columns for `pagina`: the fixed columns keep their design widths; a sole column
/// gets 3 × the width, in `fonte` (the window's own 8-point font), of its longest plain text + 15. The
/// longest text is the one with the most characters among the title and the column's unformatted values;
/// the title wins ties.
std::vector<int> AjustarColunas(const TPaginaSetor& pagina, const QFontMetrics& fonte);

/// A quantity as plain decimal text ("2000", "12.5"); blank for a cell never set.
QString TextoSimples(const std::optional<double>& valor);
