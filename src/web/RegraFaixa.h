#pragma once

#include <QtGlobal>

/// When the numbers on screen count as old: the header band turns amber and the health answer says 503.
namespace RegraFaixa {
/// `desdeMs`: time since the last good refresh (since start-up before the first). With an interval of 0
/// only the start-up refresh runs: its numbers never count as old.
bool dadosAntigos(qint64 intervaloConsultaMs, qint64 duracaoUltimaMs, qint64 desdeMs);
} // namespace RegraFaixa
