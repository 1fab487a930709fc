/*
 * Checks how the sole of each product in a list is looked up, both as query text and against a
 * test database. The text test calls a static function and needs no connection. The others share
 * the database that initTestCase fills, open their own connection to it and read a map from
 * product code to description. Asking for several products per statement must give the same map as
 * asking one by one, so two of the tests use TDistribuicaoUmPorUm as the reference. Command counts
 * show that the batching really took place.
 */
#include "TBancoDeTeste.h"
#include "TDistribuicaoUmPorUm.h"
#include "core/TErro.h"
#include "engine/TComandosDistribuicao.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"

#include <QTemporaryDir>
#include <QtTest>

/// A product's sole: the short description of the material of the configured group (or subgroup)
/// that the product consumes, asked of the server once per product and run.
class tst_TBuscasEmLote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linhasDaConsulta_data();
    void linhasDaConsulta();
    void solado_data();
    void solado();
    void blocosDeProdutos();
    void listasCheiasDeProdutos();
    void cleanupTestCase();

private:
    // Created in initTestCase, which QtTest runs before the other slots, and shared by the tests
    // that query. Rows added by one test therefore stay for those after it.
    std::unique_ptr<TBancoDeTeste> m_banco;
    QTemporaryDir m_trace;
};

// The fixture pairs each product with one situation: P1 consumes a sole and a leather, P3 a
// leather alone, P4 and P5 soles whose short description is empty or null, P9 two soles of the
// same group. The leather C1 has subgroup SB1 like the sole S1, so a filter on the wrong column
// shows up as a wrong answer.
void tst_TBuscasEmLote::initTestCase()
{
    // Product codes longer than the 8 characters of this system's own column, in the order items as in
    // the bill of materials: ours are 8 wide, the other factory's hold 20.
    const QString largos = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso ? QStringLiteral(R"(
ALTER TABLE ITENSPV ALTER PROD_IT TYPE VARCHAR(20);
DROP TABLE PRODUTO_MPRIMA;
CREATE TABLE PRODUTO_MPRIMA (PROD_FTP VARCHAR(20) NOT NULL, MPRIMA_FTP VARCHAR(10) NOT NULL,
    CONSUMO_FTP NUMERIC(15, 4), PRIMARY KEY (PROD_FTP, MPRIMA_FTP));
COMMIT;
)")
                                                                                     : QString();
    // The widening script must come first: it drops and recreates PRODUTO_MPRIMA, which would lose
    // rows inserted before it, and the nine-character LONGO codes need the wider column.
    m_banco = std::make_unique<TBancoDeTeste>(largos + QStringLiteral(R"(
INSERT INTO MPRIMA VALUES ('S1', 'Solado de borracha', 'SOLADO BORRACHA', 'SOL', 'SB1');
INSERT INTO MPRIMA VALUES ('S2', 'Palmilha', 'PALMILHA AÇÃO', 'SOL', 'SB2');
INSERT INTO MPRIMA VALUES ('S3', 'Sem abreviada', '', 'SOL', 'SB3');
INSERT INTO MPRIMA VALUES ('S4', 'Nula', NULL, 'SOL', 'SB4');
INSERT INTO MPRIMA VALUES ('S5', 'Longa', '123456789012345678901234567890123456789012345678901234567890', 'SOL', 'SB5');
INSERT INTO MPRIMA VALUES ('S6', 'Com espacos', 'SOLADO PU   ', 'SOL', 'SB6');
INSERT INTO MPRIMA VALUES ('C1', 'Couro', 'COURO', 'COU', 'SB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'S1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'C1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P2', 'S2', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P3', 'C1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P4', 'S3', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P5', 'S4', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P6', 'S5', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P7', 'S6', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P''Q', 'S2', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P8', 'S1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('LONGO-01A', 'S2', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('LONGO-01B', 'S1', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P9', 'S2', 1);
INSERT INTO PRODUTO_MPRIMA VALUES ('P9', 'S1', 1);
)"));
}

// Column names here must match the QFETCH names in linhasDaConsulta, as QtTest pairs them by text
// at run time.
void tst_TBuscasEmLote::linhasDaConsulta_data()
{
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("subGrupo");
    QTest::addColumn<QStringList>("linhas");
    // Both filters are given and the expected text has no trace of SB1: a group, when present, is
    // the sole condition.
    QTest::newRow("group")
        << "P1"
        << "SOL"
        << "SB1"
        << QStringList {
               "SELECT M.DESC_MP, M.DESC_ABREVIADA_MP FROM CONSUMO_MPRIMA_WHERE('prod_ftp = ''P1''','S') CONS",
               "  LEFT JOIN MPRIMA M ON M.COD_MP = CONS.PMPRIMA",
               "  WHERE M.GRUPO_MP = 'SOL'",
           };
    QTest::newRow("subgroup when the group is empty")
        << "P1"
        << ""
        << "SB1"
        << QStringList {
               "SELECT M.DESC_MP, M.DESC_ABREVIADA_MP FROM CONSUMO_MPRIMA_WHERE('prod_ftp = ''P1''','S') CONS",
               "  LEFT JOIN MPRIMA M ON M.COD_MP = CONS.PMPRIMA",
               "  WHERE M.SUBGRUPO_MP = 'SB1'",
           };
    // The product sits in a literal inside another literal, so its quote is escaped at both
    // levels: P'Q becomes 'P''Q' in the inner condition, and doubling each of those quotes for the
    // outer argument gives ''P''''Q''. The group is in a plain literal, so S'L is doubled just
    // once, to 'S''L'.
    QTest::newRow("quote in the product: doubled, then doubled again")
        << "P'Q"
        << "S'L"
        << ""
        << QStringList {
               "SELECT M.DESC_MP, M.DESC_ABREVIADA_MP FROM CONSUMO_MPRIMA_WHERE('prod_ftp = ''P''''Q''','S') CONS",
               "  LEFT JOIN MPRIMA M ON M.COD_MP = CONS.PMPRIMA",
               "  WHERE M.GRUPO_MP = 'S''L'",
           };
}

void tst_TBuscasEmLote::linhasDaConsulta()
{
    QFETCH(QString, produto);
    QFETCH(QString, grupo);
    QFETCH(QString, subGrupo);
    QFETCH(QStringList, linhas);
    QCOMPARE(TComandosDistribuicao::LinhasSolado(produto, grupo, subGrupo), linhas);
}

void tst_TBuscasEmLote::solado_data()
{
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("subGrupo");
    QTest::addColumn<QString>("esperado");
    // P1 also consumes the leather C1 of group COU, which the group filter has to leave out.
    QTest::newRow("material of the group") << "P1"
                                           << "SOL"
                                           << ""
                                           << "SOLADO BORRACHA";
    QTest::newRow("accents come back exactly") << "P2"
                                               << "SOL"
                                               << ""
                                               << "PALMILHA AÇÃO";
    QTest::newRow("no material of the group") << "P3"
                                              << "SOL"
                                              << ""
                                              << "N/A";
    // XX has no row in PRODUTO_MPRIMA. It must still get an entry in the result, since the test
    // reads it with at().
    QTest::newRow("unknown product") << "XX"
                                     << "SOL"
                                     << ""
                                     << "N/A";
    QTest::newRow("empty short description") << "P4"
                                             << "SOL"
                                             << ""
                                             << "N/A";
    // Null and empty descriptions give the same N/A as a product without a sole, so the caller
    // cannot tell these cases apart.
    QTest::newRow("null short description") << "P5"
                                            << "SOL"
                                            << ""
                                            << "N/A";
    // Kept whole: two soles alike in their first 50 characters stay two; the page cuts what it shows.
    QTest::newRow("60 characters: whole") << "P6"
                                          << "SOL"
                                          << ""
                                          << "123456789012345678901234567890123456789012345678901234567890";
    // Material S6 is stored with three spaces after the text, and they must be gone from the
    // result.
    QTest::newRow("trailing spaces are padding") << "P7"
                                                 << "SOL"
                                                 << ""
                                                 << "SOLADO PU";
    QTest::newRow("subgroup when no group") << "P2"
                                            << ""
                                            << "SB2"
                                            << "PALMILHA AÇÃO";
    // Subgroup SB1 would also match the leather; only the group counts when it is given.
    QTest::newRow("group wins over subgroup") << "P3"
                                              << "SOL"
                                              << "SB1"
                                              << "N/A";
    QTest::newRow("quote in the product code") << "P'Q"
                                               << "SOL"
                                               << ""
                                               << "PALMILHA AÇÃO";
}

// Each row is looked up twice, in batches and one by one. The product under test has neighbours
// with different soles and, in P1X, one that does not exist, so an answer assigned to the wrong
// position is noticed. For rows such as P2 or P6 the list holds the same code twice, which must
// not disturb the result.
void tst_TBuscasEmLote::solado()
{
    QFETCH(QString, produto);
    QFETCH(QString, grupo);
    QFETCH(QString, subGrupo);
    QFETCH(QString, esperado);
    auto conexao = m_banco->abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*conexao, m_trace.path());
    // In a block among other products (the product in the middle of a partial last chunk) and one by one.
    const QStringList produtos { QStringLiteral("P8"), QStringLiteral("P2"), QStringLiteral("P3"),
        QStringLiteral("P1X"), produto, QStringLiteral("P6") };
    // Set before the lookup so that six codes do not fit in one chunk: P8, P2, P3 fill the first,
    // and the tested product falls in the second.
    dm.definirLotes(3, 3);
    const auto emLotes = dm.SoladosDosProdutos(produtos, grupo, subGrupo);
    TDistribuicaoUmPorUm dmUmPorUm(*conexao, m_trace.path());
    const auto umPorUm = dmUmPorUm.SoladosDosProdutos(produtos, grupo, subGrupo);
    QCOMPARE(emLotes.at(produto), esperado);
    // Compares the whole maps, so a wrong sole for a neighbour fails the row too, not just one for
    // the tested product.
    QVERIFY(emLotes == umPorUm);
}

