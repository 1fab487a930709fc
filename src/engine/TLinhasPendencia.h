#pragma once

#include "TLinhaPendencia.h"
#include "TTabelaTextos.h"

#include <deque>
#include <vector>

/// The rows of the pending-production statement, compact for a million of them: each text once in a
/// table, a row its positions (48 bytes where TLinhaPendencia and its texts take some 300), a count as
/// its mantissa and places. Kept in blocks: growing never copies what is there.
class TLinhasPendencia
{
public:
    void Acrescentar(const TLinhaPendencia& linha);
    size_t size() const { return m_linhas.size(); }
    bool empty() const { return m_linhas.empty(); }
    /// Row `i` as it was given, its texts sharing the tables'.
    TLinhaPendencia linha(size_t i) const;

    /// Row `i` as it is kept: its texts by their positions in programa(), produto() and setor().
    struct TLinhaCompacta
    {
        qint64 saida;
        qint64 baixa;
        /// With `casas` -1, the position of the count in m_paresLargos.
        qint64 mantissa;
        qint32 programa;
        qint32 produto;
        qint32 setor;
        qint32 descricao;
        qint32 casas;
    };
    const TLinhaCompacta& compacta(size_t i) const { return m_linhas[i]; }
    const QString& programa(int indice) const { return m_programas.texto(indice); }
    const QString& produto(int indice) const { return m_produtos.texto(indice); }
    /// A sector's code or description.
    const QString& setor(int indice) const { return m_setores.texto(indice); }
    int setores() const { return static_cast<int>(m_setores.textos().size()); }
    TPares quantidade(const TLinhaCompacta& linha) const;
    /// Each program and each product once, in the order first met.
    const std::vector<QString>& programas() const { return m_programas.textos(); }
    const std::vector<QString>& produtos() const { return m_produtos.textos(); }
    void limpar();

private:
    std::deque<TLinhaCompacta> m_linhas;
    TTabelaTextos m_programas;
    TTabelaTextos m_produtos;
    /// Sector codes and their descriptions.
    TTabelaTextos m_setores;
    /// Counts whose mantissa does not fit in 64 bits.
    std::vector<TPares> m_paresLargos;
};
