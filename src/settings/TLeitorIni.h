#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

/// Reads a Windows INI file the way the Windows profile functions do: section and key names
/// without regard to case, the first occurrence wins, blanks around names and values dropped,
/// lines that are neither a section nor key=value skipped, one pair of enclosing quotes dropped
/// when the value holds no other quote of that kind, values cut at 2,047 characters. Commas,
/// quotes and backslashes inside a value carry no meaning.
class TLeitorIni
{
public:
    static constexpr int tamanhoMaximoValor = 2047;
    /// A settings file is read only up to this size; a larger one is refused.
    static constexpr qint64 tamanhoMaximoArquivo = 1024 * 1024;

    TLeitorIni() = default;
    /// The file's bytes: UTF-16 after its byte-order mark (Notepad's "Unicode"); UTF-8 after its
    /// mark; without a mark UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
    explicit TLeitorIni(const QByteArray& conteudo);

    /// The text of a file's bytes, decoded as the settings file is (see the constructor).
    static QString textoDoArquivo(const QByteArray& conteudo);

    /// A missing or unreadable file, or one that is not a regular file of a sane size, reads as an empty one.
    static TLeitorIni doArquivo(const QString& caminho);

    std::optional<QString> ler(const QString& secao, const QString& chave) const;
    /// The value as the file has it, however long (a list is then cut at an item's end by its reader).
    std::optional<QString> lerSemCorte(const QString& secao, const QString& chave) const;
    QString lerTexto(const QString& secao, const QString& chave, const QString& padrao) const;
    /// A value that does not read as a whole 32-bit number counts as missing.
    int lerInteiro(const QString& secao, const QString& chave, int padrao) const;

    static std::optional<int> inteiroDoTexto(const QString& texto);

    /// Every key of `secao` with its value, in the file's order, each key once (its first line), for a section
    /// whose keys are not known beforehand.
    std::vector<std::pair<QString, QString>> chavesDaSecao(const QString& secao) const;

    /// Whether a [secao] line occurs (names without regard to case), with or without keys.
    bool temSecao(const QString& secao) const;

    /// Why the content cannot be a settings file at all (NUL characters: a binary file); empty
    /// when it can.
    const QString& defeito() const { return m_defeito; }
    /// The lines skipped because they are neither a section, a comment nor key=value, each as
    /// `linha N: "text"` (the text cut at 60 characters), in file order.
    const QStringList& linhasIgnoradas() const { return m_linhasIgnoradas; }

private:
    struct Entrada
    {
        QString secao;
        QString chave;
        QString valor;
        /// Only for a value longer than tamanhoMaximoValor: the whole of it.
        QString valorInteiro;
    };
    const Entrada* procurar(const QString& secao, const QString& chave) const;
    std::vector<Entrada> m_entradas;
    QStringList m_secoes;
    QString m_defeito;
    QStringList m_linhasIgnoradas;
};
