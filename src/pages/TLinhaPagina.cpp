/*
 * Adds up the sole cells of a single row, unset ones as 0.
 */
#include "TLinhaPagina.h"

TPares TLinhaPagina::pendentesProprios() const
{
    TPares soma;
    for (const auto& celula : PEND)
        soma += celula.value_or(TPares());
    return soma;
}
