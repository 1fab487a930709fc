#pragma once

#include <QString>

/// The deployment's list of database passwords, entries 1 to 4, kept outside the program in a
/// credentials file ("Varquelin.senhas" beside the executable): lines "1=...", "2=...", ...
/// The file must be readable by its owner only; the passwords are never logged or shown.
class TListaSenhas
{
public:
    /// The list every mode reads: "Varquelin.senhas" in the program's folder.
    static QString arquivoPadrao(const QString& pastaPrograma);
    /// A password list is a regular file of at most this size.
    static constexpr qint64 tamanhoMaximo = 64 * 1024;

    /// The password that `chave` chooses: entry 1 to 4 of the file, the empty text for any other
    /// value (then the file is not read at all). Throws TErro naming the file when it is needed
    /// and missing, not a regular file of a sane size, unreadable, or readable by others than its
    /// owner. Its bytes are decoded as the settings file's (a UTF-8 or UTF-16 byte-order mark).
    static QString SenhaDaChave(int chave, const QString& arquivo);
};
