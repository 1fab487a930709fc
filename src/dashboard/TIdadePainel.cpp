#include "TIdadePainel.h"

#include "dashboard/TTemporizador.h"

TIdadePainel::TIdadePainel(int msPorSegundo, QObject* parent)
    : QObject(parent)
{
    m_relogio.start();
    m_idadeDados.iniciar(relogioMs());
    m_tmIdade = new TTemporizador(this);
    m_tmIdade->setInterval(qMax(1, msPorSegundo * 15));
    connect(m_tmIdade, &TTemporizador::timeout, this, &TIdadePainel::tique);
}

bool TIdadePainel::reavaliar(qint64 intervaloMs)
{
    m_antigos = m_idadeDados.antigos(relogioMs(), intervaloMs);
    return m_antigos;
}

void TIdadePainel::ligar(bool ligado)
{
    m_tmIdade->setEnabled(ligado);
}
