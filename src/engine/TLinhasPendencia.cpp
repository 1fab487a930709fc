/*
 * Packs rows on the way in and rebuilds them on the way out. Acrescentar swaps each text for its
 * position in a table and each date for its milliseconds; linha and quantidade reverse this.
 */
#include "TLinhasPendencia.h"

#include <limits>

void TLinhasPendencia::Acrescentar(const TLinhaPendencia& linha)
{
    TLinhaCompacta compacta {};
    compacta.saida = linha.DTSAIDA_PS.milissegundos();
    compacta.baixa = linha.DATA_BAIXA.milissegundos();
    compacta.programa = m_programas.indice(linha.PROG_IT);
    compacta.produto = m_produtos.indice(linha.PROD_IT);
    compacta.setor = m_setores.indice(linha.SETOR);
    // Descriptions share the table of the codes, so setores() counts both kinds of text.
    compacta.descricao = m_setores.indice(linha.DESC_SETOR);
    const TPares::TMantissa mantissa = linha.QTDE.mantissa();
    if (mantissa >= std::numeric_limits<qint64>::min() && mantissa <= std::numeric_limits<qint64>::max()) {
        compacta.mantissa = static_cast<qint64>(mantissa);
        compacta.casas = linha.QTDE.casas();
    } else {
        // The position is taken before the push: the first wide count gets 0, the next 1. The -1
        // in `casas` tells quantidade to read the mantissa as that position.
        compacta.mantissa = static_cast<qint64>(m_paresLargos.size());
        compacta.casas = -1;
        m_paresLargos.push_back(linha.QTDE);
    }
    m_linhas.push_back(compacta);
}

TLinhaPendencia TLinhasPendencia::linha(size_t i) const
{
    const TLinhaCompacta& compacta = m_linhas[i];
    TLinhaPendencia linha;
    linha.PROG_IT = m_programas.texto(compacta.programa);
    linha.PROD_IT = m_produtos.texto(compacta.produto);
    linha.SETOR = m_setores.texto(compacta.setor);
    linha.DESC_SETOR = m_setores.texto(compacta.descricao);
    linha.DTSAIDA_PS = TDataHora::deMilissegundos(compacta.saida);
    linha.DATA_BAIXA = TDataHora::deMilissegundos(compacta.baixa);
    linha.QTDE = quantidade(compacta);
    return linha;
}

TPares TLinhasPendencia::quantidade(const TLinhaCompacta& linha) const
{
    return linha.casas < 0 ? m_paresLargos[static_cast<size_t>(linha.mantissa)]
                           : TPares::Escalado(linha.mantissa, linha.casas);
}

void TLinhasPendencia::limpar()
{
    // Rows and tables are emptied together, since a row's positions mean nothing without the
    // tables they were taken from.
    m_linhas = {};
    m_programas.limpar();
    m_produtos.limpar();
    m_setores.limpar();
    m_paresLargos = {};
}
