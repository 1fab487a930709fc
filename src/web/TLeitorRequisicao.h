#pragma once

#include <QByteArray>

/// Finds where each HTTP/1.x request ends in the bytes a connection received, before anything parses it,
/// and refuses a request too large to take: the request line, the head (line and headers) and the body
/// each have a bound. It only frames: the method, the path and the headers' meaning are the server's.
///
/// The bytes it holds never exceed `capacidade()`; a request that fits every bound is complete by then,
/// so a reader that stops taking bytes at that size never waits forever.
class TLeitorRequisicao
{
public:
    struct Limites
    {
        int linha = 8 * 1024; ///< request line, without its line end
        int cabeca = 16 * 1024; ///< request line and headers, up to the empty line
        int corpo = 16 * 1024; ///< Content-Length
    };

    enum class Estado
    {
        Incompleta, ///< more bytes are needed
        Completa, ///< the first `tamanho` bytes are one request
        Recusada, ///< answer `status` and close: the rest of the stream cannot be framed
    };

    struct Resultado
    {
        Estado estado = Estado::Incompleta;
        int tamanho = 0;
        int status = 0;
        /// The connection closes after the answer: "Connection: close", or HTTP/1.0 without "keep-alive".
        bool fechar = false;
    };

    TLeitorRequisicao();
    explicit TLeitorRequisicao(Limites limites);

    /// How many more bytes it may take now: the bytes it holds never exceed capacidade().
    qint64 espaco() const;
    qint64 capacidade() const { return qint64(m_limites.cabeca) + m_limites.corpo; }
    void acrescentar(const QByteArray& bytes) { m_bytes += bytes; }
    bool vazio() const { return m_bytes.isEmpty(); }

    /// The first request among the bytes held.
    Resultado examinar() const;
    /// Takes the first `tamanho` bytes out.
    QByteArray retirar(int tamanho);

private:
    Limites m_limites;
    QByteArray m_bytes;
};
