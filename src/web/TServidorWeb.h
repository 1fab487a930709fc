#pragma once

#include "web/TPublicacaoWeb.h"
#include "web/TServidorHttp.h"

#include <QHostAddress>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/// The built-in web server as the dashboard's thread sees it: it owns the server's thread, starts the server
/// there, and publishes the program's state and snapshots to it. Nothing the server does runs on the
/// dashboard's thread; the dashboard only copies its snapshot's sectors (shared texts, no deep copy of them)
/// and hands them over. The pages, their JSON and the screenful layouts for the sizes browsers asked for are
/// built on a thread of their own, so that a large snapshot never holds up the answers of the server's
/// thread: until it is ready, requests get the previous one.
class TServidorWeb : public QObject
{
    Q_OBJECT
public:
    explicit TServidorWeb(QObject* parent = nullptr);
    /// Stops the server and its thread (waits for an answer or a snapshot being built to end).
    ~TServidorWeb() override;

    /// Starts listening on exactly `endereco`:`porta` (0: any free port, for tests). The error text,
    /// naming the address and port, when it cannot.
    std::optional<QString> iniciar(
        const QHostAddress& endereco, quint16 porta, TServidorHttp::Limites limites = TServidorHttp::Limites());
    /// The window instances the fleet page polls (name, host:port), for the next iniciar().
    void definirFrota(std::vector<std::pair<QString, QString>> frota) { m_frota = std::move(frota); }
    bool ativo() const { return m_http != nullptr; }
    quint16 porta() const { return m_porta; }

    void publicarEstado(const TEstadoWeb& estado) { m_publicacao->definirEstado(estado); }
    /// A good refresh's pages (the rotation's): their JSON is made off the dashboard's and the server's threads,
    /// then published. A snapshot superseded before its making starts is skipped.
    void publicarPaginas(std::shared_ptr<const TInstantaneoPaginas> paginas, const QDateTime& atualizadoEm,
        const QString& periodo, TResultadoPublicado resultado = {});
    /// The same for sectors of no rotation.
    void publicarSetores(
        std::vector<TSetor> setores, TDataHora referencia, const QDateTime& atualizadoEm, const QString& periodo);
    const TPublicacaoWeb& publicacao() const { return *m_publicacao; }

private:
    void parar();

    std::shared_ptr<TPublicacaoWeb> m_publicacao = std::make_shared<TPublicacaoWeb>();
    std::unique_ptr<QThread> m_thread;
    QThreadPool m_montagem; ///< One thread: snapshots are built in the order they come.
    std::shared_ptr<std::atomic<quint64>> m_ultimoPublicado = std::make_shared<std::atomic<quint64>>(0);
    TServidorHttp* m_http = nullptr; ///< Lives on m_thread; deleted there.
    quint16 m_porta = 0;
    std::vector<std::pair<QString, QString>> m_frota;
    quint64 m_numero = 0;
};
