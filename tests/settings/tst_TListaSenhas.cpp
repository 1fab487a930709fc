/*
 * Tests how TListaSenhas::SenhaDaChave picks one numbered line from a password file, and when it
 * refuses the file. Keys 1 to 4 choose an entry; other numbers give an empty password without the
 * file being consulted. Once an entry is chosen, the file must exist, be a regular file of limited
 * size, be closed to group and others, and contain that entry, or TErro is thrown. The tests share
 * one temporary folder and one file name, so each call to escrever() replaces the previous file.
 */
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
        // For the regular files this holds Qt permission flags. For the FIFO it is a POSIX mode
        // passed to mkfifo, and the folder is created without using it.
        QTest::addColumn<int>("permissoes");
        QTest::addColumn<int>("chave");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("missing") << "nada" << int(soDono) << 1 << "não existe";
        QTest::newRow("group may read") << "arquivo" << int(soDono | QFileDevice::ReadGroup) << 1 << "chmod 600";
        QTest::newRow("others may read") << "arquivo" << int(soDono | QFileDevice::ReadOther) << 1 << "chmod 600";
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
};

QTEST_GUILESS_MAIN(tst_TListaSenhas)
#include "tst_TListaSenhas.moc"
