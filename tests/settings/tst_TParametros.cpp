#include "IniTemporario.h"
#include "settings/TLeitorIni.h"
#include "settings/TParametros.h"

#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class tst_TParametros : public QObject
{
    Q_OBJECT

private:
    /// The text in UTF-16 with its byte-order mark, as Notepad saves "Unicode".
    static QByteArray utf16(const QString& texto, QStringConverter::Encoding codificacao)
    {
        // The byte-order mark is written only because of this flag. Naming a byte order alone
        // gives UTF-16 without a mark.
        QStringEncoder codificador(codificacao, QStringConverter::Flag::WriteBom);
        // encode returns a lazy object tied to the encoder. Converting it to QByteArray in this
        // return finishes the work while the encoder still exists.
        return codificador.encode(texto);
    }

    static TDataHora dia(int a, int m, int d) { return TDataHora::deData(QDate(a, m, d)); }

    static TParametros ler(const QByteArray& conteudo)
    {
        return lerIniTemporario(conteudo, [](const QString& caminho) { return TParametros(caminho); });
    }

private slots:
    void somarDiasUteis_data()
    {
        // The column types must match what the rows stream in and what QFETCH asks for, because
        // QtTest checks them at run time.
        QTest::addColumn<TDataHora>("base");
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("avancar");
        QTest::addColumn<TDataHora>("esperado");
        // 2025-02-05 is a Wednesday.
        QTest::newRow("wednesday back 2 -> monday") << dia(2025, 2, 5) << 2 << false << dia(2025, 2, 3);
        QTest::newRow("monday back 1 -> friday before") << dia(2025, 2, 3) << 1 << false << dia(2025, 1, 31);
        QTest::newRow("friday forward 1 -> monday") << dia(2025, 2, 7) << 1 << true << dia(2025, 2, 10);
        // Five business days are one whole week, so the weekday is kept: Friday the 7th gives
        // Friday the 14th.
        QTest::newRow("friday forward 5 -> friday") << dia(2025, 2, 7) << 5 << true << dia(2025, 2, 14);
        // A start on a weekend is not counted itself. The first business day reached from Saturday
        // the 8th is Monday the 10th, the same result as from Friday the 7th.
        QTest::newRow("saturday forward 1 -> monday") << dia(2025, 2, 8) << 1 << true << dia(2025, 2, 10);
        QTest::newRow("saturday back 1 -> friday") << dia(2025, 2, 8) << 1 << false << dia(2025, 2, 7);
        // With nothing to count the date is returned as it is, even on a Sunday; it is not moved
        // to a business day.
        QTest::newRow("sunday forward 0 stays") << dia(2025, 2, 9) << 0 << true << dia(2025, 2, 9);
        // A negative count acts as zero and does not reverse the direction. Reversed, three days
        // from Saturday the 8th would give Wednesday the 12th.
        QTest::newRow("negative stays on saturday") << dia(2025, 2, 8) << -3 << false << dia(2025, 2, 8);
        // Ten of the twelve days are two full weeks, from Wednesday the 5th to Wednesday the 19th,
        // and the two left over end on Friday the 21st.
        QTest::newRow("12 forward over two weekends") << dia(2025, 2, 5) << 12 << true << dia(2025, 2, 21);
        // Going back from Sunday the 9th, Friday the 7th is the first day, Monday the 3rd the
        // fifth, Monday 27 January the tenth and Friday the 24th the eleventh.
        QTest::newRow("11 back from sunday") << dia(2025, 2, 9) << 11 << false << dia(2025, 1, 24);
        QTest::newRow("10 forward from saturday") << dia(2025, 2, 8) << 10 << true << dia(2025, 2, 21);
        // 1 January counts as a business day here: Tuesday the 31st plus three is the 1st, the 2nd
        // and the 3rd. Only weekends are skipped, not holidays.
        QTest::newRow("over new year") << dia(2024, 12, 31) << 3 << true << dia(2025, 1, 3);
    }

    void somarDiasUteis()
    {
        QFETCH(TDataHora, base);
        QFETCH(int, dias);
        QFETCH(bool, avancar);
        QFETCH(TDataHora, esperado);
        // Only the date part is compared here; the time of day has a case of its own below.
        QCOMPARE(TParametros::SomarDiasUteis(dias, avancar, base).data(), esperado.data());
    }

    void somarDiasUteisMatchesDayByDayWalk()
    {
        // The week jump must land where a day-by-day walk lands, from every weekday, both ways.
        for (int inicio = 0; inicio < 7; ++inicio) {
            // Up to 23 days covers four whole weeks and each remainder after a week jump, and from
            // the seven weekdays both ways that makes 322 combinations. Zero is left out, as the
            // walk would not move at all.
            for (int dias = 1; dias <= 23; ++dias) {
                for (bool avancar : { true, false }) {
                    TDataHora d = dia(2025, 2, 3).somarDias(inicio);
                    int contados = 0;
                    while (contados < dias) {
                        d = d.somarDias(avancar ? 1 : -1);
                        // A step onto a weekend moves the date but adds nothing to the count, so
                        // the walk can only stop on a business day.
                        contados += d.diaUtil() ? 1 : 0;
                    }
                    QCOMPARE(TParametros::SomarDiasUteis(dias, avancar, dia(2025, 2, 3).somarDias(inicio)), d);
                }
            }
        }
    }

    void somarDiasUteisKeepsTimeOfDay()
    {
        // The jump from Friday to Monday crosses a weekend, so a result rebuilt from the date
        // alone would lose the 13:45:10.
        const TDataHora base = TDataHora::deDataHora(QDateTime(QDate(2025, 2, 7), QTime(13, 45, 10)));
        const TDataHora r = TParametros::SomarDiasUteis(1, true, base);
        QCOMPARE(r.dataHora(), QDateTime(QDate(2025, 2, 10), QTime(13, 45, 10)));
    }

    void dataInicialEFinal()
    {
        // The base is a Monday, so one day before it must cross the weekend to Friday 31 January,
        // while one day after is simply Tuesday.
        const TParametros p = ler("[CONFIG]\nNUM_DIAS_ANTES_DATABASE=1\nNUM_DIAS_APOS_DATABASE=1\n");
        QCOMPARE(p.DataInicial(dia(2025, 2, 3)), dia(2025, 1, 31));
        QCOMPARE(p.DataFinal(dia(2025, 2, 3)), dia(2025, 2, 4));
        // With both counts absent they are 0, and the window shrinks to the base date itself.
        const TParametros zero = ler("[CONFIG]\n");
        QCOMPARE(zero.DataInicial(dia(2025, 2, 3)), dia(2025, 2, 3));
        QCOMPARE(zero.DataFinal(dia(2025, 2, 3)), dia(2025, 2, 3));
    }

    void defaultsWithoutFile()
    {
        // A missing file still gives a usable object with every field at its default. PATH gets
        // the visible text ERRO instead of an empty one, so it can be told from a key that is
        // present but empty.
        const TParametros p(QStringLiteral("/nonexistent/Varquelin.ini"));
        QCOMPARE(p.PATH, QStringLiteral("ERRO"));
        QCOMPARE(p.CHAVE, -1);
        QCOMPARE(p.NUM_DIAS_ANTES_DATABASE, 0);
        QCOMPARE(p.NUM_DIAS_APOS_DATABASE, 0);
        QCOMPARE(p.TEMPO_ATUALIZACAO, 0);
        QCOMPARE(p.TEMPO_ATUALIZACAO_CONSULTA, 30);
        QCOMPARE(p.GRUPO_MPRIMA, QString());
        QCOMPARE(p.SETORES, QString());
        QCOMPARE(p.APENAS_PEDIDOS_AMOSTRA, QStringLiteral("N"));
    }

    void readsEveryKey()
    {
        // Section and key names are matched without regard to case: [banco_dados], path and Chave
        // are found like their capital forms. Codes such as 05 are kept as text, since a number
        // would lose the leading zero.
        const TParametros p = ler("[banco_dados]\npath=server:/db/fabrica.fdb\nChave=2\n"
                                  "[Config]\nNUM_DIAS_ANTES_DATABASE=3\nNUM_DIAS_APOS_DATABASE=4\n"
                                  "TEMPO_ATUALIZACAO=15\nTEMPO_ATUALIZACAO_CONSULTA=120\nGRUPO_MPRIMA=05\n"
                                  "SUBGRUPO_MPRIMA=0501\nTIPO_SERVICO=P\nTERCEIROS=N\nSETORES=01,02\n"
                                  "APENAS_PEDIDOS_AMOSTRA=S\n");
        QCOMPARE(p.PATH, QStringLiteral("server:/db/fabrica.fdb"));
        QCOMPARE(p.CHAVE, 2);
        QCOMPARE(p.NUM_DIAS_ANTES_DATABASE, 3);
        QCOMPARE(p.NUM_DIAS_APOS_DATABASE, 4);
        QCOMPARE(p.TEMPO_ATUALIZACAO, 15);
        QCOMPARE(p.TEMPO_ATUALIZACAO_CONSULTA, 120);
        QCOMPARE(p.GRUPO_MPRIMA, QStringLiteral("05"));
        QCOMPARE(p.SUBGRUPO_MPRIMA, QStringLiteral("0501"));
        QCOMPARE(p.TIPO_SERVICO, QStringLiteral("P"));
        QCOMPARE(p.TERCEIROS, QStringLiteral("N"));
        QCOMPARE(p.SETORES, QStringLiteral("01,02"));
        QCOMPARE(p.APENAS_PEDIDOS_AMOSTRA, QStringLiteral("S"));
    }

    void integerThatIsNotANumberTakesDefault()
    {
        // Three ways for a number to fail: letters, a fraction, and a value too large for a 32-bit
        // int. The fraction is refused whole, not cut to 1, and the large value is not wrapped
        // around.
        const TParametros p = ler("[BANCO_DADOS]\nCHAVE=abc\n[CONFIG]\nTEMPO_ATUALIZACAO_CONSULTA=1.5\n"
                                  "TEMPO_ATUALIZACAO=99999999999\n");
        QCOMPARE(p.CHAVE, -1);
        QCOMPARE(p.TEMPO_ATUALIZACAO_CONSULTA, 30);
        QCOMPARE(p.TEMPO_ATUALIZACAO, 0);
    }

    void fileThatCannotBeUsed_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("trecho");
        // The explicit length of 10 keeps the null bytes, at which the constructor would otherwise
        // stop. The literal is split in two because a hex escape takes every hex digit after it,
        // and the E would become part of \x7f.
        QTest::newRow("binary garbage") << QByteArray("\x7f"
                                                      "ELF\x02\x01\x01\0\0\0",
            10) << "bytes nulos";
        QTest::newRow("json") << QByteArray("{\n  \"PATH\": \"x\"\n}\n") << "nem a seção [CONFIG]";
        QTest::newRow("keys without a section")
            << QByteArray("PATH=x\nTEMPO_ATUALIZACAO=5\n") << "nem a seção [CONFIG]";
        // An empty file is an error of its own, unlike a missing one, which gets another message.
        QTest::newRow("empty file") << QByteArray() << "nem a seção [CONFIG]";
    }

    void fileThatCannotBeUsed()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, trecho);
        const TParametros p = ler(conteudo);
        // Each unusable file must give the general message, its particular reason and the file
        // name, so that the user can tell which file to mend.
        QVERIFY2(
            p.ErroDoArquivo().contains(QStringLiteral("não é um arquivo INI válido")), qPrintable(p.ErroDoArquivo()));
        QVERIFY2(p.ErroDoArquivo().contains(trecho), qPrintable(p.ErroDoArquivo()));
        QVERIFY(p.ErroDoArquivo().contains(QStringLiteral("Varquelin.ini")));
    }

    /// Only a regular file of a sane size is read: a FIFO would hold the start-up, /dev/zero fill the memory.
    void notARegularFileOfASaneSize_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("FIFO") << "fifo"
                              << "não é um arquivo comum, é um FIFO";
        QTest::newRow("/dev/zero") << "/dev/zero"
                                   << "não é um arquivo comum, é um dispositivo";
        QTest::newRow("folder") << "pasta"
                                << "não é um arquivo comum, é uma pasta";
        QTest::newRow("2 MB") << "grande"
                              << "mais que os 1048576";
    }

    void notARegularFileOfASaneSize()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, trecho);
        QTemporaryDir pasta;
        QString caminho = pasta.filePath(QStringLiteral("Varquelin.ini"));
        // The column says what to create at the path. A row that names none of the three kinds is
        // itself the path to open, as with /dev/zero.
        if (tipo == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(caminho).constData(), 0600) == 0);
        else if (tipo == QLatin1String("pasta"))
            QVERIFY(QDir().mkdir(caminho));
        else if (tipo == QLatin1String("grande")) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The content is a valid section followed by one long comment line, so only the size,
            // just over 2 MB against a limit of 1048576 bytes, can have it refused.
            f.write("[CONFIG]\n" + QByteArray(2 * 1024 * 1024, ';'));
        } else
            caminho = tipo;
        // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The
        // clock bounds the constructor alone, so the kind of file has to be found out before any
        // blocking open.
        QElapsedTimer relogio;
        relogio.start();
        const TParametros p(caminho);
        QVERIFY(relogio.elapsed() < 2000);
        QVERIFY2(
            p.ErroDoArquivo().contains(caminho + QStringLiteral(" não pode ser lido")), qPrintable(p.ErroDoArquivo()));
        QVERIFY2(p.ErroDoArquivo().contains(trecho), qPrintable(p.ErroDoArquivo()));
        // The other readers of the file (the web section) see an empty file, and do not wait either.
        QVERIFY(TLeitorIni::doArquivo(caminho).ler(QStringLiteral("CONFIG"), QStringLiteral("X")) == std::nullopt);
    }

    void missingFileSaysSo()
    {
        // The file name differs from the one used elsewhere, which shows that the message quotes
        // the path it was given and not a fixed name.
        const TParametros p(QStringLiteral("/nonexistent/costura.ini"));
        QVERIFY2(p.ErroDoArquivo().contains(QStringLiteral("/nonexistent/costura.ini não existe")),
            qPrintable(p.ErroDoArquivo()));
    }

    void strayLinesAreSkippedWithOneWarning()
    {
        // A line that is neither a section nor key=value no longer refuses the file: Windows skips it.
        const TParametros p = ler("[CONFIG]\n# comentario\nTEMPO_ATUALIZACAO=5\nisto nao e ini\n"
                                  "outra linha solta\n[BANCO_DADOS]\nPATH=x.fdb\n");
        // Keys before and after the stray lines are both read, so skipping a line neither ends the
        // section nor stops the reading.
        QCOMPARE(p.ErroDoArquivo(), QString());
        QCOMPARE(p.TEMPO_ATUALIZACAO, 5);
        QCOMPARE(p.PATH, QStringLiteral("x.fdb"));
        QCOMPARE(p.Avisos().size(), 1);
        QVERIFY2(
            p.Avisos().first().contains(QStringLiteral("linha 4: \"isto nao e ini\"")), qPrintable(p.Avisos().first()));
        QVERIFY2(p.Avisos().first().contains(QStringLiteral("linha 5")), qPrintable(p.Avisos().first()));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        // The accented letter is what tells the encodings apart, and the Windows line ends show
        // that no carriage return is left on a value.
        const QString texto = QStringLiteral("[CONFIG]\r\nSETORES=COSTURA MÃO\r\nTEMPO_ATUALIZACAO=7\r\n");
        QTest::newRow("utf-16 le with bom") << utf16(texto, QStringConverter::Utf16LE);
        QTest::newRow("utf-16 be with bom") << utf16(texto, QStringConverter::Utf16BE);
        // The mark has to be dropped before parsing; left in place, the first line would not begin
        // with a bracket and [CONFIG] would be missed.
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
        QTest::newRow("utf-8") << texto.toUtf8();
        // Latin-1 and Windows-1252 agree on this letter: the single byte C3. Followed by a plain O
        // it is not valid UTF-8, which lets a reader notice the difference.
        QTest::newRow("windows-1252 (nano keeps it)") << texto.toLatin1();
    }

    void encodings()
    {
        QFETCH(QByteArray, conteudo);
        const TParametros p = ler(conteudo);
        QCOMPARE(p.ErroDoArquivo(), QString());
        QCOMPARE(p.Avisos(), QStringList());
        QCOMPARE(p.SETORES, QStringLiteral("COSTURA MÃO"));
        QCOMPARE(p.TEMPO_ATUALIZACAO, 7);
    }

    void businessDayCountsAreClamped_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<int>("antes");
        QTest::addColumn<int>("apos");
        QTest::addColumn<QString>("trecho");
        // The value still fits an int, so it is the range check and not the number parsing that
        // brings it down to 366.
        QTest::newRow("largest integer")
            << QByteArray("[CONFIG]\nNUM_DIAS_APOS_DATABASE=2147483647\n") << 0 << 366
            << "NUM_DIAS_APOS_DATABASE=2147483647 está fora de 0 a 366 dias úteis: usando 366";
        QTest::newRow("one over") << QByteArray("[CONFIG]\nNUM_DIAS_ANTES_DATABASE=367\n") << 366 << 0
                                  << "NUM_DIAS_ANTES_DATABASE=367 está fora de 0 a 366 dias úteis: usando 366";
        QTest::newRow("negative") << QByteArray("[CONFIG]\nNUM_DIAS_ANTES_DATABASE=-3\n") << 0 << 0
                                  << "NUM_DIAS_ANTES_DATABASE=-3 está fora de 0 a 366 dias úteis: usando 0";
        // The upper limit itself is accepted. The empty text in the last column stands for no
        // warning at all.
        QTest::newRow("a year is kept") << QByteArray("[CONFIG]\nNUM_DIAS_ANTES_DATABASE=366\n") << 366 << 0 << "";
    }

    void businessDayCountsAreClamped()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(int, antes);
        QFETCH(int, apos);
        QFETCH(QString, trecho);
        const TParametros p = ler(conteudo);
        QCOMPARE(p.NUM_DIAS_ANTES_DATABASE, antes);
        QCOMPARE(p.NUM_DIAS_APOS_DATABASE, apos);
        QCOMPARE(p.Avisos().size(), trecho.isEmpty() ? 0 : 1);
        if (!trecho.isEmpty())
            QVERIFY2(p.Avisos().first().startsWith(trecho), qPrintable(p.Avisos().first()));
        // The window ends within a year and a half of the base date.
        const TDataHora base = dia(2026, 12, 16);
        // Five business days take seven calendar days, so 366 of them take 366 * 7 / 5 = 512 in
        // integer arithmetic, and 3 more allow for a weekend at the edge. From this Wednesday the
        // clamped maximum is 73 weeks and a day, 512 days.
        QVERIFY(base.data().daysTo(p.DataFinal(base).data()) <= 366 * 7 / 5 + 3);
    }

    void emptySectorItemsWarn_data()
    {
        QTest::addColumn<QByteArray>("setores");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("two commas") << QByteArray("01,,02") << true;
        QTest::newRow("trailing comma") << QByteArray("01,") << true;
        // A quoted item with nothing between the quotes counts as empty, just like two commas in a
        // row.
        QTest::newRow("empty quoted item") << QByteArray("\"\",01") << true;
        QTest::newRow("only commas: refused at the refresh instead") << QByteArray(",,,") << false;
        // A space after a comma does not make an empty item, and a space alone between two codes
        // raises no warning.
        QTest::newRow("plain list") << QByteArray("01, 02 03") << false;
        QTest::newRow("no list") << QByteArray("") << false;
    }

    void emptySectorItemsWarn()
    {
        QFETCH(QByteArray, setores);
        QFETCH(bool, aviso);
        const TParametros p = ler("[CONFIG]\nSETORES=" + setores + "\n");
        QCOMPARE(p.Avisos().size(), aviso ? 1 : 0);
        // The warning must repeat the value exactly as written. The space after it proves that
        // nothing was cut or added: for a trailing comma the text begins with "SETORES=01, ".
        if (aviso)
            QVERIFY2(p.Avisos().first().startsWith(QStringLiteral("SETORES=") + QString::fromUtf8(setores) + u' '),
                qPrintable(p.Avisos().first()));
    }

    void validFileHasNoFileError()
    {
        // Comments, blank lines, an unknown section and a key without a value are all ordinary INI
        // content and must stay silent.
        const TParametros p = ler("; comentario\n\n[CONFIG]\nTEMPO_ATUALIZACAO=5\n[OUTRA]\nX=\n");
        QCOMPARE(p.ErroDoArquivo(), QString());
        QCOMPARE(p.Avisos(), QStringList());
    }

    void unusableValuesWarn_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("trecho");
        QTest::addColumn<int>("consulta");
        QTest::addColumn<int>("rotacao");
        QTest::newRow("not a number") << QByteArray("[CONFIG]\nTEMPO_ATUALIZACAO_CONSULTA=dez\n")
                                      << "TEMPO_ATUALIZACAO_CONSULTA=dez em [CONFIG] não é um número inteiro: usando 30"
                                      << 30 << 0;
        // The warning speaks of 0, but the field keeps -5 as read. Code that uses this field must
        // handle a negative number itself. The huge value below is likewise kept.
        QTest::newRow("negative") << QByteArray("[CONFIG]\nTEMPO_ATUALIZACAO=-5\n")
                                  << "TEMPO_ATUALIZACAO=-5 é negativo: usando 0" << 30 << -5;
        QTest::newRow("huge") << QByteArray("[CONFIG]\nTEMPO_ATUALIZACAO_CONSULTA=999999999\n")
                              << "TEMPO_ATUALIZACAO_CONSULTA=999999999 passa de 24 dias" << 999999999 << 0;
        QTest::newRow("chave not a number")
            << QByteArray("[BANCO_DADOS]\nCHAVE=um\n") << "CHAVE=um em [BANCO_DADOS] não é um número inteiro: usando -1"
            << 30 << 0;
    }

    void unusableValuesWarn()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, trecho);
        QFETCH(int, consulta);
        QFETCH(int, rotacao);
        const TParametros p = ler(conteudo);
        QCOMPARE(p.Avisos().size(), 1);
        QVERIFY2(p.Avisos().first().startsWith(trecho), qPrintable(p.Avisos().first()));
        QCOMPARE(p.TEMPO_ATUALIZACAO_CONSULTA, consulta);
        QCOMPARE(p.TEMPO_ATUALIZACAO, rotacao);
    }

    /// [LIMITES] has sector codes for keys: read as a whole, each value a whole number of pairs or a warning.
    void sectorLimits_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("lidos");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("per code and for all") << QByteArray("[CONFIG]\n[LIMITES]\n02=500\n*=1200\n0408 = 30\n")
                                              << "*=1200, 02=500, 0408=30" << QStringList {};
        QTest::newRow("in any case, quoted, first line wins")
            << QByteArray("[config]\n[limites]\n02=\"500\"\n02=9\n") << "02=500"
            << QStringList { "02 em [LIMITES] aparece 2 vezes (linhas 3 e 4): vale a da linha 3" };
        QTest::newRow("empty values are lines for later")
            << QByteArray("[CONFIG]\n[LIMITES]\n*=\n02=\n") << "" << QStringList {};
        QTest::newRow("not whole numbers of 0 or more")
            << QByteArray("[CONFIG]\n[LIMITES]\n02=-5\n03=1.5\n*=muitos\n04=$10\n05=7\n") << "05=7"
            << QStringList { "02=-5 em [LIMITES] não é um número inteiro de pares, 0 ou mais", "03=1.5 em [LIMITES]",
                   "*=muitos em [LIMITES]", "04=$10 em [LIMITES]" };
        QTest::newRow("keys of other sections are no limits")
            << QByteArray("[CONFIG]\n02=5\n[LIMITES]\n[WEB]\n03=4\n") << "" << QStringList {};
    }

    void sectorLimits()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, lidos);
        QFETCH(QStringList, avisos);
        const TParametros p = ler(conteudo);
        QCOMPARE(p.LIMITES.texto(), lidos);
        QCOMPARE(p.Avisos().size(), avisos.size());
        for (int i = 0; i < avisos.size(); ++i)
            QVERIFY2(p.Avisos()[i].contains(avisos[i]), qPrintable(p.Avisos()[i]));
    }

    void screenKeys_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<int>("pausa");
        QTest::addColumn<int>("deslocamento");
        QTest::addColumn<bool>("resumo");
        QTest::addColumn<QString>("horario");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("absent: defaults") << QByteArray("[CONFIG]\n") << 5 << 10 << false << QString() << QString();
        QTest::newRow("all set") << QByteArray("[CONFIG]\nMINUTOS_PAUSA=2\nMINUTOS_DESLOCAMENTO=0\nRESUMO=s\n"
                                               "HORARIO= 6:00 - 22:30\n")
                                 << 2 << 0 << true << "todos os dias 06:00-22:30" << QString();
        QTest::newRow("never resumes") << QByteArray("[CONFIG]\nMINUTOS_PAUSA=0\nRESUMO=N\n") << 0 << 10 << false
                                       << QString() << QString();
        QTest::newRow("night shift") << QByteArray("[CONFIG]\nHORARIO=22:00-06:00\n") << 5 << 10 << false
                                     << "todos os dias 22:00-06:00" << QString();
        QTest::newRow("until midnight") << QByteArray("[CONFIG]\nHORARIO=06:00-24:00\n") << 5 << 10 << false
                                        << "todos os dias 06:00-24:00" << QString();
        QTest::newRow("pause not a number")
            << QByteArray("[CONFIG]\nMINUTOS_PAUSA=cinco\n") << 5 << 10 << false << QString()
            << "MINUTOS_PAUSA=cinco em [CONFIG] não é um número inteiro: usando 5";
        QTest::newRow("negative pause keeps the default")
            << QByteArray("[CONFIG]\nMINUTOS_PAUSA=-1\n") << 5 << 10 << false << QString()
            << "MINUTOS_PAUSA=-1 está fora de 0 a 1440 minutos: usando 5";
        QTest::newRow("shift past a day") << QByteArray("[CONFIG]\nMINUTOS_DESLOCAMENTO=99999\n") << 5 << 1440 << false
                                          << QString() << "MINUTOS_DESLOCAMENTO=99999 está fora de 0 a 1440 minutos";
        QTest::newRow("summary neither S nor N")
            << QByteArray("[CONFIG]\nRESUMO=sim\n") << 5 << 10 << false << QString() << "RESUMO=sim não é S nem N";
        QTest::newRow("hours not a range")
            << QByteArray("[CONFIG]\nHORARIO=6h-22h\n") << 5 << 10 << false << QString()
            << "HORARIO em [CONFIG]: \"6h-22h\" não é um horário HH:MM-HH:MM: escreva HH:MM-HH:MM";
        QTest::newRow("hour that does not exist")
            << QByteArray("[CONFIG]\nHORARIO=06:00-24:30\n") << 5 << 10 << false << QString()
            << "HORARIO em [CONFIG]: \"06:00-24:30\" tem uma hora que não existe";
        QTest::newRow("24:00 as a start")
            << QByteArray("[CONFIG]\nHORARIO=24:00-06:00\n") << 5 << 10 << false << QString()
            << "HORARIO em [CONFIG]: \"24:00-06:00\" tem uma hora que não existe";
        QTest::newRow("empty range") << QByteArray("[CONFIG]\nHORARIO=06:00-06:00\n") << 5 << 10 << false << QString()
                                     << "HORARIO em [CONFIG]: \"06:00-06:00\" começa e termina no mesmo minuto";
        QTest::newRow("the whole day") << QByteArray("[CONFIG]\nHORARIO=00:00-24:00\n") << 5 << 10 << false
                                       << "todos os dias 00:00-24:00" << QString();
        QTest::newRow("by weekday") << QByteArray("[CONFIG]\nHORARIO=SEG-sex 06:00-22:00 , sáb 06:00-12:00\n") << 5
                                    << 10 << false << "seg-sex 06:00-22:00, sab 06:00-12:00, dom desligada"
                                    << QString();
        QTest::newRow("holidays") << QByteArray("[CONFIG]\nHORARIO=06:00-22:00\nFERIADOS=25/12, 1/1,21/04/2027\n") << 5
                                  << 10 << false
                                  << "todos os dias 06:00-22:00; desligada nos feriados 25/12, 01/01, 21/04/2027"
                                  << QString();
        QTest::newRow("holidays without hours")
            << QByteArray("[CONFIG]\nFERIADOS=25/12\n") << 5 << 10 << false
            << "todos os dias 00:00-24:00; desligada nos feriados 25/12" << QString();
        QTest::newRow("a day twice") << QByteArray("[CONFIG]\nHORARIO=seg-sex 06:00-22:00, sex 06:00-12:00\n") << 5
                                     << 10 << false << QString() << "HORARIO em [CONFIG]: sex aparece duas vezes";
        QTest::newRow("no such day") << QByteArray("[CONFIG]\nHORARIO=seg-sab 06:00-22:00, domingo 08:00-12:00\n") << 5
                                     << 10 << false << QString()
                                     << "HORARIO em [CONFIG]: \"domingo\" não é um dia: os dias são dom, seg";
        QTest::newRow("a day without hours") << QByteArray("[CONFIG]\nHORARIO=seg-sex\n") << 5 << 10 << false
                                             << QString() << "HORARIO em [CONFIG]: \"seg-sex\" não é dia e horário";
        QTest::newRow("a holiday that is no date")
            << QByteArray("[CONFIG]\nHORARIO=06:00-22:00\nFERIADOS=25/12, 31/02\n") << 5 << 10 << false
            << "todos os dias 06:00-22:00; desligada nos feriados 25/12"
            << "FERIADOS em [CONFIG]: \"31/02\" não é uma data: escreva dd/mm (todo ano, por exemplo 25/12) ou "
               "dd/mm/aaaa";
    }

    void screenKeys()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(int, pausa);
        QFETCH(int, deslocamento);
        QFETCH(bool, resumo);
        QFETCH(QString, horario);
        QFETCH(QString, aviso);
        const TParametros p = ler(conteudo);
        QCOMPARE(p.MINUTOS_PAUSA, pausa);
        QCOMPARE(p.MINUTOS_DESLOCAMENTO, deslocamento);
        QCOMPARE(p.RESUMO, resumo);
        // HORARIO is optional, so an unset one is turned into an empty text, which QCOMPARE treats
        // as equal to the null QString in the rows.
        QCOMPARE(p.HORARIO ? p.HORARIO->texto() : QString(), horario);
        if (aviso.isEmpty()) {
            QCOMPARE(p.Avisos(), QStringList());
        } else {
            QCOMPARE(p.Avisos().size(), 1);
            QVERIFY2(p.Avisos().first().startsWith(aviso), qPrintable(p.Avisos().first()));
        }
    }

    void shiftStart_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("absent, no hours: 06:00") << QByteArray("[CONFIG]\n") << "06:00" << QString();
        QTest::newRow("absent: the screen's hours start it")
            << QByteArray("[CONFIG]\nHORARIO=07:30-17:00\n") << "07:30" << QString();
        QTest::newRow("a night shift's hours") << QByteArray("[CONFIG]\nHORARIO=22:00-06:00\n") << "22:00" << QString();
        QTest::newRow("set, before the hours")
            << QByteArray("[CONFIG]\nHORARIO=07:30-17:00\nINICIO_TURNO=05:45\n") << "05:45" << QString();
        QTest::newRow("one-digit hour, spaces")
            << QByteArray("[CONFIG]\nINICIO_TURNO= 5:05 \n") << "05:05" << QString();
        QTest::newRow("hour that does not exist")
            << QByteArray("[CONFIG]\nHORARIO=07:30-17:00\nINICIO_TURNO=24:00\n") << "07:30"
            << "INICIO_TURNO=24:00 não é uma hora como 06:00: o turno começa às 07:30";
        QTest::newRow("not a time") << QByteArray("[CONFIG]\nINICIO_TURNO=6h\n") << "06:00"
                                    << "INICIO_TURNO=6h não é uma hora como 06:00: o turno começa às 06:00";
    }

    void shiftStart()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, inicio);
        QFETCH(QString, aviso);
        const TParametros p = ler(conteudo);
        QCOMPARE(p.inicioTurno().toString(QStringLiteral("HH:mm")), inicio);
        if (aviso.isEmpty()) {
            QCOMPARE(p.Avisos(), QStringList());
        } else {
            QCOMPARE(p.Avisos().size(), 1);
            QVERIFY2(p.Avisos().first().startsWith(aviso), qPrintable(p.Avisos().first()));
        }
    }

    void statementChoice_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("rapida");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("absent: the rules' statement") << QByteArray("[CONFIG]\n") << false << QString();
        QTest::newRow("empty") << QByteArray("[CONFIG]\nCONSULTA=\n") << false << QString();
        QTest::newRow("PADRAO") << QByteArray("[CONFIG]\nCONSULTA=PADRAO\n") << false << QString();
        QTest::newRow("RAPIDA") << QByteArray("[CONFIG]\nCONSULTA=RAPIDA\n") << true << QString();
        QTest::newRow("any case, spaces") << QByteArray("[CONFIG]\nCONSULTA= rapida \n") << true << QString();
        QTest::newRow("in another section it is not read")
            << QByteArray("[CONFIG]\n[BANCO_DADOS]\nCONSULTA=RAPIDA\n") << false << QString();
        QTest::newRow("unknown falls back with a warning") << QByteArray("[CONFIG]\nCONSULTA=LIGEIRA\n") << false
                                                           << "CONSULTA=LIGEIRA não é PADRAO nem RAPIDA: usando PADRAO";
    }

    void statementChoice()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, rapida);
        QFETCH(QString, aviso);
        const TParametros p = ler(conteudo);
        QCOMPARE(p.CONSULTA_RAPIDA, rapida);
        if (aviso.isEmpty()) {
            QCOMPARE(p.Avisos(), QStringList());
        } else {
            QCOMPARE(p.Avisos().size(), 1);
            QVERIFY2(p.Avisos().first().startsWith(aviso), qPrintable(p.Avisos().first()));
        }
    }

    void paletteChoice_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("alto");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("absent: the rules' colours") << QByteArray("[CONFIG]\n") << false << QString();
        QTest::newRow("NORMAL") << QByteArray("[CONFIG]\n[TELA]\nCONTRASTE=NORMAL\n") << false << QString();
        QTest::newRow("ALTO, any case, spaces")
            << QByteArray("[CONFIG]\n[TELA]\nCONTRASTE= alto \n") << true << QString();
        QTest::newRow("in another section it is not read")
            << QByteArray("[CONFIG]\nCONTRASTE=ALTO\n") << false << QString();
        QTest::newRow("unknown falls back with a warning") << QByteArray("[CONFIG]\n[TELA]\nCONTRASTE=FORTE\n") << false
                                                           << "CONTRASTE=FORTE não é NORMAL nem ALTO: usando NORMAL";
    }

    void paletteChoice()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, alto);
        QFETCH(QString, aviso);
        const TParametros p = ler(conteudo);
        QCOMPARE(p.CONTRASTE_ALTO, alto);
        if (aviso.isEmpty()) {
            QCOMPARE(p.Avisos(), QStringList());
        } else {
            QCOMPARE(p.Avisos().size(), 1);
            QVERIFY2(p.Avisos().first().startsWith(aviso), qPrintable(p.Avisos().first()));
        }
    }

    /// [FONTE] URL: only http://host[:port] is followed; anything else stops the start-up with what to write.
    void sourceUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("fonte");
        QTest::addColumn<QString>("erro");
        QTest::newRow("absent: the database") << QString() << false << QString();
        QTest::newRow("host and port") << "http://192.168.0.10:8080" << true << QString();
        QTest::newRow("a name, no port, a slash") << "http://painel-corte/" << true << QString();
        QTest::newRow("IPv6") << "http://[::1]:8080" << true << QString();
        QTest::newRow("spaces around") << "  http://10.0.0.5:81  " << true << QString();
        QTest::newRow("https") << "https://192.168.0.10:8443" << true
                               << "URL=https://192.168.0.10:8443 em [FONTE] usa https://: só http://";
        QTest::newRow("ftp") << "ftp://192.168.0.10" << true
                             << "URL=ftp://192.168.0.10 em [FONTE] usa ftp://: só http://";
        QTest::newRow("no scheme") << "192.168.0.10:8080" << true
                                   << "URL=192.168.0.10:8080 em [FONTE] não é um endereço http://";
        QTest::newRow("no host") << "http://:8080" << true << "URL=http://:8080 em [FONTE] não é um endereço http://";
        QTest::newRow("a path") << "http://10.0.0.5:8080/api/paginas.json" << true << "não é um endereço http://";
        QTest::newRow("a query") << "http://10.0.0.5:8080?x=1" << true << "não é um endereço http://";
        QTest::newRow("a user") << "http://eu:senha@10.0.0.5:8080" << true << "não é um endereço http://";
        QTest::newRow("port past 65535") << "http://10.0.0.5:70000" << true << "não é um endereço http://";
        QTest::newRow("port 0") << "http://10.0.0.5:0" << true << "não é um endereço http://";
        QTest::newRow("a space inside") << "http://10.0.0 .5:8080" << true << "não é um endereço http://";
    }

    void sourceUrl()
    {
        QFETCH(QString, url);
        QFETCH(bool, fonte);
        QFETCH(QString, erro);
        const TParametros p
            = ler(url.isNull() ? QByteArray("[CONFIG]\n") : "[CONFIG]\n[FONTE]\nURL=" + url.toUtf8() + "\n");
        QCOMPARE(p.temFonte(), fonte);
        QCOMPARE(p.Avisos(), QStringList());
        if (erro.isEmpty()) {
            QCOMPARE(p.ErroFonte(), QString());
            QCOMPARE(p.FONTE_URL, url.trimmed());
        } else {
            QVERIFY2(p.ErroFonte().contains(erro), qPrintable(p.ErroFonte()));
            // What to write instead, and which file.
            QVERIFY2(p.ErroFonte().contains(QStringLiteral("http://192.168.0.10:8080")), qPrintable(p.ErroFonte()));
            QVERIFY2(p.ErroFonte().contains(p.arquivo()), qPrintable(p.ErroFonte()));
        }
    }

    void viewingDistance_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<double>("distancia");
        QTest::addColumn<double>("polegadas");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("absent: none") << QByteArray("[CONFIG]\n") << 0.0 << 0.0 << QString();
        QTest::newRow("whole numbers") << QByteArray("[CONFIG]\n[TELA]\nDISTANCIA=5\nPOLEGADAS=55\n") << 5.0 << 55.0
                                       << QString();
        QTest::newRow("a comma or a point, spaces")
            << QByteArray("[CONFIG]\n[TELA]\nDISTANCIA= 4,5 \nPOLEGADAS=42.5\n") << 4.5 << 42.5 << QString();
        QTest::newRow("empty: none") << QByteArray("[CONFIG]\n[TELA]\nDISTANCIA=\nPOLEGADAS=\n") << 0.0 << 0.0
                                     << QString();
        QTest::newRow("in another section it is not read")
            << QByteArray("[CONFIG]\nDISTANCIA=5\n") << 0.0 << 0.0 << QString();
        QTest::newRow("not a number") << QByteArray("[CONFIG]\n[TELA]\nDISTANCIA=cinco\n") << 0.0 << 0.0
                                      << "DISTANCIA=cinco em [TELA] não é um número de 0 a 100: usando 0";
        QTest::newRow("an exponent is no setting's number")
            << QByteArray("[CONFIG]\n[TELA]\nPOLEGADAS=5e1\n") << 0.0 << 0.0
            << "POLEGADAS=5e1 em [TELA] não é um número de 0 a 500: usando 0";
        QTest::newRow("too far: kept at the limit") << QByteArray("[CONFIG]\n[TELA]\nDISTANCIA=250\n") << 100.0 << 0.0
                                                    << "DISTANCIA=250 em [TELA] não é um número de 0 a 100: usando 100";
        QTest::newRow("negative: none") << QByteArray("[CONFIG]\n[TELA]\nPOLEGADAS=-55\n") << 0.0 << 0.0
                                        << "POLEGADAS=-55 em [TELA] não é um número de 0 a 500: usando 0";
    }

    void viewingDistance()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(double, distancia);
        QFETCH(double, polegadas);
        QFETCH(QString, aviso);
        const TParametros p = ler(conteudo);
        QCOMPARE(p.DISTANCIA, distancia);
        QCOMPARE(p.POLEGADAS, polegadas);
        if (aviso.isEmpty()) {
            QCOMPARE(p.Avisos(), QStringList());
        } else {
            QCOMPARE(p.Avisos().size(), 1);
            QVERIFY2(p.Avisos().first().startsWith(aviso), qPrintable(p.Avisos().first()));
        }
    }

    void hoursOfTheScreen_data()
    {
        QTest::addColumn<QString>("faixa");
        QTest::addColumn<QTime>("agora");
        QTest::addColumn<bool>("ligada");
        QTest::addColumn<qint64>("msAteMudanca");
        // The 64-bit type also makes each product below a qint64, as the column requires; a plain
        // int would fail the type check of the row.
        const qint64 minuto = 60'000;
        // The start belongs to the range and the end does not: at 06:00 the screen is on for 16
        // hours more, and at 22:00 it is already off.
        QTest::newRow("day: at the start") << "06:00-22:00" << QTime(6, 0) << true << 16 * 60 * minuto;
        QTest::newRow("day: a minute before the end") << "06:00-22:00" << QTime(21, 59) << true << minuto;
        QTest::newRow("day: at the end") << "06:00-22:00" << QTime(22, 0) << false << 8 * 60 * minuto;
        // The next change is later the same day: from 00:30 to 06:00 is 330 minutes. At 22:00, one
        // row above, the count has to run past midnight instead.
        QTest::newRow("day: after midnight") << "06:00-22:00" << QTime(0, 30) << false << 330 * minuto;
        QTest::newRow("night: late") << "22:00-06:00" << QTime(23, 0) << true << 7 * 60 * minuto;
        // Seconds count too: 30 of them are left before 06:00, half a minute or 30000 ms.
        QTest::newRow("night: early") << "22:00-06:00" << QTime(5, 59, 30) << true << minuto / 2;
        QTest::newRow("night: noon") << "22:00-06:00" << QTime(12, 0) << false << 10 * 60 * minuto;
    }

    void hoursOfTheScreen()
    {
        QFETCH(QString, faixa);
        QFETCH(QTime, agora);
        QFETCH(bool, ligada);
        QFETCH(qint64, msAteMudanca);
        const std::optional<TFaixaHorario> f = TFaixaHorario::ler(faixa);
        QVERIFY(f);
        // On a Wednesday: one range is every day's.
        const QDateTime momento(QDate(2026, 12, 30), agora);
        QCOMPARE(f->dentro(momento), ligada);
        QCOMPARE(f->msAteMudanca(momento), msAteMudanca);
    }

    void longSectorListIsCutAtAnItemsEnd()
    {
        // 419 codes 0000..0418 of 4 characters and a quoted last item: 419 * 5 - 1 + 6 = 2,100 characters.
        // The limit of 2,047 falls inside 0409 (characters 2,045 to 2,048), which a plain cut would read
        // as "04", a sector nobody asked for.
        QStringList itens;
        for (int i = 0; i <= 418; ++i)
            itens << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString lista = itens.join(u',') + QStringLiteral(",\"A B\"");
        QCOMPARE(lista.size(), 2100);
        const TParametros p = ler("[CONFIG]\nSETORES=" + lista.toUtf8() + "\nTIPO_SERVICO=P\n");
        QCOMPARE(p.SETORES, QStringList(itens.mid(0, 409)).join(u','));
        QCOMPARE(p.SETORES.size(), 2044);
        QVERIFY(p.SETORES.endsWith(QStringLiteral(",0407,0408")));
        QCOMPARE(p.TIPO_SERVICO, QStringLiteral("P"));
        QCOMPARE(p.Avisos().size(), 1);
        const QString aviso = p.Avisos().first();
        QVERIFY2(aviso.startsWith(QStringLiteral("SETORES em [CONFIG] tem 2100 caracteres")), qPrintable(aviso));
        QVERIFY2(aviso.contains(QStringLiteral("\"0408\" (409 de 420 itens)")), qPrintable(aviso));
        QVERIFY2(aviso.contains(QStringLiteral("a partir de \"0409\"")), qPrintable(aviso));

        // At the limit, nothing is cut and nothing is said.
        const QString curta = lista.left(TLeitorIni::tamanhoMaximoValor - 3);
        const TParametros q = ler("[CONFIG]\nSETORES=" + curta.toUtf8() + "\n");
        QCOMPARE(q.SETORES, curta);
        QVERIFY(q.Avisos().isEmpty());
    }

    void emptyTextKeyGivesEmptyText()
    {
        const TParametros p = ler("[BANCO_DADOS]\nPATH=\n[CONFIG]\nAPENAS_PEDIDOS_AMOSTRA=\n");
        QCOMPARE(p.PATH, QString());
        QCOMPARE(p.APENAS_PEDIDOS_AMOSTRA, QString());
    }
    /// Every kind of warning at once: each text whole, and their order, as a person reads them in the box.
    void allWarningsInTheirOrder()
    {
        const QString setores = QStringLiteral("01,") + QString(2100, u'9');
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("Varquelin.ini"));
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[CONFIG]\nHORARIO=noite\nRESUMO=talvez\nMINUTOS_DESLOCAMENTO=-3\nMINUTOS_PAUSA=x\n"
                "SETORES="
            + setores.toUtf8()
            + "\nNUM_DIAS_APOS_DATABASE=400\nTEMPO_ATUALIZACAO_CONSULTA=-2\n"
              "TEMPO_ATUALIZACAO=abc\nlinha solta\n[BANCO_DADOS]\nCHAVE=um\n");
        f.close();
        const TParametros p(caminho);
        const QString a = caminho;
        QCOMPARE(p.Avisos(),
            QStringList({
                QStringLiteral("SETORES em [CONFIG] tem 2103 caracteres, mais que os 2047 que um valor pode ter: a "
                               "lista foi lida até o item \"01\" (1 de 2 itens) e o resto, a partir de \"%1\", foi "
                               "ignorado. Encurte a lista no arquivo %2.")
                    .arg(QString(40, u'9'), a),
                QStringLiteral(
                    "O arquivo %1 tem 1 linha(s) que não são seção [NOME] nem CHAVE=valor e foram ignoradas: "
                    "linha 10: \"linha solta\". Apague-as ou comece-as com ';'.")
                    .arg(a),
                QStringLiteral("CHAVE=um em [BANCO_DADOS] não é um número inteiro: usando -1. Corrija o arquivo %1.")
                    .arg(a),
                QStringLiteral("TEMPO_ATUALIZACAO=abc em [CONFIG] não é um número inteiro: usando 0. Corrija o arquivo "
                               "%1.")
                    .arg(a),
                QStringLiteral("TEMPO_ATUALIZACAO_CONSULTA=-2 é negativo: usando 0 (sem repetição). Use de 0 a 2073600 "
                               "segundos no arquivo %1.")
                    .arg(a),
                QStringLiteral("NUM_DIAS_APOS_DATABASE=400 está fora de 0 a 366 dias úteis: usando 366. Corrija o "
                               "arquivo %1.")
                    .arg(a),
                QStringLiteral("MINUTOS_PAUSA=x em [CONFIG] não é um número inteiro: usando 5. Corrija o arquivo %1.")
                    .arg(a),
                QStringLiteral(
                    "MINUTOS_DESLOCAMENTO=-3 está fora de 0 a 1440 minutos: usando 10. Corrija o arquivo %1.")
                    .arg(a),
                QStringLiteral("RESUMO=talvez não é S nem N: usando N (sem página de resumo). Corrija o arquivo %1.")
                    .arg(a),
                QStringLiteral("HORARIO em [CONFIG]: \"noite\" não é dia e horário: escreva HH:MM-HH:MM (todos os "
                               "dias, por exemplo 06:00-22:00) ou dias e horas, por exemplo seg-sex 06:00-22:00, sab "
                               "06:00-12:00. A tela fica sempre ligada. Corrija o arquivo %1.")
                    .arg(a),
            }));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_TParametros)
#include "tst_TParametros.moc"
