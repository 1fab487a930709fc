#include "ParesDeTeste.h"
#include "SetorDeTeste.h"
#include "pages/PintarResumo.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TExportacaoPagina.h"
#include "pages/TModeloPagina.h"
#include "pages/TResumoFabrica.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>

using namespace SetorDeTeste;

namespace {
/// A line of the summary with the given pairs, for the layout and the drawing.
TLinhaResumo linha(const QString& codigo, const QString& descricao, double atrasados, double hoje, double depois)
{
    TLinhaResumo l;
    l.Codigo = codigo;
    l.Descricao = descricao;
    l.Setor = codigo + QLatin1Char('-') + descricao;
    // Written as decimal literals: taken as written.
    l.Atrasados = TPares::DoDouble(atrasados);
    l.Hoje = TPares::DoDouble(hoje);
    l.Depois = TPares::DoDouble(depois);
    return l;
}

TResumoFabrica resumoDe(std::vector<TLinhaResumo> linhas)
{
    TResumoFabrica r;
    r.Fabrica.Setor = r.Fabrica.Descricao = TResumoFabrica::legendaFabrica;
    for (const TLinhaResumo& l : linhas) {
        r.Fabrica.Atrasados += l.Atrasados;
        r.Fabrica.Hoje += l.Hoje;
        r.Fabrica.Depois += l.Depois;
    }
    r.Setores = std::move(linhas);
    return r;
}

/// `quantos` sectors with pairs that grow with their position, some with long descriptions.
TResumoFabrica resumoGrande(int quantos)
{
    std::vector<TLinhaResumo> linhas;
    for (int i = 0; i < quantos; ++i)
        linhas.push_back(linha(QString::number(i + 1).rightJustified(2, QLatin1Char('0')),
            i % 3 == 0 ? QStringLiteral("MONTAGEM DE CALÇADOS INFANTIS E ADULTOS LINHA %1").arg(i)
                       : QStringLiteral("SETOR %1").arg(i),
            37.0 * i, 1000.0 * (i % 4), 12345.0 + i));
    return resumoDe(std::move(linhas));
}

/// The run of pixels of one colour from `x` along row `y`.
int corrida(const QImage& imagem, int x, int y, const QColor& cor)
{
    int n = 0;
    while (x + n < imagem.width() && imagem.pixelColor(x + n, y) == cor)
        ++n;
    return n;
}
} // namespace

