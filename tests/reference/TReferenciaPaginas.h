#pragma once

#include "TPaginaEsperada.h"

#include <QString>

class TConexaoFb;

namespace Referencia {

/// The settings a refresh reads.
struct TConfiguracao
{
    QString grupoMPrima;
    QString subGrupoMPrima;
    QString setores;
    bool apenasPedidosAmostra = false;
    int diasAntes = 0;
    int diasApos = 0;
    /// CONSULTA=RAPIDA: a ticket with a dated exit in a sector is done there, whatever its other exits.
    /// Otherwise the first exit the server reads decides, as the statement of the rules has it.
    bool consultaRapida = false;
};

/// The pages the rules (and the README's list of decisions) give for the database behind `conexao`,
/// computed from the raw tables with plain statements: the size rows of the pending work unsummed, one
/// sole lookup per product, the size rows of each program's items. It shares no code with the engine or
/// the page builder: it only asks our Firebird layer for raw column values; trimming, N/A, business days,
/// the window of dates, the keys (whole codes), the order (code points), the sums (exact, in
/// ten-thousandths of a pair) and the rounding are its own.
/// The pages are dated by the server's date, read first, moved on by `diasDepois`: the pages shown that
/// many days after the refresh when no other refresh came.
TResultadoEsperado CalcularPaginas(TConexaoFb& conexao, const TConfiguracao& configuracao, int diasDepois = 0);

/// The date reached by moving `dias` business days (Monday to Friday) from `data`.
QDate MoverDiasUteis(QDate data, int dias, bool avancar);
/// The items of a comma list: spaces and control characters separate items as commas do, "..." keeps
/// commas and spaces, two commas in a row and a final comma give empty items.
QStringList ItensDaLista(const QString& lista);

} // namespace Referencia
