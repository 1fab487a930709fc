#pragma once

#include "web/TInstantaneoWeb.h"

#include <QByteArray>
#include <QSize>

/// The screenfuls of every sector of a snapshot for a browser of a given size, laid out by the window's own
/// layout function (DisporPagina) for that size as the client area, with the sizes the page draws with.
namespace TTelasWeb {
/// The answer of /api/telas.json: the window's frame at the browser's scale (with the margin the picture
/// stands in, drawn at its home), and per sector its grid
/// sizes, column widths, sole titles as shown, and its screenfuls (band text, row range, sole columns).
/// Needs a QGuiApplication (fonts); safe on any thread.
/// Every text's capitals at least `alturaMaiuscula` CSS pixels tall (TLegibilidade; 0: the design's sizes).
QByteArray json(const TInstantaneoWeb& instantaneo, QSize tamanho, double alturaMaiuscula = 0);
/// The key of a size in the layout caches: "WxH", with "@cap" for a least cap height.
QString chave(QSize tamanho, double alturaMaiuscula = 0);
} // namespace TTelasWeb
