/*
 * Caps the wait for the next clock reading: a change 90000 ms away still gives 60000 by default.
 */
#include "TDecisaoEnergia.h"

#include <algorithm>

TDecisaoEnergia TDecisaoEnergia::decidir(
    const std::optional<TFaixaHorario>& horario, const QDateTime& agora, qint64 maximo)
{
    if (!horario)
        return { true, maximo };
    return { horario->dentro(agora), std::min(horario->msAteMudanca(agora), maximo) };
}
