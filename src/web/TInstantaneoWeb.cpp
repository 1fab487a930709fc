/*
 * Turns one refresh of the factory's data into what the web server sends. montar collects each
 * sector's page, replaces one that fails with a page holding only a header, adds the factory's
 * summary when no page failed, and then has serializar write all of it as one JSON text with its
 * ETag. The full result for followers is left for later: the first getter that needs it runs
 * fazerResultado, under a once_flag, which makes the plain text, the compressed bytes and a tag
 * for each. After montar returns, only those mutable members change, so threads can share a
 * snapshot without another lock.
 */
#include "TInstantaneoWeb.h"

#include "Json.h"
#include "core/TErro.h"
#include "pages/PintarResumo.h"
#include "pages/TAparencia.h"
#include "pages/TModeloPagina.h"
#include "pages/TTipoLinha.h"

#include <QCryptographicHash>
#include <QLocale>

namespace {
// QColor::name() gives "#rrggbb", a form CSS takes as it is; the alpha channel is not in it.
QByteArray cor(const QColor& c)
{
    return Json::texto(c.name());
}

/// A kind's name as a JSON string (no character of it needs escaping).
QByteArray nomeJson(TTipoLinha tipo)
{
    // The view need not end in a zero byte, so its length goes along with the pointer.
    const QLatin1StringView nome = TTiposLinha::aparencia(tipo).Nome;
    return '"' + QByteArray(nome.data(), nome.size()) + '"';
}

// One JSON object keyed by the kind's name, the same string serializar writes as each line's
// "tipo", so the page can look a line's colours up directly.
QByteArray coresDosTipos()
{
    QByteArray s = "{";
    for (TTipoLinha tipo : TTiposLinha::todos) {
        const TAparenciaLinha& a = TTiposLinha::aparencia(tipo);
        // The grid's own background is white on the page too.
        s += nomeJson(tipo) + ":{\"fundo\":" + cor(a.Fundo.isValid() ? a.Fundo : TAparencia::branco) + ",\"texto\":"
            + cor(a.Texto) + ",\"marca\":" + Json::texto(a.Marca.isNull() ? QString() : QString(a.Marca)) + "},";
    }
    // Each entry of the loop ends in a comma, so these two fixed keys must follow it; they also
    // close the object. A kind named "faixa" or "ambar" would collide with them.
    s += "\"faixa\":{\"fundo\":" + cor(TAparencia::azulEscuro) + ",\"texto\":" + cor(TAparencia::branco)
        + "},\"ambar\":{\"fundo\":" + cor(TAparencia::ambar) + ",\"texto\":" + cor(Qt::black) + "}}";
    return s;
}

/// The summary as the window shows it: texts, and each bar's ends in ten-thousandths of a full bar, rounded
/// by the window's own rule.
QByteArray resumoJson(const TResumoFabrica& r)
{
    constexpr int barraInteira = 10000;
    // One maximum for the whole factory: every sector's bar is scaled by it, which keeps their
    // lengths comparable.
    const double maximo = r.maximoBarra();
    // Four texts in the order late, today, later, total. "titulos" has the sector's title in
    // front, so textos[0] belongs under titulos[1].
    const auto textos = [](const TLinhaResumo& l) {
        return "[" + Json::texto(TModeloPagina::FormatarAgrupado(l.Atrasados)) + ','
            + Json::texto(TModeloPagina::FormatarAgrupado(l.Hoje)) + ','
            + Json::texto(TModeloPagina::FormatarAgrupado(l.Depois)) + ','
            + Json::texto(TModeloPagina::FormatarAgrupado(l.total())) + ']';
    };
    QByteArray s = "{\"titulos\":[" + Json::texto(TResumoFabrica::tituloSetor) + ','
        + Json::texto(TResumoFabrica::tituloAtrasados) + ',' + Json::texto(TResumoFabrica::tituloHoje) + ','
        + Json::texto(TResumoFabrica::tituloDepois) + ',' + Json::texto(TResumoFabrica::tituloTotal)
        + "],\"cores\":{\"atrasados\":" + cor(CoresResumo::atrasados) + ",\"hoje\":" + cor(CoresResumo::hoje)
        + ",\"depois\":" + cor(CoresResumo::depois) + "},\"linhas\":[";
    bool primeira = true;
    for (const TLinhaResumo& l : r.Setores) {
        const TLimitesBarra b = LimitesBarra(l, maximo, barraInteira);
        s += (primeira ? "{\"setor\":" : ",{\"setor\":") + Json::texto(l.Setor) + ",\"codigo\":" + Json::texto(l.Codigo)
            + ",\"textos\":" + textos(l) + ",\"barra\":[" + Json::numero(b.Atrasados) + ',' + Json::numero(b.Hoje) + ','
            + Json::numero(b.Depois) + "]}";
        primeira = false;
    }
    // The total row carries neither "codigo" nor "barra": it stands for no single sector, and the
    // page gets no bar ends for it.
    return s + "],\"total\":{\"setor\":" + Json::texto(r.Fabrica.Setor) + ",\"textos\":" + textos(r.Fabrica) + "}}";
}
} // namespace

