#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

class TLumoImageItem;

/// The ordered entries of a TLumoImageList. Owns its items: deleting an item, clearing the collection or
/// releasing it releases the items and their pictures.
class TLumoImageCollection
{
public:
    TLumoImageCollection();
    ~TLumoImageCollection();
    Q_DISABLE_COPY(TLumoImageCollection)

    /// A new empty item at the end; the collection owns it.
    TLumoImageItem* Add();
    int Count() const { return static_cast<int>(m_itens.size()); }
    /// The item at a 0-based position; a position outside 0 to Count - 1 throws TErro.
    TLumoImageItem* Items(int indice) const;
    void Delete(int indice);
    void Clear();
    /// Position of the item, -1 when it is not in this collection.
    int IndexOf(const TLumoImageItem* item) const;

private:
    void verificarIndice(int indice) const;

    std::vector<std::unique_ptr<TLumoImageItem>> m_itens;
};
