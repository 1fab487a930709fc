#pragma once

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <compare>

/// A naive wall-clock date and time, counted in milliseconds since 30 December 1899.
/// The value 0 stands for an empty date. Dates are never converted through a time zone:
/// the database's time stamps are wall-clock values, and so are ours.
class TDataHora
{
public:
    TDataHora() = default;
    static TDataHora deData(QDate data);
    static TDataHora deDataHora(const QDateTime& dataHora);
    static TDataHora deMilissegundos(qint64 ms) { return TDataHora(ms); }

    bool vazia() const { return m_ms == 0; }
    qint64 milissegundos() const { return m_ms; }

    QDate data() const;
    QTime hora() const;
    /// Naive QDateTime (local time, no zone arithmetic applied).
    QDateTime dataHora() const;

    /// Qt's numbering: 1 = Monday ... 7 = Sunday.
    int diaDaSemana() const { return data().dayOfWeek(); }
    bool diaUtil() const { return diaDaSemana() <= 5; }

    TDataHora somarDias(qint64 dias) const { return TDataHora(m_ms + dias * msPorDia); }
    TDataHora somarMilissegundos(qint64 ms) const { return TDataHora(m_ms + ms); }
    /// The same day at midnight.
    TDataHora semHora() const;

    auto operator<=>(const TDataHora&) const = default;

    static constexpr qint64 msPorDia = 86'400'000;

private:
    explicit TDataHora(qint64 ms)
        : m_ms(ms)
    {
    }
    qint64 m_ms = 0;
};
Q_DECLARE_METATYPE(TDataHora)
