#include "SetorDeTeste.h"
#include "pages/TAparencia.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TDisposicaoPagina.h"
#include "pages/TModeloPagina.h"
#include "pages/TTipoLinha.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>
#include <cmath>
#include <numeric>
#include <set>

using namespace SetorDeTeste;

Q_DECLARE_METATYPE(TSetor)

namespace {
const QStringList soladosDemo = { QStringLiteral("BORRACHA CRU"), QStringLiteral("COURO NATURAL"),
    QStringLiteral("EVA BRANCO"), QStringLiteral("EVA PRETO"), QStringLiteral("N/A"), QStringLiteral("PALMILHA AÇÃO"),
    QStringLiteral("PU BEGE"), QStringLiteral("PVC CAFÉ") };

/// A sector like the demo's: 8 soles, `programas` programs from 5 days ago to 5 days ahead, each with
/// one or two soles, quantities in the thousands.
TSetor setorDemo(int programas = 24)
{
    std::vector<TDetalhe> detalhes;
    for (int p = 0; p < programas; ++p) {
        const QString prog = QString::number(4100 + p);
        const int dia = -5 + (p * 11) / programas;
        detalhes.push_back(detalhe(dia, prog, soladosDemo.at(p % 8), 120 + 37 * p, 2400));
        if (p % 3 == 0)
            detalhes.push_back(detalhe(dia, prog, soladosDemo.at((p + 3) % 8), 1500 + p, 2400));
    }
    return setor(QStringLiteral("01"), QStringLiteral("CORTE"), soladosDemo, detalhes);
}

/// `solados` soles titled "SOLADO PVC MODELO nn", `programas` programs; program p has a value in sole
/// p % solados and (p * 7) % solados, so every sole has values, spread over the rows.
TSetor setorLargo(int solados, int programas, bool todosNaPrimeiraLinha = false)
{
    QStringList titulos;
    for (int s = 1; s <= solados; ++s)
        titulos << QStringLiteral("SOLADO PVC MODELO %1").arg(s, 2, 10, QLatin1Char('0'));
    titulos.sort();
    std::vector<TDetalhe> detalhes;
    for (int p = 0; p < programas; ++p) {
        const QString prog = QString::number(5000 + p);
        std::set<int> usados;
        if (todosNaPrimeiraLinha && p == 0)
            for (int s = 0; s < solados; ++s)
                usados.insert(s);
        usados.insert(p % solados);
        usados.insert((p * 7) % solados);
        for (int s : usados)
            detalhes.push_back(detalhe(1 + p / 10, prog, titulos.at(s), 1000 + 13 * p + s, 9000));
    }
    return setor(QStringLiteral("10"), QStringLiteral("PESPONTO"), titulos, detalhes);
}

TPaginaSetor montar(const TSetor& s)
{
    return TConstrutorPagina().MontarSetor(s, referencia());
}

/// The rules every layout keeps, whatever the page: every row once, every value on some screenful,
/// nothing wider or taller than the window, no text wider than its column.
void verificarRegras(const TPaginaSetor& pagina, const TDisposicaoPagina& d, QSize area)
{
    const TMedidasGrade& g = d.Grade;
    const QFontMetricsF celula(g.fonteCelula());
    const QFontMetricsF titulo(g.fonteTitulo());
    QVERIFY(!d.Telas.empty());
    // Larger than the window's scale only to fill the screen with a page of one screenful.
    QVERIFY(g.Escala <= (d.quantidadeTelas() == 1 ? 2 : 1) * d.Janela.Escala + 1e-9);
    QVERIFY(g.Escala >= 0.75 * d.Janela.Escala - 1e-9);
    const QRect quadro = d.Janela.Quadro;
    QVERIFY(QRect(QPoint(0, 0), area)
                .contains(
                    quadro.adjusted(-MargemDeslocamento, -MargemDeslocamento, MargemDeslocamento, MargemDeslocamento)));

    // Heights: band, titles, the rows of a screenful and the status bar within the picture's frame.
    QVERIFY2(d.Janela.AlturaFaixa + g.AlturaTitulos + d.LinhasPorTela * g.AlturaLinha + d.Janela.AlturaAvisos
                + d.Janela.AlturaStatus
            <= quadro.height(),
        qPrintable(QStringLiteral("%1 rows of %2 px").arg(d.LinhasPorTela).arg(g.AlturaLinha)));
    QVERIFY(celula.height() <= g.AlturaLinha);
    QVERIFY(g.LinhasTitulo * titulo.height() <= g.AlturaTitulos);

    // The first column's strip holds every row kind's mark after its margin, in the font the grid uses.
    for (TTipoLinha tipo : TTiposLinha::todos) {
        const QChar marca = TTiposLinha::aparencia(tipo).Marca;
        if (!marca.isNull())
            QVERIFY2(g.MargemCelula + celula.horizontalAdvance(marca) <= g.LarguraMarca, qPrintable(QString(marca)));
    }
    // Every column at least as wide as its widest text, in the font the grid uses; the first one after its strip.
    auto cabe = [&](double texto, int coluna) {
        return texto + (coluna == 0 ? g.LarguraMarca : 0) + 2 * g.MargemCelula + 1 <= d.Larguras[size_t(coluna)];
    };
    for (int c = 0; c < TModeloPagina::colunasFixas; ++c)
        QVERIFY2(cabe(titulo.horizontalAdvance(TModeloPagina::Titulo(pagina, c)), c), qPrintable(QString::number(c)));
    for (int linha = 0; linha < int(pagina.Linhas.size()); ++linha) {
        for (int c = 0; c < TModeloPagina::colunasFixas + pagina.quantidadeSolados(); ++c) {
            const QString texto = TModeloPagina::Texto(pagina, linha, c);
            QVERIFY2(cabe(celula.horizontalAdvance(texto), c),
                qPrintable(
                    QStringLiteral("\"%1\" in column %2 of width %3").arg(texto).arg(c).arg(d.Larguras[size_t(c)])));
        }
    }
    QCOMPARE(d.Titulos.size(), pagina.TitulosSolados.size());
    for (int s = 0; s < int(d.Titulos.size()); ++s) {
        const QStringList linhas = d.Titulos.at(s).split(QLatin1Char('\n'));
        QVERIFY(linhas.size() <= g.LinhasTitulo);
        for (const QString& l : linhas)
            QVERIFY2(cabe(titulo.horizontalAdvance(l), TModeloPagina::colunasFixas + s), qPrintable(l));
    }

    // Screenfuls: rows in order, each once; every value shown; no screenful wider than the window.
    int fixas = 0;
    for (int c = 0; c < TModeloPagina::colunasFixas; ++c)
        fixas += d.Larguras[size_t(c)];
    std::set<std::pair<int, int>> valoresVistos;
    int proximaLinha = 0;
    for (const TTelaDisposta& tela : d.Telas) {
        QVERIFY(tela.QuantidadeLinhas <= d.LinhasPorTela);
        if (tela.PrimeiraLinha != proximaLinha)
            QCOMPARE(tela.PrimeiraLinha + tela.QuantidadeLinhas, proximaLinha); // another column screenful
        proximaLinha = tela.PrimeiraLinha + tela.QuantidadeLinhas;
        int largura = fixas;
        for (int s : tela.Solados) {
            largura += d.Larguras[size_t(TModeloPagina::colunasFixas + s)];
            bool algum = false;
            for (int i = tela.PrimeiraLinha; i < proximaLinha; ++i) {
                const TLinhaPagina& l = pagina.Linhas[size_t(i)];
                if (s < int(l.PEND.size()) && l.PEND[size_t(s)]) {
                    valoresVistos.insert({ i, s });
                    algum = true;
                }
            }
            QVERIFY2(algum, "a sole column without a value in its rows is left out");
        }
        QVERIFY2(largura <= quadro.width(), qPrintable(QStringLiteral("%1 > %2").arg(largura).arg(quadro.width())));
    }
    QCOMPARE(proximaLinha, int(pagina.Linhas.size()));
    int valores = 0;
    for (const TLinhaPagina& l : pagina.Linhas)
        for (const auto& v : l.PEND)
            valores += v ? 1 : 0;
    QCOMPARE(int(valoresVistos.size()), valores);
}
} // namespace

