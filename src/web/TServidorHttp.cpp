/*
 * Answers the dashboard's HTTP requests. A request enters through handleRequest; responder finds
 * its exact path in m_rotas and calls the handler, which returns a plain Resposta; preparar turns
 * that into status, headers and body, including the 304 for an unchanged ETag; and enviar puts it
 * on the wire in the way the Qt version allows. Handlers take their data from TPublicacaoWeb,
 * whose snapshot stays alive through a shared_ptr while they use it. The layouts, the history
 * database and the fleet's contacts are kept in the server between requests. Routes are set in the
 * constructor, but nothing is received until escutar succeeds.
 */
#include "TServidorHttp.h"

#include "pages/TLegibilidade.h"
#include "web/RelogioWeb.h"
#include "web/RespostasWeb.h"
#include "web/TServidorTcpLimitado.h"
#include "web/TSondaFrota.h"
#include "web/TTelasWeb.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>
#include <cmath>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QHttpHeaders>
#endif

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

// Reads from the resources compiled into the program. One that cannot be opened gives an empty
// body.
QByteArray lerRecurso(const char* nome)
{
    QFile f(QString::fromLatin1(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray tipoJson = "application/json; charset=utf-8";

/// The whole answer through the responder. Before Qt 6.8 the responder takes a header list made at run
/// time only field by field (Qt 6.4 to 6.7 have the same calls for it).
void escrever(QHttpServerResponder& saida, const RespostaHttp& resposta)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QHttpHeaders cabecalhos;
    // Appended one by one, so a name that occurs twice is sent twice.
    for (const auto& [nome, valor] : resposta.cabecalhos)
        cabecalhos.append(nome, valor);
    // The body goes out without a look at comCorpo: with this version of Qt, enviar comes here
    // only for answers that have one.
    saida.write(resposta.corpo, cabecalhos, static_cast<QHttpServerResponder::StatusCode>(resposta.status));
#else
    // The responder needs this order: status line, then fields, then body.
    saida.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(resposta.status));
    for (const auto& [nome, valor] : resposta.cabecalhosCompletos())
        saida.writeHeader(nome, valor);
    // Before Qt 6.5, HEAD and 304 come through here too, and preparar leaves the body in place for
    // HEAD, so comCorpo decides whether it is sent.
    saida.writeBody(resposta.comCorpo ? resposta.corpo : QByteArray());
#endif
}
} // namespace

