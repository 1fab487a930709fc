#pragma once

#include "history/TBancoHistorico.h"
#include "web/EscritaHttp.h"
#include "web/TFrota.h"
#include "web/TPublicacaoWeb.h"
#include "web/TServidorTcpLimitado.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QSize>
#include <functional>
#include <memory>

class QTcpSocket;
class TSondaFrota;

/// The web server proper. It lives on the server's thread: created, used and destroyed there.
///
/// It answers GET and HEAD on a fixed table of paths; the files it serves are compiled into the program
/// and named by that table, never by the request. Everything else is 404 (unknown paths) or 405 (other
/// methods). HEAD gets the same headers as GET without the body.
///
/// The Qt versions differ only in how an answer leaves: from Qt 6.5 the handler gets a responder instead
/// of the connection's socket, and from Qt 6.8 the responder takes its header fields as a QHttpHeaders (Qt
/// 6.7 brought that class, but its responder still writes field by field). That is `escrever` and the
/// `enviar` at the end of the .cpp.
class TServidorHttp : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Limites = TServidorTcpLimitado::Limites;

    TServidorHttp(std::shared_ptr<TPublicacaoWeb> publicacao, Limites limites, QObject* parent = nullptr);
    ~TServidorHttp() override;

    /// Binds to exactly `endereco`:`porta`; the error text on failure.
    std::optional<QString> escutar(const QHostAddress& endereco, quint16 porta);
    quint16 porta() const;
    /// The fleet page lists these window instances (name, host:port) and polls them every refresh interval.
    void comecarFrota(const std::vector<std::pair<QString, QString>>& janelas);

protected:
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    bool handleRequest(const QHttpServerRequest& request, QHttpServerResponder& saida) override;
    void missingHandler(const QHttpServerRequest& request, QHttpServerResponder& saida) override;
#else
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;
#endif

private:
    struct Resposta
    {
        int status = 200;
        QByteArray tipo;
        QByteArray corpo;
        QByteArray etag;
        QList<std::pair<QByteArray, QByteArray>> extras;
    };
    using Tratador = std::function<Resposta(const QHttpServerRequest& request)>;
    /// The one table of what is served: request path (as it came, still encoded) → its handler.
    void montarRotas();
    Resposta responder(const QHttpServerRequest& request);
    Resposta paginas(const QHttpServerRequest& request);
    Resposta resultado(const QHttpServerRequest& request);
    Resposta telas(const QHttpServerRequest& request);
    Resposta estado(const QHttpServerRequest& request);
    Resposta saude(const QHttpServerRequest& request);
    Resposta metricas(const QHttpServerRequest& request);
    Resposta historico(const QHttpServerRequest& request);
    Resposta frota(const QHttpServerRequest& request);
    Resposta frotaJson(const QHttpServerRequest& request);
    /// A browser that polls the state with `tela` (its page does) is a screen of the fleet.
    void notarNavegador(const QHttpServerRequest& request);
    /// The refresh interval the fleet's silence is counted in (30 s without one).
    qint64 intervaloFrotaMs() const;
    static Resposta naoEncontrado();
    /// The answer as it goes out for this request: 304 for a matching entity tag, no body for HEAD.
    static RespostaHttp preparar(const QHttpServerRequest& request, const Resposta& resposta);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    void enviar(const QHttpServerRequest& request, const RespostaHttp& resposta, QHttpServerResponder& saida);
    QTcpSocket* socketDe(const QHttpServerRequest& request) const;
#else
    void enviar(const QHttpServerRequest& request, const RespostaHttp& resposta, QTcpSocket* socket);
#endif

    QHash<QString, Tratador> m_rotas;
    /// The history's file read on this thread with a connection of its own: the log lets it read while the
    /// dashboard writes, and an answer is at most a week and entradasMaximas entries.
    std::unique_ptr<TBancoHistorico> m_historico;
    std::shared_ptr<TPublicacaoWeb> m_publicacao;
    TServidorTcpLimitado* m_tcp = nullptr;
    quint64 m_requisicoes = 0;
    TFrota m_frota;
    /// /api/telas.json per browser size, for the snapshot of m_numeroTelas: those made with the snapshot,
    /// and those made here for a size first asked for since.
    TPublicacaoWeb::Telas m_telas;
    quint64 m_numeroTelas = 0;
};