// The object is filled through a non-const pointer and handed out as const, so everything that
// changes it has to happen before the return. `paginas` must not be null, since it is dereferenced
// here.
std::shared_ptr<const TInstantaneoWeb> TInstantaneoWeb::montar(quint64 numero,
    std::shared_ptr<const TInstantaneoPaginas> paginas, const QDateTime& atualizadoEm, const QString& periodo,
    TResultadoPublicado resultado)
{
    auto instantaneo = std::make_shared<TInstantaneoWeb>();
    instantaneo->m_numero = numero;
    instantaneo->m_resultado = std::move(resultado);
    // Overwrites whatever the caller left in these two fields, so that the result for followers
    // carries the same number and time as the pages' JSON.
    instantaneo->m_resultado.leitura.numero = numero;
    instantaneo->m_resultado.leitura.atualizadoEm = atualizadoEm;
    instantaneo->m_paginas = std::move(paginas);
    // Taken from the member, because the parameter was emptied by the move just above.
    const TInstantaneoPaginas& p = *instantaneo->m_paginas;
    instantaneo->m_setores.reserve(p.setores().size());
    bool todas = true;
    for (int i = 0; i < p.quantidade(); ++i) {
        const TSetor& setor = p.setores()[size_t(i)];
        Setor s;
        s.codigo = setor.SETOR;
        s.descricao = setor.descricaoExibida();
        // A failure stays within its sector: the others are still built, and this one keeps its
        // place in the list with the reason in `erro`. Only TErro is caught; another exception
        // leaves montar.
        try {
            s.pagina = p.pagina(i);
        } catch (const TErro& e) {
            auto cabecalho = std::make_shared<TPaginaSetor>();
            cabecalho->Cabecalho = QStringLiteral("SETOR: %1-%2").arg(setor.codigoExibido(), setor.descricaoExibida());
            s.pagina = std::move(cabecalho);
            s.erro = e.texto();
            todas = false;
        }
        instantaneo->m_setores.push_back(std::move(s));
    }
    // With a page missing its sums would be wrong.
    if (todas) {
        // A summary that fails does not cost the pages: m_resumo stays empty and the JSON says
        // "resumo":null.
        try {
            instantaneo->m_resumo = *p.resumo();
        } catch (const TErro&) {
        }
    }
    // Comes last, as it reads m_numero, m_setores and m_resumo.
    instantaneo->serializar(p.DataReferencia(), atualizadoEm, periodo);
    return instantaneo;
}

