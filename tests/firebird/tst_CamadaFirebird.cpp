/*
 * Runs the Firebird client layer against a real test database and checks what comes back value by
 * value. The usual path is a transaction, a statement prepared in it, parameters set by position
 * or name, a cursor opened on it, and `proxima()` before any column is read. One database and one
 * attachment are made before the first test and shared; tests that count transactions or need
 * another character set open their own. The tests of marker parsing, encoding and bind selection
 * call plain functions and send nothing to the server. A test that changes rows in the shared
 * database must leave it as it found it.
 */
#include "TBancoDeTeste.h"
#include "firebird/TClienteFb.h"
#include "firebird/TCodificacaoFb.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TErroFb.h"
#include "firebird/TTransacaoFb.h"

#include <QTimeZone>
#include <QtTest>
#include <ibase.h>

/// The layer over Firebird's client interface: exact numbers, naive dates, parameters by name,
/// character sets, errors with their codes, the statement count.
class tst_CamadaFirebird : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test and `cleanupTestCase` after the last. A slot ending
    // in `_data` supplies the rows for the slot of the same name, which runs once per row.
    void initTestCase();
    void numerosExatos_data();
    void numerosExatos();
    void datasIngenuas();
    void semNomes_data();
    void semNomes();
    void codificacao_data();
    void codificacao();
    void erroComCodigos();
    void contaComandos();
    void handlesEndWhenLetGo();
    void conversoes_data();
    void conversoes();
    void servidorDoAnexo();
    void textosDeCadaConjunto_data();
    void textosDeCadaConjunto();
    void anexoEmWin1252NaoLeOQueEleNaoTem();
    void comandosObservados();
    void cleanupTestCase();

private:
    // Both are empty until `initTestCase` has run. The database is declared first, so on
    // destruction the attachment goes before it.
    std::unique_ptr<TBancoDeTeste> m_banco;
    std::unique_ptr<TConexaoFb> m_conexao;
};

void tst_CamadaFirebird::initTestCase()
{
    // `contaComandos` looks this row up by ID 1 and compares the name, accent included, so neither
    // can change alone.
    m_banco = std::make_unique<TBancoDeTeste>(QStringLiteral("INSERT INTO CONFIG VALUES (1, 'Fábrica');"));
    m_conexao = m_banco->abrir();
}

// `texto` is the number with all the decimal places of its type, trailing zeros included;
// `arredondado` is the same number as a whole one.
void tst_CamadaFirebird::numerosExatos_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("arredondado");
    // Through a double, 1234567.89 reads back as 1234567.8900000001.
    QTest::newRow("NUMERIC(15,4)") << "cast(1234567.89 as numeric(15, 4))"
                                   << "1234567.8900" << qint64(1234568);
    // A half rounds away from zero: -0.50 gives -1, where truncation or rounding to even would
    // give 0.
    QTest::newRow("DECIMAL(18,2) negative half") << "cast(-0.5 as decimal(18, 2))"
                                                 << "-0.50" << qint64(-1);
    // Firebird keeps this type as a scaled 16-bit integer: 12.3 is held as 123 with one decimal
    // place, so the scale must be applied to the smallest width too.
    QTest::newRow("NUMERIC(4,1) in a SMALLINT") << "cast(12.3 as numeric(4, 1))"
                                                << "12.3" << qint64(12);
    // The largest signed 32-bit value is 2,147,483,647; cut to 32 bits, this one would turn
    // negative.
    QTest::newRow("BIGINT past 32 bits") << "cast(3000000000 as bigint)"
                                         << "3000000000" << qint64(3'000'000'000);
    // A double is sure of only about 15 significant digits, so these 18 survive only if the value
    // stays an integer with a scale.
    QTest::newRow("18 digits") << "cast(123456789012.345678 as numeric(18, 6))"
                               << "123456789012.345678" << qint64(123456789012);
}

