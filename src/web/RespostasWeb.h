#pragma once

#include "web/TEstadoWeb.h"

#include <QByteArray>

/// The small answers of the web server, as pure functions of the program's state and the time, so that
/// tests can set both.
namespace RespostasWeb {
/// What the server itself counts, for the metrics.
struct Servidor
{
    int conexoesAbertas = 0;
    quint64 requisicoes = 0;
    quint64 recusadas = 0;
    int setoresNoInstantaneo = 0;
    qint64 memoriaBytes = 0;
};

/// Whether the header band is amber now, by the window's rule.
bool dadosAntigos(const TEstadoWeb& estado, qint64 agoraMs);
/// Milliseconds from now until the band turns amber by that rule unless a refresh succeeds first: 0 when it
/// is amber already, -1 when it never turns (no refresh interval).
qint64 antigosEmMs(const TEstadoWeb& estado, qint64 agoraMs);
/// /api/estado.json: what the page follows (snapshot, sector and screenful on screen, band).
QByteArray estado(const TEstadoWeb& estado, quint64 numeroInstantaneo, qint64 agoraMs);
/// /api/saude.json and its status: 503 while the band is amber, 200 otherwise.
std::pair<int, QByteArray> saude(const TEstadoWeb& estado, qint64 agoraMs);
/// /metrics in the Prometheus text format (0.0.4).
QByteArray metricas(const TEstadoWeb& estado, const Servidor& servidor, qint64 agoraMs);
/// A label value with backslash, double quote and line feed escaped as the text format wants.
QByteArray rotulo(const QString& valor);
/// Resident memory of this process in bytes (0 when unknown).
qint64 memoriaResidente();
} // namespace RespostasWeb
