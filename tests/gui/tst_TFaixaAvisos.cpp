/*
 * Checks how the notices' band cuts a message into numbered parts and how it lays out the time,
 * the hold text and the error. The first tests call the static `Partes` with a text, a font and a
 * width, and compare the words that come back with those that went in. The later ones show a real
 * `TVisaoPagina` or `TFaixaAvisos` and read label texts and geometry, so they wait until the
 * window is exposed before they measure.
 */
#include "gui/TFaixaAvisos.h"
#include "gui/TVisaoPagina.h"
#include "pages/TAparencia.h"
#include "pages/TDisposicaoPagina.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Three lines, split by the two `\n`. The later checks look for parts that begin with "A conexão"
// and "Ocorreu 3", the starts of the second and third line, so those openings must stay as they
// are.
const QString erroDoBanco = QStringLiteral(
    "Falha ao ler o banco de dados 127.0.0.1/3050:/srv/fabrica/PRODUCAO.FDB: Unable to complete network request "
    "to host \"127.0.0.1\". Failed to establish a connection. Connection refused\nA conexão com o servidor do banco "
    "de dados foi perdida ou recusada. O painel tenta de novo a cada atualização e continua mostrando os últimos "
    "dados.\nOcorreu 3 vezes desde 30/12/2026 14:30.");

// Splits at any run of white space and drops empties, so a line break that became a space, or the
// other way round, makes no difference to the comparison.
QStringList palavras(const QString& texto)
{
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    return texto.split(espacos, Qt::SkipEmptyParts);
}
} // namespace

