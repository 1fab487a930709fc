/*
 * Checks the reference calculator, CalcularPaginas, and its two helpers, MoverDiasUteis and
 * ItensDaLista, against answers fixed by hand. The page tests build a small Firebird database from
 * the script in fabrica(), run the calculation under one configuration and compare the pages as
 * lines of text. Dates in that text are written from the server date in the result, so expected
 * and actual rows move together from day to day. The helper tests need no database and run from
 * tables of input and answer.
 */
#include "TBancoDeTeste.h"
#include "TReferenciaPaginas.h"

#include <QtTest>

using namespace Referencia;

/// The reference itself against pages worked out by hand from the rules, and its own business days
/// and list items.
class tst_Referencia : public QObject
{
    Q_OBJECT

    /// Dated around the server's date T; every planned date but T-10 lies in a window of 2 business
    /// days each way, whatever the weekday. Order 1 is ordinary, order 2 a sample (AM), order 3 has a
    /// blank type, which the list "AM," makes a sample type too.
    static QString fabrica()
    {
        // Six items feed the pages. PG1 holds 10, -3 and the sample's 5; PG2 holds 4 and the
        // blank-type order's 6; the blank program holds 7. Changing a quantity, a type or a
        // planned date here changes the totals written out in both page tests.
        return QStringLiteral(R"(
INSERT INTO SETOR VALUES ('01', 'CORTE');
INSERT INTO SETOR VALUES ('02', 'COSTURA MÃO');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM,');
INSERT INTO MPRIMA VALUES ('M1', 'Eva', 'EVA', 'SOL', 'SB1');
INSERT INTO MPRIMA VALUES ('M2', 'Pvc', 'PVC', 'SOL', 'SB1');
INSERT INTO MPRIMA VALUES ('M3', 'Couro', 'COURO', 'COU', NULL);
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'M1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P2', 'M2', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P3', 'M3', 1);
INSERT INTO PEDVENDA VALUES (1, 'NO', CURRENT_DATE, 'Cliente');
INSERT INTO PEDVENDA VALUES (2, 'AM', CURRENT_DATE, 'Amostra');
INSERT INTO PEDVENDA VALUES (3, '', CURRENT_DATE, 'Sem tipo');
INSERT INTO ITENSPV VALUES (1, 1, 'PG1', 'F1', 'P1', 'A');
INSERT INTO ITENSPV VALUES (1, 2, 'PG1', 'F2', 'P2', 'A');
INSERT INTO ITENSPV VALUES (1, 3, 'PG2', 'F3', 'P3', 'A');
INSERT INTO ITENSPV VALUES (2, 1, 'PG1', 'F4', 'P1', 'A');
INSERT INTO ITENSPV VALUES (3, 1, 'PG2', 'F5', 'P1', 'A');
INSERT INTO ITENSPV VALUES (1, 4, '', 'F6', 'P2', 'A');
INSERT INTO ITENSPVGRADE VALUES (1, 1, 34, 10);
INSERT INTO ITENSPVGRADE VALUES (1, 2, 34, -3);
INSERT INTO ITENSPVGRADE VALUES (1, 3, 34, 4);
INSERT INTO ITENSPVGRADE VALUES (2, 1, 34, 5);
INSERT INTO ITENSPVGRADE VALUES (3, 1, 34, 6);
INSERT INTO ITENSPVGRADE VALUES (1, 4, 34, 7);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', DATEADD(-1 DAY TO CURRENT_DATE));
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG2', '01', CURRENT_DATE);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('', '01', DATEADD(1 DAY TO CURRENT_DATE));
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '02', DATEADD(1 DAY TO CURRENT_DATE));
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG2', '02', DATEADD(-10 DAY TO CURRENT_DATE));
)");
    }

    // Counts from the server's date in the result, not the test machine's clock: with the server
    // on 16/12/2026, an offset of -1 gives "15/12/2026".
    static QString dia(const TResultadoEsperado& r, int deslocamento)
    {
        return r.dataServidor.addDays(deslocamento).toString(QStringLiteral("dd/MM/yyyy"));
    }

    // Joins the lines of the pages in page order into one list, so a comparison also catches a
    // missing page, an extra row or a changed order.
    static QStringList paginas(const TResultadoEsperado& r)
    {
        QStringList linhas;
        for (const TPaginaEsperada& p : r.paginas)
            linhas << LinhasDaPagina(p);
        return linhas;
    }