class tst_TDisposicaoPagina : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void janelaDeProjeto();
    void tamanhosDeTela_data();
    void tamanhosDeTela();
    void paginaDeUmaTelaEnche_data();
    void paginaDeUmaTelaEnche();
    void mesmasTelasEmOutraEscala_data();
    void mesmasTelasEmOutraEscala();
    void setorDe37SoladosE45Linhas();
    void cabeSoEncolhendo();
    void umaLinhaCom37Solados();
    void tituloDe50Caracteres();
    void tituloComQuebraDeLinha_data();
    void tituloComQuebraDeLinha();
    void totalDeUmBilhaoEMeio();
    void cabecalhoEncurtaSoADescricao_data();
    void cabecalhoEncurtaSoADescricao();
};

void tst_TDisposicaoPagina::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void tst_TDisposicaoPagina::janelaDeProjeto()
{
    const TMedidasJanela j = MedirJanela(QSize(1600, 900));
    QCOMPARE(j.Escala, 1.0);
    QCOMPARE(j.AlturaFaixa, 72);
    QCOMPARE(j.AlturaStatus, 19);
    QCOMPARE(j.PainelProgresso, QSize(349, 284));
    QCOMPARE(j.PosicaoProgresso, QPoint(1226, 566));
    // The picture stands 4 pixels in from every edge; the grid's room is what is left of it.
    QCOMPARE(j.Quadro, QRect(4, 4, 1592, 892));
    // The notices' band under the grid: one line of the header's 32 px font, 48 px.
    QCOMPARE(j.PixelsFonteAvisos, 32);
    QCOMPARE(j.PixelsFonteIdade, 32);
    QCOMPARE(j.AlturaAvisos, 48);
    QCOMPARE(j.AreaGrade, QSize(1592, 892 - 72 - 48 - 19));

    const TMedidasJanela tv = MedirJanela(QSize(3840, 2160));
    QCOMPARE(tv.Escala, 2.4);
    QCOMPARE(tv.AlturaFaixa, 172);
    QCOMPARE(tv.PixelsFonteFaixa, 76);
    QCOMPARE(tv.PainelProgresso, QSize(837, 681));
    QCOMPARE(tv.PosicaoProgresso, QPoint(3840 - 837 - 60, 2160 - 681 - 120));
    // The margin stays 4 pixels whatever the scale.
    QCOMPARE(tv.Quadro, QRect(4, 4, 3832, 2152));
    QCOMPARE(tv.PixelsFonteAvisos, 76);
    QCOMPARE(tv.AlturaAvisos, 114);
    QCOMPARE(tv.AreaGrade, QSize(3832, 2152 - 172 - 114 - 45));
    // Portrait: the width decides.
    QCOMPARE(MedirJanela(QSize(1080, 1920)).Escala, 1080.0 / 1600);
}

