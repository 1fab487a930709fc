/*
 * Checks what the grid shows for a sector's page: cell texts, titles, alignment, colours and the
 * mark in the first column. Some tests fill a page by hand, to put one exact value or row kind in
 * front of TModeloPagina; others let TConstrutorPagina build it from detail records, so that
 * builder and model are checked together. Either way the page must be complete before it goes to
 * definirPagina, and the results are then read back through the model's roles. The last test skips
 * the model object and reads the static Texto and the CSV export. Expected texts depend on the
 * Brazilian locale set in initTestCase.
 */
#include "ParesDeTeste.h"
#include "SetorDeTeste.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TExportacaoPagina.h"
#include "pages/TModeloPagina.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSet>
#include <QTest>

using namespace SetorDeTeste;

// QTest keeps test data by metatype, and coresPorLinha passes whole rows and their kinds as
// columns. The declarations have to stand outside any namespace.
Q_DECLARE_METATYPE(TLinhaPagina)
Q_DECLARE_METATYPE(TTipoLinha)

namespace {
/// A page with one row holding `valor` in every numeric cell, over `solados` sole columns.
TPaginaSetor paginaComValor(const TPares& valor, int solados)
{
    // The three totals are all set to the same value and so don't add up as a real page's would.
    // That is enough here, where each cell's text is checked by itself.
    TPaginaSetor pagina;
    pagina.Cabecalho = QStringLiteral("SETOR: 01-CORTE");
    pagina.DataReferencia = referencia();
    TLinhaPagina linha;
    linha.DATA = referencia();
    linha.PROG = QStringLiteral("P1");
    linha.TOTAL_PROG = valor;
    linha.TOTAL_PEND = valor;
    linha.TOTAL_PROD = valor;
    // A title and a PEND cell are added together, so sole n has both a header and a value, in
    // column 4 + n.
    for (int n = 1; n <= solados; ++n) {
        pagina.TitulosSolados.append(QStringLiteral("S%1").arg(n));
        linha.PEND.push_back(valor);
    }
    pagina.Linhas.push_back(linha);
    return pagina;
}

// Builds a row dated `deslocamento` days from the reference date. A std::nullopt in `pend` is a
// cell that was never set, which is not the same as a zero. TOTAL_PROG, TOTAL_PROD and Tipo keep
// their defaults, so a test that needs the kind must set it.
TLinhaPagina linha(int deslocamento, const QString& prog, std::vector<std::optional<TPares>> pend,
    std::optional<TPares> totalPend = std::nullopt)
{
    TLinhaPagina l;
    l.DATA = dia(deslocamento);
    l.PROG = prog;
    for (const auto& celula : pend)
        l.PEND.push_back(celula);
    l.TOTAL_PEND = totalPend;
    return l;
}
} // namespace

// QTest runs initTestCase first, then the other slots in the order declared. A slot ending in
// _data fills the table for the slot of the same name, which then runs once for each row.
class tst_TModeloPagina : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textosPorColuna_data();
    void textosPorColuna();
    void celulaNuncaDefinidaEmBranco();
    void titulosEAlinhamentos();
    void coresPorLinha_data();
    void coresPorLinha();
    void coresSeguemOTipoDaLinha();
    void tabelaDosTipos();
    void marcaNaPrimeiraColuna();
    void paginaMontadaNoModelo();
    void quantidadesAlemDe32Bits();
};

