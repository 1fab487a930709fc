#pragma once

#include "web/TPublicacaoWeb.h"
#include "web/TServidorHttp.h"

#include <QHostAddress>
#include <QObject>
#include <QThread>
#include <memory>
#include <optional>

/// The built-in web server as the window's thread sees it: it owns the server's thread, starts the server
/// there, and publishes the program's state and snapshots to it. Nothing the server does runs on the
/// window's thread; the window only copies its snapshot's sectors (shared texts, no deep copy of them) and
/// hands them over, and the pages and their JSON are built on the server's thread.
class TServidorWeb : public QObject
{
    Q_OBJECT
public:
    explicit TServidorWeb(QObject* parent = nullptr);
    /// Stops the server and its thread (waits for an answer being built to end).
    ~TServidorWeb() override;

    /// Starts listening on exactly `endereco`:`porta` (0: any free port, for tests). The error text,
    /// naming the address and port, when it cannot.
    std::optional<QString> iniciar(
        const QHostAddress& endereco, quint16 porta, TServidorHttp::Limites limites = TServidorHttp::Limites());
    bool ativo() const { return m_http != nullptr; }
    quint16 porta() const { return m_porta; }

    void publicarEstado(const TEstadoWeb& estado) { m_publicacao->definirEstado(estado); }
    /// A good refresh's sectors: built into a snapshot on the server's thread and published there.
    void publicarSetores(
        std::vector<TSetor> setores, TDataHora referencia, const QDateTime& atualizadoEm, const QString& periodo);
    const TPublicacaoWeb& publicacao() const { return *m_publicacao; }

private:
    void parar();

    std::shared_ptr<TPublicacaoWeb> m_publicacao = std::make_shared<TPublicacaoWeb>();
    std::unique_ptr<QThread> m_thread;
    TServidorHttp* m_http = nullptr; ///< Lives on m_thread; deleted there.
    quint16 m_porta = 0;
    quint64 m_numero = 0;
};
