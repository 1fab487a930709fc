/*
 * Checks the column widths that AjustarColunas gives a page and the number texts of TextoSimples.
 * The width tests share one font, set up in initTestCase before they run, and work out the
 * expected pixels from that font's metrics instead of fixing them. Each _data function fills the
 * table from which the test of the same name fetches its row. The program selects the offscreen
 * platform itself, so it needs no display.
 */
#include "app/AjustarColunas.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>
#include <cmath>

namespace {
/// A page with one sole column titled `titulo` holding `valores` (NaN stands for a blank cell).
TPaginaSetor paginaDeUmaColuna(const QString& titulo, const QList<double>& valores)
{
    TPaginaSetor pagina;
    pagina.TitulosSolados = QStringList({ titulo });
    for (double valor : valores) {
        TLinhaPagina linha;
        linha.PROG = QStringLiteral("P1");
        // NaN is unequal even to itself, so only isnan can find the blanks. A blank still gets its
        // entry in PEND, which keeps one entry per sole in the row.
        linha.PEND.push_back(std::isnan(valor) ? std::nullopt : std::optional<double>(valor));
        pagina.Linhas.push_back(linha);
    }
    return pagina;
}
} // namespace

class tst_AjustarColunas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void colunaDeSolado_data();
    void colunaDeSolado();
    void colunasFixasMantemLarguraDeProjeto();
    void textoSimples_data();
    void textoSimples();

private:
    QFont m_fonte;
};

void tst_AjustarColunas::initTestCase()
{
    // A known font, so that the widths in pixels are those of a proportional face.
    m_fonte = QFont(QStringLiteral("DejaVu Sans"));
    m_fonte.setPointSize(8);
    const QFontMetrics metricas(m_fonte);
    // Guards the "characters count, not pixels" case: WWW has to be wider than 1000 though it has
    // fewer characters, or a choice by pixels would pass too.
    QVERIFY2(metricas.horizontalAdvance(QStringLiteral("WWW")) > metricas.horizontalAdvance(QStringLiteral("1000")),
        "the font must be proportional for these cases");
    // Guards the tie case: with equal widths the result could not tell which of the two texts was
    // measured.
    QVERIFY(metricas.horizontalAdvance(QStringLiteral("iiii")) != metricas.horizontalAdvance(QStringLiteral("2000")));
}

void tst_AjustarColunas::colunaDeSolado_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QList<double>>("valores");
    QTest::addColumn<QString>("maisLongo");

    const double vazio = std::nan("");
    QTest::newRow("sized by its title") << "EVA PRETO" << QList<double> { 150, 2000, vazio } << "EVA PRETO";
    QTest::newRow("sized by a long value") << "PU" << QList<double> { 7, 1234567, 15 } << "1234567";
    // Both texts have four characters, so the value does not exceed the title and the title's
    // width is expected.
    QTest::newRow("a tie keeps the title") << "iiii" << QList<double> { 2000 } << "iiii";
    QTest::newRow("characters count, not pixels") << "WWW" << QList<double> { 1000 } << "1000";
    QTest::newRow("decimals in plain form") << "ab" << QList<double> { 12.5 } << "12.5";
    QTest::newRow("blank cells count for nothing") << "X" << QList<double> { vazio, vazio } << "X";
    QTest::newRow("no rows") << "BORRACHA" << QList<double> {} << "BORRACHA";
}

void tst_AjustarColunas::colunaDeSolado()
{
    QFETCH(QString, titulo);
    QFETCH(QList<double>, valores);
    QFETCH(QString, maisLongo);

    const QFontMetrics metricas(m_fonte);
    const std::vector<int> larguras = AjustarColunas(paginaDeUmaColuna(titulo, valores), metricas);
    QCOMPARE(int(larguras.size()), 6);
    // Five fixed columns come first, so index 5 is the sole's. Its width is three times the
    // longest text plus 15: a text of 40 pixels gives 135.
    QCOMPARE(larguras[5], 3 * metricas.horizontalAdvance(maisLongo) + 15);
}

void tst_AjustarColunas::colunasFixasMantemLarguraDeProjeto()
{
    // The long sole value and the twelve-digit total set below would widen a fixed column if its
    // content counted.
    TPaginaSetor pagina = paginaDeUmaColuna(QStringLiteral("EVA"), { 99999999 });
    pagina.TitulosSolados.append(QStringLiteral("PVC"));
    // The second sole's value in the same row, so that PEND has as many entries as there are
    // titles.
    pagina.Linhas.front().PEND.emplace_back(1);
    pagina.Linhas.front().TOTAL_PROG = 123456789012.0;
    const std::vector<int> larguras = AjustarColunas(pagina, QFontMetrics(m_fonte));
    // The two sole widths are taken from the result itself, so this line checks the five fixed
    // widths and the count of seven. The next one checks that the sole with an eight-digit value
    // is wider than the one sized by PVC.
    QCOMPARE(larguras, std::vector<int>({ 180, 125, 150, 150, 150, larguras[5], larguras[6] }));
    QVERIFY(larguras[5] > larguras[6]);

    // A page without soles or rows still has its five fixed columns.
    const std::vector<int> semSolados = AjustarColunas(TPaginaSetor(), QFontMetrics(m_fonte));
    QCOMPARE(semSolados, std::vector<int>({ 180, 125, 150, 150, 150 }));
}

void tst_AjustarColunas::textoSimples_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");

    QTest::newRow("whole number") << 2000.0 << "2000";
    QTest::newRow("decimal point, not the locale's comma") << 12.5 << "12.5";
    QTest::newRow("a million, no grouping nor exponent") << 1234567.0 << "1234567";
    QTest::newRow("negative") << -3.0 << "-3";
}

void tst_AjustarColunas::textoSimples()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    // Brazilian Portuguese writes 12.5 as 12,5, so a text made with the default locale would fail
    // the decimal case.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(TextoSimples(valor), texto);
    QCOMPARE(TextoSimples(std::nullopt), QString());
}

int main(int argc, char* argv[])
{
    // Has to come before the application object, which loads the platform plugin as it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tst_AjustarColunas teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_AjustarColunas.moc"
