/*
 * Reads values of the types introduced with Firebird 4 and checks that they arrive exact, or fail
 * with an error when they do not fit in 64 bits. The data rows supply SQL expressions that the
 * tests paste into a one-row select, so a new case needs only a new row. initTestCase() creates a
 * database and an attachment that the value tests share; tests that depend on the state of a fresh
 * session attach again to the same database.
 */
#include "ServidorFirebird4.h"
#include "TBancoDeTeste.h"
#include "firebird/TClienteFb.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TErroFb.h"
#include "firebird/TTransacaoFb.h"
#include "core/TErro.h"

#include <QtTest>

namespace {
// The value as written, whichever type carries it (a double with all its digits).
QString textoExato(const TValorFb& v)
{
    // 17 significant digits tell any two doubles apart, and the 'g' format drops trailing zeros,
    // so 1234.5 still prints as 1234.5.
    if (const auto* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 17);
    if (const auto* n = std::get_if<TNumeroFb>(&v))
        return n->texto();
    if (const auto* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    // Matches none of the expected texts, so an unforeseen type fails the comparison.
    return QStringLiteral("(other type)");
}
} // namespace

/// What a Firebird 4 server sends that a Firebird 3 one never did (INT128 and the NUMERIC(38) built on
/// it, DECFLOAT, times WITH TIME ZONE), read through whichever client library the program carries.
/// Needs the server of ServidorFirebird4; skipped without one.
class tst_TiposFirebird4 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void versaoEConversoesEmCadaAnexo();
    void valores_data();
    void valores();
    void foraDe64Bits_data();
    void foraDe64Bits();
    void fusoDaSessao_data();
    void fusoDaSessao();
    void cleanupTestCase();

private:
    // Stays empty when initTestCase() skips, which is how cleanupTestCase() knows there is nothing
    // to delete.
    QString m_banco;
    std::unique_ptr<TConexaoFb> m_conexao;
};

void tst_TiposFirebird4::initTestCase()
{
    // Skipping in initTestCase() makes Qt Test leave out the test functions as well.
    if (const QString ausente = ServidorFirebird4::ausente(); !ausente.isEmpty())
        QSKIP(qPrintable(ausente));
    // Both columns add up to 1500, from 1000.5 and 499.5, but the NUMERIC sum keeps its three
    // decimals while the DECFLOAT one is expected without any.
    m_banco = ServidorFirebird4::criarBanco(QStringLiteral("tipos-fb4.fdb"), QStringLiteral("UTF8"),
        QStringLiteral("CREATE TABLE GRADE (QTPED_IT NUMERIC(15, 3), PARES DECFLOAT(16));\n"
                       "INSERT INTO GRADE VALUES (1000.500, 1000.5);\n"
                       "INSERT INTO GRADE VALUES (499.500, 499.5);\n"));
    m_conexao = ServidorFirebird4::abrir(m_banco);
}

void tst_TiposFirebird4::versaoEConversoesEmCadaAnexo()
{
    const TServidorFb& servidor = m_conexao->servidor();
    QVERIFY2(servidor.principal() >= 4, qPrintable(servidor.versao));
    QCOMPARE(servidor.conversoes, TServidorFb::ConversoesPara(servidor.principal(), TClienteFb::versaoPrincipal()));
    QVERIFY2(servidor.descricao().contains(servidor.versao), qPrintable(servidor.descricao()));
    // A new attachment (a reconnection) starts with the server's defaults: the binds are asked again.
    auto outra = ServidorFirebird4::abrir(m_banco);
    QCOMPARE(outra->servidor().conversoes, servidor.conversoes);
    // Shows that the conversions are in force on the second attachment, not merely listed: the sum
    // has to arrive as an exact number with its scale. std::get throws if another type comes back.
    const auto linhas = TBancoDeTeste::linhas(*outra, QStringLiteral("select sum(QTPED_IT) from GRADE"));
    QCOMPARE(std::get<TNumeroFb>(linhas.at(0).at(0)).texto(), QStringLiteral("1500.000"));
}

void tst_TiposFirebird4::valores_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("inteiro");
    // sum() of a NUMERIC(15..18) is an INT128-based NUMERIC(38) on Firebird 4: "Data type unknown" to
    // a Firebird 3 client that is not given it as BIGINT.
    QTest::newRow("sum of NUMERIC(15,3)") << "(select sum(QTPED_IT) from GRADE)"
                                          << "1500.000" << qint64(1500);
    // Without its decimal point the value has 17 digits and fits in 64 bits, although the declared
    // type is wider. The integer reading rounds .567 away from zero, hence the final 5.
    QTest::newRow("NUMERIC(38,3)") << "cast(-12345678901234.567 as numeric(38, 3))"
                                   << "-12345678901234.567" << qint64(-12345678901235);
    // 2^63 - 1, the largest signed 64-bit value; foraDe64Bits_data() starts with the next one.
    QTest::newRow("INT128 at the 64-bit edge") << "cast(9223372036854775807 as int128)"
                                               << "9223372036854775807" << qint64(9223372036854775807);
    QTest::newRow("DECFLOAT(16) sum") << "(select sum(PARES) from GRADE)"
                                      << "1500" << qint64(1500);
    // A half goes up to 1235, where rounding to even would give 1234.
    QTest::newRow("DECFLOAT(16)") << "cast(1234.5 as decfloat(16))"
                                  << "1234.5" << qint64(1235);
    QTest::newRow("DECFLOAT(34)") << "cast(-98765432.25 as decfloat(34))"
                                  << "-98765432.25" << qint64(-98765432);
    QTest::newRow("BOOLEAN") << "(1 = 1)"
                             << "true" << qint64(1);
}

