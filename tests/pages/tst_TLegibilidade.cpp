#include "SetorDeTeste.h"
#include "pages/TAparencia.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TDisposicaoPagina.h"
#include "pages/TLegibilidade.h"
#include "pages/TModeloPagina.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <set>

using namespace SetorDeTeste;

namespace {
/// The cap height of `texto` in `fonte` as drawn: the rows of a picture where some pixel is at least half
/// ink. Measured on the pixels, not asked of the font.
int alturaDesenhada(const QFont& fonte, const QString& texto)
{
    const int lado = fonte.pixelSize() * 3;
    QImage imagem(lado * texto.size(), lado, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(fonte);
        p.setPen(Qt::black);
        p.drawText(QPoint(lado / 4, lado * 2 / 3), texto);
    }
    int topo = -1;
    int base = -1;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qGray(imagem.pixel(x, y)) < 128) {
                if (topo < 0)
                    topo = y;
                base = y;
                break;
            }
    return topo < 0 ? 0 : base - topo + 1;
}

/// The digits' drawn height: the tallest of the flat-topped digits, whose top is the cap line.
int alturaDigitos(const QFont& fonte)
{
    return alturaDesenhada(fonte, QStringLiteral("1457"));
}

/// A page like a wide generated one: `solados` soles, `programas` rows, each program with two or three soles,
/// pending pairs that the test sums itself.
struct TPaginaLarga
{
    TSetor setor;
    TPares total;
    /// Of rows before the base date: what the page's TOTAL row adds up.
    TPares atrasados;
};

