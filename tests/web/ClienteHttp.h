#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpSocket>

/// A plain HTTP/1.1 client on a raw socket, for tests that must send a request exactly as written (a path
/// with "..", an encoded "%2e%2e", HEAD followed by GET on one connection) and read the answer byte for byte.
/// It blocks: the server under test runs on its own thread.
namespace ClienteHttp {
struct Resposta
{
    int status = 0;
    QByteArray cabecalhos;
    QByteArray corpo;
    QByteArray cabecalho(const QByteArray& nome) const
    {
        for (const QByteArray& linha : cabecalhos.split('\n')) {
            const int doisPontos = linha.indexOf(':');
            if (doisPontos > 0 && linha.left(doisPontos).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
                return linha.mid(doisPontos + 1).trimmed();
        }
        return {};
    }
};

/// Reads one answer from the socket; `semCorpo` for the answer to a HEAD. status 0: none came in time.
inline Resposta ler(QTcpSocket& s, QByteArray& resto, bool semCorpo, int esperaMs = 10000)
{
    Resposta r;
    auto faltam = [&]() -> bool {
        if (r.status == 0) {
            const int fim = resto.indexOf("\r\n\r\n");
            if (fim < 0)
                return true;
            r.cabecalhos = resto.left(fim);
            r.status = r.cabecalhos.mid(9, 3).toInt();
            resto.remove(0, fim + 4);
        }
        const qint64 tamanho = (semCorpo || r.status == 304) ? 0 : r.cabecalho("Content-Length").toLongLong();
        if (resto.size() < tamanho)
            return true;
        r.corpo = resto.left(tamanho);
        resto.remove(0, tamanho);
        return false;
    };
    while (faltam()) {
        if (!s.waitForReadyRead(esperaMs)) {
            qWarning("no answer: %s %d", qPrintable(s.errorString()), int(resto.size()));
            if (s.bytesAvailable() == 0)
                return r.status ? r : Resposta();
        }
        resto += s.readAll();
    }
    return r;
}

inline QByteArray pedido(const QByteArray& metodo, const QByteArray& alvo, const QByteArray& extras = {})
{
    return metodo + ' ' + alvo + " HTTP/1.1\r\nHost: painel\r\n" + extras + "\r\n";
}

/// One request on a new connection.
inline Resposta pedir(quint16 porta, const QByteArray& metodo, const QByteArray& alvo, const QByteArray& extras = {},
    const QHostAddress& endereco = QHostAddress::LocalHost)
{
    QTcpSocket s;
    s.connectToHost(endereco, porta);
    if (!s.waitForConnected(5000)) {
        qWarning("connect failed: %s", qPrintable(s.errorString()));
        return {};
    }
    s.write(pedido(metodo, alvo, extras));
    QByteArray resto;
    return ler(s, resto, metodo == "HEAD");
}
} // namespace ClienteHttp
