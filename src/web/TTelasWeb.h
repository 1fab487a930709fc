#pragma once

#include "web/TInstantaneoWeb.h"

#include <QByteArray>
#include <QSize>

/// The screenfuls of every sector of a snapshot for a browser of a given size, by the same layout function
/// the window uses, and the pixel sizes the page must draw with so that its rows fit as computed.
namespace TTelasWeb {
/// Sizes of the page at design scale, in CSS pixels (the window's at 96 dpi).
struct Geometria
{
    int cabecalho = 72;
    int fonteCabecalho = 32;
    int titulos = 32;
    int fonteTitulos = 24;
    int linha = 44;
    int fonte = 32;
    int status = 24;
};

/// The sizes for a browser viewport of `tamanho` CSS pixels: the design scaled by
/// min(width / 1600, height / 900), as the window's layout scales with its size.
Geometria geometria(QSize tamanho);
/// How many page rows fit in a browser viewport of `tamanho` CSS pixels (at least 1).
int linhasPorTela(QSize tamanho);
/// The answer of /api/telas.json: for each sector, its screenfuls as header text and row range.
QByteArray json(const TInstantaneoWeb& instantaneo, QSize tamanho);
} // namespace TTelasWeb
