/*
 * Checks how a sector's detail rows become a page of rows by date and program, with one pending
 * column per sole. Tests make a sector with the setor() and detalhe() helpers, pass it to
 * MontarSetor with the reference date, and compare the resulting rows, titles and totals. They
 * also look at the builder's state after the call: the accumulator of overdue pairs behind the
 * TOTAL row, and the sole-to-column lookup. Dates are day offsets from a Monday reference date,
 * negative ones being overdue. The last tests carry the page on into the summary and the display
 * formatting.
 */
#include "ParesDeTeste.h"
#include "SetorDeTeste.h"
#include "core/TErro.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TModeloPagina.h"
#include "pages/TResumoFabrica.h"

#include <QTest>

using namespace SetorDeTeste;

using TDetalhes = std::vector<TDetalhe>;
// Lets a whole list of detail rows travel as one column of a data table, since QTest stores table
// values by meta type. The macro has to stay at global scope, outside the anonymous namespace
// below.
Q_DECLARE_METATYPE(TDetalhes)

namespace {
/// A cell as text, so that a failing comparison shows both sides.
QString celula(const std::optional<TPares>& valor)
{
    // An empty cell gets its own marker, so a blank expected by a test cannot be confused with a
    // cell that holds zero.
    return valor ? valor->texto() : QStringLiteral("(vazio)");
}

// Null means either no TOTAL row or more than one; contarTotais tells the two apart. The pointer
// refers into the page's own row vector, so it must not be used once that page is gone or rebuilt.
const TLinhaPagina* linhaTotal(const TPaginaSetor& pagina)
{
    const TLinhaPagina* encontrada = nullptr;
    for (const TLinhaPagina& linha : pagina.Linhas) {
        if (linha.linhaTotal()) {
            if (encontrada)
                return nullptr; // never more than one
            encontrada = &linha;
        }
    }
    return encontrada;
}

// Cast to int because QCOMPARE needs both sides to have the same type; the size() comparisons
// below are cast for the same reason.
int contarTotais(const TPaginaSetor& pagina)
{
    return int(std::count_if(
        pagina.Linhas.begin(), pagina.Linhas.end(), [](const TLinhaPagina& l) { return l.linhaTotal(); }));
}
} // namespace

// QTest runs the private slots in the order they are declared. Each test makes its own builder, so
// no result depends on that order.
class tst_TConstrutorPagina : public QObject
{
    Q_OBJECT

private slots:
    void umProgramaUmaDataDoisSolados();
    void partesDeParesSomadasExatamente();
    // QTest pairs a slot with its _data namesake: the _data slot fills a table, and the test then
    // runs once per table row.
    void totaisDoProgramaContadosUmaVez_data();
    void totaisDoProgramaContadosUmaVez();
    void atrasoComparadoComADataDeReferencia_data();
    void atrasoComparadoComADataDeReferencia();
    void linhaTotalSomaOsAtrasadosPorSolado();
    void linhasSemPendenciaNaoChegamAoAcumulador_data();
    void linhasSemPendenciaNaoChegamAoAcumulador();
    void soladoSemLinhasContadasFicaEmBranco();
    void setorSemPendenciasTemCabecalhoETitulosSemLinhas();
    void colunasSeguemAListaDeSolados();
    void maisDe35SoladosNaoPerdemQuantidades();
    void ordemDataProgTextual();
    void novaMontagemSubstituiAPagina();
    void soladoForaDaListaFalha();
    void codigosParecidosFicamSeparados();
};

