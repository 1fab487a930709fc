/*
 * Turns raw connections of the listening socket into managed ones and keeps their number within
 * the cap. A new descriptor either becomes a TConexaoHttp, entered in m_abertas and queued as
 * pending for the server, or is answered with 503. An entry leaves the set when its connection
 * disconnects, is destroyed or yields its place.
 */
#include "TServidorTcpLimitado.h"

#include <QTcpSocket>
#include <QTimer>

TServidorTcpLimitado::TServidorTcpLimitado(const Limites& limites, QObject* parent)
    : QTcpServer(parent)
    , m_limites(limites)
{
}

void TServidorTcpLimitado::incomingConnection(qintptr descritor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descritor)) {
        socket->deleteLater();
        return;
    }
    if (int(m_abertas.size()) >= m_limites.conexoes && !cederOciosa()) {
        ++m_recusadas;
        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n"
                      "Retry-After: 5\r\n\r\n");
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so nothing runs if it was deleted within the second;
        // otherwise a client that has not closed is cut off.
        QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
        return;
    }
    TConexaoHttp::Limites limites;
    limites.ociosoMs = m_limites.ociosoMs;
    limites.prazoRequisicaoMs = m_limites.prazoRequisicaoMs;
    limites.maximoPendente = m_limites.maximoPendente;
    limites.requisicao = m_limites.requisicao;
    auto* conexao = new TConexaoHttp(socket, limites, this);
    m_abertas.insert(conexao);
    connect(conexao, &QTcpSocket::disconnected, this, [this, conexao] { esquecer(conexao); });
    // At this signal the object is already in ~QObject, so only its address may be used. Removing
    // an address that is no longer in the set does nothing, so both signals may come.
    connect(conexao, &QObject::destroyed, this, [this](QObject* c) { esquecer(c); });
    addPendingConnection(conexao);
}

bool TServidorTcpLimitado::cederOciosa()
{
    TConexaoHttp* maisAntiga = nullptr;
    for (QObject* o : std::as_const(m_abertas)) {
        auto* c = static_cast<TConexaoHttp*>(o);
        if (c->ociosa() && (!maisAntiga || c->ociosaDesdeMs() < maisAntiga->ociosaDesdeMs()))
            maisAntiga = c;
    }
    if (!maisAntiga)
        return false;
    maisAntiga->encerrar();
    // Taken out here without waiting for the signal, so the place is free for the caller at once.
    esquecer(maisAntiga);
    return true;
}

void TServidorTcpLimitado::esquecer(QObject* conexao)
{
    m_abertas.remove(conexao);
}
