/*
 * Compares the totals on screen with recorded ones and builds the points of each small line. The
 * two interval functions give the spans of history to read; `Calcular` takes the entries read,
 * groups them into refreshes, picks one reference for the shift and one for the previous working
 * day, and applies both to each sector and to the factory. Throughout the helpers a null code
 * stands for the factory, while an empty one is still a sector.
 */
#include "TCalculoMovimento.h"

#include <QTimeZone>
#include <algorithm>
#include <map>

namespace {
/// One recorded refresh: every sector's pairs in all.
struct TAtualizacao
{
    qint64 ms = 0;
    std::map<QString, TPares> totais;
    TPares fabrica;
};

// Entries of one refresh must be adjacent, as a new group starts whenever the time changes; the
// sort comes only afterwards. Entries at or after `antesDe` are dropped, and a total that cannot
// be parsed counts as a default TPares.
std::vector<TAtualizacao> agrupar(const std::vector<TEntradaHistorico>& entradas, qint64 antesDe)
{
    std::vector<TAtualizacao> r;
    for (const TEntradaHistorico& e : entradas) {
        const qint64 ms = e.Hora.toMSecsSinceEpoch();
        if (ms >= antesDe)
            continue;
        if (r.empty() || r.back().ms != ms)
            r.push_back({ ms, {}, {} });
        const TPares total = TPares::DoTexto(e.Setor.Total).value_or(TPares());
        r.back().totais[e.Setor.Codigo] = total;
        r.back().fabrica += total;
    }
    std::sort(r.begin(), r.end(), [](const TAtualizacao& a, const TAtualizacao& b) { return a.ms < b.ms; });
    return r;
}

TPares totalDe(const TAtualizacao& a, const QString& codigo)
{
    const auto achado = a.totais.find(codigo);
    return achado == a.totais.end() ? TPares() : achado->second;
}

// An unread history is tested first, since it also leaves no reference and would otherwise be
// reported as having no history.
TVariacao variacao(const TAtualizacao* referencia, bool lido, const QString& codigo, const TPares& agora)
{
    TVariacao v;
    if (!lido)
        v.Motivo = TCalculoMovimento::indisponivel;
    else if (!referencia)
        v.Motivo = TCalculoMovimento::semHistorico;
    else
        v.Diferenca = agora - (codigo.isNull() ? referencia->fabrica : totalDe(*referencia, codigo));
    return v;
}

// Up to 119 refreshes are all kept, and the current total is added as the last point. Beyond that
// they are picked evenly, both ends included: of 300, k = 0, 1 and 118 take indexes 0, 2 and 299.
std::vector<TMovimentoLinha::TPonto> linha(
    const std::vector<TAtualizacao>& turno, qint64 inicio, const QString& codigo, const TPares& agora, qint64 agoraMs)
{
    std::vector<const TAtualizacao*> doTurno;
    for (const TAtualizacao& a : turno)
        if (a.ms >= inicio)
            doTurno.push_back(&a);
    std::vector<TMovimentoLinha::TPonto> pontos;
    const size_t n = doTurno.size();
    const size_t maximo = TCalculoMovimento::pontosMaximos - 1;
    for (size_t k = 0; k < std::min(n, maximo); ++k) {
        const TAtualizacao& a = *doTurno[n <= maximo ? k : k * (n - 1) / (maximo - 1)];
        pontos.push_back({ a.ms, (codigo.isNull() ? a.fabrica : totalDe(a, codigo)).emDouble() });
    }
    pontos.push_back({ agoraMs, agora.emDouble() });
    return pontos;
}
} // namespace

// A zone needs its own constructor; the offset passed in the other one matters only for a fixed
// offset from UTC.
QDateTime TCalculoMovimento::NoMesmoRelogio(QDate dia, QTime hora, const QDateTime& modelo)
{
    return modelo.timeSpec() == Qt::TimeZone ? QDateTime(dia, hora, modelo.timeZone())
                                             : QDateTime(dia, hora, modelo.timeSpec(), modelo.offsetFromUtc());
}