// The plain case: two detail rows with the same date and program merge into one page row. Pending
// is 120 + 80 = 200 and produced is 900 - 200 = 700. The 900 stands on both detail rows but is the
// program's total, so it must not add up to 1800.
void tst_TConstrutorPagina::umProgramaUmaDataDoisSolados()
{
    const TSetor s
        = setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA"), QStringLiteral("PVC") },
            { detalhe(2, QStringLiteral("P1"), QStringLiteral("EVA"), 120, 900),
                detalhe(2, QStringLiteral("P1"), QStringLiteral("PVC"), 80, 900) });
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(s, referencia());

    QCOMPARE(pagina.Cabecalho, QStringLiteral("SETOR: 01-CORTE"));
    QCOMPARE(pagina.TitulosSolados, QStringList({ QStringLiteral("EVA"), QStringLiteral("PVC") }));
    QCOMPARE(pagina.DataReferencia, referencia());
    QCOMPARE(int(pagina.Linhas.size()), 1);
    const TLinhaPagina& linha = pagina.Linhas.front();
    QCOMPARE(linha.DATA, dia(2));
    QCOMPARE(linha.PROG, QStringLiteral("P1"));
    QCOMPARE(int(linha.PEND.size()), 2);
    // PEND is indexed by the sole's position in the sector's list, while the column names count
    // from 1: index 0 is PEND1.
    QCOMPARE(celula(linha.PEND[0]), QStringLiteral("120"));
    QCOMPARE(celula(linha.PEND[1]), QStringLiteral("80"));
    QCOMPARE(celula(linha.TOTAL_PEND), QStringLiteral("200"));
    QCOMPARE(celula(linha.TOTAL_PROG), QStringLiteral("900"));
    QCOMPARE(celula(linha.TOTAL_PROD), QStringLiteral("700"));
    QCOMPARE(construtor.ColunaDoSolado(QStringLiteral("EVA")), QStringLiteral("PEND1"));
    QCOMPARE(construtor.ColunaDoSolado(QStringLiteral("PVC")), QStringLiteral("PEND2"));
    // The lookup is case sensitive, and an unknown sole gives an empty name instead of an error.
    QCOMPARE(construtor.ColunaDoSolado(QStringLiteral("eva")), QString());
}

// A program's totals belong on its earliest page row only; repeating them on later dates would
// count them twice. linhaDosTotais is the index of that row, and linhas counts the page's rows
// including a TOTAL row.
void tst_TConstrutorPagina::totaisDoProgramaContadosUmaVez_data()
{
    QTest::addColumn<TDetalhes>("detalhes");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("linhaDosTotais");
    QTest::addColumn<QString>("totalProg");
    QTest::addColumn<QString>("totalPend");
    QTest::addColumn<QString>("totalProd");

    const QString p1 = QStringLiteral("P1");
    const QString eva = QStringLiteral("EVA");
    const QString pvc = QStringLiteral("PVC");
    // Pending 100 + 50 = 150, produced 1000 - 150 = 850.
    QTest::newRow("two soles on one date")
        << TDetalhes { detalhe(1, p1, eva, 100, 1000), detalhe(1, p1, pvc, 50, 1000) } << 1 << 0 << "1000"
        << "150"
        << "850";
    // The first row carries the pending pairs of both dates, 100 + 30 = 130, not just its own 100.
    QTest::newRow("two dates, totals on the earlier row")
        << TDetalhes { detalhe(1, p1, eva, 100, 1000), detalhe(4, p1, eva, 30, 1000) } << 2 << 0 << "1000"
        << "130"
        << "870";
    // Overdue and future rows count together: 10 + 20 + 5 = 35 pending and 600 - 35 = 565
    // produced. P1 sorts before TOTAL on the overdue date, so the program's row is still index 0.
    QTest::newRow("an earlier overdue date takes the totals")
        << TDetalhes { detalhe(-2, p1, pvc, 10, 600), detalhe(3, p1, eva, 20, 600), detalhe(3, p1, pvc, 5, 600) }
        << 3 /* with the TOTAL row */ << 0 << "600"
        << "35"
        << "565";
    // Day 1 has only a zero, so it makes no page row and cannot hold the totals; they go to day 2,
    // the first date with something pending.
    QTest::newRow("zero-pending rows add nothing")
        << TDetalhes { detalhe(1, p1, eva, 0, 400), detalhe(2, p1, eva, 25, 400), detalhe(2, p1, pvc, 0, 400) } << 1
        << 0 << "400"
        << "25"
        << "375";
    // A correction row (a return booked as negative pairs) fills no cell but still counts in the
    // program's pending pairs.
    QTest::newRow("correction row counts in TOT. PEND")
        << TDetalhes { detalhe(1, p1, eva, 10, 100), detalhe(1, p1, pvc, -3, 100) } << 1 << 0 << "100"
        << "7"
        << "93";
}