TPaginaLarga paginaLarga(int solados, int programas)
{
    QStringList titulos;
    for (int s = 1; s <= solados; ++s)
        titulos << QStringLiteral("SOLA TR %1").arg(s, 2, 10, QLatin1Char('0'));
    titulos.sort();
    std::vector<TDetalhe> detalhes;
    TPaginaLarga p;
    for (int g = 0; g < programas; ++g) {
        std::set<int> usados { g % solados, (g * 5 + 3) % solados, (g * 11 + 1) % solados };
        for (int s : usados) {
            const double pendentes = 100 + 17 * g + 3 * s;
            const int dia = -3 + g / 8;
            detalhes.push_back(detalhe(dia, QString::number(7000 + g), titulos.at(s), pendentes, 50'000));
            p.total += TPares::DoDouble(pendentes);
            if (dia < 0)
                p.atrasados += TPares::DoDouble(pendentes);
        }
    }
    p.setor = setor(QStringLiteral("07"), QStringLiteral("MONTAGEM"), titulos, std::move(detalhes));
    return p;
}
} // namespace

class tst_TLegibilidade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    /// Millimetres a pixel and the least cap height, against figures worked out by hand.
    void capHeightForTheScreen_data()
    {
        QTest::addColumn<double>("distancia");
        QTest::addColumn<double>("polegadas");
        QTest::addColumn<QSize>("resolucao");
        QTest::addColumn<QSizeF>("fisico");
        QTest::addColumn<double>("mmPorPixel");
        QTest::addColumn<double>("altura");
        QTest::addColumn<int>("origem");
        // 55" = 1397 mm over 2202.9 px of diagonal; 29 mm at 5 m.
        QTest::newRow("55-inch 1080p TV at 5 m") << 5.0 << 55.0 << QSize(1920, 1080) << QSizeF() << 0.63417 << 45.729
                                                 << int(TLegibilidade::Origem::Polegadas);
        QTest::newRow("the same at 4K: twice the pixels") << 5.0 << 55.0 << QSize(3840, 2160) << QSizeF() << 0.31709
                                                          << 91.458 << int(TLegibilidade::Origem::Polegadas);
        QTest::newRow("10 m") << 10.0 << 55.0 << QSize(1920, 1080) << QSizeF() << 0.63417 << 91.458
                              << int(TLegibilidade::Origem::Polegadas);
        // 32" = 812.8 mm over 1567.1 px.
        QTest::newRow("32-inch 1366x768 at 5 m") << 5.0 << 32.0 << QSize(1366, 768) << QSizeF() << 0.51866 << 55.913
                                                 << int(TLegibilidade::Origem::Polegadas);
        // 1218 x 685 mm: 1397.4 mm of diagonal.
        QTest::newRow("the size the screen reports") << 5.0 << 0.0 << QSize(1920, 1080) << QSizeF(1218, 685) << 0.63435
                                                     << 45.716 << int(TLegibilidade::Origem::Tela);
        QTest::newRow("POLEGADAS before the screen's size")
            << 5.0 << 55.0 << QSize(1920, 1080) << QSizeF(500, 280) << 0.63417 << 45.729
            << int(TLegibilidade::Origem::Polegadas);
        QTest::newRow("no distance: no minimum")
            << 0.0 << 55.0 << QSize(1920, 1080) << QSizeF() << 0.63417 << 0.0 << int(TLegibilidade::Origem::Polegadas);
        QTest::newRow("no size at all: the design's sizes")
            << 5.0 << 0.0 << QSize(1920, 1080) << QSizeF(0, 0) << 0.0 << 0.0 << int(TLegibilidade::Origem::Nenhuma);
    }

    void capHeightForTheScreen()
    {
        QFETCH(double, distancia);
        QFETCH(double, polegadas);
        QFETCH(QSize, resolucao);
        QFETCH(QSizeF, fisico);
        QFETCH(double, mmPorPixel);
        QFETCH(double, altura);
        QFETCH(int, origem);
        const TLegibilidade l = TLegibilidade::Para(distancia, polegadas, resolucao, fisico);
        QCOMPARE(int(l.origem()), origem);
        QVERIFY2(std::abs(l.mmPorPixel() - mmPorPixel) < 1e-4, qPrintable(QString::number(l.mmPorPixel(), 'f', 5)));
        QVERIFY2(std::abs(l.alturaMaiusculaMinima() - altura) < 0.01,
            qPrintable(QString::number(l.alturaMaiusculaMinima(), 'f', 3)));
        QCOMPARE(l.ativa(), altura > 0);
    }

    /// A browser without POLEGADAS: the CSS pixel, 1/96 inch.
    void browserWithoutDiagonalUsesTheCssPixel()
    {
        const TLegibilidade l = TLegibilidade::ParaNavegador(5, 0, QSize(1920, 1080));
        QCOMPARE(l.origem(), TLegibilidade::Origem::PixelCss);
        QVERIFY(std::abs(l.alturaMaiusculaMinima() - 29 / (25.4 / 96)) < 0.01);
        QCOMPARE(TLegibilidade::ParaNavegador(5, 55, QSize(1920, 1080)).alturaMaiusculaMinima(),
            TLegibilidade::Para(5, 55, QSize(1920, 1080)).alturaMaiusculaMinima());
    }

    /// The font size for a cap height draws capitals and digits at least that tall, and not much taller.
    void fontSizeDrawsTheCapHeight_data()
    {
        QTest::addColumn<double>("altura");
        QTest::addColumn<bool>("negrito");
        for (double a : { 9.0, 23.5, 45.73, 55.9, 91.46, 140.0 }) {
            QTest::addRow("%.1f px", a) << a << false;
            QTest::addRow("%.1f px bold", a) << a << true;
        }
    }

    void fontSizeDrawsTheCapHeight()
    {
        QFETCH(double, altura);
        QFETCH(bool, negrito);
        const int pixels = TLegibilidade::PixelsFonte(altura, negrito);
        const QFont fonte = TAparencia::fonte(pixels, negrito);
        const int digitos = alturaDigitos(fonte);
        const int h = alturaDesenhada(fonte, QStringLiteral("HEITZ"));
        QVERIFY2(digitos >= std::floor(altura) && h >= std::floor(altura),
            qPrintable(QStringLiteral("%1 px font: digits %2, capitals %3").arg(pixels).arg(digitos).arg(h)));
        // The face's capitals are 0.73 of its size: a size a tenth above that would be waste.
        QVERIFY2(pixels <= std::ceil(altura / 0.73 * 1.1), qPrintable(QString::number(pixels)));
        QCOMPARE(TLegibilidade::PixelsFonteNoMinimo(pixels + 10, altura, negrito), pixels + 10);
        QCOMPARE(TLegibilidade::PixelsFonteNoMinimo(3, altura, negrito), pixels);
        QCOMPARE(TLegibilidade::PixelsFonteNoMinimo(3, 0, negrito), 3);
    }

    /// A wide page at a distance: every text of the grid and the band with capitals at least the distance's
    /// height as drawn, more screenfuls than without, each within the screen, and every pending pair on some
    /// screenful exactly once: the pairs summed over the screenfuls are the pairs the test put in.
    void widePageTakesMoreScreenfulsAtTheDistance_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("solados");
        QTest::addColumn<int>("programas");
        QTest::addColumn<double>("distancia");
        for (const QSize area : { QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160) }) {
            for (double distancia : { 5.0, 10.0 }) {
                QTest::addRow("%dx%d 13 soles 30 rows %.0f m", area.width(), area.height(), distancia)
                    << area << 13 << 30 << distancia;
                QTest::addRow("%dx%d 37 soles 90 rows %.0f m", area.width(), area.height(), distancia)
                    << area << 37 << 90 << distancia;
            }
        }
    }

    void widePageTakesMoreScreenfulsAtTheDistance()
    {
        QFETCH(QSize, area);
        QFETCH(int, solados);
        QFETCH(int, programas);
        QFETCH(double, distancia);
        const TPaginaLarga larga = paginaLarga(solados, programas);
        const TPaginaSetor pagina = TConstrutorPagina().MontarSetor(larga.setor, referencia());
        const double altura = TLegibilidade::Para(distancia, 55, area).alturaMaiusculaMinima();
        const TDisposicaoPagina d = DisporPagina(pagina, area, altura);
        const TDisposicaoPagina sem = DisporPagina(pagina, area);

        if (!d.AbaixoDoMinimo) {
            for (const QFont& f : { d.Grade.fonteCelula(), TAparencia::fonte(d.Janela.PixelsFonteFaixa, true),
                     TAparencia::fonte(d.Janela.PixelsFonteIdade, true),
                     TAparencia::fonte(d.Janela.PixelsFonteMensagem) })
                QVERIFY2(alturaDigitos(f) >= std::floor(altura),
                    qPrintable(QStringLiteral("%1 px: %2 < %3").arg(f.pixelSize()).arg(alturaDigitos(f)).arg(altura)));
            QVERIFY2(alturaDesenhada(d.Grade.fonteTitulo(), QStringLiteral("SOLA TR")) >= std::floor(altura),
                qPrintable(QString::number(d.Grade.PixelsFonteTitulo)));
            QVERIFY(d.quantidadeTelas() >= sem.quantidadeTelas());
        } else {
            // Too far for this screen: the largest grid that keeps the fixed columns and a sole.
            QVERIFY(d.Grade.PixelsFonteCelula > sem.Grade.PixelsFonteCelula);
        }
        QCOMPARE(d.Janela.AlturaMaiusculaMinima, altura);

        // Every screenful within the grid's area; the page's pending pairs, summed screenful by screenful.
        int fixas = 0;
        for (int c = 0; c < TModeloPagina::colunasFixas; ++c)
            fixas += d.Larguras[size_t(c)];
        TPares vistos;
        TPares vistosNoTotal;
        std::set<std::pair<int, int>> celulas;
        std::set<int> linhas;
        for (const TTelaDisposta& t : d.Telas) {
            int largura = fixas;
            for (int s : t.Solados)
                largura += d.Larguras[size_t(TModeloPagina::colunasFixas + s)];
            QVERIFY2(largura <= d.Janela.AreaGrade.width(),
                qPrintable(QStringLiteral("%1 > %2").arg(largura).arg(d.Janela.AreaGrade.width())));
            QVERIFY(d.Grade.AlturaTitulos + t.QuantidadeLinhas * d.Grade.AlturaLinha <= d.Janela.AreaGrade.height());
            for (int i = t.PrimeiraLinha; i < t.PrimeiraLinha + t.QuantidadeLinhas; ++i) {
                linhas.insert(i);
                for (int s : t.Solados) {
                    const auto& v = pagina.Linhas[size_t(i)].PEND;
                    if (s < int(v.size()) && v[size_t(s)]) {
                        QVERIFY2(celulas.insert({ i, s }).second, "a cell on two screenfuls");
                        (pagina.Linhas[size_t(i)].SomaDosAtrasados ? vistosNoTotal : vistos) += *v[size_t(s)];
                    }
                }
            }
        }
        QCOMPARE(vistos, larga.total);
        QCOMPARE(vistosNoTotal, larga.atrasados);
        QCOMPARE(int(linhas.size()), int(pagina.Linhas.size()));
    }

    /// A small page still grows to fill the screen, from the distance's size up.
    void smallPageStillFillsTheScreen()
    {
        const TSetor s = setor(QStringLiteral("02"), QStringLiteral("COSTURA"), { QStringLiteral("EVA") },
            { detalhe(0, QStringLiteral("100"), QStringLiteral("EVA"), 25.0, 100.0) });
        const TPaginaSetor pagina = TConstrutorPagina().MontarSetor(s, referencia());
        const QSize area(1920, 1080);
        const double altura = TLegibilidade::Para(5, 55, area).alturaMaiusculaMinima();
        const TDisposicaoPagina d = DisporPagina(pagina, area, altura);
        QCOMPARE(d.quantidadeTelas(), 1);
        QVERIFY(d.Grade.Escala > EscalaMinimaGrade(altura));
    }

    /// Without a distance nothing changes.
    void noDistanceIsTheDesign()
    {
        const TPaginaLarga larga = paginaLarga(13, 30);
        const TPaginaSetor pagina = TConstrutorPagina().MontarSetor(larga.setor, referencia());
        const TDisposicaoPagina a = DisporPagina(pagina, QSize(1366, 768));
        const TDisposicaoPagina b = DisporPagina(pagina, QSize(1366, 768), 0);
        QCOMPARE(a.Larguras, b.Larguras);
        QCOMPARE(a.quantidadeTelas(), b.quantidadeTelas());
        QCOMPARE(a.Janela.AlturaFaixa, MedirJanela(QSize(1366, 768)).AlturaFaixa);
        QCOMPARE(MedirJanela(QSize(1920, 1080), 0).PixelsFonteFaixa, int(32 * 1.2));
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    tst_TLegibilidade t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_TLegibilidade.moc"
