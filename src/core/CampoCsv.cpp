/*
 * Escapes one text value for a CSV line.
 */
#include "CampoCsv.h"

QString CampoCsv(QString texto)
{
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n'))
        && !texto.contains(QLatin1Char('\r')))
        return texto;
    // Done before wrapping, so the outer quotes stay single: a"b becomes "a""b".
    texto.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + texto + QLatin1Char('"');
}
