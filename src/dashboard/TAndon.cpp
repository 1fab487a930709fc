/*
 * Compares each sector's overdue pairs with its limit and carries acknowledgements from one
 * evaluation to the next. Changes are made on a new state that then replaces the old one, so a
 * state already handed out stays as it was.
 */
#include "TAndon.h"

void TAndon::definirLimites(TLimitesSetores limites)
{
    m_limites = std::move(limites);
}

void TAndon::avaliar(const TResumoFabrica& resumo)
{
    auto nova = std::make_shared<TSituacaoAndon>();
    for (const TLinhaResumo& l : resumo.Setores) {
        const std::optional<qint64> limite = m_limites.limite(l.Codigo);
        if (!limite)
            continue;
        TAndonSetor s { l.Codigo, *limite, l.Atrasados, l.Atrasados > TPares(*limite), false };
        // A sector exactly at its limit is not over. The previous state is still in m_situacao
        // here, replaced only after the loop.
        if (s.Excedido)
            if (const TAndonSetor* antes = m_situacao->de(l.Codigo))
                s.Reconhecido = antes->Excedido && antes->Reconhecido;
        nova->Setores.push_back(std::move(s));
    }
    m_situacao = std::move(nova);
}

bool TAndon::reconhecer()
{
    if (m_situacao->pendentes() == 0)
        return false;
    auto nova = std::make_shared<TSituacaoAndon>(*m_situacao);
    for (TAndonSetor& s : nova->Setores)
        if (s.Excedido)
            s.Reconhecido = true;
    m_situacao = std::move(nova);
    return true;
}
