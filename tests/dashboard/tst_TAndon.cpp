/*
 * Checks the andon from settings text to what the screen says. Each case parses a [LIMITES]
 * section into limits, feeds hand-written overdue counts to avaliar, and compares the resulting
 * situation as a compact string or as band text. The andon carries acknowledgements from one
 * evaluation to the next, so in the later cases the order of the avaliar and reconhecer calls is
 * itself under test.
 */
#include "dashboard/TAndon.h"
#include "settings/TLeitorIni.h"

#include <QtTest>

/// The andon's decision: which sectors are over their limits, and how an acknowledgement lasts.
class tst_TAndon : public QObject
{
    Q_OBJECT

private:
    // The section header is added here, so callers pass only the key lines. The text goes through
    // the real settings reader, which lets the cases cover repeated codes, letter case and values
    // that are not numbers.
    static TLimitesSetores limites(const QByteArray& secao)
    {
        return TLimitesSetores::ler(TLeitorIni("[LIMITES]\n" + secao));
    }

    /// A summary with these sectors' overdue pairs ("01=600 02=10.5").
    static TResumoFabrica resumo(const QString& atrasados)
    {
        TResumoFabrica r;
        for (const QString& par : atrasados.split(u' ', Qt::SkipEmptyParts)) {
            TLinhaResumo l;
            l.Codigo = par.section(u'=', 0, 0);
            // The parsed value is dereferenced unchecked, so what follows the equals sign must be
            // a valid number of pairs.
            l.Atrasados = *TPares::DoTexto(par.section(u'=', 1, 1));
            // Pairs due today must not count against the limit: with a limit of 0 and no overdue
            // pairs, a sector is still expected not to be over despite these 7.
            l.Hoje = 7;
            r.Setores.push_back(l);
        }
        return r;
    }

    /// "01+ 02- 03+v": over (+) or not (-), and v when acknowledged; sectors without a limit left out.
    static QString estado(const TAndon& a)
    {
        QStringList partes;
        // Reads the current situation, so avaliar has to run first.
        for (const TAndonSetor& s : a.situacao()->Setores)
            partes << s.Codigo + (s.Excedido ? u'+' : u'-') + (s.Reconhecido ? QStringLiteral("v") : QString());
        return partes.join(u' ');
    }

private slots:
    void limitOfEachSector_data()
    {
        QTest::addColumn<QByteArray>("secao");
        QTest::addColumn<QString>("atrasados");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("own line") << QByteArray("02=500\n") << "01=900 02=501"
                                  << "02+";
        QTest::newRow("at the limit is not over") << QByteArray("02=500\n") << "02=500"
                                                  << "02-";
        // Pairs come in halves, so 500.5 must not be cut down to 500 before the comparison.
        QTest::newRow("half a pair over") << QByteArray("02=500\n") << "02=500.5"
                                          << "02+";
        QTest::newRow("star for every sector") << QByteArray("*=100\n") << "01=101 02=100"
                                               << "01+ 02-";
        // Sector 01 falls back to 100 and is over with 101. Sector 02 has its own 1000, so 900 is
        // under, though it would be over by the star.
        QTest::newRow("own line wins over star, either order") << QByteArray("02=1000\n*=100\n") << "01=101 02=900"
                                                               << "01+ 02-";
        QTest::newRow("own line below star") << QByteArray("*=1000\n02=10\n") << "01=500 02=11"
                                             << "01- 02+";
        // Zero is a real limit: 03 is listed, and 0 is not above 0. Sector 04 has neither a line
        // nor a star to fall back on, so it is left out.
        QTest::newRow("limit 0: any overdue pair") << QByteArray("03=0\n") << "03=0 04=5"
                                                   << "03-";
        QTest::newRow("code in another case") << QByteArray("ab=1\n") << "AB=2"
                                              << "AB+";
        // 500 is over the first limit, 10, but would be under the second, 1000.
        QTest::newRow("first line of a code wins") << QByteArray("02=10\n02=1000\n") << "02=500"
                                                   << "02+";
        QTest::newRow("a value that is no number sets none") << QByteArray("02=muito\n*=x\n") << "02=5000"
                                                             << "";
        // Taken as a limit, -1 would put even a sector with 0 overdue pairs over it.
        QTest::newRow("negative sets none") << QByteArray("02=-1\n") << "02=0"
                                            << "";
        QTest::newRow("no limits") << QByteArray("") << "01=99999"
                                   << "";
    }

