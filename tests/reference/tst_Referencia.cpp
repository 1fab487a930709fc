/*
 * Checks the page calculation, CalcularPaginas, against lines worked out by hand, and tries exact
 * sums, business days and list splitting without a database. A page test writes a small factory as
 * SQL text, which banco() cuts into statements and hands to a TBancoDaComparacao. The calculated
 * pages are then turned into text lines and compared with the expected ones. Planned dates hang on
 * the server's CURRENT_DATE, so the expected lines take theirs from the result through dia(). A
 * slot ending in _data supplies the rows on which the slot of the same name runs, once per row.
 */
#include "TBancoDaComparacao.h"
#include "TGeradorBanco.h"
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
        // The text must end in ";" and a new line, as it does here: listasQueFalham() appends one
        // more statement straight after it. The planned exit with a blank program pairs up with
        // item 4 of order 1, the only item whose program is blank.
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

    /// A database of the schema the test runs on with `sql` (statements written for ours, each ended by
    /// ";" and a new line) and the schema's `ajustes`.
    static std::unique_ptr<TBancoDaComparacao> banco(
        const QString& sql, const QStringList& ajustes = {}, const QString& conjunto = QStringLiteral("WIN1252"))
    {
        // The cut is at ";" followed by a new line, so a semicolon elsewhere in a line would stay
        // inside its statement. Trimming removes the new line that opens each raw string, and a
        // piece of nothing but white space is dropped rather than sent as an empty command.
        QStringList comandos;
        for (const QString& c : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (!c.trimmed().isEmpty())
                comandos << c.trimmed();
        // The schema is that of the test run, so the expected lines of a test have to hold on
        // either one, or the test has to skip itself as horaNoUltimoDia() does.
        const TEsquemaGerado esquema = EsquemaDoTeste();
        // The other factory's quantities are floating and its codes wide already.
        return std::make_unique<TBancoDaComparacao>(
            esquema, conjunto, esquema == TEsquemaGerado::Nosso ? ajustes : QStringList(), comandos);
    }

    /// One sector 01, sole EVA for product P1 and PVC for P2, ordinary orders 1 and 2 and a sample order 3;
    /// `itens` and `grades` add the order items and their sizes.
    static QString basica(const QString& itens)
    {
        // There are no order items, sizes or planned exits here, so `itens` has to bring all three
        // for a page to have rows. The type list is "AM" without the trailing comma of fabrica(),
        // so a blank type is no sample type here.
        return QStringLiteral(R"(
INSERT INTO SETOR VALUES ('01', 'CORTE');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO MPRIMA VALUES ('M1', 'Eva', 'EVA', 'SOL', 'SB1');
INSERT INTO MPRIMA VALUES ('M2', 'Pvc', 'PVC', 'SOL', 'SB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'M1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P2', 'M2', 1);
INSERT INTO PEDVENDA VALUES (1, 'NO', CURRENT_DATE, 'Cliente');
INSERT INTO PEDVENDA VALUES (2, 'NO', CURRENT_DATE, 'Cliente');
INSERT INTO PEDVENDA VALUES (3, 'AM', CURRENT_DATE, 'Amostra');
)") + itens;
    }

    // An empty `setores` means no sector list, which also changes the rule for the sole columns:
    // see regraDosSolados_data(). The window of 2 business days each way takes in yesterday, today
    // and tomorrow on whatever weekday the test runs.
    static TConfiguracao configuracao(const QString& setores = {})
    {
        TConfiguracao c;
        c.grupoMPrima = QStringLiteral("SOL");
        c.setores = setores;
        c.diasAntes = 2;
        c.diasApos = 2;
        return c;
    }

    // Counts from the date the result was calculated for, not from this process's clock, so the
    // expected text follows the server's day.
    static QString dia(const TResultadoEsperado& r, int deslocamento)
    {
        return r.dataServidor.addDays(deslocamento).toString(QStringLiteral("dd/MM/yyyy"));
    }

    static QStringList paginas(const TResultadoEsperado& r)
    {
        QStringList linhas;
        for (const TPaginaEsperada& p : r.paginas)
            linhas << LinhasDaPagina(p);
        return linhas;
    }

private slots:
    // No sector list is given, so both sectors get a page. M3 is of group COU, not SOL, so product
    // P3 has no sole here and its 4 pairs fall under N/A. The colours follow the date: white on
    // red before today, red on yellow today, red on the plain background later. The TOTAL row's 10
    // leaves out the -3 that PG1's own 7 takes in.
    void paginasCalculadasAMao()
    {
        const auto b = banco(fabrica());
        TConfiguracao c;
        c.grupoMPrima = QStringLiteral("SOL");
        c.diasAntes = 2;
        c.diasApos = 2;
        const TResultadoEsperado r = CalcularPaginas(b->conexao(), c);
        // Looked at first, so that a failed calculation shows its message instead of a long
        // difference between lists.
        QCOMPARE(r.erro, QString());
        // Needs the database server and this process to agree on the day.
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

    // Selects the soles by subgroup instead of group, and pending pairs by sample orders. The
    // programs' totals still count all orders, so PG1 shows 12 in all and 5 pending, and the 7
    // left are the ordinary 10 - 3. The blank program has an ordinary order only, so its row is
    // gone, and with it the pairs of PVC.
    void amostrasDeUmSetor()
    {
        const auto b = banco(fabrica());
        TConfiguracao c;
        c.subGrupoMPrima = QStringLiteral("SB1");
        // The trailing comma adds an empty item to the list, which matches neither sector, so the
        // page of 01 stands alone.
        c.setores = QStringLiteral("01,");
        c.apenasPedidosAmostra = true;
        c.diasAntes = 2;
        c.diasApos = 2;
        const TResultadoEsperado r = CalcularPaginas(b->conexao(), c);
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

    // `falha` tells whether an error text is expected. An empty `setores` is no failure in itself,
    // as the lone comma row shows.
    void listasQueFalham_data()
    {
        QTest::addColumn<QString>("setores");
        QTest::addColumn<QString>("tipos");
        QTest::addColumn<bool>("falha");
        QTest::newRow("no sample type") << ""
                                        << "" << true;
        // Spaces separate items without making one, so this list is as empty as the one above.
        QTest::newRow("spaces only") << ""
                                     << "   " << true;
        // An empty type is a real entry, the one that matches order 3, so the calculation has a
        // type to work with.
        QTest::newRow("a lone comma is two empty types") << ""
                                                         << "," << false;
        // Unlike an empty text, which means no sector list, this is a list whose items are all
        // empty, and that is an error.
        QTest::newRow("sector list of empty items") << ",,"
                                                    << "AM" << true;
    }

    void listasQueFalham()
    {
        QFETCH(QString, setores);
        QFETCH(QString, tipos);
        QFETCH(bool, falha);
        // The update needs no WHERE, because fabrica() inserts a single PARAM row. The value goes
        // between quotes as it stands, so a row of this test must not hold an apostrophe.
        const auto b = banco(fabrica() + QStringLiteral("UPDATE PARAM SET VALOR_PA = '%1';\n").arg(tipos));
        TConfiguracao c;
        c.grupoMPrima = QStringLiteral("SOL");
        c.setores = setores;
        // Compares only whether there is an error, not its wording, which is free to change.
        QCOMPARE(!CalcularPaginas(b->conexao(), c).erro.isEmpty(), falha);
    }

    // The "D" in an expected line stands for the planned date. The server's day is not known while
    // the rows are being built, so somasExatas() puts it in afterwards.
    void somasExatas_data()
    {
        QTest::addColumn<QString>("itens");
        QTest::addColumn<QStringList>("linhas");
        // In binary floating point 0.15 + 1.15 + 0.2 is 1.4999999999999998, which would show 1.
        QTest::newRow("0.15 + 1.15 + 0.2 is 1.5, shown 2")
            << QStringLiteral("INSERT INTO ITENSPV VALUES (1, 1, 'PG1', 'F1', 'P1', 'A');\n"
                              "INSERT INTO ITENSPVGRADE VALUES (1, 1, 33, 0.15);\n"
                              "INSERT INTO ITENSPVGRADE VALUES (1, 1, 34, 1.15);\n"
                              "INSERT INTO ITENSPVGRADE VALUES (1, 1, 35, 0.2);\n")
            << QStringList { "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | EVA",
                   "linha [vermelho sobre o fundo] D | PG1 | 2 | 2 | 0 | 2" };
        // The sample order's 2.5 pairs count in the program's total only: 65.005 - 62.505 is 2.5, shown 3,
        // though the two totals show 65 and 63.
        QTest::newRow("TOT. PROD. is the exact difference, rounded once")
            << QStringLiteral("INSERT INTO ITENSPV VALUES (1, 1, 'PG1', 'F1', 'P1', 'A');\n"
                              "INSERT INTO ITENSPV VALUES (3, 1, 'PG1', 'F2', 'P1', 'A');\n"
                              "INSERT INTO ITENSPVGRADE VALUES (1, 1, 33, 62.505);\n"
                              "INSERT INTO ITENSPVGRADE VALUES (3, 1, 33, 2.5);\n")
            << QStringList { "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | EVA",
                   "linha [vermelho sobre o fundo] D | PG1 | 65 | 63 | 3 | 63" };
        // 0.5 - 3.5 is exactly -3 in both totals, and EVA's 0.5 shows 1. PVC's -3.5 leaves its
        // cell blank, but its column stays, since there is no sector list.
        QTest::newRow("halves away from zero, below zero too")
            << QStringLiteral("INSERT INTO ITENSPV VALUES (1, 1, 'PG1', 'F1', 'P1', 'A');\n"
                              "INSERT INTO ITENSPV VALUES (1, 2, 'PG1', 'F2', 'P2', 'A');\n"
                              "INSERT INTO ITENSPVGRADE VALUES (1, 1, 33, 0.5);\n"
                              "INSERT INTO ITENSPVGRADE VALUES (1, 2, 33, -3.5);\n")
            << QStringList { "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | EVA | PVC",
                   "linha [vermelho sobre o fundo] D | PG1 | -3 | -3 | 0 | 1 | " };
    }

    void somasExatas()
    {
        QFETCH(QString, itens);
        QFETCH(QStringList, linhas);
        // The planned exit is tomorrow in each case, hence the colours of a later day in the
        // expected rows. The adjustment lets our schema hold quantities such as 0.15.
        const auto b = banco(basica(itens + "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', "
                                            "DATEADD(1 DAY TO CURRENT_DATE));\n"),
            { AjusteQuantidadesFracionarias() });
        const TResultadoEsperado r = CalcularPaginas(b->conexao(), configuracao());
        // Has to come before front(), which must not be called on an empty list.
        QCOMPARE(r.paginas.size(), size_t(1));
        // mid(1) leaves out the sector heading. The spaces and the bar around D keep the
        // replacement away from headings such as DATA and PROD. It works on a copy, because
        // replaceInStrings changes the list it is called on.
        QCOMPARE(LinhasDaPagina(r.paginas.front()).mid(1), QStringList(linhas).replaceInStrings(" D |", " " + dia(r, 1) + " |"));
    }

    // The page shows 6 characters of a program and 10 of a sector, while grouping, matching and
    // sorting have to use the whole code. Grouped by what is shown, the two programs would merge
    // into one row of 4 + 7 = 11 pairs, and the two sectors into one page.
    void codigosInteiros()
    {
        // Two programs and two sectors alike in what the page shows, and two products alike in their first
        // eight characters with different soles.
        const auto b = banco(QStringLiteral(R"(
INSERT INTO SETOR VALUES ('SETOR-CORTE-01', 'CORTE A');
INSERT INTO SETOR VALUES ('SETOR-CORTE-02', 'CORTE B');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO MPRIMA VALUES ('M1', 'Eva', 'EVA', 'SOL', 'SB1');
INSERT INTO MPRIMA VALUES ('M2', 'Pvc', 'PVC', 'SOL', 'SB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('PRODUTO-0001', 'M1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('PRODUTO-0002', 'M2', 1);
INSERT INTO PEDVENDA VALUES (1, 'NO', CURRENT_DATE, 'Cliente');
INSERT INTO ITENSPV VALUES (1, 1, 'ABCDEFXY', 'F1', 'PRODUTO-0001', 'A');
INSERT INTO ITENSPV VALUES (1, 2, 'ABCDEFGH', 'F2', 'PRODUTO-0002', 'A');
INSERT INTO ITENSPVGRADE VALUES (1, 1, 33, 4);
INSERT INTO ITENSPVGRADE VALUES (1, 2, 33, 7);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('ABCDEFXY', 'SETOR-CORTE-01', DATEADD(1 DAY TO CURRENT_DATE));
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('ABCDEFGH', 'SETOR-CORTE-01', DATEADD(1 DAY TO CURRENT_DATE));
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('ABCDEFGH', 'SETOR-CORTE-02', DATEADD(1 DAY TO CURRENT_DATE));
)"),
            AjustesCodigosLargos());
        const TResultadoEsperado r = CalcularPaginas(b->conexao(), configuracao());
        // ABCDEFGH, with 7 pairs, comes before ABCDEFXY, with 4, though both read ABCDEF: the
        // hidden characters decide the order. CORTE B has only the first of them planned, so it
        // gets no EVA column.
        QCOMPARE(paginas(r),
            QStringList({
                "SETOR: SETOR-CORT-CORTE A",
                "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | EVA | PVC",
                "linha [vermelho sobre o fundo] " + dia(r, 1) + " | ABCDEF | 7 | 7 | 0 |  | 7",
                "linha [vermelho sobre o fundo] " + dia(r, 1) + " | ABCDEF | 4 | 4 | 0 | 4 | ",
                "SETOR: SETOR-CORT-CORTE B",
                "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | PVC",
                "linha [vermelho sobre o fundo] " + dia(r, 1) + " | ABCDEF | 7 | 7 | 0 | 7",
            }));
    }

    // `primeira` and `segunda` are the pairs of two tickets for the same product, and so for the
    // same sole. PVC always has 3 pending, so a page exists even when EVA comes to nothing.
    void regraDosSolados_data()
    {
        QTest::addColumn<QString>("primeira");
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<QString>("setores");
        QTest::addColumn<QString>("colunas");
        // EVA's +5 and -5 of one program and date sum to nothing pending, whichever ticket comes first.
        QTest::newRow("with SETORES, +5 first") << "5" << "-5" << "01" << "PVC";
        QTest::newRow("with SETORES, -5 first") << "-5" << "5" << "01" << "PVC";
        // Without a sector list a sole needs only to occur, so EVA keeps its column though its
        // pairs sum to 0.
        QTest::newRow("without SETORES, every sole met") << "5" << "-5" << "" << "EVA | PVC";
        // The running sum is -4 after the first ticket and 1 after the second, so the column may
        // be decided only once the whole sum is known.
        QTest::newRow("with SETORES, +5 and -4 leave 1") << "-4" << "5" << "01" << "EVA | PVC";
    }

    void regraDosSolados()
    {
        QFETCH(QString, primeira);
        QFETCH(QString, segunda);
        QFETCH(QString, setores);
        QFETCH(QString, colunas);
        // Both values go in through one call of arg(), so the text of the first is not searched
        // for the second's marker.
        const auto b = banco(basica(QStringLiteral("INSERT INTO ITENSPV VALUES (1, 1, 'PG1', 'F1', 'P1', 'A');\n"
                                                   "INSERT INTO ITENSPV VALUES (1, 2, 'PG1', 'F2', 'P1', 'A');\n"
                                                   "INSERT INTO ITENSPV VALUES (1, 3, 'PG1', 'F3', 'P2', 'A');\n"
                                                   "INSERT INTO ITENSPVGRADE VALUES (1, 1, 33, %1);\n"
                                                   "INSERT INTO ITENSPVGRADE VALUES (1, 2, 33, %2);\n"
                                                   "INSERT INTO ITENSPVGRADE VALUES (1, 3, 33, 3);\n"
                                                   "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', CURRENT_DATE);\n")
                                     .arg(primeira, segunda)));
        const TResultadoEsperado r = CalcularPaginas(b->conexao(), configuracao(setores));
        QCOMPARE(r.paginas.size(), size_t(1));
        QCOMPARE(LinhasDaPagina(r.paginas.front()).at(1),
            "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | " + colunas);
    }

    // Both programs are planned for the same day, so the code alone orders their rows, and the
    // sole names order the columns. The emoji is inserted first each time, so output left in the
    // order of insertion would fail too. The database has to be UTF8, since WIN1252 has neither
    // character.
    void ordemPorCodigo()
    {
        // By code points U+FF5A comes before U+1F600; by UTF-16 units (0xD83D 0xDE00) it would come after.
        const auto b = banco(QStringLiteral(R"(
INSERT INTO SETOR VALUES ('01', 'CORTE');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO MPRIMA VALUES ('M1', 'a', '😀SOLA', 'SOL', 'SB1');
INSERT INTO MPRIMA VALUES ('M2', 'b', 'ｚSOLA', 'SOL', 'SB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'M1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P2', 'M2', 1);
INSERT INTO PEDVENDA VALUES (1, 'NO', CURRENT_DATE, 'Cliente');
INSERT INTO ITENSPV VALUES (1, 1, '😀1', 'F1', 'P1', 'A');
INSERT INTO ITENSPV VALUES (1, 2, 'ｚ1', 'F2', 'P2', 'A');
INSERT INTO ITENSPVGRADE VALUES (1, 1, 33, 1);
INSERT INTO ITENSPVGRADE VALUES (1, 2, 33, 2);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('😀1', '01', CURRENT_DATE);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('ｚ1', '01', CURRENT_DATE);
)"),
            {}, QStringLiteral("UTF8"));
        const TResultadoEsperado r = CalcularPaginas(b->conexao(), configuracao());
        QCOMPARE(paginas(r),
            QStringList({
                "SETOR: 01-CORTE",
                "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | ｚSOLA | 😀SOLA",
                "linha [vermelho sobre amarelo] " + dia(r, 0) + " | ｚ1 | 2 | 2 | 0 | 2 | ",
                "linha [vermelho sobre amarelo] " + dia(r, 0) + " | 😀1 | 1 | 1 | 0 |  | 1",
            }));
        // Asked both ways round, so a comparison that gives the same answer to everything cannot
        // pass.
        QVERIFY(AntesPorCodigo(QStringLiteral("ｚ"), QStringLiteral("😀")));
        QVERIFY(!AntesPorCodigo(QStringLiteral("😀"), QStringLiteral("ｚ")));
    }

    // The window has to reach to the end of its last day and stop short of the next midnight. A
    // limit of "up to today at 00:00" would lose PG1 and PG2, and one that took in the next
    // midnight would add PG3.
    void horaNoUltimoDia()
    {
        if (EsquemaDoTeste() == TEsquemaGerado::Nosso)
            QSKIP("our planned exits are dates without a time of day");
        // Planned for the window's last day at 23:59 and at noon, and for the day after at midnight.
        const auto b = banco(basica(QStringLiteral(
            "INSERT INTO ITENSPV VALUES (1, 1, 'PG1', 'F1', 'P1', 'A');\n"
            "INSERT INTO ITENSPV VALUES (1, 2, 'PG2', 'F2', 'P1', 'A');\n"
            "INSERT INTO ITENSPV VALUES (1, 3, 'PG3', 'F3', 'P1', 'A');\n"
            "INSERT INTO ITENSPVGRADE VALUES (1, 1, 33, 1);\n"
            "INSERT INTO ITENSPVGRADE VALUES (1, 2, 33, 2);\n"
            "INSERT INTO ITENSPVGRADE VALUES (1, 3, 33, 4);\n"
            "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', DATEADD(1439 MINUTE TO CAST(CURRENT_DATE AS "
            "TIMESTAMP)));\n"
            "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG2', '01', DATEADD(720 MINUTE TO CAST(CURRENT_DATE AS "
            "TIMESTAMP)));\n"
            "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG3', '01', CAST(DATEADD(1 DAY TO CURRENT_DATE) AS "
            "TIMESTAMP));\n")));
        TConfiguracao c = configuracao();
        // With 0 days each way the window is today alone, also at a weekend, because moving by 0
        // days leaves a Saturday where it is.
        c.diasAntes = 0;
        c.diasApos = 0;
        const TResultadoEsperado r = CalcularPaginas(b->conexao(), c);
        // PG1, planned for 23:59 (1439 minutes), still comes before PG2 at noon: rows are ordered
        // by day and then by program, and the time of day plays no part. Both also have today's
        // colours.
        QCOMPARE(paginas(r),
            QStringList({
                "SETOR: 01-CORTE",
                "colunas: DATA | PROG | TOT. MAPA | TOT. PEND | TOT. PROD. | EVA",
                "linha [vermelho sobre amarelo] " + dia(r, 0) + " | PG1 | 1 | 1 | 0 | 1",
                "linha [vermelho sobre amarelo] " + dia(r, 0) + " | PG2 | 2 | 2 | 0 | 2",
            }));
    }

    // `agrupado` is the text rounded to whole pairs, with points between groups of three digits;
    // `geral` keeps every decimal, with a comma and no groups.
    void paresExatos_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("agrupado");
        QTest::addColumn<QString>("geral");
        QTest::newRow("half up") << "2.5" << "3" << "2,5";
        QTest::newRow("half below zero") << "-2.5" << "-3" << "-2,5";
        // Rounded once, straight to whole pairs. Going through one decimal first would give 1.5
        // and then 2.
        QTest::newRow("below half") << "1.4999" << "1" << "1,4999";
        // The rounded text must not read "-0"; the unrounded one keeps its sign.
        QTest::newRow("small below zero shows 0") << "-0.4" << "0" << "-0,4";
        QTest::newRow("groups") << "2000001234.5" << "2.000.001.235" << "2000001234,5";
    }

    void paresExatos()
    {
        QFETCH(QString, valor);
        QFETCH(QString, agrupado);
        QFETCH(QString, geral);
        const TParesExatos p = TParesExatos::deTexto(valor);
        QCOMPARE(p.textoAgrupado(), agrupado);
        QCOMPARE(p.textoGeral(), geral);
        // 25 with scale -1 is 25 x 10^-1, the way a database holds a decimal as a scaled integer.
        QCOMPARE(TParesExatos::deEscalado(25, -1), TParesExatos::deTexto("2.5"));
        // 0.15 has no exact binary form, so deReal has to arrive at the decimal 0.15 for the sum
        // to equal 1.5 exactly.
        QCOMPARE(TParesExatos::deReal(0.15) + TParesExatos::deReal(1.15) + TParesExatos::deReal(0.2),
            TParesExatos::deTexto("1.5"));
    }

    // `avancar` is true for moving on and false for moving back. Saturdays and Sundays are stepped
    // over without being counted: one day back from Monday the 14th is Friday the 11th.
    void diasUteis_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("avancar");
        QTest::addColumn<QDate>("ate");
        // 2026-12-16 is a Wednesday.
        QTest::newRow("Wednesday, 2 back: Monday") << QDate(2026, 12, 16) << 2 << false << QDate(2026, 12, 14);
        QTest::newRow("Monday, 1 back: Friday") << QDate(2026, 12, 14) << 1 << false << QDate(2026, 12, 11);
        QTest::newRow("Friday, 1 on: Monday") << QDate(2026, 12, 18) << 1 << true << QDate(2026, 12, 21);
        // Zero days returns the date unchanged, so a start on a weekend is not pushed to a working
        // day.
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

    // A comma can leave an empty item behind, but spaces never do. That is why "01," and "01, "
    // differ by an item, a difference the sector and sample type lists depend on.
    void itensDaLista_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("trailing comma: final empty item") << "01," << QStringList { "01", "" };
        QTest::newRow("trailing comma and space: none") << "01, " << QStringList { "01" };
        QTest::newRow("two commas") << "01,,02" << QStringList { "01", "", "02" };
        QTest::newRow("spaces separate") << " 01  02 " << QStringList { "01", "02" };
        // Without the C++ escapes the text is "a, ""b""",c. Inside quotes the comma and the space
        // belong to the item, and a doubled quote stands for one.
        QTest::newRow("quoted") << "\"a, \"\"b\"\"\",c" << QStringList { "a, \"b\"", "c" };
    }

    void itensDaLista()
    {
        QFETCH(QString, lista);
        QFETCH(QStringList, itens);
        QCOMPARE(ItensDaLista(lista), itens);
    }
};

// Runs the slots with a core application only, so no display is needed. The moc include after it
// is there because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Referencia)
#include "tst_Referencia.moc"
