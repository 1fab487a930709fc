#pragma once

#include "settings/TFaixaHorario.h"

#include <QtGlobal>
#include <optional>

class TParametros;

/// The settings' times as the program runs them, in milliseconds of its clock (`msPorSegundo` per second),
/// with the limits the settings keep: what the faces read, never the keys themselves.
struct TTemposPainel
{
    /// Whether the values come from a start-up's settings. Before the first one a face gets the values for
    /// no settings: no shift, the screen always on, a key wakes it for 5 minutes.
    bool lidos = false;
    /// Between two refreshes and between two pages; 0: no repetition.
    qint64 consultaMs = 0;
    qint64 paginaMs = 0;
    /// A hold ends by itself this long after the last key (0: only a key ends it).
    int minutosPausa = 0;
    qint64 pausaMs = 0;
    /// Outside `horario` a key wakes the screen for this long: the hold's while, or 5 minutes where a hold
    /// never ends by itself.
    qint64 acordarMs = 0;
    /// Between two steps of the burn-in shift, at least 1; 0: the picture stands still.
    int deslocamentoMs = 0;
    /// The hours the screen is on; none: always on.
    std::optional<TFaixaHorario> horario;

    /// The times of `configuracao`, or for no settings when it is null. The hold's while comes from
    /// `pausa` in both cases (the file as read for the coming start-up).
    static TTemposPainel de(const TParametros* configuracao, const TParametros& pausa, int msPorSegundo);
    /// `segundos` of a timer key, kept within 0 to TParametros::segundosMaximos.
    static qint64 segundosEmMs(int segundos, int msPorSegundo);
};
