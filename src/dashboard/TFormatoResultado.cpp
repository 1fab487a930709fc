/*
 * Turns a distribution result into JSON text and back. Writing appends the text by hand to a byte
 * buffer and hands it on in pieces, while reading parses the whole body with QJsonDocument and
 * then checks it field by field. The small helpers come in pairs, one writing a kind of value and
 * one reading it, so a change to one needs the same change in the other. A reading helper that
 * meets a bad value throws, and the decoder turns that into a failure naming the field. Both sides
 * must agree on key names, row column order and the format number.
 */
#include "TFormatoResultado.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {
void texto(QByteArray& s, const QString& valor)
{
    static const char hexa[] = "0123456789abcdef";
    s += '"';
    for (const char c : valor.toUtf8()) {
        // Where char is signed, the bytes of an accented letter are negative and would pass the
        // test for control characters below; unsigned, they stay above it.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (u < 0x20) {
            s += "\\u00";
            s += hexa[u >> 4];
            s += hexa[u & 0xf];
        } else {
            s += c;
        }
    }
    s += '"';
}

/// Whole days as yyyy-MM-dd, anything else to the millisecond.
QString data(TDataHora d)
{
    // An empty moment becomes an empty string, which lerData reads back as an empty moment, not as
    // an error.
    if (d.vazia())
        return {};
    return d.semHora() == d ? d.data().toString(Qt::ISODate) : d.dataHora().toString(Qt::ISODateWithMs);
}

// No value means unreadable; an empty TDataHora means the text was validly empty. Callers must
// keep the two apart.
std::optional<TDataHora> lerData(const QJsonValue& v)
{
    if (!v.isString())
        return std::nullopt;
    const QString t = v.toString();
    if (t.isEmpty())
        return TDataHora();
    // Ten characters is the length of yyyy-MM-dd, the form data() gives a moment at midnight; any
    // other length is read as date and time.
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        return d.isValid() ? std::optional(TDataHora::deData(d)) : std::nullopt;
    }
    const QDateTime dh = QDateTime::fromString(t, Qt::ISODateWithMs);
    return dh.isValid() ? std::optional(TDataHora::deDataHora(dh)) : std::nullopt;
}

// The text goes between the quotes unescaped, so TPares must never produce a quote, a backslash or
// a control character.
void pares(QByteArray& s, const TPares& p)
{
    s += '"';
    s += p.texto().toLatin1();
    s += '"';
}

/// Thrown inside decodificar only, and caught there.
struct TDefeito
{
    QString onde;
};

TPares lerPares(const QJsonValue& v, const char* onde)
{
    const auto p = v.isString() ? TPares::DoTexto(v.toString()) : std::nullopt;
    if (!p)
        throw TDefeito { QLatin1String(onde) };
    return *p;
}

QString lerTexto(const QJsonValue& v, const char* onde)
{
    if (!v.isString())
        throw TDefeito { QLatin1String(onde) };
    return v.toString();
}

// The key must be there and readable, but the date may be empty: a missing key is no string and
// throws, while "" passes.
TDataHora lerDataObrigatoria(const QJsonValue& v, const char* onde)
{
    const auto d = lerData(v);
    if (!d)
        throw TDefeito { QLatin1String(onde) };
    return *d;
}

// Qt has a single type for JSON numbers, so isDouble holds for whole numbers too; toInteger keeps
// all 64 bits, where a double is exact only up to 2^53.
qint64 lerInteiro(const QJsonValue& v, const char* onde)
{
    if (!v.isDouble())
        throw TDefeito { QLatin1String(onde) };
    return v.toInteger();
}
} // namespace

QByteArray TFormatoResultado::codificar(
    const std::vector<TSetor>& setores, const TDatasResultado& datas, const TLeituraResultado& leitura)
{
    QByteArray s;
    size_t linhas = 0;
    for (const TSetor& setor : setores)
        linhas += setor.CDS_DETALHES.size();
    // An estimate that saves regrowing the buffer, not a limit: 10 sectors with 1000 rows in all
    // reserve 512 + 1600 + 56000 = 58112 bytes, and longer text still fits by growing.
    s.reserve(qsizetype(512 + 160 * setores.size() + 56 * linhas));
    codificar(setores, datas, leitura, [&s](QByteArrayView pedaco) { s += pedaco; });
    return s;
}

