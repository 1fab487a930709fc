#pragma once

#include "core/TPares.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

/// Which way the pending pairs moved: fewer is better (the line caught up), more is worse.
enum class TSentidoMovimento
{
    Melhor,
    Pior,
    Igual,
};

/// The change of one line's pending pairs in all (overdue, today's and later together) from a recorded
/// refresh to now, or the words that say why there is none (no history at that time yet). A missing change
/// is never a zero.
struct TVariacao
{
    /// Now minus then; none without a refresh to compare with.
    std::optional<TPares> Diferenca;
    /// When there is no change: why, as the board says it.
    QString Motivo;

    bool conhecida() const { return Diferenca.has_value(); }
    /// Judged on the change rounded as it is shown, so that the arrow never contradicts the number.
    TSentidoMovimento sentido() const;
    /// The signed whole number with the locale's grouping ("−1.234", "+35", "0"); empty when unknown.
    QString numero() const;
    /// The arrow that goes with it: "▼" better, "▲" worse, "=" no change; empty when unknown.
    QString seta() const;
    /// The arrow and the number, or the words when unknown.
    QString texto() const;
};

/// The movement of one summary line: its change since the shift began and since the same time of the
/// previous working day, and the shift's pending pairs in all as a small line.
struct TMovimentoLinha
{
    /// The sector's code as the summary shows it (empty on the factory's line).
    QString Codigo;
    TVariacao Turno;
    TVariacao DiaAnterior;
    struct TPonto
    {
        qint64 ms = 0;
        double pares = 0;
    };
    /// From the shift's start to now, oldest first; the last point is the summary on screen.
    std::vector<TPonto> Linha;
};

/// What the board shows of the pending pairs' movement, decided by the dashboard's core from the history and
/// the summary on screen; the window, the export's picture and CSV and the web page only show it.
struct TMovimentoResumo
{
    /// The moment the numbers are of (the summary's refresh), and the start of its shift, on the PC's clock.
    QDateTime Agora;
    QDateTime InicioTurno;
    /// The previous working day (Monday to Friday) that the same time is compared on.
    QDate DiaAnterior;
    std::vector<TMovimentoLinha> Setores;
    TMovimentoLinha Fabrica;

    /// The line of the sector `codigo`, or none when the summary has no such line.
    const TMovimentoLinha* linha(const QString& codigo) const;
    /// Whether midnight falls within the shift so far (a night shift): the line marks it.
    bool meiaNoiteNoTurno() const;
    /// Midnight's moment within the shift (only when meiaNoiteNoTurno()).
    qint64 meiaNoiteMs() const;

    /// The change columns' titles: "DESDE 06:00", "VS. ONTEM" or "VS. SEXTA".
    QString tituloTurno() const;
    QString tituloDiaAnterior() const;
    /// The small line's title.
    static inline const QString tituloLinha = QStringLiteral("NO TURNO");
    /// What the changes count, and why midnight is not the line falling behind.
    static inline const QString nota
        = QStringLiteral("▼ menos pares pendentes (melhor), ▲ mais (pior), no total de atrasados, hoje e a seguir. "
                         "À meia-noite os pares de hoje passam a atrasados: o total não muda e isso não é piora.");
    /// A sector page's band: "DESDE 06:00: ▼ −120 · VS. ONTEM: ▲ +35" (the words when unknown).
    QString textoFaixa(const TMovimentoLinha& linha) const;
};
