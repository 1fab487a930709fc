#pragma once

#include <QColor>
#include <QFont>
#include <QString>

/// Fonts and colours of the dashboard, in one place. The window was designed for "MS Sans Serif",
/// which Debian lacks; DejaVu Sans Condensed, about as wide, stands in for it everywhere.
namespace TAparencia {
QString familiaFonte();
/// The dashboard's face at a size in pixels. Sizes are never given in points: a point follows the DPI the
/// system reports, and the layout decides every size from the window's own size. Glyph advances are kept
/// unhinted so that a text's width grows in proportion to the font's size.
QFont fonte(int pixels, bool negrito = false);

inline const QColor azulEscuro { 0, 35, 70 };
inline const QColor vermelho { 255, 0, 0 };
inline const QColor amarelo { 255, 255, 0 };
inline const QColor branco { 255, 255, 255 };
/// The header band when the numbers on screen are old.
inline const QColor ambar { 255, 170, 0 };
} // namespace TAparencia
