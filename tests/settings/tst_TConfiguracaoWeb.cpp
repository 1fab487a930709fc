/*
 * Checks what TParametros reads from a settings file into its WEB member: the port and address of
 * the web server, the list of other instances, and the warnings about both. Each test but the last
 * writes a file in a temporary folder, reads it back through TParametros and compares the fields.
 * A refused port or address turns the server off and leaves a warning, while a refused instance is
 * only left out.
 */
#include "settings/TParametros.h"

#include <QTemporaryDir>
#include <QtTest>

/// The [WEB] section: off unless it names a port, loopback unless it names an address.
class tst_TConfiguracaoWeb : public QObject
{
    Q_OBJECT

private slots:
    // `aviso` tells a mistake from a choice: port 0, an empty port or no port at all is a plain
    // "off" without a warning. `endereco` is the text expected even when it is refused, so the bad
    // value can still be seen.
    void section_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<int>("porta");
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("aviso");
        const QByteArray base = "[BANCO_DADOS]\nPATH=x.fdb\n[CONFIG]\nTEMPO_ATUALIZACAO=10\n";
        QTest::newRow("no section: off") << base << 0 << "127.0.0.1" << false;
        QTest::newRow("address only: off") << base + "[WEB]\nENDERECO=0.0.0.0\n" << 0 << "0.0.0.0" << false;
        QTest::newRow("port 0: off") << base + "[WEB]\nPORTA=0\n" << 0 << "127.0.0.1" << false;
        QTest::newRow("port empty: off") << base + "[WEB]\nPORTA=\n" << 0 << "127.0.0.1" << false;
        // Section and key names are matched without regard to case.
        QTest::newRow("port: loopback") << base + "[web]\nporta=8080\n" << 8080 << "127.0.0.1" << false;
        QTest::newRow("port and address") << base + "[WEB]\nPORTA=80\nENDERECO=192.168.0.10\n"
                                          << 80 << "192.168.0.10" << false;
        QTest::newRow("IPv6 loopback") << base + "[WEB]\nPORTA=8080\nENDERECO=::1\n" << 8080 << "::1" << false;
        QTest::newRow("port not a number") << base + "[WEB]\nPORTA=oito\n" << 0 << "127.0.0.1" << true;
        // The highest port is 65535. Cut down to 16 bits, 70000 would pass as port 4464.
        QTest::newRow("port too big") << base + "[WEB]\nPORTA=70000\n" << 0 << "127.0.0.1" << true;
        QTest::newRow("negative port") << base + "[WEB]\nPORTA=-1\n" << 0 << "127.0.0.1" << true;
        QTest::newRow("host name, not an address") << base + "[WEB]\nPORTA=8080\nENDERECO=painel.local\n"
                                                   << 0 << "painel.local" << true;
        // Numeric forms the system would take for an address, not what anyone meant to write.
        QTest::newRow("address 0") << base + "[WEB]\nPORTA=8080\nENDERECO=0\n" << 0 << "0" << true;
        QTest::newRow("address as one number") << base + "[WEB]\nPORTA=8080\nENDERECO=2130706433\n"
                                               << 0 << "2130706433" << true;
        QTest::newRow("address shortened") << base + "[WEB]\nPORTA=8080\nENDERECO=127.1\n" << 0 << "127.1" << true;
        QTest::newRow("address in hex") << base + "[WEB]\nPORTA=8080\nENDERECO=0x7f.0.0.1\n"
                                        << 0 << "0x7f.0.0.1" << true;
        // Some systems read a leading zero as octal, which would make 010 an 8.
        QTest::newRow("address with a leading zero") << base + "[WEB]\nPORTA=8080\nENDERECO=010.0.0.1\n"
                                                     << 0 << "010.0.0.1" << true;
        QTest::newRow("address part over 255") << base + "[WEB]\nPORTA=8080\nENDERECO=10.0.0.256\n"
                                               << 0 << "10.0.0.256" << true;
        // The brackets are accepted and taken off, so the field holds the bare address.
        QTest::newRow("IPv6 in brackets") << base + "[WEB]\nPORTA=8080\nENDERECO=[::1]\n" << 8080 << "::1" << false;
        QTest::newRow("port in hex") << base + "[WEB]\nPORTA=0x50\n" << 0 << "127.0.0.1" << true;
        QTest::newRow("port with a sign") << base + "[WEB]\nPORTA=+80\n" << 0 << "127.0.0.1" << true;
    }

    void section()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(int, porta);
        QFETCH(QString, endereco);
        QFETCH(bool, aviso);
        QTemporaryDir pasta;
        QFile f(pasta.filePath(QStringLiteral("Varquelin.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        // Closing writes out what is still buffered, so the reader below finds the whole text.
        f.close();
        const TConfiguracaoWeb c = TParametros(f.fileName()).WEB;
        QCOMPARE(int(c.PORTA), porta);
        QCOMPARE(c.ligado(), porta != 0);
        QCOMPARE(c.ENDERECO, endereco);
        QCOMPARE(!c.Avisos.isEmpty(), aviso);
        // The list is empty when no warning is expected, so front() may be called only here.
        if (aviso)
            QVERIFY(c.Avisos.front().contains(f.fileName()));
    }

    /// [FROTA]: each key names an instance by the host:port of its web server, in the file's order; an entry
    /// that is not host:port is left out with a warning naming it, and the first of a key given twice counts.
    void fleetInstances()
    {
        QTemporaryDir pasta;
        QFile f(pasta.filePath(QStringLiteral("Varquelin.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // "Costura" repeats "costura" in another case, so it is dropped, and without a warning. A
        // host name will do here, unlike in ENDERECO, and spaces around the "=" are ignored.
        f.write("[WEB]\nPORTA=8080\n[FROTA]\ncostura=192.168.0.21:8080\ncorte = painel-corte.local:8081\n"
                "Costura=10.0.0.1:1\nv6=[fe80::1]:8080\nsem porta=192.168.0.22\nporta demais=10.0.0.2:70000\n"
                "url=http://10.0.0.3:8080/\n");
        f.close();
        const TConfiguracaoWeb c = TParametros(f.fileName()).WEB;
        const std::vector<std::pair<QString, QString>> esperado { { QStringLiteral("costura"),
                                                                      QStringLiteral("192.168.0.21:8080") },
            { QStringLiteral("corte"), QStringLiteral("painel-corte.local:8081") },
            { QStringLiteral("v6"), QStringLiteral("[fe80::1]:8080") } };
        QCOMPARE(c.FROTA, esperado);
        // One each for the missing port, the port over 65535 and the URL, in the file's order.
        QCOMPARE(c.AvisosFrota.size(), 3);
        QVERIFY(c.AvisosFrota.at(0).startsWith(QStringLiteral("sem porta=192.168.0.22 em [FROTA]")));
        QVERIFY(c.AvisosFrota.at(2).contains(f.fileName()));
        // Mistakes in the list of instances are kept apart from those of [WEB], so the server
        // stays on.
        QVERIFY(c.Avisos.isEmpty());
        QVERIFY(c.ligado());
    }

    // A file that does not exist gives the same values as one without the section, and reading it
    // must not throw.
    void missingFileIsOff()
    {
        const TConfiguracaoWeb c = TParametros(QStringLiteral("/nao/existe/Varquelin.ini")).WEB;
        QVERIFY(!c.ligado());
        QCOMPARE(c.ENDERECO, QStringLiteral("127.0.0.1"));
    }
};

QTEST_GUILESS_MAIN(tst_TConfiguracaoWeb)
#include "tst_TConfiguracaoWeb.moc"