void tst_CamadaFirebird::numerosExatos()
{
    QFETCH(QString, expressao);
    QFETCH(QString, texto);
    QFETCH(qint64, arredondado);
    TTransacaoFb t = m_conexao->iniciarLeitura();
    // The expression is SQL, not a value, so it goes into the text. `RDB$DATABASE` has exactly one
    // row, which makes one fetch enough.
    TComandoFb c = m_conexao->preparar(t, QStringLiteral("select %1 from RDB$DATABASE").arg(expressao));
    TCursorFb cursor = c.abrir(t);
    QVERIFY(cursor.proxima());
    QCOMPARE(cursor.numero(0).texto(), texto);
    QCOMPARE(cursor.inteiro(0), arredondado);
    // And back as a parameter, exactly.
    TComandoFb volta = m_conexao->preparar(t, QStringLiteral("select cast(? as numeric(18, 6)) from RDB$DATABASE"));
    // The parameter is cast to six places, so "1234567.8900" returns as "1234567.890000": the text
    // has to start with the original, not equal it. The comparison as doubles alone would miss a
    // difference in the last of 18 digits.
    volta.definir(0, cursor.numero(0));
    TCursorFb cursorVolta = volta.abrir(t);
    QVERIFY(cursorVolta.proxima());
    QCOMPARE(cursorVolta.numero(0).texto().toDouble(), texto.toDouble());
    QVERIFY(cursorVolta.numero(0).texto().startsWith(texto));
}

void tst_CamadaFirebird::datasIngenuas()
{
    // 02:30 on 29 March 2026 does not exist in Europe's summer-time change: a naive value keeps it.
    qputenv("TZ", "Europe/Lisbon");
    TTransacaoFb t = m_conexao->iniciarLeitura();
    // Lisbon's clocks jump from 01:00 to 02:00 that day, so 01:30 is a missing time in the zone
    // just set. Any passage through local time would move it by an hour.
    TComandoFb c = m_conexao->preparar(t,
        QStringLiteral("select timestamp '2026-03-29 01:30:00.123', date '1899-12-31', cast(? as timestamp) from "
                       "RDB$DATABASE"));
    // The opposite case: 01:30 happens twice in Lisbon on this day, when the clocks go back.
    // Building the value in UTC keeps Qt from having to choose one of the two.
    const TDataHora parametro = TDataHora::deDataHora(QDateTime(QDate(2026, 10, 25), QTime(1, 30), QTimeZone::utc()));
    c.definir(0, parametro);
    TCursorFb cursor = c.abrir(t);
    QVERIFY(cursor.proxima());
    QCOMPARE(cursor.dataHora(0).data(), QDate(2026, 3, 29));
    QCOMPARE(cursor.dataHora(0).hora(), QTime(1, 30, 0, 123));
    // A DATE carries no time, and this one lies before 1970, so the conversion must also work for
    // days before the Unix epoch.
    QCOMPARE(cursor.dataHora(1).data(), QDate(1899, 12, 31));
    QCOMPARE(cursor.dataHora(2), parametro);
    // The variable belongs to the whole process, so it is removed for the tests that follow.
    qunsetenv("TZ");
}

// Firebird itself takes only `?` markers. `nomes` lists one name per marker in order of position,
// so a repeated name appears again: `:A`, `:B`, `:A` fill positions 0, 1 and 2.
void tst_CamadaFirebird::semNomes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("two names, one twice") << "a = :A and b = :B or c = :A"
                                          << "a = ? and b = ? or c = ?" << QStringList { "A", "B", "A" };
    QTest::newRow("inside a literal: text") << "x = ':A' and y = :B"
                                            << "x = ':A' and y = ?" << QStringList { "B" };
    // The apostrophe of "don't" must not open a literal, or the `:A` on the next line would be
    // taken for text and stay unreplaced. The comment ends at the line feed.
    QTest::newRow("apostrophe in a line comment") << "-- don't :X\nwhere a = :A"
                                                  << "-- don't :X\nwhere a = ?" << QStringList { "A" };
    QTest::newRow("block comment") << "/* :X 'a */ a = :A"
                                   << "/* :X 'a */ a = ?" << QStringList { "A" };
    // A doubled quote does not end the literal, so `:A` remains text, while `:B` after the real
    // closing quote is a marker.
    QTest::newRow("doubled quote") << "x = 'it''s :A' and :B"
                                   << "x = 'it''s :A' and ?" << QStringList { "B" };
    // Double quotes delimit an identifier, and a colon inside one is part of the name.
    QTest::newRow("quoted name") << "select \":A\" from T where a = :A"
                                 << "select \":A\" from T where a = ?" << QStringList { "A" };
}

void tst_CamadaFirebird::semNomes()
{
    QFETCH(QString, sql);
    QFETCH(QString, esperado);
    QFETCH(QStringList, nomes);
    const auto [texto, achados] = TComandoFb::SemNomes(sql);
    QCOMPARE(texto, esperado);
    QCOMPARE(achados, nomes);
}

