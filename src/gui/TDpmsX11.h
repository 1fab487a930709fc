#pragma once

#include <optional>

/// The monitor's power through the X server's DPMS extension, where the program runs under X11 and the
/// server offers it; elsewhere (Wayland, the offscreen platform, a server without DPMS) it does nothing.
///
/// A server whose DPMS is turned off (`xset -dpms`) cannot put the monitor to sleep: it is turned on for
/// the night and off again in the morning, so that its own timeouts never blank the screen by day.
///
/// Virtual so that tests can stand in for a monitor.
class TDpmsX11
{
public:
    TDpmsX11() = default;
    TDpmsX11(const TDpmsX11&) = delete;
    TDpmsX11& operator=(const TDpmsX11&) = delete;
    virtual ~TDpmsX11() = default;

    /// true when the monitor was told to sleep or wake.
    virtual bool desligar();
    virtual bool ligar();
    /// Whether the monitor is awake (the X server wakes it at any key or mouse move); nothing without DPMS.
    virtual std::optional<bool> acordado();

private:
    bool m_ativadoAqui = false;
};