class tst_TResumoFabrica : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The factory's locale: groups of digits as 1.500.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void sumsSplitEachPageByTheRowDate()
    {
        // Two soles, rows before, on and after the reference date, a program in two rows, a sector with
        // nothing overdue; the TOTAL row of the page repeats the overdue rows and must not count twice, while a
        // program that is called TOTAL is pairs like any other. A sole list that names a sole twice keeps its
        // first place, as the page does.
        const QStringList solados { QStringLiteral("EVA"), QStringLiteral("PU") };
        const std::vector<TSetor> setores {
            setor(QStringLiteral("01"), QStringLiteral("CORTE"), solados,
                { detalhe(-9, QStringLiteral("P1"), QStringLiteral("EVA"), 100),
                    detalhe(-1, QStringLiteral("P2"), QStringLiteral("EVA"), 20),
                    detalhe(-1, QStringLiteral("P2"), QStringLiteral("PU"), 5),
                    detalhe(0, QStringLiteral("P3"), QStringLiteral("PU"), 7),
                    detalhe(0, QStringLiteral("P4"), QStringLiteral("EVA"), 1.5),
                    detalhe(3, QStringLiteral("P5"), QStringLiteral("PU"), 300) }),
            setor(QStringLiteral("02"), QStringLiteral("COSTURA"), solados,
                { detalhe(2, QStringLiteral("P6"), QStringLiteral("EVA"), 40),
                    detalhe(2, QStringLiteral("TOTAL"), QStringLiteral("PU"), 9),
                    detalhe(40, QStringLiteral("P7"), QStringLiteral("PU"), 60) }),
            setor(QStringLiteral("03"), QStringLiteral("MONTAGEM"),
                { QStringLiteral("EVA"), QStringLiteral("PU"), QStringLiteral("EVA"), QStringLiteral("TR") },
                { detalhe(-1, QStringLiteral("P8"), QStringLiteral("EVA"), 10),
                    detalhe(-1, QStringLiteral("P8"), QStringLiteral("TR"), 7) }),
        };
        const TResumoFabrica r = TResumoFabrica::Montar(setores, referencia());
        QCOMPARE(r.Setores.size(), size_t(3));
        QCOMPARE(r.Setores[0].Setor, QStringLiteral("01-CORTE"));
        QCOMPARE(r.Setores[0].Atrasados, ParesDeTeste::pares("125"));
        QCOMPARE(r.Setores[0].Hoje, ParesDeTeste::pares("8.5"));
        QCOMPARE(r.Setores[0].Depois, ParesDeTeste::pares("300"));
        QCOMPARE(r.Setores[1].Setor, QStringLiteral("02-COSTURA"));
        QCOMPARE(r.Setores[1].Atrasados, ParesDeTeste::pares("0"));
        QCOMPARE(r.Setores[1].Hoje, ParesDeTeste::pares("0"));
        QCOMPARE(r.Setores[1].Depois, ParesDeTeste::pares("109"));
        QCOMPARE(r.Setores[2].Atrasados, ParesDeTeste::pares("17"));
        QCOMPARE(r.Fabrica.Atrasados, ParesDeTeste::pares("142"));
        QCOMPARE(r.Fabrica.Hoje, ParesDeTeste::pares("8.5"));
        QCOMPARE(r.Fabrica.Depois, ParesDeTeste::pares("409"));
        QCOMPARE(r.Fabrica.total(), ParesDeTeste::pares("559.5"));

        // The same numbers from each sector's page as every face shows it.
        TConstrutorPagina construtor;
        for (size_t i = 0; i < setores.size(); ++i) {
            const TLinhaResumo daPagina = TResumoFabrica::DaPagina(construtor.MontarSetor(setores[i], referencia()));
            QCOMPARE(daPagina.Atrasados, r.Setores[i].Atrasados);
            QCOMPARE(daPagina.Hoje, r.Setores[i].Hoje);
            QCOMPARE(daPagina.Depois, r.Setores[i].Depois);
        }
    }

    void layoutFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<int>("setores");
        for (const QSize tamanho : { QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080), QSize(3840, 2160),
                 QSize(1024, 1280), QSize(2560, 600) }) {
            for (int setores : { 0, 1, 8, 40 })
                QTest::addRow("%dx%d, %d sectors", tamanho.width(), tamanho.height(), setores) << tamanho << setores;
        }
    }

    void layoutFitsTheScreen()
    {
        QFETCH(QSize, tamanho);
        QFETCH(int, setores);
        const TResumoFabrica r = resumoGrande(setores);
        const TDisposicaoResumo d = DisporResumo(r, tamanho);

        // Lines: the titles, a screenful of sectors and the total line fit the grid's area; every sector is
        // on exactly one screenful, in order, and only the last screenful is short.
        QVERIFY((d.LinhasPorTela + 2) * d.AlturaLinha <= d.Janela.AreaGrade.height());
        QCOMPARE(d.Telas, std::max(1, (setores + d.LinhasPorTela - 1) / d.LinhasPorTela));
        int vistos = 0;
        for (int tela = 1; tela <= d.Telas; ++tela) {
            QCOMPARE(d.primeiraLinha(tela), vistos);
            const int n = d.quantidadeLinhas(tela, setores);
            QVERIFY(n == d.LinhasPorTela || (tela == d.Telas && n <= d.LinhasPorTela));
            vistos += n;
        }
        QCOMPARE(vistos, setores);

        // Columns: they take the width; numbers, titles and the total line never cut; the bar keeps room.
        int soma = 0;
        for (int largura : d.Larguras)
            soma += largura;
        // The picture's width: the screen inside the burn-in margin.
        QCOMPARE(soma, d.Janela.AreaGrade.width());
        QVERIFY(d.comprimentoBarra() >= d.Janela.AreaGrade.width() / 5);
        const QFontMetricsF comum(d.fonte());
        const QFontMetricsF negrito(d.fonte(true));
        const auto cabe = [&](const QFontMetricsF& m, const QString& texto, int coluna) {
            return m.horizontalAdvance(texto) <= d.Larguras[size_t(coluna)] - 2 * d.Margem;
        };
        for (const TLinhaResumo& l : r.Setores) {
            QVERIFY(cabe(comum, TModeloPagina::FormatarAgrupado(l.Atrasados), TDisposicaoResumo::colunaAtrasados));
            QVERIFY(cabe(comum, TModeloPagina::FormatarAgrupado(l.Depois), TDisposicaoResumo::colunaDepois));
        }
        QVERIFY(cabe(negrito, TModeloPagina::FormatarAgrupado(r.Fabrica.total()), TDisposicaoResumo::colunaTotal));
        QVERIFY(
            cabe(QFontMetricsF(d.fonteTitulo()), TResumoFabrica::tituloAtrasados, TDisposicaoResumo::colunaAtrasados));
        QCOMPARE(d.TextosSetores.size(), setores);
        for (int i = 0; i < setores; ++i) {
            QVERIFY2(
                cabe(comum, d.TextosSetores.at(i), TDisposicaoResumo::colunaSetor), qPrintable(d.TextosSetores.at(i)));
            // The code is never elided.
            QVERIFY(d.TextosSetores.at(i).startsWith(r.Setores[size_t(i)].Codigo + QLatin1Char('-')));
        }
    }

    void longDescriptionsAreElidedAndShortOnesShownWhole()
    {
        const TResumoFabrica r = resumoGrande(8);
        const TDisposicaoResumo d = DisporResumo(r, QSize(1600, 900));
        QCOMPARE(d.TextosSetores.at(1), QStringLiteral("02-SETOR 1"));
        QVERIFY(d.TextosSetores.at(0) != r.Setores[0].Setor);
        QVERIFY(d.TextosSetores.at(0).endsWith(QChar(0x2026)));
        QCOMPARE(d.TextoFabrica, TResumoFabrica::legendaFabrica);
    }

    void scalesWithTheWindow()
    {
        // The same summary at twice the size: the same screenfuls, everything twice as large.
        const TResumoFabrica r = resumoGrande(40);
        const TDisposicaoResumo a = DisporResumo(r, QSize(1920, 1080));
        const TDisposicaoResumo b = DisporResumo(r, QSize(3840, 2160));
        QCOMPARE(a.Telas, b.Telas);
        QCOMPARE(a.LinhasPorTela, b.LinhasPorTela);
        QCOMPARE(b.PixelsFonte, 2 * a.PixelsFonte);
        QVERIFY(
            std::abs(b.Larguras[TDisposicaoResumo::colunaSetor] - 2 * a.Larguras[TDisposicaoResumo::colunaSetor]) <= 2);
    }

    /// A summary of a few sectors fills the screen as a small page does: its lines share the height, its type
    /// and bars grow, within twice the window's scale.
    void fewSectorsFillTheScreen_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<int>("setores");
        QTest::newRow("3 sectors at 1920x1080") << QSize(1920, 1080) << 3;
        QTest::newRow("3 sectors at 1366x768") << QSize(1366, 768) << 3;
        QTest::newRow("6 sectors at 3840x2160") << QSize(3840, 2160) << 6;
    }

    void fewSectorsFillTheScreen()
    {
        QFETCH(QSize, tamanho);
        QFETCH(int, setores);
        const TResumoFabrica r = resumoGrande(setores);
        const TDisposicaoResumo d = DisporResumo(r, tamanho);
        QCOMPARE(d.Telas, 1);
        const int area = d.Janela.AreaGrade.height();
        const int usada = (setores + 2) * d.AlturaLinha;
        QVERIFY2(
            usada <= area && usada > area - (setores + 2), qPrintable(QStringLiteral("%1 of %2").arg(usada).arg(area)));
        // Type and bars larger than at the window's scale (56 px lines, 32 px type, 34 px bars at 1600 x 900).
        const double e = d.Janela.Escala;
        QVERIFY(d.PixelsFonte > int(32 * e));
        QVERIFY(d.PixelsFonte <= int(2 * 32 * e));
        QVERIFY(d.AlturaBarra > int(34 * e) && d.AlturaBarra < d.AlturaLinha);
        // Still within the width: numbers whole, the bar's column after them.
        QVERIFY(d.inicioColuna(TDisposicaoResumo::colunaBarra) + d.Larguras[TDisposicaoResumo::colunaBarra]
            <= d.Janela.AreaGrade.width());
        QVERIFY(d.Larguras[TDisposicaoResumo::colunaBarra] > 0);
        const QFontMetricsF negrito(d.fonte(true));
        QVERIFY(negrito.horizontalAdvance(TModeloPagina::FormatarAgrupado(r.Fabrica.total()))
            <= d.Larguras[TDisposicaoResumo::colunaTotal] - 2 * d.Margem);
    }

    /// At a distance every text of the summary has capitals of the distance's height, and a factory whose
    /// sectors do not fit takes more screenfuls, each sector on exactly one.
    void summaryAtADistance_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<int>("setores");
        QTest::addColumn<double>("altura");
        for (const QSize t : { QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160) }) {
            // 29 mm on a 55" screen of that resolution: 1397 mm over its diagonal.
            const double altura = 29 / (1397 / std::hypot(t.width(), t.height()));
            QTest::addRow("3 sectors %dx%d", t.width(), t.height()) << t << 3 << altura;
            QTest::addRow("40 sectors %dx%d", t.width(), t.height()) << t << 40 << altura;
        }
    }

    void summaryAtADistance()
    {
        QFETCH(QSize, tamanho);
        QFETCH(int, setores);
        QFETCH(double, altura);
        const TResumoFabrica r = resumoGrande(setores);
        const TDisposicaoResumo d = DisporResumo(r, tamanho, altura);
        const TDisposicaoResumo sem = DisporResumo(r, tamanho);
        for (const QFont& f : { d.fonte(), d.fonte(true), d.fonteTitulo() })
            QVERIFY2(QFontMetricsF(f).capHeight() >= altura, qPrintable(QString::number(f.pixelSize())));
        QVERIFY(d.Telas >= sem.Telas);
        QVERIFY((d.LinhasPorTela + 2) * d.AlturaLinha <= d.Janela.AreaGrade.height());
        int vistos = 0;
        for (int tela = 1; tela <= d.Telas; ++tela) {
            QCOMPARE(d.primeiraLinha(tela), vistos);
            vistos += d.quantidadeLinhas(tela, setores);
        }
        QCOMPARE(vistos, setores);
        QVERIFY(d.inicioColuna(TDisposicaoResumo::colunaBarra) <= d.Janela.AreaGrade.width());
    }

    void headerCountsScreenfulsOnlyWhenThereAreSeveral()
    {
        QCOMPARE(TextoCabecalhoResumo(1, 1), QStringLiteral("RESUMO"));
        QCOMPARE(TextoCabecalhoResumo(2, 3), QStringLiteral("RESUMO (2/3)"));
    }

    void barEndsArePartialSums_data()
    {
        QTest::addColumn<double>("atrasados");
        QTest::addColumn<double>("hoje");
        QTest::addColumn<double>("depois");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<int>("fimAtrasados");
        QTest::addColumn<int>("fimHoje");
        QTest::addColumn<int>("fimDepois");
        QTest::newRow("the largest sector fills the bar") << 100.0 << 100.0 << 200.0 << 400.0 << 250 << 500 << 1000;
        QTest::newRow("half the largest") << 0.0 << 50.0 << 150.0 << 400.0 << 0 << 125 << 500;
        QTest::newRow("thirds round as running sums") << 1.0 << 1.0 << 1.0 << 3.0 << 333 << 667 << 1000;
        QTest::newRow("a negative part has no length") << -50.0 << 100.0 << 100.0 << 200.0 << 0 << 500 << 1000;
        QTest::newRow("nothing anywhere") << 0.0 << 0.0 << 0.0 << 0.0 << 0 << 0 << 0;
    }

    void barEndsArePartialSums()
    {
        QFETCH(double, atrasados);
        QFETCH(double, hoje);
        QFETCH(double, depois);
        QFETCH(double, maximo);
        const TLimitesBarra b
            = LimitesBarra(linha(QStringLiteral("01"), QString(), atrasados, hoje, depois), maximo, 1000);
        QTEST(b.Atrasados, "fimAtrasados");
        QTEST(b.Hoje, "fimHoje");
        QTEST(b.Depois, "fimDepois");
    }

    void drawingShowsBarsInProportionOnOneScale()
    {
        // Eleven lines per screenful at 1600 x 900 (753 px of 55 px lines under the notices' band, less the
        // titles and the factory's line): sector 13 is on the second screenful and is the largest, so it sets
        // the scale of the first screenful's bars too.
        std::vector<TLinhaResumo> linhas;
        for (int i = 0; i < 12; ++i)
            linhas.push_back(linha(QString::number(i + 1), QStringLiteral("S"), 100.0 * i, 50, 250));
        linhas.push_back(linha(QStringLiteral("13"), QStringLiteral("GRANDE"), 1000, 1000, 2000));
        const TResumoFabrica r = resumoDe(linhas);
        const TDisposicaoResumo d = DisporResumo(r, QSize(1600, 900));
        QCOMPARE(d.LinhasPorTela, 11);
        QCOMPARE(d.Telas, 2);
        const int comprimento = d.comprimentoBarra();
        const int x = d.inicioColuna(TDisposicaoResumo::colunaBarra) + d.Margem;

        for (int tela = 1; tela <= 2; ++tela) {
            QImage imagem(d.Janela.AreaGrade, QImage::Format_RGB32);
            imagem.fill(Qt::black);
            {
                QPainter pintor(&imagem);
                PintarResumo(pintor, r, d, tela);
            }
            for (int i = d.primeiraLinha(tela); i < d.primeiraLinha(tela) + d.quantidadeLinhas(tela, 13); ++i) {
                const TLinhaResumo& l = r.Setores[size_t(i)];
                const int y = (1 + i - d.primeiraLinha(tela)) * d.AlturaLinha + d.AlturaLinha / 2;
                // Red, then yellow, then the neutral colour, each as long as its share of 4000 pairs; the
                // outline takes the first and last pixel.
                const int vermelho = corrida(imagem, x + 1, y, CoresResumo::atrasados);
                const int amarelo = corrida(imagem, x + 1 + vermelho, y, CoresResumo::hoje);
                const int neutro = corrida(imagem, x + 1 + vermelho + amarelo, y, CoresResumo::depois);
                const auto esperado = [&](double pares) { return pares / 4000.0 * comprimento; };
                const QString onde = QStringLiteral("screenful %1, sector %2").arg(tela).arg(l.Codigo);
                QVERIFY2(std::abs(vermelho + (l.Atrasados > 0 ? 1 : 0) - esperado(l.Atrasados.emDouble())) <= 2,
                    qPrintable(onde));
                QVERIFY2(
                    std::abs(amarelo + (l.Atrasados > 0 ? 0 : 1) - esperado(l.Hoje.emDouble())) <= 2, qPrintable(onde));
                QVERIFY2(std::abs(neutro + 1 - esperado(l.Depois.emDouble())) <= 2, qPrintable(onde));
                // Past the bar's end: the white page.
                const int fim = x + LimitesBarra(l, 4000, comprimento).Depois;
                QCOMPARE(imagem.pixelColor(fim + 2, y), QColor(Qt::white));
            }
            // Right under the screenful's last line, the factory's line: dark blue across the width.
            const int yTotal = (1 + d.quantidadeLinhas(tela, 13)) * d.AlturaLinha + 2;
            QCOMPARE(imagem.pixelColor(d.Janela.AreaGrade.width() - 3, yTotal), TAparencia::azulEscuro);
            QCOMPARE(imagem.pixelColor(d.Janela.AreaGrade.width() - 3, yTotal + d.AlturaLinha), QColor(Qt::white));
        }
    }

    void csvHasTitlesThenOneLinePerSector()
    {
        TResumoFabrica r = resumoDe({ linha(QStringLiteral("01"), QStringLiteral("CORTE; \"A\""), 1234.4, 0, 5),
            linha(QStringLiteral("02"), QStringLiteral("PESPONTO"), 0, 2.5, 1e6) });
        const QByteArray csv = TExportacaoPagina::ConteudoCsvResumo(r);
        // Without a movement the change columns are there, empty.
        QCOMPARE(csv,
            QByteArray("SETOR;ATRASADO;HOJE;A SEGUIR;TOTAL;VARIAÇÃO DESDE O TURNO;VARIAÇÃO DESDE O DIA ÚTIL ANTERIOR\n"
                       "\"01-CORTE; \"\"A\"\"\";1.234;0;5;1.239;;\n"
                       "02-PESPONTO;0;3;1.000.000;1.000.003;;\n"));
        // A change known is whole pairs, negative for fewer pending; one not known stays empty, never 0.
        TMovimentoResumo m;
        TMovimentoLinha corte;
        corte.Codigo = QStringLiteral("01");
        corte.Turno.Diferenca = TPares(-1500);
        corte.DiaAnterior.Motivo = QStringLiteral("sem histórico");
        TMovimentoLinha pesponto;
        pesponto.Codigo = QStringLiteral("02");
        pesponto.Turno.Diferenca = TPares(0);
        pesponto.DiaAnterior.Diferenca = *TPares::DoTexto(u"2.5");
        m.Setores = { corte, pesponto };
        QCOMPARE(TExportacaoPagina::ConteudoCsvResumo(r, &m).split('\n').mid(1),
            QList<QByteArray>(
                { "\"01-CORTE; \"\"A\"\"\";1.234;0;5;1.239;-1.500;", "02-PESPONTO;0;3;1.000.000;1.000.003;0;3", "" }));
    }

    void exportNamesComeFirstAndAreRecognised()
    {
        QCOMPARE(TExportacaoPagina::NomeCsvResumo(), QStringLiteral("00-RESUMO.csv"));
        QCOMPARE(TExportacaoPagina::NomePngResumo(1), QStringLiteral("00-RESUMO.png"));
        QCOMPARE(TExportacaoPagina::NomePngResumo(2), QStringLiteral("00-RESUMO-2.png"));
        QVERIFY(TExportacaoPagina::NomeDaExportacao(TExportacaoPagina::NomeCsvResumo()));
        QVERIFY(TExportacaoPagina::NomeDaExportacao(TExportacaoPagina::NomePngResumo(3)));
        // Before the first sector's files, whatever the width of their numbers.
        QVERIFY(TExportacaoPagina::NomePngResumo(1) < TExportacaoPagina::NomePng(1, 150, QStringLiteral("01"), 1));
        QVERIFY(TExportacaoPagina::NomeCsvResumo() < TExportacaoPagina::NomeCsv(1, 5, QStringLiteral("0")));
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    tst_TResumoFabrica teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_TResumoFabrica.moc"