void tst_TDisposicaoPagina::tamanhosDeTela_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("programas");
    QTest::newRow("1600x900") << QSize(1600, 900) << 24;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 24;
    QTest::newRow("1366x768") << QSize(1366, 768) << 24;
    QTest::newRow("1280x1024") << QSize(1280, 1024) << 24;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 24;
    QTest::newRow("portrait 1080x1920") << QSize(1080, 1920) << 24;
    QTest::newRow("1920x1080, a short page") << QSize(1920, 1080) << 5;
}

void tst_TDisposicaoPagina::tamanhosDeTela()
{
    QFETCH(QSize, area);
    QFETCH(int, programas);
    const TPaginaSetor pagina = montar(setorDemo(programas));
    const TDisposicaoPagina d = DisporPagina(pagina, area);
    verificarRegras(pagina, d, area);
    if (QTest::currentTestFailed())
        return;
    // The demo's eight soles fit every one of these screens with their titles wrapped and the grid at
    // most a little shrunk: no column screenfuls, only row screenfuls.
    QVERIFY2(d.Grade.Escala >= 0.9 * d.Janela.Escala, qPrintable(QString::number(d.Grade.Escala / d.Janela.Escala)));
    const int linhas = int(pagina.Linhas.size());
    QCOMPARE(d.quantidadeTelas(), (linhas + d.LinhasPorTela - 1) / d.LinhasPorTela);
    QCOMPARE(d.Grade.PixelsFonteCelula, int(std::floor(32 * d.Grade.Escala)));
    // Large screens show large text, and more rows on a portrait screen than on a landscape one.
    if (area == QSize(3840, 2160))
        QVERIFY(d.Grade.PixelsFonteCelula >= 68);
    if (area == QSize(1080, 1920))
        QVERIFY(d.LinhasPorTela > DisporPagina(pagina, QSize(1920, 1080)).LinhasPorTela);
}

