#include "TLeitorRequisicao.h"

#include <QList>
#include <algorithm>

namespace {
/// The tokens of a comma-separated header value, in lower case.
QList<QByteArray> fichas(const QByteArray& valor)
{
    QList<QByteArray> lista;
    for (const QByteArray& f : valor.split(','))
        lista << f.trimmed().toLower();
    return lista;
}

TLeitorRequisicao::Resultado recusada(int status)
{
    return { TLeitorRequisicao::Estado::Recusada, 0, status, true };
}
} // namespace

TLeitorRequisicao::TLeitorRequisicao()
    : TLeitorRequisicao(Limites())
{
}

TLeitorRequisicao::TLeitorRequisicao(Limites limites)
    : m_limites(limites)
{
}

qint64 TLeitorRequisicao::espaco() const
{
    return std::max<qint64>(0, capacidade() - m_bytes.size());
}

TLeitorRequisicao::Resultado TLeitorRequisicao::examinar() const
{
    // Empty lines before a request line are allowed and skipped, as HTTP parsers do; they count towards
    // the bounds.
    int inicio = 0;
    while (inicio < m_bytes.size() && (m_bytes[inicio] == '\r' || m_bytes[inicio] == '\n'))
        ++inicio;
    if (inicio > m_limites.linha)
        return recusada(400);
    const int fimLinha = m_bytes.indexOf('\n', inicio);
    const int comprimentoLinha = (fimLinha < 0 ? int(m_bytes.size()) : fimLinha) - inicio;
    if (comprimentoLinha > m_limites.linha + 1) // +1: the '\r'
        return recusada(431);
    if (fimLinha < 0)
        return {};

    // The head ends at the first empty line ("\r\n\r\n" or a bare "\n\n").
    int fimCabeca = -1;
    for (int i = fimLinha; i >= 0 && i < m_bytes.size(); i = m_bytes.indexOf('\n', i + 1)) {
        int j = i + 1;
        if (j < m_bytes.size() && m_bytes[j] == '\r')
            ++j;
        if (j < m_bytes.size() && m_bytes[j] == '\n') {
            fimCabeca = j + 1;
            break;
        }
        if (j >= m_bytes.size())
            break;
    }
    if (fimCabeca < 0)
        return m_bytes.size() > m_limites.cabeca ? recusada(431) : Resultado();
    if (fimCabeca > m_limites.cabeca)
        return recusada(431);

    const QByteArray linha = m_bytes.mid(inicio, comprimentoLinha).trimmed();
    const QByteArray versao = linha.mid(linha.lastIndexOf(' ') + 1);
    bool fecharPedido = false;
    bool manterPedido = false;
    qint64 corpo = 0;
    bool comprimentoVisto = false;
    for (const QByteArray& campo : m_bytes.mid(fimLinha + 1, fimCabeca - fimLinha - 1).split('\n')) {
        const int doisPontos = campo.indexOf(':');
        if (doisPontos <= 0)
            continue;
        const QByteArray nome = campo.left(doisPontos).trimmed().toLower();
        const QByteArray valor = campo.mid(doisPontos + 1).trimmed();
        if (nome == "content-length") {
            bool ok = false;
            const qint64 n = valor.toLongLong(&ok);
            // Digits only; two different lengths make the end of the request ambiguous.
            const bool digitos = std::all_of(valor.begin(), valor.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!ok || valor.isEmpty() || !digitos || (comprimentoVisto && n != corpo))
                return recusada(400);
            corpo = n;
            comprimentoVisto = true;
        } else if (nome == "transfer-encoding") {
            // No request this server answers has a body; a chunked one cannot be framed without decoding it.
            return recusada(501);
        } else if (nome == "connection") {
            const auto f = fichas(valor);
            fecharPedido = fecharPedido || f.contains("close");
            manterPedido = manterPedido || f.contains("keep-alive");
        }
    }
    if (corpo > m_limites.corpo)
        return recusada(413);
    const qint64 tamanho = fimCabeca + corpo;
    if (m_bytes.size() < tamanho)
        return {};
    // HTTP/1.0 closes after each answer unless the client asks to keep the connection.
    const bool fechar = fecharPedido || (versao != "HTTP/1.1" && !manterPedido);
    return { Estado::Completa, int(tamanho), 0, fechar };
}

QByteArray TLeitorRequisicao::retirar(int tamanho)
{
    QByteArray primeiro = m_bytes.left(tamanho);
    m_bytes.remove(0, tamanho);
    return primeiro;
}
