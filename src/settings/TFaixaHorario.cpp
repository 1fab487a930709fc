/*
 * Reads the schedule and the holiday list into per-weekday ranges and dates, and answers from them
 * whether the screen is on at a moment and how long that state lasts. The two texts are read
 * apart: interpretar leaves Feriados empty, so its caller has to put the dates there. dentro alone
 * decides between on and off; msAteMudanca only gathers moments through momentos and asks dentro
 * about them. Ranges are held with midnight as QTime(0, 0), whether it starts or ends a range, so
 * code that handles Fim must treat that value as the day's end.
 */
#include "TFaixaHorario.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {
// The order must stay that of Dias: indiceDia returns a position here as an index there, and texto
// names the days by it.
const std::array<QString, 7> nomesDias { QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
    QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sab"), QStringLiteral("dom") };

const QString exemplo = QStringLiteral("escreva HH:MM-HH:MM (todos os dias, por exemplo 06:00-22:00) ou dias e "
                                       "horas, por exemplo seg-sex 06:00-22:00, sab 06:00-12:00");

/// The day's index, Monday 0, for "seg" ... "dom" (any case, "sáb" too); -1 for anything else.
int indiceDia(QString nome)
{
    // Lowercasing comes first, so that "SÁB" becomes "sáb" and then "sab".
    nome = nome.toLower().replace(QStringLiteral("á"), QStringLiteral("a"));
    const auto achado = std::find(nomesDias.begin(), nomesDias.end(), nome);
    return achado == nomesDias.end() ? -1 : int(achado - nomesDias.begin());
}

/// "HH:MM-HH:MM", or an error naming what is wrong in it.
std::optional<TFaixaHorario::TFaixa> lerFaixa(const QString& texto, QString& erro)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,2}):(\\d{2})\\s*-\\s*(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = formato.match(texto);
    if (!m.hasMatch()) {
        erro = QStringLiteral("\"%1\" não é um horário HH:MM-HH:MM").arg(texto);
        return std::nullopt;
    }
    // The end hour is kept as typed: once 24:00 is folded into 00:00, only this number tells
    // "00:00-24:00" from "00:00-00:00", which is refused.
    const int horaInicio = m.captured(1).toInt();
    const int horaFim = m.captured(3).toInt();
    const int minutoFim = m.captured(4).toInt();
    TFaixaHorario::TFaixa f;
    // QTime turns invalid on numbers out of range instead of wrapping, so the check below catches
    // 25:00, 06:75 and a start of 24:00, which is accepted only as an end.
    f.Inicio = QTime(horaInicio, m.captured(2).toInt());
    // "06:00-24:00" is how people write hours that end at midnight.
    f.Fim = horaFim == 24 && minutoFim == 0 ? QTime(0, 0) : QTime(horaFim, minutoFim);
    if (!f.Inicio.isValid() || !f.Fim.isValid()) {
        erro = QStringLiteral("\"%1\" tem uma hora que não existe").arg(texto);
        return std::nullopt;
    }
    // The same minute twice says nothing of which part of the day is meant; 00:00-24:00 is the whole day.
    if (f.Inicio == f.Fim && !(horaFim == 24 && f.Inicio == QTime(0, 0))) {
        erro = QStringLiteral("\"%1\" começa e termina no mesmo minuto (o dia inteiro é 00:00-24:00)").arg(texto);
        return std::nullopt;
    }
    return f;
}

/// The moments the screen may change around `data`: its midnight and its range's start and end.
void momentos(const TFaixaHorario& h, QDate data, std::vector<QDateTime>& saida)
{
    // Midnight counts even on a dark day, since a holiday begins or ends there. It also stands in
    // for the end of a range closing at 24:00: for Monday 18:00-24:00 the line for Fim gives
    // Monday 00:00, and the true end comes from Tuesday's midnight.
    saida.push_back(QDateTime(data, QTime(0, 0)));
    if (const auto& f = h.Dias[size_t(data.dayOfWeek() - 1)]) {
        saida.push_back(QDateTime(data, f->Inicio));
        saida.push_back(QDateTime(f->passaDaMeiaNoite() ? data.addDays(1) : data, f->Fim));
    }
}
} // namespace

