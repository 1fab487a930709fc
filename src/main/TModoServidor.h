#pragma once

#include "dashboard/TOpcoesPrograma.h"

/// `varquelin --serve`: start-up, the refresh cycle and the web server without a window on any display,
/// for a machine that only feeds browsers. One refresh per interval whatever the number of browsers, and
/// one rotation clock that every browser follows. Errors and warnings go to standard error.
namespace TModoServidor {
/// The exit status of settings that leave the web server off (sysexits' EX_CONFIG): starting again
/// changes nothing, so the units do not restart on it.
constexpr int configuracaoRecusada = 78;
/// Runs until the program is stopped. `configuracaoRecusada` at once when the web server is off in the settings, 1 when
/// its address and port cannot be bound (naming both).
int executar(const TOpcoesPrograma& opcoes);
} // namespace TModoServidor
