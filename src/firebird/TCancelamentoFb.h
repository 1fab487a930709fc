#pragma once

#include <QtGlobal>

namespace Firebird {
class IAttachment;
}

/// Cancels what an attachment is running, from any thread. Holds its own reference to the
/// attachment's interface, so a cancel that comes while the owning thread detaches or releases the
/// attachment reaches a live object (the client library then answers that the attachment is gone,
/// which is ignored). Never throws.
class TCancelamentoFb
{
public:
    explicit TCancelamentoFb(Firebird::IAttachment* anexo);
    ~TCancelamentoFb();
    Q_DISABLE_COPY_MOVE(TCancelamentoFb)

    /// fb_cancel_raise: the statement under way fails with isc_cancelled; the server must hear it.
    bool interromper() noexcept;
    /// fb_cancel_abort: closes the network connection at once, whatever the server does.
    bool abortar() noexcept;

private:
    bool cancelar(int tipo) noexcept;

    Firebird::IAttachment* m_anexo;
};
