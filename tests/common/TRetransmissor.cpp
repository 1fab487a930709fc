/*
 * Relays TCP connections from a free local port to the destination port on the same machine,
 * driven by Qt signals. Each accepted client is paired with an outgoing socket of its own, and
 * repassar moves the waiting bytes both ways unless the pair is held or not yet connected. Held
 * bytes stay in the sockets' read buffers, so releasing them is just another call of repassar.
 */
#include "TRetransmissor.h"

#include <QHostAddress>

TRetransmissor::TRetransmissor(quint16 portaDestino, QObject* parent)
    : QObject(parent)
    , m_portaDestino(portaDestino)
{
    connect(&m_servidor, &QTcpServer::newConnection, this, &TRetransmissor::aceitar);
}

TRetransmissor::~TRetransmissor()
{
    cortar();
}

bool TRetransmissor::ouvir()
{
    return m_servidor.listen(QHostAddress::LocalHost, 0);
}

void TRetransmissor::segurar(int aPartirDe)
{
    // 0 means that nothing is held, so smaller arguments are raised to 1, which holds every
    // connection.
    m_segurarDesde = std::max(1, aPartirDe);
}

void TRetransmissor::soltar()
{
    m_segurarDesde = 0;
    for (auto& par : m_pares)
        repassar(*par);
}

void TRetransmissor::cortar()
{
    for (auto& par : m_pares) {
        // abort() can emit disconnected, so the signals are cut first: their lambdas keep a raw
        // pointer to the pair that clear() destroys.
        par->cliente->disconnect(this);
        par->servidor->disconnect(this);
        par->cliente->abort();
        par->servidor->abort();
    }
    m_pares.clear();
}

qint64 TRetransmissor::bytesSegurados() const
{
    qint64 total = 0;
    for (const auto& par : m_pares)
        if (segurado(*par))
            total += par->cliente->bytesAvailable() + par->servidor->bytesAvailable();
    return total;
}

bool TRetransmissor::segurado(const TPar& par) const
{
    // After segurar(2), pair 1 still flows while pair 2 and later ones wait.
    return m_segurarDesde > 0 && par.numero >= m_segurarDesde;
}

void TRetransmissor::aceitar()
{
    while (QTcpSocket* cliente = m_servidor.nextPendingConnection()) {
        auto par = std::make_unique<TPar>();
        par->numero = ++m_aceitas;
        // The server is the parent of the sockets it hands out; detaching leaves the unique_ptr as
        // sole owner.
        cliente->setParent(nullptr);
        par->cliente.reset(cliente);
        par->servidor = std::make_unique<QTcpSocket>();
        TPar* p = par.get();
        connect(p->servidor.get(), &QTcpSocket::connected, this, [this, p] {
            p->conectado = true;
            // The client may have sent bytes before the outgoing connection was up; they go out
            // now.
            repassar(*p);
        });
        connect(p->cliente.get(), &QTcpSocket::readyRead, this, [this, p] { repassar(*p); });
        connect(p->servidor.get(), &QTcpSocket::readyRead, this, [this, p] { repassar(*p); });
        // One side gone: the other goes too, as through a real connection.
        const auto fechar = [p] {
            p->cliente->disconnectFromHost();
            p->servidor->disconnectFromHost();
        };
        connect(p->cliente.get(), &QTcpSocket::disconnected, this, fechar);
        connect(p->servidor.get(), &QTcpSocket::disconnected, this, fechar);
        p->servidor->connectToHost(QHostAddress::LocalHost, m_portaDestino);
        m_pares.push_back(std::move(par));
    }
}

void TRetransmissor::repassar(TPar& par)
{
    if (!par.conectado || segurado(par))
        return;
    if (par.cliente->bytesAvailable() > 0)
        par.servidor->write(par.cliente->readAll());
    if (par.servidor->bytesAvailable() > 0)
        par.cliente->write(par.servidor->readAll());
}
