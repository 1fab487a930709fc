#pragma once

#include "web/TConexaoHttp.h"

#include <QSet>
#include <QTcpServer>

/// The listening socket of the web server with its limits. Each connection is handed to the server as a
/// TConexaoHttp, which bounds what one client may send, queue or hold (see there). At most `conexoes`
/// connections are open at once: when a new client comes at the cap, the connection idle for longest yields
/// its place (a browser opens a new one when it needs it); when none is idle, the new client gets 503.
class TServidorTcpLimitado : public QTcpServer
{
    Q_OBJECT
public:
    struct Limites
    {
        int conexoes = 64;
        int ociosoMs = 30'000;
        int prazoRequisicaoMs = 10'000;
        qint64 maximoPendente = 256 * 1024;
        TLeitorRequisicao::Limites requisicao;
    };

    TServidorTcpLimitado(const Limites& limites, QObject* parent = nullptr);

    int conexoesAbertas() const { return int(m_abertas.size()); }
    quint64 recusadas() const { return m_recusadas; }

protected:
    void incomingConnection(qintptr descritor) override;

private:
    bool cederOciosa();
    void esquecer(QObject* conexao);

    Limites m_limites;
    QSet<QObject*> m_abertas;
    quint64 m_recusadas = 0;
};