void tst_TDisposicaoPagina::paginaDeUmaTelaEnche_data()
{
    QTest::addColumn<TSetor>("setor");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("telas");
    /// "dobro": twice the window's scale; "justa": the largest that fits, short of twice; "cresce": the same,
    /// and larger than the window's; "base": the scale a page of several screenfuls is cut at, the window's
    /// (or shrunk from it).
    QTest::addColumn<QString>("escala");
    /// The title lines the grid ends with (0: either): the demo's long sole names grow the page further
    /// wrapped onto two lines than on one, where the widest title's column decides.
    QTest::addColumn<int>("linhasTitulo");
    const TSetor tresLinhas = setorDemo(3);
    QTest::newRow("three rows, 1366x768") << tresLinhas << QSize(1366, 768) << 1 << "cresce" << 2;
    QTest::newRow("three rows, 1600x900") << tresLinhas << QSize(1600, 900) << 1 << "cresce" << 2;
    QTest::newRow("three rows, 1920x1080") << tresLinhas << QSize(1920, 1080) << 1 << "cresce" << 2;
    QTest::newRow("three rows, 3840x2160") << tresLinhas << QSize(3840, 2160) << 1 << "cresce" << 2;
    QTest::newRow("three rows and two soles, ultrawide 2560x1080")
        << setor(QStringLiteral("07"), QStringLiteral("CORTE"), { QStringLiteral("EVA"), QStringLiteral("PU") },
               { detalhe(-1, QStringLiteral("4100"), QStringLiteral("EVA"), 120, 300),
                   detalhe(0, QStringLiteral("4101"), QStringLiteral("PU"), 80, 300) })
        << QSize(2560, 1080) << 1 << "dobro" << 1;
    QTest::newRow("a full screenful, 1600x900") << setorDemo(14) << QSize(1600, 900) << 1 << "justa" << 0;
    QTest::newRow("a full screenful, 1366x768") << setorDemo(14) << QSize(1366, 768) << 1 << "justa" << 0;
    QTest::newRow("wide and shrunk, 1600x900") << setorLargo(14, 6) << QSize(1600, 900) << 1 << "justa" << 0;
    QTest::newRow("demo, 1366x768") << setorDemo() << QSize(1366, 768) << 2 << "base" << 0;
    QTest::newRow("demo, 1920x1080") << setorDemo() << QSize(1920, 1080) << 2 << "base" << 0;
    QTest::newRow("demo, 3840x2160") << setorDemo() << QSize(3840, 2160) << 2 << "base" << 0;
    QTest::newRow("37 soles, 1920x1080") << setorLargo(37, 45) << QSize(1920, 1080) << 11 << "base" << 0;
}