// Appends to m_json, which has to be empty at the start, so it runs once per snapshot. Keys and
// punctuation are written by hand; values that are free text go through Json::texto, which quotes
// them.
void TInstantaneoWeb::serializar(TDataHora dataReferencia, const QDateTime& atualizadoEm, const QString& periodo)
{
    QByteArray& s = m_json;
    s.reserve(4096);
    s += "{\"numero\":" + Json::numero(qint64(m_numero));
    s += ",\"dataReferencia\":" + Json::texto(dataReferencia.data().toString(Qt::ISODate));
    s += ",\"atualizadoEm\":" + Json::texto(atualizadoEm.toString(Qt::ISODate));
    s += ",\"textoAtualizacao\":"
        + Json::texto(
            QStringLiteral("Atualizado às %1").arg(QLocale().toString(atualizadoEm.time(), QLocale::ShortFormat)));
    s += ",\"periodo\":" + Json::texto(periodo);
    s += ",\"cores\":" + coresDosTipos();
    s += ",\"setores\":[";
    bool primeiroSetor = true;
    for (const Setor& setor : m_setores) {
        const TPaginaSetor& p = *setor.pagina;
        if (!primeiroSetor)
            s += ',';
        primeiroSetor = false;
        s += "{\"codigo\":" + Json::texto(setor.codigo) + ",\"descricao\":" + Json::texto(setor.descricao)
            + ",\"cabecalho\":" + Json::texto(p.Cabecalho);
        if (!setor.erro.isEmpty())
            s += ",\"erro\":" + Json::texto(setor.erro);
        // Counted per sector, since the number of soles differs from page to page. Titles and line
        // texts both run to this count, so texts[c] always sits under titulos[c].
        const int colunas = TModeloPagina::colunasFixas + p.quantidadeSolados();
        s += ",\"titulos\":[";
        for (int c = 0; c < colunas; ++c)
            s += (c ? "," : "") + Json::texto(TModeloPagina::Titulo(p, c));
        s += "],\"linhas\":[";
        for (int l = 0; l < int(p.Linhas.size()); ++l) {
            s += (l ? ",{\"tipo\":" : "{\"tipo\":") + nomeJson(p.Linhas[size_t(l)].Tipo) + ",\"textos\":[";
            for (int c = 0; c < colunas; ++c)
                s += (c ? "," : "") + Json::texto(TModeloPagina::Texto(p, l, c));
            s += "]}";
        }
        s += "]}";
    }
    s += "],\"resumo\":" + (m_resumo ? resumoJson(*m_resumo) : QByteArrayLiteral("null")) + '}';
    // Kept until the next refresh: without the slack its growth left.
    s.squeeze();
    // The number starts again with each run of the program, so it cannot tell two runs apart; the
    // hash of the content does. Of SHA-1's 40 hex digits 16 are kept (64 bits), so snapshot 7 gets
    // a tag of the form "7-" plus 16 digits, inside quotes.
    const QByteArray resumo = QCryptographicHash::hash(m_json, QCryptographicHash::Sha1).toHex().left(16);
    m_etag = '"' + QByteArray::number(m_numero) + '-' + resumo + '"';
}

// Makes the four members the result getters return. It is const because it only fills mutable
// members, and each getter must call it before it reads one.
void TInstantaneoWeb::fazerResultado() const
{
    // Threads that arrive together wait here until the first has finished, so none sees a
    // half-made result. If the work throws, the flag stays unset and the next call tries again.
    std::call_once(m_resultadoFeito, [this] {
        m_resultadoJson = TFormatoResultado::codificar(m_paginas->setores(), m_resultado.datas, m_resultado.leitura);
        m_resultadoJson.squeeze();
        const QByteArray resumo = QCryptographicHash::hash(m_resultadoJson, QCryptographicHash::Sha1).toHex().left(16);
        // The "-r-" keeps this tag apart from the one for the pages' JSON of the same snapshot.
        m_etagResultado = '"' + QByteArray::number(m_numero) + "-r-" + resumo + '"';
        // qCompress puts the length before the zlib stream: the rest is what "deflate" means to HTTP.
        m_resultadoComprimido = qCompress(m_resultadoJson, 6).mid(4);
        // The compressed bytes are another representation and need a strong tag of their own: the
        // closing quote is cut off and put back after "-z", so "7-r-ab" becomes "7-r-ab-z".
        m_etagComprimido = m_etagResultado.chopped(1) + "-z\"";
    });
}

const QByteArray& TInstantaneoWeb::resultado() const
{
    fazerResultado();
    return m_resultadoJson;
}

const QByteArray& TInstantaneoWeb::etagResultado() const
{
    fazerResultado();
    return m_etagResultado;
}

// The reference points into the snapshot, so the caller has to hold its shared_ptr for as long as
// it uses the bytes.
const QByteArray& TInstantaneoWeb::resultadoComprimido() const
{
    fazerResultado();
    return m_resultadoComprimido;
}

const QByteArray& TInstantaneoWeb::etagResultadoComprimido() const
{
    fazerResultado();
    return m_etagComprimido;
}
