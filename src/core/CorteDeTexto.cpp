/*
 * Cuts text by code points, stepping over UTF-16 units.
 */
#include "CorteDeTexto.h"

QString PrimeirosCaracteres(const QString& texto, int caracteres)
{
    qsizetype fim = 0;
    // An unpaired surrogate counts as one; zero or negative `caracteres` yields empty text.
    for (int contados = 0; contados < caracteres && fim < texto.size(); ++contados)
        fim += texto.at(fim).isHighSurrogate() && fim + 1 < texto.size() && texto.at(fim + 1).isLowSurrogate() ? 2 : 1;
    return texto.left(fim);
}
