#pragma once

#include "core/TPares.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>

/// A page row's sole cells: one per sole of the sector, read as an empty optional where never set. Only the
/// cells set are kept, in the order of their positions, in one block of exactly their number: a row of a
/// sector with 13 soles fills about 3, and a million-row set has a few hundred thousand rows.
class TCelulasPares
{
public:
    TCelulasPares() = default;
    /// `quantidade` cells, none set.
    explicit TCelulasPares(size_t quantidade)
        : m_quantidade(static_cast<quint32>(quantidade))
    {
    }
    TCelulasPares(const TCelulasPares& outras);
    TCelulasPares& operator=(const TCelulasPares& outras);
    TCelulasPares(TCelulasPares&& outras) noexcept;
    TCelulasPares& operator=(TCelulasPares&& outras) noexcept;
    ~TCelulasPares() = default;

    size_t size() const { return m_quantidade; }
    bool empty() const { return m_quantidade == 0; }
    /// How many cells are set.
    size_t preenchidas() const { return m_preenchidas; }

    /// Cell `i` (`i` < size()).
    std::optional<TPares> operator[](size_t i) const;
    /// The same; std::out_of_range beyond size().
    std::optional<TPares> at(size_t i) const;
    std::optional<TPares> front() const { return at(0); }
    std::optional<TPares> back() const { return at(m_quantidade - 1); }

    /// Sets cell `i` (`i` < size(); std::out_of_range otherwise); an empty `valor` unsets it.
    void definir(size_t i, std::optional<TPares> valor);
    /// One more cell at the end.
    void push_back(std::optional<TPares> valor);
    /// Cells beyond `quantidade` are dropped, new ones are unset.
    void resize(size_t quantidade);
    void clear();

    friend bool operator==(const TCelulasPares& a, const TCelulasPares& b);

    /// Every cell in order, set or not.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::optional<TPares>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::optional<TPares>;

        const_iterator() = default;
        std::optional<TPares> operator*() const { return (*m_celulas)[m_posicao]; }
        const_iterator& operator++()
        {
            ++m_posicao;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator antes = *this;
            ++m_posicao;
            return antes;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_posicao == b.m_posicao; }

    private:
        friend class TCelulasPares;
        const_iterator(const TCelulasPares* celulas, size_t posicao)
            : m_celulas(celulas)
            , m_posicao(posicao)
        {
        }
        const TCelulasPares* m_celulas = nullptr;
        size_t m_posicao = 0;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_quantidade); }

private:
    struct TCelula
    {
        TPares valor;
        quint32 posicao;
    };
    /// The first set cell at `i` or after it.
    const TCelula* aPartirDe(size_t i) const;

    std::unique_ptr<TCelula[]> m_celulas;
    quint32 m_quantidade = 0;
    quint32 m_preenchidas = 0;
};
