/*
 * Tells fresh numbers from old ones by comparing the time since the last good refresh with a
 * bound. The static functions hold the arithmetic and the members feed them the stored moments, so
 * antigos() and momentoAntigos() follow one rule. lidoNaFonte() has to come after
 * refreshTerminado(), which would otherwise overwrite its values.
 */
#include "TIdadeDados.h"

#include <algorithm>

bool TIdadeDados::Antigos(qint64 intervaloMs, qint64 ultimaDuracaoMs, qint64 desdeUltimoSucessoMs)
{
    const std::optional<qint64> limite = Limite(intervaloMs, ultimaDuracaoMs);
    return limite && desdeUltimoSucessoMs > *limite;
}

std::optional<qint64> TIdadeDados::Limite(qint64 intervaloMs, qint64 ultimaDuracaoMs)
{
    if (intervaloMs <= 0)
        return std::nullopt;
    // An interval of 60000 and a last run of 5000 give 190000: at 190000 the numbers still pass,
    // at 190001 they are old.
    return 3 * intervaloMs + 2 * std::max<qint64>(0, ultimaDuracaoMs);
}

void TIdadeDados::iniciar(qint64 agora)
{
    *this = TIdadeDados();
    m_inicio = agora;
}

void TIdadeDados::refreshIniciado(qint64 agora)
{
    m_refreshDesde = agora;
}

void TIdadeDados::refreshTerminado(qint64 agora, bool sucesso)
{
    if (sucesso) {
        m_ultimaDuracao = m_refreshDesde ? agora - *m_refreshDesde : 0;
        m_ultimoSucesso = agora;
        m_falhasSeguidas = 0;
    } else {
        // A failure leaves the last success and its duration alone, so the age goes on growing.
        ++m_falhasSeguidas;
    }
    m_refreshDesde.reset();
}

void TIdadeDados::lidoNaFonte(qint64 lidoEm, qint64 duracaoMs)
{
    m_ultimoSucesso = lidoEm;
    m_ultimaDuracao = std::max<qint64>(0, duracaoMs);
}

bool TIdadeDados::antigos(qint64 agora, qint64 intervaloMs) const
{
    return Antigos(intervaloMs, m_ultimaDuracao, agora - m_ultimoSucesso.value_or(m_inicio));
}

std::optional<qint64> TIdadeDados::momentoAntigos(qint64 intervaloMs) const
{
    const std::optional<qint64> limite = Limite(intervaloMs, m_ultimaDuracao);
    if (!limite)
        return std::nullopt;
    // Old once the time since is longer than the bound: one millisecond past it.
    return m_ultimoSucesso.value_or(m_inicio) + *limite + 1;
}
