#pragma once

#include "settings/TFaixaHorario.h"

#include <QDateTime>
#include <QtGlobal>
#include <optional>

/// Whether the screen is on at a moment (its weekday, a holiday, the time of day), and when to read the clock again: at
/// the next start or end of the hours, and never later than a minute from now, so that a PC clock that jumps (set by
/// hand, or put right after a boot with a flat battery) is caught within a minute.
struct TDecisaoEnergia
{
    /// The longest wait between two readings of the clock.
    static constexpr qint64 msMaximoEntreLeituras = 60 * 1000;

    bool Ligada = true;
    qint64 MsAteLerDeNovo = msMaximoEntreLeituras;

    /// No hours: always on. Tests shorten `maximo`.
    static TDecisaoEnergia decidir(
        const std::optional<TFaixaHorario>& horario, const QDateTime& agora, qint64 maximo = msMaximoEntreLeituras);

    bool operator==(const TDecisaoEnergia&) const = default;
};
