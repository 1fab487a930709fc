/*
 * Turns key presses into a hold of the rotation and a requested move. Each key first settles
 * whether the earlier hold has run out, then starts, extends or ends the hold, and the move goes
 * back to the caller to carry out. No timer runs here: expiry is worked out from the time passed
 * in.
 */
#include "TPausaRotacao.h"

TPedidoRotacao TPausaRotacao::tecla(TTecla tecla, qint64 agoraMs, int digito)
{
    using M = TPedidoRotacao::Movimento;
    const bool segurava = segurando(agoraMs);
    // A hold that times out leaves its flag set until the next key. Without this, an unheld digit
    // or Enter would leave fimMs() reporting a past moment.
    if (!segurava)
        m_segurando = false;
    if (tecla != TTecla::Digito && tecla != TTecla::Enter)
        m_digitos.clear();
    switch (tecla) {
    case TTecla::Espaco:
        if (segurava)
            soltar();
        else
            segurar(agoraMs);
        return {};
    case TTecla::Inicio:
        soltar();
        return {};
    case TTecla::Direita:
        segurar(agoraMs);
        return { M::TelaSeguinte, {} };
    case TTecla::Esquerda:
        segurar(agoraMs);
        return { M::TelaAnterior, {} };
    case TTecla::Baixo:
        segurar(agoraMs);
        return { M::SetorSeguinte, {} };
    case TTecla::Cima:
        segurar(agoraMs);
        return { M::SetorAnterior, {} };
    case TTecla::Digito:
        if (digito < 0 || digito > 9)
            return {};
        // Stale digits go before the new one is added: "1" at 0 ms and "2" at 3000 ms give "12",
        // but at 3001 ms only "2".
        if (digitos(agoraMs).isEmpty())
            m_digitos.clear();
        m_digitos += QChar(u'0' + digito);
        m_ultimoDigitoMs = agoraMs;
        // A key read by a held board keeps it held for the whole pause from now.
        if (segurava)
            m_ultimaTeclaMs = agoraMs;
        return {};
    case TTecla::Enter: {
        const QString codigo = digitos(agoraMs);
        m_digitos.clear();
        if (segurava)
            m_ultimaTeclaMs = agoraMs;
        if (codigo.isEmpty())
            return {};
        return { M::IrParaSetor, codigo };
    }
    }
    return {};
}

void TPausaRotacao::segurar(qint64 agoraMs)
{
    m_segurando = true;
    m_ultimaTeclaMs = agoraMs;
}

void TPausaRotacao::soltar()
{
    m_segurando = false;
    m_digitos.clear();
}

bool TPausaRotacao::segurando(qint64 agoraMs) const
{
    return m_segurando && (m_msPausa <= 0 || agoraMs < m_ultimaTeclaMs + m_msPausa);
}

qint64 TPausaRotacao::fimMs() const
{
    return m_segurando && m_msPausa > 0 ? m_ultimaTeclaMs + m_msPausa : -1;
}

QString TPausaRotacao::digitos(qint64 agoraMs) const
{
    return agoraMs - m_ultimoDigitoMs <= msEntreDigitos ? m_digitos : QString();
}
