/*
 * Checks the trace that TRastroConsulta::Gravar writes into the SQL folder below a given path: its
 * bytes, its dates, its handling of links and its failures. Some tests call Gravar directly, where
 * a refusal arrives as a TErro. Others run GerarDados on a test database, where a trace that
 * cannot be written must not stop the run. The expected texts depend on the locale set in
 * initTestCase.
 */
#include "DadosDeTeste.h"
#include "TBancoDeTeste.h"
#include "TDiscoPequeno.h"
#include "TRelatorGravador.h"
#include "core/TErro.h"
#include "engine/TRastroConsulta.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using DadosDeTeste::golden;
using DadosDeTeste::lerArquivo;

/// The trace file of the pending-production statement, written by a run and on its own.
class tst_TRastroConsulta : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void arquivoDeRastreamento();
    void rastreamentoEmWindows1252();
    void rastreamentoNaoSegueLinks_data();
    void rastreamentoNaoSegueLinks();
    void dataCurta_data();
    void dataCurta();
    void pastaDeRastreamentoImpossivel();
    void arquivoDeRastreamentoImpossivel_data();
    void arquivoDeRastreamentoImpossivel();
};

void tst_TRastroConsulta::initTestCase()
{
    // The trace writes dates in the system's short format: fix it for the golden files.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void tst_TRastroConsulta::arquivoDeRastreamento()
{
    // The update after the fixture sets the sample types to A,B, the ones in the golden file.
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena()
        + QStringLiteral("UPDATE PARAM SET VALOR_PA = 'A,B' WHERE PARAM_PA = 'TIPO_PEDIDO_AMOSTRA';"));
    QTemporaryDir trace;
    // A trace folder that exists is used as it is; its other files stay.
    QVERIFY(QDir(trace.path()).mkdir(QStringLiteral("SQL")));
    QFile outro(trace.filePath(QStringLiteral("SQL/outro.txt")));
    QVERIFY(outro.open(QIODevice::WriteOnly));
    outro.write("fica");
    outro.close();
    QFile antigo(trace.filePath(QStringLiteral("SQL/sqlConsulta.sql")));
    QVERIFY(antigo.open(QIODevice::WriteOnly));
    // An old trace of 20000 bytes must be replaced completely; a tail left behind the new text
    // would break the comparison below.
    antigo.write(QByteArray(20000, 'x'));
    antigo.close();

    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, trace.path());
    TFiltros f = DadosDeTeste::filtros();
    f.Setores = QStringLiteral("01,02");
    TRelatorGravador relator;
    dm.GerarDados(f, relator);

    const QByteArray gravado = lerArquivo(trace.filePath(QStringLiteral("SQL/sqlConsulta.sql")));
    const QByteArray esperado = lerArquivo(golden(QStringLiteral("sqlConsulta-setores.sql")));
    // An empty expected text would equal an empty trace, and the comparison would then prove
    // nothing.
    QVERIFY(!esperado.isEmpty());
    // Latin-1 maps each byte to one character, so this is still a byte-for-byte comparison, but a
    // failure prints readable text.
    QCOMPARE(QString::fromLatin1(gravado), QString::fromLatin1(esperado));
    QCOMPARE(lerArquivo(trace.filePath(QStringLiteral("SQL/outro.txt"))), QByteArray("fica"));
}

// Ç and Ã must come out as the single bytes C7 and C3; in UTF-8 each would take two.
void tst_TRastroConsulta::rastreamentoEmWindows1252()
{
    TConsultaSql consulta(QString(), { QStringLiteral("select 'AÇÃO' from CONFIG") });
    QTemporaryDir trace;
    TRastroConsulta::Gravar(consulta, trace.path());
    // No name: "temp.sql"; no parameter: no parameter block, just the empty line.
    QCOMPARE(lerArquivo(trace.filePath(QStringLiteral("SQL/temp.sql"))),
        QByteArray("select 'A\xC7\xC3O' from CONFIG\r\n\r\n"));

    // The same file is written again, now with parameters, and must hold the new text alone. The
    // time is given in UTC and appears as 08:30 whatever the local zone is, and the null NADA
    // leaves nothing after its colon.
    consulta.definirParametro(
        QStringLiteral("DATA"), TDataHora::deDataHora(QDateTime(QDate(2026, 12, 10), QTime(8, 30), QTimeZone::utc())));
    consulta.definirParametro(QStringLiteral("NADA"), TValorFb());
    consulta.definirParametro(QStringLiteral("TEXTO"), QStringLiteral("PG1"));
    TRastroConsulta::Gravar(consulta, trace.path());
    QCOMPARE(lerArquivo(trace.filePath(QStringLiteral("SQL/temp.sql"))),
        QByteArray("select 'A\xC7\xC3O' from CONFIG\r\n\r\n\r\n\r\nParametros usados na consulta: \r\n"
                   "DATA: 10/12/2026 08:30:00\r\nNADA: \r\nTEXTO: PG1\r\n"));
}