TFaixaHorario::TLido TFaixaHorario::interpretar(const QString& bruto)
{
    const QString texto = bruto.simplified();
    if (texto.isEmpty())
        return {};
    TFaixaHorario h;
    QString erro;
    // The old form: one range, every day.
    if (!texto.front().isLetter()) {
        // A text that does not start with a letter must be one range as a whole; "06:00-12:00,
        // 14:00-18:00" fails here.
        const auto f = lerFaixa(texto, erro);
        if (!f)
            return { std::nullopt, erro + QStringLiteral(": ") + exemplo };
        h.Dias.fill(*f);
        return { h, {} };
    }
    // "seg-sex 06:00-22:00" gives "seg", "sex" and the hours; with a single day the second capture
    // is empty. Any letters match, so that an unknown day gets the message that names it.
    static const QRegularExpression item(QStringLiteral("^(\\p{L}+)(?:\\s*-\\s*(\\p{L}+))?\\s+(.+)$"));
    std::array<bool, 7> nomeado {};
    // Empty parts are kept, so a trailing comma is an error here, while interpretarFeriados skips
    // one.
    for (const QString& parte : texto.split(u',')) {
        const QString p = parte.trimmed();
        const QRegularExpressionMatch m = item.match(p);
        if (!m.hasMatch())
            return { std::nullopt, QStringLiteral("\"%1\" não é dia e horário: %2").arg(p, exemplo) };
        const int de = indiceDia(m.captured(1));
        const int ate = m.captured(2).isEmpty() ? de : indiceDia(m.captured(2));
        // Both names must be known before the loop over days, which uses them as indices and stops
        // only on reaching `ate`.
        for (const QString& nome : { m.captured(1), m.captured(2) })
            if (!nome.isEmpty() && indiceDia(nome) < 0)
                return { std::nullopt,
                    QStringLiteral("\"%1\" não é um dia: os dias são dom, seg, ter, qua, qui, sex e sab").arg(nome) };
        const auto f = lerFaixa(m.captured(3).trimmed(), erro);
        if (!f)
            return { std::nullopt, erro + QStringLiteral(": ") + exemplo };
        // A span may wrap round the week's end ("sex-seg").
        for (int d = de;; d = (d + 1) % 7) {
            // "sex-seg" visits 4, 5, 6 and 0. The end test comes after the day is stored, so a
            // single day is stored once.
            if (nomeado[size_t(d)])
                return { std::nullopt,
                    QStringLiteral("%1 aparece duas vezes: dê a cada dia um horário só").arg(nomesDias[size_t(d)]) };
            nomeado[size_t(d)] = true;
            h.Dias[size_t(d)] = f;
            if (d == ate)
                break;
        }
    }
    return { h, {} };
}

std::optional<TFaixaHorario> TFaixaHorario::ler(const QString& texto)
{
    return interpretar(texto).horario;
}

TFaixaHorario::TFeriadosLidos TFaixaHorario::interpretarFeriados(const QString& texto)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,2})/(\\d{1,2})(?:/(\\d{4}))?$"));
    // A bad item adds an error and reading goes on, so the good dates are returned beside the
    // errors.
    TFeriadosLidos lidos;
    for (const QString& parte : texto.split(u',', Qt::SkipEmptyParts)) {
        const QString p = parte.trimmed();
        // SkipEmptyParts drops only parts of no length; one made of blanks is dropped here.
        if (p.isEmpty())
            continue;
        const QRegularExpressionMatch m = formato.match(p);
        TFeriado f;
        if (m.hasMatch()) {
            f.dia = m.captured(1).toInt();
            f.mes = m.captured(2).toInt();
            // 0 marks every year, and the check below then uses 2024: "29/02" passes, while
            // "29/02/2025" is tested in its own year and fails.
            f.ano = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        }
        // Every year's date is checked in a leap year: 29/02 is a holiday when there is one.
        if (!m.hasMatch() || !QDate(f.ano ? f.ano : 2024, f.mes, f.dia).isValid()) {
            lidos.erros << QStringLiteral("\"%1\" não é uma data: escreva dd/mm (todo ano, por exemplo 25/12) ou "
                                          "dd/mm/aaaa (uma vez)")
                               .arg(p);
            continue;
        }
        if (std::find(lidos.feriados.begin(), lidos.feriados.end(), f) == lidos.feriados.end())
            lidos.feriados.push_back(f);
    }
    return lidos;
}

TFaixaHorario TFaixaHorario::sempre()
{
    TFaixaHorario h;
    // A range from midnight to midnight does not count as passing midnight, and dentro reads its
    // end as the day's end, which leaves the whole day on.
    h.Dias.fill(TFaixa { QTime(0, 0), QTime(0, 0) });
    return h;
}

bool TFaixaHorario::feriado(QDate data) const
{
    return std::any_of(Feriados.begin(), Feriados.end(), [&](const TFeriado& f) {
        return f.dia == data.day() && f.mes == data.month() && (f.ano == 0 || f.ano == data.year());
    });
}

