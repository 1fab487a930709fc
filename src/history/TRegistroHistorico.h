#pragma once

#include "core/TDataHora.h"
#include "pages/TResumoFabrica.h"

#include <QDateTime>
#include <QString>
#include <vector>

/// One sector's pairs at one refresh, as the summary counts them. The counts are TPares::texto(): exact, with
/// '.' for the decimal point, so that they are kept and served without ever passing through a double.
struct TSetorHistorico
{
    QString Codigo;
    QString Atrasado;
    QString Hoje;
    QString ASeguir;
    QString Total;

    bool operator==(const TSetorHistorico&) const = default;
};

/// What the history keeps of one good refresh.
struct TRegistroHistorico
{
    QDateTime Hora;
    TDataHora DataBase;
    std::vector<TSetorHistorico> Setores;

    /// The summary's lines, each by its sector's code as the header shows it.
    static TRegistroHistorico DoResumo(QDateTime hora, const TResumoFabrica& resumo);
};

/// One entry read back: a sector at a refresh.
struct TEntradaHistorico
{
    QDateTime Hora;
    TSetorHistorico Setor;
};
