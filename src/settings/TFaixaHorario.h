#pragma once

#include <QString>
#include <QTime>
#include <optional>

/// The hours of the day the screen is on, "HH:MM-HH:MM" on the PC's own clock. The start is inside, the end
/// outside; an end earlier than the start runs past midnight ("22:00-06:00" is a night shift), and an end of
/// "24:00" is midnight.
struct TFaixaHorario
{
    QTime Inicio;
    QTime Fim;

    /// The hours written as "HH:MM-HH:MM" (spaces around the parts are allowed); nothing when the text is not
    /// that, names a time that does not exist, or starts and ends at the same minute.
    static std::optional<TFaixaHorario> ler(const QString& texto);

    bool dentro(QTime agora) const;
    /// Milliseconds from `agora` to the next start or end, whichever comes first (at least 1).
    qint64 msAteMudanca(QTime agora) const;
    QString texto() const;
};
