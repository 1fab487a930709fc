/*
 * Stores a row of optional pair counts sparsely: m_quantidade is the row's length, while m_celulas
 * holds just the m_preenchidas filled cells, sorted by position. Reads and changes find their
 * place by the binary search in aPartirDe, so that order must hold. The block has exactly the size
 * of the filled cells, and is null when there are none.
 */
#include "TCelulasPares.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

TCelulasPares::TCelulasPares(const TCelulasPares& outras)
    : m_celulas(outras.m_preenchidas ? std::make_unique<TCelula[]>(outras.m_preenchidas) : nullptr)
    , m_quantidade(outras.m_quantidade)
    , m_preenchidas(outras.m_preenchidas)
{
    std::copy_n(outras.m_celulas.get(), m_preenchidas, m_celulas.get());
}

TCelulasPares& TCelulasPares::operator=(const TCelulasPares& outras)
{
    // The copy is made in full before the move replaces this row, so a failed allocation leaves
    // the row unchanged.
    if (this != &outras)
        *this = TCelulasPares(outras);
    return *this;
}

// The counts go to zero with the pointer; otherwise the source would claim cells it no longer
// holds.
TCelulasPares::TCelulasPares(TCelulasPares&& outras) noexcept
    : m_celulas(std::move(outras.m_celulas))
    , m_quantidade(std::exchange(outras.m_quantidade, 0))
    , m_preenchidas(std::exchange(outras.m_preenchidas, 0))
{
}

TCelulasPares& TCelulasPares::operator=(TCelulasPares&& outras) noexcept
{
    m_celulas = std::move(outras.m_celulas);
    m_quantidade = std::exchange(outras.m_quantidade, 0);
    m_preenchidas = std::exchange(outras.m_preenchidas, 0);
    return *this;
}

// The first filled cell at position `i` or later, or the end: with cells at 2, 5 and 9, asking for
// 6 gives the one at 9.
const TCelulasPares::TCelula* TCelulasPares::aPartirDe(size_t i) const
{
    return std::lower_bound(m_celulas.get(), m_celulas.get() + m_preenchidas, i,
        [](const TCelula& c, size_t posicao) { return c.posicao < posicao; });
}

// None stands both for an empty cell and for a position past the row's end; at() tells them apart
// by throwing.
std::optional<TPares> TCelulasPares::operator[](size_t i) const
{
    const TCelula* c = aPartirDe(i);
    if (c == m_celulas.get() + m_preenchidas || c->posicao != i)
        return std::nullopt;
    return c->valor;
}

std::optional<TPares> TCelulasPares::at(size_t i) const
{
    if (i >= m_quantidade)
        throw std::out_of_range("TCelulasPares::at");
    return (*this)[i];
}

// Replaces in place, inserts, or removes when `valor` is none. With cells at 2, 5 and 9, setting 7
// copies two cells, writes the new one at index 2 and moves 9 to index 3.
void TCelulasPares::definir(size_t i, std::optional<TPares> valor)
{
    if (i >= m_quantidade)
        throw std::out_of_range("TCelulasPares::definir");
    const size_t antes = static_cast<size_t>(aPartirDe(i) - m_celulas.get());
    const bool existe = antes < m_preenchidas && m_celulas[antes].posicao == i;
    if (existe && valor) {
        m_celulas[antes].valor = *valor;
        return;
    }
    if (!existe && !valor)
        return;
    // The block is grown or shrunk by one: a row is built once and then only read.
    const quint32 novas = existe ? m_preenchidas - 1 : m_preenchidas + 1;
    auto celulas = novas ? std::make_unique<TCelula[]>(novas) : nullptr;
    std::copy_n(m_celulas.get(), antes, celulas.get());
    // A cell that exists can only be a removal here, as replacing returned above; in the other
    // branch `valor` is therefore set.
    if (existe) {
        std::copy(m_celulas.get() + antes + 1, m_celulas.get() + m_preenchidas, celulas.get() + antes);
    } else {
        celulas[antes] = TCelula { *valor, static_cast<quint32>(i) };
        std::copy(m_celulas.get() + antes, m_celulas.get() + m_preenchidas, celulas.get() + antes + 1);
    }
    m_celulas = std::move(celulas);
    m_preenchidas = novas;
}

void TCelulasPares::push_back(std::optional<TPares> valor)
{
    // Lengthened first, because definir rejects a position outside the row. An empty value adds
    // length and no cell.
    ++m_quantidade;
    definir(m_quantidade - 1, valor);
}

// Growing only changes the length. Shrinking drops the cells past the new end: 2, 5 and 9 cut to
// length 6 keep two.
void TCelulasPares::resize(size_t quantidade)
{
    const size_t ficam = static_cast<size_t>(aPartirDe(quantidade) - m_celulas.get());
    if (ficam < m_preenchidas) {
        auto celulas = ficam ? std::make_unique<TCelula[]>(ficam) : nullptr;
        std::copy_n(m_celulas.get(), ficam, celulas.get());
        m_celulas = std::move(celulas);
        m_preenchidas = static_cast<quint32>(ficam);
    }
    m_quantidade = static_cast<quint32>(quantidade);
}

void TCelulasPares::clear()
{
    m_celulas.reset();
    m_quantidade = 0;
    m_preenchidas = 0;
}

bool operator==(const TCelulasPares& a, const TCelulasPares& b)
{
    // Equal filled counts are also what keeps std::equal within b's block.
    if (a.m_quantidade != b.m_quantidade || a.m_preenchidas != b.m_preenchidas)
        return false;
    // Equal values at other scales are equal cells, as TPares compares them.
    return std::equal(a.m_celulas.get(), a.m_celulas.get() + a.m_preenchidas, b.m_celulas.get(),
        [](const TCelulasPares::TCelula& x, const TCelulasPares::TCelula& y) {
            return x.posicao == y.posicao && x.valor == y.valor;
        });
}
