#include "ComparaResultado.h"
#include "DadosDeTeste.h"
#include "TBancoDeTeste.h"
#include "TBancoOutraFabrica.h"
#include "TDistribuicaoUmPorUm.h"
#include "TRelatorGravador.h"
#include "core/TErro.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// The run's lines, or its error as the only line.
QStringList linhasOuErro(TdmDistribuicaoPorSetorTercSolado& dm, const TFiltros& filtros)
{
    TRelatorGravador relator;
    try {
        return linhasDoResultado(dm.GerarDados(filtros, relator));
    } catch (const TErro& erro) {
        // COMPARAR_EXECUCAO looks for this prefix to show the engine's own text instead of a
        // difference between lists. Exceptions of other types are not caught here.
        return { QStringLiteral("ERROR: ") + erro.texto() };
    }
}
} // namespace

// A macro rather than a function because a failed QVERIFY2 or QCOMPARE returns from the function
// it stands in, which has to be the test itself. value(0) gives an empty string when there are no
// lines, so an empty result passes the first check and is reported by QCOMPARE.
#define COMPARAR_EXECUCAO(dm, esperado)                                                                                \
    do {                                                                                                               \
        const QStringList linhas = linhasOuErro(dm, DadosDeTeste::filtros());                                          \
        QVERIFY2(!linhas.value(0).startsWith(QLatin1String("ERROR")), qPrintable(linhas.value(0)));                    \
        QCOMPARE(linhas, esperado);                                                                                    \
    } while (false)

/// The same factory in databases of three default character sets: the connection asks for no
/// conversion, so each text arrives in its column's own set and is decoded by it, and the statement
/// text (the sector list) goes in the database's set.
class tst_ConjuntosDeCaracteres : public QObject
{
    Q_OBJECT

private slots:
    void mesmasPaginas_data();
    void mesmasPaginas();
    void codigosAcentuados_data();
    void codigosAcentuados();
    void colunasLargasEmUtf8();
    void controlesInvisiveisNaoSaoExibidos();
    void soladoDeCodigoAcentuadoNasDuasFabricas_data();
    void soladoDeCodigoAcentuadoNasDuasFabricas();

private:
    QTemporaryDir m_trace;
};

void tst_ConjuntosDeCaracteres::mesmasPaginas_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::addColumn<int>("bytesPalmilha");
    QTest::addColumn<bool>("aceitaOmega");
    QTest::newRow("NONE (Windows-1252 bytes)") << "NONE" << 13 << false;
    QTest::newRow("WIN1252") << "WIN1252" << 13 << false;
    QTest::newRow("UTF8") << "UTF8" << 15 << true;
}

void tst_ConjuntosDeCaracteres::mesmasPaginas()
{
    QFETCH(QString, conjunto);
    QFETCH(int, bytesPalmilha);
    QFETCH(bool, aceitaOmega);
    const auto banco = TBancoDeTeste::comConjunto(conjunto,
        DadosDeTeste::fabricaPequena()
            + QStringLiteral("INSERT INTO SETOR VALUES ('Ç1', 'PESPONTO ÇÃ');\n"
                             "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG2', 'Ç1', '2026-12-16');\n"));
    auto db = banco->abrir();
    // The bytes really are the set's: one per letter in NONE and WIN1252, two for "Ç" and "Ã" in UTF8.
    // (A column of the default set: the other factory keeps its sector names in ISO8859_1.)
    QCOMPARE(TBancoDeTeste::inteiro(
                 *db, QStringLiteral("select octet_length(DESC_ABREVIADA_MP) from MPRIMA where COD_MP = 'S2'")),
        qint64(bytesPalmilha));

    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    QCOMPARE(linhasDoResultado(r),
        DadosDeTeste::resultadoFabricaPequena()
            + QStringList({
                QStringLiteral("SETOR Ç1|PESPONTO ÇÃ|pend=4|dist=4"),
                QStringLiteral("  2026-12-16|PG2|N/A|pend=4|prod=0|prog=4"),
                QStringLiteral("  solado N/A"),
            }));

    // A sector code with an accent in the sector list selects that sector.
    TFiltros f = DadosDeTeste::filtros();
    f.Setores = QStringLiteral("Ç1");
    TRelatorGravador relatorLista;
    const TResultadoDistribuicao lista = dm.GerarDados(f, relatorLista);
    QCOMPARE(lista.setores.size(), 1u);
    QCOMPARE(lista.setores[0].SETOR, QStringLiteral("Ç1"));

    // A character the database's set lacks is an error naming the setting, never a silent '?'.
    f.Setores = QStringLiteral("Ω1");
    TRelatorGravador relatorOmega;
    try {
        const TResultadoDistribuicao omega = dm.GerarDados(f, relatorOmega);
        QVERIFY2(aceitaOmega, "a character outside the set was sent");
        QVERIFY(omega.setores.empty());
    } catch (const TErro& erro) {
        QVERIFY2(!aceitaOmega, qPrintable(erro.texto()));
        QVERIFY2(erro.texto().contains(QLatin1String("SETORES")) && erro.texto().contains(QStringLiteral("Ω")),
            qPrintable(erro.texto()));
    }
}

