#pragma once

#include "THandleFb.h"

#include <memory>

/// A transaction of a TConexaoFb. Rolled back when let go still active (after a lost connection
/// only released). Move-only.
class TTransacaoFb
{
public:
    TTransacaoFb(std::shared_ptr<TAnexoFb> anexo, Firebird::ITransaction* transacao);

    void commit();
    void rollback();
    bool ativa() const { return static_cast<bool>(m_transacao); }
    Firebird::ITransaction* interface() const { return m_transacao.get(); }

private:
    THandleFb<Firebird::ITransaction> m_transacao;
};
