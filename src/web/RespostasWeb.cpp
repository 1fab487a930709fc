/*
 * Turns the state of the display into the bodies the web server sends: the page's state, the
 * health answer, the Prometheus metrics and the history. Callers pass the present moment in, and
 * agoraMs must come from the same clock as the state's millisecond fields, since ages are plain
 * differences between them. State, health and metrics take the verdict on old data from one
 * function, so they agree for the same moment. History requests go the other way round: the
 * query's text is first checked and turned into a time window, and the entries found are then
 * written as JSON. Nothing is remembered between calls.
 */
#include "RespostasWeb.h"

#include "dashboard/TIdadeDados.h"
#include "web/Json.h"

#include <QFile>
#include <QTimeZone>
#include <algorithm>

namespace {
/// A count as the history wrote it (TPares::texto) is a JSON number as it stands; anything else in the file
/// (another program's writing) goes out as null, never as raw text.
QByteArray numeroJson(const QString& texto)
{
    // A minus sign is stepped over, then digits are counted separately before and after one point.
    // "12.50" counts 2 and 2 and passes; ".5", "1.2.3", "1e5" and "+3" stop in the loop and become
    // null.
    int i = texto.startsWith(u'-') ? 1 : 0;
    int digitos = 0;
    bool ponto = false;
    int depoisDoPonto = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // isDigit() also accepts the digits of other scripts, which JSON does not allow; the limit
        // of 128 leaves 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            ++(ponto ? depoisDoPonto : digitos);
        else if (c == u'.' && !ponto && digitos > 0)
            ponto = true;
        else
            return QByteArrayLiteral("null");
    }
    // Catches what the loop lets through: an empty text or a lone "-" has no digits, "5." has none
    // after the point, and "007" has a leading zero, which JSON forbids. "0", "-0" and "0.5" pass.
    if (digitos == 0 || (ponto && depoisDoPonto == 0) || (digitos > 1 && texto[texto.startsWith(u'-') ? 1 : 0] == u'0'))
        return QByteArrayLiteral("null");
    return texto.toLatin1();
}

qint64 desdeUltimaBoa(const TEstadoWeb& e, qint64 agoraMs)
{
    // Before the first good refresh the age runs from start-up, so a program that never gets data
    // also grows old.
    return agoraMs - e.ultimaBoaMs.value_or(e.inicioMs);
}

QByteArray segundos(qint64 ms)
{
    // Three decimals keep every millisecond: 1500 becomes 1.500.
    return QByteArray::number(double(ms) / 1000.0, 'f', 3);
}

void metrica(QByteArray& s, const char* nome, const char* tipo, const char* ajuda)
{
    // Writes the description only; the caller appends the samples. ajuda goes out unescaped, so it
    // has to be a single line.
    s += QByteArrayLiteral("# HELP ") + nome + ' ' + ajuda + "\n# TYPE " + nome + ' ' + tipo + '\n';
}
} // namespace

bool RespostasWeb::dadosAntigos(const TEstadoWeb& e, qint64 agoraMs)
{
    return TIdadeDados::Antigos(e.intervaloConsultaMs, e.duracaoUltimaMs, desdeUltimaBoa(e, agoraMs));
}

// Lets the page know in advance when the numbers turn old, without asking again. The result is -1
// when no limit applies and 0 when the limit has already passed, so the two cases must be kept
// apart.
qint64 RespostasWeb::antigosEmMs(const TEstadoWeb& e, qint64 agoraMs)
{
    const std::optional<qint64> limite = TIdadeDados::Limite(e.intervaloConsultaMs, e.duracaoUltimaMs);
    if (!limite)
        return -1;
    // The extra millisecond leads to the first moment beyond the limit. With a limit of 100000 and
    // an age of 40000 the answer is 60001; from an age of 100001 on it is held at 0, as a negative
    // result could be mistaken for the -1 above.
    return std::max<qint64>(0, *limite + 1 - desdeUltimaBoa(e, agoraMs));
}

