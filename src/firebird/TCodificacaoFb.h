#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

/// How the texts of one Firebird character set turn into QString and back. The connection asks the
/// server for no conversion, so every text column arrives in its own set and every parameter and
/// statement text must be sent in the set the server expects.
///
/// NONE and WIN1252 are Windows-1252 (a factory database that began on Windows keeps such bytes in
/// NONE columns), UTF8 and UNICODE_FSS are UTF-8, ISO8859_1 is Latin-1, OCTETS and ASCII are taken
/// as Windows-1252 too; any other set by its name when Qt knows it, else Windows-1252.
class TCodificacaoFb
{
public:
    enum class Tipo
    {
        Windows1252,
        Utf8,
        Latin1,
        PorNome
    };

    TCodificacaoFb() = default;
    /// `id`: the set's number (RDB$CHARACTER_SET_ID); `nome` and `bytes` (RDB$BYTES_PER_CHARACTER): its
    /// name and widest character, used only for sets not listed above.
    static TCodificacaoFb doConjunto(unsigned id, const QString& nome = {}, int bytes = 1);
    /// By the set's name, as RDB$DATABASE gives the database's default set (empty: NONE).
    static TCodificacaoFb doNome(const QString& nome);

    /// Never fails: a byte sequence that is not valid in the set becomes U+FFFD, a run goes on.
    QString decodificar(const char* dados, qsizetype tamanho) const;
    /// Nothing when the text holds a character the set lacks.
    std::optional<QByteArray> codificar(const QString& texto) const;
    /// The first character of `texto` that the set lacks (an empty text when there is none).
    QString primeiroSemCodigo(const QString& texto) const;

    Tipo tipo() const { return m_tipo; }
    /// The set's name as the error messages show it and as a declaration names it.
    const QString& nome() const { return m_nome; }
    /// Bytes of the set's widest character: a VARCHAR(n) of the set takes n times this many bytes.
    int bytesPorCaractere() const { return m_bytesPorCaractere; }

private:
    Tipo m_tipo = Tipo::Windows1252;
    QString m_nome = QStringLiteral("NONE");
    QByteArray m_nomeQt;
    int m_bytesPorCaractere = 1;
};
