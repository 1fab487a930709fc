/*
 * Builds fonts from one shared family name.
 */
#include "TAparencia.h"

QString TAparencia::familiaFonte()
{
    return QStringLiteral("DejaVu Sans Condensed");
}

QFont TAparencia::fonte(int pontos, bool negrito)
{
    QFont f(familiaFonte(), pontos, negrito ? QFont::Bold : QFont::Normal);
    // Guides Qt's choice of substitute when the family isn't installed.
    f.setStyleHint(QFont::SansSerif);
    return f;
}