QByteArray RespostasWeb::estado(const TEstadoWeb& e, quint64 numeroInstantaneo, qint64 agoraMs)
{
    // Times that do not exist yet go out as -1: desdeTrocaMs while trocaPaginaMs is 0, and
    // idadeDadosMs before the first good refresh. That differs from the health answer, whose age
    // counts from start-up in that case. The repeat count is forced to 0 when there is no error
    // text, so an old count does not appear beside a null error.
    return "{\"instantaneo\":" + Json::numero(qint64(numeroInstantaneo)) + ",\"modo\":" + Json::texto(e.modo)
        + ",\"setor\":" + Json::numero(e.setor) + ",\"codigoSetor\":" + Json::texto(e.codigoSetor)
        + ",\"tela\":" + Json::numero(e.tela) + ",\"telas\":" + Json::numero(e.telas)
        + ",\"resumo\":" + Json::logico(e.resumo) + ",\"comResumo\":" + Json::logico(e.comResumo)
        + ",\"desdeTrocaMs\":" + Json::numero(e.trocaPaginaMs ? agoraMs - e.trocaPaginaMs : -1)
        + ",\"intervaloPaginaMs\":" + Json::numero(e.intervaloPaginaMs) + ",\"intervaloConsultaMs\":"
        + Json::numero(e.intervaloConsultaMs) + ",\"dadosAntigos\":" + Json::logico(dadosAntigos(e, agoraMs))
        + ",\"antigosEmMs\":" + Json::numero(antigosEmMs(e, agoraMs))
        + ",\"idadeDadosMs\":" + Json::numero(e.ultimaBoaMs ? agoraMs - *e.ultimaBoaMs : -1) + ",\"ultimaAtualizacao\":"
        + (e.ultimaBoa.isValid() ? Json::texto(e.ultimaBoa.toString(Qt::ISODate)) : QByteArrayLiteral("null"))
        + ",\"pausado\":" + Json::logico(e.pausado) + ",\"textoPausa\":" + Json::texto(e.textoPausa)
        + ",\"minutosPausa\":" + Json::numero(e.minutosPausa) + ",\"pausaMs\":" + Json::numero(e.pausaMs)
        + ",\"erro\":" + (e.ultimoErro.isEmpty() ? QByteArrayLiteral("null") : Json::texto(e.ultimoErro))
        + ",\"repeticoesErro\":" + Json::numero(e.ultimoErro.isEmpty() ? 0 : e.repeticoesErro)
        + ",\"andon\":" + andon(e) + ",\"versao\":" + Json::texto(QStringLiteral(VARQUELIN_VERSAO)) + '}';
}

QByteArray RespostasWeb::andon(const TEstadoWeb& e)
{
    // The empty answer has the same two fields as a full one, so the page can read texto and
    // setores without a special case.
    if (!e.andon)
        return QByteArrayLiteral("{\"texto\":\"\",\"setores\":[]}");
    QByteArray s = "{\"texto\":" + Json::texto(TSituacaoAndon::TextoFaixaResumo(*e.andon)) + ",\"setores\":[";
    bool primeiro = true;
    for (const TAndonSetor& a : e.andon->Setores) {
        // The first entry goes without a comma. The overdue count is inserted as its own text,
        // without quotes, so it reaches the page as an exact number.
        s += (primeiro ? "{\"setor\":" : ",{\"setor\":") + Json::texto(a.Codigo)
            + ",\"limite\":" + Json::numero(a.Limite) + ",\"atrasado\":" + a.Atrasados.texto().toLatin1()
            + ",\"excedido\":" + Json::logico(a.Excedido) + ",\"reconhecido\":" + Json::logico(a.Reconhecido)
            + ",\"texto\":" + Json::texto(TSituacaoAndon::TextoFaixa(a)) + '}';
        primeiro = false;
    }
    return s + "]}";
}