// The TCP server is a child of this object and is deleted with it. The fleet's clock starts at the
// present monotonic moment.
TServidorHttp::TServidorHttp(std::shared_ptr<TPublicacaoWeb> publicacao, Limites limites, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_publicacao(std::move(publicacao))
    , m_tcp(new TServidorTcpLimitado(limites, this))
    , m_frota(RelogioWeb::agoraMs())
{
    montarRotas();
}

TServidorHttp::~TServidorHttp() = default;

// Fills the path table that responder searches. A path is served only if it is entered here,
// character for character.
void TServidorHttp::montarRotas()
{
    for (const Arquivo& a : arquivos)
        m_rotas.insert(QLatin1String(a.caminho), [a](const QHttpServerRequest&) -> Resposta {
            // The hash is index.html's inline loader's: change one, change the other.
            static const QByteArray politica = "default-src 'none'; script-src 'self' "
                                               "'sha256-4RbLx4zUi7i1BsdT1mtNQhT7kKoccacJS+NFzaQib3o='; "
                                               "style-src 'self'; font-src 'self'; connect-src 'self'; "
                                               "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
            return { 200, a.tipo, lerRecurso(a.recurso), {}, { { "Content-Security-Policy", politica } } };
        });
    // Binds a member function to this server, so that every entry of the table has the same
    // signature whether it is a method or a free lambda.
    const auto rota = [this](const char* caminho, Resposta (TServidorHttp::*tratador)(const QHttpServerRequest&)) {
        m_rotas.insert(
            QLatin1String(caminho), [this, tratador](const QHttpServerRequest& r) { return (this->*tratador)(r); });
    };
    rota("/api/paginas.json", &TServidorHttp::paginas);
    rota("/api/resultado.json", &TServidorHttp::resultado);
    rota("/api/telas.json", &TServidorHttp::telas);
    rota("/api/estado.json", &TServidorHttp::estado);
    rota("/api/saude.json", &TServidorHttp::saude);
    rota("/metrics", &TServidorHttp::metricas);
    rota("/api/historico.json", &TServidorHttp::historico);
    rota("/api/movimento.json", &TServidorHttp::movimento);
    rota("/frota", &TServidorHttp::frota);
    rota("/api/frota.json", &TServidorHttp::frotaJson);
    // The fleet page's policy allows styles from this server but none inline, so its style sheet
    // needs a path of its own. The class names sem_contato and dados_antigos colour whole rows.
    m_rotas.insert(QStringLiteral("/frota.css"), [](const QHttpServerRequest&) -> Resposta {
        static const QByteArray css
            = "body{font-family:\"DejaVu Sans\",sans-serif;margin:1em;background:#fff;color:#002346}"
              "table{border-collapse:collapse}th,td{border:1px solid #c0c0c0;padding:.3em .6em;text-align:left}"
              "th{background:#002346;color:#fff}tr.sem_contato td{background:#d00000;color:#fff;font-weight:bold}"
              "tr.dados_antigos td{background:#ffaa00;color:#000}";
        return { 200, "text/css; charset=utf-8", css, {}, {} };
    });
}

// Declares every window before the probe starts, so the first round already knows them all. With
// none to watch, no probe is made; browsers still reach the fleet list through notarNavegador.
void TServidorHttp::comecarFrota(const std::vector<std::pair<QString, QString>>& janelas)
{
    for (const auto& [nome, endereco] : janelas)
        m_frota.declararJanela(nome, endereco);
    if (janelas.empty())
        return;
    // The interval is passed as a function, so the probe can follow a change in the published
    // state. The probe is a child of this server.
    auto* sonda = new TSondaFrota(
        m_frota, [this] { return intervaloFrotaMs(); }, this);
    sonda->comecar();
}

// The program's own refresh interval, or 30 seconds while the state has none (zero or negative).
qint64 TServidorHttp::intervaloFrotaMs() const
{
    const qint64 intervalo = m_publicacao->estado().intervaloConsultaMs;
    return intervalo > 0 ? intervalo : 30'000;
}

// Records what a browser says about itself in the query of its state request. Without "tela", its
// identifier, the request is not from a page to be tracked and is left out of the fleet.
void TServidorHttp::notarNavegador(const QHttpServerRequest& request)
{
    const QUrlQuery consulta = request.query();
    if (!consulta.hasQueryItem(QStringLiteral("tela")))
        return;
    const auto item
        = [&consulta](const char* nome) { return consulta.queryItemValue(QLatin1String(nome), QUrl::FullyDecoded); };
    TFrota::Vista v;
    // The text comes from the client and is stored, so its length is bounded.
    v.setor = item("setor").left(20);
    // "pagina=2/5" means screen 2 of 5. Without exactly one slash both numbers keep their
    // defaults; a part that is not a number becomes 0.
    const QStringList pagina = item("pagina").split(u'/');
    if (pagina.size() == 2) {
        v.tela = pagina.at(0).toInt();
        v.telas = pagina.at(1).toInt();
    }
    v.pausado = item("pausa") == QLatin1String("1");
    bool ok = false;
    const qint64 idade = item("idade").toLongLong(&ok);
    // -1 stands for an unknown age: missing, not a number, or negative.
    v.idadeDadosMs = ok && idade >= 0 ? idade : -1;
    v.dadosAntigos = item("antigos") == QLatin1String("1");
    // The browser's engine and its major version: which televisions still run the old ones.
    static const QRegularExpression motor(QStringLiteral("(Firefox|Chrome|Chromium|Version)/([0-9]+)"));
    const auto m = motor.match(QString::fromLatin1(request.value("User-Agent")));
    v.versao = m.hasMatch() ? m.captured(1) + u' ' + m.captured(2) : QString();
    QHostAddress endereco = request.remoteAddress();
    bool ipv4 = false;
    // A socket that listens for both families reports an IPv4 client in the mapped IPv6 form.
    // Converting it back gives one client the same text either way.
    const quint32 v4 = endereco.toIPv4Address(&ipv4);
    if (ipv4)
        endereco = QHostAddress(v4);
    m_frota.contatoNavegador(item("tela"), endereco.toString(), v, RelogioWeb::agoraMs());
}

// The times are judged when asked: the same contacts give another page as the clock moves on, so
// the answer carries no ETag and is sent whole each time.
TServidorHttp::Resposta TServidorHttp::frota(const QHttpServerRequest&)
{
    return { 200, "text/html; charset=utf-8", m_frota.html(RelogioWeb::agoraMs(), intervaloFrotaMs()), {},
        { { "Content-Security-Policy", "default-src 'none'; style-src 'self'; frame-ancestors 'none'" } } };
}

TServidorHttp::Resposta TServidorHttp::frotaJson(const QHttpServerRequest&)
{
    return { 200, tipoJson, m_frota.json(RelogioWeb::agoraMs(), intervaloFrotaMs()), {}, {} };
}

// Returns nothing on success and the message to show on failure.
std::optional<QString> TServidorHttp::escutar(const QHostAddress& endereco, quint16 porta)
{
    if (!m_tcp->listen(endereco, porta))
        return QStringLiteral("O servidor web não pôde escutar em %1 porta %2: %3")
            .arg(endereco.toString())
            .arg(porta)
            .arg(m_tcp->errorString());
    // Qt expects a server that is already listening here, so this has to follow listen().
    bind(m_tcp);
    return std::nullopt;
}

quint16 TServidorHttp::porta() const
{
    return m_tcp->serverPort();
}

// Chooses the answer without sending it. HEAD runs the same handler as GET, so its headers agree
// with GET's; preparar marks the body as not to be sent.
TServidorHttp::Resposta TServidorHttp::responder(const QHttpServerRequest& request)
{
    const auto metodo = request.method();
    if (metodo != QHttpServerRequest::Method::Get && metodo != QHttpServerRequest::Method::Head)
        return { 405, "text/plain; charset=utf-8", "405\n", {}, { { "Allow", "GET, HEAD" } } };
    // The path as it came, still encoded: "%2e%2e" is not "..", and neither is anywhere in the table.
    const auto rota = m_rotas.constFind(request.url().path(QUrl::FullyEncoded));
    if (rota == m_rotas.constEnd())
        return naoEncontrado();
    return (*rota)(request);
}

TServidorHttp::Resposta TServidorHttp::paginas(const QHttpServerRequest&)
{
    // The pointer is held in a local, so a refresh that publishes another snapshot meanwhile
    // cannot separate the body from its tag.
    const auto instantaneo = m_publicacao->instantaneo();
    return { 200, tipoJson, instantaneo->json(), instantaneo->etag(), {} };
}

// The full result for instances that follow this one, plain or compressed as the client accepts.
TServidorHttp::Resposta TServidorHttp::resultado(const QHttpServerRequest& request)
{
    const auto instantaneo = m_publicacao->instantaneo();
    // Noted before the check for data, so a follower that asks too early already counts and the
    // first refresh can prepare the result for it.
    m_publicacao->registrarSeguidor();
    // A few bytes: followers may ask again each second, and show the first refresh within one of it.
    if (instantaneo->numero() == 0)
        return { 503, "text/plain; charset=utf-8", "ainda sem dados: a primeira leitura do banco não terminou\n", {},
            { { "Retry-After", "1" } } };
    // The age goes with every answer, a 304 included: the body stays the same while the numbers grow old.
    const qint64 idade = std::max<qint64>(0, RelogioWeb::agoraMs() - instantaneo->lidoMs());
    // The body depends on Accept-Encoding, and Vary tells caches to keep the two forms apart.
    // preparar adds these fields to a 304 as well.
    QList<std::pair<QByteArray, QByteArray>> extras { { TFormatoResultado::cabecalhoIdade, QByteArray::number(idade) },
        { "Vary", "Accept-Encoding" } };
    bool deflate = false;
    for (const QByteArray& codificacao : request.value("Accept-Encoding").split(',')) {
        const QList<QByteArray> partes = codificacao.split(';');
        if (partes.first().trimmed().toLower() != "deflate")
            continue;
        // "deflate;q=0" refuses it.
        deflate = partes.size() < 2 || partes.at(1).trimmed().toLower().mid(2).toDouble() > 0;
    }
    if (!deflate)
        return { 200, tipoJson, instantaneo->resultado(), instantaneo->etagResultado(), extras };
    // Added only on this path: the plain answer must not name a coding.
    extras.emplaceBack("Content-Encoding", "deflate");
    return { 200, tipoJson, instantaneo->resultadoComprimido(), instantaneo->etagResultadoComprimido(), extras };
}

// The page's regular poll, which also serves as the browser's sign of life for the fleet: the
// contact is noted before the answer is made.
TServidorHttp::Resposta TServidorHttp::estado(const QHttpServerRequest& request)
{
    notarNavegador(request);
    const qint64 agora = RelogioWeb::agoraMs();
    return { 200, tipoJson, RespostasWeb::estado(m_publicacao->estado(), m_publicacao->instantaneo()->numero(), agora),
        {}, {} };
}

// The status comes from RespostasWeb::saude together with the body, so a monitor can judge by the
// code alone.
TServidorHttp::Resposta TServidorHttp::saude(const QHttpServerRequest&)
{
    const qint64 agora = RelogioWeb::agoraMs();
    const auto [status, corpo] = RespostasWeb::saude(m_publicacao->estado(), agora);
    return { status, tipoJson, corpo, {}, {} };
}

// Counters and states in the Prometheus text format. The request count already includes this
// request, as handleRequest adds it first.
TServidorHttp::Resposta TServidorHttp::metricas(const QHttpServerRequest&)
{
    const qint64 agora = RelogioWeb::agoraMs();
    RespostasWeb::Servidor s;
    s.conexoesAbertas = m_tcp->conexoesAbertas();
    s.recusadas = m_tcp->recusadas();
    s.requisicoes = m_requisicoes;
    s.setoresNoInstantaneo = int(m_publicacao->instantaneo()->setores().size());
    s.memoriaBytes = RespostasWeb::memoriaResidente();
    // s.resumo is a bare pointer into this snapshot. The local shared_ptr must outlive the call to
    // RespostasWeb::metricas, or a refresh could free the summary while it is read.
    const auto instantaneo = m_publicacao->instantaneo();
    if (instantaneo->resumo())
        s.resumo = &*instantaneo->resumo();
    QByteArray corpo = RespostasWeb::metricas(m_publicacao->estado(), s, agora);
    corpo += "# HELP varquelin_frota_telas Screens of the fleet page (browsers of this page and [FROTA] instances) by "
             "state.\n"
             "# TYPE varquelin_frota_telas gauge\n";
    // One sample per state. The HELP and TYPE lines above have to come before the samples of their
    // metric.
    for (const auto& [situacao, n] : m_frota.contagem(agora, intervaloFrotaMs()))
        corpo += "varquelin_frota_telas{estado=\"" + QByteArray(TFrota::nomeSituacao(situacao)) + "\"} "
            + QByteArray::number(n) + '\n';
    return { 200, "text/plain; version=0.0.4; charset=utf-8", corpo, {}, {} };
}

// One stretch of the recorded history. The statuses tell the cases apart: 400 for a query that
// cannot be read, 404 when no history file is set, 503 when reading the file fails.
TServidorHttp::Resposta TServidorHttp::historico(const QHttpServerRequest& request)
{
    const QUrlQuery consulta = request.query();
    const auto pedido
        = RespostasWeb::lerConsultaHistorico(consulta.queryItemValue(QStringLiteral("setor"), QUrl::FullyDecoded),
            consulta.queryItemValue(QStringLiteral("desde"), QUrl::FullyDecoded),
            consulta.hasQueryItem(QStringLiteral("desde")), QDateTime::currentDateTimeUtc());
    if (const auto* erro = std::get_if<QByteArray>(&pedido))
        return { 400, "text/plain; charset=utf-8", *erro, {}, {} };
    const auto& c = std::get<RespostasWeb::ConsultaHistorico>(pedido);
    const QString arquivo = m_publicacao->estado().arquivoHistorico;
    if (arquivo.isEmpty())
        return { 404, "text/plain; charset=utf-8", "sem histórico: HISTORICO está vazio\n", {}, {} };
    // The database object is kept between requests and replaced only when the configured path has
    // changed.
    if (!m_historico || m_historico->caminho() != arquivo)
        m_historico = std::make_unique<TBancoHistorico>(arquivo, 1, true);
    // One row more than an answer may hold: getting it shows that something was left over, without
    // a second query.
    auto lidas = m_historico->ler(c.setor, c.desde, c.ate, RespostasWeb::entradasMaximas + 1);
    if (!lidas)
        return { 503, "text/plain; charset=utf-8", lidas.falha().texto.toUtf8() + '\n', {}, {} };
    std::vector<TEntradaHistorico>& entradas = lidas.valor();
    QDateTime continua;
    if (int(entradas.size()) > RespostasWeb::entradasMaximas) {
        // Cut after the last whole refresh; the next answer starts at the one left out.
        entradas.resize(size_t(RespostasWeb::entradasMaximas));
        continua = entradas.back().Hora;
        // Relies on rows in order of Hora. Were the maximum 4 and the hours read 10, 10, 11, 11,
        // 11, the fifth row is cut, `continua` becomes 11 and both remaining rows of 11 go,
        // leaving 10, 10. The refresh at 11 then comes whole in the next answer.
        while (!entradas.empty() && entradas.back().Hora == continua)
            entradas.pop_back();
    }
    return { 200, tipoJson, RespostasWeb::historico(entradas, continua), {}, {} };
}

// The JSON was made by whoever published the state; here it is only passed on.
TServidorHttp::Resposta TServidorHttp::movimento(const QHttpServerRequest&)
{
    return { 200, tipoJson, m_publicacao->estado().movimentoJson, {}, {} };
}

TServidorHttp::Resposta TServidorHttp::naoEncontrado()
{
    return { 404, "text/plain; charset=utf-8", "404\n", {}, {} };
}

// The pages laid out for one browser window. Layouts are kept by size and cap height for one
// snapshot, so browsers with equal screens cost one layout between them.
TServidorHttp::Resposta TServidorHttp::telas(const QHttpServerRequest& request)
{
    const QUrlQuery consulta = request.query();
    bool okL = false;
    bool okA = false;
    const int largura = consulta.queryItemValue(QStringLiteral("largura")).toInt(&okL);
    const int altura = consulta.queryItemValue(QStringLiteral("altura")).toInt(&okA);
    // Bounds the work and memory a single request can ask for, and keeps sizes too small for a
    // layout out of TTelasWeb.
    if (!okL || !okA || largura < 100 || altura < 100 || largura > 16384 || altura > 16384)
        return { 400, "text/plain; charset=utf-8", "largura e altura: 100 a 16384\n", {}, {} };
    const auto instantaneo = m_publicacao->instantaneo();
    // A new snapshot makes all kept layouts stale. They are replaced by those published with it,
    // or by none if yet another snapshot has been published since the line above.
    if (instantaneo->numero() != m_numeroTelas) {
        m_telas = m_publicacao->telasProntas(instantaneo->numero());
        m_numeroTelas = instantaneo->numero();
    }
    const QSize tamanho(largura, altura);
    // The browser's whole screen, in its CSS pixels, tells how large a pixel is there; without it (an old
    // page) the window is taken for the screen.
    const int larguraTela = consulta.queryItemValue(QStringLiteral("telaLargura")).toInt();
    const int alturaTela = consulta.queryItemValue(QStringLiteral("telaAltura")).toInt();
    // A missing or unreadable number becomes 0 and fails the lower bound, so either one being
    // absent makes the window count as the screen.
    const QSize tela = larguraTela >= 100 && alturaTela >= 100 && larguraTela <= 16384 && alturaTela <= 16384
        ? QSize(larguraTela, alturaTela)
        : tamanho;
    const TEstadoWeb estado = m_publicacao->estado();
    // Rounded, so that browsers of one kind of screen share their layouts.
    const double alturaMaiuscula
        = std::ceil(TLegibilidade::ParaNavegador(estado.distancia, estado.polegadas, tela).alturaMaiusculaMinima() * 10)
        / 10;
    // Noted even when the layout is already there: it keeps this size among the recent ones, for
    // which the next snapshot can come with its layouts made.
    m_publicacao->registrarTamanho(tamanho, alturaMaiuscula);
    const QString chave = TTelasWeb::chave(tamanho, alturaMaiuscula);
    auto it = m_telas.find(chave);
    if (it == m_telas.end()) {
        // Only a size not asked for before the snapshot was made is laid out here; a handful of screen sizes
        // per factory, and the cap only guards against a client that tries many.
        if (m_telas.size() >= TPublicacaoWeb::maxTamanhos)
            m_telas.clear();
        // insert returns a valid iterator, which matters after clear() has invalidated the earlier
        // one.
        it = m_telas.insert(chave, TTelasWeb::json(*instantaneo, tamanho, alturaMaiuscula));
    }
    // The same snapshot has a different body for each size, so the key goes into the tag, inside
    // the closing quote: "7-ab" becomes "7-ab-" plus the key.
    const QByteArray etag = instantaneo->etag().chopped(1) + '-' + chave.toLatin1() + '"';
    return { 200, tipoJson, *it, etag, {} };
}

// Adds what all answers share: the condition on the ETag, the caching and protection headers, and
// the fate of the connection. It sends nothing, so both versions of enviar work from the same
// result.
RespostaHttp TServidorHttp::preparar(const QHttpServerRequest& request, const Resposta& resposta)
{
    RespostaHttp r;
    r.status = resposta.status;
    r.comCorpo = request.method() != QHttpServerRequest::Method::Head;
    // The header is compared whole with the one current tag. Only a 200 can turn into a 304; an
    // error keeps its status and body.
    if (!resposta.etag.isEmpty() && r.status == 200 && request.value("If-None-Match") == resposta.etag) {
        r.status = 304;
        r.comCorpo = false;
    }
    // A 304 has no body and so no type, but it still carries the ETag and the fields below.
    if (r.status != 304) {
        r.cabecalhos.emplaceBack("Content-Type", resposta.tipo);
        // Kept for HEAD as well, where comCorpo is false; code that writes the answer has to look
        // at that flag.
        r.corpo = resposta.corpo;
    }
    if (!resposta.etag.isEmpty())
        r.cabecalhos.emplaceBack("ETag", resposta.etag);
    // "no-cache" lets the browser store the answer but makes it ask again before each use, which
    // is what brings the If-None-Match above.
    r.cabecalhos.emplaceBack("Cache-Control", "no-cache");
    r.cabecalhos.emplaceBack("X-Content-Type-Options", "nosniff");
    r.cabecalhos.emplaceBack("Referrer-Policy", "no-referrer");
    r.cabecalhos.append(resposta.extras);
    r.fechar = request.value("Connection").toLower() == "close";
    if (r.fechar)
        r.cabecalhos.emplaceBack("Connection", "close");
    return r;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// Returning true tells Qt the request is dealt with. That holds for a 404 or 405 too, since
// responder gives an answer for every method and path.
bool TServidorHttp::handleRequest(const QHttpServerRequest& request, QHttpServerResponder& saida)
{
    ++m_requisicoes;
    enviar(request, preparar(request, responder(request)), saida);
    return true;
}

void TServidorHttp::missingHandler(const QHttpServerRequest& request, QHttpServerResponder& saida)
{
    enviar(request, preparar(request, naoEncontrado()), saida);
}

// Ordinary answers go through Qt's responder; the three special cases are written as raw bytes to
// the connection's socket.
void TServidorHttp::enviar(const QHttpServerRequest& request, const RespostaHttp& resposta, QHttpServerResponder& saida)
{
    if (resposta.comCorpo && !resposta.fechar) {
        escrever(saida, resposta);
        return;
    }
    // HEAD, 304 and Connection: close are answered on the socket itself (see EscritaHttp).
    QTcpSocket* socket = socketDe(request);
    if (!socket)
        return; // the client has gone
    // disconnectFromHost lets bytes still waiting go out before it closes, so the answer is not
    // cut short.
    socket->write(EscritaHttp::bytes(resposta));
    socket->flush();
    if (resposta.fechar)
        socket->disconnectFromHost();
}

QTcpSocket* TServidorHttp::socketDe(const QHttpServerRequest& request) const
{
    // Qt keeps each connection's socket under its handler for the connection, which is this server's child.
    const auto sockets = findChildren<QTcpSocket*>();
    // The client's address and port together identify one connection to this server. The search
    // runs through all open sockets, but only for the answers enviar does not give to the
    // responder.
    for (QTcpSocket* s : sockets)
        if (s->peerPort() == request.remotePort() && s->peerAddress() == request.remoteAddress())
            return s;
    return nullptr;
}
#else
bool TServidorHttp::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    ++m_requisicoes;
    enviar(request, preparar(request, responder(request)), socket);
    return true;
}

void TServidorHttp::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    enviar(request, preparar(request, naoEncontrado()), socket);
}

// Here Qt hands over the socket itself, so closing needs no search. The answer is written first,
// flushed, and only then is the connection ended.
void TServidorHttp::enviar(const QHttpServerRequest& request, const RespostaHttp& resposta, QTcpSocket* socket)
{
    // Before Qt 6.5 the responder writes the fields as given, so HEAD and 304 need nothing by hand.
    QHttpServerResponder responder = makeResponder(request, socket);
    escrever(responder, resposta);
    if (resposta.fechar) {
        socket->flush();
        socket->disconnectFromHost();
    }
}
#endif
