/*
 * Checks how the error reporter counts repeated reports and where it sends them: to an interceptor
 * when one is set, otherwise out through signals that a QSignalSpy records. Each test builds its
 * own reporter and calls apresentarNaTela() before the first report, so no count carries over
 * between tests.
 */
#include "dashboard/TRelatorErros.h"

#include <QSignalSpy>
#include <QtTest>

class tst_TRelatorErros : public QObject
{
    Q_OBJECT

private slots:
    void interceptorReceivesReports()
    {
        TRelatorErros erros;
        erros.apresentarNaTela();
        QSignalSpy exibidos(&erros, &TRelatorErros::exibir);
        QStringList vistos;
        erros.setInterceptador([&](const QString& t, TRelatorErros::Tipo) { vistos << t; });
        erros.reportar(QStringLiteral("x"));
        erros.reportar(QStringLiteral("x"));
        QCOMPARE(vistos, QStringList({ QStringLiteral("x"), QStringLiteral("x") }));
        QCOMPARE(erros.repeticoes(), 2);
        // Intercepted reports are not shown on a screen as well.
        QCOMPARE(exibidos.count(), 0);
    }

    void countsRepeatsUntilClearedOrDismissed()
    {
        TRelatorErros erros;
        erros.apresentarNaTela();
        QSignalSpy exibidos(&erros, &TRelatorErros::exibir);
        QSignalSpy fechados(&erros, &TRelatorErros::fechar);
        erros.reportar(QStringLiteral("Falha A"));
        erros.reportar(QStringLiteral("Falha A"));
        QCOMPARE(erros.repeticoes(), 2);
        QCOMPARE(exibidos.count(), 2);
        // Text and type both differ from the previous report, so the count restarts at 1 instead
        // of going on to 3.
        erros.reportar(QStringLiteral("Falha B"), TRelatorErros::Tipo::Aviso);
        QCOMPARE(erros.repeticoes(), 1);
        QCOMPARE(exibidos.last().first().value<TRelatorErros::Tipo>(), TRelatorErros::Tipo::Aviso);
        erros.limpar();
        QCOMPARE(fechados.count(), 1);
        QVERIFY(!erros.exibindo());
        erros.reportar(QStringLiteral("Falha B"));
        erros.dispensado();
        QVERIFY(!erros.exibindo());
        // The same text as the report just dismissed: had dispensado() kept the count, it would be
        // at least 2 here.
        erros.reportar(QStringLiteral("Falha B"));
        QCOMPARE(erros.repeticoes(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_TRelatorErros)
#include "tst_TRelatorErros.moc"
