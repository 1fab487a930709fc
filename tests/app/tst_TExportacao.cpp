#include "TBancoDeTeste.h"
#include "app/TExportacao.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

/// The headless export on a known fixture: files, their texts, and the colours of the pictures.
class tst_TExportacao : public QObject
{
    Q_OBJECT

    static QString dadosTeste() { return QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/app/dados/dois-setores.sql"); }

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

    static QString dia(int deslocamento)
    {
        return QDate::currentDate().addDays(deslocamento).toString(QStringLiteral("dd/MM/yyyy"));
    }

    /// The background colours met going down the picture at column x, each run once, from y on.
    static QList<QRgb> faixas(const QImage& imagem, int x, int y)
    {
        QList<QRgb> cores;
        for (; y < imagem.height(); ++y) {
            const QRgb c = imagem.pixel(x, y) & 0xFFFFFF;
            if (cores.isEmpty() || cores.back() != c)
                cores << c;
        }
        return cores;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    void writesEverySectorPage()
    {
        TBancoDeTeste banco({}, {dadosTeste()});
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(o), 0);

        const QDir saida(o.pastaExportacao);
        QCOMPARE(saida.entryList(QDir::Files, QDir::Name),
                 QStringList({"01-01.csv", "01-01.png", "02-02.csv", "02-02.png"}));

        QFile csv(saida.filePath(QStringLiteral("01-01.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas, QStringList({
                             "DATA;PROG;TOT. MAPA;TOT. PEND;TOT. PROD.;EVA BRANCO;PVC PRETO",
                             dia(-1) + ";1001;1.500;1.500;0;;1.500",
                             dia(-1) + ";TOTAL;;1.500;;;1.500",
                             dia(0) + ";1002;40;40;0;40;",
                         }));
        QFile csv2(saida.filePath(QStringLiteral("02-02.csv")));
        QVERIFY(csv2.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(csv2.readAll()).split(u'\n', Qt::SkipEmptyParts),
                 QStringList({"DATA;PROG;TOT. MAPA;TOT. PEND;TOT. PROD.;PVC PRETO", dia(2) + ";1003;25;25;0;25"}));
    }

    void picturesShowTheRowColours()
    {
        TBancoDeTeste banco({}, {dadosTeste()});
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(o), 0);
        const QImage corte(QDir(o.pastaExportacao).filePath(QStringLiteral("01-01.png")));
        QCOMPARE(corte.width(), 1600);
        QVERIFY(corte.height() > 800 && corte.height() <= 900);
        QCOMPARE(corte.pixel(20, 20) & 0xFFFFFF, qRgb(0, 35, 70) & 0xFFFFFF);

        // Column TOT. PROD. left of its right-aligned numbers: title, overdue, TOTAL, today, then empty grid.
        const QList<QRgb> cores = faixas(corte, 610, 80);
        const QList<QRgb> esperadas = {qRgb(255, 0, 0) & 0xFFFFFF, qRgb(0, 35, 70) & 0xFFFFFF,
                                       qRgb(255, 255, 0) & 0xFFFFFF};
        const qsizetype inicio = cores.indexOf(esperadas.first());
        QVERIFY2(inicio > 0, "no overdue row in the picture");
        // Grid lines may sit between the rows; the three row colours come in this order.
        QList<QRgb> linhasColoridas;
        for (qsizetype i = inicio; i < cores.size(); ++i)
            if (esperadas.contains(cores[i]) && (linhasColoridas.isEmpty() || linhasColoridas.back() != cores[i]))
                linhasColoridas << cores[i];
        QCOMPARE(linhasColoridas, esperadas);

        // A future row: red text on the grid's own background, no coloured band.
        const QImage costura(QDir(o.pastaExportacao).filePath(QStringLiteral("02-02.png")));
        const QList<QRgb> coresCostura = faixas(costura, 610, 80);
        for (QRgb c : esperadas)
            QVERIFY(!coresCostura.contains(c));
        bool textoVermelho = false;
        for (int y = 100; y < 200 && !textoVermelho; ++y)
            for (int x = 0; x < 180 && !textoVermelho; ++x)
                textoVermelho = (costura.pixel(x, y) & 0xFFFFFF) == (qRgb(255, 0, 0) & 0xFFFFFF);
        QVERIFY(textoVermelho);
    }

    void failureExitsNonZero()
    {
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, QStringLiteral("/nao-existe/banco.fdb"));
        QCOMPARE(TExportacao::executar(o), 1);
        QVERIFY(QDir(o.pastaExportacao).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(tst_TExportacao)
#include "tst_TExportacao.moc"