std::pair<int, QByteArray> RespostasWeb::saude(const TEstadoWeb& e, qint64 agoraMs)
{
    const bool antigos = dadosAntigos(e, agoraMs);
    // Old data is tested first: a program still without a good refresh says "iniciando" until the
    // limit passes, and "dados antigos" from then on.
    const char* situacao = antigos ? "dados antigos" : (e.ultimaBoaMs ? "ok" : "iniciando");
    // Negative values of duration and statement count mean there is no last good refresh to tell
    // about and are written as null, not as a number.
    QByteArray s = "{\"situacao\":" + Json::texto(QLatin1String(situacao)) + ",\"modo\":" + Json::texto(e.modo)
        + ",\"versao\":" + Json::texto(QStringLiteral(VARQUELIN_VERSAO)) + ",\"ultimaAtualizacao\":"
        + (e.ultimaBoa.isValid() ? Json::texto(e.ultimaBoa.toString(Qt::ISODate)) : QByteArrayLiteral("null"))
        + ",\"idadeSegundos\":" + segundos(desdeUltimaBoa(e, agoraMs)) + ",\"intervaloConsultaSegundos\":"
        + segundos(e.intervaloConsultaMs) + ",\"atualizacaoEmCurso\":" + Json::logico(e.refreshEmCurso)
        + ",\"duracaoUltimaSegundos\":" + (e.duracaoUltimaMs >= 0 ? segundos(e.duracaoUltimaMs) : "null")
        + ",\"comandosUltima\":" + (e.comandosUltima >= 0 ? Json::numero(e.comandosUltima) : "null")
        + ",\"atualizacoesBoas\":" + Json::numero(qint64(e.atualizacoesBoas))
        + ",\"atualizacoesFalhas\":" + Json::numero(qint64(e.atualizacoesFalhas))
        + ",\"ultimoErro\":" + (e.ultimoErro.isEmpty() ? QByteArrayLiteral("null") : Json::texto(e.ultimoErro))
        + ",\"repeticoesErro\":" + Json::numero(e.repeticoesErro) + ",\"setor\":" + Json::texto(e.codigoSetor)
        + ",\"tela\":" + Json::numero(e.tela) + ",\"telas\":" + Json::numero(e.telas) + '}';
    // The status code carries the verdict, so a monitor need not read the body. "iniciando" still
    // answers 200.
    return { antigos ? 503 : 200, s };
}

// Escapes a label value for the Prometheus text format; the surrounding quotes are the caller's.
QByteArray RespostasWeb::rotulo(const QString& valor)
{
    QByteArray s = valor.toUtf8();
    // Backslashes go first. For a"b this gives a\"b; with the quotes replaced first, their new
    // backslash would be doubled and the quote would end the label early.
    s.replace('\\', "\\\\");
    s.replace('"', "\\\"");
    s.replace('\n', "\\n");
    return s;
}

