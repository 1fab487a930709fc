#include "TBancoDeTeste.h"
#include "engine/TResultadoDistribuicao.h"
#include "history/TBancoHistorico.h"
#include "main/TExportacao.h"
#include "pages/TDisposicaoPagina.h"

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

/// The headless export on a known fixture: files, their texts, and the colours of the pictures.
class tst_TExportacao : public QObject
{
    Q_OBJECT

    static QString dadosTeste() { return QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql"); }

    // Writes the settings file and returns options that point to it. `extra` follows the [CONFIG]
    // keys, so "RESUMO=S\n" becomes a key of that section, while an extra that begins with its own
    // header opens another. A second call on the same folder replaces the settings but leaves
    // earlier exported files in place, which the cases with two exports rely on.
    static TOpcoesPrograma opcoes(const QTemporaryDir& pasta, const QString& banco, const QByteArray& extra = {})
    {
        TOpcoesPrograma o;
        o.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
        o.pastaPrograma = QCoreApplication::applicationDirPath();
        o.pastaTrace = pasta.path();
        // Only named here, not created: the export makes the folder itself, and cases that need
        // files in it beforehand create it first.
        o.pastaExportacao = pasta.filePath(QStringLiteral("saida"));
        QFile ini(o.arquivoConfiguracao);
        if (!ini.open(QIODevice::WriteOnly))
            return o;
        ini.write("[BANCO_DADOS]\nPATH=" + banco.toUtf8()
            + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=10\n"
              "GRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n"
            + extra);
        return o;
    }

    static bool escrever(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
    }

    // A file that cannot be opened gives the same empty bytes as an empty file, so existence has
    // to be checked separately.
    static QByteArray ler(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    /// A small tmpfs mounted on a folder for as long as it lives (the tests run as root).
    struct TDiscoPequeno
    {
        QString pasta;
        // Stays false when mount is missing, refused or too slow; the caller then skips, and the
        // destructor leaves the folder alone.
        bool montado = false;
        TDiscoPequeno(const QString& p, qint64 bytes)
            : pasta(p)
        {
            QProcess mount;
            mount.start(QStringLiteral("mount"),
                { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                    QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), pasta });
            montado
                = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        }
        // The unmount has to come before the temporary folder around it is deleted, so the object
        // must be declared after that QTemporaryDir.
        ~TDiscoPequeno()
        {
            if (montado)
                QProcess::execute(QStringLiteral("umount"), { pasta });
        }
    };

    // The fixture's dates move with the current day, so the expected ones are computed: dia(-1) is
    // yesterday, an overdue row, and dia(2) a future one.
    static QString dia(int deslocamento)
    {
        return QDate::currentDate().addDays(deslocamento).toString(QStringLiteral("dd/MM/yyyy"));
    }

    /// The background colours met going down the picture at column x, each run once, from y on.
    /// The runs of one colour down column `x` from `y` to `fim` (-1: the picture's bottom).
    static QList<QRgb> faixas(const QImage& imagem, int x, int y, int fim = -1)
    {
        QList<QRgb> cores;
        for (fim = fim < 0 ? imagem.height() : fim; y < fim; ++y) {
            const QRgb c = imagem.pixel(x, y) & 0xFFFFFF;
            if (cores.isEmpty() || cores.back() != c)
                cores << c;
        }
        return cores;
    }

    /// The rows a sector picture drew, read back from its pixels: down the first column, inside its margin
    /// (where no text reaches), every run of one colour closed by a grid line below the column titles is a row;
    /// its colour names its kind. The blank below the last row has no grid line under it.
    static QStringList linhasDesenhadas(const QImage& imagem)
    {
        const auto cinza
            = [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= 150 && qRed(c) <= 215; };
        const QMap<QRgb, QString> tipos { { qRgb(255, 0, 0) & 0xFFFFFF, QStringLiteral("atrasada") },
            { qRgb(0, 35, 70) & 0xFFFFFF, QStringLiteral("total") },
            { qRgb(255, 255, 0) & 0xFFFFFF, QStringLiteral("hoje") },
            { qRgb(255, 255, 255) & 0xFFFFFF, QStringLiteral("comum") } };
        const int topo = MedirJanela(TelaProjeto).AlturaFaixa;
        const QList<QRgb> cores = faixas(imagem, 2, topo);
        QStringList linhas;
        // The first grey line closes the column titles.
        qsizetype i = 0;
        while (i < cores.size() && !cinza(cores[i]))
            ++i;
        for (++i; i + 1 < cores.size(); ++i)
            if (!cinza(cores[i]) && cinza(cores[i + 1]))
                linhas << tipos.value(cores[i], QStringLiteral("?"));
        return linhas;
    }

    /// The kind of each row of a sector CSV, from its own fields: the TOTAL row, a day before today
    /// (overdue), today, or later. Every row of the fixture has pairs pending.
    static QStringList tiposDoCsv(const QByteArray& csv)
    {
        QStringList tipos;
        const QDate hoje = QDate::currentDate();
        const QStringList linhas = QString::fromUtf8(csv).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& linha : linhas.mid(1)) {
            const QStringList campos = linha.split(u';');
            const QDate data = QDate::fromString(campos.at(0), QStringLiteral("dd/MM/yyyy"));
            if (campos.at(1) == QLatin1String("TOTAL"))
                tipos << QStringLiteral("total");
            else
                tipos << (data < hoje  ? QStringLiteral("atrasada")
                        : data == hoje ? QStringLiteral("hoje")
                                       : QStringLiteral("comum"));
        }
        return tipos;
    }

private slots:
    void initTestCase()
    {
        // The expected numbers have Brazilian thousands dots, "1.500", which must not depend on
        // the machine's own locale.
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
        QCOMPARE(saida.entryList(QDir::Files, QDir::Name),
            QStringList({ "01-01.csv", "01-01.png", "02-02.csv", "02-02.png" }));

        QFile csv(saida.filePath(QStringLiteral("01-01.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // The overdue day is closed by a TOTAL line that fills only the pending and sole columns;
        // today's line has none after it. An empty sole cell means that the program has no pairs
        // of that sole, whereas TOT. PROD. shows its zero.
        QCOMPARE(linhas,
            QStringList({
                "DATA;PROG;TOT. MAPA;TOT. PEND;TOT. PROD.;EVA BRANCO;PVC PRETO",
                dia(-1) + ";1001;1.500;1.500;0;;1.500",
                dia(-1) + ";TOTAL;;1.500;;;1.500",
                dia(0) + ";1002;40;40;0;40;",
            }));
        QFile csv2(saida.filePath(QStringLiteral("02-02.csv")));
        QVERIFY(csv2.open(QIODevice::ReadOnly));
        // The sole columns belong to the page: sector 02 has no EVA BRANCO column because nothing
        // in it uses that sole.
        QCOMPARE(QString::fromUtf8(csv2.readAll()).split(u'\n', Qt::SkipEmptyParts),
            QStringList({ "DATA;PROG;TOT. MAPA;TOT. PEND;TOT. PROD.;PVC PRETO", dia(2) + ";1003;25;25;0;25" }));
    }

    /// The factory's consumption procedure is its own: read from a table of any other name, the demo's
    /// materials give the same pages, file for file.
    void theProcedureMayReadAnyTable()
    {
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/db/demo.sql") });
        const auto paginas = [&banco](QTemporaryDir& pasta) {
            const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
            QMap<QString, QByteArray> csv;
            if (TExportacao::executar(o) != 0)
                return csv;
            const QDir saida(o.pastaExportacao);
            for (const QString& nome : saida.entryList({ QStringLiteral("*.csv") }, QDir::Files, QDir::Name))
                csv.insert(nome, ler(saida.filePath(nome)));
            return csv;
        };
        QTemporaryDir antes;
        const QMap<QString, QByteArray> esperadas = paginas(antes);
        QVERIFY(esperadas.size() > 4);

        const bool nosso = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso;
        const QString tabela = nosso ? QStringLiteral("PRODUTO_MPRIMA") : QStringLiteral("FICHA_TECNICA");
        const QString produto = nosso ? QStringLiteral("PROD_FTP") : QStringLiteral("COD_PRODUTO");
        const QString material = nosso ? QStringLiteral("MPRIMA_FTP") : QStringLiteral("COD_MATERIAL");
        const QString cabecalho = nosso
            ? QStringLiteral("(CONDICAO VARCHAR(4000), AGRUPAR CHAR(1)) RETURNS (PMPRIMA VARCHAR(10), PCONSUMO "
                             "NUMERIC(15, 4))")
            : QStringLiteral("(FILTRO VARCHAR(1500), SOMAR VARCHAR(3)) RETURNS (PCONSUMO DOUBLE PRECISION, PFASE "
                             "SMALLINT, PMPRIMA CHAR(15))");
        const QString entradas = nosso ? QStringLiteral("CONDICAO") : QStringLiteral("FILTRO");
        const QString saidas
            = nosso ? QStringLiteral(":PMPRIMA, :PCONSUMO") : QStringLiteral(":PCONSUMO, :PFASE, :PMPRIMA");
        const QString colunas = nosso ? QStringLiteral("MATERIAL, 1") : QStringLiteral("1, 1, MATERIAL");
        // The bill of materials moves to a table of another name and other columns; the procedure follows it.
        banco.executar(QStringLiteral(R"(
CREATE TABLE ESTRUTURA_DO_CALCADO (REFERENCIA VARCHAR(40) NOT NULL, MATERIAL VARCHAR(20) NOT NULL);
COMMIT;
INSERT INTO ESTRUTURA_DO_CALCADO SELECT %2, %3 FROM %1;
COMMIT;
SET TERM ^ ;
ALTER PROCEDURE CONSUMO_MPRIMA_WHERE %4
AS
BEGIN
    FOR EXECUTE STATEMENT 'select distinct %7 from (select REFERENCIA as PROD_FTP, MATERIAL from ESTRUTURA_DO_CALCADO) where ' || :%5
        INTO %6
    DO
        SUSPEND;
END^
SET TERM ; ^
COMMIT;
DROP TABLE %1;
)")
                           .arg(tabela, produto, material, cabecalho, entradas, saidas, colunas));
        QTemporaryDir depois;
        QCOMPARE(paginas(depois), esperadas);
    }

    /// The export reads the screens' history (and adds nothing to it): the summary's CSV has the change since
    /// the shift against the refresh recorded at its start, and an empty field where there is nothing to
    /// compare with.
    void summaryCsvHasTheChangeSinceTheShift()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        QTemporaryDir pasta;
        // The shift began a few minutes ago, when a screen recorded 1,600 and 20 pairs.
        const QDateTime inicio = QDateTime::currentDateTime().addSecs(-300);
        const QString arquivo = pasta.filePath(QStringLiteral("historico.db"));
        {
            TRegistroHistorico r;
            r.Hora = QDateTime(inicio.date(), QTime(inicio.time().hour(), inicio.time().minute()));
            r.DataBase = TDataHora::deData(inicio.date());
            r.Setores = { { QStringLiteral("01"), QStringLiteral("1600"), QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("1600") },
                { QStringLiteral("02"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("20"),
                    QStringLiteral("20") } };
            TBancoHistorico historico(arquivo, 400);
            QVERIFY(historico.gravar(r).ok());
        }
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo(),
            "RESUMO=S\nHISTORICO=" + arquivo.toUtf8()
                + "\nINICIO_TURNO=" + inicio.time().toString(QStringLiteral("HH:mm")).toUtf8() + '\n');
        QCOMPARE(TExportacao::executar(o), 0);
        // 01-CORTE has 1,540 pairs, 02-COSTURA MÃO 25.
        QCOMPARE(QString::fromUtf8(ler(QDir(o.pastaExportacao).filePath(QStringLiteral("00-RESUMO.csv")))).split(u'\n'),
            QStringList(
                { "SETOR;ATRASADO;HOJE;A SEGUIR;TOTAL;VARIAÇÃO DESDE O TURNO;VARIAÇÃO DESDE O DIA ÚTIL ANTERIOR",
                    "01-CORTE;1.500;40;0;1.540;-60;", "02-COSTURA MÃO;0;0;25;25;5;", "" }));
        // Nothing added: the screens' one refresh only.
        TBancoHistorico historico(arquivo, 400, true);
        const auto lidas = historico.ler({}, inicio.addDays(-1), inicio.addDays(1), 100);
        QVERIFY(lidas.ok());
        QCOMPARE(int(lidas.valor().size()), 2);
    }

    void summaryIsWrittenWhenTheSettingsAskForIt()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo(), "RESUMO=S\n");
        QCOMPARE(TExportacao::executar(o), 0);
        const QDir saida(o.pastaExportacao);
        const QStringList todos { "00-RESUMO.csv", "00-RESUMO.png", "01-01.csv", "01-01.png", "02-02.csv",
            "02-02.png" };
        QCOMPARE(saida.entryList(QDir::Files, QDir::Name), todos);
        QCOMPARE(QString::fromUtf8(ler(saida.filePath(QStringLiteral("00-RESUMO.csv")))).split(u'\n'),
            QStringList(
                { "SETOR;ATRASADO;HOJE;A SEGUIR;TOTAL;VARIAÇÃO DESDE O TURNO;VARIAÇÃO DESDE O DIA ÚTIL ANTERIOR",
                    "01-CORTE;1.500;40;0;1.540;;", "02-COSTURA MÃO;0;0;25;25;;", "" }));
        QCOMPARE(QString::fromUtf8(ler(saida.filePath(QStringLiteral(".varquelin-exportacao"))))
                     .split(u'\n', Qt::SkipEmptyParts),
            todos);

        // The picture: the band, and the first sector's bar red then yellow, the second's only neutral.
        const QImage resumo(saida.filePath(QStringLiteral("00-RESUMO.png")));
        QCOMPARE(resumo.width(), MedirJanela(TelaProjeto).Quadro.width());
        QCOMPARE(resumo.pixel(20, 20) & 0xFFFFFF, qRgb(0, 35, 70) & 0xFFFFFF);
        QVERIFY(!resumo.text(QStringLiteral("Atualizacao")).isEmpty());
        // The sector lines' bars, found on the picture: along each row of the right half that crosses a bar's
        // outline, the bar colours met from the left; rows of the same colours in a row are one bar, the first
        // sector's first.
        const QList<QRgb> corDeBarra { qRgb(255, 0, 0) & 0xFFFFFF, qRgb(255, 255, 0) & 0xFFFFFF,
            qRgb(150, 155, 165) & 0xFFFFFF };
        QList<QList<QRgb>> barras;
        bool soContorno = false;
        QList<QRgb> anterior;
        for (int y = 0; y < resumo.height(); ++y) {
            QList<QRgb> cores;
            bool contorno = false;
            for (int x = resumo.width() / 2; x < resumo.width(); ++x) {
                const QRgb c = resumo.pixel(x, y) & 0xFFFFFF;
                contorno = contorno || c == (qRgb(90, 90, 90) & 0xFFFFFF);
                if (corDeBarra.contains(c) && (cores.isEmpty() || cores.back() != c))
                    cores << c;
            }
            const bool barra = contorno && !cores.isEmpty();
            if (barra && cores != anterior)
                barras << cores;
            // A bar too short for its colour between its outline's sides (25 pairs beside 1,540): outline only.
            if (contorno && cores.isEmpty() && barras.size() == 1 && anterior.isEmpty())
                soContorno = true;
            anterior = barra ? cores : QList<QRgb>();
        }
        if (barras.size() == 1 && soContorno)
            barras << QList<QRgb> { qRgb(150, 155, 165) & 0xFFFFFF };
        QCOMPARE(barras.size(), 2);
        const QList<QRgb> primeira = barras.at(0);
        QVERIFY2(primeira.indexOf(qRgb(255, 0, 0) & 0xFFFFFF) >= 0, "no red in the first sector's bar");
        // Its 40 pairs due today beside 1,500 overdue may be too short for their yellow to show; never before red.
        const int amarelo = int(primeira.indexOf(qRgb(255, 255, 0) & 0xFFFFFF));
        QVERIFY(amarelo < 0 || primeira.indexOf(qRgb(255, 0, 0) & 0xFFFFFF) < amarelo);
        const QList<QRgb> segunda = barras.at(1);
        QVERIFY(segunda.indexOf(qRgb(255, 0, 0) & 0xFFFFFF) < 0);
        QVERIFY(segunda.indexOf(qRgb(255, 255, 0) & 0xFFFFFF) < 0);
        QVERIFY(segunda.indexOf(qRgb(150, 155, 165) & 0xFFFFFF) >= 0);

        // Without the setting the next export writes what it always wrote, and the summary's files go.
        const TOpcoesPrograma sem = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(sem), 0);
        QCOMPARE(saida.entryList(QDir::Files, QDir::Name),
            QStringList({ "01-01.csv", "01-01.png", "02-02.csv", "02-02.png" }));
    }

    /// The day's history from the history's file, exact; and the andon's marks in the pictures: sector 01
    /// (1,500 overdue) is over its limit of 1,000, sector 02 (none overdue) within its limit of 0.
    void historyOfTheDayAndTheAndon()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("hist.db"));
        {
            TBancoHistorico historico(arquivo, 400);
            const QDateTime meiaNoite = QDate::currentDate().startOfDay();
            const auto registro = [](QDateTime hora, std::vector<TSetorHistorico> setores) {
                TRegistroHistorico r;
                r.Hora = hora;
                r.DataBase = TDataHora::deData(hora.date());
                r.Setores = std::move(setores);
                return r;
            };
            // Yesterday's last refresh is not the day's.
            QVERIFY(historico.gravar(registro(meiaNoite.addSecs(-60), { { "01", "9", "9", "9", "27" } })));
            QVERIFY(historico.gravar(registro(
                meiaNoite.addSecs(1), { { "01", "1500.25", "40", "0", "1540.25" }, { "02", "0", "0", "25", "25" } })));
            QVERIFY(
                historico.gravar(registro(meiaNoite.addSecs(2), { { "01", "1234567", "-0.5", "3", "1234569.5" } })));
        }
        const TOpcoesPrograma o
            = opcoes(pasta, banco.arquivo(), "RESUMO=S\nHISTORICO=hist.db\n[LIMITES]\n*=1000\n02=0\n");
        QCOMPARE(TExportacao::executar(o), 0);
        const QDir saida(o.pastaExportacao);
        QVERIFY(saida.entryList(QDir::Files).contains(QStringLiteral("00-HISTORICO.csv")));
        const QStringList linhas
            = QString::fromUtf8(ler(saida.filePath(QStringLiteral("00-HISTORICO.csv")))).split(u'\n');
        QCOMPARE(linhas.size(), 5);
        QCOMPARE(linhas[0], QStringLiteral("hora;setor;atrasado;hoje;a_seguir;total"));
        const QString dia = QDate::currentDate().toString(Qt::ISODate);
        const QStringList esperadas { "T00:00:01;01;1500,25;40;0;1540,25", "T00:00:01;02;0;0;25;25",
            "T00:00:02;01;1234567;-0,5;3;1234569,5" };
        for (int i = 0; i < 3; ++i) {
            // The time as ISO 8601 with the zone's offset between the time and the sector.
            const QStringList campos = linhas[i + 1].split(u';');
            const QDateTime hora = QDateTime::fromString(campos[0], Qt::ISODate);
            QVERIFY2(hora.isValid() && hora.offsetFromUtc() == QDateTime::currentDateTime().offsetFromUtc()
                    && campos[0].size() > 19,
                qPrintable(campos[0]));
            QCOMPARE(dia + campos[0].mid(10, 9) + u';' + campos.mid(1).join(u';'), dia + esperadas[i]);
        }
        QCOMPARE(linhas[4], QString());
        QVERIFY(QString::fromUtf8(ler(saida.filePath(QStringLiteral(".varquelin-exportacao"))))
                    .split(u'\n')
                    .contains(QStringLiteral("00-HISTORICO.csv")));

        // The andon: sector 01's overdue cell on the summary's first line and the band of its page.
        const QRgb andon = qRgb(150, 0, 0) & 0xFFFFFF;
        const auto tem = [andon](const QImage& imagem, QRect area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if ((imagem.pixel(x, y) & 0xFFFFFF) == andon)
                        return true;
            return false;
        };
        const QImage resumo(saida.filePath(QStringLiteral("00-RESUMO.png")));
        const int topo = MedirJanela(TelaProjeto).AlturaFaixa;
        QVERIFY(tem(resumo, QRect(0, 0, resumo.width(), topo)));
        // The summary's lines as drawn (they grow with the screen): between its separators, found at the
        // right margin, the titles' line first.
        QList<int> separadores;
        for (int y = topo; y < resumo.height(); ++y)
            if ((resumo.pixel(resumo.width() - 3, y) & 0xFFFFFF) == (qRgb(192, 192, 192) & 0xFFFFFF))
                separadores << y;
        QVERIFY2(separadores.size() >= 3, qPrintable(QString::number(separadores.size())));
        QVERIFY(tem(resumo, QRect(0, separadores[0] + 1, resumo.width(), separadores[1] - separadores[0] - 1)));
        QVERIFY(!tem(resumo, QRect(0, separadores[1] + 1, resumo.width(), separadores[2] - separadores[1] - 1)));
        const QImage corte(saida.filePath(QStringLiteral("01-01.png")));
        QVERIFY(tem(corte, QRect(0, 0, corte.width(), topo)));
        const QImage costura(saida.filePath(QStringLiteral("02-02.png")));
        QVERIFY(!tem(costura, QRect(0, 0, costura.width(), costura.height())));
    }

    void picturesShowTheRowColours()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(o), 0);
        const QImage corte(QDir(o.pastaExportacao).filePath(QStringLiteral("01-01.png")));
        // The band and the grid as the window draws them at home, inside the margin the picture moves in.
        QCOMPARE(corte.width(), MedirJanela(TelaProjeto).Quadro.width());
        QVERIFY(corte.height() > 800 && corte.height() <= 900);
        QCOMPARE(corte.pixel(20, 20) & 0xFFFFFF, qRgb(0, 35, 70) & 0xFFFFFF);

        // A totals column left of its right-aligned numbers (which one depends on the scale the page fills
        // the screen at): title, overdue, TOTAL, today, then empty grid down to the notices' band.
        const int avisos = corte.height() - MedirJanela(TelaProjeto).AlturaAvisos;
        QCOMPARE(corte.pixel(20, avisos + 2) & 0xFFFFFF, qRgb(0, 35, 70) & 0xFFFFFF);
        const QList<QRgb> cores = faixas(corte, 610, 80, avisos);
        const QList<QRgb> esperadas
            = { qRgb(255, 0, 0) & 0xFFFFFF, qRgb(0, 35, 70) & 0xFFFFFF, qRgb(255, 255, 0) & 0xFFFFFF };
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
        const QList<QRgb> coresCostura = faixas(costura, 610, 80, avisos);
        for (QRgb c : esperadas)
            QVERIFY(!coresCostura.contains(c));
        bool textoVermelho = false;
        // Below the band, in the DATA column (a page of one row is drawn large: its row may sit low).
        for (int y = 80; y < costura.height() && !textoVermelho; ++y)
            for (int x = 0; x < 300 && !textoVermelho; ++x)
                textoVermelho = (costura.pixel(x, y) & 0xFFFFFF) == (qRgb(255, 0, 0) & 0xFFFFFF);
        QVERIFY(textoVermelho);
    }

    /// Each picture shows the refresh time of its numbers, in the band's right corner and in its PNG text;
    /// the CSV files stay as they are.
    void picturesCarryTheRefreshTime()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        QCOMPARE(TExportacao::executar(o), 0);
        const QDateTime depois = QDateTime::currentDateTime().addSecs(1);
        for (const char* nome : { "01-01.png", "02-02.png" }) {
            const QImage imagem(QDir(o.pastaExportacao).filePath(QLatin1String(nome)));
            QVERIFY(!imagem.isNull());
            const QDateTime carimbo = QDateTime::fromString(imagem.text(QStringLiteral("Atualizacao")), Qt::ISODate);
            QVERIFY2(carimbo >= antes && carimbo <= depois, qPrintable(imagem.text(QStringLiteral("Atualizacao"))));
            // Text in the band's right corner, which the centred header leaves empty.
            const QRgb faixa = imagem.pixel(20, 20) & 0xFFFFFF;
            int claros = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = imagem.width() - 200; x < imagem.width(); ++x)
                    claros += qGray(imagem.pixel(x, y)) > 160 && (imagem.pixel(x, y) & 0xFFFFFF) != faixa;
            QVERIFY2(claros > 30, nome);
        }
        QVERIFY(!ler(QDir(o.pastaExportacao).filePath(QStringLiteral("01-01.csv"))).contains("Atualizado"));
    }

    void warningsDoNotFailTheExport_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::newRow("empty CHAVE") << QByteArray("[BANCO_DADOS]\nCHAVE=\n");
        QTest::newRow("comment after a number") << QByteArray("TEMPO_ATUALIZACAO_CONSULTA=5 ; segundos\n");
        QTest::newRow("stray line") << QByteArray("isto nao e uma linha INI\n");
        QTest::newRow("days clamped") << QByteArray("NUM_DIAS_ANTES_DATABASE=2147483647\n");
    }

    void warningsDoNotFailTheExport()
    {
        QFETCH(QByteArray, extra);
        TBancoDeTeste banco({}, { dadosTeste() });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo(), extra);
        QCOMPARE(TExportacao::executar(o), 0);
        QCOMPARE(QDir(o.pastaExportacao).entryList(QDir::Files, QDir::Name),
            QStringList({ "01-01.csv", "01-01.png", "02-02.csv", "02-02.png" }));
    }

    void earlierFilesGoOnlyAfterACompleteExport_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("banco");
        QTest::addColumn<QByteArray>("manifesto"); // the last export's list of names; null: none
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("arquivos");
        // The user's files named like the export's, and files an earlier export wrote.
        const QStringList alheios = { "10-fotos.png", "2025-relatorio-anual.csv", "notas.txt" };
        const QByteArray ultima = "01-01.csv\n03-ANTIGO.csv\n03-ANTIGO.png\n";
        const QStringList escritos = { "01-01.csv", "01-01.png", "02-02.csv", "02-02.png" };
        QTest::newRow("no list: the user's files survive")
            << QByteArray() << true << QByteArray() << 0
            << QStringList(escritos + alheios + QStringList { "03-ANTIGO.csv", "03-ANTIGO.png" });
        QTest::newRow("the last export's files go, the user's stay")
            << QByteArray() << true << ultima << 0 << QStringList(escritos + alheios);
        QTest::newRow("nothing pending: the last export's files go")
            << QByteArray("SETORES=99\n") << true << ultima << 0 << alheios;
        QTest::newRow("failed export: everything kept")
            << QByteArray() << false << ultima << 1
            << QStringList(alheios + QStringList { "01-01.csv", "03-ANTIGO.csv", "03-ANTIGO.png" });
        QTest::newRow("a list naming paths or the user's files removes nothing of them")
            << QByteArray() << true << QByteArray("../fora.csv\n/tmp/x.csv\nsub/01-x.csv\nnotas.txt\n\n03-ANTIGO.csv")
            << 0 << QStringList(escritos + alheios + QStringList { "03-ANTIGO.png" });
    }

    void earlierFilesGoOnlyAfterACompleteExport()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, banco);
        QFETCH(QByteArray, manifesto);
        QFETCH(int, status);
        QFETCH(QStringList, arquivos);
        TBancoDeTeste fixture({}, { dadosTeste() });
        QTemporaryDir pasta;
        const TOpcoesPrograma o
            = opcoes(pasta, banco ? fixture.arquivo() : QStringLiteral("/nao-existe/banco.fdb"), extra);
        QVERIFY(QDir().mkpath(o.pastaExportacao + QStringLiteral("/sub")));
        const QDir saida(o.pastaExportacao);
        QVERIFY(escrever(pasta.filePath(QStringLiteral("fora.csv")), "fora\n"));
        QVERIFY(escrever(saida.filePath(QStringLiteral("sub/01-x.csv")), "sub\n"));
        for (const char* nome :
            { "01-01.csv", "03-ANTIGO.csv", "03-ANTIGO.png", "10-fotos.png", "2025-relatorio-anual.csv", "notas.txt" })
            QVERIFY(escrever(saida.filePath(QLatin1String(nome)), "antigo\n"));
        if (!manifesto.isNull())
            QVERIFY(escrever(saida.filePath(QStringLiteral(".varquelin-exportacao")), manifesto));
        QCOMPARE(TExportacao::executar(o), status);
        arquivos.sort();
        QCOMPARE(saida.entryList(QDir::Files, QDir::Name), arquivos);
        QVERIFY(QFile::exists(pasta.filePath(QStringLiteral("fora.csv"))));
        QVERIFY(QFile::exists(saida.filePath(QStringLiteral("sub/01-x.csv"))));
        if (status == 0 && arquivos.contains(QStringLiteral("01-01.csv")))
            QVERIFY(ler(saida.filePath(QStringLiteral("01-01.csv"))).startsWith("DATA;PROG;"));
        // A second export removes exactly what the first one wrote and this one did not.
        if (status == 0 && extra.isEmpty()) {
            QCOMPARE(TExportacao::executar(opcoes(pasta, fixture.arquivo(), "SETORES=99\n")), 0);
            QCOMPARE(saida.entryList(QDir::Files, QDir::Name), arquivos.filter(QRegularExpression("^(?!0[12]-0[12])")));
        }
    }

    void aLinkAtAnExportNameIsReplacedNotFollowed()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QVERIFY(QDir().mkpath(o.pastaExportacao));
        const QString alheio = pasta.filePath(QStringLiteral("alheio.txt"));
        QVERIFY(escrever(alheio, "intacto"));
        const QString csv = QDir(o.pastaExportacao).filePath(QStringLiteral("01-01.csv"));
        QVERIFY(QFile::link(alheio, csv));
        QCOMPARE(TExportacao::executar(o), 0);
        QCOMPARE(ler(alheio), QByteArray("intacto"));
        QVERIFY(!QFileInfo(csv).isSymLink());
        QVERIFY(ler(csv).startsWith("DATA;PROG;"));
    }

    void fullDiskLeavesNoTruncatedFile()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small tmpfs needs root");
        TBancoDeTeste banco({}, { dadosTeste() });
        // The sizes of a complete export, to make a disk that holds all but half of the last picture.
        QTemporaryDir referencia;
        const TOpcoesPrograma r = opcoes(referencia, banco.arquivo());
        QCOMPARE(TExportacao::executar(r), 0);
        const QStringList nomes = { "01-01.csv", "01-01.png", "02-02.csv", "02-02.png" };
        const auto paginas = [](qint64 bytes) { return (bytes + 4095) / 4096; };
        qint64 paginasDoDisco = 0;
        for (int i = 0; i < 3; ++i)
            paginasDoDisco += paginas(QFileInfo(QDir(r.pastaExportacao).filePath(nomes[i])).size());
        const qint64 ultima = paginas(QFileInfo(QDir(r.pastaExportacao).filePath(nomes[3])).size());
        QVERIFY2(ultima >= 2, "the last picture is too small to be cut in half");
        paginasDoDisco += ultima / 2;

        QTemporaryDir pasta;
        TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QVERIFY(QDir().mkpath(o.pastaExportacao));
        TDiscoPequeno disco(o.pastaExportacao, paginasDoDisco * 4096);
        if (!disco.montado)
            QSKIP("mounting a tmpfs is not permitted here");
        QCOMPARE(TExportacao::executar(o), 1);
        // Every file under a final name is complete; the one that did not fit is not there at all,
        // nor is its temporary file.
        const QDir saida(o.pastaExportacao);
        QCOMPARE(saida.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), nomes.mid(0, 3));
        QCOMPARE(ler(saida.filePath(nomes[0])), ler(QDir(r.pastaExportacao).filePath(nomes[0])));
        QCOMPARE(ler(saida.filePath(nomes[2])), ler(QDir(r.pastaExportacao).filePath(nomes[2])));
        const QImage imagem(saida.filePath(nomes[1]));
        QVERIFY(!imagem.isNull());
        QCOMPARE(imagem, QImage(QDir(r.pastaExportacao).filePath(nomes[1])));
    }

    /// The files in the order the export wrote them: its list of names, kept in the folder.
    static QStringList ordemEscrita(const QString& pasta)
    {
        return QString::fromUtf8(ler(QDir(pasta).filePath(QStringLiteral(".varquelin-exportacao"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    /// The pictures are encoded on several threads, yet reach the disk one after another in the rotation's
    /// order; one that cannot be written stops the export there, with its message and status 1: every file
    /// before it is complete, none after it is written, and the list of the last export is not replaced.
    void aFailedWriteStopsAtItsFileInOrder()
    {
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/muitos-solados.sql") });
        QTemporaryDir referencia;
        const TOpcoesPrograma r = opcoes(referencia, banco.arquivo());
        QCOMPARE(TExportacao::executar(r), 0);
        const QStringList ordem = ordemEscrita(r.pastaExportacao);
        QVERIFY2(ordem.size() >= 8, qPrintable(ordem.join(u',')));
        const QDir completa(r.pastaExportacao);
        for (qsizetype i = 1; i < ordem.size(); ++i) {
            const QDateTime antes
                = QFileInfo(completa.filePath(ordem[i - 1])).fileTime(QFileDevice::FileModificationTime);
            const QDateTime depois = QFileInfo(completa.filePath(ordem[i])).fileTime(QFileDevice::FileModificationTime);
            QVERIFY2(antes <= depois, qPrintable(ordem[i - 1] + QStringLiteral(" after ") + ordem[i]));
        }

        // A folder where a picture in the middle goes: its file cannot take that name.
        const qsizetype k = ordem.size() / 2;
        QVERIFY(ordem[k].endsWith(QLatin1String(".png")));
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        const QDir saida(o.pastaExportacao);
        QVERIFY(QDir().mkpath(saida.filePath(ordem[k])));
        QTemporaryFile erros;
        QVERIFY(erros.open());
        std::fflush(stderr);
        const int copia = ::dup(2);
        ::dup2(erros.handle(), 2);
        const int status = TExportacao::executar(o);
        std::fflush(stderr);
        ::dup2(copia, 2);
        ::close(copia);
        QCOMPARE(status, 1);
        const QString texto = QString::fromLocal8Bit(ler(erros.fileName()));
        const QString esperado = QStringLiteral("cannot write %1: %2\n")
                                     .arg(saida.filePath(ordem[k]), QString::fromLocal8Bit(std::strerror(EISDIR)));
        QVERIFY2(texto.endsWith(esperado), qPrintable(texto));
        QCOMPARE(texto.count(QStringLiteral("cannot ")), 1);
        QStringList esperados = ordem.mid(0, k);
        esperados << ordem[k];
        esperados.sort();
        QCOMPARE(saida.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            esperados);
        for (qsizetype i = 0; i < k; ++i) {
            if (ordem[i].endsWith(QLatin1String(".csv")))
                QCOMPARE(ler(saida.filePath(ordem[i])), ler(completa.filePath(ordem[i])));
            else
                QCOMPARE(QImage(saida.filePath(ordem[i])).size(), QImage(completa.filePath(ordem[i])).size());
        }
    }

    void hugeQuantityKeepsItsSector()
    {
        // A typo of 1,500,000,000 pairs beside 1,000,000,000 more in sector 01: its sum passes 2^31,
        // and the sector must still be exported with every digit.
        TBancoDeTeste banco({}, { dadosTeste() });
        banco.executar(QStringLiteral(
            "INSERT INTO ITENSPV (PEDIDO_IT, ITEM_IT, PROG_IT, FICHA_IT, PROD_IT, PADRON_IT) "
            "VALUES (1, 4, '1004', 'F4', 'P1', 'A');"
            "INSERT INTO ITENSPVGRADE (PEDIDO_IT, ITEM_IT, TAMANHO_IT, QTPED_IT) VALUES (1, 4, 37, 1500000000);"
            "INSERT INTO ITENSPVGRADE (PEDIDO_IT, ITEM_IT, TAMANHO_IT, QTPED_IT) VALUES (1, 4, 38, 1000000000);"
            "INSERT INTO PRODUCAO_SETOR_PREV (PROG_PS, SETOR_PS, DTSAIDA_PS) VALUES ('1004', '01', CURRENT_DATE);"));
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(o), 0);
        const QDir saida(o.pastaExportacao);
        QCOMPARE(saida.entryList({ "*.csv" }, QDir::Files, QDir::Name), QStringList({ "01-01.csv", "02-02.csv" }));
        const QStringList linhas
            = QString::fromUtf8(ler(saida.filePath(QStringLiteral("01-01.csv")))).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(linhas.contains(dia(0) + ";1004;2.500.000.000;2.500.000.000;0;;2.500.000.000"),
            qPrintable(linhas.join(u'\n')));
    }

    /// With a viewing distance the pictures (the design's 1600 x 900 as a screen of POLEGADAS) keep its cap
    /// height: 29 mm at 5 m over 0.761 mm a pixel of a 55" screen, 38.1 px, measured on the header's capitals.
    void picturesKeepTheViewingDistance()
    {
        TBancoDeTeste banco({}, { dadosTeste() });
        const auto alturaDoCabecalho = [&banco](const QByteArray& extra, int& faixa) {
            QTemporaryDir pasta;
            const TOpcoesPrograma o = opcoes(pasta, banco.arquivo(), extra);
            if (TExportacao::executar(o) != 0)
                return -1;
            const QImage imagem(QDir(o.pastaExportacao).filePath(QStringLiteral("01-01.png")));
            // The band: the dark blue rows from the top; its text ("SETOR: 01-CORTE", no descenders): the rows
            // with a white pixel in the middle half, away from the refresh's stamp at the right.
            const QRgb azul = qRgb(0, 35, 70) & 0xFFFFFF;
            faixa = 0;
            while (faixa < imagem.height() && (imagem.pixel(20, faixa) & 0xFFFFFF) == azul)
                ++faixa;
            int topo = -1;
            int base = -1;
            for (int y = 0; y < faixa; ++y)
                for (int x = imagem.width() / 4; x < imagem.width() * 3 / 4; ++x)
                    if (qGray(imagem.pixel(x, y)) >= 128) {
                        topo = topo < 0 ? y : topo;
                        base = y;
                        break;
                    }
            return topo < 0 ? 0 : base - topo + 1;
        };
        int faixa = 0;
        const int longe = alturaDoCabecalho("[TELA]\nDISTANCIA=5\nPOLEGADAS=55\n", faixa);
        QVERIFY2(longe >= 38, qPrintable(QString::number(longe)));
        QVERIFY(faixa > 72);
        int faixaPerto = 0;
        const int perto = alturaDoCabecalho("[TELA]\nPOLEGADAS=55\n", faixaPerto);
        QVERIFY2(perto > 0 && perto < 30, qPrintable(QString::number(perto)));
        QCOMPARE(faixaPerto, 72);
    }

    void everyScreenfulOfAWidePageIsWritten()
    {
        // 37 soles over 45 programs: row and column screenfuls, each a picture, as the window would show them.
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/muitos-solados.sql") });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(o), 0);
        const QDir saida(o.pastaExportacao);
        const QStringList pesponto = saida.entryList({ QStringLiteral("02-10*.png") }, QDir::Files, QDir::Name);
        QVERIFY2(pesponto.size() > 3, qPrintable(pesponto.join(u',')));
        QVERIFY(pesponto.contains(QStringLiteral("02-10.png")));
        for (int n = 2; n <= pesponto.size(); ++n)
            QVERIFY2(pesponto.contains(QStringLiteral("02-10-%1.png").arg(n)), qPrintable(pesponto.join(u',')));
        for (const QString& arquivo : pesponto) {
            const QImage imagem(saida.filePath(arquivo));
            QCOMPARE(imagem.width(), MedirJanela(TelaProjeto).Quadro.width());
        }
        // The CSV stays the whole page: all rows, all 37 sole columns.
        QFile csv(saida.filePath(QStringLiteral("02-10.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.first().count(u';'), 4 + 37);
        QVERIFY(linhas.size() >= 46);
    }

    void sameScreenfulsWhateverTheDpi_data()
    {
        QTest::addColumn<QByteArray>("variavel");
        QTest::addColumn<QByteArray>("valor");
        QTest::newRow("QT_FONT_DPI=144") << QByteArray("QT_FONT_DPI") << QByteArray("144");
        QTest::newRow("QT_SCALE_FACTOR=2") << QByteArray("QT_SCALE_FACTOR") << QByteArray("2");
    }

    void sameScreenfulsWhateverTheDpi()
    {
        QFETCH(QByteArray, variavel);
        QFETCH(QByteArray, valor);
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/muitos-solados.sql") });
        auto exportar = [&](const QByteArray& nome, const QByteArray& conteudo, QTemporaryDir& pasta) {
            const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            if (!nome.isEmpty())
                env.insert(QString::fromLatin1(nome), QString::fromLatin1(conteudo));
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/varquelin"),
                { QStringLiteral("--export"), o.pastaExportacao, QStringLiteral("--config"), o.arquivoConfiguracao });
            if (!p.waitForFinished(120000) || p.exitCode() != 0)
                qWarning("%s", p.readAll().constData());
            return QDir(o.pastaExportacao).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
        };
        QTemporaryDir normal;
        QTemporaryDir outra;
        const QStringList esperadas = exportar({}, {}, normal);
        QVERIFY(esperadas.size() > 3);
        QCOMPARE(exportar(variavel, valor, outra), esperadas);
    }

    /// Sectors of one and of two screenfuls in turn: every sector's pictures, read back row by row, show
    /// exactly the rows of its CSV, in order, each once (the titles of a page drawn larger once hid its first
    /// row when it came after a sector of two screenfuls).
    void everyPictureShowsTheRowsOfItsCsv()
    {
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/telas-mistas.sql") });
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, banco.arquivo());
        QCOMPARE(TExportacao::executar(o), 0);
        const QDir saida(o.pastaExportacao);
        QCOMPARE(saida.entryList({ QStringLiteral("*.csv") }, QDir::Files, QDir::Name),
            QStringList({ "01-S.csv", "02-T.csv", "03-U.csv", "04-V.csv", "05-W.csv" }));
        QStringList telas;
        for (const QString& csv : saida.entryList({ QStringLiteral("*.csv") }, QDir::Files, QDir::Name)) {
            const QString base = csv.chopped(4);
            const QStringList fotos = saida.entryList({ base + QStringLiteral("*.png") }, QDir::Files, QDir::Name);
            QStringList desenhadas;
            for (int n = 1; n <= fotos.size(); ++n) {
                const QString foto = n == 1 ? base + QStringLiteral(".png") : base + QStringLiteral("-%1.png").arg(n);
                QVERIFY2(fotos.contains(foto), qPrintable(fotos.join(u',')));
                const QStringList linhas = linhasDesenhadas(QImage(saida.filePath(foto)));
                QVERIFY2(!linhas.isEmpty(), qPrintable(foto));
                desenhadas << linhas;
            }
            telas << QStringLiteral("%1:%2").arg(base).arg(fotos.size());
            QCOMPARE(desenhadas, tiposDoCsv(ler(saida.filePath(csv))));
        }
        // The mix the fixture is for: two screenfuls, one drawn larger, two again, one.
        QCOMPARE(telas, QStringList({ "01-S:2", "02-T:1", "03-U:1", "04-V:2", "05-W:1" }));
    }

    void failureExitsNonZero()
    {
        QTemporaryDir pasta;
        const TOpcoesPrograma o = opcoes(pasta, QStringLiteral("/nao-existe/banco.fdb"));
        QCOMPARE(TExportacao::executar(o), 1);
        QVERIFY(QDir(o.pastaExportacao).entryList(QDir::Files).isEmpty());
    }
};

// The export draws its pictures in this process, so it needs a GUI application object, unlike the
// test that only starts the program.
QTEST_MAIN(tst_TExportacao)
#include "tst_TExportacao.moc"
