#include "TConexaoHttp.h"

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <sys/socket.h>

namespace {
QByteArray textoRecusa(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Not Implemented";
    }
}

/// How long a refused client may go on sending before the connection is cut: closing a socket with unread
/// bytes resets it, and the client would lose the answer that says why.
constexpr int escoamentoMs = 2000;
} // namespace

TConexaoHttp::TConexaoHttp(QTcpSocket* real, const Limites& limites, QObject* parent)
    : QTcpSocket(parent)
    , m_real(real)
    , m_limites(limites)
    , m_leitor(limites.requisicao)
    , m_prazo(new QTimer(this))
    , m_ocioso(new QTimer(this))
{
    m_real->setParent(this);
    // What Qt takes from the kernel for this connection while the request reader is full or stopped.
    m_real->setReadBufferSize(16 * 1024);
    setPeerAddress(m_real->peerAddress());
    setPeerPort(m_real->peerPort());
    setLocalAddress(m_real->localAddress());
    setLocalPort(m_real->localPort());
    setSocketState(QAbstractSocket::ConnectedState);
    QIODevice::open(QIODevice::ReadWrite);

    m_prazo->setSingleShot(true);
    m_prazo->setInterval(m_limites.prazoRequisicaoMs);
    connect(m_prazo, &QTimer::timeout, this, [this] { recusar(408); });
    m_ocioso->setSingleShot(true);
    m_ocioso->setInterval(m_limites.ociosoMs);
    connect(m_ocioso, &QTimer::timeout, this, &TConexaoHttp::encerrar);

    connect(m_real, &QTcpSocket::readyRead, this, &TConexaoHttp::processar);
    connect(m_real, &QTcpSocket::bytesWritten, this, [this](qint64 n) {
        emit bytesWritten(n);
        atualizarOcioso();
        processar();
    });
    connect(m_real, &QTcpSocket::disconnected, this, &TConexaoHttp::fechada);
    atualizarOcioso();
    // Bytes that came with the connection are read once the server is listening to this socket.
    QMetaObject::invokeMethod(this, &TConexaoHttp::processar, Qt::QueuedConnection);
}

TConexaoHttp::~TConexaoHttp()
{
    disconnect(m_real, nullptr, this, nullptr);
    // Closed already or about to go with its real socket: nothing for the base class to close.
    setSocketState(QAbstractSocket::UnconnectedState);
}

bool TConexaoHttp::ociosa() const
{
    return !m_processando && !m_encerrando && m_leitor.vazio() && m_entregue.isEmpty() && m_real->bytesAvailable() == 0
        && m_real->bytesToWrite() == 0;
}

void TConexaoHttp::encerrar()
{
    m_encerrando = true;
    m_real->disconnectFromHost();
    if (m_real->state() != QAbstractSocket::UnconnectedState)
        m_real->abort();
}

void TConexaoHttp::processar()
{
    if (m_encerrando) {
        // A refused client's further bytes are read and dropped until it or the time for it ends.
        m_real->skip(m_real->bytesAvailable());
        return;
    }
    if (m_processando || state() != QAbstractSocket::ConnectedState)
        return;
    m_processando = true;
    while (m_real->bytesToWrite() <= m_limites.maximoPendente) {
        const qint64 espaco = m_leitor.espaco();
        if (espaco > 0 && m_real->bytesAvailable() > 0)
            m_leitor.acrescentar(m_real->read(espaco));
        const TLeitorRequisicao::Resultado r = m_leitor.examinar();
        if (r.estado == TLeitorRequisicao::Estado::Recusada) {
            recusar(r.status);
            break;
        }
        if (r.estado == TLeitorRequisicao::Estado::Incompleta) {
            // The time for a request runs from its first byte, not from its latest one.
            if (m_leitor.vazio())
                m_prazo->stop();
            else if (!m_prazo->isActive()) {
                m_ocioso->stop();
                m_prazo->start();
            }
            break;
        }
        m_prazo->stop();
        m_entregue = m_leitor.retirar(r.tamanho);
        atualizarOcioso();
        const quint64 antes = m_escritos;
        emit readyRead(); // the server reads the request and writes its answer
        m_entregue.clear();
        if (state() != QAbstractSocket::ConnectedState || m_encerrando)
            break;
        if (m_escritos == antes) {
            // The server could not make a request of these bytes and gave no answer.
            recusar(400);
            break;
        }
        if (r.fechar) {
            m_encerrando = true;
            m_real->disconnectFromHost();
            break;
        }
    }
    m_processando = false;
}

void TConexaoHttp::recusar(int status)
{
    if (m_encerrando || m_real->state() != QAbstractSocket::ConnectedState)
        return;
    m_encerrando = true;
    m_prazo->stop();
    m_leitor = TLeitorRequisicao(m_limites.requisicao);
    const QByteArray corpo = QByteArray::number(status) + '\n';
    m_real->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + textoRecusa(status)
        + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(corpo.size())
        + "\r\nConnection: close\r\n\r\n" + corpo);
    // The answer goes out, then this side stops sending; what the client still sends is dropped until it
    // closes its side or the time is up.
    auto meiaParada = [this] {
        if (m_real->bytesToWrite() == 0 && m_real->state() == QAbstractSocket::ConnectedState)
            ::shutdown(int(m_real->socketDescriptor()), SHUT_WR);
    };
    m_real->flush();
    meiaParada();
    connect(m_real, &QTcpSocket::bytesWritten, this, meiaParada);
    QTimer::singleShot(escoamentoMs, this, [this] { m_real->abort(); });
    m_real->skip(m_real->bytesAvailable());
}

void TConexaoHttp::fechada()
{
    m_prazo->stop();
    m_ocioso->stop();
    if (state() == QAbstractSocket::UnconnectedState)
        return;
    m_encerrando = true;
    setSocketState(QAbstractSocket::UnconnectedState);
    emit disconnected();
    // The server deletes its sockets when they disconnect, except one it gave up on: this one goes in any case.
    deleteLater();
}

void TConexaoHttp::atualizarOcioso()
{
    m_ociosaDesde.start();
    m_ocioso->start();
}

qint64 TConexaoHttp::bytesAvailable() const
{
    return QIODevice::bytesAvailable() + m_entregue.size();
}

qint64 TConexaoHttp::bytesToWrite() const
{
    return m_real->bytesToWrite();
}

void TConexaoHttp::disconnectFromHost()
{
    m_encerrando = true;
    if (m_real->state() == QAbstractSocket::UnconnectedState)
        fechada();
    else
        m_real->disconnectFromHost();
}

void TConexaoHttp::close()
{
    disconnectFromHost();
    QIODevice::close();
}

qint64 TConexaoHttp::readData(char* data, qint64 maximo)
{
    const qint64 n = std::min<qint64>(maximo, m_entregue.size());
    std::memcpy(data, m_entregue.constData(), size_t(n));
    m_entregue.remove(0, n);
    return n;
}

qint64 TConexaoHttp::readLineData(char* data, qint64 maximo)
{
    return QIODevice::readLineData(data, maximo);
}

qint64 TConexaoHttp::skipData(qint64 maximo)
{
    const qint64 n = std::min<qint64>(maximo, m_entregue.size());
    m_entregue.remove(0, n);
    return n;
}

qint64 TConexaoHttp::writeData(const char* data, qint64 tamanho)
{
    if (m_real->state() != QAbstractSocket::ConnectedState)
        return -1;
    const qint64 escritos = m_real->write(data, tamanho);
    if (escritos > 0)
        m_escritos += quint64(escritos);
    return escritos;
}
