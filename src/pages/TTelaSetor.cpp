/*
 * Cuts one screenful out of a sector's page as a page of its own. It reads Pagina and Disposicao
 * without a check, so it must not be called on a screenful of the summary.
 */
#include "TTelaSetor.h"

TPaginaSetor TTelaSetor::Visivel() const
{
    const TTelaDisposta& tela = disposta();
    TPaginaSetor visivel;
    visivel.Cabecalho = Pagina->Cabecalho;
    visivel.CodigoSetor = Pagina->CodigoSetor;
    visivel.DescricaoSetor = Pagina->DescricaoSetor;
    visivel.DataReferencia = Pagina->DataReferencia;
    for (int s : tela.Solados)
        visivel.TitulosSolados.append(Pagina->TitulosSolados.at(s));
    for (int i = tela.PrimeiraLinha; i < tela.PrimeiraLinha + tela.QuantidadeLinhas; ++i) {
        TLinhaPagina linha = Pagina->Linhas[size_t(i)];
        // The copied row keeps its other fields; its cells are refilled in the screenful's sole
        // order, blank where the row has fewer cells than the page has soles.
        linha.PEND.clear();
        for (int s : tela.Solados)
            linha.PEND.push_back(s < int(Pagina->Linhas[size_t(i)].PEND.size())
                    ? Pagina->Linhas[size_t(i)].PEND[size_t(s)]
                    : std::nullopt);
        visivel.Linhas.push_back(std::move(linha));
    }
    return visivel;
}
