#include "TDiaDoServidor.h"

#include <algorithm>

void TDiaDoServidor::ancorar(TDataHora carimbo, qint64 agoraMs)
{
    m_carimbo = carimbo;
    m_ancoraMs = agoraMs;
}

TDataHora TDiaDoServidor::hoje(qint64 agoraMs) const
{
    if (m_carimbo.vazia())
        return {};
    // The day never goes back, whatever order the moments are fed in.
    const qint64 decorrido = std::max<qint64>(0, agoraMs - m_ancoraMs);
    return TDataHora::deMilissegundos(m_carimbo.milissegundos() + decorrido).semHora();
}
