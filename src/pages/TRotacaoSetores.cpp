#include "TRotacaoSetores.h"

#include <algorithm>

void TRotacaoSetores::Carregar(std::vector<TSetor> setores, TDataHora dataReferencia)
{
    m_setores = std::move(setores);
    m_dataReferencia = dataReferencia.semHora();
    m_indicePagina = -1;
    m_pagina.reset();
    m_disposicao.reset();
    m_indice = -1;
    m_setorSumiu = false;
    if (m_codigo.isEmpty() || m_setores.empty())
        return;
    for (int i = 0; i < int(m_setores.size()); ++i) {
        if (m_setores[size_t(i)].SETOR == m_codigo) {
            m_indice = i;
            return;
        }
    }
    // Gone: the rotation goes on where the sector would stand in the new order.
    const auto depois = std::find_if(m_setores.begin(), m_setores.end(),
        [this](const TSetor& s) { return QString::compare(s.SETOR, m_codigo) > 0; });
    m_indice = depois == m_setores.end() ? 0 : int(depois - m_setores.begin());
    m_setorSumiu = true;
}

void TRotacaoSetores::Carregar(TResultadoDistribuicao resultado)
{
    Carregar(std::move(resultado.setores), resultado.DataServidor);
}

bool TRotacaoSetores::AcompanharDia(TDataHora hoje)
{
    if (hoje.vazia() || m_setores.empty() || !(m_dataReferencia < hoje.semHora()))
        return false;
    m_dataReferencia = hoje.semHora();
    m_indicePagina = -1;
    m_pagina.reset();
    m_disposicao.reset();
    return true;
}

void TRotacaoSetores::prepararPagina(int indice, QSize area)
{
    if (m_indicePagina != indice || !m_pagina) {
        m_pagina.reset();
        m_disposicao.reset();
        m_construtor.MontarSetor(m_setores[size_t(indice)], m_dataReferencia);
        m_pagina = std::make_shared<const TPaginaSetor>(m_construtor.retirarPagina());
        m_indicePagina = indice;
    }
    if (!m_disposicao || m_areaDisposicao != area) {
        m_disposicao = std::make_shared<const TDisposicaoPagina>(DisporPagina(*m_pagina, area));
        m_areaDisposicao = area;
    }
}

TTelaSetor TRotacaoSetores::telaDe(int indice, int tela) const
{
    TTelaSetor t;
    t.Setor = indice;
    t.Telas = m_disposicao->quantidadeTelas();
    t.Tela = std::clamp(tela, 1, t.Telas);
    t.Pagina = m_pagina;
    t.Disposicao = m_disposicao;
    return t;
}

std::optional<TTelaSetor> TRotacaoSetores::Avancar(QSize areaCliente)
{
    if (m_setores.empty())
        return std::nullopt;
    int indice = 0;
    int tela = 1;
    if (m_indice >= 0 && !m_setorSumiu) {
        prepararPagina(m_indice, areaCliente);
        if (m_tela < m_disposicao->quantidadeTelas()) {
            indice = m_indice;
            tela = m_tela + 1;
        } else {
            indice = (m_indice + 1) % int(m_setores.size());
        }
    } else if (m_indice >= 0) {
        indice = m_indice;
    }
    prepararPagina(indice, areaCliente);
    const TTelaSetor resultado = telaDe(indice, tela);
    m_indice = indice;
    m_codigo = m_setores[size_t(indice)].SETOR;
    m_tela = resultado.Tela;
    m_setorSumiu = false;
    return resultado;
}

std::optional<TTelaSetor> TRotacaoSetores::Atual(QSize areaCliente)
{
    if (m_setores.empty() || m_indice < 0)
        return std::nullopt;
    prepararPagina(m_indice, areaCliente);
    const TTelaSetor resultado = telaDe(m_indice, m_setorSumiu ? 1 : m_tela);
    m_codigo = m_setores[size_t(m_indice)].SETOR;
    m_tela = resultado.Tela;
    m_setorSumiu = false;
    return resultado;
}
