#include "BarramentoDeTeste.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "gui/LeituraTecla.h"
#include "gui/TCaixaErros.h"
#include "gui/TDecisaoEnergia.h"
#include "gui/TEnergiaTela.h"
#include "gui/TFaixaAvisos.h"
#include "gui/TInibicaoDescanso.h"
#include "gui/TVisaoPagina.h"
#include "gui/TfrmPrincipal.h"

#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(TTecla)

/// The screen on and off with the hours: the decision as a table, the window's black cover, the clock read
/// again as it runs and as it jumps, the monitor at start and at night, a key that wakes the board at night,
/// the screen saver's inhibition held for the whole run, and the window's part in all that.
class tst_TEnergiaTela : public QObject
{
    Q_OBJECT

    static std::optional<TFaixaHorario> horario(const char* texto) { return TFaixaHorario::ler(QLatin1String(texto)); }

    /// A window with something in colour to hide.
    struct Janela
    {
        QMainWindow janela;
        QLabel* conteudo = new QLabel(QStringLiteral("Setor 12"));

        Janela()
        {
            conteudo->setAutoFillBackground(true);
            QPalette paleta = conteudo->palette();
            paleta.setColor(QPalette::Window, Qt::red);
            conteudo->setPalette(paleta);
            janela.setCentralWidget(conteudo);
            janela.statusBar()->showMessage(QStringLiteral("Atualizado às 12:00"));
            janela.resize(400, 300);
            janela.show();
        }
    };

    static inline int s_imagem = 0;
    /// The share of the window's pixels that are black (VARQUELIN_TEST_IMAGENS names a folder to keep them in).
    static double fracaoPreta(QWidget& janela)
    {
        const QImage imagem = janela.grab().toImage();
        if (!qEnvironmentVariableIsEmpty("VARQUELIN_TEST_IMAGENS"))
            imagem.save(
                qEnvironmentVariable("VARQUELIN_TEST_IMAGENS") + QStringLiteral("/energia-%1.png").arg(s_imagem++));
        qint64 pretos = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                pretos += imagem.pixelColor(x, y) == Qt::black;
        return double(pretos) / (qint64(imagem.width()) * imagem.height());
    }

    /// A clock that runs from a time of day the test sets, and can be set again (a jump).
    struct Relogio
    {
        QTime base;
        QElapsedTimer desde;
        void acertar(QTime hora)
        {
            base = hora;
            desde.start();
        }
        TEnergiaTela::Relogio funcao()
        {
            return [this] { return base.addMSecs(desde.elapsed()); };
        }
    };

    /// A monitor the test watches in place of DPMS: what it was asked, and whether it is awake.
    struct Monitor
    {
        QStringList pedidos;
        bool acordado = true;

        struct Dpms : TDpmsX11
        {
            Monitor& monitor;
            explicit Dpms(Monitor& m)
                : monitor(m)
            {
            }
            bool desligar() override
            {
                monitor.pedidos << QStringLiteral("desligar");
                monitor.acordado = false;
                return true;
            }
            bool ligar() override
            {
                monitor.pedidos << QStringLiteral("ligar");
                monitor.acordado = true;
                return true;
            }
            std::optional<bool> acordado() override { return monitor.acordado; }
        };

        void instalar(TEnergiaTela& energia) { energia.definirDpms(std::make_unique<Dpms>(*this)); }
    };

private slots:
    void decides_data()
    {
        QTest::addColumn<QString>("faixa");
        QTest::addColumn<QTime>("agora");
        QTest::addColumn<bool>("ligada");
        QTest::addColumn<qint64>("msAteLerDeNovo");

        const qint64 minuto = TDecisaoEnergia::msMaximoEntreLeituras;
        QTest::newRow("no hours: on at 3 a.m.") << QString() << QTime(3, 0) << true << minuto;
        QTest::newRow("day: before the start") << "06:00-22:00" << QTime(5, 59, 30) << false << qint64(30000);
        QTest::newRow("day: at the start") << "06:00-22:00" << QTime(6, 0) << true << minuto;
        QTest::newRow("day: midday") << "06:00-22:00" << QTime(12, 0) << true << minuto;
        QTest::newRow("day: half a second before the end")
            << "06:00-22:00" << QTime(21, 59, 59, 500) << true << qint64(500);
        QTest::newRow("day: at the end") << "06:00-22:00" << QTime(22, 0) << false << minuto;
        QTest::newRow("day: midnight") << "06:00-22:00" << QTime(0, 0) << false << minuto;
        QTest::newRow("night shift: before midnight") << "22:00-06:00" << QTime(23, 0) << true << minuto;
        QTest::newRow("night shift: a second before the end")
            << "22:00-06:00" << QTime(5, 59, 59) << true << qint64(1000);
        QTest::newRow("until midnight: half a minute before")
            << "06:00-24:00" << QTime(23, 59, 30) << true << qint64(30000);
        QTest::newRow("until midnight: past it") << "06:00-24:00" << QTime(0, 30) << false << minuto;
        QTest::newRow("night shift: by day") << "22:00-06:00" << QTime(12, 0) << false << minuto;
    }

