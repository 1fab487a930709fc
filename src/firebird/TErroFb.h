#pragma once

#include "core/TErro.h"

#include <QString>
#include <vector>

/// A database error: the server's (or the client library's) own text and the ISC status codes of
/// the whole status vector, in order. Callers decide by the codes, never by the text.
class TErroFb : public TErro
{
public:
    TErroFb(QString texto, std::vector<long> codigos)
        : TErro(std::move(texto))
        , m_codigos(std::move(codigos))
    {
    }

    const std::vector<long>& codigos() const { return m_codigos; }
    /// The first code, or 0 for an error of this layer itself (a text that cannot be encoded).
    long codigo() const { return m_codigos.empty() ? 0 : m_codigos.front(); }
    bool contem(long codigo) const;
    /// True when any code of the vector says the connection is gone (network, shutdown, killed).
    bool conexaoPerdida() const { return ConexaoPerdida(m_codigos); }
    TFalha falha() const override { return { texto(), conexaoPerdida(), m_codigos }; }

    static bool ConexaoPerdida(const std::vector<long>& codigos);
    /// True when the statement names a table, column, procedure or function the database lacks.
    static bool ObjetoDesconhecido(const std::vector<long>& codigos);
    /// True when the attachment could not reach the server, was refused or shut down by it, or lost its
    /// connection on the way. Narrower than ConexaoPerdida: a database shut down, a server going down or
    /// a handle gone stale are not news of the network.
    static bool ConexaoRecusadaOuPerdida(const std::vector<long>& codigos);

private:
    std::vector<long> m_codigos;
};
