#include "TTemporizador.h"

#include <limits>

TTemporizador::TTemporizador(QObject* parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TTemporizador::timeout);
}

void TTemporizador::setInterval(qint64 milissegundos)
{
    if (m_intervalo == milissegundos)
        return;
    m_intervalo = milissegundos;
    if (m_ligado)
        aplicar();
}

void TTemporizador::setEnabled(bool ligado)
{
    m_ligado = ligado;
    aplicar();
}

void TTemporizador::aplicar()
{
    m_timer.stop();
    if (!m_ligado || m_intervalo <= 0)
        return;
    // QTimer takes an int; longer intervals than about 24 days are kept at that length.
    m_timer.start(int(std::min<qint64>(m_intervalo, std::numeric_limits<int>::max())));
}
