#pragma once

#include <QString>

/// The documents made from TTabelaConfiguracoes, so that none of them lists a key, a default or a range of
/// its own: the list in `--help`, the manual page's keys and docs/settings.md. Tests compare the committed
/// manual page and docs/settings.md with these.
class TTextosConfiguracoes
{
public:
    /// The keys for `--help`, lines of at most 80 characters.
    static QString ajuda();
    /// docs/settings.md's generated part, below its marker (`varquelin --settings-markdown`).
    static QString marcaMarkdown();
    static QString markdown();
    /// The keys of the manual page's SETTINGS section, in troff, between its two marker lines
    /// (`varquelin --settings-man`).
    static QString manual();
    static QString marcaInicioManual();
    static QString marcaFimManual();
};
