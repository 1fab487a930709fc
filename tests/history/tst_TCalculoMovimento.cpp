/*
 * Checks the change in pending pairs since the shift's start and since the previous working day,
 * with refreshes and expected results written as short texts. The helpers turn those texts into
 * history entries and a summary, TCalculoMovimento computes the movement, and mostrar turns the
 * result back into text for comparison. In the table test the recorded entries first pass through
 * the intervals that the calculation itself asks for, so intervals and decision are tested
 * together. Further tests cover the wording and arrows, an unreadable history, the length limit of
 * the small line and the choice of the previous working day.
 */
#include "history/TCalculoMovimento.h"

#include <QtTest>

namespace {
/// "sex 06:20" on the week of Friday 6 March 2026, on the PC's clock.
QDateTime quando(const QString& texto)
{
    // The position in the list is the number of days after Thursday 5 March, so the order matters:
    // "seg" is at 4 and gives Monday 9 March.
    static const QStringList dias { QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sab"),
        QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter") };
    const QStringList partes = texto.split(u' ');
    return QDateTime(QDate(2026, 3, 5).addDays(dias.indexOf(partes.at(0))),
        QTime::fromString(partes.at(1), QStringLiteral("HH:mm")));
}

/// "sex 05:50 01=1540 02=25; sex 06:20 01=1500": refreshes and their sectors' pairs in all.
std::vector<TEntradaHistorico> historico(const QString& texto)
{
    std::vector<TEntradaHistorico> r;
    // Empty parts are skipped, so a trailing ";" does no harm; longShiftsLineIsBounded builds its
    // text that way.
    for (const QString& atualizacao : texto.split(u';', Qt::SkipEmptyParts)) {
        // Without the trim, the space after each ";" would make the first part empty and shift day
        // and time by one place.
        const QStringList partes = atualizacao.trimmed().split(u' ');
        const QDateTime hora = quando(partes.at(0) + u' ' + partes.at(1));
        // Parts 0 and 1 are the day and the time; sectors start at 2. All entries of one refresh
        // share the same time, which is what ties them together.
        for (qsizetype i = 2; i < partes.size(); ++i) {
            const QStringList s = partes.at(i).split(u'=');
            r.push_back({ hora, { s.at(0), QStringLiteral("0"), QStringLiteral("0"), s.at(1), s.at(1) } });
        }
    }
    return r;
}

// Builds the summary on screen from "01=1500 02=25", adding each sector into the factory's totals
// as well. The number must be valid, since the parsed result is dereferenced unchecked.
TResumoFabrica resumo(const QString& texto)
{
    TResumoFabrica r;
    for (const QString& setor : texto.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList s = setor.split(u'=');
        TLinhaResumo l;
        l.Codigo = s.at(0);
        l.Setor = s.at(0) + QStringLiteral("-X");
        // Split between the parts: only the pairs in all count.
        const TPares total = *TPares::DoTexto(s.at(1));
        // 1500 becomes 1499 late and 1 for today, so a calculation that used only one of the two
        // would miss every expected difference.
        l.Atrasados = total - TPares(1);
        l.Hoje = TPares(1);
        r.Fabrica.Atrasados += l.Atrasados;
        r.Fabrica.Hoje += l.Hoje;
        r.Setores.push_back(l);
    }
    return r;
}

/// "01:-40 02:0 F:-40", "-" where the board gives words.
QString mostrar(const TMovimentoResumo& m, bool turno)
{
    // Takes the exact difference and not the board's rounded wording, so 0.25 stays visible in the
    // expected texts.
    const auto um = [turno](const TMovimentoLinha& l) {
        const TVariacao& v = turno ? l.Turno : l.DiaAnterior;
        return v.Diferenca ? v.Diferenca->texto() : QStringLiteral("-");
    };
    QStringList partes;
    for (const TMovimentoLinha& l : m.Setores)
        partes << l.Codigo + u':' + um(l);
    partes << QStringLiteral("F:") + um(m.Fabrica);
    return partes.join(u' ');
}
} // namespace

/// The movement's decision as a table: which recorded refresh each change compares with, and when the board
/// has only words.
class tst_TCalculoMovimento : public QObject
{
    Q_OBJECT

private slots:
    // The expected wording uses the Brazilian thousands point, as in "1.234", whatever locale the
    // machine has.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Each row gives the recorded refreshes, the time now, the shift's start, the summary on
    // screen, and then the expected changes since the shift's start and since the previous working
    // day. A change is current minus recorded, so a negative one means fewer pairs pending.
    void changes_data()
    {
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("agora");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("turno");
        QTest::addColumn<QString>("dia");
        QTest::newRow("a new install: nothing recorded") << QString() << "sex 06:20"
                                                         << "06:00"
                                                         << "01=1500 02=25"
                                                         << "01:- 02:- F:-"
                                                         << "01:- 02:- F:-";
        // 06:20 lies within half an hour of the start and would qualify as a reference, but
        // comparing the refresh with itself would show a false "no change".
        QTest::newRow("only the refresh on screen is recorded: words, not a zero") << "sex 06:20 01=1500 02=25"
                                                                                   << "sex 06:20"
                                                                                   << "06:00"
                                                                                   << "01=1500 02=25"
                                                                                   << "01:- 02:- F:-"
                                                                                   << "01:- 02:- F:-";
        // The nearest refresh before 06:00 counts: 1500 − 1540 = −40. Taking 05:40 instead would
        // give −100.
        QTest::newRow("the last refresh before the shift")
            << "sex 05:40 01=1600 02=25; sex 05:50 01=1540 02=25; sex 06:20 01=1500 02=25"
            << "sex 06:20"
            << "06:00"
            << "01=1500 02=25"
            << "01:-40 02:0 F:-40"
            << "01:- 02:- F:-";
        // With nothing before 06:00, the refresh at 06:25 stands in: 1500 − 1540 = −40 and 85 − 25
        // = 60, together 20 for the factory.
        QTest::newRow("the first refresh after the start, within half an hour")
            << "sex 06:25 01=1540 02=25; sex 06:50 01=1500 02=85"
            << "sex 09:00"
            << "06:00"
            << "01=1500 02=85"
            << "01:-40 02:60 F:20"
            << "01:- 02:- F:-";
        // 05:00 is an hour before the start and 06:40 is 40 minutes after it; neither is close
        // enough to stand for the state at 06:00.
        QTest::newRow("a gap over the shift's start: words") << "sex 05:00 01=1540 02=25; sex 06:40 01=1500 02=25"
                                                             << "sex 07:00"
                                                             << "06:00"
                                                             << "01=1500 02=25"
                                                             << "01:- 02:- F:-"
                                                             << "01:- 02:- F:-";
        // Sector 02 counts as 0 at 05:55, so all its 60 pairs are new. This differs from having no
        // reference refresh at all, which gives words.
        QTest::newRow("a sector absent from the reference had nothing pending") << "sex 05:55 01=1540"
                                                                                << "sex 07:00"
                                                                                << "06:00"
                                                                                << "01=1540 02=60"
                                                                                << "01:0 02:60 F:60"
                                                                                << "01:- 02:- F:-";
        // Sector 03 gets no line because the summary lacks it, yet its 200 pairs are in the
        // factory's reference: 1540 − 1740 = −200.
        QTest::newRow("a sector gone since is in the factory's change") << "sex 05:55 01=1540 03=200"
                                                                        << "sex 07:00"
                                                                        << "06:00"
                                                                        << "01=1540"
                                                                        << "01:0 F:-200"
                                                                        << "01:- F:-";
        // The two changes use different refreshes. The shift's takes Monday 06:10, 1450 − 1400 =
        // 50; the day's takes Friday 06:20, 1450 − 1500 = −50. The tiny weekend figures would give
        // changes above 1400 if they were picked.
        QTest::newRow("Monday compares with Friday, the weekend's refreshes aside")
            << "sex 06:20 01=1500 02=25; sab 06:25 01=1 02=1; dom 06:25 01=2 02=2; seg 06:10 01=1400 02=25"
            << "seg 06:25"
            << "06:00"
            << "01=1450 02=30"
            << "01:50 02:5 F:55"
            << "01:-50 02:5 F:-45";
        QTest::newRow("Saturday compares with Friday too") << "sex 10:00 01=1500 02=25"
                                                           << "sab 10:10"
                                                           << "06:00"
                                                           << "01=1400 02=25"
                                                           << "01:- 02:- F:-"
                                                           << "01:-100 02:0 F:-100";
        // 08:55 is the last at or before 09:00: 1500 − 1000 = 500. Taking 09:05, although just as
        // near, would give 400.
        QTest::newRow("the previous day's last refresh before the same time")
            << "qui 08:40 01=900 02=10; qui 08:55 01=1000 02=20; qui 09:05 01=1100 02=30"
            << "sex 09:00"
            << "06:00"
            << "01=1500 02=25"
            << "01:- 02:- F:-"
            << "01:500 02:5 F:505";
        // Unlike the shift's start, the previous day accepts no later refresh in place of a
        // missing earlier one, even one only five minutes after.
        QTest::newRow("the previous day only later than the same time: words") << "qui 09:05 01=1100 02=30"
                                                                               << "sex 09:00"
                                                                               << "06:00"
                                                                               << "01=1500 02=25"
                                                                               << "01:- 02:- F:-"
                                                                               << "01:- 02:- F:-";
        // 08:20 is 40 minutes before 09:00, past the half hour allowed.
        QTest::newRow("the previous day more than half an hour before: words") << "qui 08:20 01=1100 02=30"
                                                                               << "sex 09:00"
                                                                               << "06:00"
                                                                               << "01=1500 02=25"
                                                                               << "01:- 02:- F:-"
                                                                               << "01:- 02:- F:-";
        // At 00:30 on Friday the 22:00 start has not come yet, so the shift began on Thursday at
        // 22:00 and 21:50 is its reference: 1500 − 1540 = −40.
        QTest::newRow("before today's start the shift is yesterday's")
            << "qui 21:50 01=1540 02=25; qui 23:50 01=1500 02=25"
            << "sex 00:30"
            << "22:00"
            << "01=1500 02=25"
            << "01:-40 02:0 F:-40"
            << "01:- 02:- F:-";
        QTest::newRow("fractional pairs stay exact") << "sex 05:59 01=10.25"
                                                     << "sex 06:30"
                                                     << "06:00"
                                                     << "01=10.5"
                                                     << "01:0.25 F:0.25"
                                                     << "01:- F:-";
    }

