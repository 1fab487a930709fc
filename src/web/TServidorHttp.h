#pragma once

#include "web/TPublicacaoWeb.h"
#include "web/TServidorTcpLimitado.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QSize>
#include <memory>

/// The web server proper. It lives on the server's thread: created, used and destroyed there.
///
/// It answers GET and HEAD on a fixed table of paths; the files it serves are compiled into the program
/// and named by that table, never by the request. Everything else is 404 (unknown paths) or 405 (other
/// methods). Answers are written straight to the socket with their length, so HEAD gets the same headers
/// as GET without the body.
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

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Resposta
    {
        int status = 200;
        QByteArray tipo;
        QByteArray corpo;
        QByteArray etag;
        QByteArray extras;
    };
    Resposta responder(const QHttpServerRequest& request);
    Resposta telas(const QHttpServerRequest& request);
    void enviar(QTcpSocket* socket, const QHttpServerRequest& request, const Resposta& resposta);

    std::shared_ptr<TPublicacaoWeb> m_publicacao;
    TServidorTcpLimitado* m_tcp = nullptr;
    quint64 m_requisicoes = 0;
    /// /api/telas.json per browser size, for the snapshot of m_numeroTelas: those made with the snapshot,
    /// and those made here for a size first asked for since.
    TPublicacaoWeb::Telas m_telas;
    quint64 m_numeroTelas = 0;
};
