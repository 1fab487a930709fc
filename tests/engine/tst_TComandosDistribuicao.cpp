/*
 * Checks how typed lists of sectors and sample-order types become SQL text, and what the server
 * answers when that text is run. The text tests call ListaEntreAspas and LinhasConsulta directly
 * and compare with literals or with a golden copy of the statement, changed one line at a time for
 * each variant. The database tests build a scratch database, open a connection, run GerarDados
 * over it and check sector codes, command counts or the error text. A change to the statement's
 * first 20 lines needs the golden file updated, along with the list positions 12 and 13 used here.
 */
#include "DadosDeTeste.h"
#include "TBancoDeTeste.h"
#include "TRelatorGravador.h"
#include "core/TErro.h"
#include "engine/TComandosDistribuicao.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using DadosDeTeste::golden;
using DadosDeTeste::lerArquivo;

// The split needs CRLF line ends: with bare LF the whole text would stay one item. mid() returns
// fewer items instead of failing when the text is short, so the caller has to check the size
// before indexing.
QStringList linhasDoGolden()
{
    QString texto = QString::fromLatin1(lerArquivo(golden(QStringLiteral("sqlConsulta-setores.sql"))));
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    return linhas.mid(0, 20);
}

// Keeps the order of r.setores, so comparisons built on it check the order of the sectors as well
// as which ones came back.
QStringList setores(const TResultadoDistribuicao& r)
{
    QStringList l;
    for (const TSetor& s : r.setores)
        l << s.SETOR;
    return l;
}
} // namespace

/// The pending-production statement and its sector and sample-order lists.
class tst_TComandosDistribuicao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listaEntreAspas_data();
    void listaEntreAspas();
    void listaEntreAspasKeepingEmpties_data();
    void listaEntreAspasKeepingEmpties();
    void linhasDaConsulta_data();
    void linhasDaConsulta();
    void tiposDeAmostraGuardamItensVazios_data();
    void tiposDeAmostraGuardamItensVazios();
    void semTiposDeAmostra_data();
    void semTiposDeAmostra();
    void itensHostis_data();
    void itensHostis();
    void limitesDaJanelaDeDatas();
    void cleanupTestCase();

private:
    /// One database for all rows of the hostile-item table.
    std::unique_ptr<TBancoDeTeste> m_bancoHostil;
};

void tst_TComandosDistribuicao::initTestCase()
{
    // The trace writes dates in the system's short format: fix it for the golden files.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Outside double quotes, commas and white space both separate items; each item comes out in single
// quotes, joined by a comma and a space. The char literals are converted from UTF-8 when they
// enter a QString column, which the accented row depends on.
void tst_TComandosDistribuicao::listaEntreAspas_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("sql");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("spaces only") << "   "
                                 << "";
    QTest::newRow("commas") << "01,02"
                            << "'01', '02'";
    QTest::newRow("spaces separate like commas") << "01 02"
                                                 << "'01', '02'";
    QTest::newRow("comma and spaces") << " 01 ,  02 "
                                      << "'01', '02'";
    QTest::newRow("two commas: empty item left out") << "01,,02"
                                                     << "'01', '02'";
    QTest::newRow("trailing comma: final empty item left out") << "01,"
                                                               << "'01'";
    // Gives the same text as "01," because empty items are dropped here. The two inputs differ
    // only when empties are kept: tiposDeAmostraGuardamItensVazios_data expects a final '' for
    // "AM," and none for "AM, ".
    QTest::newRow("trailing comma and space: no final item") << "01, "
                                                             << "'01'";
    // With no item left the result is an empty string, not a quoted empty literal, which would
    // compare with blank codes.
    QTest::newRow("lone comma: no item at all") << ","
                                                << "";
    QTest::newRow("tab and newline separate") << "01\t02\n03"
                                              << "'01', '02', '03'";
    QTest::newRow("single quote doubled") << "O'BRIEN,02"
                                          << "'O''BRIEN', '02'";
    QTest::newRow("quoted item keeps comma and space") << "\"quoted, item\",03"
                                                       << "'quoted, item', '03'";
    // The typed text is "a""b". Inside double quotes a doubled one stands for a single character
    // and does not end the item, so the result is one item, a"b.
    QTest::newRow("doubled double quote inside quotes") << "\"a\"\"b\""
                                                        << "'a\"b'";
    QTest::newRow("unterminated quote runs to the end") << "\"abc, def"
                                                        << "'abc, def'";
    QTest::newRow("text right after closing quote is a new item") << "\"a\"b"
                                                                  << "'a', 'b'";
    QTest::newRow("empty quoted item left out") << "\"\",01"
                                                << "'01'";
    QTest::newRow("accents kept") << "MÃO,AÇÃO"
                                  << "'MÃO', 'AÇÃO'";
    // The spaces cut this into four items: x'), or, 1=1 and --. Doubling the single quote of the
    // first gives 'x'')', so the parenthesis stays inside the literal.
    QTest::newRow("hostile: closing the literal") << "x') or 1=1 --"
                                                  << "'x'')', 'or', '1=1', '--'";
    QTest::newRow("hostile: quoted injection stays one literal") << "\"x') or 1=1 --\""
                                                                 << "'x'') or 1=1 --'";
    // Three quotes in a row at the start: one opens the literal and the next two are the typed
    // quote, doubled.
    QTest::newRow("hostile: terminator") << "';drop"
                                         << "''';drop'";
    QTest::newRow("hostile: parameter look-alike") << ":DATA_SAIDA_INI"
                                                   << "':DATA_SAIDA_INI'";
    QTest::newRow("hostile: comment opener") << "/*"
                                             << "'/*'";
}

