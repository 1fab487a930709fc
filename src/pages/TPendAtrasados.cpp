/*
 * Sums quantities by column name; names alike in their first 20 characters share one row.
 */
#include "TPendAtrasados.h"

void TPendAtrasados::somar(const QString& coluna, double qtde)
{
    m_qtde[coluna.left(larguraCOLUNA)] += qtde;
}
