/*
 * Walks the sectors one screenful per call, building a sector's page when its turn comes and
 * keeping it until its last screenful is handed out.
 */
#include "TRotacaoSetores.h"

#include <algorithm>

void TRotacaoSetores::Carregar(std::vector<TSetor> setores, TDataHora dataReferencia)
{
    m_setores = std::move(setores);
    m_dataReferencia = dataReferencia.semHora();
    m_setor = 0;
    m_proximaTela = 1;
    m_pagina.reset();
}

void TRotacaoSetores::Carregar(TResultadoDistribuicao resultado)
{
    Carregar(std::move(resultado.setores), resultado.DataServidor);
}

std::optional<TTelaSetor> TRotacaoSetores::Avancar(int linhasPorTela)
{
    if (m_setores.empty())
        return std::nullopt;
    if (!m_pagina) {
        m_pagina = m_construtor.MontarSetor(m_setores[size_t(m_setor)], m_dataReferencia);
        m_proximaTela = 1;
    }

    TTelaSetor tela;
    tela.Setor = m_setor;
    tela.Telas = m_pagina->QuantidadeTelas(linhasPorTela);
    // The grid may have shrunk since the last screenful: never point past the page's end.
    tela.Tela = std::min(m_proximaTela, tela.Telas);
    // Copied before the step below, which may discard m_pagina.
    tela.Pagina = *m_pagina;
    tela.Visivel = m_pagina->Tela(tela.Tela, linhasPorTela);

    // Uses the clamped number: if screenful 3 was due but the page now needs only 2, screenful 2
    // is shown and the sector is finished.
    if (tela.Tela >= tela.Telas) {
        m_setor = (m_setor + 1) % int(m_setores.size());
        m_pagina.reset();
        m_proximaTela = 1;
    } else {
        m_proximaTela = tela.Tela + 1;
    }
    return tela;
}
