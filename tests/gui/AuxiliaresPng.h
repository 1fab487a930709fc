#pragma once

// Helpers for tests that need damaged PNG files: a byte flipped (caught by the chunk CRC), or a zlib stream
// broken behind a correct CRC (caught only when the pixels are decoded).

#include <QByteArray>
#include <cstdint>

namespace AuxiliaresPng {

inline std::uint32_t crc32(const QByteArray& dados)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : dados) {
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

inline std::uint32_t lerU32(const QByteArray& png, qsizetype pos)
{
    const auto b = [&](qsizetype i) { return std::uint32_t(static_cast<unsigned char>(png[pos + i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

/// Position of the first chunk of the given type (its length field), -1 when absent.
inline qsizetype posicaoBloco(const QByteArray& png, const char* tipo)
{
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        if (png.mid(pos + 4, 4) == tipo)
            return pos;
        pos += 12 + qsizetype(lerU32(png, pos));
    }
    return -1;
}

/// The file with the first IDAT's zlib header broken and the chunk's CRC written anew to match.
inline QByteArray zlibQuebradoCrcValido(QByteArray png)
{
    const qsizetype pos = posicaoBloco(png, "IDAT");
    const qsizetype tamanho = qsizetype(lerU32(png, pos));
    png[pos + 8] = '\x0F'; // compression method 15: no zlib reader accepts it
    png[pos + 9] = '\x00';
    const std::uint32_t crc = crc32(png.mid(pos + 4, tamanho + 4));
    for (int i = 0; i < 4; ++i)
        png[pos + 8 + tamanho + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return png;
}

/// The file with one byte in the middle of the first IDAT inverted; the CRC no longer matches.
inline QByteArray idatAlterado(QByteArray png)
{
    const qsizetype pos = posicaoBloco(png, "IDAT");
    const qsizetype meio = pos + 8 + qsizetype(lerU32(png, pos)) / 2;
    png[meio] = static_cast<char>(~static_cast<unsigned char>(png[meio]));
    return png;
}

} // namespace AuxiliaresPng