void tst_TComandosDistribuicao::listaEntreAspas()
{
    QFETCH(QString, lista);
    QFETCH(QString, sql);
    // Called without the second argument, so this also fixes the default: empty items are left
    // out.
    QCOMPARE(TComandosDistribuicao::ListaEntreAspas(lista), sql);
}

// The same parsing with Vazios::Manter: an item that is empty after a final comma or between
// double quotes becomes ''.
void tst_TComandosDistribuicao::listaEntreAspasKeepingEmpties_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("sql");
    QTest::newRow("trailing empty item") << "AM,"
                                         << "'AM', ''";
    QTest::newRow("empty quoted item") << "\"\",01"
                                       << "'', '01'";
    QTest::newRow("no empty item") << "AM,AMO"
                                   << "'AM', 'AMO'";
}

void tst_TComandosDistribuicao::listaEntreAspasKeepingEmpties()
{
    QFETCH(QString, lista);
    QFETCH(QString, sql);
    QCOMPARE(TComandosDistribuicao::ListaEntreAspas(lista, TComandosDistribuicao::Vazios::Manter), sql);
}

// Each expected list is a copy of the golden lines with at most one line changed, so a failing row
// points at that line. The sample types are not a column: linhasDaConsulta passes "A,B" for every
// row.
void tst_TComandosDistribuicao::linhasDaConsulta_data()
{
    QTest::addColumn<QString>("setores");
    QTest::addColumn<bool>("apenasAmostra");
    QTest::addColumn<QStringList>("esperado");
    const QStringList g = linhasDoGolden();
    // Guards the fixed positions below. When it fails, the function returns before adding a row,
    // instead of indexing past the end of a short list.
    QCOMPARE(g.size(), 20);

    QTest::newRow("sector list, samples left out") << "01,02" << false << g;
    QTest::newRow("sectors separated by a space") << "01 02" << false << g;
    QStringList semSetores = g;
    semSetores.removeAt(12);
    QTest::newRow("no sector list: line 13 absent") << "" << false << semSetores;
    QStringList amostras = g;
    amostras[13] = QStringLiteral("AND P.TIPO_PV IN ('A', 'B')");
    QTest::newRow("samples only") << "01,02" << true << amostras;
    QStringList aspas = g;
    aspas[12] = QStringLiteral(" AND S.COD_SE in ('0''1', '02')");
    QTest::newRow("quote doubled, empty item left out") << "0'1,,02" << false << aspas;
}

