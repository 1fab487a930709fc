#include "TDespertador.h"

#include <algorithm>
#include <limits>

TDespertador::TDespertador(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TDespertador::tocou);
}

void TDespertador::armar(qint64 atrasoMs)
{
    // QTimer takes an int: a moment more than about 24 days away is asked for again when it rings.
    m_timer.start(int(std::clamp<qint64>(atrasoMs, 0, std::numeric_limits<int>::max())));
}

void TDespertador::desarmar()
{
    m_timer.stop();
}
