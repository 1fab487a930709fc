#pragma once

#include <QString>

/// A product's sole is looked up once per first 8 characters of its code: products that share
/// them share the sole of the first one met.
inline QString ChaveDoSolado(const QString& produto)
{
    return produto.left(8);
}

/// Characters of a sole's abbreviation that the pages show.
constexpr int larguraSOLADO_EXIBIDO = 50;

/// The sole shown for a lookup's first abbreviation: none or empty is "N/A", and it is cut to
/// larguraSOLADO_EXIBIDO.
inline QString SoladoExibido(QString abreviacao)
{
    if (abreviacao.isEmpty())
        abreviacao = QStringLiteral("N/A");
    abreviacao.truncate(larguraSOLADO_EXIBIDO);
    return abreviacao;
}
