#pragma once

#include "core/TDataHora.h"

#include <QString>
#include <variant>

/// An exact number as NUMERIC and DECIMAL columns hold it: `valor` × 10^`escala` (escala ≤ 0).
struct TNumeroFb
{
    qint64 valor = 0;
    int escala = 0;

    /// Rounded half away from zero to a whole number.
    qint64 arredondado() const;
    QString texto() const;
    auto operator<=>(const TNumeroFb&) const = default;
};

/// A parameter's or a column's value. Dates and time stamps are naive wall-clock values.
using TValorFb = std::variant<std::monostate, QString, qint64, TNumeroFb, double, TDataHora, bool>;
