/*
 * Construction only hands the owner to QObject; members initialise themselves in the header.
 */
#include "TLumoImageList.h"

TLumoImageList::TLumoImageList(QObject* owner)
    : QObject(owner)
{
}

TLumoImageList::~TLumoImageList() = default;