/// A page of one screenful is drawn as large as the grid area lets it, up to twice the window's scale;
/// pages of several screenfuls keep the window's scale and their cut.
void tst_TDisposicaoPagina::paginaDeUmaTelaEnche()
{
    QFETCH(TSetor, setor);
    QFETCH(QSize, area);
    QFETCH(int, telas);
    QFETCH(QString, escala);
    QFETCH(int, linhasTitulo);
    const TPaginaSetor pagina = montar(setor);
    const TDisposicaoPagina d = DisporPagina(pagina, area);
    verificarRegras(pagina, d, area);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(d.quantidadeTelas(), telas);
    if (linhasTitulo > 0)
        QCOMPARE(d.Grade.LinhasTitulo, linhasTitulo);
    const double janela = d.Janela.Escala;
    const TMedidasGrade& g = d.Grade;
    const QString razao = QString::number(g.Escala / janela);
    if (escala == QLatin1String("dobro"))
        QCOMPARE(g.Escala, 2 * janela);
    if (escala == QLatin1String("base")) {
        QVERIFY2(g.Escala <= janela && g.Escala >= 0.75 * janela, qPrintable(razao));
        return;
    }
    // Sizes in whole pixels at the grid's scale, as the window draws them.
    QCOMPARE(g.PixelsFonteCelula, int(std::floor(32 * g.Escala + 1e-9)));
    QCOMPARE(g.AlturaLinha, int(std::floor(44 * g.Escala + 1e-9)));
    int largura = 0;
    for (int c = 0; c < TModeloPagina::colunasFixas; ++c)
        largura += d.Larguras[size_t(c)];
    for (int s : d.Telas.front().Solados)
        largura += d.Larguras[size_t(TModeloPagina::colunasFixas + s)];
    const int linhas = int(pagina.Linhas.size());
    const int altura = g.AlturaTitulos + linhas * g.AlturaLinha;
    const QSize areaGrade = d.Janela.AreaGrade;
    QVERIFY(largura <= areaGrade.width());
    QVERIFY(altura <= areaGrade.height());
    QCOMPARE(d.LinhasPorTela, (areaGrade.height() - g.AlturaTitulos) / g.AlturaLinha);
    if (escala == QLatin1String("cresce"))
        QVERIFY2(g.Escala > janela, qPrintable(razao));
    if (escala != QLatin1String("dobro")) {
        QVERIFY2(g.Escala < 2 * janela, qPrintable(razao));
        // Short of twice only because one more step would not fit: the grid reaches the grid area's
        // right or bottom edge, within a pixel a column or a row.
        const int colunas = TModeloPagina::colunasFixas + int(d.Telas.front().Solados.size());
        QVERIFY2(largura > areaGrade.width() - colunas - 1 || altura > areaGrade.height() - linhas - 2,
            qPrintable(QStringLiteral("%1 x %2 in %3 x %4 at %5")
                           .arg(largura)
                           .arg(altura)
                           .arg(areaGrade.width())
                           .arg(areaGrade.height())
                           .arg(razao)));
    }
    // Filling never makes a page smaller than its screenful at the window's scale.
    QVERIFY2(g.Escala >= janela * 0.75, qPrintable(razao));
}

void tst_TDisposicaoPagina::mesmasTelasEmOutraEscala_data()
{
    QTest::addColumn<TSetor>("setor");
    QTest::addColumn<QSize>("area");
    QTest::newRow("demo, 1920x1080") << setorDemo() << QSize(1920, 1080);
    QTest::newRow("demo, 3840x2160") << setorDemo() << QSize(3840, 2160);
    QTest::newRow("37 soles, 1920x1080") << setorLargo(37, 45) << QSize(1920, 1080);
    QTest::newRow("37 soles, 1366x768") << setorLargo(37, 45) << QSize(1366, 768);
    QTest::newRow("16 soles, 1600x900") << setorLargo(16, 30) << QSize(1600, 900);
}

