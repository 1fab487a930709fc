/*
 * Checks TextoPublico from both sides: one table of messages where part of the text must become
 * "…", and one where nothing may change. A new replacement pattern has to pass both, since dates,
 * times and decimals share their slashes, colons and dots with paths, ports and addresses. Whole
 * strings are compared, so the punctuation and line breaks around a replaced part count too.
 */
#include "dashboard/TextoPublico.h"

#include <QtTest>

/// What the web gives anyone of a report: the texts the database, the settings and the follower write, each
/// without what names a place or a machine, and ordinary words and numbers left as they are.
class tst_TextoPublico : public QObject
{
    Q_OBJECT

private slots:
    void namesAndPlacesAreTakenOut_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Quotes alone do not mark a name: "open" keeps its text, while the quoted path after the
        // word file is replaced inside its quotes.
        QTest::newRow("file in the database's quotes")
            << QStringLiteral("I/O error during \"open\" operation for file \"/srv/dados/fabrica.fdb\"\n"
                              "-Error while trying to open file")
            << QStringLiteral("I/O error during \"open\" operation for file \"…\"\n-Error while trying to open file");
        QTest::newRow("host in the database's quotes")
            << QStringLiteral("Unable to complete network request to host \"servidor-bd\".")
            << QStringLiteral("Unable to complete network request to host \"…\".");
        // Server, port and path go as one piece and leave a single "…"; the key and its equals
        // sign stay.
        QTest::newRow("server prefix and path")
            << QStringLiteral("PATH=fbserver/3051:/dados/x.fdb não abre") << QStringLiteral("PATH=… não abre");
        QTest::newRow("settings file in a sentence")
            << QStringLiteral("Verifique se PATH no arquivo /opt/varquelin/Varquelin.ini aponta para o banco.")
            << QStringLiteral("Verifique se PATH no arquivo … aponta para o banco.");
        QTest::newRow("Windows path") << QStringLiteral("O banco C:\\Dados\\FABRICA.FDB não existe")
                                      << QStringLiteral("O banco … não existe");
        // There is no slash or drive letter to go by here, only a name with an extension.
        QTest::newRow("bare file name") << QStringLiteral("a lista Varquelin.senhas não pode ser lida")
                                        << QStringLiteral("a lista … não pode ser lida");
        QTest::newRow("URL with an address")
            << QStringLiteral("sem resposta de http://10.0.0.5:8080/api/resultado.json em 10 s")
            << QStringLiteral("sem resposta de … em 10 s");
        // The port goes with the address, but the full stop that ends the sentence must survive,
        // hence "…." in the expected text.
        QTest::newRow("address and port")
            << QStringLiteral("recusado por 192.168.0.10:3050.") << QStringLiteral("recusado por ….");
        QTest::newRow("IPv6 in brackets")
            << QStringLiteral("recusado por [fe80::1]:3050") << QStringLiteral("recusado por …");
        // Only the quoted user goes; the table name after it has no quotes and stays.
        QTest::newRow("user in quotes") << QStringLiteral("no permission for user \"OPERADOR\" on SETOR")
                                        << QStringLiteral("no permission for user \"…\" on SETOR");
    }

    void namesAndPlacesAreTakenOut()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(TextoPublico(texto), esperado);
    }

    /// Dates, times, codes, counts and the database's own words about a missing table stay whole.
    void ordinaryTextStays_data()
    {
        // One column is enough, as the input is also the expected output.
        QTest::addColumn<QString>("texto");
        QTest::newRow("table unknown") << QStringLiteral("Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n"
                                                         "-PRODUCAO_SETOR\n-At line 3, column 10");
        // The slashes could pass for a path and 06:00 for a host with its port.
        QTest::newRow("date and time") << QStringLiteral("Dados de 30/12/2026 10:30, seg-sex 06:00-22:00");
        QTest::newRow("numbers") << QStringLiteral("12.345 pares em 3.5 s, 1/3 das telas");
        // Here the word user has no quoted name after it, unlike the row "user in quotes", so
        // nothing is replaced.
        QTest::newRow("user name words") << QStringLiteral(
            "Your user name and password are not defined. Ask your database administrator.");
    }

    void ordinaryTextStays()
    {
        QFETCH(QString, texto);
        QCOMPARE(TextoPublico(texto), texto);
    }
};

QTEST_GUILESS_MAIN(tst_TextoPublico)
#include "tst_TextoPublico.moc"
