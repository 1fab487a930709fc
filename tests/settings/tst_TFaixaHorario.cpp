#include "settings/TFaixaHorario.h"

#include <QtTest>

/// The screen's hours by weekday and holiday. Every expected wait is counted by hand from the calendar:
/// 28/12/2026 is a Monday, 25/12/2026 and 01/01/2027 are Fridays.
class tst_TFaixaHorario : public QObject
{
    Q_OBJECT

    static constexpr qint64 hora = 3600 * 1000;

    static TFaixaHorario horario(const QString& texto, const QString& feriados = {})
    {
        const TFaixaHorario::TLido lido = TFaixaHorario::interpretar(texto);
        if (!lido.horario)
            qFatal("%s", qPrintable(lido.erro));
        TFaixaHorario h = *lido.horario;
        h.Feriados = TFaixaHorario::interpretarFeriados(feriados).feriados;
        return h;
    }

private slots:
    void onOrOffAndTheNextChange_data()
    {
        QTest::addColumn<QString>("horario");
        QTest::addColumn<QString>("feriados");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<bool>("ligada");
        QTest::addColumn<qint64>("msAteMudanca");
        const QString semana = QStringLiteral("seg-sex 06:00-22:00, sab 06:00-12:00");
        const QString natal = QStringLiteral("25/12, 01/01");
        const auto em = [](int d, int m, int a, int h, int min, int s = 0) {
            return QDateTime(QDate(a, m, d), QTime(h, min, s));
        };
        QTest::newRow("Monday before the start")
            << semana << natal << em(28, 12, 2026, 5, 59, 30) << false << qint64(30000);
        QTest::newRow("Thursday a second before the end")
            << semana << natal << em(24, 12, 2026, 21, 59, 59) << true << qint64(1000);
        QTest::newRow("Saturday noon: dark until Monday 06:00")
            << semana << natal << em(2, 1, 2027, 12, 0) << false << 42 * hora;
        QTest::newRow("Saturday morning") << semana << natal << em(2, 1, 2027, 11, 0) << true << 1 * hora;
        QTest::newRow("Sunday is not named: dark") << semana << natal << em(3, 1, 2027, 10, 0) << false << 20 * hora;
        QTest::newRow("Christmas on a Friday: dark until Saturday 06:00")
            << semana << natal << em(25, 12, 2026, 10, 0) << false << 20 * hora;
        QTest::newRow("New Year's Day") << semana << natal << em(1, 1, 2027, 8, 0) << false << 22 * hora;
        QTest::newRow("the eve of a holiday ends as usual")
            << semana << natal << em(31, 12, 2026, 21, 0) << true << 1 * hora;

        const QString noite = QStringLiteral("seg-sex 22:00-06:00");
        QTest::newRow("Friday's night shift runs into Saturday")
            << noite << QString() << em(2, 1, 2027, 5, 0) << true << 1 * hora;
        QTest::newRow("no shift began on Saturday") << noite << QString() << em(3, 1, 2027, 5, 0) << false << 41 * hora;
        QTest::newRow("a night shift ends at a holiday's midnight")
            << noite << natal << em(24, 12, 2026, 23, 0) << true << 1 * hora;
        QTest::newRow("no night shift on a holiday, none after it: dark until Monday 22:00")
            << noite << natal << em(25, 12, 2026, 3, 0) << false << (21 + 24 + 24 + 22) * hora;

        QTest::newRow("the whole day: on, and no change within a week")
            << QStringLiteral("00:00-24:00") << QString() << em(30, 12, 2026, 12, 0) << true << 8 * 24 * hora;
        QTest::newRow("the whole day until a holiday")
            << QStringLiteral("00:00-24:00") << natal << em(30, 12, 2026, 12, 0) << true << 36 * hora;
        QTest::newRow("one range still means every day")
            << QStringLiteral("06:00-22:00") << QString() << em(3, 1, 2027, 7, 0) << true << 15 * hora;
        QTest::newRow("a dated holiday") << QStringLiteral("06:00-22:00") << QStringLiteral("21/04/2027")
                                         << em(21, 4, 2027, 10, 0) << false << 20 * hora;
        QTest::newRow("a dated holiday is not the next year's")
            << QStringLiteral("06:00-22:00") << QStringLiteral("21/04/2027") << em(21, 4, 2028, 10, 0) << true
            << 12 * hora;
        QTest::newRow("a span round the week's end")
            << QStringLiteral("sex-seg 08:00-12:00") << QString() << em(3, 1, 2027, 9, 0) << true << 3 * hora;
        QTest::newRow("Tuesday outside a span round the week's end")
            << QStringLiteral("sex-seg 08:00-12:00") << QString() << em(5, 1, 2027, 9, 0) << false
            << (15 + 24 + 24 + 8) * hora;
    }

    void onOrOffAndTheNextChange()
    {
        QFETCH(QString, horario);
        QFETCH(QString, feriados);
        QFETCH(QDateTime, agora);
        QFETCH(bool, ligada);
        QFETCH(qint64, msAteMudanca);
        const TFaixaHorario h = tst_TFaixaHorario::horario(horario, feriados);
        QCOMPARE(h.dentro(agora), ligada);
        QCOMPARE(h.msAteMudanca(agora), msAteMudanca);
    }

    void writtenBackInOneForm_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("texto");
        QTest::newRow("one range") << " 6:00 - 22:30"
                                   << "todos os dias 06:00-22:30";
        QTest::newRow("by weekday, any case") << "SEG-SEX 06:00-22:00,Sáb 06:00-12:00"
                                              << "seg-sex 06:00-22:00, sab 06:00-12:00, dom desligada";
        QTest::newRow("days apart") << "dom 08:00-12:00, qua 06:00-24:00"
                                    << "seg-ter desligada, qua 06:00-24:00, qui-sab desligada, dom 08:00-12:00";
        QTest::newRow("every day named") << "seg-dom 00:00-24:00"
                                         << "todos os dias 00:00-24:00";
    }

    void writtenBackInOneForm()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, texto);
        const TFaixaHorario::TLido lido = TFaixaHorario::interpretar(escrito);
        QVERIFY2(lido.horario, qPrintable(lido.erro));
        QCOMPARE(lido.horario->texto(), texto);
    }
};

QTEST_GUILESS_MAIN(tst_TFaixaHorario)
#include "tst_TFaixaHorario.moc"
