/*
 * Tests the progress overlay on a small panel with a status strip: where it lies, which frame each
 * step shows, how many paints that costs and what remains after it ends or fails. Apart from the
 * case of a host without a parent, each test builds a fresh Painel, puts a TProgresso on its host
 * and looks at the result through the TPanelDraw under the parent, the frame number or the pixels
 * of a grab. Paint counts need an exposed window and a counter reset just before the calls being
 * measured. Damaged frame sets are made in temporary copies, so the shared resources stay as they
 * are.
 */
#include "AuxiliaresPng.h"
#include "gui/TPanelDraw.h"
#include "gui/TProgresso.h"
#include "core/TErro.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Counts the paints a widget receives: a frame change must paint the panel, a step without one must not.
class ContadorPinturas : public QObject
{
public:
    // The watched widget becomes the counter's parent, so the counter is deleted together with the
    // overlay and must not be read after that.
    explicit ContadorPinturas(QWidget* alvo)
        : QObject(alvo)
    {
        alvo->installEventFilter(this);
    }
    int pinturas = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++pinturas;
        // False passes the event on to the widget, so counting does not suppress the paint.
        return false;
    }
};

// Green must lead both other channels by more than 60: (86, 194, 31) passes because 194 exceeds
// 146 and 91, while white and greys fail, their channels being equal.
bool verde(QColor c)
{
    return c.green() > c.red() + 60 && c.green() > c.blue() + 60;
}

