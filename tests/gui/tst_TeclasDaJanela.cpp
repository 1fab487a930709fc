/*
 * Follows a key press in three stages: LerTecla turning key, modifiers, text and repeat flag into
 * an optional TTeclaLida; the window emitting teclaLida for presses sent to its child widgets; and
 * the view and window showing or clearing a hold. The first stage is a plain table without
 * widgets. The second stage counts signals, so a press that must be ignored shows as a missing
 * entry. The last compares grabbed pixels in the band and the state of the text label, without
 * starting the program's database work.
 */
#include "gui/LeituraTecla.h"
#include "gui/TMarcaPausa.h"
#include "gui/TVisaoPagina.h"
#include "gui/TfrmPrincipal.h"
#include "pages/TAparencia.h"
#include "pages/TDisposicaoPagina.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// These types travel through QVariant: the optional as a column of the test table, and TTecla as a
// signal argument that the spy stores and value<TTecla>() takes out again.
Q_DECLARE_METATYPE(TTecla)
Q_DECLARE_METATYPE(std::optional<TTeclaLida>)

/// The person's keys in the window: which key presses are read as which key, that the window reads them
/// whatever child has the focus, and the hold mark and text it shows.
class tst_TeclasDaJanela : public QObject
{
    Q_OBJECT

    static std::optional<TTeclaLida> lida(TTecla tecla, int digito = -1) { return TTeclaLida { tecla, digito }; }

    // Gives the middle of a rectangle, known in the child's coordinates, as a point of the
    // ancestor, so that it can be looked up in a picture grabbed from the ancestor.
    static QPoint centro(const QWidget& filho, const QWidget& ancestral, const QRectF& retangulo)
    {
        return filho.mapTo(&ancestral, retangulo.center().toPoint());
    }

private slots:
    void keyMapping_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<Qt::KeyboardModifiers>("modificadores");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("repetida");
        QTest::addColumn<std::optional<TTeclaLida>>("esperada");

