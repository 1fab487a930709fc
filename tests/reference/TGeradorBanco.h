#pragma once

#include "TReferenciaPaginas.h"

#include <QStringList>

namespace Referencia {

/// A small random factory database: the INSERT statements that fill it (dates written as offsets
/// from the server's date, so that a seed replays on any day) and the settings of the refresh.
struct TBancoGerado
{
    quint64 semente = 0;
    QStringList comandos;
    TConfiguracao configuracao;
    QString tiposAmostra; ///< for the description only

    /// The seed, the settings and the statements, to replay a case by hand.
    QString descricao() const;
};

/// The database of `semente`: the same seed gives the same statements. It mixes accented, blank,
/// space-padded and quote-bearing codes and texts, NULL in every column the statements read, negative,
/// zero and huge quantities, programs in several sectors and on several dates, products with several,
/// one, no or only non-sole materials, list settings with empty items, dates on the window's edges,
/// on weekends and today.
TBancoGerado GerarBanco(quint64 semente);

/// The statements that empty every table the dashboard reads.
QStringList ComandosEsvaziar();

} // namespace Referencia