void tst_TDisposicaoPagina::mesmasTelasEmOutraEscala()
{
    // QT_SCALE_FACTOR=2 gives the window half as many pixels of twice the size: the same screenfuls. (Not for
    // every page: the burn-in margin is 4 of the window's pixels at any scale, so a page right at the edge of
    // a cut can differ.)
    QFETCH(TSetor, setor);
    QFETCH(QSize, area);
    const TPaginaSetor pagina = montar(setor);
    const TDisposicaoPagina inteira = DisporPagina(pagina, area);
    const TDisposicaoPagina metade = DisporPagina(pagina, area / 2);
    QCOMPARE(metade.quantidadeTelas(), inteira.quantidadeTelas());
    QCOMPARE(metade.LinhasPorTela, inteira.LinhasPorTela);
    QCOMPARE(metade.Titulos, inteira.Titulos);
    for (int t = 0; t < inteira.quantidadeTelas(); ++t) {
        QCOMPARE(metade.Telas[size_t(t)].PrimeiraLinha, inteira.Telas[size_t(t)].PrimeiraLinha);
        QCOMPARE(metade.Telas[size_t(t)].Solados, inteira.Telas[size_t(t)].Solados);
    }
    verificarRegras(pagina, metade, area / 2);
}

void tst_TDisposicaoPagina::setorDe37SoladosE45Linhas()
{
    const TPaginaSetor pagina = montar(setorLargo(37, 45));
    QCOMPARE(int(pagina.Linhas.size()), 45);
    QCOMPARE(pagina.quantidadeSolados(), 37);
    for (const QSize area : { QSize(1600, 900), QSize(1920, 1080), QSize(3840, 2160), QSize(1080, 1920) }) {
        const TDisposicaoPagina d = DisporPagina(pagina, area);
        verificarRegras(pagina, d, area);
        if (QTest::currentTestFailed())
            return;
        // Shrunk as far as allowed, and still split into column screenfuls within some row screenful.
        QCOMPARE(d.Grade.Escala, 0.75 * d.Janela.Escala);
        const int linhasDeTela = (45 + d.LinhasPorTela - 1) / d.LinhasPorTela;
        QVERIFY2(d.quantidadeTelas() > linhasDeTela, qPrintable(QString::number(d.quantidadeTelas())));
        // Left to right within a row screenful, then the next row screenful.
        for (size_t t = 1; t < d.Telas.size(); ++t) {
            const TTelaDisposta& a = d.Telas[t - 1];
            const TTelaDisposta& b = d.Telas[t];
            QVERIFY(b.PrimeiraLinha > a.PrimeiraLinha
                || (b.PrimeiraLinha == a.PrimeiraLinha && b.Solados.front() > a.Solados.back()));
        }
    }
}

void tst_TDisposicaoPagina::cabeSoEncolhendo()
{
    // Soles enough to be wider than 1600 pixels at full size, but not than 1600 ÷ 0.75.
    const QSize area(1600, 900);
    int solados = 1;
    for (; solados < 30; ++solados) {
        const TDisposicaoPagina d = DisporPagina(montar(setorLargo(solados, solados)), area);
        if (d.Grade.Escala < d.Janela.Escala)
            break;
    }
    const TPaginaSetor pagina = montar(setorLargo(solados, solados));
    const TDisposicaoPagina d = DisporPagina(pagina, area);
    verificarRegras(pagina, d, area);
    QVERIFY(d.Grade.Escala < 1.0);
    QVERIFY(d.Grade.Escala > 0.75);
    QVERIFY(d.Grade.PixelsFonteCelula < 32);
    // Shrinking made it fit: each row screenful shows all its soles at once.
    const int linhasDeTela = (int(pagina.Linhas.size()) + d.LinhasPorTela - 1) / d.LinhasPorTela;
    QCOMPARE(d.quantidadeTelas(), linhasDeTela);
    // One sole fewer fits at full size (and, one screenful, fills the screen from there).
    QVERIFY(DisporPagina(montar(setorLargo(solados - 1, solados - 1)), area).Grade.Escala >= 1.0);
}