void tst_TComandosDistribuicao::tiposDeAmostraGuardamItensVazios_data()
{
    QTest::addColumn<QString>("tipos");
    QTest::addColumn<QString>("linha14");
    // Unlike the sector list, the sample-order types keep their empty items: a blank order type is
    // then one of the sample types.
    QTest::newRow("trailing comma") << "AM,"
                                    << "AND P.TIPO_PV NOT IN ('AM', '')";
    QTest::newRow("two commas") << "AM,,B"
                                << "AND P.TIPO_PV NOT IN ('AM', '', 'B')";
    QTest::newRow("lone comma") << ","
                                << "AND P.TIPO_PV NOT IN ('', '')";
    QTest::newRow("trailing comma and space: no final item") << "AM, "
                                                             << "AND P.TIPO_PV NOT IN ('AM')";
}

void tst_TComandosDistribuicao::tiposDeAmostraGuardamItensVazios()
{
    QFETCH(QString, tipos);
    QFETCH(QString, linha14);
    const QStringList linhas = TComandosDistribuicao::LinhasConsulta(DadosDeTeste::filtros(), tipos);
    QCOMPARE(linhas.at(12), linha14);
}

void tst_TComandosDistribuicao::linhasDaConsulta()
{
    QFETCH(QString, setores);
    QFETCH(bool, apenasAmostra);
    QFETCH(QStringList, esperado);
    TFiltros f = DadosDeTeste::filtros();
    f.Setores = setores;
    f.ApenasPedidosAmostra = apenasAmostra;
    QCOMPARE(TComandosDistribuicao::LinhasConsulta(f, QStringLiteral("A,B")), esperado);
}

// Each value is the SQL that takes the place of the fixture's PARAM insert; an empty one leaves
// the table without that row.
void tst_TComandosDistribuicao::semTiposDeAmostra_data()
{
    QTest::addColumn<QString>("parametro");
    QTest::newRow("no PARAM row") << "";
    QTest::newRow("empty value") << "INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', '');";
    QTest::newRow("null value") << "INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', NULL);";
    QTest::newRow("spaces only") << "INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', '   ');";
}

void tst_TComandosDistribuicao::semTiposDeAmostra()
{
    QFETCH(QString, parametro);
    QString sql = DadosDeTeste::fabricaPequena();
    // The replacement matches the fixture's text exactly. If that insert were reworded, nothing
    // would be replaced, type AM would stay, and the run would reach the QFAIL below instead of
    // passing unnoticed.
    sql.replace(
        QStringLiteral("INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');"), parametro);
    TBancoDeTeste banco(sql);
    // A new directory for each row, so a trace file left by another run cannot upset the check
    // that none was written.
    QTemporaryDir trace;
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, trace.path());
    TRelatorGravador relator;
    try {
        dm.GerarDados(DadosDeTeste::filtros(), relator);
        QFAIL("a run without sample-order types must fail");
    } catch (const TErro& erro) {
        // A message the factory can act on, naming the PARAM row, instead of the server's "IN ()" syntax error.
        QVERIFY2(erro.texto().contains(QLatin1String("PARAM")), qPrintable(erro.texto()));
        QVERIFY2(erro.texto().contains(QLatin1String("GERAR_FICHA_PRODUCAO")), qPrintable(erro.texto()));
        QVERIFY2(erro.texto().contains(QLatin1String("TIPO_PEDIDO_AMOSTRA")), qPrintable(erro.texto()));
        QVERIFY(!erro.texto().contains(QLatin1String("Token unknown")));
    }
    // The reporter must be finished exactly once even though the run ended in an exception.
    QCOMPARE(relator.finalizacoes, 1);
    // Server date and sample types only: the main statement was never sent, no trace written.
    QCOMPARE(dm.comandosNaExecucao(), 2);
    QVERIFY(!QFile::exists(trace.filePath(QStringLiteral("SQL/sqlConsulta.sql"))));
}