void tst_TConstrutorPagina::totaisDoProgramaContadosUmaVez()
{
    QFETCH(TDetalhes, detalhes);
    QFETCH(int, linhas);
    QFETCH(int, linhaDosTotais);
    QFETCH(QString, totalProg);
    QFETCH(QString, totalPend);
    QFETCH(QString, totalProd);

    const TSetor s = setor(
        QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA"), QStringLiteral("PVC") }, detalhes);
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(s, referencia());

    QCOMPARE(int(pagina.Linhas.size()), linhas);
    for (int i = 0; i < linhas; ++i) {
        const TLinhaPagina& linha = pagina.Linhas[size_t(i)];
        if (i == linhaDosTotais) {
            // Makes sure the totals sit on the program's row and not on a TOTAL row that slid into
            // this index.
            QCOMPARE(linha.PROG, QStringLiteral("P1"));
            QCOMPARE(celula(linha.TOTAL_PROG), totalProg);
            QCOMPARE(celula(linha.TOTAL_PEND), totalPend);
            QCOMPARE(celula(linha.TOTAL_PROD), totalProd);
        } else if (!linha.linhaTotal()) {
            // Later rows of the program must be blank, not zero. The TOTAL row is left out of this
            // check because it has a pending total of its own.
            QCOMPARE(celula(linha.TOTAL_PROG), QStringLiteral("(vazio)"));
            QCOMPARE(celula(linha.TOTAL_PEND), QStringLiteral("(vazio)"));
            QCOMPARE(celula(linha.TOTAL_PROD), QStringLiteral("(vazio)"));
        }
    }
}

// Overdue means strictly before the reference date: offset 0 is not late, -1 is. The distance
// makes no difference, so the Friday at -3 is as late as the Sunday at -1.
void tst_TConstrutorPagina::atrasoComparadoComADataDeReferencia_data()
{
    QTest::addColumn<int>("deslocamento");
    QTest::addColumn<bool>("atrasada");

    QTest::newRow("on the base date") << 0 << false;
    QTest::newRow("the day before") << -1 << true;
    QTest::newRow("the Friday before (base date is a Monday)") << -3 << true;
    QTest::newRow("the day after") << 1 << false;
}

void tst_TConstrutorPagina::atrasoComparadoComADataDeReferencia()
{
    QFETCH(int, deslocamento);
    QFETCH(bool, atrasada);

    const TSetor s = setor(QStringLiteral("05"), QStringLiteral("MONTAGEM"), { QStringLiteral("EVA") },
        { detalhe(deslocamento, QStringLiteral("P7"), QStringLiteral("EVA"), 40, 40) });
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(s, referencia());

    QCOMPARE(contarTotais(pagina), atrasada ? 1 : 0);
    // The accumulator and the TOTAL row go together: one is empty exactly when the other is
    // absent.
    QCOMPARE(construtor.cdsPendAtrasados().vazio(), !atrasada);
    if (atrasada) {
        // The accumulator is keyed by column name, with the row's sum under TOTAL_PEND beside the
        // sole columns.
        QCOMPARE(construtor.cdsPendAtrasados().linhas().at(QStringLiteral("PEND1")), TPares(40));
        QCOMPARE(construtor.cdsPendAtrasados().linhas().at(QStringLiteral("TOTAL_PEND")), TPares(40));
    }
}

// Overdue pairs are summed per sole over several dates and programs: EVA 10 + 3 = 13, PVC 7 + 1 +
// 2 = 10, together 23. The 500 pairs due on the reference date itself must stay out.
void tst_TConstrutorPagina::linhaTotalSomaOsAtrasadosPorSolado()
{
    const QStringList solados { QStringLiteral("BORRACHA"), QStringLiteral("EVA"), QStringLiteral("PVC") };
    const TSetor s = setor(QStringLiteral("01"), QStringLiteral("CORTE"), solados,
        { detalhe(-5, QStringLiteral("A1"), QStringLiteral("EVA"), 10, 100),
            detalhe(-5, QStringLiteral("A1"), QStringLiteral("PVC"), 7, 100),
            detalhe(-2, QStringLiteral("B2"), QStringLiteral("EVA"), 3, 50),
            detalhe(-1, QStringLiteral("AA"), QStringLiteral("PVC"), 1, 20),
            detalhe(-1, QStringLiteral("ZZ"), QStringLiteral("PVC"), 2, 20),
            detalhe(0, QStringLiteral("C3"), QStringLiteral("BORRACHA"), 500, 500) });
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(s, referencia());

    const TLinhaPagina* total = linhaTotal(pagina);
    // Ends the test here when the pointer is null, before the lines below dereference it.
    QVERIFY2(total, "exactly one TOTAL row");
    QCOMPARE(total->DATA, dia(-1)); // Sunday: the calendar day before a Monday
    QCOMPARE(celula(total->PEND[0]), QStringLiteral("(vazio)")); // today's BORRACHA is not overdue
    QCOMPARE(celula(total->PEND[1]), QStringLiteral("13"));
    QCOMPARE(celula(total->PEND[2]), QStringLiteral("10"));
    QCOMPARE(celula(total->TOTAL_PEND), QStringLiteral("23"));
    // The total kept by the accumulator must equal the sum of the row's own sole cells, 13 + 10.
    QCOMPARE(total->TOTAL_PEND.value(), total->pendentesProprios());
    // Programmed and produced pairs belong to a single program, so the TOTAL row leaves both
    // blank.
    QCOMPARE(celula(total->TOTAL_PROG), QStringLiteral("(vazio)"));
    QCOMPARE(celula(total->TOTAL_PROD), QStringLiteral("(vazio)"));

    // DATA;PROG order, the TOTAL row sorting by its text among the rows of the day before.
    QStringList ordem;
    // Rows sort by real date, not by the day number printed here: the 29th of the previous month
    // comes before the 1st. Within the 2nd, TOTAL falls between AA and ZZ.
    for (const TLinhaPagina& linha : pagina.Linhas)
        ordem.append(linha.DATA.data().toString(QStringLiteral("dd")) + QLatin1Char(' ') + linha.PROG);
    QCOMPARE(ordem,
        QStringList({ QStringLiteral("29 A1"), QStringLiteral("01 B2"), QStringLiteral("02 AA"),
            QStringLiteral("02 TOTAL"), QStringLiteral("02 ZZ"), QStringLiteral("03 C3") }));
}

// Only overdue rows with positive pending pairs may reach the accumulator. When temTotal is false
// the expected texts are not compared, hence the empty strings.
void tst_TConstrutorPagina::linhasSemPendenciaNaoChegamAoAcumulador_data()
{
    QTest::addColumn<TDetalhes>("detalhes");
    QTest::addColumn<bool>("temTotal");
    QTest::addColumn<QString>("totalEva");
    QTest::addColumn<QString>("totalPvc");

    const QString p = QStringLiteral("P1");
    const QString q = QStringLiteral("P2");
    const QString eva = QStringLiteral("EVA");
    const QString pvc = QStringLiteral("PVC");
    QTest::newRow("overdue zero after a counted future row")
        << TDetalhes { detalhe(-3, q, pvc, 0, 10), detalhe(2, p, eva, 5, 10) } << false << ""
        << "";
    // EVA's 8 is the only amount that counts. The -4 must not lower the TOTAL row to 4, although a
    // negative row does lower its program's own pending total in the table further up.
    QTest::newRow("overdue zero and negative after a counted overdue row of another sole")
        << TDetalhes { detalhe(-3, p, eva, 8, 10), detalhe(-3, p, pvc, 0, 10), detalhe(-2, q, pvc, -4, 10) } << true
        << "8"
        << "(vazio)";
    QTest::newRow("only zero rows overdue")
        << TDetalhes { detalhe(-3, p, eva, 0, 10), detalhe(-3, p, pvc, 0, 10) } << false << ""
        << "";
}

void tst_TConstrutorPagina::linhasSemPendenciaNaoChegamAoAcumulador()
{
    QFETCH(TDetalhes, detalhes);
    QFETCH(bool, temTotal);
    QFETCH(QString, totalEva);
    QFETCH(QString, totalPvc);

    const TSetor s = setor(
        QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA"), QStringLiteral("PVC") }, detalhes);
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(s, referencia());

    const TLinhaPagina* total = linhaTotal(pagina);
    QCOMPARE(total != nullptr, temTotal);
    QCOMPARE(construtor.cdsPendAtrasados().vazio(), !temTotal);
    if (temTotal) {
        QCOMPARE(celula(total->PEND[0]), totalEva);
        QCOMPARE(celula(total->PEND[1]), totalPvc);
        // With PVC blank, the row's total has to equal the EVA cell alone.
        QCOMPARE(celula(total->TOTAL_PEND), totalEva);
        // A sole with nothing counted has no entry in the accumulator at all; an entry holding
        // zero would show as a value instead of a blank.
        QVERIFY(!construtor.cdsPendAtrasados().linhas().contains(QStringLiteral("PEND2")));
    }
}

// A sole whose detail rows are all zero keeps its title and its column, so the soles after it do
// not shift left. PU stays at index 1, blank in every row.
void tst_TConstrutorPagina::soladoSemLinhasContadasFicaEmBranco()
{
    const TSetor s = setor(QStringLiteral("01"), QStringLiteral("CORTE"),
        { QStringLiteral("EVA"), QStringLiteral("PU"), QStringLiteral("PVC") },
        { detalhe(-1, QStringLiteral("P1"), QStringLiteral("EVA"), 4, 9),
            detalhe(1, QStringLiteral("P1"), QStringLiteral("PU"), 0, 9),
            detalhe(1, QStringLiteral("P2"), QStringLiteral("PVC"), 6, 9) });
    // The builder is a temporary here, so the page is copied to outlive it.
    const TPaginaSetor pagina = TConstrutorPagina().MontarSetor(s, referencia());

    QCOMPARE(pagina.TitulosSolados.at(1), QStringLiteral("PU"));
    // P1 and the TOTAL row on the overdue day, then P2 on day 1; the zero row for PU adds none.
    QCOMPARE(int(pagina.Linhas.size()), 3);
    for (const TLinhaPagina& linha : pagina.Linhas) {
        QCOMPARE(int(linha.PEND.size()), 3);
        QCOMPARE(celula(linha.PEND[1]), QStringLiteral("(vazio)"));
    }
}

// The header and titles come from the sector and its sole list, not from the detail rows, so a
// sector with nothing pending still gets them above an empty page.
void tst_TConstrutorPagina::setorSemPendenciasTemCabecalhoETitulosSemLinhas()
{
    const TSetor s
        = setor(QStringLiteral("09"), QStringLiteral("EXPEDIÇÃO"), { QStringLiteral("EVA"), QStringLiteral("PVC") },
            { detalhe(-4, QStringLiteral("P1"), QStringLiteral("EVA"), 0, 50),
                detalhe(3, QStringLiteral("P2"), QStringLiteral("PVC"), 0, 70) });
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(s, referencia());

    QCOMPARE(pagina.Cabecalho, QStringLiteral("SETOR: 09-EXPEDIÇÃO"));
    QCOMPARE(pagina.TitulosSolados, QStringList({ QStringLiteral("EVA"), QStringLiteral("PVC") }));
    QVERIFY(pagina.Linhas.empty());
    QVERIFY(construtor.cdsPendAtrasados().vazio());
}

// A column is a position in the current sole list, not a fixed place for a sole. Anything that
// remembers a column number between two builds could read another sole's pairs.
void tst_TConstrutorPagina::colunasSeguemAListaDeSolados()
{
    const TDetalhe pvc = detalhe(1, QStringLiteral("P1"), QStringLiteral("PVC"), 11, 30);
    const TDetalhe tr = detalhe(1, QStringLiteral("P1"), QStringLiteral("TR"), 19, 30);
    TConstrutorPagina construtor;

    const TPaginaSetor antes = construtor.MontarSetor(setor(QStringLiteral("01"), QStringLiteral("CORTE"),
                                                          { QStringLiteral("PVC"), QStringLiteral("TR") }, { pvc, tr }),
        referencia());
    QCOMPARE(antes.TitulosSolados, QStringList({ QStringLiteral("PVC"), QStringLiteral("TR") }));
    QCOMPARE(celula(antes.Linhas.at(0).PEND.at(0)), QStringLiteral("11"));
    QCOMPARE(celula(antes.Linhas.at(0).PEND.at(1)), QStringLiteral("19"));

    // The next snapshot brings a sole that sorts first: every later sole moves one column right.
    const TDetalhe eva = detalhe(1, QStringLiteral("P1"), QStringLiteral("EVA"), 3, 30);
    const TPaginaSetor depois = construtor.MontarSetor(
        setor(QStringLiteral("01"), QStringLiteral("CORTE"),
            { QStringLiteral("EVA"), QStringLiteral("PVC"), QStringLiteral("TR") }, { eva, pvc, tr }),
        referencia());
    QCOMPARE(
        depois.TitulosSolados, QStringList({ QStringLiteral("EVA"), QStringLiteral("PVC"), QStringLiteral("TR") }));
    QCOMPARE(celula(depois.Linhas.at(0).PEND.at(0)), QStringLiteral("3"));
    QCOMPARE(celula(depois.Linhas.at(0).PEND.at(1)), QStringLiteral("11"));
    QCOMPARE(celula(depois.Linhas.at(0).PEND.at(2)), QStringLiteral("19"));
    // TR was in the second column of the first page; the lookup has to follow the latest build.
    QCOMPARE(construtor.ColunaDoSolado(QStringLiteral("TR")), QStringLiteral("PEND3"));
}

// The number of sole columns follows the list, with no ceiling at 35. Sole n has n * 10 pairs, so
// a lost or swapped column changes a value; the sum is 10 * (1 + ... + 40) = 8200.
void tst_TConstrutorPagina::maisDe35SoladosNaoPerdemQuantidades()
{
    QStringList solados;
    TDetalhes detalhes;
    TPares soma;
    for (int n = 1; n <= 40; ++n) {
        // Padded to two digits so that text order matches number order: S02 comes before S10.
        const QString nome = QStringLiteral("S%1").arg(n, 2, 10, QLatin1Char('0'));
        solados.append(nome);
        detalhes.push_back(detalhe(-1, QStringLiteral("P1"), nome, n * 10, 10000));
        soma += n * 10;
    }
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(
        setor(QStringLiteral("02"), QStringLiteral("PESPONTO"), solados, detalhes), referencia());

    QCOMPARE(pagina.TitulosSolados, solados);
    QCOMPARE(construtor.ColunaDoSolado(QStringLiteral("S40")), QStringLiteral("PEND40"));
    QCOMPARE(int(pagina.Linhas.size()), 2);
    const TLinhaPagina* total = linhaTotal(pagina);
    QVERIFY(total);
    for (const TLinhaPagina& linha : pagina.Linhas) {
        QCOMPARE(int(linha.PEND.size()), 40);
        // Index 35 is the 36th sole, the first one past 35; index 39 is the last.
        QCOMPARE(celula(linha.PEND[35]), QStringLiteral("360"));
        QCOMPARE(celula(linha.PEND[39]), QStringLiteral("400"));
        QCOMPARE(linha.pendentesProprios(), soma);
    }
    QCOMPARE(total->TOTAL_PEND.value(), soma);
    // Picks the program's row whichever of the two comes first, so this test does not rely on the
    // sort order.
    const TLinhaPagina& programa = pagina.Linhas.front().linhaTotal() ? pagina.Linhas.back() : pagina.Linhas.front();
    QCOMPARE(programa.TOTAL_PEND.value(), soma);
    // 10000 - 8200 = 1800 pairs produced.
    QCOMPARE(programa.TOTAL_PROD.value(), TPares(10000) - soma);
}

// Date first, then program as plain text: 10 comes before 9 because the character 1 precedes 9,
// and B1 before a1 because capitals precede small letters. The input is deliberately out of order.
void tst_TConstrutorPagina::ordemDataProgTextual()
{
    const QString eva = QStringLiteral("EVA");
    const TSetor s = setor(QStringLiteral("01"), QStringLiteral("CORTE"), { eva },
        { detalhe(2, QStringLiteral("9"), eva, 1, 1), detalhe(2, QStringLiteral("10"), eva, 1, 1),
            detalhe(2, QStringLiteral("a1"), eva, 1, 1), detalhe(2, QStringLiteral("B1"), eva, 1, 1),
            detalhe(1, QStringLiteral("Z"), eva, 1, 1) });
    const TPaginaSetor pagina = TConstrutorPagina().MontarSetor(s, referencia());

    QStringList progs;
    for (const TLinhaPagina& linha : pagina.Linhas)
        progs.append(linha.PROG);
    QCOMPARE(progs,
        QStringList({ QStringLiteral("Z"), QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("B1"),
            QStringLiteral("a1") }));
}

// One builder is used for two sectors. The second build must leave nothing of the first: rows,
// titles, overdue sums or sole columns.
void tst_TConstrutorPagina::novaMontagemSubstituiAPagina()
{
    TConstrutorPagina construtor;
    construtor.MontarSetor(
        setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA"), QStringLiteral("PVC") },
            { detalhe(-2, QStringLiteral("P1"), QStringLiteral("EVA"), 5, 5),
                detalhe(3, QStringLiteral("P2"), QStringLiteral("PVC"), 6, 6) }),
        referencia());
    QCOMPARE(contarTotais(construtor.cdsDados()), 1);

    const TPaginaSetor& pagina
        = construtor.MontarSetor(setor(QStringLiteral("02"), QStringLiteral("PESPONTO"), { QStringLiteral("PU") },
                                     { detalhe(4, QStringLiteral("P9"), QStringLiteral("PU"), 2, 2) }),
            referencia());
    QCOMPARE(pagina.Cabecalho, QStringLiteral("SETOR: 02-PESPONTO"));
    QCOMPARE(pagina.TitulosSolados, QStringList({ QStringLiteral("PU") }));
    QCOMPARE(int(pagina.Linhas.size()), 1);
    QCOMPARE(pagina.Linhas.front().PROG, QStringLiteral("P9"));
    QCOMPARE(int(pagina.Linhas.front().PEND.size()), 1);
    // The first sector left 5 overdue pairs in the accumulator; had they stayed, this page would
    // get a TOTAL row without a single overdue program.
    QVERIFY(construtor.cdsPendAtrasados().vazio());
    QCOMPARE(construtor.ColunaDoSolado(QStringLiteral("EVA")), QString());
}

// A detail row whose sole is not in the sector's list has no column to go to. The build throws
// instead of dropping the pairs, which would make the page's totals quietly too small.
void tst_TConstrutorPagina::soladoForaDaListaFalha()
{
    const TSetor s = setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA") },
        { detalhe(1, QStringLiteral("P1"), QStringLiteral("XPTO"), 3, 3) });
    TConstrutorPagina construtor;
    QVERIFY_THROWS_EXCEPTION(TErro, construtor.MontarSetor(s, referencia()));
}