    void changes()
    {
        QFETCH(QString, gravado);
        QFETCH(QString, agora);
        QFETCH(QString, inicio);
        QFETCH(QString, atual);
        QFETCH(QString, turno);
        QFETCH(QString, dia);
        const QDateTime momento = quando(agora);
        const QTime hora = QTime::fromString(inicio, QStringLiteral("HH:mm"));
        // Only what the spans the decision reads would hold, as the history's reader gives it.
        const auto lido = [&](const TCalculoMovimento::TIntervalo& i) {
            std::vector<TEntradaHistorico> r;
            for (const TEntradaHistorico& e : historico(gravado))
                if (e.Hora >= i.desde && e.Hora < i.ate)
                    r.push_back(e);
            return r;
        };
        const TMovimentoResumo m = TCalculoMovimento::Calcular(resumo(atual), momento, hora,
            lido(TCalculoMovimento::IntervaloTurno(momento, hora)),
            lido(TCalculoMovimento::IntervaloDiaAnterior(momento)));
        QCOMPARE(mostrar(m, true), turno);
        QCOMPARE(mostrar(m, false), dia);
        for (const TMovimentoLinha& l : m.Setores) {
            // An unknown change must give its reason as text, so that the board never shows an
            // empty cell or a zero for it.
            if (!l.Turno.conhecida())
                QCOMPARE(l.Turno.texto(), TCalculoMovimento::semHistorico);
            // The small line ends at the summary on screen.
            QVERIFY(!l.Linha.empty());
            QCOMPARE(l.Linha.back().ms, momento.toMSecsSinceEpoch());
        }
    }