    void decides()
    {
        QFETCH(QString, faixa);
        QFETCH(QTime, agora);
        QFETCH(bool, ligada);
        QFETCH(qint64, msAteLerDeNovo);
        const std::optional<TFaixaHorario> horario = faixa.isEmpty() ? std::nullopt : TFaixaHorario::ler(faixa);
        QCOMPARE(horario.has_value(), !faixa.isEmpty());
        const TDecisaoEnergia decisao = TDecisaoEnergia::decidir(horario, agora);
        QCOMPARE(decisao.Ligada, ligada);
        QCOMPARE(decisao.MsAteLerDeNovo, msAteLerDeNovo);
    }

    void blackOutsideTheHoursAndNotWithin()
    {
        Janela janela;
        QVERIFY(QTest::qWaitForWindowExposed(&janela.janela));
        Relogio relogio;
        relogio.acertar(QTime(12, 0));
        TEnergiaTela energia(janela.janela, [] { return horario("06:00-22:00"); });
        energia.definirRelogio(relogio.funcao());
        QSignalSpy mudancas(&energia, &TEnergiaTela::ligadaMudou);

        energia.comecar();
        QVERIFY(energia.ligada());
        QVERIFY(energia.cobertura()->isHidden());
        QCOMPARE_LT(fracaoPreta(janela.janela), 0.5);

        relogio.acertar(QTime(22, 30));
        energia.verificar();
        QVERIFY(!energia.ligada());
        QCOMPARE(mudancas.size(), 1);
        QCOMPARE(fracaoPreta(janela.janela), 1.0);

        // The window grows (it follows its screen) and a refresh raises its progress overlay: all still black.
        janela.janela.resize(640, 480);
        auto* progresso = new QFrame(&janela.janela);
        progresso->setAutoFillBackground(true);
        progresso->setGeometry(10, 10, 100, 50);
        progresso->show();
        progresso->raise();
        janela.conteudo->raise();
        QCOMPARE(janela.janela.grab().size(), QSize(640, 480));
        QCOMPARE(fracaoPreta(janela.janela), 1.0);

        relogio.acertar(QTime(6, 0));
        energia.verificar();
        QVERIFY(energia.ligada());
        QCOMPARE(mudancas.size(), 2);
        QCOMPARE_LT(fracaoPreta(janela.janela), 0.5);
    }

    void stoppingAtNightTurnsTheScreenOn()
    {
        Janela janela;
        Relogio relogio;
        relogio.acertar(QTime(23, 0));
        TEnergiaTela energia(janela.janela, [] { return horario("06:00-22:00"); });
        energia.definirRelogio(relogio.funcao());
        energia.comecar();
        QVERIFY(!energia.ligada());
        energia.parar();
        QVERIFY(energia.ligada());
        QVERIFY(energia.cobertura()->isHidden());
        // Stopped for good: a later reading of the clock changes nothing.
        energia.verificar();
        QVERIFY(energia.ligada());
    }

