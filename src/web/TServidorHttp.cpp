#include "TServidorHttp.h"

#include "web/RelogioWeb.h"
#include "web/RespostasWeb.h"
#include "web/TServidorTcpLimitado.h"
#include "web/TTelasWeb.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {
/// The files of the page: request path → resource and type. Nothing else is ever read to answer.
struct Arquivo
{
    const char* caminho;
    const char* recurso;
    const char* tipo;
};
constexpr Arquivo arquivos[] = {
    { "/", ":/web/index.html", "text/html; charset=utf-8" },
    { "/painel.css", ":/web/painel.css", "text/css; charset=utf-8" },
    { "/painel.js", ":/web/painel.js", "text/javascript; charset=utf-8" },
    { "/fonte-grade.ttf", ":/web/fonte-grade.ttf", "font/ttf" },
    { "/fonte-grade-negrito.ttf", ":/web/fonte-grade-negrito.ttf", "font/ttf" },
};

QByteArray textoStatus(int status)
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

QByteArray lerRecurso(const char* nome)
{
    QFile f(QString::fromLatin1(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray tipoJson = "application/json; charset=utf-8";
} // namespace

TServidorHttp::TServidorHttp(std::shared_ptr<TPublicacaoWeb> publicacao, Limites limites, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_publicacao(std::move(publicacao))
    , m_tcp(new TServidorTcpLimitado(limites, this))
{
}

TServidorHttp::~TServidorHttp() = default;

std::optional<QString> TServidorHttp::escutar(const QHostAddress& endereco, quint16 porta)
{
    if (!m_tcp->listen(endereco, porta))
        return QStringLiteral("O servidor web não pôde escutar em %1 porta %2: %3")
            .arg(endereco.toString())
            .arg(porta)
            .arg(m_tcp->errorString());
    bind(m_tcp);
    return std::nullopt;
}

quint16 TServidorHttp::porta() const
{
    return m_tcp->serverPort();
}

bool TServidorHttp::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    ++m_requisicoes;
    enviar(socket, request, responder(request));
    return true;
}

void TServidorHttp::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    enviar(socket, request, { 404, "text/plain; charset=utf-8", "404\n", {}, {} });
}

TServidorHttp::Resposta TServidorHttp::responder(const QHttpServerRequest& request)
{
    const auto metodo = request.method();
    if (metodo != QHttpServerRequest::Method::Get && metodo != QHttpServerRequest::Method::Head)
        return { 405, "text/plain; charset=utf-8", "405\n", {}, "Allow: GET, HEAD\r\n" };
    // The path as it came, still encoded: "%2e%2e" is not "..", and neither is anywhere in the table.
    const QString caminho = request.url().path(QUrl::FullyEncoded);
    const qint64 agora = RelogioWeb::agoraMs();

    for (const Arquivo& a : arquivos)
        if (caminho == QLatin1String(a.caminho)) {
            // The hash is index.html's inline loader's: change one, change the other.
            static const QByteArray politica = "Content-Security-Policy: default-src 'none'; script-src 'self' "
                                               "'sha256-4RbLx4zUi7i1BsdT1mtNQhT7kKoccacJS+NFzaQib3o='; "
                                               "style-src 'self'; font-src 'self'; connect-src 'self'; "
                                               "base-uri 'none'; form-action 'none'; frame-ancestors 'none'\r\n";
            return { 200, a.tipo, lerRecurso(a.recurso), {}, politica };
        }
    if (caminho == QLatin1String("/api/paginas.json")) {
        const auto instantaneo = m_publicacao->instantaneo();
        return { 200, tipoJson, instantaneo->json(), instantaneo->etag(), {} };
    }
    if (caminho == QLatin1String("/api/telas.json"))
        return telas(request);
    if (caminho == QLatin1String("/api/estado.json")) {
        return { 200, tipoJson,
            RespostasWeb::estado(m_publicacao->estado(), m_publicacao->instantaneo()->numero(), agora), {}, {} };
    }
    if (caminho == QLatin1String("/api/saude.json")) {
        const auto [status, corpo] = RespostasWeb::saude(m_publicacao->estado(), agora);
        return { status, tipoJson, corpo, {}, {} };
    }
    if (caminho == QLatin1String("/metrics")) {
        RespostasWeb::Servidor s;
        s.conexoesAbertas = m_tcp->conexoesAbertas();
        s.recusadas = m_tcp->recusadas();
        s.requisicoes = m_requisicoes;
        s.setoresNoInstantaneo = int(m_publicacao->instantaneo()->setores().size());
        s.memoriaBytes = RespostasWeb::memoriaResidente();
        return { 200, "text/plain; version=0.0.4; charset=utf-8",
            RespostasWeb::metricas(m_publicacao->estado(), s, agora), {}, {} };
    }
    return { 404, "text/plain; charset=utf-8", "404\n", {}, {} };
}

TServidorHttp::Resposta TServidorHttp::telas(const QHttpServerRequest& request)
{
    const QUrlQuery consulta = request.query();
    bool okL = false;
    bool okA = false;
    const int largura = consulta.queryItemValue(QStringLiteral("largura")).toInt(&okL);
    const int altura = consulta.queryItemValue(QStringLiteral("altura")).toInt(&okA);
    if (!okL || !okA || largura < 100 || altura < 100 || largura > 16384 || altura > 16384)
        return { 400, "text/plain; charset=utf-8", "largura e altura: 100 a 16384\n", {}, {} };
    const auto instantaneo = m_publicacao->instantaneo();
    if (instantaneo->numero() != m_numeroTelas) {
        m_telas = m_publicacao->telasProntas(instantaneo->numero());
        m_numeroTelas = instantaneo->numero();
    }
    const QSize tamanho(largura, altura);
    m_publicacao->registrarTamanho(tamanho);
    const QString chave = TTelasWeb::chave(tamanho);
    auto it = m_telas.find(chave);
    if (it == m_telas.end()) {
        // Only a size not asked for before the snapshot was made is laid out here; a handful of screen sizes
        // per factory, and the cap only guards against a client that tries many.
        if (m_telas.size() >= TPublicacaoWeb::maxTamanhos)
            m_telas.clear();
        it = m_telas.insert(chave, TTelasWeb::json(*instantaneo, tamanho));
    }
    const QByteArray etag = instantaneo->etag().chopped(1) + '-' + chave.toLatin1() + '"';
    return { 200, tipoJson, *it, etag, {} };
}

void TServidorHttp::enviar(QTcpSocket* socket, const QHttpServerRequest& request, const Resposta& resposta)
{
    int status = resposta.status;
    bool comCorpo = request.method() != QHttpServerRequest::Method::Head;
    if (!resposta.etag.isEmpty() && status == 200 && request.value("If-None-Match") == resposta.etag) {
        status = 304;
        comCorpo = false;
    }
    QByteArray cabecalho = "HTTP/1.1 " + QByteArray::number(status) + ' ' + textoStatus(status) + "\r\n";
    if (status != 304) {
        cabecalho += "Content-Type: " + resposta.tipo + "\r\n";
        cabecalho += "Content-Length: " + QByteArray::number(resposta.corpo.size()) + "\r\n";
    }
    if (!resposta.etag.isEmpty())
        cabecalho += "ETag: " + resposta.etag + "\r\n";
    cabecalho += "Cache-Control: no-cache\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n";
    cabecalho += resposta.extras;
    cabecalho += "\r\n";
    const bool fechar = request.value("Connection").toLower() == "close";
    if (fechar)
        cabecalho.insert(cabecalho.size() - 2, "Connection: close\r\n");
    socket->write(cabecalho);
    if (comCorpo && status != 304)
        socket->write(resposta.corpo);
    if (fechar)
        socket->disconnectFromHost();
}
