/*
 * Sums overdue pairs per column name, cut to larguraCOLUNA characters.
 */
#include "TPendAtrasados.h"

void TPendAtrasados::somar(const QString& coluna, const TPares& qtde)
{
    m_qtde[coluna.left(larguraCOLUNA)] += qtde;
}
