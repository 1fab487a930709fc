/*
 * Stores one image entry and copies its content from another, while its place in a collection
 * stays its own.
 */
#include "TLumoImageItem.h"

#include "TLumoImageCollection.h"
#include "core/Windows1252.h"

TLumoImageItem::TLumoImageItem(TLumoImageCollection* colecao)
    : m_colecao(colecao)
{
}

TLumoImageItem::~TLumoImageItem() = default;

void TLumoImageItem::SetAction(const QString& action)
{
    m_action = Windows1252::maiusculas(action);
}

void TLumoImageItem::Assign(const QObject* origem)
{
    const auto* item = qobject_cast<const TLumoImageItem*>(origem);
    // The cast gives null for a missing source as well as for another type.
    if (item == nullptr || item == this)
        return;
    SetAction(item->m_action);
    m_caption = item->m_caption;
    m_disableContrast = item->m_disableContrast;
    m_image.Assign(item->m_image);
}

int TLumoImageItem::Index() const
{
    // Searched for at each call, so it stays right after other items are deleted.
    return m_colecao == nullptr ? -1 : m_colecao->IndexOf(this);
}
