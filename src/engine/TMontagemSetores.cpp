#include "TMontagemSetores.h"

#include <algorithm>

TMontagemSetores::TMontagemSetores(
    bool comListaDeSetores, TSoladoDoProduto soladoDoProduto, TTotalDoPrograma totalDoPrograma)
    : m_comListaDeSetores(comListaDeSetores)
    , m_soladoDoProduto(std::move(soladoDoProduto))
    , m_totalDoPrograma(std::move(totalDoPrograma))
{
}

void TMontagemSetores::Acumular(const TLinhaPendencia& linha)
{
    const QString chave = linha.SETOR.left(TSetor::larguraSETOR);
    auto [posicao, novo] = m_setores.try_emplace(chave);
    TSetorEmMontagem& setor = posicao->second;
    if (novo) {
        setor.setor.SETOR = chave;
        setor.setor.DESC_SETOR = linha.DESC_SETOR.left(TSetor::larguraDESC_SETOR);
    }
    if (linha.DATA_BAIXA.vazia())
        setor.setor.TOTAL_PEND += linha.QTDE;
    setor.setor.TOTAL_DIST += linha.QTDE;
    AcumularDetalhe(linha, setor);
}

void TMontagemSetores::AcumularDetalhe(const TLinhaPendencia& linha, TSetorEmMontagem& setor)
{
    const QString solado = m_soladoDoProduto(linha.PROD_IT).left(TDetalhe::larguraSOLADO);
    const TDataHora dia = linha.DTSAIDA_PS.semHora();
    const QString prog = linha.PROG_IT.left(TDetalhe::larguraPROG);
    auto [posicao, novo] = setor.detalhes.try_emplace({ dia.milissegundos(), prog, solado });
    TDetalhe& detalhe = posicao->second;
    if (novo) {
        detalhe.DATA = dia;
        detalhe.PROG = prog;
        detalhe.SOLADO = solado;
        detalhe.TOTAL_PROG = m_totalDoPrograma(linha.PROG_IT);
    }
    if (linha.DATA_BAIXA.vazia())
        detalhe.QTDE_PEND += linha.QTDE;
    else
        detalhe.QTDE_PROD += linha.QTDE;
    if (!m_comListaDeSetores || detalhe.QTDE_PEND > 0)
        setor.solados.insert(detalhe.SOLADO.left(TSolado::larguraDESCRICAO));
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
    for (auto& [chave, montagem] : m_setores) {
        TSetor setor = std::move(montagem.setor);
        setor.CDS_DETALHES.reserve(montagem.detalhes.size());
        for (auto& [k, detalhe] : montagem.detalhes)
            setor.CDS_DETALHES.push_back(std::move(detalhe));
        for (const QString& descricao : montagem.solados)
            setor.CDS_SOLADOS.push_back(TSolado { descricao });
        setores.push_back(std::move(setor));
    }
    m_setores.clear();
    return setores;
}
