#pragma once

#include <memory>

struct TAnexoFb;
namespace Firebird {
class IAttachment;
class IMessageMetadata;
class IResultSet;
class IStatement;
class ITransaction;
} // namespace Firebird

/// One handle of an attachment (transaction, statement, cursor) with the attachment's shared state
/// it needs, which it keeps alive. Move-only. Let go when dropped or replaced: ended on the server
/// (rollback, free, close), or only released when the connection is known lost (no call to the
/// server then) or the ending fails; letting go never throws.
/// Made for Firebird::ITransaction, IStatement and IResultSet.
template<typename Interface> class THandleFb
{
public:
    THandleFb(std::shared_ptr<TAnexoFb> anexo, Interface* handle) noexcept;
    THandleFb(THandleFb&& outro) noexcept;
    THandleFb& operator=(THandleFb&& outro) noexcept;
    THandleFb(const THandleFb&) = delete;
    THandleFb& operator=(const THandleFb&) = delete;
    ~THandleFb();

    Interface* get() const { return m_handle; }
    Interface* operator->() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    TAnexoFb& anexo() const { return *m_anexo; }
    const std::shared_ptr<TAnexoFb>& anexoCompartilhado() const { return m_anexo; }

    /// After a call that ended the handle on the server and so released the interface (commit).
    void encerrado() noexcept { m_handle = nullptr; }
    /// Ends the handle on the server now; when that fails, only releases it and throws TErroFb.
    void encerrar();
    void largar() noexcept;

private:
    std::shared_ptr<TAnexoFb> m_anexo;
    Interface* m_handle = nullptr;
};

/// The attachment's own handle, let go the same way (detach) by its one owner, TConexaoFb.
void LargarAnexo(TAnexoFb& anexo) noexcept;

/// Releases a reference that holds nothing on the server (a statement's message metadata).
struct TLiberarFb
{
    void operator()(Firebird::IMessageMetadata* referencia) const noexcept;
};
using TMetadadosFb = std::unique_ptr<Firebird::IMessageMetadata, TLiberarFb>;
