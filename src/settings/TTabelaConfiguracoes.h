#pragma once

#include "settings/TDefinicaoConfiguracao.h"

#include <span>

/// Every key of the settings file, once: the readers, the warnings, `--help`, the manual page, the example
/// file and docs/settings.md all come from this table.
class TTabelaConfiguracoes
{
public:
    /// In the order the help and the documents list them.
    static std::span<const TDefinicaoConfiguracao> linhas();
    /// The row that fills `destino`; every member named in the table has exactly one.
    static const TDefinicaoConfiguracao& de(const TDestinoConfiguracao& destino);
};