void tst_TBuscasEmLote::blocosDeProdutos()
{
    auto conexao = m_banco->abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*conexao, m_trace.path());
    dm.definirLotes(3, 3);
    // Eight products, two of them alike in their first 8 characters, each asked for its own sole;
    // chunks of 3: three blocks, the last one partial.
    const QStringList produtos { QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4"),
        QStringLiteral("LONGO-01A"), QStringLiteral("LONGO-01B"), QStringLiteral("P'Q"), QStringLiteral("P9") };
    const auto solados = dm.SoladosDosProdutos(produtos, QStringLiteral("SOL"), {});
    // Eight products in chunks of 3 make 3 + 3 + 2, hence three commands. A count of 8 would mean
    // that the batching had fallen back to single lookups.
    QCOMPARE(dm.comandosNaExecucao(), 3);
    QCOMPARE(solados.size(), 8u);
    QCOMPARE(solados.at(QStringLiteral("P1")), QStringLiteral("SOLADO BORRACHA"));
    QCOMPARE(solados.at(QStringLiteral("P3")), QStringLiteral("N/A"));
    // The two LONGO codes differ in the ninth character alone. Cutting them to 8 would merge them
    // and give both the same sole.
    QCOMPARE(solados.at(QStringLiteral("LONGO-01A")), QStringLiteral("PALMILHA AÇÃO"));
    QCOMPARE(solados.at(QStringLiteral("LONGO-01B")), QStringLiteral("SOLADO BORRACHA"));
    QCOMPARE(solados.at(QStringLiteral("P'Q")), QStringLiteral("PALMILHA AÇÃO"));
    // Several soles: the first row's.
    QCOMPARE(solados.at(QStringLiteral("P9")), QStringLiteral("SOLADO BORRACHA"));
    // P9's materials were inserted S2 first, yet S1's description is expected, so insertion order
    // does not decide. Both ways of asking have to agree on which row counts as first.
    TDistribuicaoUmPorUm umPorUm(*conexao, m_trace.path());
    QVERIFY(umPorUm.SoladosDosProdutos(produtos, QStringLiteral("SOL"), {}) == solados);
    QCOMPARE(umPorUm.comandosNaExecucao(), 8);
}