    void limitOfEachSector()
    {
        QFETCH(QByteArray, secao);
        QFETCH(QString, atrasados);
        QFETCH(QString, esperado);
        TAndon a;
        a.definirLimites(limites(secao));
        a.avaliar(resumo(atrasados));
        QCOMPARE(estado(a), esperado);
    }

    /// Enter acknowledges the sectors over; it lasts while each stays over, and a sector that comes back under
    /// and goes over again is marked anew. One that goes over after the Enter is not covered by it.
    void acknowledgementLastsUntilBackUnder()
    {
        TAndon a;
        a.definirLimites(limites("*=100\n"));
        // Nothing has been evaluated yet, so there is nothing to acknowledge and the call reports
        // false.
        QVERIFY(!a.reconhecer());
        a.avaliar(resumo("01=150 02=50"));
        QCOMPARE(estado(a), QStringLiteral("01+ 02-"));
        QCOMPARE(a.situacao()->pendentes(), 1);
        // Holds on to the situation from before the Enter, to show that acknowledging publishes
        // another one instead of changing this one.
        const auto antes = a.situacao();
        QVERIFY(a.reconhecer());
        QCOMPARE(estado(a), QStringLiteral("01+v 02-"));
        // The screen shown before keeps what it was shown with.
        QCOMPARE(antes->pendentes(), 1);
        // A second Enter finds no sector pending and reports false.
        QVERIFY(!a.reconhecer());

        a.avaliar(resumo("01=180 02=120"));
        QCOMPARE(estado(a), QStringLiteral("01+v 02+"));
        // 90 is under the limit of 100, which drops the acknowledgement of 01. Its return to 101
        // below therefore needs a new Enter.
        a.avaliar(resumo("01=90 02=130"));
        QCOMPARE(estado(a), QStringLiteral("01- 02+"));
        a.avaliar(resumo("01=101 02=130"));
        QCOMPARE(estado(a), QStringLiteral("01+ 02+"));
        QCOMPARE(a.situacao()->excedidos(), 2);
        QCOMPARE(a.situacao()->pendentes(), 2);
        QVERIFY(a.reconhecer());
        QCOMPARE(estado(a), QStringLiteral("01+v 02+v"));

        // A sector that left the snapshot (nothing pending) comes back unacknowledged.
        a.avaliar(resumo("02=130"));
        // Sector 01 was over and acknowledged before it disappeared, so only its absence from the
        // evaluation in between clears the mark. Sector 02 stayed over throughout and keeps its
        // own.
        a.avaliar(resumo("01=200 02=130"));
        QCOMPARE(estado(a), QStringLiteral("01+ 02+v"));
    }

    void bandTexts()
    {
        // The band formats the limit with the default locale: the point in 1.500 is the Brazilian
        // thousands separator.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TAndon a;
        a.definirLimites(limites("*=1500\n02=500\n"));
        a.avaliar(resumo("01=2000 02=600 03=10"));
        // Used only up to the next reconhecer, which replaces the situation. The checks after it
        // ask the andon again.
        const TSituacaoAndon& s = *a.situacao();
        QCOMPARE(TSituacaoAndon::TextoFaixa(*s.de(QStringLiteral("01"))), QStringLiteral("ACIMA DO LIMITE (1.500)"));
        QCOMPARE(TSituacaoAndon::TextoFaixa(*s.de(QStringLiteral("03"))), QString());
        QCOMPARE(TSituacaoAndon::TextoFaixaResumo(s), QStringLiteral("2 SETORES ACIMA DO LIMITE"));
        a.reconhecer();
        QCOMPARE(TSituacaoAndon::TextoFaixa(*a.situacao()->de(QStringLiteral("02"))),
            QStringLiteral("ACIMA DO LIMITE (500) · VISTO"));
        // Sector 02 is still acknowledged from the Enter above, yet the summary band counts it:
        // the text goes by sectors over, not by sectors pending.
        a.avaliar(resumo("01=10 02=600"));
        QCOMPARE(TSituacaoAndon::TextoFaixaResumo(*a.situacao()), QStringLiteral("1 SETOR ACIMA DO LIMITE"));
        a.avaliar(resumo("01=10 02=6"));
        QCOMPARE(TSituacaoAndon::TextoFaixaResumo(*a.situacao()), QString());
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(tst_TAndon)
#include "tst_TAndon.moc"