bool TFaixaHorario::dentro(const QDateTime& agora) const
{
    // Today's holiday is tested before both ranges, so it also cuts off the tail of yesterday's
    // night shift.
    const QDate hoje = agora.date();
    if (feriado(hoje))
        return false;
    const QTime hora = agora.time();
    // A night shift answers here only for its hours before midnight. With 22:00-06:00 on Monday,
    // Monday 23:00 is on through this test, Tuesday 05:59 through yesterday's range below, and
    // Tuesday 06:00 is off.
    if (const auto& f = Dias[size_t(hoje.dayOfWeek() - 1)]) {
        if (f->passaDaMeiaNoite() ? hora >= f->Inicio : hora >= f->Inicio && (f->Fim == QTime(0, 0) || hora < f->Fim))
            return true;
    }
    // The night shift begun yesterday, unless yesterday was a holiday: no shift began then.
    const QDate ontem = hoje.addDays(-1);
    const auto& anterior = Dias[size_t(ontem.dayOfWeek() - 1)];
    return anterior && anterior->passaDaMeiaNoite() && hora < anterior->Fim && !feriado(ontem);
}

qint64 TFaixaHorario::msAteMudanca(const QDateTime& agora) const
{
    std::vector<QDateTime> candidatos;
    // It starts at yesterday because a shift begun then may end today.
    for (int d = -1; d <= 8; ++d)
        momentos(*this, agora.date().addDays(d), candidatos);
    // Sorting is needed because a night shift's end is added before the next day's midnight and
    // start.
    std::sort(candidatos.begin(), candidatos.end());
    const bool ligada = dentro(agora);
    // The start of a range is inside and its end outside, so dentro at the exact moment already
    // gives the new state. Moments that change nothing are passed over, such as midnight within a
    // 22:00-06:00 shift.
    for (const QDateTime& momento : candidatos)
        if (momento > agora && dentro(momento) != ligada)
            return std::max<qint64>(1, agora.msecsTo(momento));
    // Also the answer when the change lies further off: with all-day hours and a holiday in twenty
    // days this gives 691,200,000 ms, so the caller has to ask again after that time.
    return 8LL * 24 * 3600 * 1000;
}

QString TFaixaHorario::texto() const
{
    const auto faixa = [](const TFaixa& f) {
        return f.Inicio.toString(QStringLiteral("HH:mm")) + u'-'
            + (f.Fim == QTime(0, 0) ? QStringLiteral("24:00") : f.Fim.toString(QStringLiteral("HH:mm")));
    };
    // Two dark days count as equal, which lets them form a run too.
    const auto igual = [](const std::optional<TFaixa>& a, const std::optional<TFaixa>& b) {
        return a.has_value() == b.has_value() && (!a || (a->Inicio == b->Inicio && a->Fim == b->Fim));
    };
    QStringList partes;
    if (std::all_of(Dias.begin(), Dias.end(), [&](const auto& d) { return igual(d, Dias[0]); }) && Dias[0]) {
        partes << QStringLiteral("todos os dias ") + faixa(*Dias[0]);
    } else {
        // Runs of days with the same hours, Monday first.
        for (size_t d = 0; d < 7;) {
            // With seg to sex alike, d = 0 reaches fim = 4 and the next run starts at 5. Runs do
            // not join dom to seg.
            size_t fim = d;
            while (fim + 1 < 7 && igual(Dias[fim + 1], Dias[d]))
                ++fim;
            const QString dias = fim == d ? nomesDias[d] : nomesDias[d] + u'-' + nomesDias[fim];
            partes << dias + u' ' + (Dias[d] ? faixa(*Dias[d]) : QStringLiteral("desligada"));
            d = fim + 1;
        }
    }
    QString texto = partes.join(QStringLiteral(", "));
    if (!Feriados.empty()) {
        QStringList datas;
        for (const TFeriado& f : Feriados)
            datas << (f.ano
                    ? QStringLiteral("%1/%2/%3")
                          .arg(f.dia, 2, 10, QLatin1Char('0'))
                          .arg(f.mes, 2, 10, QLatin1Char('0'))
                          .arg(f.ano)
                    : QStringLiteral("%1/%2").arg(f.dia, 2, 10, QLatin1Char('0')).arg(f.mes, 2, 10, QLatin1Char('0')));
        texto += QStringLiteral("; desligada nos feriados ") + datas.join(QStringLiteral(", "));
    }
    return texto;
}
