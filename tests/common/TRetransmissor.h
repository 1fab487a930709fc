#pragma once

#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

/// A TCP relay on 127.0.0.1 in front of a database server, inside the test process: the network
/// between the program under test and the server, which the test can cut or stall. It forwards only
/// while the test's event loop runs (wait with QTRY_*, never with a blocking wait).
class TRetransmissor : public QObject
{
    Q_OBJECT
public:
    explicit TRetransmissor(quint16 portaDestino, QObject* parent = nullptr);
    ~TRetransmissor() override;

    bool ouvir();
    quint16 porta() const { return m_servidor.serverPort(); }

    /// From connection number `a_partir_de` on (1 is the first ever accepted), nothing is forwarded in
    /// either direction: a server that accepts and never answers. Bytes wait in the relay.
    void segurar(int aPartirDe = 1);
    /// Forwards again, what waited first.
    void soltar();
    /// Drops every open connection at once, as a server that died or a cable pulled would.
    void cortar();

    int conexoesAceitas() const { return m_aceitas; }
    /// Bytes that wait, unforwarded, on held connections: a request of the program, or the server's
    /// answer to one it sent before the hold. Either way the program now waits on the server.
    qint64 bytesSegurados() const;

private:
    struct TPar
    {
        int numero = 0;
        std::unique_ptr<QTcpSocket> cliente;
        std::unique_ptr<QTcpSocket> servidor;
        bool conectado = false;
    };
    void aceitar();
    void repassar(TPar& par);
    bool segurado(const TPar& par) const;

    quint16 m_portaDestino;
    QTcpServer m_servidor;
    std::vector<std::unique_ptr<TPar>> m_pares;
    int m_aceitas = 0;
    int m_segurarDesde = 0; ///< 0: forward everything
};
