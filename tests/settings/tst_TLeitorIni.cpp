#include "settings/TLeitorIni.h"

#include <QtTest>

class tst_TLeitorIni : public QObject
{
    Q_OBJECT

    /// The text in UTF-16 with its byte-order mark, as Notepad saves "Unicode".
    static QByteArray utf16(const QString& texto, QStringConverter::Encoding codificacao)
    {
        // QStringEncoder writes no byte-order mark unless asked, and without one these bytes would
        // not be what the rows describe.
        QStringEncoder codificador(codificacao, QStringConverter::Flag::WriteBom);
        return codificador.encode(texto);
    }

private slots:
    void textRules_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("esperado"); // value of [CONFIG] SETORES, "<missing>" when absent

        // The contents are wrapped in QByteArray because the column has that type; a bare literal
        // would be stored as a QString, as happens with the expected value.
        QTest::newRow("plain") << QByteArray("[CONFIG]\nSETORES=01,02\n") << "01,02";
        QTest::newRow("names ignore case") << QByteArray("[config]\nsetores=01\n") << "01";
        // Blanks are trimmed around the section name, the key and the value; the one inside the
        // value stays.
        QTest::newRow("blanks around name and value") << QByteArray("[ CONFIG ]\n  SETORES  =  01 02  \n") << "01 02";
        QTest::newRow("crlf") << QByteArray("[CONFIG]\r\nSETORES=01\r\n") << "01";
        QTest::newRow("commas and inner quotes kept") << QByteArray("[CONFIG]\nSETORES=a,\"b\",c\n") << "a,\"b\",c";
        QTest::newRow("enclosing quotes dropped") << QByteArray("[CONFIG]\nSETORES=\"01, 02\"\n") << "01, 02";
        QTest::newRow("enclosing single quotes dropped") << QByteArray("[CONFIG]\nSETORES='01'\n") << "01";
        // This value also begins and ends with a quote, yet nothing is dropped: the enclosing pair
        // goes only when the same kind of quote does not occur between them. Otherwise the list
        // would be left as 01","02.
        QTest::newRow("quotes of the items kept") << QByteArray("[CONFIG]\nSETORES=\"01\",\"02\"\n") << "\"01\",\"02\"";
        QTest::newRow("single quotes with one inside kept") << QByteArray("[CONFIG]\nSETORES='X'Y'\n") << "'X'Y'";
        QTest::newRow("other kind of quote inside") << QByteArray("[CONFIG]\nSETORES=\"O'BRIEN\"\n") << "O'BRIEN";
        // One character is both first and last here, so it is not a pair; removing "both" would
        // take away more than there is.
        QTest::newRow("a lone quote") << QByteArray("[CONFIG]\nSETORES=\"\n") << "\"";
        QTest::newRow("first occurrence wins") << QByteArray("[CONFIG]\nSETORES=1\nSETORES=2\n") << "1";
        QTest::newRow("other section") << QByteArray("[OUTRA]\nSETORES=1\n") << "<missing>";
        QTest::newRow("key before any section") << QByteArray("SETORES=1\n") << "<missing>";
        QTest::newRow("comment line") << QByteArray("[CONFIG]\n;SETORES=1\n") << "<missing>";
        // A key with nothing after the equals sign is present and empty, which differs from
        // missing.
        QTest::newRow("empty value") << QByteArray("[CONFIG]\nSETORES=\n") << "";
        // Only the first equals sign separates; later ones belong to the value.
        QTest::newRow("equals inside value") << QByteArray("[CONFIG]\nSETORES=a=b\n") << "a=b";
        // C3 opens a two-byte UTF-8 sequence, but the letter O cannot continue it, so the text is
        // not valid UTF-8 and is read as Windows-1252, where C3 is Ã.
        QTest::newRow("windows-1252 bytes") << QByteArray("[CONFIG]\nSETORES=COSTURA M\xC3O\n") << "COSTURA MÃO";
        QTest::newRow("utf-8 bytes") << QByteArray("[CONFIG]\nSETORES=COSTURA M\xC3\x83O\n") << "COSTURA MÃO";
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF[CONFIG]\nSETORES=1\n") << "1";
        // The mark alone does not settle the encoding: it is removed, and the invalid UTF-8 after
        // it is still read as Windows-1252.
        QTest::newRow("utf-8 bom, then windows-1252 bytes")
            << QByteArray("\xEF\xBB\xBF[CONFIG]\nSETORES=M\xC3O\n") << "MÃO";
        QTest::newRow("utf-16 little endian with bom (Notepad's Unicode)")
            << utf16("[CONFIG]\r\nSETORES=COSTURA MÃO\r\n", QStringConverter::Utf16LE) << "COSTURA MÃO";
        QTest::newRow("utf-16 big endian with bom")
            << utf16("[CONFIG]\r\nSETORES=COSTURA MÃO\r\n", QStringConverter::Utf16BE) << "COSTURA MÃO";
        // A commented key does not count as the first occurrence, so the 2 below it is the value
        // read.
        QTest::newRow("# comment line") << QByteArray("[CONFIG]\n# SETORES=1\nSETORES=2\n") << "2";
        QTest::newRow("stray line skipped") << QByteArray("[CONFIG]\nisto nao e ini\nSETORES=2\n") << "2";
        // No escape sequences are applied, so Windows paths can be written as they are.
        QTest::newRow("backslash is plain") << QByteArray("[CONFIG]\nSETORES=c:\\x\\y\n") << "c:\\x\\y";
    }

    void textRules()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, esperado);
        const TLeitorIni ini(conteudo);
        // ler returns an empty optional for an absent key; the replacement text keeps that apart
        // from an empty value in the comparison.
        QCOMPARE(ini.ler(QStringLiteral("CONFIG"), QStringLiteral("SETORES")).value_or(QStringLiteral("<missing>")),
            esperado);
    }

    // The excess is dropped without an error: 5000 characters go in and the first 2047 come out.
    void valueCutAt2047Characters()
    {
        const QByteArray longo(5000, 'x');
        const TLeitorIni ini("[CONFIG]\nSETORES=" + longo + "\n");
        QCOMPARE(ini.lerTexto(QStringLiteral("CONFIG"), QStringLiteral("SETORES"), {}).size(), 2047);
    }

    void cutNeverSplitsACharacter()
    {
        // An emoji is two UTF-16 units; one starting at position 2047 must not leave half of it behind.
        const QByteArray valor = QByteArray(2046, 'x') + "\xF0\x9F\x98\x80" + "fim";
        // After 2046 letters the emoji takes units 2047 and 2048. The limit falls between its
        // halves, so the whole character goes and 2046 units remain.
        const TLeitorIni ini("[CONFIG]\nSETORES=" + valor + "\n");
        const QString lido = ini.lerTexto(QStringLiteral("CONFIG"), QStringLiteral("SETORES"), {});
        QCOMPARE(lido.size(), 2046);
        QVERIFY(!lido.back().isSurrogate());
    }

    void integers_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperado"); // default 7 when it does not read
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("plus sign") << "+5" << 5;
        QTest::newRow("blanks") << " 12 " << 12;
        // Both hex prefixes are read: $1F is 16 + 15 = 31, and 0x10 is 16.
        QTest::newRow("hex dollar") << "$1F" << 31;
        QTest::newRow("hex 0x") << "0x10" << 16;
        QTest::newRow("decimal point") << "1.5" << 7;
        QTest::newRow("trailing text") << "10s" << 7;
        QTest::newRow("empty") << "" << 7;
        // One more than the largest int. It must fail, not wrap to a negative number; the next row
        // shows that the limit itself is accepted.
        QTest::newRow("too large") << "2147483648" << 7;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // The two bytes are the UTF-8 form of U+0661, a digit in Unicode but not in ASCII, so it
        // is not read as 1.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\xd9\xa1") << 7;
    }

    void integers()
    {
        QFETCH(QString, texto);
        QFETCH(int, esperado);
        // No valid row expects 7, so that result can only mean the text was refused.
        QCOMPARE(TLeitorIni::inteiroDoTexto(texto).value_or(7), esperado);
    }

    void whatIsSkippedAndWhatIsRefused_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QStringList>("ignoradas");
        QTest::addColumn<bool>("defeito");
        QTest::newRow("comments and blanks") << QByteArray("; a\n# b\n\n[CONFIG]\nX=1\n") << QStringList() << false;
        // Reported lines are counted from 1, section header included, and quoted in full. A line
        // that starts with the equals sign has no key and is reported like any stray line.
        QTest::newRow("stray lines") << QByteArray("[CONFIG]\nX=1\nisto nao e ini\n=sem chave\n")
                                     << QStringList { "linha 3: \"isto nao e ini\"", "linha 4: \"=sem chave\"" }
                                     << false;
        // The length of 16 is given explicitly, since the constructor would otherwise stop at the
        // NUL byte and lose what the row tests.
        QTest::newRow("NUL byte") << QByteArray("[CONFIG]\nX=1\n;\0\n", 16) << QStringList() << true;
        // ASCII letters in UTF-16 each carry a zero byte, so the search for NUL has to run on
        // decoded characters, not on the raw bytes.
        QTest::newRow("utf-16 has NUL bytes, not NUL characters")
            << utf16("[CONFIG]\nX=1\n", QStringConverter::Utf16LE) << QStringList() << false;
        QTest::newRow("utf-16 with a NUL character")
            << utf16(QStringLiteral("[CONFIG]\nX=1\n;") + QChar(0) + u'\n', QStringConverter::Utf16LE) << QStringList()
            << true;
    }

    void whatIsSkippedAndWhatIsRefused()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QStringList, ignoradas);
        QFETCH(bool, defeito);
        const TLeitorIni ini(conteudo);
        QCOMPARE(ini.linhasIgnoradas(), ignoradas);
        QCOMPARE(!ini.defeito().isEmpty(), defeito);
        QVERIFY(ini.temSecao(QStringLiteral("config")));
        // Read in each row, defective ones included: X comes before the NUL and still gives 1.
        QCOMPARE(ini.lerInteiro(QStringLiteral("CONFIG"), QStringLiteral("X"), 0), 1);
    }

    /// What is said twice is named with its lines; the first key still counts, as the profile functions read it.
    void repeatsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QStringList>("repeticoes");
        QTest::addColumn<QString>("path"); // what PATH in [BANCO_DADOS] reads as
        QTest::newRow("nothing twice") << QByteArray("[BANCO_DADOS]\nPATH=a\n[CONFIG]\nPATH=b\n") << QStringList()
                                       << "a";
        QTest::newRow("a key twice, in other case")
            << QByteArray("[BANCO_DADOS]\nPATH=a\nCHAVE=1\npath = b\n")
            << QStringList { "PATH em [BANCO_DADOS] aparece 2 vezes (linhas 2 e 4): vale a da linha 2" } << "a";
        QTest::newRow("a second section, its key given again")
            << QByteArray("[BANCO_DADOS]\nPATH=a\n[CONFIG]\nX=1\n[banco_dados]\nPATH=b\nCHAVE=2\n")
            << QStringList { "a seção [BANCO_DADOS] aparece 2 vezes (linhas 1 e 5)",
                   "PATH em [BANCO_DADOS] aparece 2 vezes (linhas 2 e 6): vale a da linha 2" }
            << "a";
        QTest::newRow("three times") << QByteArray("[BANCO_DADOS]\nPATH=a\nPATH=b\n\nPATH=c\n")
                                     << QStringList { "PATH em [BANCO_DADOS] aparece 3 vezes (linhas 2, 3 e 5): vale a "
                                                      "da linha 2" }
                                     << "a";
        QTest::newRow("a commented key is no repeat")
            << QByteArray("[BANCO_DADOS]\nPATH=a\n;PATH=b\n") << QStringList() << "a";
    }

    void repeatsAreNamed()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QStringList, repeticoes);
        QFETCH(QString, path);
        const TLeitorIni ini(conteudo);
        QCOMPARE(ini.repeticoes(), repeticoes);
        QCOMPARE(ini.lerTexto(QStringLiteral("BANCO_DADOS"), QStringLiteral("PATH"), QString()), path);
    }

    void binaryGarbageReadsWithoutCrash()
    {
        QByteArray lixo;
        // 7919 is odd, so the products modulo 256 run through all the byte values, 16 times over
        // in 4096 steps. The content is the same on each run, and it starts with a NUL.
        for (int i = 0; i < 4096; ++i)
            lixo.append(char((i * 7919) % 256));
        const TLeitorIni ini(lixo);
        // Nothing usable is found, so the default given here comes back.
        QCOMPARE(ini.lerInteiro(QStringLiteral("CONFIG"), QStringLiteral("TEMPO_ATUALIZACAO"), 30), 30);
    }
};

QTEST_GUILESS_MAIN(tst_TLeitorIni)
#include "tst_TLeitorIni.moc"