// The state covers the display and its refreshes, while servidor brings the rest: connections,
// requests, memory, and the sectors and summary of the snapshot.
QByteArray RespostasWeb::metricas(const TEstadoWeb& e, const Servidor& servidor, qint64 agoraMs)
{
    QByteArray s;
    // Just a starting size to save reallocations; the text grows beyond it when there are many
    // sectors.
    s.reserve(3000);
    metrica(s, "varquelin_info", "gauge", "Version of the program and how it runs; always 1.");
    s += "varquelin_info{versao=\"" + rotulo(QStringLiteral(VARQUELIN_VERSAO)) + "\",modo=\"" + rotulo(e.modo)
        + "\"} 1\n";
    metrica(s, "varquelin_ultima_atualizacao_timestamp_seconds", "gauge",
        "Unix time of the last good refresh; 0 before the first.");
    // This time comes from ultimaBoa, the age below from ultimaBoaMs. Both have to be set together
    // at a good refresh, or the two metrics contradict each other.
    s += "varquelin_ultima_atualizacao_timestamp_seconds "
        + (e.ultimaBoa.isValid() ? segundos(e.ultimaBoa.toMSecsSinceEpoch()) : QByteArrayLiteral("0")) + '\n';
    metrica(s, "varquelin_idade_dados_seconds", "gauge",
        "Seconds since the last good refresh (since start-up before the first).");
    s += "varquelin_idade_dados_seconds " + segundos(desdeUltimaBoa(e, agoraMs)) + '\n';
    metrica(s, "varquelin_dados_antigos", "gauge", "1 while the header band shows old numbers (amber), else 0.");
    s += "varquelin_dados_antigos " + QByteArray(dadosAntigos(e, agoraMs) ? "1" : "0") + '\n';
    metrica(s, "varquelin_atualizacoes_total", "counter", "Refreshes ended since start, by result.");
    s += "varquelin_atualizacoes_total{resultado=\"sucesso\"} " + QByteArray::number(e.atualizacoesBoas) + '\n';
    s += "varquelin_atualizacoes_total{resultado=\"falha\"} " + QByteArray::number(e.atualizacoesFalhas) + '\n';
    metrica(s, "varquelin_erro_repeticoes", "gauge",
        "How often the error shown now was reported in a row; 0 when none is shown.");
    s += "varquelin_erro_repeticoes " + QByteArray::number(e.ultimoErro.isEmpty() ? 0 : e.repeticoesErro) + '\n';
    metrica(s, "varquelin_execucao_duracao_seconds", "gauge", "Duration of the last good refresh.");
    // A sample cannot be null as in the health answer, so the negative value for "none yet" is
    // raised to 0 here and for the statements below.
    s += "varquelin_execucao_duracao_seconds " + segundos(qMax<qint64>(0, e.duracaoUltimaMs)) + '\n';
    metrica(s, "varquelin_execucao_comandos", "gauge", "Statements the last good refresh sent to the database.");
    s += "varquelin_execucao_comandos " + QByteArray::number(qMax<qint64>(0, e.comandosUltima)) + '\n';
    metrica(s, "varquelin_setores", "gauge", "Sectors in the snapshot on screen.");
    s += "varquelin_setores " + QByteArray::number(servidor.setoresNoInstantaneo) + '\n';
    metrica(s, "varquelin_tela", "gauge",
        "Screenful on screen (from 1), labelled with the sector shown; absent before the first page.");
    metrica(s, "varquelin_telas", "gauge", "Screenfuls of the sector shown, labelled with that sector.");
    // A negative sector means no page has been shown. The label follows the rotation, so a sector
    // has a sample just while it is on screen.
    if (e.setor >= 0) {
        const QByteArray r = "{setor=\"" + rotulo(e.codigoSetor) + "\"} ";
        s += "varquelin_tela" + r + QByteArray::number(e.tela) + '\n';
        s += "varquelin_telas" + r + QByteArray::number(e.telas) + '\n';
    }
    metrica(s, "varquelin_memoria_residente_bytes", "gauge", "Resident memory of the process.");
    s += "varquelin_memoria_residente_bytes " + QByteArray::number(servidor.memoriaBytes) + '\n';
    metrica(s, "varquelin_web_conexoes", "gauge", "Connections open to the web server.");
    s += "varquelin_web_conexoes " + QByteArray::number(servidor.conexoesAbertas) + '\n';
    metrica(s, "varquelin_web_requisicoes_total", "counter", "Requests answered by the web server.");
    s += "varquelin_web_requisicoes_total " + QByteArray::number(servidor.requisicoes) + '\n';
    metrica(s, "varquelin_web_conexoes_recusadas_total", "counter",
        "Connections closed at once because the connection cap was reached.");
    s += "varquelin_web_conexoes_recusadas_total " + QByteArray::number(servidor.recusadas) + '\n';
    metrica(s, "varquelin_pares", "gauge",
        "Pending pairs of a sector in the snapshot served, by situation: atrasado (overdue), hoje (due today), "
        "a_seguir (later); exact, as the summary counts them.");
    // Without a summary the metric is declared but has no samples, which a reader can tell from a
    // real count of 0.
    if (servidor.resumo)
        for (const TLinhaResumo& l : servidor.resumo->Setores) {
            const QByteArray setor = "varquelin_pares{setor=\"" + rotulo(l.Codigo) + "\",situacao=\"";
            s += setor + "atrasado\"} " + l.Atrasados.texto().toLatin1() + '\n';
            s += setor + "hoje\"} " + l.Hoje.texto().toLatin1() + '\n';
            s += setor + "a_seguir\"} " + l.Depois.texto().toLatin1() + '\n';
        }
    // Each family's samples right under its own HELP and TYPE lines, as the text format wants.
    const std::vector<TAndonSetor> semAndon;
    // The empty list stands in when there is no andon, so the two loops below need no test of
    // their own.
    const std::vector<TAndonSetor>& andon = e.andon ? e.andon->Setores : semAndon;
    metrica(s, "varquelin_pares_limite", "gauge",
        "Overdue pairs over which the board marks a sector ([LIMITES]); only sectors with a limit.");
    for (const TAndonSetor& a : andon)
        s += "varquelin_pares_limite{setor=\"" + rotulo(a.Codigo) + "\"} " + QByteArray::number(a.Limite) + '\n';
    metrica(s, "varquelin_limite_excedido", "gauge",
        "1 while a sector's overdue pairs are over its limit (the board's andon), else 0.");
    for (const TAndonSetor& a : andon)
        s += "varquelin_limite_excedido{setor=\"" + rotulo(a.Codigo) + "\"} " + (a.Excedido ? "1" : "0") + '\n';
    return s;
}

