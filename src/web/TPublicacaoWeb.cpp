#include "TPublicacaoWeb.h"

#include <QMutexLocker>

TPublicacaoWeb::TPublicacaoWeb()
    : m_instantaneo(TInstantaneoWeb::montar(0, {}, {}, {}, {}))
{
}

void TPublicacaoWeb::definirEstado(const TEstadoWeb& estado)
{
    QMutexLocker trava(&m_trava);
    m_estado = estado;
}

TEstadoWeb TPublicacaoWeb::estado() const
{
    QMutexLocker trava(&m_trava);
    return m_estado;
}

void TPublicacaoWeb::definirInstantaneo(std::shared_ptr<const TInstantaneoWeb> instantaneo)
{
    QMutexLocker trava(&m_trava);
    m_instantaneo = std::move(instantaneo);
}

std::shared_ptr<const TInstantaneoWeb> TPublicacaoWeb::instantaneo() const
{
    QMutexLocker trava(&m_trava);
    return m_instantaneo;
}
