#pragma once

#include <QString>
#include <QStringList>

/// The deployment's list of database passwords, entries 1 to 4, kept outside the program in a
/// credentials file ("Varquelin.senhas" beside the executable, in the package a link to
/// /etc/varquelin/Varquelin.senhas): lines "1=...", "2=...", ...
/// One list serves every unit of a PC: owner root, group varquelin (the package's users are in it),
/// mode 640. A list that any other user may read is refused; the passwords are never logged or shown.
class TListaSenhas
{
public:
    /// The list every mode reads: "Varquelin.senhas" in the program's folder.
    static QString arquivoPadrao(const QString& pastaPrograma);
    /// A password list is a regular file of at most this size.
    static constexpr qint64 tamanhoMaximo = 64 * 1024;
    /// The group of the package's users, which may read the list.
    static constexpr const char* grupo = "varquelin";

    struct TLida
    {
        QString senha;
        /// An entry given twice (the first counts), each naming the entry.
        QStringList avisos;
    };

    /// The password that `chave` chooses: entry 1 to 4 of the file, the empty text for any other
    /// value (then the file is not read at all). Throws TErro naming the file behind any link when it
    /// is needed and missing, not a regular file of a sane size, unreadable, or readable by every
    /// user, with the command that mends it. Its bytes are decoded as the settings file's (a UTF-8
    /// or UTF-16 byte-order mark).
    static TLida Ler(int chave, const QString& arquivo);
    static QString SenhaDaChave(int chave, const QString& arquivo) { return Ler(chave, arquivo).senha; }

    /// The file a link at `arquivo` leads to, through every link, even when it is missing; `arquivo`
    /// itself when it is no link.
    static QString arquivoReal(const QString& arquivo);
    /// The command that gives `arquivo` the list's owner, group and mode: for the group when it exists
    /// on this machine, for its owner alone otherwise.
    static QString comandoProtecao(const QString& arquivo, bool grupoExiste);
    static bool grupoExiste();
};