// Reads the kernel's own figure, which exists where /proc does; elsewhere, or if the line is not
// found, the result is 0.
qint64 RespostasWeb::memoriaResidente()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The file is read in one go because files under /proc report a size of 0. The line looks like
    // "VmRSS:   12345 kB": the first 6 characters are cut, the first word is the number, and times
    // 1024 it gives 12641280 bytes.
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Returns either the window to look up or, when a parameter is unusable, the message for the
// client; the caller has to check which one it got.
std::variant<RespostasWeb::ConsultaHistorico, QByteArray> RespostasWeb::lerConsultaHistorico(
    const QString& setor, const QString& desde, bool temDesde, const QDateTime& agora)
{
    constexpr qint64 semanaMs = 7LL * 24 * 3600 * 1000;
    ConsultaHistorico c;
    c.setor = setor;
    if (setor.size() > 100)
        return QByteArrayLiteral("setor: um código de setor\n");
    // temDesde separates a missing parameter from an empty one: missing means the last week, while
    // an empty text goes on to the parser and is refused as a date.
    if (!temDesde) {
        // The end lies one millisecond after agora, so an entry stamped exactly agora is still
        // below it.
        c.ate = agora.addMSecs(1);
        c.desde = c.ate.addMSecs(-semanaMs);
        return c;
    }
    // Two readings are tried, with milliseconds first, and the request is refused when both fail.
    QDateTime d = QDateTime::fromString(desde, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(desde, Qt::ISODate);
    if (!d.isValid())
        return QByteArrayLiteral("desde: uma data e hora ISO 8601, como 2026-03-02T06:00:00Z\n");
    // A time without a zone is UTC, as every "hora" of the answer is.
    if (d.timeSpec() == Qt::LocalTime)
        d.setTimeZone(QTimeZone::utc());
    // By now 2026-03-02T06:00:00 without a zone means 06:00 UTC: the clock reading was kept, not
    // converted. The window then ends at 2026-03-09T06:00:00Z, and it may reach into the future.
    c.desde = d;
    c.ate = d.addMSecs(semanaMs);
    return c;
}

// Writes the entries in the order given, without sorting or filtering them.
QByteArray RespostasWeb::historico(const std::vector<TEntradaHistorico>& entradas, const QDateTime& continua)
{
    QByteArray s;
    // About 110 bytes per entry plus the frame; an estimate that spares a long answer repeated
    // reallocation, not a limit.
    s.reserve(qsizetype(entradas.size()) * 110 + 64);
    s += "{\"historico\":[";
    bool primeira = true;
    for (const TEntradaHistorico& e : entradas) {
        if (!primeira)
            s += ',';
        primeira = false;
        // The counts come as text from the history, so they pass through numeroJson() and a
        // malformed one costs its own field, not the validity of the whole answer.
        s += "{\"hora\":" + Json::texto(e.Hora.toUTC().toString(Qt::ISODateWithMs))
            + ",\"setor\":" + Json::texto(e.Setor.Codigo) + ",\"atrasado\":" + numeroJson(e.Setor.Atrasado)
            + ",\"hoje\":" + numeroJson(e.Setor.Hoje) + ",\"a_seguir\":" + numeroJson(e.Setor.ASeguir)
            + ",\"total\":" + numeroJson(e.Setor.Total) + '}';
    }
    // continua has the ISO form with milliseconds and in UTC that lerConsultaHistorico() reads, so
    // a client can send it back as desde. An invalid date becomes null.
    s += "],\"continua\":"
        + (continua.isValid() ? Json::texto(continua.toUTC().toString(Qt::ISODateWithMs)) : QByteArrayLiteral("null"))
        + "}";
    return s;
}