// Fixed limits for a nearly pure red. A pixel blended with text, such as (255, 128, 128), fails,
// which lets the status line test treat whatever is not red as ink.
bool vermelho(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// A window panel like the one the dashboard gives the reporter: a parent panel with other content and, as the
// host, a status strip holding children of its own (one of them hidden by its owner).
struct Painel
{
    // Declared first because the initialisers below use it as parent. The raw pointers are Qt
    // children, directly or through the host, and stay valid only as long as this widget lives.
    std::unique_ptr<QWidget> pai = std::make_unique<QWidget>();
    QWidget* grade = new QWidget(pai.get());
    QLabel* host = new QLabel(QStringLiteral("pnStatus"), pai.get());
    QPushButton* botao = new QPushButton(QStringLiteral("botão"), host);
    QLabel* legenda = new QLabel(QStringLiteral("legenda"), host);
    QWidget* oculto = new QWidget(host);

    // The host takes the bottom 30 pixels and the grid the rest: for 349 x 284 the grid is 254
    // high and the host starts at y = 254.
    explicit Painel(QSize tamanho)
    {
        pai->setFixedSize(tamanho);
        grade->setGeometry(0, 0, tamanho.width(), tamanho.height() - 30);
        host->setGeometry(0, tamanho.height() - 30, tamanho.width(), 30);
        QFont fonte = host->font();
        // A size in points, so the 11 pixels expected after Finalizar cannot simply be this font
        // left unchanged.
        fonte.setPointSize(12);
        host->setFont(fonte);
        botao->setGeometry(0, 0, 60, 30);
        legenda->setGeometry(70, 0, 60, 30);
        // Hidden before any overlay exists, so a test can tell whether Finalizar shows only the
        // children that the overlay itself had hidden.
        oculto->hide();
        pai->show();
    }
    // Looked up again on each call, because the overlay comes and goes with TProgresso; null means
    // that there is none under the parent.
    TPanelDraw* desenho() const { return pai->findChild<TPanelDraw*>(); }
};

// Copies the resource files into the temporary folder with their relative paths: the root prefix
// is cut off, so root/frames/progresso_050.png lands in frames/progresso_050.png under the folder.
// The returned path can replace the resource root when a TProgresso is constructed.
QString copiaDosQuadros(const QTemporaryDir& pasta)
{
    // QFile::copy creates no folders, so this one must exist before the loop.
    QDir().mkpath(pasta.filePath(QStringLiteral("frames")));
    QDirIterator it(TdmProgresso::pastaRecursos(), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // next() has to come before fileInfo(), which describes the entry that next() has just
        // returned.
        const QString arquivo = it.next();
        if (it.fileInfo().isFile())
            QFile::copy(arquivo, pasta.path() + arquivo.mid(TdmProgresso::pastaRecursos().size()));
    }
    return pasta.path();
}

void substituir(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile destructor flushes and closes on return, so the bytes are on disk before an
    // overlay loads the file.
    f.write(dados);
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using Marcos = QList<QPair<int, int>>; // (step, frame on screen after it)

} // namespace

class tst_TProgresso : public QObject
{
    Q_OBJECT

private slots:
    // The rectangles hold x, y, width and height. The expected side is the smallest of 300 x
    // scale, the panel's width and its height less the status line, centred in what remains. For
    // 349 x 284 that is min(300, 349, 260) = 260, with x = (349 - 260) / 2 = 44 and y = 0; for 400
    // x 400 it is 300, with y = (376 - 300) / 2 = 38.
    void areaDoQuadro_data()
    {
        QTest::addColumn<QSize>("pai");
        QTest::addColumn<QRect>("area"); // left, top, right, bottom as QRect(QPoint, QPoint) of the exclusive corner
        QTest::addColumn<double>("escala");
        QTest::addColumn<int>("alturaStatus");
        QTest::addColumn<int>("pixelsFonte");
        QTest::newRow("349x284 painel da janela") << QSize(349, 284) << QRect(44, 0, 260, 260) << 1.0 << 24 << 19;
        QTest::newRow("400x400 quadro inteiro") << QSize(400, 400) << QRect(50, 38, 300, 300) << 1.0 << 24 << 19;
        QTest::newRow("600x250 limitado pela altura") << QSize(600, 250) << QRect(187, 0, 226, 226) << 1.0 << 24 << 19;
        QTest::newRow("200x500 limitado pela largura") << QSize(200, 500) << QRect(0, 138, 200, 200) << 1.0 << 24 << 19;
        // A 3840 x 2160 window: the panel, its status line and its font 2.4 times the design's, the frame
        // drawn larger than stored.
        QTest::newRow("837x681 painel de uma TV 4K") << QSize(837, 681) << QRect(107, 0, 623, 623) << 2.4 << 58 << 45;
        QTest::newRow("1000x1000 a escala 2 limita a 600")
            << QSize(1000, 1000) << QRect(200, 176, 600, 600) << 2.0 << 48 << 37;
    }
    void areaDoQuadro()
    {
        QFETCH(QSize, pai);
        QFETCH(QRect, area);
        QFETCH(double, escala);
        QFETCH(int, alturaStatus);
        QFETCH(int, pixelsFonte);
        Painel painel(pai);
        TProgresso progresso(painel.host, TdmProgresso::pastaRecursos(), escala);
        TPanelDraw* desenho = painel.desenho();
        QVERIFY(desenho != nullptr);
        QCOMPARE(desenho->geometry(), QRect(QPoint(0, 0), pai));
        QCOMPARE(desenho->areaQuadro(), area);
        // The panel holds the frame already scaled to its area, not at its stored size.
        QCOMPARE(desenho->quadro().size(), area.size());

        auto* status = desenho->findChild<QLabel*>();
        QVERIFY(status != nullptr);
        // The line height is 24 x scale, rounded: 2.4 gives 57.6, so 58.
        QCOMPARE(status->geometry(), QRect(0, pai.height() - alturaStatus, pai.width(), alturaStatus));
        // In pixels: 14 points at the design's 96 dpi, whatever DPI the system reports.
        QCOMPARE(status->font().pixelSize(), pixelsFonte);
        QCOMPARE(status->font().family(), QApplication::font().family());
        QCOMPARE(status->text(), QStringLiteral("Aguarde... Gerando Relatório"));
        // The first frame is on screen from construction, before a count begins.
        QCOMPARE(progresso.quadroExibido(), 0);
    }

    // The expected frame is step x 100 / total rounded down and held at 100. With 250 steps, step
    // 2 gives 0.8, so 0, and step 3 gives 1.2, so 1. The paint count equals the number of frame
    // changes after frame 0: 100 for 250 steps, and still 3 when seven steps run against a total
    // of 3.
    void percentuais_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("passos");
        QTest::addColumn<Marcos>("marcos");
        QTest::addColumn<int>("pinturas");
        QTest::newRow("total 3") << 3 << 3 << Marcos { { 1, 33 }, { 2, 66 }, { 3, 100 } } << 3;
        QTest::newRow("total 250") << 250 << 250
                                   << Marcos { { 1, 0 }, { 2, 0 }, { 3, 1 }, { 5, 2 }, { 249, 99 }, { 250, 100 } }
                                   << 100;
        QTest::newRow("mais passos que o total") << 3 << 7 << Marcos { { 3, 100 }, { 4, 100 }, { 7, 100 } } << 3;
        // 2^31 - 1 rows: counter x 100 overflows 32 bits long before the end.
        QTest::newRow("total no limite de 32 bits")
            << 2147483647 << 30000000 << Marcos { { 21474836, 0 }, { 21474837, 1 } } << 1;
        // With nothing to divide by, the first step goes straight to 100, and the second changes
        // nothing and so paints nothing.
        QTest::newRow("total 0 mostra o fim") << 0 << 2 << Marcos { { 1, 100 }, { 2, 100 } } << 1;
    }
    void percentuais()
    {
        QFETCH(int, total);
        QFETCH(int, passos);
        QFETCH(Marcos, marcos);
        QFETCH(int, pinturas);
        Painel painel(QSize(349, 284));
        QVERIFY(QTest::qWaitForWindowExposed(painel.pai.get()));
        TProgresso progresso(painel.host);
        auto* contador = new ContadorPinturas(painel.desenho());
        QCoreApplication::processEvents(); // the paints of the overlay's first appearance

        contador->pinturas = 0;
        // Inside the counted stretch on purpose: a repaint caused by starting the count would make
        // the total too high.
        progresso.IniciarContagem(total);
        QCOMPARE(progresso.quadroExibido(), 0);
        int marco = 0;
        // The loop itself processes no events, so a counted paint has to happen during
        // Incrementar. One index walks the marks, which must therefore be listed in ascending step
        // order.
        for (int passo = 1; passo <= passos; ++passo) {
            progresso.Incrementar();
            if (marco < marcos.size() && marcos[marco].first == passo) {
                QVERIFY2(progresso.quadroExibido() == marcos[marco].second,
                    qPrintable(QStringLiteral("step %1: frame %2").arg(passo).arg(progresso.quadroExibido())));
                ++marco;
            }
        }
        // Without this, a mark whose step was never reached would go unnoticed.
        QCOMPARE(marco, marcos.size());
        QCOMPARE(contador->pinturas, pinturas);
    }

    // A new count restarts the steps but leaves the old picture up. Against 250, the first two
    // steps still compute 0, so frame 100 remains without a paint; the third computes 1 and
    // replaces it.
    void segundaContagemDeixaOQuadroAteMudar()
    {
        Painel painel(QSize(349, 284));
        QVERIFY(QTest::qWaitForWindowExposed(painel.pai.get()));
        TProgresso progresso(painel.host);
        auto* contador = new ContadorPinturas(painel.desenho());
        progresso.IniciarContagem(3);
        for (int i = 0; i < 3; ++i)
            progresso.Incrementar();
        QCOMPARE(progresso.quadroExibido(), 100);
        // Kept for comparing content, since the frame number alone would not show that the picture
        // itself stayed.
        const QImage cem = painel.desenho()->quadro();

        contador->pinturas = 0;
        progresso.IniciarContagem(250);
        progresso.Incrementar();
        progresso.Incrementar();
        QCOMPARE(progresso.quadroExibido(), 100);
        QCOMPARE(painel.desenho()->quadro(), cem);
        QCOMPARE(contador->pinturas, 0);
        progresso.Incrementar();
        QCOMPARE(progresso.quadroExibido(), 1);
        QVERIFY(painel.desenho()->quadro() != cem);
        QCOMPARE(contador->pinturas, 1);
    }

    // Requests are held between 0 and 100, and one for the frame already on screen costs no paint.
    // So 150 shows 100, and 50 followed by -5 paints twice and ends at 0.
    void exibirPercentualDireto_data()
    {
        QTest::addColumn<QList<int>>("pedidos");
        QTest::addColumn<int>("quadro");
        QTest::addColumn<int>("pinturas");
        QTest::newRow("um salto") << QList<int> { 37 } << 37 << 1;
        QTest::newRow("repetido pinta uma vez") << QList<int> { 37, 37, 37 } << 37 << 1;
        QTest::newRow("0 no comeco nao pinta") << QList<int> { 0 } << 0 << 0;
        QTest::newRow("acima de 100") << QList<int> { 150 } << 100 << 1;
        QTest::newRow("negativo") << QList<int> { 50, -5 } << 0 << 2;
    }
    void exibirPercentualDireto()
    {
        QFETCH(QList<int>, pedidos);
        QFETCH(int, quadro);
        QFETCH(int, pinturas);
        Painel painel(QSize(349, 284));
        QVERIFY(QTest::qWaitForWindowExposed(painel.pai.get()));
        TProgresso progresso(painel.host);
        auto* contador = new ContadorPinturas(painel.desenho());
        // Lets the paints pending from the overlay's appearance happen before the counter is
        // reset.
        QCoreApplication::processEvents();
        contador->pinturas = 0;
        for (int p : pedidos)
            progresso.ExibirPercentual(p);
        QCOMPARE(progresso.quadroExibido(), quadro);
        QCOMPARE(contador->pinturas, pinturas);
    }

    void cobreOPaiEEscondeOHost()
    {
        Painel painel(QSize(349, 284));
        TProgresso progresso(painel.host);
        // Qt keeps sibling widgets in stacking order, so the last child is the one on top.
        QCOMPARE(painel.pai->children().last(), painel.desenho());
        QVERIFY(painel.host->isHidden());
        // isHidden() is false for a widget that is invisible only because its parent is hidden, so
        // this shows that the host's children were hidden one by one.
        QVERIFY(painel.botao->isHidden());
        QVERIFY(painel.legenda->isHidden());
        QVERIFY(!painel.grade->isHidden()); // covered, not hidden: it is not the host's
    }

    void finalizarDevolveOHost()
    {
        Painel painel(QSize(349, 284));
        auto progresso = std::make_unique<TProgresso>(painel.host);
        // Message, count and step come first, so the host is handed back from an overlay that has
        // really been used.
        progresso->ExibirMensagem(QStringLiteral("Consultando dados..."));
        progresso->IniciarContagem(2);
        progresso->Incrementar();
        progresso->Finalizar();

        QCOMPARE(painel.desenho(), nullptr);
        QCOMPARE(painel.pai->findChildren<QLabel*>().size(), 2); // the host and its own label; no status line
        QVERIFY(!painel.host->isHidden());
        // The host returns blank, without the text it had before the overlay.
        QCOMPARE(painel.host->text(), QString());
        QCOMPARE(painel.host->font().pixelSize(), 11);
        QVERIFY(!painel.botao->isHidden());
        QVERIFY(!painel.legenda->isHidden());
        QVERIFY(painel.oculto->isHidden());
        QCOMPARE(painel.pai->children().last(), painel.host); // brought to the front of its siblings
        // Destroying the object after Finalizar must leave the restored host alone.
        progresso.reset();
        QVERIFY(!painel.host->isHidden());
    }

    void liberarSemFinalizarTiraOPainel()
    {
        Painel painel(QSize(349, 284));
        auto progresso = std::make_unique<TProgresso>(painel.host);
        QVERIFY(painel.desenho() != nullptr);
        // The destructor alone has to remove the overlay, as happens when an exception leaves the
        // scope before Finalizar.
        progresso.reset();
        QCOMPARE(painel.desenho(), nullptr);
    }

    void paiDestruidoAntesDoFim()
    {
        // The window may close in the middle of a run: the reporter must not touch what went with it.
        auto painel = std::make_unique<Painel>(QSize(349, 284));
        auto progresso = std::make_unique<TProgresso>(painel->host);
        // Deleting the parent takes the host and the overlay with it through Qt ownership. The
        // calls and the destructor below then run with both gone, and the test passes if they
        // neither crash nor throw.
        painel.reset();
        progresso->ExibirMensagem(QStringLiteral("Organizando as Informações..."));
        progresso->IniciarContagem(1);
        progresso->Incrementar();
        progresso->Finalizar();
        progresso.reset();
    }

    void hostSemPai()
    {
        QLabel solto;
        // The overlay is laid over the host's parent, so a host without one is refused with TErro,
        // just like a null host.
        QVERIFY_THROWS_EXCEPTION(TErro, TProgresso { &solto });
        QVERIFY_THROWS_EXCEPTION(TErro, TProgresso { nullptr });
    }

    void quadrosDanificadosNaoTocamAJanela()
    {
        QTemporaryDir pasta;
        const QString quadros = copiaDosQuadros(pasta);
        const QString arquivo = pasta.filePath(QStringLiteral("frames/progresso_050.png"));
        // Only frame 50 is damaged, and no count ever reaches it: the constructor itself has to
        // find the fault.
        substituir(arquivo, AuxiliaresPng::idatAlterado(conteudo(arquivo)));

        Painel painel(QSize(349, 284));
        try {
            TProgresso progresso(painel.host, quadros);
            QFAIL("a damaged frame set was accepted");
        } catch (const TErro& e) {
            // The message must name the percentage, so the bad file can be found within the set.
            QVERIFY2(e.texto().contains(QStringLiteral("Quadro de progresso 50%")), qPrintable(e.texto()));
        }
        // The failed constructor must leave no overlay behind, and the host must keep its text and
        // its visible children.
        QCOMPARE(painel.desenho(), nullptr);
        QVERIFY(!painel.host->isHidden());
        QCOMPARE(painel.host->text(), QStringLiteral("pnStatus"));
        QVERIFY(!painel.botao->isHidden());
    }

    void quadroQueNaoDecodificaEhErroDoPasso()
    {
        // Whole chunks, broken compressed data: it loads, and fails only when the frame is first drawn.
        QTemporaryDir pasta;
        const QString quadros = copiaDosQuadros(pasta);
        const QString arquivo = pasta.filePath(QStringLiteral("frames/progresso_001.png"));
        substituir(arquivo, AuxiliaresPng::zlibQuebradoCrcValido(conteudo(arquivo)));

        Painel painel(QSize(349, 284));
        TProgresso progresso(painel.host, quadros);
        // Constructing and drawing frame 0 works, since the broken file is the one for 1%.
        const QImage zero = painel.desenho()->quadro();
        progresso.IniciarContagem(100);
        // Step 1 of 100 asks for frame 1, whose pixels are decoded here for the first time.
        QVERIFY_THROWS_EXCEPTION(TErro, progresso.Incrementar());
        // Number and picture must both stay at frame 0, so that they never disagree after a failed
        // step.
        QCOMPARE(progresso.quadroExibido(), 0);
        QCOMPARE(painel.desenho()->quadro(), zero);
        // One bad frame does not end the run: the next good one is shown, and Finalizar still
        // gives the host back.
        progresso.ExibirPercentual(2);
        QCOMPARE(progresso.quadroExibido(), 2);
        progresso.Finalizar();
        QVERIFY(!painel.host->isHidden());
    }

    void linhaDeStatusCortadaNasDuasPontas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cortado");
        QTest::newRow("cabe") << QStringLiteral("Consultando dados...") << false;
        // 120 wide letters in a 19-pixel font need far more than the panel's 349 pixels.
        QTest::newRow("mais larga que o painel") << QString(120, QLatin1Char('W')) << true;
    }
    void linhaDeStatusCortadaNasDuasPontas()
    {
        QFETCH(QString, texto);
        QFETCH(bool, cortado);
        Painel painel(QSize(349, 284));
        QVERIFY(QTest::qWaitForWindowExposed(painel.pai.get()));
        TProgresso progresso(painel.host);
        progresso.ExibirMensagem(texto);
        const QImage tela = painel.pai->grab().toImage();
        const QString capturas = qEnvironmentVariable("VARQUELIN_CAPTURAS");
        if (!capturas.isEmpty())
            tela.save(QDir(capturas).filePath(QStringLiteral("status_%1.png").arg(cortado ? "largo" : "curto")));
        // Scans one column of the status line, rows 260 to 283 (284 - 24 = 260), for a pixel that
        // is not the strip's red.
        const auto tintaNaColuna = [&](int x) {
            for (int y = 260; y < 284; ++y)
                if (!vermelho(tela.pixelColor(x, y)))
                    return true;
            return false;
        };
        // Columns 1 and 347 lie just inside the two edges. Centred text that is too wide is cut on
        // both sides and leaves ink in both; text that fits leaves none in either.
        QCOMPARE(tintaNaColuna(1), cortado);
        QCOMPARE(tintaNaColuna(347), cortado);
        bool tintaNoMeio = false; // centred
        // Thirty columns around the middle, near x = 174, because a single column could fall in a
        // gap between letters.
        for (int x = 160; x < 190; ++x)
            tintaNoMeio = tintaNoMeio || tintaNaColuna(x);
        QVERIFY(tintaNoMeio);
        for (int x = 0; x < 349; x += 7) // the strip's top row stays red: one line, no wrap into it
            QVERIFY(vermelho(tela.pixelColor(x, 260)));
    }

    // The ring fills clockwise from 12 o'clock, so 3 o'clock turns green at 25% and 9 o'clock at
    // 75%: 37% has passed the first but not the second.
    void sobreposicaoDesenhada_data()
    {
        QTest::addColumn<int>("percentual");
        QTest::addColumn<bool>("topoVerde");
        QTest::addColumn<bool>("direitaVerde");
        QTest::addColumn<bool>("esquerdaVerde");
        QTest::newRow("0%") << 0 << false << false << false;
        QTest::newRow("37%") << 37 << true << true << false;
        QTest::newRow("100%") << 100 << true << true << true;
    }
    void sobreposicaoDesenhada()
    {
        QFETCH(int, percentual);
        QFETCH(bool, topoVerde);
        QFETCH(bool, direitaVerde);
        QFETCH(bool, esquerdaVerde);
        Painel painel(QSize(349, 284));
        QVERIFY(QTest::qWaitForWindowExposed(painel.pai.get()));
        TProgresso progresso(painel.host);
        progresso.ExibirPercentual(percentual);
        const QImage tela = painel.pai->grab().toImage();
        // Pictures are saved for viewing only when the variable names a folder; the checks do not
        // depend on it.
        const QString capturas = qEnvironmentVariable("VARQUELIN_CAPTURAS");
        if (!capturas.isEmpty())
            tela.save(QDir(capturas).filePath(QStringLiteral("sobreposicao_%1.png").arg(percentual)));

        QCOMPARE(tela.size(), QSize(349, 284));
        // White around the frame, the red strip underneath.
        QCOMPARE(tela.pixelColor(5, 5), QColor(Qt::white));
        // The frame covers x from 44 to 303, so 20 and 330 fall in the margins on either side.
        QCOMPARE(tela.pixelColor(20, 130), QColor(Qt::white));
        QCOMPARE(tela.pixelColor(330, 130), QColor(Qt::white));
        QVERIFY(vermelho(tela.pixelColor(2, 262)));
        QVERIFY(vermelho(tela.pixelColor(346, 283)));
        // The ring scaled by 260/300 into (44, 0): just after 12 o'clock near (177, 21), 3 o'clock near (279, 127),
        // 9 o'clock near (67, 127).
        QCOMPARE(verde(tela.pixelColor(177, 21)), topoVerde);
        QCOMPARE(verde(tela.pixelColor(279, 127)), direitaVerde);
        QCOMPARE(verde(tela.pixelColor(67, 127)), esquerdaVerde);
        QVERIFY(tela.pixelColor(67, 127) != QColor(Qt::white)); // the ring is there, grey or green
    }
};

// The tests create widgets, which need the QApplication that this macro sets up.
QTEST_MAIN(tst_TProgresso)
#include "tst_TProgresso.moc"
