/*
 * Gives each distinct text a fixed position, the vector holding the texts and the hash finding
 * their positions again.
 */
#include "TTabelaTextos.h"

int TTabelaTextos::indice(const QString& texto)
{
    if (const auto achado = m_indices.constFind(texto); achado != m_indices.constEnd())
        return achado.value();
    const int novo = static_cast<int>(m_textos.size());
    m_textos.push_back(texto);
    m_indices.insert(m_textos.back(), novo);
    return novo;
}

void TTabelaTextos::limpar()
{
    m_indices = {};
    m_textos = {};
}
