#pragma once

#include <QtGlobal>
#include <optional>

/// Whether the numbers on screen count as old: the rule behind the amber band, kept apart from any
/// widget so that every face of the dashboard (the window, the health answer of the web mirror)
/// decides alike.
///
/// Times are milliseconds on a monotonic clock (QElapsedTimer; never the wall clock, which jumps).
/// The caller feeds the start-up and the start and end of every refresh, then asks at any moment.
class TIdadeDados
{
public:
    /// The rule: old when the time since the last good refresh (before the first one: since start-up)
    /// is longer than 3 × the refresh interval + 2 × the duration of the last good refresh. A slow but
    /// healthy server thus never turns the band amber; a refresh interval of 0 (only the refresh at
    /// start-up) never does either.
    static bool Antigos(qint64 intervaloMs, qint64 ultimaDuracaoMs, qint64 desdeUltimoSucessoMs);
    /// The rule's bound: the numbers are old once the time since the last good refresh is longer than this.
    /// None for a refresh interval of 0.
    static std::optional<qint64> Limite(qint64 intervaloMs, qint64 ultimaDuracaoMs);

    void iniciar(qint64 agora);
    void refreshIniciado(qint64 agora);
    void refreshTerminado(qint64 agora, bool sucesso);
    /// After a good refresh that read another instance's result: the numbers were read at `lidoEm` by a run
    /// of `duracaoMs` there, so they are that old, not as new as the transfer.
    void lidoNaFonte(qint64 lidoEm, qint64 duracaoMs);

    bool antigos(qint64 agora, qint64 intervaloMs) const;
    /// The first moment of the clock at which `antigos()` turns true unless a refresh succeeds before; none
    /// when it never does.
    std::optional<qint64> momentoAntigos(qint64 intervaloMs) const;
    /// Failed refreshes since the last good one.
    int falhasSeguidas() const { return m_falhasSeguidas; }
    /// Monotonic time of the last good refresh's end; none before the first.
    std::optional<qint64> ultimoSucesso() const { return m_ultimoSucesso; }
    qint64 ultimaDuracao() const { return m_ultimaDuracao; }

private:
    qint64 m_inicio = 0;
    std::optional<qint64> m_refreshDesde;
    std::optional<qint64> m_ultimoSucesso;
    qint64 m_ultimaDuracao = 0;
    int m_falhasSeguidas = 0;
};
