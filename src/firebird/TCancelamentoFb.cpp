/*
 * Passes both kinds of cancel request through one call that turns any exception into a false
 * result.
 */
#include "TCancelamentoFb.h"

#include "TStatusFb.h"

#include <ibase.h>

TCancelamentoFb::TCancelamentoFb(Firebird::IAttachment* anexo)
    : m_anexo(anexo)
{
    // Balanced by the release in the destructor, so the caller must pass a live, non-null
    // interface.
    m_anexo->addRef();
}

TCancelamentoFb::~TCancelamentoFb()
{
    m_anexo->release();
}

bool TCancelamentoFb::interromper() noexcept
{
    return cancelar(fb_cancel_raise);
}

bool TCancelamentoFb::abortar() noexcept
{
    return cancelar(fb_cancel_abort);
}

bool TCancelamentoFb::cancelar(int tipo) noexcept
{
    try {
        TStatusFb st;
        m_anexo->cancelOperation(&st, tipo);
        return true;
    } catch (...) {
        return false;
    }
}