void tst_TConstrutorPagina::codigosParecidosFicamSeparados()
{
    // Codes longer than what the page shows: two programs alike in their first 6 characters stay two rows
    // with their own totals, two soles alike in their first 50 two columns; the header, PROG and the titles
    // show the cut texts.
    const QString descricao = QStringLiteral("D").repeated(50) + QStringLiteral("FIM");
    const QString soladoX = QStringLiteral("S").repeated(50) + QStringLiteral("X");
    const QString soladoY = QStringLiteral("S").repeated(50) + QStringLiteral("Y");
    const TSetor s = setor(QStringLiteral("SETOR12345AB"), descricao, { soladoX, soladoY },
        { detalhe(-1, QStringLiteral("ABCDEFGH"), soladoY, 3, 11),
            detalhe(2, QStringLiteral("ABCDEFGH"), soladoX, 5, 11),
            detalhe(2, QStringLiteral("ABCDEFXY"), soladoY, 7, 13) });
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(s, referencia());

    // The sector code is cut to 10 characters and the description to 50, so AB and FIM disappear.
    QCOMPARE(pagina.CodigoSetor, QStringLiteral("SETOR12345"));
    QCOMPARE(pagina.DescricaoSetor, QStringLiteral("D").repeated(50));
    QCOMPARE(pagina.Cabecalho, QStringLiteral("SETOR: SETOR12345-") + QStringLiteral("D").repeated(50));
    QCOMPARE(
        pagina.TitulosSolados, QStringList({ QStringLiteral("S").repeated(50), QStringLiteral("S").repeated(50) }));
    // Both titles read the same once cut, yet the lookup takes the full code and still finds two
    // columns.
    QCOMPARE(construtor.ColunaDoSolado(soladoX), QStringLiteral("PEND1"));
    QCOMPARE(construtor.ColunaDoSolado(soladoY), QStringLiteral("PEND2"));

    // The overdue row of ABCDEFGH, the TOTAL row of the same day, then both programs of day 2.
    QCOMPARE(int(pagina.Linhas.size()), 4);
    QStringList linhas;
    for (const TLinhaPagina& l : pagina.Linhas)
        linhas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(l.DATA.data().toString(Qt::ISODate), l.PROG, celula(l.PEND[0]), celula(l.PEND[1]),
                          celula(l.TOTAL_PROG), celula(l.TOTAL_PEND), celula(l.TOTAL_PROD));
    // ABCDEFGH has 3 + 5 = 8 pending of 11, so 3 produced, all on its overdue row; its day 2 row
    // has blank totals. ABCDEFXY keeps its own 13 - 7 = 6. Grouping by the cut text would have
    // merged the two day 2 rows.
    QCOMPARE(linhas,
        QStringList({ QStringLiteral("2025-02-02|ABCDEF|(vazio)|3|11|8|3"),
            QStringLiteral("2025-02-02|TOTAL|(vazio)|3|(vazio)|3|(vazio)"),
            QStringLiteral("2025-02-05|ABCDEF|5|(vazio)|(vazio)|(vazio)|(vazio)"),
            QStringLiteral("2025-02-05|ABCDEF|(vazio)|7|13|7|6") }));
    // PROG holds the cut text and Programa the full code, so only Programa tells these two rows
    // apart.
    QCOMPARE(pagina.Linhas[2].Programa, QStringLiteral("ABCDEFGH"));
    QCOMPARE(pagina.Linhas[3].Programa, QStringLiteral("ABCDEFXY"));

    // The summary from the detail rows agrees with the page's: 3 overdue, 12 later.
    const TLinhaResumo daPagina = TResumoFabrica::DaPagina(pagina);
    const TLinhaResumo doSetor = TResumoFabrica::DoSetor(s, referencia());
    // The TOTAL row repeats the overdue pairs of the program rows; a summary adding both would
    // give 6 instead of 3.
    QCOMPARE(daPagina.Atrasados, TPares(3));
    QCOMPARE(daPagina.Depois, TPares(12));
    QCOMPARE(doSetor.Atrasados, daPagina.Atrasados);
    QCOMPARE(doSetor.Hoje, daPagina.Hoje);
    QCOMPARE(doSetor.Depois, daPagina.Depois);
    QCOMPARE(doSetor.Setor, daPagina.Setor);
    QCOMPARE(doSetor.Setor, QStringLiteral("SETOR12345-") + QStringLiteral("D").repeated(50));
}

