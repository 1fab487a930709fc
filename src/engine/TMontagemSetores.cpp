#include "TMontagemSetores.h"

#include <algorithm>

TMontagemSetores::TMontagemSetores(
    bool comListaDeSetores, TSoladoDoProduto soladoDoProduto, TTotalDoPrograma totalDoPrograma)
    : m_comListaDeSetores(comListaDeSetores)
    , m_soladoDoProduto(std::move(soladoDoProduto))
    , m_totalDoPrograma(std::move(totalDoPrograma))
{
}

bool TMontagemSetores::TOrdemDetalhes::operator()(const TChaveDetalhe& a, const TChaveDetalhe& b) const noexcept
{
    if (std::get<0>(a) != std::get<0>(b))
        return std::get<0>(a) < std::get<0>(b);
    if (const int prog = OrdemDosCodigos::comparar(std::get<1>(a), std::get<1>(b)); prog != 0)
        return prog < 0;
    return OrdemDosCodigos::comparar(std::get<2>(a), std::get<2>(b)) < 0;
}

void TMontagemSetores::Acumular(const TLinhaPendencia& linha)
{
    auto [posicao, novo] = m_setores.try_emplace(linha.SETOR);
    TSetorEmMontagem& setor = posicao->second;
    if (novo) {
        setor.setor.SETOR = linha.SETOR;
        setor.setor.DESC_SETOR = linha.DESC_SETOR;
    }
    if (linha.DATA_BAIXA.vazia())
        setor.setor.TOTAL_PEND += linha.QTDE;
    setor.setor.TOTAL_DIST += linha.QTDE;
    AcumularDetalhe(linha, setor);
}

void TMontagemSetores::AcumularDetalhe(const TLinhaPendencia& linha, TSetorEmMontagem& setor)
{
    const QString solado = m_soladoDoProduto(linha.PROD_IT);
    const TDataHora dia = linha.DTSAIDA_PS.semHora();
    auto [posicao, novo] = setor.detalhes.try_emplace({ dia.milissegundos(), linha.PROG_IT, solado });
    TDetalhe& detalhe = posicao->second;
    if (novo) {
        detalhe.DATA = dia;
        detalhe.PROG = linha.PROG_IT;
        detalhe.SOLADO = solado;
        detalhe.TOTAL_PROG = m_totalDoPrograma(linha.PROG_IT);
    }
    if (linha.DATA_BAIXA.vazia())
        detalhe.QTDE_PEND += linha.QTDE;
    else
        detalhe.QTDE_PROD += linha.QTDE;
    // With a sector list the soles are chosen at the end, once every row's pairs are in.
    if (!m_comListaDeSetores)
        setor.solados.insert(detalhe.SOLADO);
}

std::vector<TSetor> TMontagemSetores::SetoresComPendencia()
{
    // A sector stays while one of its rows has pairs pending: a correction row (a return booked as
    // negative pairs) still counts in the sums but never hides the rest of the sector.
    std::erase_if(m_setores, [](const auto& par) {
        return std::none_of(par.second.detalhes.begin(), par.second.detalhes.end(),
            [](const auto& d) { return d.second.QTDE_PEND > 0; });
    });
    std::vector<TSetor> setores;
    setores.reserve(m_setores.size());
    // Each node goes as its row is handed out: the map and the vectors are never whole at once.
    while (!m_setores.empty()) {
        TSetorEmMontagem montagem = std::move(m_setores.extract(m_setores.begin()).mapped());
        TSetor setor = std::move(montagem.setor);
        setor.CDS_DETALHES.reserve(montagem.detalhes.size());
        while (!montagem.detalhes.empty()) {
            TDetalhe detalhe = std::move(montagem.detalhes.extract(montagem.detalhes.begin()).mapped());
            if (m_comListaDeSetores && detalhe.QTDE_PEND > 0)
                montagem.solados.insert(detalhe.SOLADO);
            setor.CDS_DETALHES.push_back(std::move(detalhe));
        }
        setor.CDS_SOLADOS.reserve(montagem.solados.size());
        for (const QString& descricao : montagem.solados)
            setor.CDS_SOLADOS.push_back(TSolado { descricao });
        setores.push_back(std::move(setor));
    }
    return setores;
}
