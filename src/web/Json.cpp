/*
 * Writes single JSON values as UTF-8 bytes for callers that join them into an answer by hand;
 * commas, braces and keys are left to those callers.
 */
#include "Json.h"

QByteArray Json::texto(const QString& valor)
{
    const QByteArray utf8 = valor.toUtf8();
    QByteArray saida;
    saida.reserve(utf8.size() + 2);
    saida += '"';
    for (const char c : utf8) {
        // Where char is signed, the bytes of a non-ASCII letter are negative; compared as char
        // they would pass for control characters below 0x20.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            saida += "\\\"";
            break;
        case '\\':
            saida += "\\\\";
            break;
        case '\n':
            saida += "\\n";
            break;
        case '\r':
            saida += "\\r";
            break;
        case '\t':
            saida += "\\t";
            break;
        case '<':
            saida += "\\u003c";
            break;
        case '>':
            saida += "\\u003e";
            break;
        case '&':
            saida += "\\u0026";
            break;
        default:
            if (u < 0x20) {
                static const char hexa[] = "0123456789abcdef";
                saida += "\\u00";
                saida += hexa[u >> 4];
                saida += hexa[u & 0xf];
            } else {
                saida += c;
            }
        }
    }
    // U+2028 and U+2029 are valid in JSON but end a line in older JavaScript.
    saida.replace("\xe2\x80\xa8", "\\u2028");
    saida.replace("\xe2\x80\xa9", "\\u2029");
    saida += '"';
    return saida;
}

QByteArray Json::numero(qint64 valor)
{
    return QByteArray::number(valor);
}

QByteArray Json::logico(bool valor)
{
    return valor ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}