void tst_TRastroConsulta::rastreamentoNaoSegueLinks_data()
{
    // What SQL is, and what becomes of a file named by a link left in it.
    QTest::addColumn<QString>("pastaSql"); // "pasta": a folder; "link 0755"/"link 0777": a link to one
    QTest::addColumn<bool>("linkNoArquivo"); // SQL/temp.sql a link to a file outside
    QTest::addColumn<bool>("gravado");
    QTest::newRow("a link in the folder is replaced, its target kept") << "pasta" << true << true;
    QTest::newRow("SQL a link to this user's folder") << "link 0755" << false << true;
    QTest::newRow("SQL a link to this user's folder, a link in it") << "link 0755" << true << true;
    // 0755 lets just the owner write. 0777 adds write permission for the group and others, the
    // 0775 of the next row for the group alone, and either is enough for a refusal.
    QTest::newRow("SQL a link to a folder anyone writes: refused") << "link 0777" << false << false;
    QTest::newRow("SQL a link to a folder its group writes: refused") << "link 0775" << true << false;
}

void tst_TRastroConsulta::rastreamentoNaoSegueLinks()
{
    QFETCH(QString, pastaSql);
    QFETCH(bool, linkNoArquivo);
    QFETCH(bool, gravado);
    QTemporaryDir trace;
    const QDir raiz(trace.path());
    const QString alvoArquivo = raiz.filePath(QStringLiteral("alheio.txt"));
    QFile alheio(alvoArquivo);
    QVERIFY(alheio.open(QIODevice::WriteOnly));
    alheio.write("intacto");
    alheio.close();
    // The folder where the trace really lands: SQL itself, or the folder that SQL links to. The
    // checks below look there, so they hold for both layouts.
    QString pastaReal = raiz.filePath(QStringLiteral("SQL"));
    if (pastaSql.startsWith(QLatin1String("link"))) {
        pastaReal = raiz.filePath(QStringLiteral("real"));
        QVERIFY(raiz.mkdir(QStringLiteral("real")));
        QVERIFY(QFile::link(pastaReal, raiz.filePath(QStringLiteral("SQL"))));
        bool ok = false;
        // Skips the five characters of \"link \" and reads the rest as octal: \"0755\" becomes
        // 493, which is turned back into \"755\" for chmod.
        const uint modo = pastaSql.mid(5).toUInt(&ok, 8);
        QVERIFY(ok);
        // The mode is set explicitly because the one a new folder gets depends on the umask of the
        // process.
        QVERIFY(QProcess::execute(QStringLiteral("chmod"), { QString::number(modo, 8), pastaReal }) == 0);
    } else {
        QVERIFY(raiz.mkdir(QStringLiteral("SQL")));
    }
    const QString arquivo = QDir(pastaReal).filePath(QStringLiteral("temp.sql"));
    // Writing through this link would overwrite alheio.txt, which must still say \"intacto\" at
    // the end.
    if (linkNoArquivo)
        QVERIFY(QFile::link(alvoArquivo, arquivo));

    // The statement has no name, so Gravar uses temp.sql, the very path where the link was placed.
    const TConsultaSql consulta(QString(), { QStringLiteral("select 1 from CONFIG") });
    QString aviso;
    try {
        TRastroConsulta::Gravar(consulta, trace.path());
    } catch (const TErro& erro) {
        aviso = erro.texto();
    }
    // Checked before the cases split: the outside file must be untouched whether the trace was
    // written or refused.
    QCOMPARE(lerArquivo(alvoArquivo), QByteArray("intacto"));
    if (gravado) {
        QVERIFY2(aviso.isEmpty(), qPrintable(aviso));
        // The link must have given way to a regular file, not merely been followed.
        QVERIFY(!QFileInfo(arquivo).isSymLink());
        QCOMPARE(lerArquivo(arquivo), QByteArray("select 1 from CONFIG\r\n\r\n"));
    } else {
        // The message names the folder behind the link, since that is the one whose permissions
        // have to change.
        QVERIFY2(aviso.contains(pastaReal) && aviso.contains(QStringLiteral("outros usuários")), qPrintable(aviso));
        QCOMPARE(QFileInfo(arquivo).isSymLink(), linkNoArquivo);
        // A refusal leaves nothing behind, hidden files included: the folder holds the link that
        // was put there, or nothing.
        QVERIFY(QDir(pastaReal).entryList(QDir::Files | QDir::Hidden).size() == (linkNoArquivo ? 1 : 0));
    }
}

