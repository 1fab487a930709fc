#pragma once

#include "web/TLeitorRequisicao.h"

#include <QElapsedTimer>
#include <QTcpSocket>

class QTimer;

/// One client's connection as the HTTP server sees it: a socket that hands over one whole request at a time,
/// read from the real socket it owns. It is where a connection's limits hold:
/// - a request larger than the reader's bounds gets 431 or 413 and the connection closes;
/// - a request must be complete `prazoRequisicaoMs` after its first byte (408, then closed), however
///   slowly its bytes come;
/// - while more than `maximoPendente` bytes of answers wait to be taken by the client, no further request
///   is read: a client that sends without reading stalls itself, and the kernel's buffers hold the rest;
/// - a connection with no request under way and nothing left to send closes after `ociosoMs`, and so does
///   one whose answers are not taken for that long;
/// - an HTTP/1.0 request without "keep-alive", or one with "Connection: close", closes after its answer.
///
/// The server writes its answers into this socket; they go to the real one. Everything runs on the thread
/// the sockets live on; answers are written while the request is handed over (readyRead).
class TConexaoHttp : public QTcpSocket
{
    Q_OBJECT
public:
    struct Limites
    {
        int ociosoMs = 30'000;
        int prazoRequisicaoMs = 10'000;
        qint64 maximoPendente = 256 * 1024;
        TLeitorRequisicao::Limites requisicao;
    };

    /// Takes `real`, connected, as its child.
    TConexaoHttp(QTcpSocket* real, const Limites& limites, QObject* parent = nullptr);
    ~TConexaoHttp() override;

    /// No request under way, none waiting, nothing left to send: closing it loses nothing.
    bool ociosa() const;
    /// Since when it has been idle (valid while ociosa()).
    qint64 ociosaDesdeMs() const { return m_ociosaDesde.msecsSinceReference(); }
    /// Closes it at once (the client sees the connection reset or closed).
    void encerrar();

    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    void disconnectFromHost() override;
    void close() override;

protected:
    qint64 readData(char* data, qint64 maximo) override;
    qint64 readLineData(char* data, qint64 maximo) override;
    qint64 skipData(qint64 maximo) override;
    qint64 writeData(const char* data, qint64 tamanho) override;

private:
    void processar();
    void recusar(int status);
    void fechada();
    void atualizarOcioso();

    QTcpSocket* m_real;
    Limites m_limites;
    TLeitorRequisicao m_leitor;
    QByteArray m_entregue; ///< the request handed over, for the server to read
    QTimer* m_prazo;
    QTimer* m_ocioso;
    QElapsedTimer m_ociosaDesde;
    quint64 m_escritos = 0; ///< bytes of answers written so far
    bool m_processando = false;
    bool m_encerrando = false;
};
