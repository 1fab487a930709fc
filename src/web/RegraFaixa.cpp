#include "RegraFaixa.h"

bool RegraFaixa::dadosAntigos(qint64 intervaloConsultaMs, qint64 duracaoUltimaMs, qint64 desdeMs)
{
    if (intervaloConsultaMs <= 0)
        return false;
    // A slow but healthy refresh is not a fault: the last good run's duration is allowed for twice.
    return desdeMs > 3 * intervaloConsultaMs + 2 * qMax<qint64>(0, duracaoUltimaMs);
}