void tst_CamadaFirebird::codificacao_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes"); // empty: not encodable
    // NONE declares no character set, so the layer has to pick one. The euro at 0x80 tells
    // Windows-1252 from ISO 8859-1, which has no euro.
    QTest::newRow("NONE is Windows-1252") << "NONE"
                                          << "MÃO €" << QByteArray("M\xC3O \x80");
    QTest::newRow("WIN1252") << "WIN1252"
                             << "AÇÃO" << QByteArray("A\xC7\xC3O");
    QTest::newRow("WIN1252 lacks omega") << "WIN1252"
                                         << "Ω" << QByteArray();
    QTest::newRow("UTF8") << "UTF8"
                          << "MÃO" << QByteArray("M\xC3\x83O");
    // The two Western sets are kept apart: treated as Windows-1252, this text would encode as 0x80
    // instead of being refused.
    QTest::newRow("ISO8859_1 lacks the euro") << "ISO8859_1"
                                              << "€" << QByteArray();
    QTest::newRow("ISO8859_1") << "ISO8859_1"
                               << "MÃO" << QByteArray("M\xC3O");
    // Falling back to a Western set would fail here, since Windows-1252 has no code for this
    // Cyrillic letter.
    QTest::newRow("WIN1251 by name") << "WIN1251"
                                     << "Ж" << QByteArray("\xC6");
}

void tst_CamadaFirebird::codificacao()
{
    QFETCH(QString, conjunto);
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    const TCodificacaoFb c = TCodificacaoFb::doNome(conjunto);
    const std::optional<QByteArray> codificado = c.codificar(texto);
    // Text the set cannot hold yields no value at all, rather than bytes with a substitute
    // character in them.
    QCOMPARE(codificado.has_value(), !bytes.isEmpty());
    if (!codificado) {
        // The rows that cannot be encoded hold a single character, so the first one without a code
        // is the whole text.
        QCOMPARE(c.primeiroSemCodigo(texto), texto);
        return;
    }
    QCOMPARE(*codificado, bytes);
    QCOMPARE(c.decodificar(bytes.constData(), bytes.size()), texto);
}

void tst_CamadaFirebird::erroComCodigos()
{
    TTransacaoFb t = m_conexao->iniciarLeitura();
    try {
        // The missing table is reported while preparing; nothing has to be executed for the error
        // to appear.
        m_conexao->preparar(t, QStringLiteral("select * from TABELA_QUE_NAO_EXISTE"));
        QFAIL("prepared a statement on a missing table");
    } catch (const TErroFb& erro) {
        // `codigo()` gives the general SQL error, while the precise cause sits further along the
        // status vector, where `contem` finds it.
        QCOMPARE(erro.codigo(), isc_dsql_error);
        QVERIFY(erro.contem(isc_dsql_relation_err));
        QVERIFY2(erro.texto().contains(QLatin1String("TABELA_QUE_NAO_EXISTE")), qPrintable(erro.texto()));
        QVERIFY(!erro.conexaoPerdida());
    }
    // The codes decide, wherever they sit in the vector.
    QVERIFY(TErroFb::ConexaoPerdida({ isc_dsql_error, isc_net_read_err }));
    QVERIFY(TErroFb::ConexaoPerdida({ isc_att_shutdown }));
    QVERIFY(!TErroFb::ConexaoPerdida({ isc_dsql_error, isc_dsql_relation_err }));
    // A rejected statement does not mark the attachment as lost. The tests after this one go on
    // using it.
    QVERIFY(!m_conexao->perdida());
}

void tst_CamadaFirebird::contaComandos()
{
    const int antes = m_conexao->comandos();
    TTransacaoFb t = m_conexao->iniciarLeitura();
    TComandoFb c = m_conexao->prepararComNomes(t, QStringLiteral("select EMPRESA from CONFIG where ID_CONFIG = :ID"));
    QCOMPARE(m_conexao->comandos(), antes); // preparing sends the text, not a statement run
    c.definir(QStringLiteral("ID"), qint64(1));
    for (int i = 0; i < 3; ++i) {
        // The cursor lives for one turn of the loop, so it is closed before the same statement is
        // opened again. The parameter set before the loop stays in force for all three runs.
        TCursorFb cursor = c.abrir(t);
        QVERIFY(cursor.proxima());
        QCOMPARE(cursor.texto(0), QStringLiteral("Fábrica"));
    }
    // A name the statement does not have raises an error instead of being ignored, and adds
    // nothing to the count.
    QVERIFY_THROWS_EXCEPTION(TErroFb, c.definir(QStringLiteral("NOME_ERRADO"), qint64(1)));
    m_conexao->executar(t, QStringLiteral("select 1 from RDB$DATABASE"));
    // Three cursor openings and one direct execution make 4.
    QCOMPARE(m_conexao->comandos() - antes, 4);
}

