#pragma once

#include "TCodificacaoFb.h"
#include "TServidorFb.h"

#include <QString>
#include <atomic>
#include <firebird/Interface.h>
#include <map>

/// What an attachment's transactions, statements and cursors share with it (held by shared_ptr, so
/// no handle outlives the state it needs): the attachment interface, whether the connection is
/// known to be lost (then handles are released without a word to the server), the texts' character
/// sets, and the count of statements sent.
struct TAnexoFb
{
    Firebird::IAttachment* anexo = nullptr;
    std::atomic_bool perdida { false };
    std::atomic_int comandos { 0 };
    /// The database's default set: the statement texts go in it.
    TCodificacaoFb codificacaoBanco;
    /// The sets of this database by number (name, bytes of the widest character), for sets not known
    /// by number.
    std::map<unsigned, std::pair<QString, int>> conjuntos;
    TServidorFb servidor;

    TCodificacaoFb codificacao(unsigned conjunto) const;
    /// Throws TErroFb with the status's text and codes; marks the connection lost when they say so.
    [[noreturn]] void falhar(Firebird::IStatus* status);
};

/// An IStatus for one call, disposed of at scope end.
class TStatusFb
{
public:
    TStatusFb();
    ~TStatusFb();
    TStatusFb(const TStatusFb&) = delete;
    TStatusFb& operator=(const TStatusFb&) = delete;

    /// What the interfaces' calls take.
    Firebird::CheckStatusWrapper* w() { return &m_envoltorio; }
    Firebird::IStatus* status() const { return m_status; }
    bool falhou() const;
    /// Throws (through `anexo`, which then knows about a lost connection) when the last call failed.
    void verificar(TAnexoFb& anexo) const;
    /// The text and codes of a failed call with no attachment yet (attach itself).
    [[noreturn]] void falhar() const;

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_envoltorio;
};

/// Lets a handle go: `fechar` (free, close or rollback, which release the interface on success),
/// or only release() when the connection is known lost (no call to the server then) or `fechar`
/// fails. Never throws: it runs in destructors.
template<typename Interface, typename Fechar>
void LargarHandle(TAnexoFb& anexo, Interface*& handle, Fechar fechar) noexcept
{
    if (!handle)
        return;
    try {
        if (!anexo.perdida.load()) {
            TStatusFb st;
            fechar(handle, st);
            if (!st.falhou()) {
                handle = nullptr;
                return;
            }
        }
        handle->release();
    } catch (...) {
    }
    handle = nullptr;
}