// `escrever` gets the pieces in order and is called at least once, even without sectors. Each view
// points into a buffer that is reused, so its bytes must be consumed or copied before the call
// returns.
void TFormatoResultado::codificar(const std::vector<TSetor>& setores, const TDatasResultado& datas,
    const TLeituraResultado& leitura, const std::function<void(QByteArrayView)>& escrever)
{
    // Written in pieces of about this size: a million rows are some 50 MB of text.
    constexpr qsizetype pedaco = 256 * 1024;
    QByteArray s;
    s.reserve(pedaco + 4096);
    // Checked after a whole row is added, so a piece runs somewhat past the limit, which the extra
    // 4096 bytes reserved allow for. A piece is not valid JSON by itself.
    const auto talvezEscrever = [&] {
        if (s.size() >= pedaco) {
            escrever(s);
            // Its capacity kept for the next piece.
            s.resize(0);
        }
    };
    s += "{\"formato\":" + QByteArray::number(versao) + ",\"numero\":" + QByteArray::number(leitura.numero)
        + ",\"dataServidor\":";
    texto(s, data(datas.DataServidor));
    s += ",\"dataSaidaInicial\":";
    texto(s, data(datas.DataSaidaInicial));
    s += ",\"dataSaidaFinal\":";
    texto(s, data(datas.DataSaidaFinal));
    s += ",\"atualizadoEm\":";
    // Sent in UTC and turned to local time by the reader, so the two machines may be in different
    // time zones.
    texto(s, leitura.atualizadoEm.isValid() ? leitura.atualizadoEm.toUTC().toString(Qt::ISODateWithMs) : QString());
    s += ",\"duracaoMs\":" + QByteArray::number(leitura.duracaoMs)
        + ",\"intervaloMs\":" + QByteArray::number(leitura.intervaloMs) + ",\"setores\":[";
    bool primeiroSetor = true;
    for (const TSetor& setor : setores) {
        s += primeiroSetor ? "{\"setor\":" : ",{\"setor\":";
        primeiroSetor = false;
        texto(s, setor.SETOR);
        s += ",\"descricao\":";
        texto(s, setor.DESC_SETOR);
        s += ",\"totalPend\":";
        pares(s, setor.TOTAL_PEND);
        s += ",\"totalDist\":";
        pares(s, setor.TOTAL_DIST);
        s += ",\"solados\":[";
        for (size_t i = 0; i < setor.CDS_SOLADOS.size(); ++i) {
            if (i)
                s += ',';
            texto(s, setor.CDS_SOLADOS[i].DESCRICAO);
        }
        // A row is an array (date, program, sole, pending, produced, program's total): the keys once, not per row.
        s += "],\"detalhes\":[";
        for (size_t i = 0; i < setor.CDS_DETALHES.size(); ++i) {
            const TDetalhe& d = setor.CDS_DETALHES[i];
            // The column order here is what decodificar reads by index, 0 to 5; changing it calls
            // for a new `versao`, or a reader would take one column for another.
            s += i ? ",[" : "[";
            texto(s, data(d.DATA));
            s += ',';
            texto(s, d.PROG);
            s += ',';
            texto(s, d.SOLADO);
            s += ',';
            pares(s, d.QTDE_PEND);
            s += ',';
            pares(s, d.QTDE_PROD);
            s += ',';
            pares(s, d.TOTAL_PROG);
            s += ']';
            talvezEscrever();
        }
        s += "]}";
    }
    s += "]}";
    escrever(s);
}

