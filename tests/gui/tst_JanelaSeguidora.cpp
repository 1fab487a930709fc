#include "TBancoDeTeste.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "gui/TCaixaErros.h"
#include "gui/TVisaoPagina.h"
#include "gui/TfrmPrincipal.h"
#include "pages/TAparencia.h"
#include "web/TEspelhoPainel.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

/// The window itself following another instance ([FONTE] URL): the grid, the status bar's time and the header
/// band come from the source; a source that goes away gives the real error box and the amber band dated by
/// the source's reading, and the window comes back by itself when the source does.
class tst_JanelaSeguidora : public QObject
{
    Q_OBJECT

    static constexpr int msPorSegundo = 20;

    static TOpcoesPrograma opcoes(const QTemporaryDir& pasta, const QByteArray& configuracao)
    {
        TOpcoesPrograma o;
        o.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
        o.pastaPrograma = QCoreApplication::applicationDirPath();
        o.pastaTrace = pasta.path();
        o.msPorSegundo = msPorSegundo;
        QFile ini(o.arquivoConfiguracao);
        if (!ini.open(QIODevice::WriteOnly) || ini.write(configuracao) != configuracao.size())
            qFatal("cannot write the settings");
        return o;
    }

    static bool mostraSetor(const TfrmPrincipal& janela)
    {
        return janela.visaoPagina().pnTopo()->text().startsWith(QStringLiteral("SETOR: 0"))
            && janela.visaoPagina().grDados()->model()->rowCount() > 0;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    void theWindowShowsTheSourceAndItsOutage()
    {
        TBancoDeTeste banco({}, { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") });
        QTemporaryDir pastaFonte;
        // The source refreshes every 5 s of 20 ms; its pages are not the window's business.
        TPainel fonte(opcoes(pastaFonte,
                          "[BANCO_DADOS]\nPATH=" + banco.arquivo().toUtf8()
                              + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\n"
                                "GRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\nTEMPO_ATUALIZACAO_CONSULTA=5\n"),
            QStringLiteral("serve"));
        auto espelho = std::make_unique<TEspelhoPainel>(fonte, QStringLiteral("servidor"));
        QVERIFY(!espelho->iniciar(QHostAddress::LocalHost, 0));
        const quint16 porta = espelho->servidor().porta();
        QVERIFY(fonte.FormCreate());
        fonte.comecar();

        QTemporaryDir pasta;
        TfrmPrincipal janela(opcoes(pasta,
            "[BANCO_DADOS]\nPATH=127.0.0.1/1:/nao/existe.fdb\n[CONFIG]\nTEMPO_ATUALIZACAO=2\n"
            "TEMPO_ATUALIZACAO_CONSULTA=1\n[FONTE]\nURL=http://127.0.0.1:"
                + QByteArray::number(porta) + '\n'));
        QVERIFY2(janela.FormCreate(), qPrintable(janela.painel().Erros().textoAtual()));
        janela.show();
        QTRY_VERIFY_WITH_TIMEOUT(mostraSetor(janela), 20000);
        QVERIFY(!janela.visaoPagina().dadosAntigos());
        QCOMPARE(janela.visaoPagina().pnTopo()->palette().color(QPalette::Window), TAparencia::azulEscuro);
        QTRY_COMPARE(janela.textoAtualizacao()->text(), fonte.textoAtualizacao());
        QVERIFY(!janela.painel().Erros().exibindo());

        // The source goes away: the numbers stay, dated by the source's reading, the band turns amber and the
        // real box says what is wrong.
        fonte.parar();
        espelho.reset();
        const QDateTime lidoNaFonte = fonte.ultimaAtualizacao();
        QTRY_VERIFY_WITH_TIMEOUT(janela.visaoPagina().dadosAntigos(), 10000);
        QCOMPARE(janela.visaoPagina().pnTopo()->palette().color(QPalette::Window), TAparencia::ambar);
        const QString idade
            = QStringLiteral("DADOS DE %1").arg(QLocale().toString(lidoNaFonte, QStringLiteral("dd/MM HH:mm")));
        bool idadeVisivel = false;
        for (QLabel* rotulo : janela.visaoPagina().findChildren<QLabel*>())
            idadeVisivel = idadeVisivel || (rotulo->isVisible() && rotulo->text() == idade);
        QVERIFY2(idadeVisivel, qPrintable(idade));
        QTRY_VERIFY_WITH_TIMEOUT(janela.caixaErros().exibindo(), 10000);
        QVERIFY2(
            janela.caixaErros().texto().contains(QStringLiteral("A fonte dos dados http://127.0.0.1:%1").arg(porta)),
            qPrintable(janela.caixaErros().texto()));
        QVERIFY(mostraSetor(janela));

        // Back on the same port: the window recovers by itself.
        espelho = std::make_unique<TEspelhoPainel>(fonte, QStringLiteral("servidor"));
        QVERIFY(!espelho->iniciar(QHostAddress::LocalHost, porta));
        QVERIFY(fonte.FormCreate());
        fonte.comecar();
        QTRY_VERIFY_WITH_TIMEOUT(!janela.visaoPagina().dadosAntigos(), 20000);
        QCOMPARE(janela.visaoPagina().pnTopo()->palette().color(QPalette::Window), TAparencia::azulEscuro);
        QTRY_VERIFY_WITH_TIMEOUT(!janela.painel().Erros().exibindo(), 10000);
        QVERIFY(janela.painel().ultimaAtualizacao() > lidoNaFonte);
        // With the source's refreshes stopped (its server still up), the window catches up with its last one.
        fonte.parar();
        QTRY_COMPARE(janela.painel().ultimaAtualizacao(), fonte.ultimaAtualizacao());
    }
};

QTEST_MAIN(tst_JanelaSeguidora)
#include "tst_JanelaSeguidora.moc"
