/*
 * Adds up a row's sole cells; with no cells the sum is 0.
 */
#include "TLinhaPagina.h"

double TLinhaPagina::pendentesProprios() const
{
    double soma = 0;
    for (const auto& celula : PEND)
        soma += celula.value_or(0);
    return soma;
}
