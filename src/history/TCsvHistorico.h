#pragma once

#include "history/TRegistroHistorico.h"

#include <QByteArray>
#include <QString>
#include <vector>

/// The export's file of the day's history: one line per sector and refresh, oldest first, in the export's
/// CSV form (';' between fields, UTF-8). The counts are exact: no grouping, and ',' before decimals as the
/// factory's spreadsheets read them.
class TCsvHistorico
{
public:
    static QString Nome() { return QStringLiteral("00-HISTORICO.csv"); }
    /// The titles' line: hora;setor;atrasado;hoje;a_seguir;total.
    static QByteArray Conteudo(const std::vector<TEntradaHistorico>& entradas);
};