void tst_TModeloPagina::initTestCase()
{
    // The expected texts need this locale: a point between thousands, a comma before decimals and
    // dates as dd/MM/yyyy. Without it they would follow the machine's settings.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void tst_TModeloPagina::textosPorColuna_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("texto");

    // Columns: 0 DATA, 1 PROG, 2 TOT. MAPA, 3 TOT. PEND, 4 TOT. PROD., 5 PEND1 ... 44 PEND40.
    QTest::newRow("TOT. MAPA grouped") << "2000" << 2 << "2.000";
    QTest::newRow("TOT. PEND grouped") << "2000" << 3 << "2.000";
    QTest::newRow("TOT. PROD. grouped") << "1234567" << 4 << "1.234.567";
    QTest::newRow("PEND1 grouped") << "2000" << 5 << "2.000";
    // PEND15 is column 5 + 14 = 19, the last sole column with grouped whole numbers. From PEND16,
    // column 20, the text is plain and keeps its decimals; this row and the next pin both sides of
    // that border.
    QTest::newRow("PEND15 grouped") << "2000" << 19 << "2.000";
    QTest::newRow("PEND16 plain") << "2000" << 20 << "2000";
    QTest::newRow("PEND35 plain") << "2000" << 39 << "2000";
    QTest::newRow("PEND40 plain like PEND16") << "1234567" << 44 << "1234567";
    QTest::newRow("PEND16 keeps decimals") << "2.5" << 20 << "2,5";
    // Rounding half to even would give 2 here, so this row tells the two rules apart.
    QTest::newRow("PEND1 rounds half away from zero") << "2.5" << 5 << "3";
    QTest::newRow("PEND1 rounds down") << "1499.4" << 5 << "1.499";
    QTest::newRow("TOT. PROD. negative") << "-1500" << 4 << "-1.500";
    QTest::newRow("zero shows 0 grouped") << "0" << 5 << "0";
    QTest::newRow("zero shows 0 plain") << "0" << 20 << "0";
    // The result must also lose its sign: -0.4 rounds to 0 and may not show as "-0".
    QTest::newRow("small negative rounds to 0") << "-0.4" << 2 << "0";
    QTest::newRow("negative half away from zero") << "-2.5" << 3 << "-3";
    // Guards against rounding twice: 2.499999 cut to a few decimals first becomes 2.5, which would
    // then go up to 3.
    QTest::newRow("just under a half rounds down") << "2.499999" << 5 << "2";
    QTest::newRow("a half at the third place") << "1.500" << 5 << "2";
    QTest::newRow("PEND16 exact decimals") << "1.125" << 20 << "1,125";
    QTest::newRow("PEND16 negative decimals") << "-0.5" << 20 << "-0,5";
    QTest::newRow("PEND16 trailing zeros dropped") << "12.500" << 20 << "12,5";
    // The DATA and PROG columns don't show `valor`; the "1" here and in the next row is only there
    // because the page needs some number.
    QTest::newRow("DATA short format") << "1" << 0 << "03/02/2025";
    QTest::newRow("PROG as is") << "1" << 1 << "P1";
}

void tst_TModeloPagina::textosPorColuna()
{
    QFETCH(QString, valor);
    QFETCH(int, coluna);
    QFETCH(QString, texto);

    TModeloPagina modelo;
    // Forty soles give columns 0 to 44, enough for the highest one in the table. The temporary
    // from toLatin1() lives until the end of the whole statement, so the pointer given to pares()
    // is valid during the call.
    modelo.definirPagina(paginaComValor(ParesDeTeste::pares(valor.toLatin1().constData()), 40));
    QCOMPARE(modelo.data(modelo.index(0, coluna)).toString(), texto);
}

