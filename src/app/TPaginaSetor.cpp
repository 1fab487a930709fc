/*
 * Cuts a sector's page into screenfuls of a given number of rows, raising a row count below 1 to
 * 1.
 */
#include "TPaginaSetor.h"

#include <algorithm>

int TPaginaSetor::QuantidadeTelas(int linhasPorTela) const
{
    const int porTela = std::max(1, linhasPorTela);
    const int linhas = int(Linhas.size());
    // Integer division rounded up: 25 rows at 10 per screenful give (25 + 9) / 10 = 3; no rows
    // give 0, raised to 1.
    return std::max(1, (linhas + porTela - 1) / porTela);
}

TPaginaSetor TPaginaSetor::Tela(int tela, int linhasPorTela) const
{
    const int telas = QuantidadeTelas(linhasPorTela);
    if (telas == 1)
        return *this;
    const int porTela = std::max(1, linhasPorTela);
    const int indice = std::clamp(tela, 1, telas) - 1;
    const auto inicio = Linhas.begin() + qsizetype(indice) * porTela;
    // The last screenful may be short: the third of 25 rows at 10 ends at 25, not 30.
    const auto fim = Linhas.begin() + std::min<qsizetype>(qsizetype(indice + 1) * porTela, qsizetype(Linhas.size()));

    TPaginaSetor resultado;
    resultado.Cabecalho = QStringLiteral("%1 (%2/%3)").arg(Cabecalho).arg(indice + 1).arg(telas);
    resultado.TitulosSolados = TitulosSolados;
    resultado.Linhas.assign(inicio, fim);
    resultado.DataReferencia = DataReferencia;
    return resultado;
}