void tst_TBuscasEmLote::listasCheiasDeProdutos()
{
    // Codes of 20 characters, "20:" and the code in a list: a list of the database's set holds porLista of
    // them, a block listasPorBloco lists. Soles at both ends of each list and of each block: one position
    // off gives a product its neighbour's sole.
    const auto codigo = [](int i) { return QStringLiteral("K%1").arg(i, 19, 10, QLatin1Char('0')); };
    // A code is K plus 19 zero-padded digits, 20 characters, and the prefix "20:" brings an entry
    // to 23. The integer division leaves out an entry that would fit only in part. The room
    // depends on the database's character set, so it is computed here rather than written as a
    // number.
    const int porLista = TComandosDistribuicao::CaracteresDaLista(m_banco->abrir()->codificacaoBanco()) / 23;
    // Ten products more than one full block holds, which forces a second command.
    const int total = TComandosDistribuicao::listasPorBloco * porLista + 10;
    // Maps position to material, and emplace leaves an existing entry alone, so no product gets
    // two soles. With 100 codes a list and 2 lists a block, total would be 210: S1 at 0, 100 and
    // 200, S2 at 99, 199 and 209. Positions between them have no sole.
    std::map<int, QString> comSolado { { total - 1, QStringLiteral("S2") } };
    for (int fim = 0; fim < total; fim += porLista) {
        comSolado.emplace(fim, QStringLiteral("S1"));
        if (fim > 0)
            comSolado.emplace(fim - 1, QStringLiteral("S2"));
    }
    QString sql;
    for (const auto& [posicao, material] : comSolado)
        sql += QStringLiteral("INSERT INTO PRODUTO_MPRIMA VALUES ('%1', '%2', 1);\n").arg(codigo(posicao), material);
    // The K codes match none of the products from initTestCase, so these rows do not change what
    // the other tests find.
    m_banco->executar(sql);
    auto conexao = m_banco->abrir();
    QStringList produtos;
    for (int i = 0; i < total; ++i)
        produtos << codigo(i);
    // Keeps the default batch sizes, as definirLotes would replace the full lists this test is
    // about.
    TdmDistribuicaoPorSetorTercSolado dm(*conexao, m_trace.path());
    const auto solados = dm.SoladosDosProdutos(produtos, QStringLiteral("SOL"), {});
    // Full lists in the first block, the rest in a second.
    QCOMPARE(dm.comandosNaExecucao(), 2);
    QCOMPARE(solados.size(), size_t(total));
    // Checks all positions, including those without a sole: a shift by one would turn an expected
    // N/A into a description, or swap S2 and S1 where two lists meet.
    for (int i = 0; i < total; ++i) {
        const auto material = comSolado.find(i);
        const QString esperado = material == comSolado.end() ? QStringLiteral("N/A")
            : material->second == QLatin1String("S1")        ? QStringLiteral("SOLADO BORRACHA")
                                                             : QStringLiteral("PALMILHA AÇÃO");
        QCOMPARE(solados.at(produtos[i]), esperado);
    }
}

// Runs after the last test. The tests hold their connections in local variables, so these have
// gone out of scope before the database object is destroyed.
void tst_TBuscasEmLote::cleanupTestCase()
{
    m_banco.reset();
}

QTEST_GUILESS_MAIN(tst_TBuscasEmLote)
#include "tst_TBuscasEmLote.moc"