void tst_TModeloPagina::celulaNuncaDefinidaEmBranco()
{
    // Seventeen soles reach past PEND15, so that both the grouped and the plain sole columns can
    // be tested with an empty cell.
    TPaginaSetor pagina = paginaComValor(7, 17);
    // A reference into the page, so the cells cleared below are cleared in `pagina` itself. This
    // has to happen before definirPagina.
    TLinhaPagina& l = pagina.Linhas.front();
    l.TOTAL_PROG.reset();
    l.TOTAL_PROD.reset();
    // Indexes 0 and 16 are PEND1 and PEND17, shown in columns 5 and 21.
    l.PEND.definir(0, std::nullopt);
    l.PEND.definir(16, std::nullopt);
    TModeloPagina modelo;
    modelo.definirPagina(pagina);

    QCOMPARE(modelo.data(modelo.index(0, 2)).toString(), QString());
    // Set cells beside the cleared ones must still show 7: clearing one may not blank or shift its
    // neighbours.
    QCOMPARE(modelo.data(modelo.index(0, 3)).toString(), QStringLiteral("7"));
    QCOMPARE(modelo.data(modelo.index(0, 4)).toString(), QString());
    QCOMPARE(modelo.data(modelo.index(0, 5)).toString(), QString());
    QCOMPARE(modelo.data(modelo.index(0, 6)).toString(), QStringLiteral("7"));
    QCOMPARE(modelo.data(modelo.index(0, 21)).toString(), QString());
}

