#pragma once

#include <firebird/Interface.h>

struct TAnexoFb;

/// The status the client interface's calls take. After every call that failed it throws TErroFb with
/// the server's (or the client library's) text and codes; given the attachment, it first marks the
/// connection lost when the codes say so. One per scope; its IStatus is disposed of at scope end.
class TStatusFb : public Firebird::BaseStatusWrapper<TStatusFb>
{
public:
    explicit TStatusFb(TAnexoFb* anexo = nullptr);
    ~TStatusFb();
    TStatusFb(const TStatusFb&) = delete;
    TStatusFb& operator=(const TStatusFb&) = delete;

    /// Called by the interfaces' wrappers after each call.
    static void checkException(TStatusFb* status);

private:
    [[noreturn]] void lancar() const;

    TAnexoFb* m_anexo;
};
