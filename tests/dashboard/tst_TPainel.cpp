#include "TBancoDeTeste.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

/// The dashboard's core without a face, against a real database: a person's keys step and hold the
/// rotation, the hold ends by itself, and the summary opens every cycle when asked.
class tst_TPainel : public QObject
{
    Q_OBJECT

    static constexpr int msPorSegundo = 20;

    struct Ambiente
    {
        TBancoDeTeste banco { {}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") } };
        QTemporaryDir pasta;
        QStringList erros;
        std::unique_ptr<TPainel> painel;
        /// What the screen showed, in order: "RESUMO (k/n)" or the sector code with " k/n".
        QStringList mostrados;
        QElapsedTimer relogio;
        qint64 adiantamento = 0;

        explicit Ambiente(const QByteArray& extra)
        {
            TOpcoesPrograma opcoes;
            opcoes.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
            opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
            opcoes.pastaTrace = pasta.path();
            opcoes.msPorSegundo = msPorSegundo;
            QFile ini(opcoes.arquivoConfiguracao);
            if (!ini.open(QIODevice::WriteOnly))
                qFatal("cannot write the settings");
            ini.write("[BANCO_DADOS]\nPATH=" + banco.arquivo().toUtf8()
                + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\n"
                  "TEMPO_ATUALIZACAO_CONSULTA=0\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\n"
                + extra);
            ini.close();
            painel = std::make_unique<TPainel>(opcoes, QStringLiteral("window"));
            painel->definirArea(QSize(1600, 900));
            relogio.start();
            painel->definirRelogio([this] { return relogio.elapsed() + adiantamento; });
            painel->Erros().setInterceptador([this](const QString& t, TRelatorErros::Tipo) { erros << t; });
            QObject::connect(painel.get(), &TPainel::telaExibida, painel.get(), [this](const TTelaSetor& tela) {
                const QString nome = tela.resumo() ? QStringLiteral("RESUMO")
                                                   : painel->cdsProducao().setores()[size_t(tela.Setor)].SETOR;
                mostrados << QStringLiteral("%1 %2/%3").arg(nome).arg(tela.Tela).arg(tela.Telas);
            });
        }

        bool iniciar()
        {
            if (!painel->FormCreate())
                return false;
            QSignalSpy refresh(painel.get(), &TPainel::refreshTerminado);
            painel->comecar();
            return refresh.wait(10000) && refresh.first().first().toBool();
        }

        QString ultimo() const { return mostrados.isEmpty() ? QString() : mostrados.last(); }
    };

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    void keysStepAndHoldUntilThePauseEnds()
    {
        // A page every second of the test's clock (20 ms); a hold of one minute (1.2 s).
        Ambiente a("TEMPO_ATUALIZACAO=1\nMINUTOS_PAUSA=1\n");
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        QTRY_VERIFY(!a.mostrados.isEmpty());
        QCOMPARE(a.mostrados.first(), QStringLiteral("01 1/1"));

        // Two sectors: Down from either one is the other.
        const QString seguinte
            = a.ultimo() == QStringLiteral("01 1/1") ? QStringLiteral("02 1/1") : QStringLiteral("01 1/1");
        a.painel->tecla(TTecla::Baixo);
        QCOMPARE(a.ultimo(), seguinte);
        QVERIFY(a.painel->pausado());
        QVERIFY2(a.painel->textoPausa().startsWith(QStringLiteral("Pausado: a rotação volta sozinha às ")),
            qPrintable(a.painel->textoPausa()));
        // Held: ten page intervals go by and the page stays.
        const int vistos = int(a.mostrados.size());
        QTest::qWait(10 * msPorSegundo);
        QCOMPARE(int(a.mostrados.size()), vistos);

        // A code typed on the keypad.
        a.painel->tecla(TTecla::Digito, 0);
        a.painel->tecla(TTecla::Digito, 1);
        a.painel->tecla(TTecla::Enter);
        QCOMPARE(a.ultimo(), QStringLiteral("01 1/1"));
        QVERIFY(a.painel->pausado());

        // The minute is up: the hold ends by itself, the status text goes, and the rotation comes back from
        // the held page. Pages then turn about as fast as a check looks, so the order shown is what is
        // checked: the screen itself could be caught on the same sector at every look.
        const qsizetype retido = a.mostrados.size();
        QSignalSpy status(a.painel.get(), &TPainel::statusMudou);
        QTRY_VERIFY_WITH_TIMEOUT(!a.painel->pausado() && a.painel->textoPausa().isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(a.mostrados.size() > retido, 5000);
        QCOMPARE(a.mostrados.at(retido), QStringLiteral("02 1/1"));
        QVERIFY(!status.isEmpty());
        QVERIFY2(a.erros.isEmpty(), qPrintable(a.erros.join(u'\n')));
    }

    void spaceAndHomeRelease()
    {
        // MINUTOS_PAUSA=0: only a key ends the hold.
        Ambiente a("TEMPO_ATUALIZACAO=1\nMINUTOS_PAUSA=0\n");
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        QTRY_VERIFY(!a.mostrados.isEmpty());
        a.painel->tecla(TTecla::Espaco);
        QVERIFY(a.painel->pausado());
        QCOMPARE(a.painel->textoPausa(), QStringLiteral("Pausado: tecle Home ou Espaço para voltar à rotação"));
        a.adiantamento = 24LL * 3600 * 1000; // a day later, still held
        QVERIFY(a.painel->pausado());
        const QString held = a.ultimo();
        a.painel->tecla(TTecla::Inicio);
        QVERIFY(!a.painel->pausado());
        QCOMPARE(a.painel->textoPausa(), QString());
        QCOMPARE(a.ultimo(), held); // Home shows nothing new: the rotation goes on from here
        // The day moved on, so the held page may be shown again with the new date before the rotation turns.
        const qsizetype solto = a.mostrados.size();
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(a.mostrados.cbegin() + solto, a.mostrados.cend(), [&](const QString& m) { return m != held; }),
            5000);
        a.painel->tecla(TTecla::Espaco);
        QVERIFY(a.painel->pausado());
        a.painel->tecla(TTecla::Espaco);
        QVERIFY(!a.painel->pausado());
        // An unknown code holds nothing and moves nothing.
        const int vistos = int(a.mostrados.size());
        a.painel->tecla(TTecla::Digito, 7);
        a.painel->tecla(TTecla::Enter);
        QVERIFY(!a.painel->pausado());
        QCOMPARE(int(a.mostrados.size()), vistos);
    }

