#pragma once

#include "history/TRegistroHistorico.h"
#include "pages/TMovimentoResumo.h"
#include "pages/TResumoFabrica.h"

#include <QDateTime>
#include <QTime>
#include <optional>
#include <vector>

/// The movement of the pending pairs, decided from the history and the summary on screen: a pure function of
/// them and the clock, so that a test can set all three.
///
/// The change since the shift compares with the last refresh recorded at most `tolerancia` before the shift's
/// start, else the first one at most `tolerancia` after it; the change since the previous working day (Monday
/// to Friday, as the exit dates' business days are counted) with the last refresh of that day at most
/// `tolerancia` before the same time of day. Only refreshes before the one on screen count: the first refresh
/// of a new install, or one after a gap, has nothing to compare with and says so. A sector missing from a
/// recorded refresh had nothing pending then.
class TCalculoMovimento
{
public:
    static constexpr qint64 toleranciaMs = 30 * 60 * 1000;
    /// The most points a small line keeps (evenly picked from the shift's refreshes).
    static constexpr int pontosMaximos = 120;

    /// The latest start of the shift at or before `agora`: today's, or yesterday's before today's time.
    static QDateTime InicioTurno(const QDateTime& agora, QTime inicio);
    /// `dia` at `hora` on the clock `modelo` is on (the PC's local time, UTC, a zone).
    static QDateTime NoMesmoRelogio(QDate dia, QTime hora, const QDateTime& modelo);
    /// The last Monday-to-Friday day before `dia`.
    static QDate DiaUtilAnterior(QDate dia);

    struct TIntervalo
    {
        QDateTime desde;
        QDateTime ate;
    };
    /// The spans of history the decision reads, each from `desde` (inclusive) to `ate` (exclusive): the shift
    /// up to and including `agora`, and the moments around the same time of the previous working day.
    static TIntervalo IntervaloTurno(const QDateTime& agora, QTime inicio);
    static TIntervalo IntervaloDiaAnterior(const QDateTime& agora);

    /// The movement of every line of `resumo` (the refresh of `agora`). `turno` and `diaAnterior` are the
    /// history read over those spans, oldest first; none when the history could not be read.
    static TMovimentoResumo Calcular(const TResumoFabrica& resumo, const QDateTime& agora, QTime inicio,
        const std::optional<std::vector<TEntradaHistorico>>& turno,
        const std::optional<std::vector<TEntradaHistorico>>& diaAnterior);

    /// The words for a change without a refresh to compare with, and for a history that could not be read.
    static inline const QString semHistorico = QStringLiteral("sem histórico");
    static inline const QString indisponivel = QStringLiteral("histórico indisponível");
};