void tst_CamadaFirebird::handlesEndWhenLetGo()
{
    // An attachment of its own, because the transaction count below is taken per attachment and
    // one left open on the shared connection would not belong to it.
    auto conexao = m_banco->abrir();
    const auto linhas = [&] { return TBancoDeTeste::inteiro(*conexao, QStringLiteral("select count(*) from CONFIG")); };
    // Uncommitted rows are invisible either way: what tells an ended transaction from a forgotten one
    // is the server's list of this attachment's transactions (the query's own included).
    const auto transacoes = [&] {
        return TBancoDeTeste::inteiro(*conexao,
            QStringLiteral("select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = current_connection"));
    };
    const qint64 antes = linhas();
    // The baseline is 1, the counting query's own transaction; anything above that is still held
    // by the test.
    QCOMPARE(transacoes(), 1);
    {
        TTransacaoFb t = conexao->iniciarEscrita();
        conexao->executar(t, QStringLiteral("insert into CONFIG (ID_CONFIG) values (2)"));
        // Replaced while active: the first one is rolled back.
        t = conexao->iniciarEscrita();
        conexao->executar(t, QStringLiteral("insert into CONFIG (ID_CONFIG) values (3)"));
        TTransacaoFb movida = std::move(t);
        // Moving hands over the transaction and leaves the source inactive, so only one of the two
        // objects will end it.
        QVERIFY(!t.ativa());
        QVERIFY(movida.ativa());
        // `movida` and the query's own. Had the replaced transaction been forgotten instead of
        // rolled back, this would be 3.
        QCOMPARE(transacoes(), 2);
        TComandoFb comando = conexao->preparar(movida, QStringLiteral("select ID_CONFIG from CONFIG"));
        TCursorFb cursor = comando.abrir(movida);
        QVERIFY(cursor.proxima());
        // Let go at scope end, cursor first: closed, freed, rolled back.
    }
    QCOMPARE(transacoes(), 1);
    // Rows 2 and 3 were never committed, so neither remains.
    QCOMPARE(linhas(), antes);
    {
        TTransacaoFb t = conexao->iniciarEscrita();
        conexao->executar(t, QStringLiteral("insert into CONFIG (ID_CONFIG) values (4)"));
        t.commit();
        QVERIFY(!t.ativa());
        t.rollback(); // nothing left to end
    }
    QCOMPARE(transacoes(), 1);
    QCOMPARE(linhas(), antes + 1);
    // An explicit rollback must undo the delete: row 4 is still there afterwards.
    TTransacaoFb t = conexao->iniciarEscrita();
    conexao->executar(t, QStringLiteral("delete from CONFIG where ID_CONFIG = 4"));
    t.rollback();
    QVERIFY(!t.ativa());
    QCOMPARE(linhas(), antes + 1);
    // An object whose transaction has ended can take a new one. This delete is committed, which
    // removes row 4 and leaves the shared database with its original rows.
    t = conexao->iniciarEscrita();
    conexao->executar(t, QStringLiteral("delete from CONFIG where ID_CONFIG = 4"));
    t.commit();
    QCOMPARE(linhas(), antes);
    QVERIFY(!conexao->perdida());
}

void tst_CamadaFirebird::conversoes_data()
{
    QTest::addColumn<int>("servidor");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<QStringList>("esperadas");
    // The binds expected for servers of version 4 and later, whatever the client: types introduced
    // there are asked for in their older forms.
    const QStringList sempre { "TIME ZONE TO LEGACY", "DECFLOAT TO LEGACY" };
    QTest::newRow("Firebird 3 server and client") << 3 << 3 << QStringList();
    // The server decides first: version 3 has no such binds, so a newer client changes nothing.
    QTest::newRow("Firebird 3 server, Firebird 4 client: nothing it does not know") << 3 << 4 << QStringList();
    QTest::newRow("version unknown: nothing") << 0 << 3 << QStringList();
    // The client matters only for INT128, which a version 3 client library cannot read.
    QTest::newRow("Firebird 4 server, Firebird 3 client: INT128 as BIGINT too")
        << 4 << 3 << sempre + QStringList { "INT128 TO LEGACY" };
    QTest::newRow("Firebird 4 server and client: INT128 read as it comes") << 4 << 4 << sempre;
    QTest::newRow("Firebird 5 server, Firebird 3 client") << 5 << 3 << sempre + QStringList { "INT128 TO LEGACY" };
}