    void summaryOpensEveryCycle_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QStringList>("inicio");
        QTest::newRow("RESUMO=S") << QByteArray("TEMPO_ATUALIZACAO=1\nRESUMO=S\n")
                                  << QStringList { "RESUMO 1/1", "01 1/1", "02 1/1", "RESUMO 1/1" };
        QTest::newRow("absent") << QByteArray("TEMPO_ATUALIZACAO=1\n") << QStringList { "01 1/1", "02 1/1", "01 1/1" };
        QTest::newRow("nothing rotates") << QByteArray("TEMPO_ATUALIZACAO=0\nRESUMO=S\n") << QStringList { "01 1/1" };
    }

    void summaryOpensEveryCycle()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QStringList, inicio);
        Ambiente a(extra);
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        QTRY_VERIFY_WITH_TIMEOUT(a.mostrados.size() >= inicio.size(), 5000);
        QCOMPARE(a.mostrados.mid(0, inicio.size()), inicio);
        if (inicio.first().startsWith(QLatin1String("RESUMO"))) {
            // Up from the first sector is the summary (the web's mirror reads it as position -1), and up again
            // the last sector.
            a.painel->tecla(TTecla::Digito, 1);
            a.painel->tecla(TTecla::Enter);
            QCOMPARE(a.ultimo(), QStringLiteral("01 1/1"));
            a.painel->tecla(TTecla::Cima);
            QCOMPARE(a.ultimo(), QStringLiteral("RESUMO 1/1"));
            QCOMPARE(a.painel->posicaoExibida().setor, -1);
            a.painel->tecla(TTecla::Cima);
            QCOMPARE(a.ultimo(), QStringLiteral("02 1/1"));
        }
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tst_TPainel teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_TPainel.moc"
