#pragma once

#include "core/TDataHora.h"
#include "core/TPares.h"

#include <QString>

/// One row of the pending-production statement, texts without their padding.
struct TLinhaPendencia
{
    QString PROG_IT;
    QString PROD_IT;
    QString SETOR;
    QString DESC_SETOR;
    TDataHora DTSAIDA_PS;
    TDataHora DATA_BAIXA;
    TPares QTDE;
};