void tst_TDisposicaoPagina::umaLinhaCom37Solados()
{
    std::vector<TDetalhe> detalhes;
    QStringList titulos;
    for (int s = 1; s <= 37; ++s)
        titulos << QStringLiteral("SOLADO %1").arg(s, 2, 10, QLatin1Char('0'));
    for (int s = 0; s < 37; ++s)
        detalhes.push_back(detalhe(1, QStringLiteral("7001"), titulos.at(s), 100 + s, 5000));
    const TPaginaSetor pagina = montar(setor(QStringLiteral("03"), QStringLiteral("MONTAGEM"), titulos, detalhes));
    QCOMPARE(int(pagina.Linhas.size()), 1);
    const QSize area(1600, 900);
    const TDisposicaoPagina d = DisporPagina(pagina, area);
    verificarRegras(pagina, d, area);
    QVERIFY(d.quantidadeTelas() >= 2);
    std::vector<int> todos;
    for (const TTelaDisposta& t : d.Telas) {
        QCOMPARE(t.PrimeiraLinha, 0);
        QCOMPARE(t.QuantidadeLinhas, 1);
        todos.insert(todos.end(), t.Solados.begin(), t.Solados.end());
    }
    std::vector<int> esperado(37);
    std::iota(esperado.begin(), esperado.end(), 0);
    QCOMPARE(todos, esperado);
}

void tst_TDisposicaoPagina::tituloComQuebraDeLinha_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::newRow("line feed") << QStringLiteral("SOLA\nPRETA");
    QTest::newRow("CR LF") << QStringLiteral("SOLA\r\nPRETA");
    QTest::newRow("carriage return") << QStringLiteral("SOLA\rPRETA");
    QTest::newRow("tab") << QStringLiteral("SOLA\tPRETA");
}

/// A sole's description with a line break in the database: the title is laid out as the description without
/// it, as tall as that one (a break of its own would draw a line the row has no room for).
void tst_TDisposicaoPagina::tituloComQuebraDeLinha()
{
    QFETCH(QString, titulo);
    const QString plano = QStringLiteral("SOLA PRETA");
    const auto dispor = [](const QString& t) {
        return DisporPagina(montar(setor(QStringLiteral("05"), QStringLiteral("CORTE"), { t },
                                { detalhe(1, QStringLiteral("9001"), t, 12, 12) })),
            QSize(1600, 900));
    };
    const TDisposicaoPagina d = dispor(titulo);
    const TDisposicaoPagina esperada = dispor(plano);
    QCOMPARE(d.Titulos, esperada.Titulos);
    QVERIFY(d.Titulos.first() == plano || d.Titulos.first() == QStringLiteral("SOLA\nPRETA"));
    QCOMPARE(d.Grade.AlturaTitulos, esperada.Grade.AlturaTitulos);
}