class tst_TFaixaAvisos : public QObject
{
    Q_OBJECT

private slots:
    void partsFitAndKeepEveryWord_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("largura");
        // The exact number of parts expected, or 0 where the number depends on the font's metrics
        // and the test asks only for more than one.
        QTest::addColumn<int>("partes");
        // One line fits whole, without a part's number.
        QTest::newRow("short") << QStringLiteral("Sem conexão") << 32 << 1200 << 1;
        QTest::newRow("line breaks of a short text") << QStringLiteral("Aviso:\nPATH vazio") << 32 << 1200 << 1;
        // The outage's text in the band of a 1366 × 768 screen (27 px), after "Atualizado às 14:32".
        QTest::newRow("outage at 1366") << erroDoBanco << 27 << 1000 << 0;
        QTest::newRow("outage at 3840") << erroDoBanco << 76 << 3000 << 0;
        // Narrower than the path: the path alone is elided in its middle.
        QTest::newRow("narrow") << erroDoBanco << 32 << 400 << 0;
    }

    void partsFitAndKeepEveryWord()
    {
        QFETCH(QString, texto);
        QFETCH(int, pixels);
        QFETCH(int, largura);
        QFETCH(int, partes);
        const QFont fonte = TAparencia::fonte(pixels, true);
        const QFontMetrics medida(fonte);
        const QStringList p = TFaixaAvisos::Partes(texto, fonte, largura);
        if (partes > 0)
            QCOMPARE(p.size(), partes);
        else
            QVERIFY2(p.size() > 1, qPrintable(p.join(u'|')));
        QStringList juntas;
        for (int i = 0; i < p.size(); ++i) {
            // Measured before the number is taken off: the suffix has to fit within `largura`
            // together with the words.
            QVERIFY2(medida.horizontalAdvance(p[i]) <= largura, qPrintable(p[i]));
            QString parte = p[i];
            if (p.size() > 1) {
                // For the second of four parts this is " (2/4)", with its leading space. It is
                // chopped off below so that the counter is not taken for a word of the message.
                const QString numero = QStringLiteral(" (%1/%2)").arg(i + 1).arg(p.size());
                QVERIFY2(parte.endsWith(numero), qPrintable(parte));
                parte.chop(numero.size());
            }
            juntas << palavras(parte);
        }
        // Nothing lost nor repeated: the words in their order; a word wider than the band keeps its two ends.
        const QStringList esperadas = palavras(texto);
        // Equal sizes are required first, since the loop below reads `esperadas[i]` by the index
        // of `juntas`.
        QCOMPARE(juntas.size(), esperadas.size());
        for (int i = 0; i < juntas.size(); ++i) {
            // Splits an elided word at its ellipsis: "127.0…FDB:" gives the ends "127.0" and
            // "FDB:", which must open and close the original word. The result must also be shorter
            // than that word. A word that already holds an ellipsis in the message is compared
            // whole.
            const qsizetype corte = juntas[i].indexOf(u'…');
            if (corte < 0 || esperadas[i].contains(u'…'))
                QCOMPARE(juntas[i], esperadas[i]);
            else
                QVERIFY2(esperadas[i].startsWith(juntas[i].left(corte))
                        && esperadas[i].endsWith(juntas[i].mid(corte + 1)) && juntas[i].size() < esperadas[i].size(),
                    qPrintable(juntas[i]));
        }
        // Of the texts in the table only the outage's is cut, so these two openings can be asked
        // of every text with several parts.
        if (p.size() > 1) {
            // Each of the message's lines starts a part of its own.
            QVERIFY(std::any_of(p.begin(), p.end(), [](const QString& s) { return s.startsWith(u"A conexão"); }));
            QVERIFY(std::any_of(p.begin(), p.end(), [](const QString& s) { return s.startsWith(u"Ocorreu 3"); }));
        }
    }

    void aWordWiderThanTheBandIsElided()
    {
        const QFont fonte = TAparencia::fonte(32, true);
        // Over 200 characters without a space: at 32 pixels it cannot fit in 600, and there is no
        // place to break it.
        const QString caminho = QStringLiteral("/srv/") + QString(200, u'x') + QStringLiteral("/PRODUCAO.FDB");
        const QStringList p
            = TFaixaAvisos::Partes(QStringLiteral("Banco ") + caminho + QStringLiteral(" ausente"), fonte, 600);
        // "Banco", the elided path and "ausente" each get a part: the path fills the width by
        // itself, so neither neighbour shares its part. The checks below rely on the path being
        // `p[1]`.
        QCOMPARE(p.size(), 3);
        for (const QString& s : p)
            QVERIFY2(QFontMetrics(fonte).horizontalAdvance(s) <= 600, qPrintable(s));
        QVERIFY(p[1].startsWith(QStringLiteral("/srv/")));
        QVERIFY(p[1].contains(u'…'));
    }

    /// The band's texts take the header's size at every screen size: one place sets both.
    void bandTakesTheHeaderSize_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }

    void bandTakesTheHeaderSize()
    {
        QFETCH(QSize, tamanho);
        // The same measures size the view here and serve as the expected values below, so the test
        // follows `MedirJanela` and holds no pixel numbers of its own.
        const TMedidasJanela medidas = MedirJanela(tamanho);
        TVisaoPagina visao;
        visao.resize(medidas.Quadro.width(), medidas.Quadro.height() - medidas.AlturaStatus);
        visao.aplicarJanela(medidas);
        visao.show();
        QVERIFY(QTest::qWaitForWindowExposed(&visao));
        const int cabecalho = visao.pnTopo()->font().pixelSize();
        TFaixaAvisos& avisos = *visao.avisos();
        // The age label is looked up by its object name, and `findChild` gives null if that name
        // changes; hence the null check before the label is used.
        for (QLabel* rotulo : { avisos.atualizacao(), avisos.erro(), avisos.pausa(),
                 visao.faixa()->findChild<QLabel*>(QStringLiteral("idadeFaixa")) }) {
            QVERIFY(rotulo);
            QCOMPARE(rotulo->font().pixelSize(), cabecalho);
            QVERIFY(rotulo->font().bold());
        }
        // One line of it fits the band, and the band stands where the layout left its room: under the grid.
        QVERIFY(QFontMetrics(avisos.erro()->font()).height() <= avisos.height());
        QCOMPARE(avisos.height(), medidas.AlturaAvisos);
        // `bottom()` of a `QRect` is top + height - 1, so a band that ends flush with the view has
        // its bottom at height - 1.
        QCOMPARE(avisos.geometry().bottom(), visao.height() - 1);
        QCOMPARE(visao.height() - medidas.AlturaFaixa - medidas.AlturaAvisos, medidas.AreaGrade.height());
    }

    void timeHoldAndErrorShareTheBand()
    {
        TFaixaAvisos faixa;
        faixa.resize(1592, faixa.height());
        faixa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&faixa));
        faixa.definirAtualizacao(QStringLiteral("Atualizado às 14:32"));
        faixa.definirPausa(QStringLiteral("Pausado: a rotação volta sozinha às 14:40"));
        QVERIFY(faixa.atualizacao()->isVisible());
        QVERIFY(faixa.pausa()->isVisible());
        // Time at the left, hold at the right, apart.
        QVERIFY(faixa.atualizacao()->geometry().right() < faixa.pausa()->geometry().left());
        // `right()` is the last pixel inside the rectangle: in a band 1592 wide, a gap of 16 puts
        // it at 1592 - 1 - 16 = 1575.
        QCOMPARE(faixa.pausa()->geometry().right(), faixa.width() - 1 - 16);

        faixa.mostrarErro(erroDoBanco, false);
        // Applies the pending layout at once; otherwise the geometry read below could still be the
        // one from before the error.
        faixa.layout()->activate();
        QVERIFY(!faixa.pausa()->isVisible());
        QVERIFY(faixa.atualizacao()->isVisible());
        const QStringList partes = faixa.partesErro();
        QVERIFY(partes.size() > 1);
        QCOMPARE(faixa.erro()->text(), partes[0]);
        // The part fits the room after the time.
        QVERIFY(faixa.erro()->geometry().left() >= faixa.atualizacao()->geometry().right());
        // The label's indent takes room from the text, so both together must stay within the
        // label's width.
        QVERIFY(QFontMetrics(faixa.erro()->font()).horizontalAdvance(partes[0]) + faixa.erro()->indent()
            <= faixa.erro()->width());
        faixa.avancarParte();
        QCOMPARE(faixa.erro()->text(), partes[1]);
        // The same report once more goes on from the part on screen; another one starts from its first.
        faixa.mostrarErro(erroDoBanco, false, true);
        QCOMPARE(faixa.parteAtual(), 1);
        faixa.mostrarErro(QStringLiteral("Outra falha"), false);
        QCOMPARE(faixa.erro()->text(), QStringLiteral("Outra falha"));
        QCOMPARE(faixa.parteAtual(), 0);

        // The hold text was only covered by the error: it comes back without a second call of
        // `definirPausa`. An empty text then takes it away.
        faixa.esconderErro();
        QVERIFY(faixa.erro()->text().isEmpty());
        QVERIFY(faixa.pausa()->isVisible());
        faixa.definirPausa(QString());
        QVERIFY(!faixa.pausa()->isVisible());
    }
};

QTEST_MAIN(tst_TFaixaAvisos)
#include "tst_TFaixaAvisos.moc"
