/*
 * Translates between Windows-1252 bytes and UTF-16 with one table read in both directions, so
 * decoded bytes encode back unchanged. The upper-casing uses the same reverse lookup to keep
 * encodable text encodable.
 */
#include "Windows1252.h"

#include <array>

namespace {
// 0x80..0x9F; 0 marks the five undefined positions (decoded as the C1 control of the same value).
constexpr std::array<char16_t, 32> faixa80 = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

char16_t paraUnicode(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && faixa80[b - 0x80] != 0)
        return faixa80[b - 0x80];
    return char16_t(b);
}

int paraByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The table's 0 markers cannot match here, since U+0000 has already returned.
    for (int i = 0; i < 32; ++i)
        if (faixa80[i] == c)
            return 0x80 + i;
    // An undefined position maps to itself: U+0081 gives 0x81, but U+0080 gives -1 because that
    // byte is the euro sign.
    if (c >= 0x80 && c <= 0x9F && faixa80[c - 0x80] == 0)
        return c;
    return -1;
}
} // namespace

namespace Windows1252 {

QString decodificar(const QByteArray& bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        texto[i] = QChar(paraUnicode(static_cast<unsigned char>(bytes[i])));
    return texto;
}

QByteArray codificar(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    // Works per UTF-16 unit, so a surrogate pair becomes two '?'.
    for (QChar c : texto) {
        int b = paraByte(c.unicode());
        bytes.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return bytes;
}

QString maiusculas(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado) {
        if (paraByte(c.unicode()) < 0)
            continue;
        const QString maiuscula = QString(c).toUpper();
        // Keeps 'ß', whose capital is the two letters "SS", and 'µ', whose capital is a Greek
        // letter outside the code page.
        if (maiuscula.size() == 1 && paraByte(maiuscula[0].unicode()) >= 0)
            c = maiuscula[0];
    }
    return resultado;
}

} // namespace Windows1252