    void followsTheClockAndItsJumps()
    {
        Janela janela;
        Relogio relogio;
        relogio.acertar(QTime(21, 59, 59, 700));
        TEnergiaTela energia(janela.janela, [] { return horario("06:00-22:00"); });
        energia.definirRelogio(relogio.funcao());

        // Planned for the end of the hours, and off when they end.
        energia.comecar();
        QVERIFY(energia.ligada());
        QCOMPARE_LE(energia.msAteLerDeNovo(), 300);
        QCOMPARE_GT(energia.msAteLerDeNovo(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!energia.ligada(), 3000);
        // Eight hours to the start, yet read again within a minute: a clock put forward is caught.
        QCOMPARE(energia.msAteLerDeNovo(), int(TDecisaoEnergia::msMaximoEntreLeituras));

        energia.definirLeituraMaxima(50);
        energia.verificar();
        relogio.acertar(QTime(7, 0)); // put forward by hand past the night
        QTRY_VERIFY_WITH_TIMEOUT(energia.ligada(), 3000);
        relogio.acertar(QTime(23, 30)); // and back into it
        QTRY_VERIFY_WITH_TIMEOUT(!energia.ligada(), 3000);
    }

    void hoursReadAgainAtEveryReading()
    {
        // The hours come from the settings, which may be read only after a failed start-up is retried.
        Janela janela;
        Relogio relogio;
        relogio.acertar(QTime(23, 0));
        std::optional<TFaixaHorario> atual;
        TEnergiaTela energia(janela.janela, [&] { return atual; });
        energia.definirRelogio(relogio.funcao());
        energia.comecar();
        QVERIFY(energia.ligada());
        atual = horario("06:00-22:00");
        energia.verificar();
        QVERIFY(!energia.ligada());
    }

    void theInhibitionHoldsForTheWholeRun()
    {
        // Let go at night, the desktop would blank and lock the screen, and nothing unlocks it in the morning.
        TBarramentoDeTeste barramento;
        if (!barramento.falta().isEmpty())
            QSKIP(qPrintable(barramento.falta()));
        TProtetorTelaFalso servico;
        QVERIFY(servico.registrar(barramento.conectar(QStringLiteral("servico"))));

        Janela janela;
        Relogio relogio;
        relogio.acertar(QTime(12, 0));
        TEnergiaTela energia(
            janela.janela, [] { return horario("06:00-22:00"); }, barramento.conectar(QStringLiteral("painel")));
        energia.definirRelogio(relogio.funcao());
        energia.comecar();
        QTRY_VERIFY(energia.inibicao().ativa());

        relogio.acertar(QTime(22, 0));
        energia.verificar();
        QVERIFY(!energia.ligada());
        relogio.acertar(QTime(6, 0));
        energia.verificar();
        QVERIFY(energia.ligada());
        // Answered after whatever the night's changes sent the service before it.
        const QDBusPendingCall eco
            = barramento.conectar(QStringLiteral("painel"))
                  .asyncCall(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                      QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                      QStringLiteral("GetActive")));
        QTRY_VERIFY(eco.isFinished());
        QVERIFY(energia.inibicao().ativa());
        QCOMPARE(servico.Ativas.size(), 1);
        QCOMPARE(servico.Aplicacoes.size(), 1);

        energia.parar();
        QTRY_VERIFY(servico.Ativas.isEmpty());
        QVERIFY(servico.Desconhecidas.isEmpty());
    }

    void theMonitorAtStart_data()
    {
        QTest::addColumn<QString>("faixa");
        QTest::addColumn<QTime>("agora");
        QTest::addColumn<QStringList>("pedidos");
        // A run killed at night left the monitor asleep; the start by day wakes it.
        QTest::newRow("by day: woken") << "06:00-22:00" << QTime(12, 0) << QStringList { "ligar" };
        QTest::newRow("no hours: woken") << QString() << QTime(3, 0) << QStringList { "ligar" };
        QTest::newRow("at night: put to sleep") << "06:00-22:00" << QTime(23, 0) << QStringList { "desligar" };
    }

    void theMonitorAtStart()
    {
        QFETCH(QString, faixa);
        QFETCH(QTime, agora);
        QFETCH(QStringList, pedidos);
        Janela janela;
        Monitor monitor;
        TEnergiaTela energia(janela.janela, [faixa] { return TFaixaHorario::ler(faixa); });
        monitor.instalar(energia);
        energia.definirRelogio([agora] { return agora; });
        energia.comecar();
        QCOMPARE(monitor.pedidos, pedidos);
    }

    void aKeyAtNightWakesTheScreenForAWhile()
    {
        Janela janela;
        Monitor monitor;
        Relogio relogio;
        relogio.acertar(QTime(23, 0));
        TEnergiaTela energia(janela.janela, [] { return horario("06:00-22:00"); });
        monitor.instalar(energia);
        energia.definirRelogio(relogio.funcao());
        QSignalSpy mudancas(&energia, &TEnergiaTela::ligadaMudou);
        energia.comecar();
        QVERIFY(!energia.ligada());

        // The first key only wakes the board; the next ones act, each keeping it awake from then on.
        QVERIFY(energia.acordarComTecla(60000));
        QVERIFY(energia.ligada());
        QVERIFY(energia.cobertura()->isHidden());
        QCOMPARE(mudancas.size(), 2);
        QVERIFY(!energia.acordarComTecla(50));
        QVERIFY(energia.ligada());
        // Awake, a reading of the clock leaves it so, and asks nothing of the monitor.
        energia.verificar();
        QVERIFY(energia.ligada());
        QCOMPARE(monitor.pedidos, (QStringList { "desligar", "ligar" }));

        // Dark again once the last key's while is over (the first key's would have kept it on a minute).
        QTRY_VERIFY_WITH_TIMEOUT(!energia.ligada(), 5000);
        QVERIFY(!energia.cobertura()->isHidden());
        QCOMPARE(mudancas.size(), 3);
        QCOMPARE(monitor.pedidos, (QStringList { "desligar", "ligar", "desligar" }));

        // By day a key is the board's at once.
        relogio.acertar(QTime(6, 0));
        energia.verificar();
        QVERIFY(energia.ligada());
        QVERIFY(!energia.acordarComTecla(50));
        QCOMPARE(mudancas.size(), 4);
    }