void tst_TDisposicaoPagina::tituloDe50Caracteres()
{
    const QString longo = QStringLiteral("SOLADO BORRACHA NATURAL ANTIDERRAPANTE PRETO 33/44");
    const QString vizinho = QStringLiteral("SOLADO BORRACHA NATURAL ANTIDERRAPANTE PRETO 35/48");
    QCOMPARE(longo.size(), 50);
    const TPaginaSetor pagina = montar(setor(QStringLiteral("04"), QStringLiteral("ACABAMENTO"), { longo, vizinho },
        { detalhe(1, QStringLiteral("8001"), longo, 12, 12), detalhe(1, QStringLiteral("8001"), vizinho, 7, 12) }));
    for (const QSize area : { QSize(1600, 900), QSize(1366, 768), QSize(3840, 2160) }) {
        const TDisposicaoPagina d = DisporPagina(pagina, area);
        verificarRegras(pagina, d, area);
        QCOMPARE(d.quantidadeTelas(), 1);
        for (int s = 0; s < 2; ++s) {
            const int largura = d.Larguras[size_t(TModeloPagina::colunasFixas + s)];
            // A quarter of the window at the window's scale; a page that fills the screen grows it.
            QVERIFY2(
                largura <= area.width() / 4 * d.Grade.Escala / d.Janela.Escala, qPrintable(QString::number(largura)));
            const QStringList linhas = d.Titulos.at(s).split(QLatin1Char('\n'));
            QCOMPARE(linhas.size(), 2);
            QVERIFY(linhas.first().startsWith(QStringLiteral("SOLADO BORRACHA")));
        }
        QVERIFY2(d.Titulos.at(0) != d.Titulos.at(1), qPrintable(d.Titulos.at(0)));
    }
}

void tst_TDisposicaoPagina::totalDeUmBilhaoEMeio()
{
    const TPaginaSetor pagina
        = montar(setor(QStringLiteral("05"), QStringLiteral("PRÉ-FABRICADO"), { QStringLiteral("PU") },
            { detalhe(-2, QStringLiteral("9001"), QStringLiteral("PU"), 1'500'000'000, 1'500'000'000) }));
    QCOMPARE(TModeloPagina::Texto(pagina, 0, 3), QStringLiteral("1.500.000.000"));
    for (const QSize area : { QSize(1600, 900), QSize(1366, 768), QSize(1080, 1920) }) {
        const TDisposicaoPagina d = DisporPagina(pagina, area);
        verificarRegras(pagina, d, area);
        const QFontMetricsF m(d.Grade.fonteCelula());
        QVERIFY(d.Larguras[3] >= m.horizontalAdvance(QStringLiteral("1.500.000.000")) + 2 * d.Grade.MargemCelula);
        QVERIFY(d.Larguras[5] >= m.horizontalAdvance(QStringLiteral("1.500.000.000")) + 2 * d.Grade.MargemCelula);
    }
}

void tst_TDisposicaoPagina::cabecalhoEncurtaSoADescricao_data()
{
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<int>("tela");
    QTest::addColumn<int>("telas");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("fits") << "PESPONTO" << 4 << 9 << 1600 << "SETOR: 10-PESPONTO (4/9)";
    QTest::newRow("one screenful: no count") << "PESPONTO" << 1 << 1 << 1600 << "SETOR: 10-PESPONTO";
    QTest::newRow("long description elided") << QString(50, QLatin1Char('D')) << 4 << 9 << 600 << "";
    QTest::newRow("no room at all") << "PESPONTO" << 12 << 13 << 10 << "";
}

void tst_TDisposicaoPagina::cabecalhoEncurtaSoADescricao()
{
    QFETCH(QString, descricao);
    QFETCH(int, tela);
    QFETCH(int, telas);
    QFETCH(int, largura);
    QFETCH(QString, esperado);
    const QFont fonte = TAparencia::fonte(32, true);
    const QString texto = TextoCabecalho(QStringLiteral("10"), descricao, tela, telas, fonte, largura);
    if (!esperado.isEmpty()) {
        QCOMPARE(texto, esperado);
        return;
    }
    QVERIFY2(texto.startsWith(QStringLiteral("SETOR: 10-")), qPrintable(texto));
    if (telas > 1)
        QVERIFY2(texto.endsWith(QStringLiteral(" (%1/%2)").arg(tela).arg(telas)), qPrintable(texto));
    QVERIFY(!texto.contains(descricao));
    if (largura >= 600)
        QVERIFY(QFontMetricsF(fonte).horizontalAdvance(texto) <= largura);
    QCOMPARE(TextoCabecalho(QString(), descricao, tela, telas, fonte, largura), QStringLiteral("SETOR"));
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tst_TDisposicaoPagina teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_TDisposicaoPagina.moc"