void tst_ConjuntosDeCaracteres::codigosAcentuados_data()
{
    QTest::addColumn<QString>("conjunto");
    // True adds a product and a program with Ł, a letter Windows-1252 has no byte for, so just the
    // UTF8 row can store them.
    QTest::addColumn<bool>("foraDo1252");
    QTest::newRow("NONE (Windows-1252 bytes)") << "NONE" << false;
    QTest::newRow("WIN1252") << "WIN1252" << false;
    QTest::newRow("UTF8, also a code outside Windows-1252") << "UTF8" << true;
}

void tst_ConjuntosDeCaracteres::codigosAcentuados()
{
    // Product and program codes with accents reach the blocks' parameters: each must find its sole
    // and its program's total, in the default statement and one by one.
    QFETCH(QString, conjunto);
    QFETCH(bool, foraDo1252);
    QString dados = DadosDeTeste::fabricaPequena()
        + QStringLiteral("INSERT INTO SETOR VALUES ('04', 'PALMILHADO');\n"
                         "INSERT INTO MPRIMA VALUES ('TR', 'Solado TR', 'TR', 'SOL', 'SB1');\n"
                         "INSERT INTO PRODUTO_MPRIMA VALUES ('PÇ1', 'TR', 1);\n"
                         "INSERT INTO ITENSPV VALUES (100, 5, 'PGÃ', 'F6', 'PÇ1', 'A');\n"
                         "INSERT INTO ITENSPVGRADE VALUES (100, 5, 34, 1500);\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PGÃ', '04', '2026-12-16');\n");
    // One arg() fills both places of %1, as pending and distributed are equal: 1500 pairs of PGÃ
    // alone, or 1500 + 20 = 1520 when PGŁ is added below.
    QStringList esperado = DadosDeTeste::resultadoFabricaPequena()
        + QStringList({ QStringLiteral("SETOR 04|PALMILHADO|pend=%1|dist=%1").arg(foraDo1252 ? 1520 : 1500),
            QStringLiteral("  2026-12-16|PGÃ|TR|pend=1500|prod=0|prog=1500") });
    if (foraDo1252) {
        dados += QStringLiteral("INSERT INTO PRODUTO_MPRIMA VALUES ('PŁ2', 'S2', 1);\n"
                                "INSERT INTO ITENSPV VALUES (100, 6, 'PGŁ', 'F7', 'PŁ2', 'A');\n"
                                "INSERT INTO ITENSPVGRADE VALUES (100, 6, 35, 20);\n"
                                "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PGŁ', '04', '2026-12-17');\n");
        esperado << QStringLiteral("  2026-12-17|PGŁ|PALMILHA AÇÃO|pend=20|prod=0|prog=20")
                 << QStringLiteral("  solado PALMILHA AÇÃO");
    }
    // Added last in both cases: the soles come after the sector's details, and PALMILHA AÇÃO comes
    // before TR.
    esperado << QStringLiteral("  solado TR");
    const auto banco = TBancoDeTeste::comConjunto(conjunto, dados);
    auto db = banco->abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    COMPARAR_EXECUCAO(dm, esperado);
    // Uses the same connection and the same expected lines, so both ways of querying must agree
    // down to the order of the lines.
    TDistribuicaoUmPorUm umPorUm(*db, m_trace.path());
    COMPARAR_EXECUCAO(umPorUm, esperado);
}