void tst_TComandosDistribuicao::itensHostis_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QStringList>("setoresEsperados");
    // The fixture has sectors coded ':AB', '--, /* and 01..03; PG1 is planned in all of them.
    QTest::newRow("colon inside a literal is not a placeholder") << ":AB" << QStringList { ":AB" };
    QTest::newRow("parameter name inside a literal") << ":DATA_SAIDA_INI" << QStringList {};
    QTest::newRow("closing the literal and commenting out") << "x') or 1=1 --" << QStringList {};
    QTest::newRow("quoted injection") << "\"x') or 1=1 --\"" << QStringList {};
    QTest::newRow("terminator") << "';drop" << QStringList {};
    QTest::newRow("comment opener is a code") << "/*" << QStringList { "/*" };
    // The SETOR insert in itensHostis writes this code as '''--': the doubled quote is the code's
    // own first character, followed by two dashes.
    QTest::newRow("quote and comment marker are a code") << "'--" << QStringList { "'--" };
    // Six items reach the statement: 01, x'), or, 1=1, -- and :AB. Only the first and the last are
    // sector codes in the fixture, and they come back in code order, as '0' sorts before ':'.
    QTest::newRow("hostile item beside a real one") << "01,x') or 1=1 --,:AB" << QStringList { "01", ":AB" };
    // The double quotes make this the single code '01,02', which no sector has, although 01 and 02
    // both exist.
    QTest::newRow("quoted comma list is one item") << "\"01,02\"" << QStringList {};
}

void tst_TComandosDistribuicao::itensHostis()
{
    QFETCH(QString, lista);
    QFETCH(QStringList, setoresEsperados);
    // Built on the first data row and kept for the others, which only read it. Each row still
    // opens its own connection and makes its own engine.
    if (!m_bancoHostil)
        m_bancoHostil = std::make_unique<TBancoDeTeste>(DadosDeTeste::fabricaPequena() + QStringLiteral(R"(
INSERT INTO SETOR VALUES (':AB', 'DOIS PONTOS');
INSERT INTO SETOR VALUES ('''--', 'ASPA E COMENTARIO');
INSERT INTO SETOR VALUES ('/*', 'COMENTARIO');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', ':AB', '2026-12-16');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '''--', '2026-12-16');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '/*', '2026-12-16');
)"));
    QTemporaryDir trace;
    auto db = m_bancoHostil->abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, trace.path());
    TFiltros f = DadosDeTeste::filtros();
    f.Setores = lista;
    TRelatorGravador relator;
    // Prepared, executed and answered: the items only ever compare with sector codes.
    const TResultadoDistribuicao r = dm.GerarDados(f, relator);
    QCOMPARE(setores(r), setoresEsperados);
    // PG1 has 24 pairs, 2 of them in a sample order that this filter leaves out, so 22 are
    // pending. In sector 01 one ticket of 7 is already done, which leaves 15.
    for (const TSetor& s : r.setores)
        QCOMPARE(s.TOTAL_PEND, TPares(s.SETOR == QLatin1String("01") ? 15 : 22));
}

// Uses windows of a single day, with start and end equal: if either end were exclusive, the run
// would find nothing. Both runs share one engine, so the second also shows that sector 01 does not
// linger from the first.
void tst_TComandosDistribuicao::limitesDaJanelaDeDatas()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    QTemporaryDir trace;
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, trace.path());
    // The dates set below count only while the record has no day counts; with those, the run
    // computes its window from the server's date instead.
    TFiltros f = DadosDeTeste::filtros();
    // Both ends inclusive: 14/12 (sector 01) is the first day, 15/12 (sector 02) the last.
    f.DataSaidaInicial = TDataHora::deData(QDate(2026, 12, 14));
    f.DataSaidaFinal = TDataHora::deData(QDate(2026, 12, 14));
    TRelatorGravador r1;
    QCOMPARE(setores(dm.GerarDados(f, r1)), QStringList { QStringLiteral("01") });
    f.DataSaidaInicial = TDataHora::deData(QDate(2026, 12, 15));
    f.DataSaidaFinal = TDataHora::deData(QDate(2026, 12, 15));
    TRelatorGravador r2;
    QCOMPARE(setores(dm.GerarDados(f, r2)), QStringList { QStringLiteral("02") });
}

void tst_TComandosDistribuicao::cleanupTestCase()
{
    // Runs after the last test function. The pointer is still null when itensHostis was not among
    // the functions run, and reset() then does nothing.
    m_bancoHostil.reset();
}

QTEST_GUILESS_MAIN(tst_TComandosDistribuicao)
#include "tst_TComandosDistribuicao.moc"
