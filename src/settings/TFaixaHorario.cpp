/*
 * Parses a daily period and tells whether a time of day falls in it and how long until that
 * changes. No date is involved: a period past midnight shows only as an end smaller than the
 * start, and waits are measured forward round the clock.
 */
#include "TFaixaHorario.h"

#include <QRegularExpression>

namespace {
constexpr qint64 msPorDia = 24 * 3600 * 1000;

/// Milliseconds from `de` forward to the next `para` on the clock, in (0, one day].
qint64 msAte(QTime de, QTime para)
{
    const qint64 diferenca = de.msecsTo(para);
    // From 22:00 to 06:00 the difference is -16 hours, and a day more makes 8. Equal times give a
    // whole day, not zero.
    return diferenca > 0 ? diferenca : diferenca + msPorDia;
}
} // namespace

std::optional<TFaixaHorario> TFaixaHorario::ler(const QString& texto)
{
    static const QRegularExpression formato(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*-\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = formato.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    TFaixaHorario f;
    f.Inicio = QTime(m.captured(1).toInt(), m.captured(2).toInt());
    const int horaFim = m.captured(3).toInt();
    const int minutoFim = m.captured(4).toInt();
    // "06:00-24:00" is how people write hours that end at midnight.
    f.Fim = horaFim == 24 && minutoFim == 0 ? QTime(0, 0) : QTime(horaFim, minutoFim);
    if (!f.Inicio.isValid() || !f.Fim.isValid() || f.Inicio == f.Fim)
        return std::nullopt;
    return f;
}

bool TFaixaHorario::dentro(QTime agora) const
{
    if (Inicio < Fim)
        return agora >= Inicio && agora < Fim;
    // For 22:00-06:00, 23:00 passes the first test, 05:00 the second and 12:00 neither.
    return agora >= Inicio || agora < Fim;
}

qint64 TFaixaHorario::msAteMudanca(QTime agora) const
{
    return std::max<qint64>(1, std::min(msAte(agora, Inicio), msAte(agora, Fim)));
}

QString TFaixaHorario::texto() const
{
    return Inicio.toString(QStringLiteral("HH:mm")) + QLatin1Char('-') + Fim.toString(QStringLiteral("HH:mm"));
}
