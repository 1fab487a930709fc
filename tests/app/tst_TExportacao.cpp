/*
 * Runs the export on databases filled from SQL fixtures and reads back the CSV files and pictures
 * it leaves. Each run gets a temporary folder with its own settings file, written by opcoes, and
 * an output folder inside it. The tests call TExportacao::executar in this process, except the DPI
 * one, which starts the program itself so that Qt meets the changed environment at startup.
 * Expected dates are counted from the current day, so the cases do not age.
 */
#include "TBancoDeTeste.h"
#include "app/TExportacao.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

/// The headless export on a known fixture: files, their texts, and the colours of the pictures.
class tst_TExportacao : public QObject
{
    Q_OBJECT

    static QString dadosTeste() { return QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/app/dados/dois-setores.sql"); }

    // Options for one export, with settings, traces and output all under `pasta`, so that runs
    // with different folders do not mix. It also writes the settings file naming `banco`, which is
    // closed as the function returns and so is complete before the export reads it.
    static TOpcoesPrograma opcoes(const QTemporaryDir& pasta, const QString& banco)
    {
        TOpcoesPrograma o;
        o.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
        o.pastaPrograma = QCoreApplication::applicationDirPath();
        o.pastaTrace = pasta.path();
        o.pastaExportacao = pasta.filePath(QStringLiteral("saida"));
        QFile ini(o.arquivoConfiguracao);
        if (!ini.open(QIODevice::WriteOnly))
            return o;
        ini.write("[BANCO_DADOS]\nPATH=" + banco.toUtf8()
            + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=10\n"
              "GRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n");
        return o;
    }

    // The date `deslocamento` days from today, as the CSV writes it; -1 on the first of a month
    // gives the last day of the month before.
    static QString dia(int deslocamento)
    {
        return QDate::currentDate().addDays(deslocamento).toString(QStringLiteral("dd/MM/yyyy"));
    }

    /// The background colours met going down the picture at column x, each run once, from y on.
    static QList<QRgb> faixas(const QImage& imagem, int x, int y)
    {
        QList<QRgb> cores;
        for (; y < imagem.height(); ++y) {
            // The mask drops the alpha byte, which qRgb sets to 255; the expected colours are
            // masked in the same way.
            const QRgb c = imagem.pixel(x, y) & 0xFFFFFF;
            // Only the last colour is compared, so one that returns after another is listed again:
            // red, blue, red stays three entries.
            if (cores.isEmpty() || cores.back() != c)
                cores << c;
        }
        return cores;
    }

private slots:
    void initTestCase()
    {
        // Brazilian Portuguese groups thousands with a point, as the expected CSV texts do: 1500
        // is written 1.500.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    void writesEverySectorPage()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(o), 0);

        const QDir saida(o.pastaExportacao);
        // The whole folder is compared, sorted by name, so an extra file fails the test as well as
        // a lacking one.
        QCOMPARE(saida.entryList(QDir::Files, QDir::Name),
            QStringList({ "01-01.csv", "01-01.png", "02-02.csv", "02-02.png" }));

        QFile csv(saida.filePath(QStringLiteral("01-01.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the empty piece that follows a final line break.
        const QStringList linhas = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Program 1001 has nothing for EVA BRANCO, hence the empty field before its last value,
        // and 1002 ends in a semicolon because PVC PRETO is blank. Yesterday's rows are followed
        // by a TOTAL line, today's are not.
        QCOMPARE(linhas,
            QStringList({
                "DATA;PROG;TOT. MAPA;TOT. PEND;TOT. PROD.;EVA BRANCO;PVC PRETO",
                dia(-1) + ";1001;1.500;1.500;0;;1.500",
                dia(-1) + ";TOTAL;;1.500;;;1.500",
                dia(0) + ";1002;40;40;0;40;",
            }));
        QFile csv2(saida.filePath(QStringLiteral("02-02.csv")));
        QVERIFY(csv2.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(csv2.readAll()).split(u'\n', Qt::SkipEmptyParts),
            QStringList({ "DATA;PROG;TOT. MAPA;TOT. PEND;TOT. PROD.;PVC PRETO", dia(2) + ";1003;25;25;0;25" }));
    }

    void picturesShowTheRowColours()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(o), 0);
        const QImage corte(QDir(o.pastaExportacao).filePath(QStringLiteral("01-01.png")));
        QCOMPARE(corte.width(), 1600);
        QVERIFY(corte.height() > 800 && corte.height() <= 900);
        QCOMPARE(corte.pixel(20, 20) & 0xFFFFFF, qRgb(0, 35, 70) & 0xFFFFFF);

        // Column TOT. PROD. left of its right-aligned numbers: title, overdue, TOTAL, today, then empty grid.
        const QList<QRgb> cores = faixas(corte, 610, 80);
        // In the order of the rows: red for yesterday's program, dark blue for its TOTAL, yellow
        // for today's program.
        const QList<QRgb> esperadas
            = { qRgb(255, 0, 0) & 0xFFFFFF, qRgb(0, 35, 70) & 0xFFFFFF, qRgb(255, 255, 0) & 0xFFFFFF };
        const qsizetype inicio = cores.indexOf(esperadas.first());
        // An index of -1 means that no red was met, and 0 that the scan began inside the red row
        // instead of above it.
        QVERIFY2(inicio > 0, "no overdue row in the picture");
        // Grid lines may sit between the rows; the three row colours come in this order.
        QList<QRgb> linhasColoridas;
        // Other colours are passed over, and a row cut by a grid line counts once: red, grey, red,
        // blue, yellow gives red, blue, yellow.
        for (qsizetype i = inicio; i < cores.size(); ++i)
            if (esperadas.contains(cores[i]) && (linhasColoridas.isEmpty() || linhasColoridas.back() != cores[i]))
                linhasColoridas << cores[i];
        QCOMPARE(linhasColoridas, esperadas);

        // A future row: red text on the grid's own background, no coloured band.
        const QImage costura(QDir(o.pastaExportacao).filePath(QStringLiteral("02-02.png")));
        const QList<QRgb> coresCostura = faixas(costura, 610, 80);
        for (QRgb c : esperadas)
            QVERIFY(!coresCostura.contains(c));
        // One pixel of exactly this red is enough, since the blended edges of smoothed letters do
        // not match. Both loops end at the first hit.
        bool textoVermelho = false;
        for (int y = 100; y < 200 && !textoVermelho; ++y)
            for (int x = 0; x < 180 && !textoVermelho; ++x)
                textoVermelho = (costura.pixel(x, y) & 0xFFFFFF) == (qRgb(255, 0, 0) & 0xFFFFFF);
        QVERIFY(textoVermelho);
    }

    void everyScreenfulOfAWidePageIsWritten()
    {
        // 37 soles over 45 programs: row and column screenfuls, each a picture, as the window would show them.
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/app/dados/muitos-solados.sql") });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(o), 0);
        const QDir saida(o.pastaExportacao);
        const QStringList pesponto = saida.entryList({ QStringLiteral("02-10*.png") }, QDir::Files, QDir::Name);
        QVERIFY2(pesponto.size() > 3, qPrintable(pesponto.join(u',')));
        QVERIFY(pesponto.contains(QStringLiteral("02-10.png")));
        // The first picture has no number and the others count from 2 without a gap: five pictures
        // are 02-10.png and 02-10-2.png to 02-10-5.png.
        for (int n = 2; n <= pesponto.size(); ++n)
            QVERIFY2(pesponto.contains(QStringLiteral("02-10-%1.png").arg(n)), qPrintable(pesponto.join(u',')));
        for (const QString& arquivo : pesponto) {
            const QImage imagem(saida.filePath(arquivo));
            QCOMPARE(imagem.width(), 1600);
        }
        // The CSV stays the whole page: all rows, all 37 sole columns.
        QFile csv(saida.filePath(QStringLiteral("02-10.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Five fixed columns have four separators between them, and each sole adds one more, 41 in
        // all.
        QCOMPARE(linhas.first().count(u';'), 4 + 37);
        // The title line and 45 programs make 46; TOTAL lines may add to that, so this is a lower
        // bound.
        QVERIFY(linhas.size() >= 46);
    }

    void sameScreenfulsWhateverTheDpi_data()
    {
        QTest::addColumn<QByteArray>("variavel");
        QTest::addColumn<QByteArray>("valor");
        QTest::newRow("QT_FONT_DPI=144") << QByteArray("QT_FONT_DPI") << QByteArray("144");
        QTest::newRow("QT_SCALE_FACTOR=2") << QByteArray("QT_SCALE_FACTOR") << QByteArray("2");
    }

    // Exports the same database twice with the real program, without and with the variable, and
    // compares the names of the pictures. The names carry the screenful's number, so equal lists
    // mean that each page was split into as many screenfuls; the pixels are not compared.
    void sameScreenfulsWhateverTheDpi()
    {
        QFETCH(QByteArray, variavel);
        QFETCH(QByteArray, valor);
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/app/dados/muitos-solados.sql") });
        auto exportar = [&](const QByteArray& nome, const QByteArray& conteudo, QTemporaryDir& pasta) {
            const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
            QProcess p;
            // Starts from the current environment so that the program still finds its libraries,
            // and adds the platform and the variable under test.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            if (!nome.isEmpty())
                env.insert(QString::fromLatin1(nome), QString::fromLatin1(conteudo));
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/varquelin"),
                { QStringLiteral("--export"), o.pastaExportacao, QStringLiteral("--config"), o.arquivoConfiguracao });
            // Allows two minutes. A run that fails only prints its output here, and the list of
            // whatever it wrote goes on to the checks below.
            if (!p.waitForFinished(120000) || p.exitCode() != 0)
                qWarning("%s", p.readAll().constData());
            return QDir(o.pastaExportacao).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
        };
        QTemporaryDir normal;
        QTemporaryDir outra;
        const QStringList esperadas = exportar({}, {}, normal);
        // Two failed runs would give two empty lists that compare equal, so the plain run must
        // first show its pictures.
        QVERIFY(esperadas.size() > 3);
        QCOMPARE(exportar(variavel, valor, outra), esperadas);
    }

    void failureExitsNonZero()
    {
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, QStringLiteral("/nao-existe/banco.fdb"));
        QCOMPARE(TExportacao::executar(o), 1);
        // A folder that was never created also gives an empty list, so this holds whether or not
        // the export makes the folder before it fails.
        QVERIFY(QDir(o.pastaExportacao).entryList(QDir::Files).isEmpty());
    }
};

// The main made here creates the application object, which applicationDirPath() in opcoes needs.
QTEST_MAIN(tst_TExportacao)
#include "tst_TExportacao.moc"
