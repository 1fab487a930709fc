/*
 * Converts between Qt dates and a signed count of milliseconds, splitting the count into whole
 * days and a time of day. Invalid dates become the empty value.
 */
#include "TDataHora.h"

namespace {
const QDate origem(1899, 12, 30);

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // Division truncates toward zero, so a negative inexact quotient drops by one: -1 ms falls on
    // day -1, at 23:59:59.999.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
} // namespace

TDataHora TDataHora::deData(QDate data)
{
    if (!data.isValid())
        return {};
    return TDataHora(origem.daysTo(data) * msPorDia);
}

TDataHora TDataHora::deDataHora(const QDateTime& dataHora)
{
    if (!dataHora.isValid())
        return {};
    return TDataHora(origem.daysTo(dataHora.date()) * msPorDia + dataHora.time().msecsSinceStartOfDay());
}

QDate TDataHora::data() const
{
    return origem.addDays(floorDiv(m_ms, msPorDia));
}

QTime TDataHora::hora() const
{
    return QTime::fromMSecsSinceStartOfDay(int(m_ms - floorDiv(m_ms, msPorDia) * msPorDia));
}

QDateTime TDataHora::dataHora() const
{
    return QDateTime(data(), hora());
}

TDataHora TDataHora::semHora() const
{
    return TDataHora(floorDiv(m_ms, msPorDia) * msPorDia);
}