void tst_TModeloPagina::titulosEAlinhamentos()
{
    TModeloPagina modelo;
    // Attached before the page is set, so that it also watches the change from an empty model to a
    // filled one. It is declared after the model and therefore destroyed before it.
    QAbstractItemModelTester verificador(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TPaginaSetor pagina = paginaComValor(5, 2);
    // Replaces the generated S1 and S2. The count stays at two to match the row's two PEND cells.
    pagina.TitulosSolados = QStringList({ QStringLiteral("EVA PRETO"), QStringLiteral("PVC") });
    modelo.definirPagina(pagina);

    // Five fixed columns plus the two soles.
    QCOMPARE(modelo.columnCount(), 7);
    QStringList titulos;
    for (int coluna = 0; coluna < modelo.columnCount(); ++coluna)
        titulos.append(modelo.headerData(coluna, Qt::Horizontal).toString());
    QCOMPARE(titulos,
        QStringList(
            { QStringLiteral("DATA"), QStringLiteral("PROG"), QStringLiteral("TOT. MAPA"), QStringLiteral("TOT. PEND"),
                QStringLiteral("TOT. PROD."), QStringLiteral("EVA PRETO"), QStringLiteral("PVC") }));

    // Drops the vertical flags, so the test doesn't depend on how texts are placed within the
    // row's height.
    auto horizontal = [](const QVariant& v) { return v.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask; };
    for (int coluna = 0; coluna < modelo.columnCount(); ++coluna) {
        const Qt::Alignment titulo = horizontal(modelo.headerData(coluna, Qt::Horizontal, Qt::TextAlignmentRole));
        // Titles and cells change sides at different columns: the three totals, columns 2 to 4,
        // have left-aligned titles over right-aligned numbers.
        QCOMPARE(titulo, coluna < 5 ? Qt::AlignLeft : Qt::AlignRight);
        const Qt::Alignment celula = horizontal(modelo.data(modelo.index(0, coluna), Qt::TextAlignmentRole));
        QCOMPARE(celula, coluna < 2 ? Qt::AlignLeft : Qt::AlignRight);
    }
}

void tst_TModeloPagina::coresPorLinha_data()
{
    QTest::addColumn<TLinhaPagina>("linha");
    QTest::addColumn<TTipoLinha>("tipo");
    QTest::addColumn<QColor>("fundo"); // invalid: the grid's own background
    QTest::addColumn<QColor>("texto");

    // A default QColor is invalid, which here means that the model must return no background at
    // all.
    const QColor padrao;
    QTest::newRow("TOTAL row, white on dark blue")
        << linha(-1, QStringLiteral("TOTAL"), { 5 }, 5) << TTipoLinha::Total << QColor(0, 35, 70) << QColor(Qt::white);
    // The name TOTAL decides before the date does: nine days ahead, an ordinary program would be
    // Comum.
    QTest::newRow("TOTAL row dated in the future stays blue")
        << linha(9, QStringLiteral("TOTAL"), { 5 }) << TTipoLinha::Total << QColor(0, 35, 70) << QColor(Qt::white);
    QTest::newRow("overdue, white on red") << linha(-1, QStringLiteral("P1"), { 3, std::nullopt }, 3)
                                           << TTipoLinha::Atrasada << QColor(255, 0, 0) << QColor(Qt::white);
    // The pending 2 in the second cell is enough to make the row overdue, with TOTAL_PEND never
    // set.
    QTest::newRow("overdue without the program's totals on it is still red") << linha(-4, QStringLiteral("P1"),
        { std::nullopt, 2 }) << TTipoLinha::Atrasada << QColor(255, 0, 0) << QColor(Qt::white);
    QTest::newRow("today, red on yellow")
        << linha(0, QStringLiteral("P1"), { 1 }, 1) << TTipoLinha::DoDia << QColor(255, 255, 0) << QColor(255, 0, 0);
    QTest::newRow("future, red on the window")
        << linha(1, QStringLiteral("P1"), { 8 }, 8) << TTipoLinha::Comum << padrao << QColor(255, 0, 0);
    // The cells add up to 0 while TOTAL_PEND says 4, and the row is still Comum: the kind follows
    // the row's own cells, not the program's total.
    QTest::newRow("overdue with zero pending keeps the default")
        << linha(-2, QStringLiteral("P1"), { 0, std::nullopt }, 4) << TTipoLinha::Comum << padrao << QColor(255, 0, 0);
    QTest::newRow("today with no pending cells keeps the default")
        << linha(0, QStringLiteral("P1"), { std::nullopt }) << TTipoLinha::Comum << padrao << QColor(255, 0, 0);
    // The comparison with TOTAL is case-sensitive, so this row goes by its date and its pending 2.
    QTest::newRow("lower-case total is an ordinary program")
        << linha(-1, QStringLiteral("total"), { 2 }) << TTipoLinha::Atrasada << QColor(255, 0, 0) << QColor(Qt::white);
}

void tst_TModeloPagina::coresPorLinha()
{
    QFETCH(TLinhaPagina, linha);
    QFETCH(TTipoLinha, tipo);
    QFETCH(QColor, fundo);
    QFETCH(QColor, texto);

    // The builder decides the kind once; the grid only reads it.
    QCOMPARE(TConstrutorPagina::TipoDaLinha(linha, referencia()), tipo);
    // The helper left Tipo at its default, and the model takes its colours from that field, so it
    // is set before the row is copied into the page.
    linha.Tipo = tipo;
    TPaginaSetor pagina;
    pagina.DataReferencia = referencia();
    // The sole columns come from the titles, so one is made for each PEND cell; otherwise the loop
    // over the columns below would miss those cells.
    for (size_t n = 0; n < linha.PEND.size(); ++n)
        pagina.TitulosSolados.append(QStringLiteral("S%1").arg(n + 1));
    pagina.Linhas.push_back(linha);
    TModeloPagina modelo;
    modelo.definirPagina(pagina);

    // The rules go by row: every cell of the row gets the same colours.
    for (int coluna = 0; coluna < modelo.columnCount(); ++coluna) {
        const QModelIndex celula = modelo.index(0, coluna);
        const QVariant corFundo = celula.data(Qt::BackgroundRole);
        // Compares validity first, so that a missing background is checked too, and a colour is
        // compared only where one is expected.
        QCOMPARE(corFundo.isValid(), fundo.isValid());
        if (fundo.isValid())
            QCOMPARE(corFundo.value<QColor>(), fundo);
        QCOMPARE(celula.data(Qt::ForegroundRole).value<QColor>(), texto);
    }
}

/// The grid goes by the row's kind, not by its date: a page built for one day keeps its colours when shown on
/// the next, until it is built again.
void tst_TModeloPagina::coresSeguemOTipoDaLinha()
{
    // By its date, three days ahead, this row would be Comum, with red text and no background.
    // Forcing Atrasada makes date and kind disagree, so white on red can only come from Tipo.
    TLinhaPagina futura = linha(3, QStringLiteral("P1"), { 8 }, 8);
    futura.Tipo = TTipoLinha::Atrasada;
    TPaginaSetor pagina;
    pagina.DataReferencia = referencia();
    pagina.TitulosSolados = { QStringLiteral("S1") };
    pagina.Linhas = { futura };
    TModeloPagina modelo;
    modelo.definirPagina(pagina);
    QCOMPARE(modelo.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(modelo.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
}

/// Every kind has its own name, which the web page's JSON and its CSS know it by, and its own look.
void tst_TModeloPagina::tabelaDosTipos()
{
    QStringList nomes;
    QSet<QRgb> fundos;
    for (TTipoLinha tipo : TTiposLinha::todos) {
        const TAparenciaLinha& a = TTiposLinha::aparencia(tipo);
        // Shows that looking up a kind finds that kind's own entry, so a table out of step with
        // the enum fails here.
        QCOMPARE(a.Tipo, tipo);
        nomes << QString(a.Nome);
        // A kind without a background counts as 0. That can't clash with a real colour, because
        // QColor::rgb() returns an opaque value and so is never 0.
        fundos.insert(a.Fundo.isValid() ? a.Fundo.rgb() : 0);
    }
    QCOMPARE(nomes, QStringList({ "total", "atrasada", "hoje", "comum" }));
    // The set drops duplicates, so equal sizes mean that no two kinds share a background.
    QCOMPARE(fundos.size(), qsizetype(TTiposLinha::todos.size()));
}

/// The grid's first column carries the row's mark; no other column, and no plain row, has one.
void tst_TModeloPagina::marcaNaPrimeiraColuna()
{
    // Three programs give four rows, since the builder adds a TOTAL row after the overdue one.
    const TSetor s = setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA") },
        { detalhe(-3, QStringLiteral("P1"), QStringLiteral("EVA"), 15, 40),
            detalhe(0, QStringLiteral("P2"), QStringLiteral("EVA"), 20, 20),
            detalhe(2, QStringLiteral("P3"), QStringLiteral("EVA"), 7, 7) });
    TModeloPagina modelo;
    modelo.definirPagina(TConstrutorPagina().MontarSetor(s, referencia()));
    QStringList marcas;
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        marcas << modelo.index(linha, 0).data(TModeloPagina::papelMarca).toString();
        for (int coluna = 1; coluna < modelo.columnCount(); ++coluna)
            QCOMPARE(modelo.index(linha, coluna).data(TModeloPagina::papelMarca).toString(), QString());
    }
    // Overdue, the TOTAL row, today, later.
    QCOMPARE(marcas,
        QStringList({ QStringLiteral("\u25B2"), QStringLiteral("\u03A3"), QStringLiteral("\u25CF"), QString() }));
}

void tst_TModeloPagina::paginaMontadaNoModelo()
{
    // P1 is split over two soles, and both records carry the program's full 4000. The page must
    // count it once: 4.000 in the map, 1500 + 500 = 2.000 pending, and 4000 - 2000 = 2.000
    // produced.
    const TSetor s
        = setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA"), QStringLiteral("PVC") },
            { detalhe(-3, QStringLiteral("P1"), QStringLiteral("EVA"), 1500, 4000),
                detalhe(-3, QStringLiteral("P1"), QStringLiteral("PVC"), 500, 4000),
                detalhe(0, QStringLiteral("P2"), QStringLiteral("PVC"), 20, 20),
                detalhe(2, QStringLiteral("P3"), QStringLiteral("EVA"), 7, 7) });
    TModeloPagina modelo;
    QAbstractItemModelTester verificador(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    modelo.definirPagina(TConstrutorPagina().MontarSetor(s, referencia()));

    QCOMPARE(modelo.rowCount(), 4);
    QStringList linhas;
    for (int l = 0; l < modelo.rowCount(); ++l) {
        QStringList celulas;
        for (int c = 0; c < modelo.columnCount(); ++c)
            celulas.append(modelo.index(l, c).data().toString());
        linhas.append(celulas.join(QLatin1Char('|')));
    }
    // Blank and zero differ: P2 has produced 20 - 20 = 0 and shows "0", while its EVA cell was
    // never set and stays empty. The TOTAL row sums only the overdue program, is dated the day
    // before the reference date and leaves map and production blank.
    QCOMPARE(linhas,
        QStringList({ QStringLiteral("31/01/2025|P1|4.000|2.000|2.000|1.500|500"),
            QStringLiteral("02/02/2025|TOTAL||2.000||1.500|500"), QStringLiteral("03/02/2025|P2|20|20|0||20"),
            QStringLiteral("05/02/2025|P3|7|7|0|7|") }));
    QCOMPARE(modelo.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(modelo.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 35, 70));
    QCOMPARE(modelo.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    QVERIFY(!modelo.index(3, 0).data(Qt::BackgroundRole).isValid());
}

void tst_TModeloPagina::quantidadesAlemDe32Bits()
{
    // A typo of 1,500,000,000 pairs on two soles of an overdue program: every sum passes 2^31 and must
    // keep every digit on screen and in the export, never wrap or vanish.
    TSetor s;
    s.SETOR = QStringLiteral("01");
    s.DESC_SETOR = QStringLiteral("CORTE");
    s.CDS_SOLADOS = { TSolado { QStringLiteral("EVA") }, TSolado { QStringLiteral("PVC") } };
    // Each 1.5e9 still fits in a signed 32-bit integer, whose limit is 2,147,483,647, but their
    // sum of 3e9 doesn't. The extra 40 leaves a small difference, 3,000,000,040 - 3,000,000,000,
    // that shows up any lost digit.
    s.CDS_DETALHES = { detalhe(-1, QStringLiteral("1001"), QStringLiteral("EVA"), 1.5e9, 3e9 + 40),
        detalhe(-1, QStringLiteral("1001"), QStringLiteral("PVC"), 1.5e9, 3e9 + 40) };
    // A named builder outlives `pagina`, which therefore stays valid even if MontarSetor returns a
    // reference into it.
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(s, referencia());
    QCOMPARE(pagina.Linhas.size(), size_t(2));
    // Finds the program's row by its kind instead of assuming the order. With exactly two rows, as
    // just checked, the other index is 1 - programa.
    const int programa = pagina.Linhas[0].linhaTotal() ? 1 : 0;
    const int total = 1 - programa;
    QCOMPARE(TModeloPagina::Texto(pagina, programa, 2), QStringLiteral("3.000.000.040"));
    QCOMPARE(TModeloPagina::Texto(pagina, programa, 3), QStringLiteral("3.000.000.000"));
    QCOMPARE(TModeloPagina::Texto(pagina, programa, 4), QStringLiteral("40"));
    QCOMPARE(TModeloPagina::Texto(pagina, programa, 5), QStringLiteral("1.500.000.000"));
    QCOMPARE(TModeloPagina::Texto(pagina, total, 3), QStringLiteral("3.000.000.000"));
    QCOMPARE(pagina.Linhas[size_t(programa)].Tipo, TTipoLinha::Atrasada);
    const QString csv = QString::fromUtf8(TExportacaoPagina::ConteudoCsv(pagina));
    // The match starts at the separator after the date and runs over PROG, the three totals and
    // both soles, so the export must use the same grouped texts as the grid.
    QVERIFY2(csv.contains(QStringLiteral(";1001;3.000.000.040;3.000.000.000;40;1.500.000.000;1.500.000.000")),
        qPrintable(csv));
}

// Runs with a QCoreApplication and no window system, so tests added here can't use fonts, pixmaps
// or widgets.
QTEST_GUILESS_MAIN(tst_TModeloPagina)
#include "tst_TModeloPagina.moc"