private slots:
    // TOT. PROD. is TOT. MAPA less TOT. PEND: 12 - 7 = 5 for PG1 and 10 - 4 = 6 for PG2. The TOTAL
    // row expects 10 pending, the sum of its cells, where the PG1 row above it has 7, because the
    // -3 has no cell. N/A takes the 4 pairs of P3, whose only material is outside group SOL. Only
    // the day already past gets a TOTAL row.
    void paginasCalculadasAMao()
    {
        // Declared before the connection, so it is destroyed after it.
        TBancoDeTeste banco(fabrica());
        auto db = banco.abrir();
        TConfiguracao c;
        c.grupoMPrima = QStringLiteral("SOL");
        // The furthest that 2 business days reach back is 4 calendar days (Monday to Thursday), so
        // T-10 falls outside whatever the weekday.
        c.diasAntes = 2;
        c.diasApos = 2;
        const TResultadoEsperado r = CalcularPaginas(*db, c);
        // An error comes back as text in the result; checking it first shows the cause instead of
        // a long difference between lists of lines.
        QCOMPARE(r.erro, QString());
        QCOMPARE(r.dataServidor, QDate::currentDate());
        // 01: PG1 has EVA +10 and PVC -3 (a correction row: no cell, but it counts in TOT. PEND), its total
        // counts the sample order too (10 - 3 + 5 = 12); PG2's total counts the blank-type order (4 + 6);
        // the blank program has its own total. The TOTAL row sorts after PG1 on the day before.
        // 02: PG2 on T-10 lies outside the window.
        QCOMPARE(paginas(r),
            QStringList({
                "SETOR: 01-CORTE",
                "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | EVA | N/A | PVC",
                "linha [branco sobre vermelho] " + dia(r, -1) + " | PG1 | 12 | 7 | 5 | 10 |  | ",
                "TOTAL [branco sobre azul] " + dia(r, -1) + " | TOTAL |  | 10 |  | 10 |  | ",
                "linha [vermelho sobre amarelo] " + dia(r, 0) + " | PG2 | 10 | 4 | 6 |  | 4 | ",
                "linha [vermelho sobre o fundo] " + dia(r, 1) + " |  | 7 | 7 | 0 |  |  | 7",
                "SETOR: 02-COSTURA MÃO",
                "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | EVA | PVC",
                "linha [vermelho sobre o fundo] " + dia(r, 1) + " | PG1 | 12 | 7 | 5 | 10 | ",
            }));
    }

    // With the sample filter on, pending and produced change places: PG1 keeps its total of 12,
    // but only the sample's 5 pairs are pending, so 7 count as produced. PG2 likewise has 6
    // pending and 4 produced. The row for the blank program disappears, as its 7 pairs belong to
    // an ordinary order.
    void amostrasDeUmSetor()
    {
        TBancoDeTeste banco(fabrica());
        auto db = banco.abrir();
        TConfiguracao c;
        // Selects by subgroup instead of group. M1 and M2 are in SB1, so the same two soles
        // qualify, while M3 has a NULL subgroup.
        c.subGrupoMPrima = QStringLiteral("SB1");
        // The trailing comma adds an empty item to the list, as itensDaLista shows; the page
        // expected is still that of sector 01 alone.
        c.setores = QStringLiteral("01,");
        c.apenasPedidosAmostra = true;
        c.diasAntes = 2;
        c.diasApos = 2;
        const TResultadoEsperado r = CalcularPaginas(*db, c);
        // Orders 2 (AM) and 3 (blank) only; with a sector list only soles with pairs pending get a column.
        QCOMPARE(paginas(r),
            QStringList({
                "SETOR: 01-CORTE",
                "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | EVA",
                "linha [branco sobre vermelho] " + dia(r, -1) + " | PG1 | 12 | 5 | 7 | 5",
                "TOTAL [branco sobre azul] " + dia(r, -1) + " | TOTAL |  | 5 |  | 5",
                "linha [vermelho sobre amarelo] " + dia(r, 0) + " | PG2 | 10 | 6 | 4 | 6",
            }));
    }

    // A list fails when it holds nothing usable, but the two lists differ. Empty sample types are
    // accepted, since an order's type may be blank, while a sector list made only of empty items
    // is an error.
    void listasQueFalham_data()
    {
        QTest::addColumn<QString>("setores");
        QTest::addColumn<QString>("tipos");
        QTest::addColumn<bool>("falha");
        QTest::newRow("no sample type") << ""
                                        << "" << true;
        QTest::newRow("spaces only") << ""
                                     << "   " << true;
        QTest::newRow("a lone comma is two empty types") << ""
                                                         << "," << false;
        QTest::newRow("sector list of empty items") << ",,"
                                                    << "AM" << true;
    }

    void listasQueFalham()
    {
        QFETCH(QString, setores);
        QFETCH(QString, tipos);
        QFETCH(bool, falha);
        // The call to arg binds to the UPDATE alone, so the fixture script is not searched for
        // placeholders. There is no WHERE because PARAM has a single row. The value goes between
        // SQL quotes as it is, so a row of this table must not contain a single quote.
        TBancoDeTeste banco(fabrica() + QStringLiteral("UPDATE PARAM SET VALOR_PA = '%1';").arg(tipos));
        auto db = banco.abrir();
        TConfiguracao c;
        c.grupoMPrima = QStringLiteral("SOL");
        c.setores = setores;
        // Only the presence of an error is compared, not its wording. Both sides are bool, as
        // QCOMPARE needs operands of one type.
        QCOMPARE(!CalcularPaginas(*db, c).erro.isEmpty(), falha);
    }

    // Saturdays and Sundays are stepped over, not counted. From Wednesday the 16th, 2 back passes
    // Tuesday the 15th and stops on Monday the 14th.
    void diasUteis_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("avancar");
        QTest::addColumn<QDate>("ate");
        // 2026-12-16 is a Wednesday.
        QTest::newRow("Wednesday, 2 back: Monday") << QDate(2026, 12, 16) << 2 << false << QDate(2026, 12, 14);
        // One step back from Monday the 14th skips the 13th and the 12th and lands on Friday the
        // 11th.
        QTest::newRow("Monday, 1 back: Friday") << QDate(2026, 12, 14) << 1 << false << QDate(2026, 12, 11);
        QTest::newRow("Friday, 1 on: Monday") << QDate(2026, 12, 18) << 1 << true << QDate(2026, 12, 21);
        // Zero days returns the date unchanged, even on a weekend: it is not moved to the nearest
        // working day.
        QTest::newRow("Saturday, 0: Saturday") << QDate(2026, 12, 19) << 0 << true << QDate(2026, 12, 19);
        QTest::newRow("Saturday, 1 back: Friday") << QDate(2026, 12, 19) << 1 << false << QDate(2026, 12, 18);
    }

    void diasUteis()
    {
        QFETCH(QDate, de);
        QFETCH(int, dias);
        QFETCH(bool, avancar);
        QFETCH(QDate, ate);
        QCOMPARE(MoverDiasUteis(de, dias, avancar), ate);
    }

    // Commas and blanks both separate items, but only a comma can create an empty one. A comma at
    // the very end therefore leaves an empty last item, and a blank after it takes that item away.
    void itensDaLista_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("trailing comma: final empty item") << "01," << QStringList { "01", "" };
        QTest::newRow("trailing comma and space: none") << "01, " << QStringList { "01" };
        QTest::newRow("two commas") << "01,,02" << QStringList { "01", "", "02" };
        // A run of blanks counts as one separator, and blanks at either end add no items.
        QTest::newRow("spaces separate") << " 01  02 " << QStringList { "01", "02" };
        // Inside double quotes the comma and the blank belong to the item, and a doubled quote
        // stands for one: the first item reads a, "b" and the second c.
        QTest::newRow("quoted") << "\"a, \"\"b\"\"\",c" << QStringList { "a, \"b\"", "c" };
    }

    void itensDaLista()
    {
        QFETCH(QString, lista);
        QFETCH(QStringList, itens);
        QCOMPARE(ItensDaLista(lista), itens);
    }
};

// Runs the slots without a GUI application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_Referencia)
#include "tst_Referencia.moc"