    void arrowsAndWords_data()
    {
        QTest::addColumn<QString>("diferenca");
        QTest::addColumn<int>("sentido");
        QTest::addColumn<QString>("texto");
        // The minus is the typographic sign, not the hyphen of the input, so the two do not
        // compare equal.
        QTest::newRow("fewer pending is better") << "-1234" << int(TSentidoMovimento::Melhor) << "▼ −1.234";
        QTest::newRow("more pending is worse") << "35" << int(TSentidoMovimento::Pior) << "▲ +35";
        QTest::newRow("no change") << "0" << int(TSentidoMovimento::Igual) << "= 0";
        // The arrow goes by the number shown: a change that rounds to 0 is no change.
        QTest::newRow("less than half a pair") << "-0.4" << int(TSentidoMovimento::Igual) << "= 0";
        QTest::newRow("half a pair rounds away from zero") << "0.5" << int(TSentidoMovimento::Pior) << "▲ +1";
        // The null string marks the unknown case; arrowsAndWords tests for it with isNull and then
        // sets the reason instead of a difference.
        QTest::newRow("unknown: the words") << QString() << int(TSentidoMovimento::Igual) << "sem histórico";
    }

    void arrowsAndWords()
    {
        QFETCH(QString, diferenca);
        QFETCH(int, sentido);
        QFETCH(QString, texto);
        TVariacao v;
        if (diferenca.isNull())
            v.Motivo = TCalculoMovimento::semHistorico;
        else
            v.Diferenca = TPares::DoTexto(diferenca);
        QCOMPARE(int(v.sentido()), sentido);
        QCOMPARE(v.texto(), texto);
    }

