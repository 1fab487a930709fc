#include "TBancoDeTeste.h"
#include "dashboard/TDespertador.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "dashboard/TTemporizador.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <limits>
#include <set>

Q_DECLARE_METATYPE(TTecla)

namespace {
/// The band's alarm, rung by hand: it keeps the delay it was armed for.
class TDespertadorDeTeste : public TDespertador
{
public:
    void armar(qint64 atrasoMs) override { m_atraso = atrasoMs; }
    void desarmar() override { m_atraso.reset(); }
    bool armado() const override { return m_atraso.has_value(); }
    std::optional<qint64> atraso() const { return m_atraso; }
    void tocar() { emit tocou(); }

private:
    std::optional<qint64> m_atraso;
};

QStringList avisos;
void capturar(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (tipo == QtWarningMsg)
        avisos << texto;
}
} // namespace

/// The dashboard's core without a face, against a real database: a person's keys step and hold the
/// rotation, the hold ends by itself, the summary opens every cycle when asked, and the band turns amber
/// when its rule says.
class tst_TPainel : public QObject
{
    Q_OBJECT

    static constexpr int msPorSegundo = 20;

    struct Ambiente
    {
        TBancoDeTeste banco;
        QTemporaryDir pasta;
        QStringList erros;
        std::unique_ptr<TPainel> painel;
        /// What the screen showed, in order: "RESUMO (k/n)" or the sector code with " k/n".
        QStringList mostrados;
        QElapsedTimer relogio;
        qint64 adiantamento = 0;

        /// `extra`: more [CONFIG] lines; `sql`: statements run on the two sectors' data.
        explicit Ambiente(const QByteArray& extra, const QString& sql = {})
            : banco(sql, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") })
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
                + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nGRUPO_MPRIMA=05\n"
                  "TIPO_SERVICO=P\nTERCEIROS=N\n"
                // Refreshed at start-up only, unless a test says otherwise.
                + (extra.contains("TEMPO_ATUALIZACAO_CONSULTA=") ? QByteArray() : "TEMPO_ATUALIZACAO_CONSULTA=0\n")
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

        /// Moves every planned exit date by `dias` days, through a connection of this process (the embedded
        /// engine lets no other process in while the engine has the file open).
        void moverDatas(int dias) const
        {
            const auto conexao = banco.abrir();
            TBancoDeTeste::executar(*conexao,
                QStringLiteral("UPDATE PRODUCAO_SETOR_PREV SET DTSAIDA_PS = DATEADD(%1 DAY TO DTSAIDA_PS)").arg(dias));
        }
    };