void tst_ConjuntosDeCaracteres::controlesInvisiveisNaoSaoExibidos()
{
    // A right-to-left override before a program's code shows "21" reversed as 12: the texts come out without
    // their format characters, while the product's sole and the program's total are still found by the
    // codes as stored. (The other factory keeps its sectors' names in ISO8859_1, which has no such characters.)
    const QString dados = DadosDeTeste::fabricaPequena()
        + QStringLiteral(u"INSERT INTO SETOR VALUES ('04', 'PALMILHADO');\n"
                         u"INSERT INTO MPRIMA VALUES ('TR', 'Solado TR', 'TR', 'SOL', 'SB1');\n"
                         u"INSERT INTO PRODUTO_MPRIMA VALUES ('P\u202E1', 'TR', 1);\n"
                         u"INSERT INTO ITENSPV VALUES (100, 5, '\u202E21', 'F6', 'P\u202E1', 'A');\n"
                         u"INSERT INTO ITENSPVGRADE VALUES (100, 5, 34, 1500);\n"
                         u"INSERT INTO PRODUCAO_SETOR_PREV VALUES ('\u202E21', '04', '2026-12-16');\n");
    const QStringList esperado = DadosDeTeste::resultadoFabricaPequena()
        + QStringList { QStringLiteral("SETOR 04|PALMILHADO|pend=1500|dist=1500"),
              QStringLiteral("  2026-12-16|21|TR|pend=1500|prod=0|prog=1500"), QStringLiteral("  solado TR") };
    const auto banco = TBancoDeTeste::comConjunto(QStringLiteral("UTF8"), dados);
    auto db = banco->abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    COMPARAR_EXECUCAO(dm, esperado);
}

void tst_ConjuntosDeCaracteres::colunasLargasEmUtf8()
{
    // Codes of 250 characters in UTF8 columns take 1,000 bytes each: a hundred sole parameters would
    // pass the 64 KB of a message, and the programs' list holds 8,191 characters, not 32,765.
    // The three tables remade, each in its schema's shape, with codes of 250.
    const bool nosso = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso;
    const auto banco = TBancoDeTeste::comConjunto(QStringLiteral("UTF8"),
        QStringLiteral("DROP TABLE ITENSPV;\n"
                       "DROP TABLE %1;\n"
                       "DROP TABLE PRODUCAO_SETOR_PREV;\n")
            .arg(nosso ? QStringLiteral("PRODUTO_MPRIMA") : QStringLiteral("FICHA_TECNICA")));
    banco->executar(nosso
            ? QStringLiteral(
                "CREATE TABLE ITENSPV (PEDIDO_IT INTEGER NOT NULL, ITEM_IT SMALLINT NOT NULL, PROG_IT VARCHAR(250),\n"
                "    FICHA_IT VARCHAR(10), PROD_IT VARCHAR(250), PADRON_IT VARCHAR(10), PRIMARY KEY (PEDIDO_IT, "
                "ITEM_IT));\n"
                "CREATE INDEX IX_ITENSPV_PROG ON ITENSPV (PROG_IT);\n"
                "CREATE TABLE PRODUTO_MPRIMA (PROD_FTP VARCHAR(250) NOT NULL, MPRIMA_FTP VARCHAR(10) NOT NULL,\n"
                "    CONSUMO_FTP NUMERIC(15, 4), PRIMARY KEY (PROD_FTP, MPRIMA_FTP));\n"
                "CREATE TABLE PRODUCAO_SETOR_PREV (PROG_PS VARCHAR(250) NOT NULL, SETOR_PS CHAR(4) NOT NULL,\n"
                "    DTSAIDA_PS DATE, PRIMARY KEY (PROG_PS, SETOR_PS));\n")
            : QStringLiteral(
                "CREATE TABLE ITENSPV (ITEM_IT INTEGER NOT NULL, PROD_IT VARCHAR(250), PRECO_IT NUMERIC(18, 2),\n"
                "    PROG_IT VARCHAR(250), PEDIDO_IT BIGINT NOT NULL, PADRON_IT CHAR(14), FICHA_IT VARCHAR(18),\n"
                "    PRIMARY KEY (PEDIDO_IT, ITEM_IT));\n"
                "CREATE TABLE FICHA_TECNICA (ID_FT BIGINT, COD_MATERIAL CHAR(15) NOT NULL, QTD_CONSUMO DOUBLE "
                "PRECISION,\n"
                "    COD_PRODUTO VARCHAR(250) NOT NULL, FASE SMALLINT);\n"
                "CREATE TABLE PRODUCAO_SETOR_PREV (DTSAIDA_PS TIMESTAMP, OBS_PS VARCHAR(200), SETOR_PS CHAR(16) NOT "
                "NULL,\n"
                "    PROG_PS VARCHAR(250) NOT NULL, PRIMARY KEY (SETOR_PS, PROG_PS));\n"));
    QString dados = QStringLiteral("INSERT INTO CONFIG VALUES (1, 'Fábrica');\n"
                                   "INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');\n"
                                   "INSERT INTO SETOR VALUES ('01', 'CORTE');\n"
                                   "INSERT INTO MPRIMA VALUES ('TR', 'Solado TR', 'TR', 'SOL', 'SB1');\n"
                                   "INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');\n");
    QStringList esperado { QStringLiteral("SETOR 01|CORTE|pend=%1|dist=%1").arg(150 * 151 / 2) };
    for (int i = 1; i <= 150; ++i) {
        // The number first: every code differs from the others within what a page shows of it.
        const QString numero = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString produto = numero + QStringLiteral("Ç").repeated(247);
        const QString programa = numero + QStringLiteral("Ã").repeated(247);
        dados += QStringLiteral("INSERT INTO PRODUTO_MPRIMA VALUES ('%1', 'TR', 1);\n"
                                "INSERT INTO ITENSPV VALUES (100, %3, '%2', 'F%3', '%1', 'A');\n"
                                "INSERT INTO ITENSPVGRADE VALUES (100, %3, 34, %3);\n"
                                "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('%2', '01', '2026-12-16');\n")
                     .arg(produto, programa)
                     .arg(i);
        esperado << QStringLiteral("  2026-12-16|%1|TR|pend=%2|prod=0|prog=%2").arg(programa).arg(i);
    }
    esperado << QStringLiteral("  solado TR");
    banco->executar(dados);
    auto db = banco->abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    COMPARAR_EXECUCAO(dm, esperado);
}

