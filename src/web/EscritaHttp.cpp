/*
 * Turns a RespostaHttp into the bytes of an HTTP/1.1 answer: bytes() writes the status line with
 * the phrase from textoStatus(), then the fields from cabecalhosCompletos(), and the body last.
 */
#include "EscritaHttp.h"

QList<std::pair<QByteArray, QByteArray>> RespostaHttp::cabecalhosCompletos() const
{
    QList<std::pair<QByteArray, QByteArray>> todos = cabecalhos;
    if (status != 304)
        todos.emplaceBack("Content-Length", QByteArray::number(corpo.size()));
    return todos;
}

QByteArray EscritaHttp::textoStatus(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 503:
        return "Service Unavailable";
    default:
        return "Internal Server Error";
    }
}

QByteArray EscritaHttp::bytes(const RespostaHttp& resposta)
{
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(resposta.status) + ' ' + textoStatus(resposta.status) + "\r\n";
    for (const auto& [nome, valor] : resposta.cabecalhosCompletos())
        saida += nome + ": " + valor + "\r\n";
    saida += "\r\n";
    // Only comCorpo decides here, whatever the status: a 304 must come with it false, or its body
    // would follow without a Content-Length.
    if (resposta.comCorpo)
        saida += resposta.corpo;
    return saida;
}
