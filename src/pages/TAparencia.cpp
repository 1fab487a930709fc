/*
 * Builds fonts of one family from a pixel size and a weight.
 */
#include "TAparencia.h"

#include <algorithm>

QString TAparencia::familiaFonte()
{
    return QStringLiteral("DejaVu Sans Condensed");
}

QFont TAparencia::fonte(int pixels, bool negrito)
{
    QFont f(familiaFonte());
    // Qt ignores pixel sizes of zero or less, so fonte(0) yields 1 pixel.
    f.setPixelSize(std::max(1, pixels));
    f.setWeight(negrito ? QFont::Bold : QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}
