#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

/// Reads a Windows INI file the way the Windows profile functions do: section and key names
/// without regard to case, the first occurrence wins, blanks around names and values dropped,
/// one pair of enclosing quotes dropped, values cut at 2,047 characters. Commas, quotes and
/// backslashes inside a value carry no meaning.
class TLeitorIni
{
public:
    static constexpr int tamanhoMaximoValor = 2047;

    TLeitorIni() = default;
    /// The file's bytes: UTF-8 when they are valid UTF-8, Windows-1252 otherwise.
    explicit TLeitorIni(const QByteArray& conteudo);

    /// A missing or unreadable file reads as an empty one.
    static TLeitorIni doArquivo(const QString& caminho);

    std::optional<QString> ler(const QString& secao, const QString& chave) const;
    QString lerTexto(const QString& secao, const QString& chave, const QString& padrao) const;
    /// A value that does not read as a whole 32-bit number counts as missing.
    int lerInteiro(const QString& secao, const QString& chave, int padrao) const;

    static std::optional<int> inteiroDoTexto(const QString& texto);

    /// Why the content does not look like an INI file (NUL bytes, or a line that is neither a
    /// section, a comment nor key=value); empty when it does.
    const QString& defeito() const { return m_defeito; }

private:
    struct Entrada
    {
        QString secao;
        QString chave;
        QString valor;
    };
    std::vector<Entrada> m_entradas;
    QString m_defeito;
};