TResultado<TFormatoResultado::TLido> TFormatoResultado::decodificar(const QByteArray& corpo)
{
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(corpo, &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        return TFalha {
            QStringLiteral("a resposta da fonte não é JSON (%1, no byte %2).").arg(erro.errorString()).arg(erro.offset),
            false, {}
        };
    const QJsonObject raiz = documento.object();
    // A missing or non-numeric format becomes -1 and is refused like any other mismatch. This
    // comes before the other fields, so a different format is reported as such and not as an
    // unreadable value.
    const qint64 formato = raiz.value(QLatin1String("formato")).toInteger(-1);
    if (formato != versao)
        return TFalha { QStringLiteral("a fonte escreve o formato %1 e esta versão do Varquelin lê o formato %2: "
                                       "instale a mesma versão nas duas máquinas.")
                            .arg(formato)
                            .arg(versao),
            false, {} };
    try {
        TLido lido;
        TResultadoDistribuicao& r = lido.resultado;
        // The text carries no command count, so it is set here.
        r.Comandos = 0;
        r.DataServidor = lerDataObrigatoria(raiz.value(QLatin1String("dataServidor")), "dataServidor");
        r.DataSaidaInicial = lerDataObrigatoria(raiz.value(QLatin1String("dataSaidaInicial")), "dataSaidaInicial");
        r.DataSaidaFinal = lerDataObrigatoria(raiz.value(QLatin1String("dataSaidaFinal")), "dataSaidaFinal");
        lido.leitura.numero = quint64(lerInteiro(raiz.value(QLatin1String("numero")), "numero"));
        const QString atualizado = lerTexto(raiz.value(QLatin1String("atualizadoEm")), "atualizadoEm");
        if (!atualizado.isEmpty()) {
            lido.leitura.atualizadoEm = QDateTime::fromString(atualizado, Qt::ISODateWithMs).toLocalTime();
            if (!lido.leitura.atualizadoEm.isValid())
                throw TDefeito { QStringLiteral("atualizadoEm") };
        }
        lido.leitura.duracaoMs = lerInteiro(raiz.value(QLatin1String("duracaoMs")), "duracaoMs");
        lido.leitura.intervaloMs = lerInteiro(raiz.value(QLatin1String("intervaloMs")), "intervaloMs");
        const QJsonValue setores = raiz.value(QLatin1String("setores"));
        if (!setores.isArray())
            throw TDefeito { QStringLiteral("setores") };
        const QJsonArray lista = setores.toArray();
        r.setores.reserve(size_t(lista.size()));
        // Each code once, as the engine keeps them.
        QHash<QString, TTextoCompartilhado> codigos;
        // The table lasts for the whole decoding and serves programs and soles of all sectors:
        // 1000 rows naming 20 programs and 5 soles make at most 25 entries.
        const auto codigo = [&codigos](const QString& texto) {
            auto it = codigos.find(texto);
            if (it == codigos.end())
                it = codigos.insert(texto, TTextoCompartilhado(texto));
            return *it;
        };
        for (const QJsonValue& valor : lista) {
            // An element that is not an object gives an empty one, and the first lerTexto below
            // then throws for the missing key.
            const QJsonObject o = valor.toObject();
            TSetor setor;
            setor.SETOR = lerTexto(o.value(QLatin1String("setor")), "setor");
            setor.DESC_SETOR = lerTexto(o.value(QLatin1String("descricao")), "descricao");
            // Totals are taken as sent, not summed again from the rows.
            setor.TOTAL_PEND = lerPares(o.value(QLatin1String("totalPend")), "totalPend");
            setor.TOTAL_DIST = lerPares(o.value(QLatin1String("totalDist")), "totalDist");
            const QJsonValue solados = o.value(QLatin1String("solados"));
            const QJsonValue detalhes = o.value(QLatin1String("detalhes"));
            if (!solados.isArray() || !detalhes.isArray())
                throw TDefeito { QStringLiteral("solados/detalhes") };
            for (const QJsonValue& s : solados.toArray())
                setor.CDS_SOLADOS.push_back({ lerTexto(s, "solados") });
            const QJsonArray linhas = detalhes.toArray();
            setor.CDS_DETALHES.reserve(size_t(linhas.size()));
            for (const QJsonValue& l : linhas) {
                const QJsonArray c = l.toArray();
                // A row that is not an array arrives here with size 0 and is refused too.
                if (c.size() != 6)
                    throw TDefeito { QStringLiteral("detalhes") };
                TDetalhe d;
                d.DATA = lerDataObrigatoria(c[0], "detalhes");
                d.PROG = codigo(lerTexto(c[1], "detalhes"));
                d.SOLADO = codigo(lerTexto(c[2], "detalhes"));
                d.QTDE_PEND = lerPares(c[3], "detalhes");
                d.QTDE_PROD = lerPares(c[4], "detalhes");
                d.TOTAL_PROG = lerPares(c[5], "detalhes");
                setor.CDS_DETALHES.push_back(std::move(d));
            }
            r.setores.push_back(std::move(setor));
        }
        return lido;
    } catch (const TDefeito& d) {
        // One bad value rejects the whole answer: what was read so far is dropped, and the caller
        // never gets a partial result.
        return TFalha { QStringLiteral("a resposta da fonte tem um valor que não se lê em \"%1\".").arg(d.onde), false,
            {} };
    }
}
