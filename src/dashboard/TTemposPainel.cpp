/*
 * Converts the settings' minutes and seconds into milliseconds of a clock whose second lasts
 * `msPorSegundo`, so a smaller value makes all of these times shorter.
 */
#include "TTemposPainel.h"

#include "settings/TParametros.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int minutosAcordarSemPausa = 5;

qint64 minutosEmMs(int minutos, int msPorSegundo)
{
    // Widened before multiplying, since an int would overflow from 35792 minutes at 1000 ms per
    // second.
    return qint64(minutos) * 60 * msPorSegundo;
}
} // namespace

qint64 TTemposPainel::segundosEmMs(int segundos, int msPorSegundo)
{
    return std::clamp<qint64>(segundos, 0, TParametros::segundosMaximos) * msPorSegundo;
}

TTemposPainel TTemposPainel::de(const TParametros* configuracao, const TParametros& pausa, int msPorSegundo)
{
    TTemposPainel t;
    t.minutosPausa = pausa.MINUTOS_PAUSA;
    t.pausaMs = minutosEmMs(t.minutosPausa, msPorSegundo);
    t.acordarMs = minutosEmMs(minutosAcordarSemPausa, msPorSegundo);
    if (!configuracao)
        return t;
    t.lidos = true;
    t.consultaMs = segundosEmMs(configuracao->TEMPO_ATUALIZACAO_CONSULTA, msPorSegundo);
    t.paginaMs = segundosEmMs(configuracao->TEMPO_ATUALIZACAO, msPorSegundo);
    // A hold of 0 minutes leaves the 5-minute default set above.
    if (configuracao->MINUTOS_PAUSA > 0)
        t.acordarMs = minutosEmMs(configuracao->MINUTOS_PAUSA, msPorSegundo);
    // The lower bound of 1 keeps a positive setting from becoming 0, which would mean no shift.
    if (configuracao->MINUTOS_DESLOCAMENTO > 0)
        t.deslocamentoMs = int(std::clamp<qint64>(
            minutosEmMs(configuracao->MINUTOS_DESLOCAMENTO, msPorSegundo), 1, std::numeric_limits<int>::max()));
    t.horario = configuracao->HORARIO;
    return t;
}