void tst_ConjuntosDeCaracteres::soladoDeCodigoAcentuadoNasDuasFabricas_data()
{
    QTest::addColumn<bool>("outraFabrica");
    QTest::addColumn<QString>("conjunto");
    QTest::addColumn<QString>("anexo");
    QTest::addColumn<QString>("solado");
    for (const char* conjunto : { "NONE", "WIN1252", "UTF8" }) {
        QTest::addRow("our procedure, %s", conjunto) << false << conjunto << QString() << "TR";
        QTest::addRow("an inline EXECUTE STATEMENT, %s", conjunto) << true << conjunto << QString() << "TR";
    }
    // What the dashboard did when it attached in NONE to every database: no error, no sole.
    QTest::newRow("an inline EXECUTE STATEMENT, WIN1252, attached in NONE") << true << "WIN1252"
                                                                            << "NONE"
                                                                            << "N/A";
}

void tst_ConjuntosDeCaracteres::soladoDeCodigoAcentuadoNasDuasFabricas()
{
    // The factory's procedure runs the condition we send as its own dynamic SQL: the accented code in
    // it must reach the procedure's text as the procedure's own texts are.
    QFETCH(bool, outraFabrica);
    QFETCH(QString, conjunto);
    QFETCH(QString, anexo);
    QFETCH(QString, solado);
    const QString dados = DadosDeTeste::fabricaPequena()
        + QStringLiteral("INSERT INTO SETOR VALUES ('04', 'PALMILHADO');\n"
                         "INSERT INTO MPRIMA VALUES ('TR', 'Solado TR', 'TR', 'SOL', 'SB1');\n"
                         "INSERT INTO PRODUTO_MPRIMA VALUES ('PÇ1', 'TR', 1);\n"
                         "INSERT INTO ITENSPV VALUES (100, 5, 'PGÃ', 'F6', 'PÇ1', 'A');\n"
                         "INSERT INTO ITENSPVGRADE VALUES (100, 5, 34, 1500);\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PGÃ', '04', '2026-12-16');\n");
    std::unique_ptr<TBancoDeTeste> nosso;
    std::unique_ptr<TBancoOutraFabrica> outro;
    std::unique_ptr<TConexaoFb> db;
    if (outraFabrica) {
        // That factory records exits as DATEs.
        outro = std::make_unique<TBancoOutraFabrica>(
            conjunto, QString(dados).replace(QLatin1String("'2026-12-14 10:00:00'"), QLatin1String("'2026-12-14'")));
        db = outro->abrir(anexo);
    } else {
        nosso = TBancoDeTeste::comConjunto(conjunto, dados);
        db = nosso->abrir();
    }
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    const QStringList linhas = linhasOuErro(dm, DadosDeTeste::filtros());
    QVERIFY2(!linhas.value(0).startsWith(QLatin1String("ERROR")), qPrintable(linhas.value(0)));
    const qsizetype setor = linhas.indexOf(QStringLiteral("SETOR 04|PALMILHADO|pend=1500|dist=1500"));
    QVERIFY2(setor >= 0, qPrintable(linhas.join(u'\n')));
    QCOMPARE(linhas.value(setor + 1), QStringLiteral("  2026-12-16|PGÃ|%1|pend=1500|prod=0|prog=1500").arg(solado));
    QCOMPARE(linhas.value(setor + 2), QStringLiteral("  solado ") + solado);
}

QTEST_GUILESS_MAIN(tst_ConjuntosDeCaracteres)
#include "tst_ConjuntosDeCaracteres.moc"
