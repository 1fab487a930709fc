/*
 * Feeds the age rule with one clock and asks for a new decision through tique(), which both the
 * periodic timer and the alarm emit. The decision itself is reavaliar(), which the listener has to
 * call with the interval in effect. ligar(true) starts only the timer; the alarm is armed by the
 * next reavaliar().
 */
#include "TIdadePainel.h"

#include "dashboard/TDespertador.h"
#include "dashboard/TTemporizador.h"

TIdadePainel::TIdadePainel(int msPorSegundo, QObject* parent)
    : QObject(parent)
{
    m_relogio.start();
    m_idadeDados.iniciar(relogioMs());
    m_tmIdade = new TTemporizador(this);
    m_tmIdade->setInterval(qMax(1, msPorSegundo * 15));
    connect(m_tmIdade, &TTemporizador::timeout, this, &TIdadePainel::tique);
    definirDespertador(new TDespertador(this));
}

void TIdadePainel::definirDespertador(TDespertador* despertador)
{
    // Deleting the old alarm also ends its connection to tique(); on the constructor's call the
    // pointer is still null and nothing happens.
    delete m_despertador;
    m_despertador = despertador;
    m_despertador->setParent(this);
    connect(m_despertador, &TDespertador::tocou, this, &TIdadePainel::tique);
}

bool TIdadePainel::reavaliar(qint64 intervaloMs)
{
    const qint64 agora = relogioMs();
    m_antigos = m_idadeDados.antigos(agora, intervaloMs);
    const std::optional<qint64> momento = m_antigos ? std::nullopt : m_idadeDados.momentoAntigos(intervaloMs);
    // A ring a little early (or a clock that moved back) finds the data still fresh and arms again.
    if (m_ligado && momento)
        m_despertador->armar(*momento - agora);
    else
        m_despertador->desarmar();
    return m_antigos;
}

void TIdadePainel::ligar(bool ligado)
{
    m_ligado = ligado;
    m_tmIdade->setEnabled(ligado);
    if (!ligado)
        m_despertador->desarmar();
}
