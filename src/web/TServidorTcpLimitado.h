#pragma once

#include "web/TConexaoHttp.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

/// The listening socket of the web server with its limits. Each connection is handed to the server as a
/// TConexaoHttp, which bounds what one client may send, queue or hold (see there). At most `conexoes`
/// connections are open at once, and at most `conexoesPorEndereco` of them from one client address: when a
/// new client comes at a cap, the connection idle for longest yields its place (at the address's cap, one
/// of that address's own; a browser opens a new one when it needs it); when none is idle, the new client
/// gets 503. So one address that holds its connections busy (trickling its requests, reconnecting when cut)
/// takes its own share of the slots and never the others'.
class TServidorTcpLimitado : public QTcpServer
{
    Q_OBJECT
public:
    struct Limites
    {
        int conexoes = 64;
        /// A browser opens up to 6 connections to a server; a few browsers may share an address (a NAT).
        int conexoesPorEndereco = 16;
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
    /// The connection idle for longest yields (only one from `endereco` when given).
    bool cederOciosa(const QHostAddress* endereco = nullptr);
    int abertasDe(const QHostAddress& endereco) const;
    void esquecer(QObject* conexao);

    Limites m_limites;
    QHash<QObject*, QHostAddress> m_abertas; ///< each open connection with its client's address
    quint64 m_recusadas = 0;
};
