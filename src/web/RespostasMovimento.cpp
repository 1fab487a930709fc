/*
 * Writes one movement summary in two forms, JSON for the page and text samples for Prometheus. The
 * JSON is built from the inside out: a sector or the factory is a line, a line holds two changes
 * and its points, and a change names its direction. The metrics read the same differences
 * directly, so both outputs carry the same numbers. Both accept a null pointer as "no movement".
 */
#include "RespostasMovimento.h"

#include "web/Json.h"
#include "web/RespostasWeb.h"

namespace {
// The result already carries its JSON quotes and is inserted as it stands. Igual leaves the
// switch, so a value outside the cases also ends as "igual".
QByteArray sentido(TSentidoMovimento s)
{
    switch (s) {
    case TSentidoMovimento::Melhor:
        return "\"melhor\"";
    case TSentidoMovimento::Pior:
        return "\"pior\"";
    case TSentidoMovimento::Igual:
        break;
    }
    return "\"igual\"";
}

QByteArray variacao(const TVariacao& v)
{
    // Without a difference the object has just pares and motivo; a reader must test pares for null
    // before it uses sentido, seta or numero.
    if (!v.Diferenca)
        return "{\"pares\":null,\"motivo\":" + Json::texto(v.Motivo) + '}';
    return "{\"pares\":" + v.Diferenca->texto().toLatin1() + ",\"sentido\":" + sentido(v.sentido())
        + ",\"seta\":" + Json::texto(v.seta()) + ",\"numero\":" + Json::texto(v.numero()) + '}';
}

QByteArray linha(const TMovimentoLinha& l)
{
    QByteArray s = "{\"turno\":" + variacao(l.Turno) + ",\"diaAnterior\":" + variacao(l.DiaAnterior) + ",\"linha\":[";
    for (size_t i = 0; i < l.Linha.size(); ++i) {
        if (i > 0)
            s += ',';
        // Fixed notation with six decimals, so 1234.5 goes out as 1234.500000 and a large count
        // never turns into an exponent.
        s += '[' + Json::numero(l.Linha[i].ms) + ',' + QByteArray::number(l.Linha[i].pares, 'f', 6) + ']';
    }
    return s + "]}";
}
} // namespace

QByteArray RespostasMovimento::json(const TMovimentoResumo* m)
{
    if (!m)
        return "null";
    // meiaNoiteMs is null unless midnight falls within the shift, so the page must not take it for
    // a time unchecked.
    QByteArray s = "{\"agora\":" + Json::texto(m->Agora.toString(Qt::ISODate))
        + ",\"inicioTurno\":" + Json::texto(m->InicioTurno.toString(Qt::ISODate))
        + ",\"inicioTurnoMs\":" + Json::numero(m->InicioTurno.toMSecsSinceEpoch()) + ",\"diaAnterior\":"
        + Json::texto(m->DiaAnterior.toString(Qt::ISODate)) + ",\"tituloTurno\":" + Json::texto(m->tituloTurno())
        + ",\"tituloDiaAnterior\":" + Json::texto(m->tituloDiaAnterior()) + ",\"tituloLinha\":"
        + Json::texto(TMovimentoResumo::tituloLinha) + ",\"nota\":" + Json::texto(TMovimentoResumo::nota)
        + ",\"meiaNoiteMs\":" + (m->meiaNoiteNoTurno() ? Json::numero(m->meiaNoiteMs()) : QByteArrayLiteral("null"))
        + ",\"setores\":{";
    for (size_t i = 0; i < m->Setores.size(); ++i) {
        if (i > 0)
            s += ',';
        s += Json::texto(m->Setores[i].Codigo) + ':' + linha(m->Setores[i]);
    }
    return s + "},\"fabrica\":" + linha(m->Fabrica) + '}';
}

void RespostasMovimento::metricas(QByteArray& s, const TMovimentoResumo* m)
{
    // The description is written before the null test, so the metric stays declared even when it
    // has no samples.
    s += "# HELP varquelin_variacao_pares Change of a sector's pending pairs in all (setor=\"\": the factory) since "
         "the shift began (desde=\"turno\") or since the same time of the previous working day "
         "(desde=\"dia_anterior\"); negative: fewer pending. No sample while the history has nothing to compare "
         "with.\n# TYPE varquelin_variacao_pares gauge\n";
    if (!m)
        return;
    const auto amostra = [&s](const QString& codigo, const TMovimentoLinha& l) {
        // The prefix stops inside the desde label and each sample closes it, giving for example
        // varquelin_variacao_pares{setor="02",desde="turno"} -120.
        const QByteArray setor = "varquelin_variacao_pares{setor=\"" + RespostasWeb::rotulo(codigo) + "\",desde=\"";
        if (l.Turno.Diferenca)
            s += setor + "turno\"} " + l.Turno.Diferenca->texto().toLatin1() + '\n';
        if (l.DiaAnterior.Diferenca)
            s += setor + "dia_anterior\"} " + l.DiaAnterior.Diferenca->texto().toLatin1() + '\n';
    };
    for (const TMovimentoLinha& l : m->Setores)
        amostra(l.Codigo, l);
    // The factory shares the metric with its sectors, so a query that sums over setor has to leave
    // the empty label out.
    amostra(QString(), m->Fabrica);
}
