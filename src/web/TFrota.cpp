/*
 * Keeps a list of screens and reports how each is doing. Window instances are declared by name and
 * then updated by poll answers or failures; browsers enter the list at their first contact. Each
 * contact stores what the screen showed and when, and nothing else is computed then: silence,
 * staleness and the data's age are worked out from the stored contact when the JSON, the page or
 * the counts are asked for. The caller passes in the time and the refresh interval, and those
 * times must share the clock of the start time given at construction.
 */
#include "TFrota.h"

#include "web/Json.h"

#include <algorithm>

namespace {
// A missing key or a value that isn't a string gives an empty string.
QString texto(const QJsonObject& o, const char* chave)
{
    return o.value(QLatin1String(chave)).toString();
}

/// HTML text: every character that could open markup written as an entity.
QByteArray escapar(const QString& s)
{
    return s.toHtmlEscaped().toUtf8();
}

// Cuts to whole units and changes unit only at two of the next: 119,999 ms gives "119 s", 120,000
// ms "2 min", 7,199 s "119 min" and 7,200 s "2 h". Negative means unknown and gives a dash.
QString duracao(qint64 ms)
{
    if (ms < 0)
        return QStringLiteral("—");
    const qint64 s = ms / 1000;
    if (s < 120)
        return QStringLiteral("%1 s").arg(s);
    if (s < 7200)
        return QStringLiteral("%1 min").arg(s / 60);
    return QStringLiteral("%1 h").arg(s / 3600);
}
} // namespace

TFrota::TFrota(qint64 inicioMs)
    : m_inicioMs(inicioMs)
{
}

// A name is unique only within its type, so a window and a browser may share one. The pointer goes
// into the vector: adding or erasing a screen invalidates it.
TFrota::Tela* TFrota::achar(const QString& nome, Tipo tipo)
{
    const auto it
        = std::find_if(m_telas.begin(), m_telas.end(), [&](const Tela& t) { return t.tipo == tipo && t.nome == nome; });
    return it == m_telas.end() ? nullptr : &*it;
}

// A name declared again keeps its first address. Until it answers, the window has no contact time
// and its silence counts from the start.
void TFrota::declararJanela(const QString& nome, const QString& endereco)
{
    if (achar(nome, Tipo::Janela))
        return;
    Tela t;
    t.nome = nome;
    t.tipo = Tipo::Janela;
    t.endereco = endereco;
    m_telas.push_back(t);
}

void TFrota::contatoNavegador(const QString& nome, const QString& endereco, const Vista& vista, qint64 agoraMs)
{
    // Only what reads as a name: printable, short; anything else and the address names it.
    QString limpo;
    // The cut comes before the filter, so dropped characters count towards the 40.
    for (const QChar c : nome.left(maximoNome))
        if (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u' ')
            limpo += c;
    limpo = limpo.trimmed();
    if (limpo.isEmpty())
        limpo = endereco;
    Tela* t = achar(limpo, Tipo::Navegador);
    if (!t) {
        const auto navegadores
            = std::count_if(m_telas.begin(), m_telas.end(), [](const Tela& x) { return x.tipo == Tipo::Navegador; });
        // At the limit one browser leaves before the new one enters, so the count stays at 200;
        // windows are neither counted nor removed. Dereferencing the contact time relies on every
        // browser entry getting one below, in the same call that adds it.
        if (navegadores >= maximoNavegadores) {
            auto antiga = m_telas.end();
            for (auto it = m_telas.begin(); it != m_telas.end(); ++it)
                if (it->tipo == Tipo::Navegador && (antiga == m_telas.end() || *it->contatoMs < *antiga->contatoMs))
                    antiga = it;
            m_telas.erase(antiga);
        }
        Tela nova;
        nova.nome = limpo;
        nova.tipo = Tipo::Navegador;
        m_telas.push_back(nova);
        // Taken after the insertion, which may move the whole vector.
        t = &m_telas.back();
    }
    t->endereco = endereco;
    t->contatoMs = agoraMs;
    // The wall-clock time is only for display; ages and silence use the monotonic one.
    t->contatoEm = QDateTime::currentDateTimeUtc();
    t->vista = vista;
}

void TFrota::respostaJanela(const QString& nome, const Vista& vista, qint64 agoraMs)
{
    Tela* t = achar(nome, Tipo::Janela);
    if (!t)
        return;
    t->contatoMs = agoraMs;
    t->contatoEm = QDateTime::currentDateTimeUtc();
    t->vista = vista;
    t->erro.clear();
}

// The last contact and view stay as they were, so one failed poll shows its error at once but the
// screen turns silent only when the contact is too old.
void TFrota::falhaJanela(const QString& nome, const QString& erro)
{
    if (Tela* t = achar(nome, Tipo::Janela))
        t->erro = erro;
}

TFrota::Vista TFrota::vistaDoEstado(const QJsonObject& e)
{
    Vista v;
    v.setor = e.value(QLatin1String("resumo")).toBool() ? QStringLiteral("RESUMO") : texto(e, "codigoSetor");
    v.tela = e.value(QLatin1String("tela")).toInt();
    v.telas = e.value(QLatin1String("telas")).toInt();
    v.pausado = e.value(QLatin1String("pausado")).toBool();
    // A missing or null age becomes -1, the mark for no data yet, rather than 0, which would read
    // as fresh.
    v.idadeDadosMs = qint64(e.value(QLatin1String("idadeDadosMs")).toDouble(-1));
    v.dadosAntigos = e.value(QLatin1String("dadosAntigos")).toBool();
    v.versao = texto(e, "versao");
    return v;
}

