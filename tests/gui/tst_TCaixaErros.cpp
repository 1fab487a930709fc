/*
 * Drives error reports through TRelatorErros and checks what TCaixaErros makes of them on a
 * TFaixaAvisos band. Each test builds its own three objects, so no count carries over between
 * tests. The band and the reporter come first because the TCaixaErros constructor takes both.
 * Clearing is tested from either end: by the reporter and by the notice.
 */
#include "dashboard/TRelatorErros.h"
#include "gui/TCaixaErros.h"
#include "gui/TFaixaAvisos.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class tst_TCaixaErros : public QObject
{
    Q_OBJECT

private slots:
    void oneNoticeAtATimeCountingRepeats()
    {
        TFaixaAvisos faixa;
        faixa.resize(1592, faixa.height());
        // Shown first because a child of a hidden widget is never visible, so the check on pausa()
        // below would pass for the wrong reason.
        faixa.show();
        faixa.definirPausa(QStringLiteral("Pausado: a rotação volta sozinha às 14:40"));
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, faixa);
        erros.reportar(QStringLiteral("Falha A"));
        QVERIFY(caixaErros.exibindo());
        QCOMPARE(faixa.erro()->text(), QStringLiteral("Falha A"));
        QCOMPARE(faixa.palette().color(QPalette::Window), QColor(255, 0, 0));
        // The error takes the hold's room while it lasts.
        QVERIFY(!faixa.pausa()->isVisible());

        // The first report plus these two makes 3, in one notice with a count line added.
        erros.reportar(QStringLiteral("Falha A"));
        erros.reportar(QStringLiteral("Falha A"));
        QCOMPARE(erros.repeticoes(), 3);
        QVERIFY2(caixaErros.texto().startsWith(QStringLiteral("Falha A\nOcorreu 3 vezes desde ")),
            qPrintable(caixaErros.texto()));

        // Another text replaces the notice and restarts the count at 1, so the count line is gone.
        erros.reportar(QStringLiteral("Falha B"), TRelatorErros::Tipo::Aviso);
        QCOMPARE(caixaErros.texto(), QStringLiteral("Falha B"));
        QCOMPARE(caixaErros.tipo(), TRelatorErros::Tipo::Aviso);
        QCOMPARE(faixa.palette().color(QPalette::Window), QColor(255, 255, 0));
        QCOMPARE(erros.repeticoes(), 1);
        // Never a box of its own.
        QVERIFY(QApplication::topLevelWidgets().size() == 1);
        QVERIFY(faixa.findChildren<QMessageBox*>().isEmpty());
    }

    void limparEndsTheNoticeAndTheHoldComesBack()
    {
        TFaixaAvisos faixa;
        faixa.show();
        faixa.definirPausa(QStringLiteral("Pausado: a rotação volta sozinha às 14:40"));
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, faixa);
        erros.reportar(QStringLiteral("Falha A"));
        erros.reportar(QStringLiteral("Falha A"));
        erros.limpar();
        QVERIFY(!erros.exibindo());
        QVERIFY(!caixaErros.exibindo());
        QVERIFY(faixa.erro()->text().isEmpty());
        QVERIFY(faixa.pausa()->isVisible());
        QCOMPARE(faixa.palette().color(QPalette::Window), QColor(0, 35, 70));
        // After limpar the same text counts as new: 1, not 3.
        erros.reportar(QStringLiteral("Falha A"));
        QCOMPARE(erros.repeticoes(), 1);
        QVERIFY(caixaErros.exibindo());
    }

    void dismissingByHandForgetsTheCount()
    {
        TFaixaAvisos faixa;
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, faixa);
        erros.reportar(QStringLiteral("Falha A"));
        erros.reportar(QStringLiteral("Falha A"));
        // Here the clearing starts at the notice and must reach the reporter too, or the next
        // report would count 3.
        caixaErros.dispensar();
        QVERIFY(!erros.exibindo());
        QVERIFY(!caixaErros.exibindo());
        erros.reportar(QStringLiteral("Falha A"));
        QCOMPARE(erros.repeticoes(), 1);
        QCOMPARE(caixaErros.texto(), QStringLiteral("Falha A"));
    }

    void noticeDoesNotBlockTimers()
    {
        TFaixaAvisos faixa;
        faixa.show();
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, faixa);
        int disparos = 0;
        QTimer timer;
        // The lambda holds disparos by reference; timer is declared after it and so destroyed
        // before it.
        connect(&timer, &QTimer::timeout, this, [&] { ++disparos; });
        timer.start(5);
        erros.reportar(QStringLiteral("Falha A"));
        // Spins the event loop until three ticks have come, with the notice still up.
        QTRY_VERIFY(disparos >= 3);
        QVERIFY(erros.exibindo());
    }
};

QTEST_MAIN(tst_TCaixaErros)
#include "tst_TCaixaErros.moc"
