#include "SetorDeTeste.h"
#include "app/TConstrutorPagina.h"
#include "app/TModeloPagina.h"
#include "app/TRelatorErros.h"
#include "app/TVisaoPagina.h"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QtTest>

using namespace SetorDeTeste;

/// Texts from the database or the settings file hold markup now and then ("<b>", "<img ...>", by
/// mistake or not): every place that shows them shows the characters, never the markup's effect.
class tst_TextoComoTexto : public QObject
{
    Q_OBJECT

    /// A label shows `texto` as characters: every character takes room (a tag that vanished would
    /// make it narrower), and nothing made it huge (an <img> of 30000 pixels).
    static void verificarComoTexto(const QLabel* rotulo, const QString& texto)
    {
        QVERIFY(rotulo);
        QCOMPARE(rotulo->text(), texto);
        const QSize tamanho = rotulo->sizeHint();
        const int largura = QFontMetrics(rotulo->font()).horizontalAdvance(texto);
        QVERIFY2(tamanho.width() >= largura,
            qPrintable(QStringLiteral("%1 px for %2 px of text").arg(tamanho.width()).arg(largura)));
        QVERIFY2(tamanho.height() < 200, qPrintable(QString::number(tamanho.height())));
    }

private slots:
    void markupShowsAsText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("bold") << "<b>NEGRITO</b>";
        QTest::newRow("huge image") << "<img width=30000 height=30000 src=x>";
        QTest::newRow("link") << "<a href=\"http://x\">CORTE</a>";
        QTest::newRow("entity") << "PES &amp; MAOS";
    }

    void markupShowsAsText()
    {
        QFETCH(QString, texto);
        QMainWindow janela;
        auto* visao = new TVisaoPagina(&janela);
        janela.setCentralWidget(visao);
        janela.resize(1600, 900);
        janela.show();

        // The sector's name in the header band, and a sole's name as a column title.
        TConstrutorPagina construtor;
        TTelaSetor tela;
        tela.Pagina = std::make_shared<const TPaginaSetor>(construtor.MontarSetor(
            setor(QStringLiteral("01"), texto, { texto }, { detalhe(0, QStringLiteral("1001"), texto, 10) }),
            referencia()));
        tela.Disposicao = std::make_shared<const TDisposicaoPagina>(DisporPagina(*tela.Pagina, visao->size()));
        tela.Telas = tela.Disposicao->quantidadeTelas();
        visao->exibir(tela);
        verificarComoTexto(visao->pnTopo(), QStringLiteral("SETOR: 01-") + texto);
        QCOMPARE(visao->modelo()->headerData(5, Qt::Horizontal).toString(), texto);

        // The line of an empty screen names the sector list of the settings.
        visao->exibirVazio(QStringLiteral("Nada pendente nos setores ") + texto);
        verificarComoTexto(visao->mensagem(), QStringLiteral("Nada pendente nos setores ") + texto);

        // An error box whose message quotes a database text.
        TRelatorErros erros(&janela);
        erros.reportar(QStringLiteral("Falha: ") + texto);
        QMessageBox* caixa = erros.caixa();
        QVERIFY(caixa);
        verificarComoTexto(
            caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), QStringLiteral("Falha: ") + texto);
        erros.reportar(QStringLiteral("Falha: ") + texto);
        QVERIFY(caixa->informativeText().startsWith(QStringLiteral("Ocorreu 2 vezes")));
    }
};

QTEST_MAIN(tst_TextoComoTexto)
#include "tst_TextoComoTexto.moc"
