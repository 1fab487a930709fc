#include "TTransacaoFb.h"

#include "TAnexoFb.h"
#include "TStatusFb.h"

TTransacaoFb::TTransacaoFb(std::shared_ptr<TAnexoFb> anexo, Firebird::ITransaction* transacao)
    : m_transacao(std::move(anexo), transacao)
{
}

void TTransacaoFb::commit()
{
    if (!m_transacao)
        return;
    // A failed commit leaves the transaction active on the server (or the connection gone): it stays
    // here for the destructor's path to end.
    TStatusFb st(&m_transacao.anexo());
    m_transacao->commit(&st);
    m_transacao.encerrado();
}

void TTransacaoFb::rollback()
{
    if (!m_transacao)
        return;
    if (m_transacao.anexo().perdida.load())
        m_transacao.largar();
    else
        m_transacao.encerrar();
}