TFrota::Situacao TFrota::situacao(const Tela& t, qint64 agoraMs, qint64 intervaloMs) const
{
    // Silence outranks stale data, since the view is then out of date itself. With an interval of
    // 60,000 ms, 120,000 ms without contact still passes and 120,001 does not.
    if (agoraMs - t.contatoMs.value_or(m_inicioMs) > 2 * intervaloMs)
        return Situacao::SemContato;
    return t.vista.dadosAntigos ? Situacao::DadosAntigos : Situacao::Ok;
}

// These words are both the JSON's values and the page's row classes, so a change here must reach
// the style sheet and the JSON's readers.
const char* TFrota::nomeSituacao(Situacao s)
{
    switch (s) {
    case Situacao::Ok:
        return "ok";
    case Situacao::DadosAntigos:
        return "dados_antigos";
    case Situacao::SemContato:
        break;
    }
    return "sem_contato";
}

std::map<TFrota::Situacao, int> TFrota::contagem(qint64 agoraMs, qint64 intervaloMs) const
{
    // Seeded with zeros so that a situation no screen is in still appears in the result.
    std::map<Situacao, int> n { { Situacao::Ok, 0 }, { Situacao::DadosAntigos, 0 }, { Situacao::SemContato, 0 } };
    for (const Tela& t : m_telas)
        ++n[situacao(t, agoraMs, intervaloMs)];
    return n;
}

QByteArray TFrota::json(qint64 agoraMs, qint64 intervaloMs) const
{
    QByteArray s = "{\"intervaloMs\":" + Json::numero(intervaloMs) + ",\"telas\":[";
    for (const Tela& t : m_telas) {
        const Vista& v = t.vista;
        // The numbers' age now: as old as they were at the contact, and older since.
        const qint64 idade = t.contatoMs && v.idadeDadosMs >= 0 ? v.idadeDadosMs + agoraMs - *t.contatoMs : -1;
        s += "{\"nome\":" + Json::texto(t.nome)
            + ",\"tipo\":" + Json::texto(QLatin1String(t.tipo == Tipo::Janela ? "janela" : "navegador"))
            + ",\"endereco\":" + Json::texto(t.endereco) + ",\"situacao\":"
            + Json::texto(QLatin1String(nomeSituacao(situacao(t, agoraMs, intervaloMs)))) + ",\"ultimoContato\":"
            + (t.contatoEm.isValid() ? Json::texto(t.contatoEm.toString(Qt::ISODate)) : QByteArrayLiteral("null"))
            + ",\"silencioMs\":" + Json::numero(agoraMs - t.contatoMs.value_or(m_inicioMs)) + ",\"setor\":"
            + Json::texto(v.setor) + ",\"tela\":" + Json::numero(v.tela) + ",\"telas\":" + Json::numero(v.telas)
            + ",\"pausado\":" + Json::logico(v.pausado) + ",\"idadeDadosMs\":" + Json::numero(idade)
            + ",\"versao\":" + Json::texto(v.versao) + ",\"erro\":" + Json::texto(t.erro) + "},";
    }
    // With no screens the text ends in the opening bracket and nothing is cut.
    if (s.endsWith(','))
        s.chop(1);
    return s + "]}";
}

QByteArray TFrota::html(qint64 agoraMs, qint64 intervaloMs) const
{
    // Whole seconds, at least 1: an interval of 500 ms would otherwise give 0 and the page would
    // reload without pause.
    const qint64 recarga = std::max<qint64>(1, intervaloMs / 1000);
    QByteArray s = "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                   "<meta http-equiv=\"refresh\" content=\""
        + QByteArray::number(recarga)
        + "\"><title>Varquelin: telas</title><link rel=\"stylesheet\" href=\"/frota.css\"></head><body>"
          "<h1>Telas</h1><table><thead><tr><th>Tela</th><th>Tipo</th><th>Endereço</th><th>Situação</th>"
          "<th>Último contato</th><th>Setor</th><th>Tela</th><th>Pausa</th><th>Idade dos dados</th>"
          "<th>Versão</th></tr></thead><tbody>";
    for (const Tela& t : m_telas) {
        const Situacao sit = situacao(t, agoraMs, intervaloMs);
        const Vista& v = t.vista;
        const qint64 idade = t.contatoMs && v.idadeDadosMs >= 0 ? v.idadeDadosMs + agoraMs - *t.contatoMs : -1;
        const char* textoSituacao = sit == Situacao::Ok ? "ok"
            : sit == Situacao::DadosAntigos             ? "dados antigos"
                                                        : "sem contato";
        const QString contato
            = t.contatoMs ? QStringLiteral("há %1").arg(duracao(agoraMs - *t.contatoMs)) : QStringLiteral("nunca");
        // Names, addresses, errors, sectors and versions come from outside this class, so each is
        // escaped before it enters the markup.
        s += "<tr class=\"" + QByteArray(nomeSituacao(sit)) + "\"><td>" + escapar(t.nome) + "</td><td>"
            + (t.tipo == Tipo::Janela ? "janela" : "navegador") + "</td><td>" + escapar(t.endereco) + "</td><td>"
            + textoSituacao + (t.erro.isEmpty() ? QByteArray() : ": " + escapar(t.erro)) + "</td><td>"
            + escapar(contato) + "</td><td>" + escapar(v.setor) + "</td><td>"
            + (v.telas > 0 ? QByteArray::number(v.tela) + '/' + QByteArray::number(v.telas) : QByteArray())
            + "</td><td>" + (v.pausado ? "pausada" : "") + "</td><td>" + escapar(duracao(idade)) + "</td><td>"
            + escapar(v.versao) + "</td></tr>";
    }
    return s + "</tbody></table><p>Sem contato: nada recebido há mais de " + escapar(duracao(2 * intervaloMs))
        + " (2 intervalos de atualização).</p></body></html>\n";
}
