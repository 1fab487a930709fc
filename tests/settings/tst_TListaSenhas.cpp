#include "core/TErro.h"
#include "settings/TListaSenhas.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class tst_TListaSenhas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;

    // Removes the old file first, so that neither its content nor its permissions carry over from
    // an earlier row. The permissions are set last, after the content is written and the file
    // closed.
    QString escrever(const QByteArray& conteudo, QFileDevice::Permissions permissoes)
    {
        const QString caminho = m_pasta.filePath(QStringLiteral("Varquelin.senhas"));
        QFile::remove(caminho);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        f.close();
        f.setPermissions(permissoes);
        return caminho;
    }

    // Read and write for the owner only, the equivalent of mode 600, which the error text asks
    // for.
    static constexpr QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

private slots:
    void choosesEntry_data()
    {
        QTest::addColumn<int>("chave");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("1") << 1 << "um";
        // Only the first equals sign separates key from password, and a semicolon does not start a
        // comment here.
        QTest::newRow("2") << 2 << "dois;=com igual";
        // Blanks at both ends belong to the password, unlike values in the settings file, which
        // TLeitorIni trims.
        QTest::newRow("3") << 3 << " tres ";
        QTest::newRow("4") << 4 << "quatro";
        QTest::newRow("0 chooses none") << 0 << "";
        // A key outside 1 to 4 means "no password", not an error. A key inside that range with no
        // line in the file is an error, as refusedFiles shows for 3.
        QTest::newRow("5 chooses none") << 5 << "";
        QTest::newRow("-1 chooses none") << -1 << "";
    }

    void choosesEntry()
    {
        QFETCH(int, chave);
        QFETCH(QString, esperada);
        // The first line ends in CR LF and the others in LF alone; the CR must not become part of
        // the password.
        const QString arquivo = escrever("1=um\r\n2=dois;=com igual\n3= tres \n4=quatro\n", soDono);
        QCOMPARE(TListaSenhas::SenhaDaChave(chave, arquivo), esperada);
    }

    /// Saved by Notepad: a UTF-8 mark, or UTF-16 ("Unicode"), read as the settings file is.
    void encodingsOfTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        const QString texto = QStringLiteral("1=senhá um\r\n2=dois\r\n");
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + texto.toUtf8();
        QByteArray le("\xFF\xFE");
        QByteArray be("\xFE\xFF");
        // Builds both byte orders by hand: á is U+00E1, so it is stored as E1 00 in little endian
        // and 00 E1 in big endian.
        for (const QChar c : texto) {
            le += char(c.unicode() & 0xFF);
            le += char(c.unicode() >> 8);
            be += char(c.unicode() >> 8);
            be += char(c.unicode() & 0xFF);
        }
        QTest::newRow("UTF-16 LE") << le;
        QTest::newRow("UTF-16 BE") << be;
        // E1 would open a three-byte UTF-8 sequence, but a blank follows, so the text is read as
        // Windows-1252, where E1 is á.
        QTest::newRow("Windows-1252") << QByteArray("1=senh\xE1 um\r\n");
    }

    void encodingsOfTheSettingsFile()
    {
        QFETCH(QByteArray, conteudo);
        const QString arquivo = escrever(conteudo, soDono);
        QCOMPARE(TListaSenhas::SenhaDaChave(1, arquivo), QStringLiteral("senhá um"));
    }

    void noEntryChosenNeedsNoFile()
    {
        // The path does not exist, yet the result is empty and nothing is thrown, though key 1 on
        // a missing file is an error.
        QCOMPARE(TListaSenhas::SenhaDaChave(-1, QStringLiteral("/nonexistent/Varquelin.senhas")), QString());
        // Not even a file others may read is looked at when no entry is chosen.
        const QString arquivo = escrever("1=um\n", soDono | QFileDevice::ReadOther);
        QCOMPARE(TListaSenhas::SenhaDaChave(0, arquivo), QString());
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("existe"); // "arquivo", "nada", "pasta", "fifo", "grande"
        QTest::addColumn<int>("permissoes");
        QTest::addColumn<int>("chave");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("missing") << "nada" << int(soDono) << 1 << "não existe";
        QTest::newRow("everybody may read")
            << "arquivo" << int(soDono | QFileDevice::ReadGroup | QFileDevice::ReadOther) << 1 << "todos os usuários";
        QTest::newRow("everybody may write")
            << "arquivo" << int(soDono | QFileDevice::WriteOther) << 1 << "todos os usuários";
        QTest::newRow("entry absent") << "arquivo" << int(soDono) << 3 << "não tem a entrada 3";
        QTest::newRow("a folder in its place") << "pasta" << 0755 << 1 << "não é um arquivo comum, é uma pasta";
        QTest::newRow("a FIFO in its place") << "fifo" << 0600 << 1 << "não é um arquivo comum, é um FIFO";
        QTest::newRow("too large") << "grande" << int(soDono) << 1 << "mais que os 65536";
    }

    void refusedFiles()
    {
        QFETCH(QString, existe);
        QFETCH(int, permissoes);
        QFETCH(int, chave);
        QFETCH(QString, trecho);
        // The large file starts with a valid entry, so its size alone can be the reason for
        // refusal: 13 + 70,000 bytes against a limit of 65,536.
        QString arquivo = escrever(existe == QLatin1String("grande") ? "1=segredo-um\n" + QByteArray(70'000, '#')
                                                                     : QByteArray("1=segredo-um\n"),
            QFileDevice::Permissions(permissoes));
        // The regular file has to go before a folder or FIFO can take its name.
        if (existe == QLatin1String("nada") || existe == QLatin1String("pasta") || existe == QLatin1String("fifo"))
            QFile::remove(arquivo);
        if (existe == QLatin1String("nada"))
            arquivo += QStringLiteral(".nada");
        if (existe == QLatin1String("pasta"))
            QVERIFY(QDir().mkdir(arquivo));
        if (existe == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(arquivo).constData(), mode_t(permissoes)) == 0);
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // nobody does here. The time limit shows that the file's kind is found out without such a
        // wait.
        QElapsedTimer relogio;
        relogio.start();
        try {
            TListaSenhas::SenhaDaChave(chave, arquivo);
            // Reached only when the call did not throw; QFAIL records the failure and returns from
            // the test.
            QFAIL("no error");
        } catch (const TErro& e) {
            // Each refusal must name the file, give its own reason and leave the password out,
            // including when the entry was readable, as in the rows about permissions.
            QVERIFY2(e.texto().contains(arquivo), qPrintable(e.texto()));
            QVERIFY2(e.texto().contains(trecho), qPrintable(e.texto()));
            QVERIFY2(!e.texto().contains(QStringLiteral("segredo")), "the error must not show a password");
        }
        QVERIFY(relogio.elapsed() < 2000); // a FIFO is not waited on
        // Clears the shared name for the next row. rmdir removes the folder but fails on a FIFO,
        // which QFile::remove then deletes.
        if (existe == QLatin1String("pasta") || existe == QLatin1String("fifo"))
            QVERIFY(QDir().rmdir(arquivo) || QFile::remove(arquivo));
    }

    /// One list for every unit of a PC: root's, readable by the package's group.
    void theGroupMayRead()
    {
        const QString arquivo = escrever("1=um\n", soDono | QFileDevice::ReadGroup);
        QCOMPARE(TListaSenhas::SenhaDaChave(1, arquivo), QStringLiteral("um"));
    }

    /// The package's link in the program's folder: messages name the file behind it, with the command
    /// that mends it spelled for that file.
    void messagesNameTheFileBehindTheLink_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("everybody may read") << true << "pode ser lido ou alterado por todos os usuários";
        QTest::newRow("missing behind the link") << false << "não existe";
    }

    void messagesNameTheFileBehindTheLink()
    {
        QFETCH(bool, existe);
        QFETCH(QString, trecho);
        QTemporaryDir etc;
        QTemporaryDir programa;
        const QString real = etc.filePath(QStringLiteral("Varquelin.senhas"));
        if (existe) {
            QFile f(real);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("1=segredo-um\n");
            f.close();
            QVERIFY(f.setPermissions(soDono | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        const QString link = programa.filePath(QStringLiteral("Varquelin.senhas"));
        // Two links, as when /etc/varquelin itself is reached through one.
        const QString meio = programa.filePath(QStringLiteral("meio.senhas"));
        QVERIFY(QFile::link(real, meio));
        QVERIFY(QFile::link(meio, link));
        QCOMPARE(TListaSenhas::arquivoReal(link), existe ? QFileInfo(real).canonicalFilePath() : real);
        try {
            TListaSenhas::SenhaDaChave(1, link);
            QFAIL("no error");
        } catch (const TErro& e) {
            const QString esperado = TListaSenhas::arquivoReal(link);
            QVERIFY2(e.texto().contains(QStringLiteral("senhas %1 ").arg(esperado)), qPrintable(e.texto()));
            QVERIFY2(e.texto().contains(trecho), qPrintable(e.texto()));
            QVERIFY2(e.texto().contains(TListaSenhas::comandoProtecao(esperado, TListaSenhas::grupoExiste())),
                qPrintable(e.texto()));
            QVERIFY2(!e.texto().contains(link), qPrintable(e.texto()));
            QVERIFY2(!e.texto().contains(QStringLiteral("segredo")), "the error must not show a password");
        }
    }

    void theCommandThatMendsIt()
    {
        QCOMPARE(TListaSenhas::comandoProtecao(QStringLiteral("/etc/varquelin/Varquelin.senhas"), true),
            QStringLiteral("chown root:varquelin /etc/varquelin/Varquelin.senhas && chmod 640 "
                           "/etc/varquelin/Varquelin.senhas"));
        // A machine without the package's group (a developer's): the owner alone.
        QCOMPARE(TListaSenhas::comandoProtecao(QStringLiteral("/home/ana/Varquelin.senhas"), false),
            QStringLiteral("chmod 600 /home/ana/Varquelin.senhas"));
    }

    /// An entry written twice: the first counts, and a warning names each entry given more than once.
    void entriesGivenTwiceAreNamed_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QStringList>("entradas"); // "N xV": entry N given V times
        QTest::newRow("each once") << QByteArray("1=um\n2=dois\n") << "um" << QStringList();
        QTest::newRow("the chosen one twice")
            << QByteArray("1=velha\r\n2=dois\r\n1=nova\r\n") << "velha" << QStringList { "1 x2" };
        QTest::newRow("another one three times")
            << QByteArray("2=a\n1=um\n2=b\n2=c\n") << "um" << QStringList { "2 x3" };
        QTest::newRow("two of them") << QByteArray("1=um\n1=\n4=x\n4=y\n") << "um" << QStringList { "1 x2", "4 x2" };
        QTest::newRow("10= is no entry 1") << QByteArray("1=um\n10=dez\n") << "um" << QStringList();
    }

    void entriesGivenTwiceAreNamed()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, senha);
        QFETCH(QStringList, entradas);
        const QString arquivo = escrever(conteudo, soDono);
        const TListaSenhas::TLida lida = TListaSenhas::Ler(1, arquivo);
        QCOMPARE(lida.senha, senha);
        QCOMPARE(lida.avisos.size(), entradas.size());
        for (qsizetype i = 0; i < entradas.size(); ++i) {
            const QStringList partes = entradas[i].split(QStringLiteral(" x"));
            const QString esperado
                = QStringLiteral("tem a entrada %1 %2 vezes: vale a primeira").arg(partes[0], partes[1]);
            QVERIFY2(lida.avisos[i].contains(esperado), qPrintable(lida.avisos[i]));
            QVERIFY2(lida.avisos[i].contains(arquivo), qPrintable(lida.avisos[i]));
            QVERIFY2(!lida.avisos[i].contains(QStringLiteral("=")), "no entry's text is shown");
        }
    }
};

QTEST_GUILESS_MAIN(tst_TListaSenhas)
#include "tst_TListaSenhas.moc"
