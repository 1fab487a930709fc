/*
 * Ends or releases the handles of transactions, statements, cursors and the attachment itself. The
 * overloads of encerrarNoServidor pick the ending call by interface type; largarHandle wraps it
 * for silent cleanup, while encerrar lets a failure out. Both leave the pointer null, so a handle
 * is not let go twice.
 */
#include "THandleFb.h"

#include "TAnexoFb.h"
#include "TStatusFb.h"

#include <firebird/Interface.h>
#include <utility>

namespace {
// How each kind of handle ends on the server; each call releases the interface when it succeeds.
void encerrarNoServidor(Firebird::IAttachment* handle, TStatusFb& st)
{
    handle->detach(&st);
}
void encerrarNoServidor(Firebird::ITransaction* handle, TStatusFb& st)
{
    handle->rollback(&st);
}
void encerrarNoServidor(Firebird::IStatement* handle, TStatusFb& st)
{
    handle->free(&st);
}
void encerrarNoServidor(Firebird::IResultSet* handle, TStatusFb& st)
{
    handle->close(&st);
}

template<typename Interface> void largarHandle(const TAnexoFb& anexo, Interface*& handle) noexcept
{
    if (!handle)
        return;
    if (!anexo.perdida.load()) {
        try {
            TStatusFb st;
            encerrarNoServidor(handle, st);
            // The successful call has already released the interface; going on to release() would
            // drop it twice.
            handle = nullptr;
            return;
        } catch (...) {
            // Refused or failed: the reference is still ours to release.
        }
    }
    handle->release();
    handle = nullptr;
}
} // namespace

template<typename Interface>
THandleFb<Interface>::THandleFb(std::shared_ptr<TAnexoFb> anexo, Interface* handle) noexcept
    : m_anexo(std::move(anexo))
    , m_handle(handle)
{
}

template<typename Interface>
THandleFb<Interface>::THandleFb(THandleFb&& outro) noexcept
    : m_anexo(std::move(outro.m_anexo))
    , m_handle(std::exchange(outro.m_handle, nullptr))
{
}

template<typename Interface> THandleFb<Interface>& THandleFb<Interface>::operator=(THandleFb&& outro) noexcept
{
    // Moving onto itself would otherwise end the handle it is meant to keep.
    if (this != &outro) {
        // The old handle still needs the old m_anexo, so it goes before either is replaced.
        largar();
        m_anexo = std::move(outro.m_anexo);
        m_handle = std::exchange(outro.m_handle, nullptr);
    }
    return *this;
}

template<typename Interface> THandleFb<Interface>::~THandleFb()
{
    largar();
}

template<typename Interface> void THandleFb<Interface>::encerrar()
{
    if (!m_handle)
        return;
    try {
        TStatusFb st(m_anexo.get());
        encerrarNoServidor(m_handle, st);
    } catch (...) {
        // The failed call left the reference with us; it is released before the error goes on.
        m_handle->release();
        m_handle = nullptr;
        throw;
    }
    m_handle = nullptr;
}

template<typename Interface> void THandleFb<Interface>::largar() noexcept
{
    // A moved-from handle has no m_anexo.
    if (m_anexo)
        largarHandle(*m_anexo, m_handle);
}

// The member bodies live in this .cpp, so each interface type used elsewhere needs its
// instantiation here.
template class THandleFb<Firebird::ITransaction>;
template class THandleFb<Firebird::IStatement>;
template class THandleFb<Firebird::IResultSet>;

void LargarAnexo(TAnexoFb& anexo) noexcept
{
    largarHandle(anexo, anexo.anexo);
}

void TLiberarFb::operator()(Firebird::IMessageMetadata* referencia) const noexcept
{
    referencia->release();
}