void tst_TRastroConsulta::dataCurta_data()
{
    QTest::addColumn<QDateTime>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("midnight: date only") << QDateTime(QDate(2026, 1, 5), QTime(0, 0)) << "05/01/2026";
    QTest::newRow("time of day shown") << QDateTime(QDate(2026, 1, 5), QTime(14, 5, 9)) << "05/01/2026 14:05:09";
    // The time is left out when it is exactly midnight, not when it would print as zeros. One
    // millisecond later it appears, although it reads 00:00:00.
    QTest::newRow("one millisecond past midnight")
        << QDateTime(QDate(2026, 1, 5), QTime(0, 0, 0, 1)) << "05/01/2026 00:00:00";
}

void tst_TRastroConsulta::dataCurta()
{
    QFETCH(QDateTime, valor);
    QFETCH(QString, texto);
    QCOMPARE(TRastroConsulta::DataCurta(TDataHora::deDataHora(valor)), texto);
}

void tst_TRastroConsulta::pastaDeRastreamentoImpossivel()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    QTemporaryDir trace;
    // A file where the folder should be: the folder can be neither found nor created.
    QFile bloqueio(trace.filePath(QStringLiteral("bloqueio")));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, trace.filePath(QStringLiteral("bloqueio/pasta")));
    TRelatorGravador relator;
    // No trace, no message: the run goes on.
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    // The two sectors of the fixture still arrive, so the missing folder cost nothing but the
    // trace.
    QCOMPARE(r.setores.size(), 2u);
    // Joins all the calls the reporter recorded, so a mention of the SQL folder in any of them
    // would be found.
    QVERIFY(!relator.chamadas.join(u'\n').contains(QLatin1String("SQL")));
}

// Two ways for the file to fail while its folder exists. Unlike the missing folder above, this
// must reach the user as a warning.
void tst_TRastroConsulta::arquivoDeRastreamentoImpossivel_data()
{
    QTest::addColumn<bool>("discoCheio");
    QTest::newRow("a folder where the file should be") << false;
    QTest::newRow("a full disk (small tmpfs)") << true;
}

void tst_TRastroConsulta::arquivoDeRastreamentoImpossivel()
{
    QFETCH(bool, discoCheio);
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    QTemporaryDir trace;
    // Declared after trace and so destroyed before it: the small disk is given up before the
    // temporary folder around it is removed.
    std::unique_ptr<TDiscoPequeno> disco;
    if (discoCheio) {
        disco = std::make_unique<TDiscoPequeno>(trace.filePath(QStringLiteral("disco")));
        // Without the right to mount, this row is skipped rather than failed; the other row needs
        // no mount and still runs.
        if (!disco->montado())
            QSKIP("mounting a tmpfs needs root");
        // The folder has to exist before the disk is filled. Otherwise creating it would fail,
        // which is the silent case of the test above.
        QVERIFY(QDir(disco->pasta()).mkpath(QStringLiteral("SQL")));
        disco->encher();
    } else {
        // It cannot be written, also not by root.
        QVERIFY(QDir(trace.path()).mkpath(QStringLiteral("SQL/sqlConsulta.sql")));
    }
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, discoCheio ? disco->pasta() : trace.path());
    TRelatorGravador relator;
    // A trace that cannot be written is a warning; the dashboard goes on with fresh data.
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    QCOMPARE(r.setores.size(), 2u);
    QCOMPARE(r.avisos.size(), 1);
    QVERIFY2(r.avisos.first().contains(QLatin1String("sqlConsulta.sql")), qPrintable(r.avisos.first()));
    QCOMPARE(relator.finalizacoes, 1);
    // All five commands of the run were sent, so the failed trace did not cut it short.
    QCOMPARE(dm.comandosNaExecucao(), 5);
}

QTEST_GUILESS_MAIN(tst_TRastroConsulta)
#include "tst_TRastroConsulta.moc"
