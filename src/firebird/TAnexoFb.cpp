/*
 * Resolves a column's character set by number, adding the name and width this attachment's table
 * holds for it.
 */
#include "TAnexoFb.h"

TCodificacaoFb TAnexoFb::codificacao(unsigned conjunto) const
{
    const auto achado = conjuntos.find(conjunto);
    if (achado == conjuntos.end())
        return TCodificacaoFb::doConjunto(conjunto);
    return TCodificacaoFb::doConjunto(conjunto, achado->second.first, achado->second.second);
}
