#pragma once

#include "firebird/TCancelamentoFb.h"

#include <atomic>
#include <memory>
#include <mutex>

/// Where the worker leaves the cancel handle of the attachment it uses, for the executor on the
/// window's thread to cancel a run from outside: the worker sets it after attaching and clears it
/// before letting the attachment go. The handle holds its own reference to the attachment, so a
/// cancel that races the release still reaches a live object.
class TPontoCancelamento
{
public:
    void definir(std::shared_ptr<TCancelamentoFb> cancelamento)
    {
        const std::lock_guard trava(m_trava);
        m_atual = std::move(cancelamento);
    }
    /// Asks the server to stop the statement under way (fb_cancel_raise). Never blocks on the worker.
    bool interromper()
    {
        const auto c = atual();
        return c && c->interromper();
    }
    /// Closes the network connection at once (fb_cancel_abort), for a server that does not answer.
    bool abortar()
    {
        const auto c = atual();
        return c && c->abortar();
    }

    /// After a cancel the attachment is not to be trusted, whatever the server answered: the worker
    /// takes the request before its next run and attaches anew.
    void pedirNovaConexao() { m_novaConexao.store(true); }
    bool tomarPedidoDeNovaConexao() { return m_novaConexao.exchange(false); }

private:
    std::shared_ptr<TCancelamentoFb> atual() const
    {
        const std::lock_guard trava(m_trava);
        return m_atual;
    }

    mutable std::mutex m_trava;
    std::shared_ptr<TCancelamentoFb> m_atual;
    std::atomic_bool m_novaConexao = false;
};