void tst_CamadaFirebird::conversoes()
{
    QFETCH(int, servidor);
    QFETCH(int, cliente);
    QFETCH(QStringList, esperadas);
    // The choice depends on the two version numbers alone, so every pair can be tested without
    // having those servers installed.
    QCOMPARE(TServidorFb::ConversoesPara(servidor, cliente), esperadas);
}

void tst_CamadaFirebird::servidorDoAnexo()
{
    // The engine's version is learnt at attach (the embedded one here), and its binds asked there.
    const TServidorFb& servidor = m_conexao->servidor();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+")).match(servidor.versao).hasMatch(),
        qPrintable(servidor.versao));
    QVERIFY(servidor.principal() >= 3);
    // The expected list is worked out from the versions actually running, so the test holds with
    // whichever engine and client library are installed.
    QCOMPARE(servidor.conversoes, TServidorFb::ConversoesPara(servidor.principal(), TClienteFb::versaoPrincipal()));
    QVERIFY2(servidor.descricao().startsWith(QStringLiteral("Firebird ") + servidor.versao + u','),
        qPrintable(servidor.descricao()));
}

void tst_CamadaFirebird::textosDeCadaConjunto_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::addColumn<QString>("anexo");
    // Attached in NONE, the server hands over each column's bytes unconverted, so every text has
    // to be decoded by its column's own set. Attached in UTF8, the server converts them.
    QTest::newRow("NONE database: attached in NONE") << "NONE"
                                                     << "NONE";
    QTest::newRow("WIN1252 database: attached in UTF8") << "WIN1252"
                                                        << "UTF8";
    QTest::newRow("ISO8859_1 database: attached in UTF8") << "ISO8859_1"
                                                          << "UTF8";
    QTest::newRow("UTF8 database: attached in UTF8") << "UTF8"
                                                     << "UTF8";
}

void tst_CamadaFirebird::textosDeCadaConjunto()
{
    // Columns of every set the factories use, written through parameters and read back; the
    // statement's own literals compared with them; a CHAR padded as its set pads.
    QFETCH(QString, conjunto);
    QFETCH(QString, anexo);
    // The default set is fixed when a database is created, so each row builds a new one.
    const auto banco = TBancoDeTeste::comConjunto(conjunto, {});
    auto db = banco->abrir();
    QCOMPARE(db->conjuntoAnexo(), anexo);
    QCOMPARE(db->descricaoConjunto(), QStringLiteral("%1 (database default %2)").arg(anexo, conjunto));
    QCOMPARE(db->codificacaoBanco().nome(), conjunto);
    TBancoDeTeste::executar(*db,
        QStringLiteral("CREATE TABLE TEXTOS (N VARCHAR(20) CHARACTER SET NONE, W VARCHAR(20) CHARACTER SET WIN1252, "
                       "L VARCHAR(20) CHARACTER SET ISO8859_1, U VARCHAR(20) CHARACTER SET UTF8, C CHAR(8) CHARACTER "
                       "SET WIN1252)"));
    const QString acentos = QStringLiteral("AÇÃO ñ €");
    // Like `acentos`, but with ÿ in place of the euro, which ISO 8859-1 cannot hold.
    const QString latin1 = QStringLiteral("AÇÃO ñ ÿ");
    // Ł, ź and Ω exist in neither of the single-byte sets, so only the UTF8 column can take this
    // text.
    const QString utf8 = QStringLiteral("AÇÃO Łódź Ω");
    {
        TTransacaoFb t = db->iniciarEscrita();
        TComandoFb c = db->preparar(t, QStringLiteral("insert into TEXTOS values (?, ?, ?, ?, ?)"));
        c.definir(0, TValorFb(acentos));
        c.definir(1, TValorFb(acentos));
        c.definir(2, TValorFb(latin1));
        c.definir(3, TValorFb(utf8));
        c.definir(4, TValorFb(QStringLiteral("PÇ1")));
        c.executar(t);
        // Committed first, so that the reads below, made outside this transaction, can see the
        // row.
        t.commit();
    }
    const auto linhas = TBancoDeTeste::linhas(*db, QStringLiteral("select N, W, L, U, C from TEXTOS"));
    QCOMPARE(linhas.size(), 1u);
    QCOMPARE(std::get<QString>(linhas[0][0]), acentos);
    QCOMPARE(std::get<QString>(linhas[0][1]), acentos);
    QCOMPARE(std::get<QString>(linhas[0][2]), latin1);
    QCOMPARE(std::get<QString>(linhas[0][3]), utf8);
    // A CHAR comes back filled with blanks up to its declared length, so they are trimmed before
    // comparing.
    QCOMPARE(std::get<QString>(linhas[0][4]).trimmed(), QStringLiteral("PÇ1"));
    // The bytes stored are the columns' own: one per letter in NONE and WIN1252.
    QCOMPARE(TBancoDeTeste::inteiro(*db, QStringLiteral("select octet_length(N) from TEXTOS")), qint64(8));
    // Eight characters in eight bytes. Stored as UTF-8 the same text would take 13: two each for
    // Ç, Ã and ñ, and three for the euro.
    QCOMPARE(TBancoDeTeste::inteiro(*db, QStringLiteral("select octet_length(W) from TEXTOS")), qint64(8));
    // Six bytes for "AÇÃO", seven for "Łódź", two for "Ω" and two blanks make 17.
    QCOMPARE(TBancoDeTeste::inteiro(*db, QStringLiteral("select octet_length(U) from TEXTOS")), qint64(17));
    // Accented literals in the statement text meet the columns' texts.
    QCOMPARE(TBancoDeTeste::inteiro(*db,
                 QStringLiteral("select count(*) from TEXTOS where W = 'AÇÃO ñ €' and L = 'AÇÃO ñ ÿ' and C = 'PÇ1'")),
        qint64(1));
    QCOMPARE(TBancoDeTeste::inteiro(*db, QStringLiteral("select count(*) from TEXTOS where U = ?"), { TValorFb(utf8) }),
        qint64(1));
}