    void aMonitorWokenAtNightByTheMouseSleepsAgain()
    {
        Janela janela;
        Monitor monitor;
        TEnergiaTela energia(janela.janela, [] { return horario("06:00-22:00"); });
        monitor.instalar(energia);
        energia.definirRelogio([] { return QTime(23, 0); });
        energia.comecar();
        QCOMPARE(monitor.pedidos, QStringList { "desligar" });

        // Asleep, a reading changes nothing.
        energia.verificar();
        QCOMPARE(monitor.pedidos, QStringList { "desligar" });
        // The X server woke it at a mouse move: the next reading puts it back to sleep.
        monitor.acordado = true;
        energia.verificar();
        QCOMPARE(monitor.pedidos, (QStringList { "desligar", "desligar" }));
        QVERIFY(!energia.ligada());
    }
    void theWindowAtNight()
    {
        // The database is out of reach: the start-up fails and is tried again, its box shown, while the
        // settings read give the hours.
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        opcoes.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
        opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
        opcoes.pastaTrace = pasta.path();
        opcoes.msPorSegundo = 20;
        QFile ini(opcoes.arquivoConfiguracao);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[BANCO_DADOS]\nPATH=" + pasta.filePath(QStringLiteral("nenhum.fdb")).toUtf8()
            + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=1\n"
              "TEMPO_ATUALIZACAO_CONSULTA=2\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n"
              "HORARIO=06:00-22:00\nMINUTOS_PAUSA=1\n");
        ini.close();

        Monitor monitor; // outlives the window, which wakes it as it goes
        TfrmPrincipal janela(opcoes);
        TEnergiaTela& energia = janela.energiaTela();
        monitor.instalar(energia);
        Relogio relogio;
        relogio.acertar(QTime(12, 0));
        energia.definirRelogio(relogio.funcao());
        QSignalSpy teclas(&janela, &TfrmPrincipal::teclaLida);
        QVERIFY(!janela.FormCreate());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // Started by day: the monitor is woken, whatever the last run left it.
        QCOMPARE(monitor.pedidos, QStringList { "ligar" });
        QVERIFY(energia.ligada());
        QVERIFY(janela.caixaErros().exibindo());
        QWidget* avisos = janela.visaoPagina().avisos();
        QVERIFY(avisos->isVisible());
        // Nothing of the window shows through the cover at night: the notices' band lies under it.
        auto coberto = [&] {
            const QWidget* cobertura = energia.cobertura();
            const QRect faixa(avisos->mapTo(&janela, QPoint(0, 0)), avisos->size());
            return cobertura->isVisible()
                && QRect(cobertura->mapTo(&janela, QPoint(0, 0)), cobertura->size()).contains(faixa);
        };
        QVERIFY(!coberto());

        // At night, as the retries go on.
        relogio.acertar(QTime(23, 0));
        energia.verificar();
        QVERIFY(!energia.ligada());
        QVERIFY(coberto());
        const int repeticoes = janela.painel().Erros().repeticoes();
        QTRY_VERIFY(janela.painel().Erros().repeticoes() > repeticoes);
        QVERIFY(coberto());
        QVERIFY(janela.caixaErros().exibindo());

        // The first key at night wakes the board and does nothing more; the next one is the board's.
        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Space);
        QVERIFY(energia.ligada());
        QCOMPARE(teclas.count(), 0);
        QVERIFY(!coberto());
        QVERIFY(janela.caixaErros().exibindo());
        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Right);
        QCOMPARE(teclas.count(), 1);
        QCOMPARE(teclas.first().first().value<TTecla>(), TTecla::Direita);
        // MINUTOS_PAUSA after the last key (here 1.2 s) it is dark again.
        QTRY_VERIFY_WITH_TIMEOUT(!energia.ligada(), 5000);
        QCOMPARE(monitor.pedidos, (QStringList { "ligar", "desligar", "ligar", "desligar" }));
        QVERIFY(coberto());
        QTest::keyClick(janela.visaoPagina().grDados(), Qt::Key_Right);
        QCOMPARE(teclas.count(), 1);
        QVERIFY(energia.ligada());
        janela.close();
    }
};

QTEST_MAIN(tst_TEnergiaTela)
#include "tst_TEnergiaTela.moc"
