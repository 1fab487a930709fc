#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

/// One answer of the web server as it goes out: status, header fields, body, and what the request asked
/// of it (HEAD: the headers of GET without the body; Connection: close).
struct RespostaHttp
{
    int status = 200;
    /// Every field but Content-Length, which follows from the body.
    QList<std::pair<QByteArray, QByteArray>> cabecalhos;
    QByteArray corpo;
    /// False for HEAD and 304: the fields are sent, the body is not.
    bool comCorpo = true;
    bool fechar = false;

    /// The fields with Content-Length (the body's size, also for HEAD; none on a 304).
    QList<std::pair<QByteArray, QByteArray>> cabecalhosCompletos() const;
};

/// The answer written by hand, for what Qt's responder cannot say since Qt 6.5: it always sends a length
/// that matches the body it writes (so HEAD would announce 0), and it keeps every connection open.
namespace EscritaHttp {
QByteArray textoStatus(int status);
/// Status line, fields, blank line and (unless HEAD or 304) the body.
QByteArray bytes(const RespostaHttp& resposta);
} // namespace EscritaHttp
