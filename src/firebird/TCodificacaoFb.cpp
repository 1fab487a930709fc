/*
 * Chooses how the bytes of a Firebird character set become text and back, and does the conversion.
 * doNome maps a name to a set number and doConjunto turns a number into a ready object, which then
 * does not change. Decoding always yields a text, while encoding yields nothing rather than a
 * substitute character. primeiroSemCodigo runs the same encoder one character at a time, so that
 * an error message can name the culprit.
 */
#include "TCodificacaoFb.h"

#include "core/Windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {
// RDB$CHARACTER_SETS numbers of the sets this program knows by number.
constexpr unsigned csNone = 0;
constexpr unsigned csOctets = 1;
constexpr unsigned csAscii = 2;
constexpr unsigned csUnicodeFss = 3;
constexpr unsigned csUtf8 = 4;
constexpr unsigned csIso8859_1 = 21;
constexpr unsigned csWin1252 = 53;

// Firebird's names that differ from the names Qt (ICU) knows.
QByteArray nomeQt(const QString& nomeFirebird)
{
    // WIN1251 becomes windows-1251, ISO8859_2 becomes ISO-8859-2 and DOS850 becomes IBM850; other
    // names go through trimmed and in capitals.
    QString n = nomeFirebird.trimmed().toUpper();
    if (n.startsWith(QLatin1String("WIN")))
        return "windows-" + n.mid(3).toLatin1();
    if (n.startsWith(QLatin1String("ISO8859_")))
        return "ISO-8859-" + n.mid(8).toLatin1();
    if (n.startsWith(QLatin1String("DOS")))
        return "IBM" + n.mid(3).toLatin1();
    return n.toLatin1();
}
} // namespace

TCodificacaoFb TCodificacaoFb::doConjunto(unsigned id, const QString& nome, int bytes)
{
    // Starts as Windows-1252 with one byte per character, so the cases below that set only a name
    // keep that conversion.
    TCodificacaoFb c;
    switch (id) {
    case csNone:
        c.m_nome = QStringLiteral("NONE");
        return c;
    case csOctets:
        c.m_nome = QStringLiteral("OCTETS");
        return c;
    case csAscii:
        c.m_nome = QStringLiteral("ASCII");
        return c;
    case csWin1252:
        c.m_nome = QStringLiteral("WIN1252");
        return c;
    case csUtf8:
    case csUnicodeFss:
        c.m_tipo = Tipo::Utf8;
        c.m_nome = id == csUtf8 ? QStringLiteral("UTF8") : QStringLiteral("UNICODE_FSS");
        c.m_bytesPorCaractere = id == csUtf8 ? 4 : 3;
        return c;
    case csIso8859_1:
        c.m_tipo = Tipo::Latin1;
        c.m_nome = QStringLiteral("ISO8859_1");
        return c;
    default:
        break;
    }
    // Without a name the number stands in for it, so error messages still have something to show.
    c.m_nome = nome.isEmpty() ? QString::number(id) : nome.trimmed().toUpper();
    // A width below 1 would make the size worked out for a declaration zero or negative.
    c.m_bytesPorCaractere = std::max(bytes, 1);
    const QByteArray qt = nomeQt(c.m_nome);
    // Tests the name given, not m_nome, which may be just a number. Qt must convert both ways;
    // otherwise the object keeps its name and width but converts as Windows-1252.
    if (!nome.isEmpty() && QStringDecoder(qt.constData()).isValid() && QStringEncoder(qt.constData()).isValid()) {
        c.m_tipo = Tipo::PorNome;
        c.m_nomeQt = qt;
    }
    return c;
}

TCodificacaoFb TCodificacaoFb::doNome(const QString& nome)
{
    const QString n = nome.trimmed().toUpper();
    if (n.isEmpty() || n == QLatin1String("NONE"))
        return doConjunto(csNone);
    if (n == QLatin1String("WIN1252"))
        return doConjunto(csWin1252);
    if (n == QLatin1String("UTF8"))
        return doConjunto(csUtf8);
    if (n == QLatin1String("UNICODE_FSS"))
        return doConjunto(csUnicodeFss);
    if (n == QLatin1String("ISO8859_1"))
        return doConjunto(csIso8859_1);
    if (n == QLatin1String("OCTETS"))
        return doConjunto(csOctets);
    if (n == QLatin1String("ASCII"))
        return doConjunto(csAscii);
    // No case in doConjunto has this number, so the set is looked up by name, with the default
    // width of 1.
    return doConjunto(~0u, n);
}

QString TCodificacaoFb::decodificar(const char* dados, qsizetype tamanho) const
{
    // Wraps the caller's bytes without copying them; they need to last only for this call, since
    // each branch builds its own QString.
    const QByteArray bytes = QByteArray::fromRawData(dados, tamanho);
    switch (m_tipo) {
    case Tipo::Windows1252:
        return Windows1252::decodificar(bytes);
    case Tipo::Utf8:
        return QString::fromUtf8(bytes);
    case Tipo::Latin1:
        return QString::fromLatin1(bytes);
    case Tipo::PorNome: {
        // A new decoder for each text, so a sequence cut off at the end of one cannot spill into
        // the next.
        QStringDecoder decodificador(m_nomeQt.constData());
        return decodificador.decode(bytes);
    }
    }
    return {};
}

std::optional<QByteArray> TCodificacaoFb::codificar(const QString& texto) const
{
    switch (m_tipo) {
    case Tipo::Windows1252: {
        QByteArray bytes = Windows1252::codificar(texto);
        // The code page's encoder puts '?' for what it lacks: a round trip shows it.
        if (Windows1252::decodificar(bytes) != texto)
            return std::nullopt;
        return bytes;
    }
    case Tipo::Utf8:
        // A lone surrogate has no UTF-8 form and toUtf8 would replace it silently.
        if (!texto.isValidUtf16())
            return std::nullopt;
        return texto.toUtf8();
    case Tipo::Latin1:
        // toLatin1 would also substitute what it lacks; Latin-1 is exactly the code points up to
        // 0xFF.
        for (QChar c : texto)
            if (c.unicode() > 0xFF)
                return std::nullopt;
        return texto.toLatin1();
    case Tipo::PorNome: {
        // Stateless makes an incomplete sequence at the end an error instead of holding it back
        // for a next call.
        QStringEncoder codificador(m_nomeQt.constData(), QStringConverter::Flag::Stateless);
        QByteArray bytes = codificador.encode(texto);
        if (codificador.hasError())
            return std::nullopt;
        // The round trip catches a substitution that the encoder did not report as an error.
        QStringDecoder volta(m_nomeQt.constData());
        if (volta.decode(bytes) != texto)
            return std::nullopt;
        return bytes;
    }
    }
    return std::nullopt;
}

QString TCodificacaoFb::primeiroSemCodigo(const QString& texto) const
{
    // Walks by code point, so that a character outside the BMP is named whole.
    for (qsizetype i = 0; i < texto.size();) {
        // A high surrogate takes the unit after it along; one that ends the text is tested alone.
        const qsizetype largura = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QString c = texto.mid(i, largura);
        if (!codificar(c))
            return c;
        i += largura;
    }
    return {};
}
