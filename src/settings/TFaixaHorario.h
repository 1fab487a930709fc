#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>
#include <vector>

/// The hours the screen is on, on the PC's own clock, by weekday, and the holidays it stays dark.
///
/// `HORARIO` is either one range for every day, "HH:MM-HH:MM", or ranges by weekday, "seg-sex 06:00-22:00,
/// sab 06:00-12:00" (dom seg ter qua qui sex sab, one day or a span of them; the days not named are dark).
/// The start is inside, the end outside; an end earlier than the start runs past midnight into the next day
/// ("22:00-06:00" is a night shift, begun on the day named), "24:00" is midnight, and "00:00-24:00" the whole
/// day. `FERIADOS` lists the dates that are dark all day: "25/12, 01/01" every year, "dd/mm/aaaa" once; a
/// night shift that would begin on a holiday does not begin, and one begun the day before ends at midnight.
struct TFaixaHorario
{
    struct TFaixa
    {
        QTime Inicio;
        /// Midnight: the range ends at the day's end (with an Inicio of midnight, the whole day).
        QTime Fim;
        bool passaDaMeiaNoite() const { return Fim <= Inicio && Fim != QTime(0, 0); }
    };
    struct TFeriado
    {
        int dia = 0;
        int mes = 0;
        /// 0: every year.
        int ano = 0;
        bool operator==(const TFeriado&) const = default;
    };

    /// Monday first (QDate::dayOfWeek() - 1); nothing: dark that day.
    std::array<std::optional<TFaixa>, 7> Dias;
    std::vector<TFeriado> Feriados;

    /// What was read, or why not (TLeituraHorario, below).
    using TLido = struct TLeituraHorario;

    /// `HORARIO`'s text; an empty text reads as nothing and no error.
    static TLido interpretar(const QString& texto);
    /// Nothing when the text is not one of the forms above.
    static std::optional<TFaixaHorario> ler(const QString& texto);

    struct TFeriadosLidos
    {
        std::vector<TFeriado> feriados;
        /// One text per item that is no date, each naming it.
        QStringList erros;
    };
    static TFeriadosLidos interpretarFeriados(const QString& texto);

    /// Every day, all day: the hours of FERIADOS given without HORARIO.
    static TFaixaHorario sempre();

    bool feriado(QDate data) const;
    bool dentro(const QDateTime& agora) const;
    /// Milliseconds from `agora` to the next moment the screen turns on or off (at least 1); a week and a day
    /// when it never changes.
    qint64 msAteMudanca(const QDateTime& agora) const;
    /// As written back, in one form: "seg-sex 06:00-22:00, sab 06:00-12:00" ("todos os dias 06:00-22:00"),
    /// the holidays after a semicolon.
    QString texto() const;
};

struct TLeituraHorario
{
    std::optional<TFaixaHorario> horario;
    /// In Portuguese, saying what to write; empty when the text was read.
    QString erro;
};
