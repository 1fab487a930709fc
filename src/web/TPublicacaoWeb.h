#pragma once

#include "web/TEstadoWeb.h"
#include "web/TInstantaneoWeb.h"

#include <QMutex>
#include <memory>

/// What the program hands to the web server, shared between the window's thread (which writes) and the
/// server's thread (which reads). Every access takes the lock for a copy only: the snapshot is shared,
/// never copied, and never changed once published.
class TPublicacaoWeb
{
public:
    TPublicacaoWeb();

    void definirEstado(const TEstadoWeb& estado);
    TEstadoWeb estado() const;
    void definirInstantaneo(std::shared_ptr<const TInstantaneoWeb> instantaneo);
    std::shared_ptr<const TInstantaneoWeb> instantaneo() const;

private:
    mutable QMutex m_trava;
    TEstadoWeb m_estado;
    std::shared_ptr<const TInstantaneoWeb> m_instantaneo;
};