// With a start of 06:00, 05:30 belongs to yesterday's shift and 06:00 exactly to today's.
QDateTime TCalculoMovimento::InicioTurno(const QDateTime& agora, QTime inicio)
{
    const QDateTime hoje = NoMesmoRelogio(agora.date(), inicio, agora);
    return hoje <= agora ? hoje : NoMesmoRelogio(agora.date().addDays(-1), inicio, agora);
}

QDate TCalculoMovimento::DiaUtilAnterior(QDate dia)
{
    QDate d = dia.addDays(-1);
    while (d.dayOfWeek() > 5)
        d = d.addDays(-1);
    return d;
}

// Reaches back by the tolerance so that a reference recorded before the start is read; the extra
// millisecond includes `agora` in a span whose end is exclusive.
TCalculoMovimento::TIntervalo TCalculoMovimento::IntervaloTurno(const QDateTime& agora, QTime inicio)
{
    return { InicioTurno(agora, inicio).addMSecs(-toleranciaMs), agora.addMSecs(1) };
}

// Cut at midnight so that it stays within that day: at 00:10 the span starts at 00:00, not at
// 23:40 of the day before.
TCalculoMovimento::TIntervalo TCalculoMovimento::IntervaloDiaAnterior(const QDateTime& agora)
{
    const QDateTime alvo = NoMesmoRelogio(DiaUtilAnterior(agora.date()), agora.time(), agora);
    const QDateTime meiaNoite = NoMesmoRelogio(alvo.date(), QTime(0, 0), agora);
    return { std::max(alvo.addMSecs(-toleranciaMs), meiaNoite), alvo.addMSecs(1) };
}

TMovimentoResumo TCalculoMovimento::Calcular(const TResumoFabrica& resumo, const QDateTime& agora, QTime inicio,
    const std::optional<std::vector<TEntradaHistorico>>& turno,
    const std::optional<std::vector<TEntradaHistorico>>& diaAnterior)
{
    TMovimentoResumo m;
    m.Agora = agora;
    m.InicioTurno = InicioTurno(agora, inicio);
    m.DiaAnterior = DiaUtilAnterior(agora.date());
    const qint64 agoraMs = agora.toMSecsSinceEpoch();
    const qint64 inicioMs = m.InicioTurno.toMSecsSinceEpoch();

    // The span read includes `agora`, but grouping stops before it, so the refresh on screen is
    // never compared with itself.
    const std::vector<TAtualizacao> doTurno = turno ? agrupar(*turno, agoraMs) : std::vector<TAtualizacao> {};
    const TAtualizacao* refTurno = nullptr;
    // No break: the list is ascending, so the last match wins. For a 06:00 start, 05:55 beats
    // 05:40; only without either does the next loop take the first refresh after the start, up to
    // 06:30.
    for (const TAtualizacao& a : doTurno)
        if (a.ms <= inicioMs && a.ms >= inicioMs - toleranciaMs)
            refTurno = &a;
    if (!refTurno)
        for (const TAtualizacao& a : doTurno)
            if (a.ms > inicioMs && a.ms <= inicioMs + toleranciaMs) {
                refTurno = &a;
                break;
            }

    const std::vector<TAtualizacao> doDia = diaAnterior
        ? agrupar(*diaAnterior, IntervaloDiaAnterior(agora).ate.toMSecsSinceEpoch())
        : std::vector<TAtualizacao> {};
    // The latest refresh up to the same time of day; how old it may be depends on the caller
    // having read the matching span.
    const TAtualizacao* refDia = doDia.empty() ? nullptr : &doDia.back();

    const auto mover = [&](const QString& codigo, const TPares& total) {
        TMovimentoLinha l;
        l.Codigo = codigo.isNull() ? QString() : codigo;
        l.Turno = variacao(refTurno, turno.has_value(), codigo, total);
        l.DiaAnterior = variacao(refDia, diaAnterior.has_value(), codigo, total);
        l.Linha = linha(doTurno, inicioMs, codigo, total, agoraMs);
        return l;
    };
    // A null code would be taken for the factory, so it is replaced by an empty one that is not
    // null.
    for (const TLinhaResumo& s : resumo.Setores)
        m.Setores.push_back(mover(s.Codigo.isNull() ? QStringLiteral("") : s.Codigo, s.total()));
    m.Fabrica = mover(QString(), resumo.Fabrica.total());
    return m;
}
