/*
 * Holds the latest state, snapshot, ready layouts and requested screen sizes behind one mutex.
 * Each method locks, copies or swaps, and returns, so neither thread waits for the other to build
 * or send anything.
 */
#include "TPublicacaoWeb.h"

#include <QMutexLocker>

// Snapshot 0, with no pages, stands in until the first refresh: instantaneo() can be dereferenced
// from the start, and the number 0 tells readers that there are no data yet.
TPublicacaoWeb::TPublicacaoWeb()
    : m_instantaneo(TInstantaneoWeb::montar(0, std::make_shared<const TInstantaneoPaginas>(), {}, {}))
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

// Both change under one lock, so telasProntas cannot pair one snapshot's number with another's
// layouts.
void TPublicacaoWeb::definirInstantaneo(std::shared_ptr<const TInstantaneoWeb> instantaneo, Telas telas)
{
    QMutexLocker trava(&m_trava);
    m_instantaneo = std::move(instantaneo);
    m_telas = std::move(telas);
}

std::shared_ptr<const TInstantaneoWeb> TPublicacaoWeb::instantaneo() const
{
    QMutexLocker trava(&m_trava);
    return m_instantaneo;
}

TPublicacaoWeb::Telas TPublicacaoWeb::telasProntas(quint64 numero) const
{
    QMutexLocker trava(&m_trava);
    return m_instantaneo->numero() == numero ? m_telas : Telas();
}

void TPublicacaoWeb::registrarTamanho(QSize tamanho, double alturaMaiuscula)
{
    QMutexLocker trava(&m_trava);
    const TTamanhoPedido pedido { tamanho, alturaMaiuscula };
    // A repeated size moves to the end instead of appearing twice. When a 33rd different one
    // comes, the first, asked for longest ago, makes room.
    m_tamanhos.removeOne(pedido);
    if (m_tamanhos.size() >= maxTamanhos)
        m_tamanhos.removeFirst();
    m_tamanhos.append(pedido);
}

QList<TPublicacaoWeb::TTamanhoPedido> TPublicacaoWeb::tamanhosPedidos() const
{
    QMutexLocker trava(&m_trava);
    return m_tamanhos;
}