void tst_CamadaFirebird::anexoEmWin1252NaoLeOQueEleNaoTem()
{
    // Why a WIN1252 database is not attached in its own set: a UTF8 column may hold what WIN1252
    // lacks, and the server then fails the fetch.
    const auto banco = TBancoDeTeste::comConjunto(QStringLiteral("WIN1252"), {});
    banco->executar(QStringLiteral("CREATE TABLE TEXTOS (U VARCHAR(20) CHARACTER SET UTF8);\n"
                                   "INSERT INTO TEXTOS VALUES ('Łódź');"));
    auto db = banco->abrir();
    // Read first through the usual attachment, which shows the stored text is intact; the failure
    // below therefore comes from the attachment's set.
    QCOMPARE(std::get<QString>(TBancoDeTeste::linhas(*db, QStringLiteral("select U from TEXTOS")).at(0).at(0)),
        QStringLiteral("Łódź"));
    // The connection data are filled in by hand to force the set, since `banco->abrir()` would
    // attach in UTF8.
    TDadosConexaoFb dados;
    dados.banco = banco->arquivo();
    dados.conjunto = QStringLiteral("WIN1252");
    auto emWin1252 = dados.abrir();
    QCOMPARE(emWin1252->conjuntoAnexo(), QStringLiteral("WIN1252"));
    // Ł and ź have no code in WIN1252. The read ends in an exception, not in a text with
    // characters replaced.
    QVERIFY_THROWS_EXCEPTION(TErroFb, TBancoDeTeste::linhas(*emWin1252, QStringLiteral("select U from TEXTOS")));
}

void tst_CamadaFirebird::comandosObservados()
{
    QStringList vistos;
    // The observer is set on the class, not on one connection, and it holds a reference to the
    // local `vistos`. It must be removed before this function returns.
    TConexaoFb::observarComandos([&](const QString& sql) { vistos << sql; });
    const qint64 um = TBancoDeTeste::inteiro(*m_conexao, QStringLiteral("select 1 from RDB$DATABASE"));
    // An empty function removes the observer; the second query runs unobserved and must not appear
    // in the list.
    TConexaoFb::observarComandos({});
    TBancoDeTeste::inteiro(*m_conexao, QStringLiteral("select 2 from RDB$DATABASE"));
    QCOMPARE(um, qint64(1));
    QCOMPARE(vistos, QStringList { QStringLiteral("select 1 from RDB$DATABASE") });
}

void tst_CamadaFirebird::cleanupTestCase()
{
    // The attachment is closed before the database it is attached to is let go.
    m_conexao.reset();
    m_banco.reset();
}

// Starts a console application object without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(tst_CamadaFirebird)
#include "tst_CamadaFirebird.moc"
