#include "TServidorTcpLimitado.h"

#include <QTcpSocket>
#include <QTimer>

TServidorTcpLimitado::TServidorTcpLimitado(int maximoConexoes, int ociosoMs, QObject* parent)
    : QTcpServer(parent)
    , m_maximo(maximoConexoes)
    , m_ociosoMs(ociosoMs)
{
}

void TServidorTcpLimitado::incomingConnection(qintptr descritor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descritor)) {
        socket->deleteLater();
        return;
    }
    if (int(m_abertas.size()) >= m_maximo) {
        ++m_recusadas;
        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n"
                      "Retry-After: 5\r\n\r\n");
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
        return;
    }
    m_abertas.insert(socket);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { esquecer(socket); });
    connect(socket, &QObject::destroyed, this, [this](QObject* s) { esquecer(s); });

    auto* ocioso = new QTimer(socket);
    ocioso->setSingleShot(true);
    ocioso->setInterval(m_ociosoMs);
    connect(ocioso, &QTimer::timeout, socket, [socket] { socket->abort(); });
    connect(socket, &QTcpSocket::readyRead, ocioso, qOverload<>(&QTimer::start));
    connect(socket, &QTcpSocket::bytesWritten, ocioso, qOverload<>(&QTimer::start));
    ocioso->start();
    addPendingConnection(socket);
}

void TServidorTcpLimitado::esquecer(QObject* socket)
{
    m_abertas.remove(socket);
}
