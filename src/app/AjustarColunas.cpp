/*
 * Sizes the grid's columns by measuring each sole's title and unformatted quantities in the
 * caller's font.
 */
#include "AjustarColunas.h"

#include <iterator>

QString TextoSimples(const std::optional<double>& valor)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
    return valor ? QString::number(*valor, 'g', 15) : QString();
}

std::vector<int> AjustarColunas(const TPaginaSetor& pagina, const QFontMetrics& fonte)
{
    std::vector<int> larguras(std::begin(larguraColunasFixas), std::end(larguraColunasFixas));
    for (int solado = 0; solado < pagina.quantidadeSolados(); ++solado) {
        QString maior = pagina.TitulosSolados.at(solado);
        for (const TLinhaPagina& linha : pagina.Linhas) {
            // A row may hold fewer quantities than there are titles; the absent ones count as
            // blank.
            const QString texto
                = solado < int(linha.PEND.size()) ? TextoSimples(linha.PEND[size_t(solado)]) : QString();
            if (texto.size() > maior.size())
                maior = texto;
        }
        larguras.push_back(3 * fonte.horizontalAdvance(maior) + 15);
    }
    return larguras;
}
