#include "TDpmsX11.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
// After Qt's headers: Xlib defines macros (None, Bool, Status) that Qt's own names collide with.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#endif

namespace {
#if QT_CONFIG(xcb)
/// The X server's connection when the program runs under X11 and the server speaks DPMS.
Display* servidorComDpms()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* servidor = x11 ? x11->display() : nullptr;
    int evento = 0;
    int erro = 0;
    if (!servidor || !DPMSQueryExtension(servidor, &evento, &erro) || !DPMSCapable(servidor))
        return nullptr;
    return servidor;
}

bool dpmsAtivo(Display* servidor)
{
    CARD16 nivel = 0;
    BOOL ativo = False;
    return DPMSInfo(servidor, &nivel, &ativo) && ativo;
}

/// The monitor's level; DPMSModeOn when DPMS is turned off, as the monitor then never sleeps.
CARD16 nivelDpms(Display* servidor)
{
    CARD16 nivel = DPMSModeOn;
    BOOL ativo = False;
    return DPMSInfo(servidor, &nivel, &ativo) && ativo ? nivel : CARD16(DPMSModeOn);
}
#endif
} // namespace

bool TDpmsX11::desligar()
{
#if QT_CONFIG(xcb)
    Display* servidor = servidorComDpms();
    if (!servidor)
        return false;
    if (!dpmsAtivo(servidor)) {
        DPMSEnable(servidor);
        m_ativadoAqui = true;
    }
    DPMSForceLevel(servidor, DPMSModeOff);
    // Qt reads the connection's events, so nothing else flushes what Xlib buffered.
    XFlush(servidor);
    return true;
#else
    return false;
#endif
}

bool TDpmsX11::ligar()
{
#if QT_CONFIG(xcb)
    Display* servidor = servidorComDpms();
    if (!servidor)
        return false;
    if (dpmsAtivo(servidor))
        DPMSForceLevel(servidor, DPMSModeOn);
    if (std::exchange(m_ativadoAqui, false))
        DPMSDisable(servidor); // the server wakes the monitor as it turns DPMS off
    XFlush(servidor);
    return true;
#else
    return false;
#endif
}

std::optional<bool> TDpmsX11::acordado()
{
#if QT_CONFIG(xcb)
    Display* servidor = servidorComDpms();
    if (!servidor)
        return std::nullopt;
    return nivelDpms(servidor) == DPMSModeOn;
#else
    return std::nullopt;
#endif
}
