#pragma once

#include <memory>

struct TAnexoFb;
namespace Firebird {
class ITransaction;
}

/// A transaction of a TConexaoFb. Rolled back when let go still active (after a lost connection
/// only released). Move-only.
class TTransacaoFb
{
public:
    TTransacaoFb(std::shared_ptr<TAnexoFb> anexo, Firebird::ITransaction* transacao);
    TTransacaoFb(TTransacaoFb&& outra) noexcept;
    TTransacaoFb& operator=(TTransacaoFb&& outra) noexcept;
    TTransacaoFb(const TTransacaoFb&) = delete;
    TTransacaoFb& operator=(const TTransacaoFb&) = delete;
    ~TTransacaoFb();

    void commit();
    void rollback();
    bool ativa() const { return m_transacao != nullptr; }
    Firebird::ITransaction* interface() const { return m_transacao; }

private:
    void largar() noexcept;

    std::shared_ptr<TAnexoFb> m_anexo;
    Firebird::ITransaction* m_transacao = nullptr;
};
