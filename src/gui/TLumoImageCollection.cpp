/*
 * Holds the image items in order and owns them through unique_ptr. Positions are checked in one
 * place, before any access, and an item's position is searched for when asked, not stored.
 */
#include "TLumoImageCollection.h"

#include "TLumoImageItem.h"
#include "core/TErro.h"

TLumoImageCollection::TLumoImageCollection() = default;

// Defined here, where TLumoImageItem is a complete type, as unique_ptr needs it to delete the
// items.
TLumoImageCollection::~TLumoImageCollection() = default;

TLumoImageItem* TLumoImageCollection::Add()
{
    // The item's constructor is private to the collection, so make_unique cannot reach it.
    m_itens.push_back(std::unique_ptr<TLumoImageItem>(new TLumoImageItem(this)));
    // The pointer stays valid as the vector grows, since only the unique_ptrs move; Delete or
    // Clear ends it.
    return m_itens.back().get();
}

TLumoImageItem* TLumoImageCollection::Items(int indice) const
{
    verificarIndice(indice);
    return m_itens[static_cast<std::size_t>(indice)].get();
}

void TLumoImageCollection::Delete(int indice)
{
    verificarIndice(indice);
    // Later items move down: deleting position 1 of three puts the last one at 1.
    m_itens.erase(m_itens.begin() + indice);
}

void TLumoImageCollection::Clear()
{
    m_itens.clear();
}

int TLumoImageCollection::IndexOf(const TLumoImageItem* item) const
{
    for (std::size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

// With three items, 0 to 2 pass and 3 throws; negatives must be caught before the cast to size_t.
void TLumoImageCollection::verificarIndice(int indice) const
{
    if (indice < 0 || indice >= Count())
        throw TErro(QStringLiteral("Índice da lista fora dos limites (%1)").arg(indice));
}