// Reads the same column twice, once in whatever type it arrives and once as a rounded integer, so
// the two ways of reading are checked against each other's row.
void tst_TiposFirebird4::valores()
{
    QFETCH(QString, expressao);
    QFETCH(QString, texto);
    QFETCH(qint64, inteiro);
    TTransacaoFb t = m_conexao->iniciarLeitura();
    TComandoFb c = m_conexao->preparar(t, QStringLiteral("select %1 as VALOR from RDB$DATABASE").arg(expressao));
    TCursorFb cursor = c.abrir(t);
    QVERIFY(cursor.proxima());
    QCOMPARE(textoExato(cursor.valor(0)), texto);
    QCOMPARE(cursor.inteiro(0), inteiro);
}

// The first value is 2^63, one more than a signed 64-bit integer holds; the others are too large
// by several digits, with a negative sign and with an exponent.
void tst_TiposFirebird4::foraDe64Bits_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::newRow("INT128 past 64 bits") << "cast(9223372036854775808 as int128)";
    QTest::newRow("NUMERIC(38,2) past 64 bits") << "cast(-123456789012345678901.25 as numeric(38, 2))";
    QTest::newRow("DECFLOAT(34) past 64 bits") << "cast(1e30 as decfloat(34))";
}

void tst_TiposFirebird4::foraDe64Bits()
{
    // Never a wrapped number: an error that names the column, whether the server converts the value
    // (Firebird 3 client) or the layer reads it (Firebird 4 client).
    QFETCH(QString, expressao);
    TTransacaoFb t = m_conexao->iniciarLeitura();
    // The small column comes first, so that an error naming the wrong column can be noticed.
    // Preparing stays outside the try: the failure is expected only once the row is opened,
    // fetched or read.
    TComandoFb c
        = m_conexao->preparar(t, QStringLiteral("select 1 as UM, %1 as VALOR_GRANDE from RDB$DATABASE").arg(expressao));
    try {
        TCursorFb cursor = c.abrir(t);
        QVERIFY(cursor.proxima());
        const qint64 lido = cursor.inteiro(1);
        // Reached only if a number came back; it is printed to show what the overflow turned into.
        QFAIL(qPrintable(QStringLiteral("read as %1").arg(lido)));
    } catch (const TErro& erro) {
        QVERIFY2(erro.texto().contains(QLatin1String("VALOR_GRANDE")), qPrintable(erro.texto()));
        QVERIFY2(!erro.texto().contains(QLatin1String("UM,")), qPrintable(erro.texto()));
    }
}

// São Paulo is at -03:00 and Tokyo at +09:00, so 23:30 on the 16th is 02:30 UTC and 11:30 in Tokyo
// on the 17th.
void tst_TiposFirebird4::fusoDaSessao_data()
{
    QTest::addColumn<QString>("fuso");
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QTime>("hora");
    // 23:30 in São Paulo is already the next day in Tokyo: the date is the session's.
    const QString carimbo = QStringLiteral("cast('2026-12-16 23:30:00 America/Sao_Paulo' as timestamp with time zone)");
    QTest::newRow("TIMESTAMP WITH TIME ZONE, session in São Paulo")
        << "America/Sao_Paulo" << carimbo << QDate(2026, 12, 16) << QTime(23, 30);
    QTest::newRow("TIMESTAMP WITH TIME ZONE, session in Tokyo")
        << "Asia/Tokyo" << carimbo << QDate(2026, 12, 17) << QTime(11, 30);
    // A time alone comes with the date 1899-12-30, and 10:00 UTC is 19:00 in Tokyo.
    QTest::newRow("TIME WITH TIME ZONE, session in Tokyo")
        << "Asia/Tokyo"
        << "cast('10:00:00 +00:00' as time with time zone)" << QDate(1899, 12, 30) << QTime(19, 0);
}

void tst_TiposFirebird4::fusoDaSessao()
{
    QFETCH(QString, fuso);
    QFETCH(QString, expressao);
    QFETCH(QDate, data);
    QFETCH(QTime, hora);
    // The time zone belongs to the session, so setting it on the shared attachment would carry
    // over into later rows and tests.
    auto conexao = ServidorFirebird4::abrir(m_banco);
    TTransacaoFb t = conexao->iniciarLeitura();
    // Must run before the select is opened, since the server converts to the zone then in force.
    conexao->executar(t, QStringLiteral("SET TIME ZONE '%1'").arg(fuso));
    TComandoFb c = conexao->preparar(t, QStringLiteral("select %1 from RDB$DATABASE").arg(expressao));
    TCursorFb cursor = c.abrir(t);
    QVERIFY(cursor.proxima());
    QCOMPARE(cursor.dataHora(0).data(), data);
    QCOMPARE(cursor.dataHora(0).hora(), hora);
}

void tst_TiposFirebird4::cleanupTestCase()
{
    // The attachment is closed first, because the database is deleted next.
    m_conexao.reset();
    if (!m_banco.isEmpty())
        ServidorFirebird4::apagarBanco(m_banco);
}

QTEST_GUILESS_MAIN(tst_TiposFirebird4)
#include "tst_TiposFirebird4.moc"