        // A default QFlags value holds no modifier, and an empty optional stands for a press that
        // is not read as any key.
        const Qt::KeyboardModifiers nenhum;
        const std::optional<TTeclaLida> ignorada;
        QTest::newRow("space") << int(Qt::Key_Space) << nenhum << " " << false << lida(TTecla::Espaco);
        QTest::newRow("right") << int(Qt::Key_Right) << nenhum << "" << false << lida(TTecla::Direita);
        QTest::newRow("left") << int(Qt::Key_Left) << nenhum << "" << false << lida(TTecla::Esquerda);
        QTest::newRow("down") << int(Qt::Key_Down) << nenhum << "" << false << lida(TTecla::Baixo);
        QTest::newRow("up") << int(Qt::Key_Up) << nenhum << "" << false << lida(TTecla::Cima);
        QTest::newRow("home") << int(Qt::Key_Home) << nenhum << "" << false << lida(TTecla::Inicio);
        QTest::newRow("return") << int(Qt::Key_Return) << nenhum << "\r" << false << lida(TTecla::Enter);
        // The keypad's Enter has its own key code and carries KeypadModifier. It must give the
        // same result as Return, so this modifier may not cause a press to be refused.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r"
                                      << false << lida(TTecla::Enter);
        QTest::newRow("digit 0") << int(Qt::Key_0) << nenhum << "0" << false << lida(TTecla::Digito, 0);
        QTest::newRow("digit 9") << int(Qt::Key_9) << nenhum << "9" << false << lida(TTecla::Digito, 9);
        QTest::newRow("keypad 7") << int(Qt::Key_7) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "7" << false
                                  << lida(TTecla::Digito, 7);
        // On a layout where the digits need Shift, the modifier is part of typing them. Shift
        // therefore must not block a digit, while Ctrl and Alt do block keys in the rows further
        // down.
        QTest::newRow("digit typed with shift (AZERTY)")
            << int(Qt::Key_3) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "3" << false << lida(TTecla::Digito, 3);
        // The key code says nothing here, so only the text can give the digit. The row with an
        // accented letter is its counterpart: same unknown code, but a text that is no digit, and
        // the press is ignored.
        QTest::newRow("digit known only by its text")
            << int(Qt::Key_unknown) << nenhum << "5" << false << lida(TTecla::Digito, 5);
        // A TV remote seen as a keyboard
        QTest::newRow("remote play/pause")
            << int(Qt::Key_MediaTogglePlayPause) << nenhum << "" << false << lida(TTecla::Espaco);
        QTest::newRow("remote play") << int(Qt::Key_MediaPlay) << nenhum << "" << false << lida(TTecla::Espaco);
        QTest::newRow("remote pause") << int(Qt::Key_MediaPause) << nenhum << "" << false << lida(TTecla::Espaco);
        QTest::newRow("remote next") << int(Qt::Key_MediaNext) << nenhum << "" << false << lida(TTecla::Direita);
        QTest::newRow("remote previous") << int(Qt::Key_MediaPrevious) << nenhum << "" << false
                                         << lida(TTecla::Esquerda);
        // The channel keys cross over: channel up is read as Baixo and channel down as Cima.
        // Changing one of the two rows alone would make both remote keys go the same way.
        QTest::newRow("remote channel up") << int(Qt::Key_ChannelUp) << nenhum << "" << false << lida(TTecla::Baixo);
        QTest::newRow("remote channel down") << int(Qt::Key_ChannelDown) << nenhum << "" << false << lida(TTecla::Cima);
        QTest::newRow("remote OK") << int(Qt::Key_Select) << nenhum << "" << false << lida(TTecla::Enter);
        QTest::newRow("remote home") << int(Qt::Key_HomePage) << nenhum << "" << false << lida(TTecla::Inicio);
        // Everything else
        QTest::newRow("a letter") << int(Qt::Key_A) << nenhum << "a" << false << ignorada;
        // Escape does carry a text, a control character, so having a text is not enough for a key
        // to be read.
        QTest::newRow("escape") << int(Qt::Key_Escape) << nenhum << "\x1b" << false << ignorada;
        QTest::newRow("end") << int(Qt::Key_End) << nenhum << "" << false << ignorada;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << nenhum << "" << false << ignorada;
        QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << nenhum << "" << false << ignorada;
        // The same key without a modifier is read as Direita, so this row isolates the effect of
        // Ctrl. The Alt row does the same for a digit, whose text is still there.
        QTest::newRow("ctrl+right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier) << "" << false
                                    << ignorada;
        QTest::newRow("alt+1") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::AltModifier) << "1" << false << ignorada;
        QTest::newRow("a letter whose text is not a digit")
            << int(Qt::Key_unknown) << nenhum << "\u00e9" << false << ignorada;
        // Held down
        QTest::newRow("right held down steps on")
            << int(Qt::Key_Right) << nenhum << "" << true << lida(TTecla::Direita);
        // Auto-repeat is accepted for Right, where each repeat is one more step. For Space it
        // would flip the hold on and off while the key is down, and for a digit it would enter it
        // many times.
        QTest::newRow("space held down does not toggle") << int(Qt::Key_Space) << nenhum << " " << true << ignorada;
        QTest::newRow("digit held down types once") << int(Qt::Key_4) << nenhum << "4" << true << ignorada;
    }

    void keyMapping()
    {
        QFETCH(int, tecla);
        QFETCH(Qt::KeyboardModifiers, modificadores);
        QFETCH(QString, texto);
        QFETCH(bool, repetida);
        QFETCH(std::optional<TTeclaLida>, esperada);

        const auto obtida = LerTecla(tecla, modificadores, texto, repetida);
        // Comparing the presence first protects the lines below: a mismatch ends the test here, so
        // obtida is read only when both sides hold a value.
        QCOMPARE(obtida.has_value(), esperada.has_value());
        if (esperada) {
            QCOMPARE(int(obtida->tecla), int(esperada->tecla));
            // For keys that are not digits the expected value is -1, which means a digit left over
            // in the result would also fail.
            QCOMPARE(obtida->digito, esperada->digito);
        }
    }

    // Covers a small and a large screen on the normal band, and the band for old data, where the
    // mark has to be black because the background is amber.
    void holdMarkInTheBand_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<bool>("antigos");
        QTest::addColumn<QColor>("corMarca");
        QTest::newRow("1366x768") << QSize(1366, 768) << false << TAparencia::branco;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << false << TAparencia::branco;
        QTest::newRow("old data: dark on amber") << QSize(1920, 1080) << true << QColor(Qt::black);
    }

    void holdMarkInTheBand()
    {
        QFETCH(QSize, tamanho);
        QFETCH(bool, antigos);
        QFETCH(QColor, corMarca);

        TVisaoPagina visao;
        visao.resize(tamanho);
        visao.aplicarJanela(MedirJanela(tamanho));
        visao.definirDadosAntigos(antigos, QDateTime());
        visao.show();
        // Grabbing needs a window that has been laid out and exposed; before that the mark's
        // position and size would not be final.
        QVERIFY(QTest::qWaitForWindowExposed(&visao));
        const QColor fundo = antigos ? TAparencia::ambar : TAparencia::azulEscuro;
        const TMarcaPausa& marca = *visao.marcaPausa();

        visao.definirPausa(true);
        QVERIFY(visao.pausado());
        QApplication::processEvents();
        const QImage imagem = visao.grab().toImage();
        // The three points are used directly as pixels of the grabbed picture, which holds at a
        // device pixel ratio of 1. The one between the bars must show the band's colour, so a
        // single solid block would not pass as a pause mark.
        const QPoint esquerda = centro(marca, visao, marca.barraEsquerda());
        const QPoint direita = centro(marca, visao, marca.barraDireita());
        const QPoint entre = (esquerda + direita) / 2;
        QCOMPARE(imagem.pixelColor(esquerda), corMarca);
        QCOMPARE(imagem.pixelColor(direita), corMarca);
        QCOMPARE(imagem.pixelColor(entre), fundo);
        // Large enough to read across a hall: more than half the band's height, at its right end.
        const TMedidasJanela medidas = MedirJanela(tamanho);
        QVERIFY(marca.height() > medidas.AlturaFaixa / 2);
        QVERIFY(marca.y() + marca.height() <= medidas.AlturaFaixa);
        // Left edge plus width is the first column past the mark, so the margin is measured
        // exactly and not one pixel off.
        QCOMPARE(marca.x() + marca.width(), visao.width() - medidas.MargemFaixaDireita);
        // QRect::right() is the last column the title covers. Being less than the mark's first
        // column means that the two may touch but never overlap.
        QVERIFY(visao.pnTopo()->geometry().right() < marca.x());

        // Released, the band is again what a view that was never held shows.
        visao.definirPausa(false);
        // The second view goes through the same calls except the hold, so comparing the bands
        // finds any trace the hold leaves, such as a title that stays narrowed.
        TVisaoPagina nunca;
        nunca.resize(tamanho);
        nunca.aplicarJanela(MedirJanela(tamanho));
        nunca.definirDadosAntigos(antigos, QDateTime());
        nunca.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nunca));
        QApplication::processEvents();
        const QRect faixa = visao.faixa()->geometry();
        QCOMPARE(visao.grab(faixa).toImage(), nunca.grab(faixa).toImage());
        // Guards the comparison above: if the mark were never drawn, held and released bands would
        // be equal and that comparison would prove nothing.
        QCOMPARE(imagem.copy(faixa) == visao.grab(faixa).toImage(), false);
    }

    void windowReadsKeysWhateverHasTheFocus()
    {
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        opcoes.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
        opcoes.pastaPrograma = pasta.path();
        // The window is built but not started: no settings file is written and FormCreate is not
        // called, as reading keys needs neither.
        TfrmPrincipal janela(opcoes);
        QSignalSpy teclas(&janela, &TfrmPrincipal::teclaLida);

        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Right);
        QTest::keyClick(janela.barraStatus(), Qt::Key_Space);
        // A child that takes keys of its own (here a line edit) does not see the board's keys.
        auto* campo = new QLineEdit(janela.barraStatus());
        QTest::keyClick(campo, Qt::Key_4);
        // The empty text shows that the window took the press before the line edit handled it; a
        // window that merely listened along would leave a 4 in the field.
        QCOMPARE(campo->text(), QString());
        QTest::keyClick(janela.visaoPagina().pnTopo(), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_A);
        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Down, Qt::ControlModifier);
        // Six presses were sent to the window's children. The letter and Ctrl+Down are not read,
        // so four signals remain, and their order is checked next.
        QCOMPARE(teclas.count(), 4);
        const QList<std::pair<TTecla, int>> esperadas { { TTecla::Direita, -1 }, { TTecla::Espaco, -1 },
            { TTecla::Digito, 4 }, { TTecla::Enter, -1 } };
        for (int i = 0; i < esperadas.size(); ++i) {
            QCOMPARE(teclas.at(i).at(0).value<TTecla>(), esperadas[i].first);
            QCOMPARE(teclas.at(i).at(1).toInt(), esperadas[i].second);
        }

        // Another window of the program (the error box) keeps its keys: Space there presses its button.
        QMessageBox caixa(&janela);
        QTest::keyClick(&caixa, Qt::Key_Space);
        QCOMPARE(teclas.count(), 4);
    }

    void windowShowsTheHold()
    {
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        opcoes.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
        TfrmPrincipal janela(opcoes);
        const QString texto = QStringLiteral("Pausado: a rota\u00e7\u00e3o volta sozinha \u00e0s 14:35");

        janela.mostrarPausa(true, texto);
        QVERIFY(janela.visaoPagina().pausado());
        // isHidden() reports the label's own flag. isVisible() would be false here in any case,
        // because the window itself is never shown.
        QVERIFY(!janela.textoPausa()->isHidden());
        QCOMPARE(janela.textoPausa()->text(), texto);

        // Released with an empty text, the label has to be hidden as well, so that no blank label
        // remains in the status bar.
        janela.mostrarPausa(false, QString());
        QVERIFY(!janela.visaoPagina().pausado());
        QVERIFY(janela.textoPausa()->isHidden());
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(tst_TeclasDaJanela)
#include "tst_TeclasDaJanela.moc"
