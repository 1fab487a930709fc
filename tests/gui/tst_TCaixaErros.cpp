/*
 * Drives an error reporter and the message box tied to it, checking that what goes into the
 * reporter shows up in the box. Each case builds its own window, reporter and box, so no count or
 * message carries over between cases. Messages enter through the reporter; the results are read
 * back from both sides, the text and visibility from the box and the repeat count from the
 * reporter. The box is declared last and so destroyed first, while the reporter and window it was
 * given still exist.
 */
#include "dashboard/TRelatorErros.h"
#include "gui/TCaixaErros.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class tst_TCaixaErros : public QObject
{
    Q_OBJECT

private slots:
    void oneBoxAtATimeCountingRepeats()
    {
        QMainWindow janela;
        janela.show();
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, &janela);
        erros.reportar(QStringLiteral("Falha A"));
        QMessageBox* caixa = caixaErros.caixa();
        QVERIFY(caixa);
        QVERIFY(caixa->isVisible());
        QCOMPARE(caixa->text(), QStringLiteral("Falha A"));
        // A first occurrence shows no count; the extra text appears only from the second one on.
        QCOMPARE(caixa->informativeText(), QString());

        erros.reportar(QStringLiteral("Falha A"));
        erros.reportar(QStringLiteral("Falha A"));
        // The same pointer means that repeats update the open box: one report plus two gives 3.
        QCOMPARE(caixaErros.caixa(), caixa);
        QCOMPARE(erros.repeticoes(), 3);
        QVERIFY2(caixa->informativeText().startsWith(QStringLiteral("Ocorreu 3 vezes desde ")),
            qPrintable(caixa->informativeText()));
        // Counts the window's children, so a second box would be noticed even if caixa() still
        // returned the first.
        QCOMPARE(janela.findChildren<QMessageBox*>().size(), 1);

        // A different text takes over the same box and restarts the count, from 3 back to 1.
        erros.reportar(QStringLiteral("Falha B"), TRelatorErros::Tipo::Aviso);
        QCOMPARE(caixaErros.caixa(), caixa);
        QCOMPARE(caixa->text(), QStringLiteral("Falha B"));
        QCOMPARE(caixa->icon(), QMessageBox::Warning);
        QCOMPARE(erros.repeticoes(), 1);
        QCOMPARE(janela.findChildren<QMessageBox*>().size(), 1);
    }

    void limparClosesTheBoxAndStartsAfresh()
    {
        QMainWindow janela;
        janela.show();
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, &janela);
        erros.reportar(QStringLiteral("Falha A"));
        erros.reportar(QStringLiteral("Falha A"));
        erros.limpar();
        QVERIFY(!erros.exibindo());
        erros.reportar(QStringLiteral("Falha A"));
        // Without the reset by limpar() this would be 3.
        QCOMPARE(erros.repeticoes(), 1);
        QVERIFY(erros.exibindo());
    }

    void closingTheBoxByHandForgetsTheCount()
    {
        QMainWindow janela;
        janela.show();
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, &janela);
        erros.reportar(QStringLiteral("Falha A"));
        erros.reportar(QStringLiteral("Falha A"));
        caixaErros.caixa()->button(QMessageBox::Ok)->click();
        // Polls with the event loop running, since the reporter may learn of the click only later.
        QTRY_VERIFY(!erros.exibindo());
        erros.reportar(QStringLiteral("Falha A"));
        QCOMPARE(erros.repeticoes(), 1);
    }

    void hiddenWhileTheScreenIsOff()
    {
        QMainWindow janela;
        janela.show();
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, &janela);

        // Off before any message: the first one waits unseen.
        caixaErros.definirTelaLigada(false);
        erros.reportar(QStringLiteral("Falha A"));
        QMessageBox* caixa = caixaErros.caixa();
        QVERIFY(caixa);
        QVERIFY(!caixa->isVisible());
        caixaErros.definirTelaLigada(true);
        QVERIFY(caixa->isVisible());
        QCOMPARE(caixa->text(), QStringLiteral("Falha A"));

        // Off while shown: hidden, not dismissed, and the count goes on.
        caixaErros.definirTelaLigada(false);
        QVERIFY(!caixa->isVisible());
        erros.reportar(QStringLiteral("Falha A"));
        QVERIFY(!caixa->isVisible());
        // Had hiding counted as a dismissal, this report would have started again at 1.
        QCOMPARE(erros.repeticoes(), 2);
        QVERIFY(caixa->informativeText().startsWith(QStringLiteral("Ocorreu 2 vezes")));
        erros.reportar(QStringLiteral("Falha B"));
        QVERIFY(!caixa->isVisible());
        caixaErros.definirTelaLigada(true);
        QVERIFY(caixa->isVisible());
        QCOMPARE(caixa->text(), QStringLiteral("Falha B"));

        // Over during the night: nothing in the morning.
        caixaErros.definirTelaLigada(false);
        erros.limpar();
        caixaErros.definirTelaLigada(true);
        // Either outcome passes: no box at all, or one that stays hidden.
        QVERIFY(!caixaErros.caixa() || !caixaErros.caixa()->isVisible());
    }

    void boxDoesNotBlockTimers()
    {
        QMainWindow janela;
        janela.show();
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, &janela);
        int disparos = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++disparos; });
        timer.start(5);
        erros.reportar(QStringLiteral("Falha A"));
        // A box that ran its own blocking loop inside reportar() would keep the test from reaching
        // this line.
        QTRY_VERIFY(disparos >= 3);
        QVERIFY(erros.exibindo());
    }
};

QTEST_MAIN(tst_TCaixaErros)
#include "tst_TCaixaErros.moc"