void tst_TConstrutorPagina::partesDeParesSomadasExatamente()
{
    using ParesDeTeste::pares;
    // Three overdue programs of 0.15, 1.15 and 0.2 pairs on one sole: the TOTAL row holds 1.5 and shows 2
    // (as doubles, 0.15 + 1.15 + 0.2 is 1.4999999999999998 and showed 1). P4's program totals 65.005 with
    // 62.505 pending: 2.5 produced, shown 3 (as doubles 2.4999999999999929, shown 2).
    const TSetor s = setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA") },
        { detalhe(-1, QStringLiteral("P1"), QStringLiteral("EVA"), pares("0.15"), pares("0.15")),
            detalhe(-1, QStringLiteral("P2"), QStringLiteral("EVA"), pares("1.15"), pares("1.15")),
            detalhe(-1, QStringLiteral("P3"), QStringLiteral("EVA"), pares("0.2"), pares("0.2")),
            detalhe(0, QStringLiteral("P4"), QStringLiteral("EVA"), pares("62.505"), pares("65.005")) });
    TConstrutorPagina construtor;
    const TPaginaSetor& pagina = construtor.MontarSetor(s, referencia());
    const TLinhaPagina* total = linhaTotal(pagina);
    QVERIFY(total);
    // The cell keeps the exact sum; rounding to whole pairs happens only when the text for display
    // is made.
    QCOMPARE(celula(total->PEND[0]), QStringLiteral("1.5"));
    QCOMPARE(TModeloPagina::TextoSolado(*total, 0), QStringLiteral("2"));
    QCOMPARE(TModeloPagina::FormatarAgrupado(*total->TOTAL_PEND), QStringLiteral("2"));
    const TLinhaPagina& p4 = pagina.Linhas.back();
    QCOMPARE(p4.PROG, QStringLiteral("P4"));
    QCOMPARE(celula(p4.TOTAL_PROD), QStringLiteral("2.5"));
    // Each figure is rounded from its own exact value, halves upwards, so the displayed ones need
    // not add up: 65 - 63 would be 2, but the exact 2.5 shows as 3.
    QCOMPARE(TModeloPagina::FormatarAgrupado(*p4.TOTAL_PROG), QStringLiteral("65"));
    QCOMPARE(TModeloPagina::FormatarAgrupado(*p4.TOTAL_PEND), QStringLiteral("63"));
    QCOMPARE(TModeloPagina::FormatarAgrupado(*p4.TOTAL_PROD), QStringLiteral("3"));
    // The summary, from the page and from the sector, agrees: 1.5 overdue, 62.505 today.
    for (const TLinhaResumo& r : { TResumoFabrica::DaPagina(pagina), TResumoFabrica::DoSetor(s, referencia()) }) {
        QCOMPARE(r.Atrasados, pares("1.5"));
        QCOMPARE(TModeloPagina::FormatarAgrupado(r.Atrasados), QStringLiteral("2"));
        // The total is summed first and rounded after: 1.5 + 62.505 = 64.005 shows as 64, while
        // adding the rounded parts 2 and 63 would give 65.
        QCOMPARE(TModeloPagina::FormatarAgrupado(r.total()), QStringLiteral("64"));
    }
}

// Supplies a main without a GUI application, so these tests need no display. The moc output is
// included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(tst_TConstrutorPagina)
#include "tst_TConstrutorPagina.moc"
