#pragma once

#include "core/OrdemDosCodigos.h"

#include <QStringView>

/// The order of the sectors of a snapshot, which the rotation turns in, the export numbers its files by and the
/// web lists: by their whole codes in OrdemDosCodigos. The rotation also uses it to find where a sector that
/// left the snapshot would stand in it.
struct OrdemDosSetores
{
    bool operator()(QStringView a, QStringView b) const noexcept { return OrdemDosCodigos::comparar(a, b) < 0; }
};