    /// A third sector, 03-MONTAGEM, with a program due tomorrow.
    static QString terceiroSetor()
    {
        return QStringLiteral(
            "INSERT INTO SETOR (COD_SE, NOME_SE) VALUES ('03', 'MONTAGEM');\n"
            "INSERT INTO ITENSPV (PEDIDO_IT, ITEM_IT, PROG_IT, FICHA_IT, PROD_IT, PADRON_IT) "
            "VALUES (1, 4, '1004', 'F4', 'P1', 'A');\n"
            "INSERT INTO ITENSPVGRADE (PEDIDO_IT, ITEM_IT, TAMANHO_IT, QTPED_IT) VALUES (1, 4, 40, 60);\n"
            "INSERT INTO PRODUCAO_SETOR_PREV (PROG_PS, SETOR_PS, DTSAIDA_PS) "
            "VALUES ('1004', '03', DATEADD(1 DAY TO CURRENT_DATE));\n");
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    void theBandTurnsAmberAtTheRulesMomentWithItsLogLine()
    {
        // An hour between refreshes (72 s of the test's clock): no refresh comes between the first and the
        // band's moment.
        Ambiente a("TEMPO_ATUALIZACAO_CONSULTA=3600\n");
        auto* despertador = new TDespertadorDeTeste;
        a.painel->definirDespertador(despertador);
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        QVERIFY(!a.painel->dadosAntigos());
        const qint64 fim = *a.painel->idadeDados().ultimoSucesso();
        const qint64 duracao = a.painel->idadeDados().ultimaDuracao();
        // Three intervals and twice the refresh after its end, and a millisecond: the first moment past it.
        const qint64 momento = fim + 3 * 3600 * msPorSegundo + 2 * duracao + 1;
        QVERIFY(despertador->armado());
        // Armed at some moment between the refresh's end and now (a slow build lets a millisecond pass).
        const qint64 atraso = *despertador->atraso();
        QVERIFY2(
            atraso >= momento - a.painel->relogioMs() && atraso <= momento - fim, qPrintable(QString::number(atraso)));

        // From here the clock moves only by hand.
        qint64 agora = a.painel->relogioMs();
        a.painel->definirRelogio([&agora] { return agora; });
        avisos.clear();
        const QtMessageHandler anterior = qInstallMessageHandler(capturar);
        QSignalSpy status(a.painel.get(), &TPainel::statusMudou);
        // A ring a millisecond early finds the numbers fresh and asks again for that millisecond.
        agora = momento - 1;
        despertador->tocar();
        const bool cedo = a.painel->dadosAntigos();
        const std::optional<qint64> resto = despertador->atraso();
        agora = momento;
        despertador->tocar();
        qInstallMessageHandler(anterior);
        QVERIFY(!cedo);
        QCOMPARE(resto, std::optional<qint64>(1));
        QVERIFY(a.painel->dadosAntigos());
        QVERIFY(!status.isEmpty());
        QCOMPARE(avisos.filter(QStringLiteral("stale band on")).size(), 1);
        QVERIFY(!despertador->armado());
        // The hand clock ends with this function; the panel outlives it by a moment.
        a.painel->definirRelogio([] { return qint64(0); });
    }

    /// A refresh that ends while the window closes arms the timer again: its tick finds the cycle stopped.
    void aStoppedPanelIgnoresItsRefreshTimer()
    {
        Ambiente a("TEMPO_ATUALIZACAO_CONSULTA=3600\n");
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        a.painel->parar();
        QSignalSpy iniciados(a.painel.get(), &TPainel::refreshIniciado);
        emit a.painel->tmConsultaDados().timeout();
        QCoreApplication::processEvents();
        QCOMPARE(iniciados.size(), 0);
        QCOMPARE(a.erros, QStringList());
    }

    void keysStepAndHoldUntilThePauseEnds()
    {
        // A page every second of the test's clock (20 ms); a hold of one minute (1.2 s). Three sectors, so that
        // where the rotation goes on from shows.
        Ambiente a("TEMPO_ATUALIZACAO=1\nMINUTOS_PAUSA=1\n", terceiroSetor());
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        QTRY_VERIFY(!a.mostrados.isEmpty());
        QCOMPARE(a.mostrados.first(), QStringLiteral("01 1/1"));

        const QStringList ordem = { QStringLiteral("01 1/1"), QStringLiteral("02 1/1"), QStringLiteral("03 1/1") };
        const QString seguinte = ordem.at((ordem.indexOf(a.ultimo()) + 1) % ordem.size());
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

    void keysBeforeAnyPageHoldNothing_data()
    {
        QTest::addColumn<TTecla>("tecla");
        QTest::newRow("Space") << TTecla::Espaco;
        QTest::newRow("Right") << TTecla::Direita;
        QTest::newRow("Down") << TTecla::Baixo;
        QTest::newRow("Up") << TTecla::Cima;
    }

    void keysBeforeAnyPageHoldNothing()
    {
        // Pressed while the board starts: there is no page to hold, and the first page comes as usual.
        QFETCH(TTecla, tecla);
        Ambiente a("TEMPO_ATUALIZACAO=1\nMINUTOS_PAUSA=0\n");
        a.painel->tecla(tecla);
        QVERIFY(!a.painel->pausado());
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        a.painel->tecla(tecla);
        QVERIFY(!a.painel->pausado());
        QTRY_VERIFY_WITH_TIMEOUT(a.mostrados.size() >= 2, 5000);
        QCOMPARE(a.mostrados.first(), QStringLiteral("01 1/1"));
        QCOMPARE(a.painel->textoPausa(), QString());
    }

    void nothingPendingEndsTheHold()
    {
        // A refresh every second (20 ms). A held page whose rows are all gone: the hold goes with it, a key on
        // "nothing pending" holds nothing, and when work comes back the rotation shows it.
        Ambiente a("TEMPO_ATUALIZACAO=1\nTEMPO_ATUALIZACAO_CONSULTA=1\nMINUTOS_PAUSA=0\n");
        QSignalSpy vazio(a.painel.get(), &TPainel::semPendencias);
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        QTRY_VERIFY(!a.mostrados.isEmpty());
        a.painel->tecla(TTecla::Espaco);
        QVERIFY(a.painel->pausado());

        a.moverDatas(100); // past the window the board reads
        QTRY_VERIFY_WITH_TIMEOUT(!vazio.isEmpty(), 5000);
        QVERIFY(!a.painel->pausado());
        QCOMPARE(a.painel->textoPausa(), QString());
        a.painel->tecla(TTecla::Espaco);
        QVERIFY(!a.painel->pausado());

        const qsizetype vistos = a.mostrados.size();
        a.moverDatas(-100);
        QTRY_VERIFY_WITH_TIMEOUT(a.mostrados.size() > vistos, 5000);
        QVERIFY(!a.painel->pausado());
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

    /// Screens started together query together once; after that each waits the interval plus its own random
    /// part of up to a tenth of it, so that they drift apart.
    void refreshesAreSpreadAfterTheFirst()
    {
        // 100 s of 20 ms: 2000 ms between refreshes, up to 200 ms more.
        constexpr qint64 intervalo = 100 * msPorSegundo;
        std::set<qint64> esperas;
        for (const quint32 semente : { 1u, 2u, 3u }) {
            Ambiente a("TEMPO_ATUALIZACAO_CONSULTA=100\n");
            a.painel->definirSemente(semente);
            QVERIFY2(a.painel->FormCreate(), qPrintable(a.erros.join(u'\n')));
            QSignalSpy iniciado(a.painel.get(), &TPainel::refreshIniciado);
            QSignalSpy refresh(a.painel.get(), &TPainel::refreshTerminado);
            a.painel->comecar();
            // The first one is not delayed: it runs from the event loop at once.
            QCOMPARE(a.painel->tmConsultaDados().interval(), 1);
            QVERIFY(a.painel->tmConsultaDados().ativo());
            QVERIFY(refresh.wait(10000));
            QCOMPARE(iniciado.size(), 1);
            QCOMPARE(refresh.first().first().toBool(), true);
            const qint64 espera = a.painel->tmConsultaDados().interval();
            QVERIFY2(espera >= intervalo && espera <= intervalo + intervalo / 10, qPrintable(QString::number(espera)));
            esperas.insert(espera);
        }
        QVERIFY2(esperas.size() > 1, "three seeds, one wait");

        // The rule itself, over many draws: never below the interval nor past a tenth more, the whole range
        // used, and the same draws for the same seed.
        QRandomGenerator sorteio(7);
        QRandomGenerator mesmo(7);
        qint64 menor = std::numeric_limits<qint64>::max();
        qint64 maior = 0;
        for (int i = 0; i < 5000; ++i) {
            const qint64 e = TCicloAtualizacao::intervaloEspalhado(60'000, sorteio);
            QCOMPARE(TCicloAtualizacao::intervaloEspalhado(60'000, mesmo), e);
            menor = std::min(menor, e);
            maior = std::max(maior, e);
        }
        QVERIFY2(menor >= 60'000 && menor < 60'100, qPrintable(QString::number(menor)));
        QVERIFY2(maior <= 66'000 && maior > 65'900, qPrintable(QString::number(maior)));
        // No interval: nothing to spread (0 stops the timer).
        QCOMPARE(TCicloAtualizacao::intervaloEspalhado(0, sorteio), 0);
        QCOMPARE(TCicloAtualizacao::intervaloEspalhado(5, sorteio), 5);
    }

    void aLostConnectionIsExplainedAndTheNextRefreshAttachesAnew()
    {
        // Refreshed at start-up; each comecar() asks for one more refresh.
        Ambiente a("TEMPO_ATUALIZACAO=1\n");
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        QVERIFY(a.erros.isEmpty());
        {
            // The engine's attachment is ended from outside, as a server's administrator would.
            const auto conexao = a.banco.abrir();
            TBancoDeTeste::executar(
                *conexao, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        }
        QSignalSpy refresh(a.painel.get(), &TPainel::refreshTerminado);
        a.painel->comecar();
        QVERIFY(refresh.wait(10000));
        QCOMPARE(refresh.first().first().toBool(), false);
        // Only the codes, which crossed from the engine's thread, can tell the screen what the English text means.
        QCOMPARE(a.erros.size(), 1);
        QVERIFY2(a.erros.first().startsWith(QStringLiteral("connection shutdown")), qPrintable(a.erros.first()));
        QVERIFY2(a.erros.first().endsWith(QStringLiteral("\nA conexão com o servidor do banco de dados foi perdida ou "
                                                         "recusada. O painel tenta de novo a cada atualização e "
                                                         "continua mostrando os últimos dados.")),
            qPrintable(a.erros.first()));
        // The sectors stay on screen, and the next refresh attaches anew.
        QCOMPARE(a.painel->cdsProducao().setores().size(), size_t(2));
        refresh.clear();
        a.painel->comecar();
        QVERIFY(refresh.wait(10000));
        QCOMPARE(refresh.first().first().toBool(), true);
    }

    void goodRefreshesGoToTheHistory_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<bool>("corrompido");
        QTest::newRow("by default beside the settings file") << QByteArray() << "historico.db" << false;
        QTest::newRow("a relative path") << QByteArray("HISTORICO=h/x.db\n") << "h/x.db" << false;
        QTest::newRow("a damaged file: moved aside, the board goes on") << QByteArray() << "historico.db" << true;
        QTest::newRow("empty: no history") << QByteArray("HISTORICO=\n") << QString() << false;
    }

    void goodRefreshesGoToTheHistory()
    {
        QFETCH(QByteArray, linha);
        QFETCH(QString, arquivo);
        QFETCH(bool, corrompido);
        Ambiente a("RESUMO=S\nTEMPO_ATUALIZACAO=5\n" + linha);
        QDir(a.pasta.path()).mkdir(QStringLiteral("h"));
        const QString caminho = a.pasta.filePath(arquivo);
        if (corrompido) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, '#'));
        }
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        QTRY_VERIFY_WITH_TIMEOUT(!a.mostrados.isEmpty(), 5000);
        if (arquivo.isEmpty()) {
            QVERIFY(!a.painel->historico());
            QVERIFY(!QFile::exists(a.pasta.filePath(QStringLiteral("historico.db"))));
            return;
        }
        QVERIFY(a.painel->historico());
        QCOMPARE(a.painel->historico()->caminho(), caminho);
        // Written on the history's thread: the file fills a moment after the refresh.
        const auto ler = [&] {
            QStringList linhas;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("t"));
                db.setDatabaseName(caminho);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                if (!db.open())
                    return linhas;
                QSqlQuery q(
                    QStringLiteral("SELECT codigo, atrasado, hoje, a_seguir, total FROM setor ORDER BY codigo"), db);
                while (q.next())
                    linhas << QStringList { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString() }
                                  .join(u'/');
            }
            QSqlDatabase::removeDatabase(QStringLiteral("t"));
            return linhas;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!ler().isEmpty(), 10000);
        QStringList esperado;
        for (const TLinhaResumo& l : a.painel->cdsProducao().resumo()->Setores)
            esperado << QStringList { l.Codigo, l.Atrasados.texto(), l.Hoje.texto(), l.Depois.texto(),
                l.total().texto() }
                            .join(u'/');
        std::sort(esperado.begin(), esperado.end());
        QCOMPARE(ler(), esperado);
        QDir pasta(QFileInfo(caminho).absolutePath());
        const QStringList movidos
            = pasta.entryList({ QFileInfo(caminho).fileName() + QStringLiteral(".corrompido-*") });
        QCOMPARE(movidos.size(), corrompido ? 1 : 0);
        if (corrompido)
            QTRY_VERIFY(std::any_of(a.erros.begin(), a.erros.end(),
                [&](const QString& e) { return e.contains(QStringLiteral("Histórico")) && e.contains(caminho); }));
    }

    /// The page after the one on screen is built off the dashboard's thread while this one shows: the ready
    /// snapshot brings the first two, and a jump to the second brings the third ahead of any key or tick.
    void thePageAfterTheOneOnScreenIsBuiltAhead()
    {
        Ambiente a("TEMPO_ATUALIZACAO=1000\n", terceiroSetor());
        QVERIFY2(a.iniciar(), qPrintable(a.erros.join(u'\n')));
        QTRY_COMPARE_WITH_TIMEOUT(a.ultimo(), QStringLiteral("01 1/1"), 5000);
        const auto paginas = a.painel->cdsProducao().paginas();
        QCOMPARE(paginas->quantidade(), 3);
        QVERIFY(paginas->pronta(0, a.painel->area()));
        QTRY_VERIFY(paginas->pronta(1, a.painel->area()));
        QVERIFY(!paginas->pronta(2, a.painel->area()));
        a.painel->tecla(TTecla::Digito, 2);
        a.painel->tecla(TTecla::Enter);
        QCOMPARE(a.ultimo(), QStringLiteral("02 1/1"));
        QTRY_VERIFY(paginas->pronta(2, a.painel->area()));
        QCOMPARE(a.mostrados, QStringList({ "01 1/1", "02 1/1" }));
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
