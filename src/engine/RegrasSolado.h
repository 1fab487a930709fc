#pragma once

#include <QString>

/// A display width: how much of a sole's description a page, its column title or the web shows. The
/// description itself is kept whole, so two soles alike in their first characters stay two columns.
constexpr int larguraSoladoExibido = 50;

/// The sole of a lookup's first abbreviation: none or empty is "N/A". Kept whole; the pages cut it to
/// larguraSoladoExibido where they show it.
inline QString SoladoExibido(QString abreviacao)
{
    if (abreviacao.isEmpty())
        abreviacao = QStringLiteral("N/A");
    return abreviacao;
}
