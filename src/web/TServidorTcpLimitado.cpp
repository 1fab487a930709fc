/*
 * Accepts connections under two caps, one per client address and one in total. An accepted socket
 * is wrapped in a TConexaoHttp, entered in m_abertas with its client's address and queued as a
 * pending connection; both caps are counted on that table. At a cap, an idle connection is closed
 * to make room, and without one the newcomer gets a 503.
 */
#include "TServidorTcpLimitado.h"

#include <QTcpSocket>
#include <QTimer>

TServidorTcpLimitado::TServidorTcpLimitado(const Limites& limites, QObject* parent)
    : QTcpServer(parent)
    , m_limites(limites)
{
}

namespace {
/// The client's address as one: an IPv4 client of a dual-stack socket comes as ::ffff:a.b.c.d.
QHostAddress enderecoDe(const QTcpSocket& socket)
{
    const QHostAddress a = socket.peerAddress();
    bool ipv4 = false;
    const quint32 v4 = a.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(v4) : a;
}
} // namespace

void TServidorTcpLimitado::incomingConnection(qintptr descritor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descritor)) {
        socket->deleteLater();
        return;
    }
    const QHostAddress endereco = enderecoDe(*socket);
    // With the defaults, the 17th connection from an address needs one of that address's idle ones
    // to go. If 64 were open, that leaves 63, so the total cap below passes without a second one
    // yielding.
    const bool cabe = abertasDe(endereco) < m_limites.conexoesPorEndereco || cederOciosa(&endereco);
    if (!cabe || (int(m_abertas.size()) >= m_limites.conexoes && !cederOciosa())) {
        ++m_recusadas;
        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n"
                      "Retry-After: 5\r\n\r\n");
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Cuts a client that has not completed the close after a second; the socket as context
        // drops the timer if it is deleted first.
        QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
        return;
    }
    TConexaoHttp::Limites limites;
    limites.ociosoMs = m_limites.ociosoMs;
    limites.prazoRequisicaoMs = m_limites.prazoRequisicaoMs;
    limites.maximoPendente = m_limites.maximoPendente;
    limites.requisicao = m_limites.requisicao;
    auto* conexao = new TConexaoHttp(socket, limites, this);
    m_abertas.insert(conexao, endereco);
    connect(conexao, &QTcpSocket::disconnected, this, [this, conexao] { esquecer(conexao); });
    // Only the pointer serves as key here, as the derived part is already gone when this signal
    // comes.
    connect(conexao, &QObject::destroyed, this, [this](QObject* c) { esquecer(c); });
    addPendingConnection(conexao);
}

bool TServidorTcpLimitado::cederOciosa(const QHostAddress* endereco)
{
    TConexaoHttp* maisAntiga = nullptr;
    for (auto it = m_abertas.cbegin(); it != m_abertas.cend(); ++it) {
        if (endereco && it.value() != *endereco)
            continue;
        auto* c = static_cast<TConexaoHttp*>(it.key());
        if (c->ociosa() && (!maisAntiga || c->ociosaDesdeMs() < maisAntiga->ociosaDesdeMs()))
            maisAntiga = c;
    }
    if (!maisAntiga)
        return false;
    maisAntiga->encerrar();
    // Frees the place at once, because the caller checks the table right after; a later removal
    // for the same connection finds nothing.
    esquecer(maisAntiga);
    return true;
}

int TServidorTcpLimitado::abertasDe(const QHostAddress& endereco) const
{
    int n = 0;
    for (const QHostAddress& a : m_abertas)
        n += a == endereco ? 1 : 0;
    return n;
}

void TServidorTcpLimitado::esquecer(QObject* conexao)
{
    m_abertas.remove(conexao);
}
