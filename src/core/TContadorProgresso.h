#pragma once

#include <algorithm>
#include <optional>

/// The percentage arithmetic of a progress run: `total` rows announced, one step per row.
/// The percentage is truncated, formed without overflow and capped at 100; a step with a
/// total of 0 shows 100 (the work announced is done). Shared by the overlay and by the relay
/// that carries progress from the engine's thread to the window.
class TContadorProgresso
{
public:
    /// Starts a new count; the percentage shown goes back to 0.
    void iniciar(int total)
    {
        m_total = total;
        m_contador = 0;
        m_percentualExibido = 0;
    }
    /// One step. Returns the new percentage when it differs from the one shown.
    std::optional<int> incrementar()
    {
        ++m_contador;
        const long long percentual =
            m_total <= 0 ? 100 : std::min<long long>(100, (static_cast<long long>(m_contador) * 100) / m_total);
        if (percentual == m_percentualExibido)
            return std::nullopt;
        m_percentualExibido = static_cast<int>(percentual);
        return m_percentualExibido;
    }
    int total() const { return m_total; }
    long long contador() const { return m_contador; }
    int percentualExibido() const { return m_percentualExibido; }

private:
    int m_total = 0;
    long long m_contador = 0;
    int m_percentualExibido = 0;
};