    /// A history that cannot be read says so on every line, never a zero.
    void unreadableHistory()
    {
        const QDateTime agora = quando(QStringLiteral("sex 09:00"));
        // std::nullopt stands for a history that could not be read and gives indisponivel. An
        // empty list means that it was read and held nothing, which gives semHistorico, as in the
        // first row of changes_data.
        const TMovimentoResumo m = TCalculoMovimento::Calcular(
            resumo(QStringLiteral("01=10")), agora, QTime(6, 0), std::nullopt, std::nullopt);
        QVERIFY(!m.Setores.at(0).Turno.conhecida() && !m.Fabrica.DiaAnterior.conhecida());
        QCOMPARE(m.Setores.at(0).Turno.Motivo, TCalculoMovimento::indisponivel);
        QCOMPARE(m.Fabrica.DiaAnterior.texto(), TCalculoMovimento::indisponivel);
    }

    /// A long shift's line keeps a bounded number of points, its ends included.
    void longShiftsLineIsBounded()
    {
        const QDateTime agora = quando(QStringLiteral("sex 21:00"));
        QString gravado;
        // 900 refreshes from 06:00 to 20:59, each with its minute number as pairs, so a point's
        // value tells which refresh it came from.
        for (int minuto = 0; minuto < 15 * 60; ++minuto)
            gravado += QStringLiteral("sex %1 01=%2;")
                           .arg(QTime(6, 0).addSecs(60 * minuto).toString(QStringLiteral("HH:mm")))
                           .arg(minuto);
        const auto entradas = historico(gravado);
        const TMovimentoResumo m
            = TCalculoMovimento::Calcular(resumo(QStringLiteral("01=2000")), agora, QTime(6, 0), entradas, entradas);
        const auto& linha = m.Setores.at(0).Linha;
        // However the points between are thinned out, three must stay: the first refresh (0), the
        // last recorded one (899) and the summary on screen (2000).
        QCOMPARE(int(linha.size()), TCalculoMovimento::pontosMaximos);
        QCOMPARE(linha.front().pares, 0.0);
        QCOMPARE(linha[linha.size() - 2].pares, 899.0);
        QCOMPARE(linha.back().pares, 2000.0);
        // No refresh precedes 06:00, so the one exactly at the start, with 0 pairs, is the
        // reference.
        QCOMPARE(m.Setores.at(0).Turno.Diferenca, std::optional(TPares(2000)));
    }

    void previousWorkingDay_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QDate>("anterior");
        // Saturday, Sunday and Monday all lead back to the same Friday; on other weekdays the
        // answer is simply the day before.
        QTest::newRow("Monday: Friday") << QDate(2026, 3, 9) << QDate(2026, 3, 6);
        QTest::newRow("Tuesday: Monday") << QDate(2026, 3, 10) << QDate(2026, 3, 9);
        QTest::newRow("Sunday: Friday") << QDate(2026, 3, 8) << QDate(2026, 3, 6);
        QTest::newRow("Saturday: Friday") << QDate(2026, 3, 7) << QDate(2026, 3, 6);
        // 1 January 2027 is a Friday, so only the change of month and year is tested here, not the
        // weekend rule.
        QTest::newRow("over a year's end") << QDate(2027, 1, 1) << QDate(2026, 12, 31);
    }

    void previousWorkingDay()
    {
        QFETCH(QDate, dia);
        QFETCH(QDate, anterior);
        QCOMPARE(TCalculoMovimento::DiaUtilAnterior(dia), anterior);
    }
};

QTEST_GUILESS_MAIN(tst_TCalculoMovimento)
#include "tst_TCalculoMovimento.moc"
