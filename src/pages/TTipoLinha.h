#pragma once

#include "core/TDataHora.h"

#include <QColor>
#include <QLatin1StringView>
#include <array>

/// What a row of a sector page is: the page decides it once, when it is built, and every face (the grid, the
/// pictures, the web page) reads it from the row. Its look is the table below: nobody reads a colour to learn
/// what a row is.
enum class TTipoLinha
{
    /// The TOTAL row (the overdue pairs of the page, or a program that is itself called TOTAL).
    Total,
    /// Pairs still pending from a day before the page's base date.
    Atrasada,
    /// Pairs still pending for the base date itself.
    DoDia,
    Comum
};

/// The palette of the rows: the rules' colours, or one whose text reads at 4.5:1 or better on every row and
/// whose row backgrounds stay apart for the three kinds of colour blindness too (CONTRASTE=ALTO).
enum class TContraste
{
    Normal,
    Alto
};

/// A row kind's name in the web page's JSON, the mark that tells it without colour, and its colours on
/// every face.
struct TAparenciaLinha
{
    TTipoLinha Tipo;
    QLatin1StringView Nome;
    /// Drawn at the start of the row's first cell, in the row's text colour; none (a null character) for a
    /// plain row.
    QChar Marca;
    /// Invalid: the grid's own background (the web page draws it white).
    QColor Fundo;
    QColor Texto;
};

namespace TTiposLinha {
/// Every kind, in the table's order.
inline constexpr std::array<TTipoLinha, 4> todos { TTipoLinha::Total, TTipoLinha::Atrasada, TTipoLinha::DoDia,
    TTipoLinha::Comum };
/// In the palette in effect.
const TAparenciaLinha& aparencia(TTipoLinha tipo);
const TAparenciaLinha& aparencia(TTipoLinha tipo, TContraste contraste);
/// The palette every face paints with from now on; set from the settings at start-up (any thread may read it).
void definirContraste(TContraste contraste);
TContraste contraste();
} // namespace TTiposLinha

/// Where a day stands against the base date: the rule of the overdue and today's rows, and of the summary's
/// columns.
enum class TPrazo
{
    Atrasado,
    Hoje,
    Depois
};
TPrazo PrazoDoDia(TDataHora dia, TDataHora dataReferencia);
