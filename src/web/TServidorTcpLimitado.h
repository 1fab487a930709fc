#pragma once

#include <QSet>
#include <QTcpServer>

class QTcpSocket;

/// The listening socket of the web server with its limits: at most `maximoConexoes` connections open at
/// once (one more is closed at once), and a connection with nothing received or sent for `ociosoMs` is
/// closed. A browser's polling keeps its connection busy; a client that opens and waits does not.
class TServidorTcpLimitado : public QTcpServer
{
    Q_OBJECT
public:
    TServidorTcpLimitado(int maximoConexoes, int ociosoMs, QObject* parent = nullptr);

    int conexoesAbertas() const { return int(m_abertas.size()); }
    quint64 recusadas() const { return m_recusadas; }

protected:
    void incomingConnection(qintptr descritor) override;

private:
    void esquecer(QObject* socket);

    int m_maximo;
    int m_ociosoMs;
    QSet<QObject*> m_abertas;
    quint64 m_recusadas = 0;
};
