#include "TTransacaoFb.h"

#include "TAnexoFb.h"

TTransacaoFb::TTransacaoFb(std::shared_ptr<TAnexoFb> anexo, Firebird::ITransaction* transacao)
    : m_anexo(std::move(anexo))
    , m_transacao(transacao)
{
}

TTransacaoFb::TTransacaoFb(TTransacaoFb&& outra) noexcept
    : m_anexo(std::move(outra.m_anexo))
    , m_transacao(std::exchange(outra.m_transacao, nullptr))
{
}

TTransacaoFb& TTransacaoFb::operator=(TTransacaoFb&& outra) noexcept
{
    if (this != &outra) {
        largar();
        m_anexo = std::move(outra.m_anexo);
        m_transacao = std::exchange(outra.m_transacao, nullptr);
    }
    return *this;
}

TTransacaoFb::~TTransacaoFb()
{
    largar();
}

void TTransacaoFb::commit()
{
    if (!m_transacao)
        return;
    TStatusFb st;
    m_transacao->commit(st.w());
    if (st.falhou()) {
        // Still active on the server (or the connection is gone): let the destructor's path end it.
        st.verificar(*m_anexo);
    }
    m_transacao = nullptr;
}

void TTransacaoFb::rollback()
{
    if (!m_transacao)
        return;
    if (m_anexo->perdida.load()) {
        largar();
        return;
    }
    TStatusFb st;
    m_transacao->rollback(st.w());
    if (st.falhou()) {
        m_transacao->release();
        m_transacao = nullptr;
        st.verificar(*m_anexo);
    }
    m_transacao = nullptr;
}

void TTransacaoFb::largar() noexcept
{
    if (m_anexo)
        LargarHandle(*m_anexo, m_transacao, [](Firebird::ITransaction* t, TStatusFb& st) { t->rollback(st.w()); });
}
