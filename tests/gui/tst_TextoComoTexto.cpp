#include "SetorDeTeste.h"
#include "dashboard/TRelatorErros.h"
#include "gui/TCaixaErros.h"
#include "gui/TFaixaAvisos.h"
#include "gui/TVisaoPagina.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TModeloPagina.h"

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

    /// A label shows `texto` as characters: it takes the room a plain-text label of the same font, wrap and
    /// margins takes (a tag that vanished would make it narrower, an <img> of 30000 pixels huge).
    static void verificarComoTexto(const QLabel* rotulo, const QString& texto)
    {
        QVERIFY(rotulo);
        QCOMPARE(rotulo->text(), texto);
        QLabel referencia;
        referencia.setTextFormat(Qt::PlainText);
        referencia.setFont(rotulo->font());
        referencia.setWordWrap(rotulo->wordWrap());
        referencia.setMargin(rotulo->margin());
        referencia.setIndent(rotulo->indent());
        referencia.setContentsMargins(rotulo->contentsMargins());
        referencia.setText(texto);
        QCOMPARE(rotulo->sizeHint(), referencia.sizeHint());
        QVERIFY2(rotulo->sizeHint().height() < 200, qPrintable(QString::number(rotulo->sizeHint().height())));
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
        // Long titles are wrapped at their spaces; the characters stay.
        QCOMPARE(visao->modelo()->headerData(5, Qt::Horizontal).toString().replace(u'\n', u' '), texto);

        // The line of an empty screen names the sector list of the settings.
        visao->exibirVazio(QStringLiteral("Nada pendente nos setores ") + texto);
        verificarComoTexto(visao->mensagem(), QStringLiteral("Nada pendente nos setores ") + texto);

        // An error whose message quotes a database text.
        TRelatorErros erros;
        TCaixaErros caixaErros(erros, *visao->avisos());
        erros.reportar(QStringLiteral("Falha: ") + texto);
        QVERIFY(caixaErros.exibindo());
        verificarComoTexto(visao->avisos()->erro(), QStringLiteral("Falha: ") + texto);
        erros.reportar(QStringLiteral("Falha: ") + texto);
        QVERIFY(caixaErros.texto().contains(QStringLiteral("Ocorreu 2 vezes")));
    }
};

QTEST_MAIN(tst_TextoComoTexto)
#include "tst_TextoComoTexto.moc"
