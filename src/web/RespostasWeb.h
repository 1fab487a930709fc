#pragma once

#include "history/TRegistroHistorico.h"
#include "pages/TResumoFabrica.h"
#include "web/TEstadoWeb.h"

#include <QByteArray>
#include <variant>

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
    /// The summary of the snapshot served (none before the first or when a page cannot be built).
    const TResumoFabrica* resumo = nullptr;
};

/// What /api/historico.json was asked for: a sector (empty: all) and a week from `desde`.
struct ConsultaHistorico
{
    QString setor;
    QDateTime desde;
    QDateTime ate;
};
/// The query's `setor` and `desde` (ISO 8601; without a zone, UTC), or the text of a 400. Without `desde`
/// the week up to `agora`.
std::variant<ConsultaHistorico, QByteArray> lerConsultaHistorico(
    const QString& setor, const QString& desde, bool temDesde, const QDateTime& agora);
/// The most entries one answer holds; a longer week is cut after a whole refresh, `continua` saying where
/// the next answer starts.
constexpr int entradasMaximas = 10'000;
/// /api/historico.json: the entries as numbers, oldest first; `continua` is null unless cut.
QByteArray historico(const std::vector<TEntradaHistorico>& entradas, const QDateTime& continua);

/// Whether the header band is amber now, by the window's rule.
bool dadosAntigos(const TEstadoWeb& estado, qint64 agoraMs);
/// Milliseconds from now until the band turns amber by that rule unless a refresh succeeds first: 0 when it
/// is amber already, -1 when it never turns (no refresh interval).
qint64 antigosEmMs(const TEstadoWeb& estado, qint64 agoraMs);
/// /api/estado.json: what the page follows (snapshot, sector and screenful on screen, band).
QByteArray estado(const TEstadoWeb& estado, quint64 numeroInstantaneo, qint64 agoraMs);
/// /api/saude.json and its status: 503 while the band is amber, 200 otherwise.
std::pair<int, QByteArray> saude(const TEstadoWeb& estado, qint64 agoraMs);
/// The andon of the board, for the page (in /api/estado.json): the summary band's words and, per sector with
/// a limit, its limit, overdue pairs (exact), whether it is over and acknowledged, and the band's words.
QByteArray andon(const TEstadoWeb& e);
/// /metrics in the Prometheus text format (0.0.4).
QByteArray metricas(const TEstadoWeb& estado, const Servidor& servidor, qint64 agoraMs);
/// A label value with backslash, double quote and line feed escaped as the text format wants.
QByteArray rotulo(const QString& valor);
/// Resident memory of this process in bytes (0 when unknown).
qint64 memoriaResidente();
} // namespace RespostasWeb
