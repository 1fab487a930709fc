#include "ClienteHttp.h"
#include "TBancoDeTeste.h"
#include "dashboard/TCicloAtualizacao.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "dashboard/TTemporizador.h"
#include "pages/TExportacaoPagina.h"
#include "pages/TModeloPagina.h"
#include "web/TEspelhoPainel.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

/// A window that follows another instance ([FONTE] URL) instead of querying the database: it shows exactly
/// the source's pages, as old as the source's numbers, says so when the source cannot be read, and comes
/// back by itself. The source is a real dashboard on a real database, mirrored on its web server.
class tst_FonteDados : public QObject
{
    Q_OBJECT

    static constexpr int msPorSegundo = 20;

    /// A dashboard whose settings file (in its own folder) holds `configuracao`, its errors collected.
    struct Painel
    {
        QTemporaryDir pasta;
        std::unique_ptr<TPainel> painel;
        QStringList erros;

        explicit Painel(const QByteArray& configuracao)
        {
            TOpcoesPrograma opcoes;
            opcoes.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
            opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
            opcoes.pastaTrace = pasta.path();
            opcoes.msPorSegundo = msPorSegundo;
            QFile ini(opcoes.arquivoConfiguracao);
            if (!ini.open(QIODevice::WriteOnly) || ini.write(configuracao) != configuracao.size())
                qFatal("cannot write the settings");
            ini.close();
            painel = std::make_unique<TPainel>(opcoes, QStringLiteral("window"));
            painel->definirArea(QSize(1600, 900));
            painel->Erros().setInterceptador([this](const QString& t, TRelatorErros::Tipo) { erros << t; });
        }
    };

    /// Two sectors, one with counts of pairs that are not whole where the schema keeps decimals.
    static TBancoDeTeste banco()
    {
        return TBancoDeTeste(
            QStringLiteral(
                "INSERT INTO ITENSPV (PEDIDO_IT, ITEM_IT, PROG_IT, FICHA_IT, PROD_IT, PADRON_IT) "
                "VALUES (1, 4, '1004', 'F4', 'P2', 'A');"
                "INSERT INTO ITENSPVGRADE (PEDIDO_IT, ITEM_IT, TAMANHO_IT, QTPED_IT) VALUES (1, 4, 37, 0.15);"
                "INSERT INTO ITENSPVGRADE (PEDIDO_IT, ITEM_IT, TAMANHO_IT, QTPED_IT) VALUES (1, 4, 38, 1.15);"
                "INSERT INTO ITENSPVGRADE (PEDIDO_IT, ITEM_IT, TAMANHO_IT, QTPED_IT) VALUES (1, 4, 39, 0.2);"
                "INSERT INTO PRODUCAO_SETOR_PREV (PROG_PS, SETOR_PS, DTSAIDA_PS) "
                "VALUES ('1004', '02', DATEADD(1 DAY TO CURRENT_DATE));"),
            { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") });
    }

    static QByteArray configuracaoFonte(const TBancoDeTeste& b, int segundosConsulta)
    {
        return "[BANCO_DADOS]\nPATH=" + b.arquivo().toUtf8()
            + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=10\n"
              "GRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\nRESUMO=S\nTEMPO_ATUALIZACAO_CONSULTA="
            + QByteArray::number(segundosConsulta) + '\n';
    }

    /// A follower of the instance on `porta`. Its database setting names a server that does not exist: a
    /// follower that touched Firebird would report it.
    static QByteArray configuracaoSeguidor(quint16 porta, int segundosConsulta)
    {
        return "[BANCO_DADOS]\nPATH=127.0.0.1/1:/nao/existe.fdb\n[CONFIG]\nTEMPO_ATUALIZACAO=10\nRESUMO=S\n"
               "TEMPO_ATUALIZACAO_CONSULTA="
            + QByteArray::number(segundosConsulta) + "\n[FONTE]\nURL=http://127.0.0.1:" + QByteArray::number(porta)
            + '\n';
    }

    /// A port nothing listens on (for now).
    static quint16 portaLivre()
    {
        QTcpServer s;
        if (!s.listen(QHostAddress::LocalHost, 0))
            qFatal("no free port");
        return s.serverPort();
    }

    /// Every page as both dashboards build them from their own snapshot: cell texts and CSV, sector by sector,
    /// and the summary.
    static void compararPaginas(const TPainel& fonte, const TPainel& seguidor)
    {
        const auto& a = *fonte.cdsProducao().paginas();
        const auto& b = *seguidor.cdsProducao().paginas();
        QCOMPARE(b.quantidade(), a.quantidade());
        QVERIFY(a.quantidade() >= 2);
        QCOMPARE(b.DataReferencia(), a.DataReferencia());
        for (int i = 0; i < a.quantidade(); ++i) {
            const TPaginaSetor& pa = *a.pagina(i);
            const TPaginaSetor& pb = *b.pagina(i);
            QCOMPARE(pb.Cabecalho, pa.Cabecalho);
            QCOMPARE(TExportacaoPagina::ConteudoCsv(pb), TExportacaoPagina::ConteudoCsv(pa));
            TModeloPagina ma;
            TModeloPagina mb;
            ma.definirPagina(pa);
            mb.definirPagina(pb);
            QCOMPARE(mb.rowCount(), ma.rowCount());
            QCOMPARE(mb.columnCount(), ma.columnCount());
            for (int l = 0; l < ma.rowCount(); ++l)
                for (int c = 0; c < ma.columnCount(); ++c)
                    QCOMPARE(mb.data(mb.index(l, c)).toString(), ma.data(ma.index(l, c)).toString());
        }
        QCOMPARE(TExportacaoPagina::ConteudoCsvResumo(*b.resumo()), TExportacaoPagina::ConteudoCsvResumo(*a.resumo()));
        // The numbers themselves, exact, not only as shown.
        for (size_t s = 0; s < a.setores().size(); ++s) {
            const TSetor& x = a.setores()[s];
            const TSetor& y = b.setores()[s];
            QCOMPARE(y.SETOR, x.SETOR);
            QCOMPARE(y.DESC_SETOR, x.DESC_SETOR);
            QCOMPARE(y.TOTAL_PEND.texto(), x.TOTAL_PEND.texto());
            QCOMPARE(y.TOTAL_DIST.texto(), x.TOTAL_DIST.texto());
            QCOMPARE(y.CDS_SOLADOS.size(), x.CDS_SOLADOS.size());
            for (size_t k = 0; k < x.CDS_SOLADOS.size(); ++k)
                QCOMPARE(y.CDS_SOLADOS[k].DESCRICAO, x.CDS_SOLADOS[k].DESCRICAO);
            QCOMPARE(y.CDS_DETALHES.size(), x.CDS_DETALHES.size());
            for (size_t k = 0; k < x.CDS_DETALHES.size(); ++k) {
                const TDetalhe& dx = x.CDS_DETALHES[k];
                const TDetalhe& dy = y.CDS_DETALHES[k];
                QCOMPARE(dy.DATA, dx.DATA);
                QCOMPARE(dy.PROG, dx.PROG);
                QCOMPARE(dy.SOLADO, dx.SOLADO);
                QVERIFY(dy.QTDE_PEND == dx.QTDE_PEND);
                QCOMPARE(dy.QTDE_PEND.texto(), dx.QTDE_PEND.texto());
                QCOMPARE(dy.QTDE_PROD.texto(), dx.QTDE_PROD.texto());
                QCOMPARE(dy.TOTAL_PROG.texto(), dx.TOTAL_PROG.texto());
            }
        }
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    /// The follower's pages are the source's, cell for cell and number for number, dated by the source: its
    /// period, its "Atualizado às", and the numbers' age counted from when the source read them.
    void followerShowsTheSourcesPages()
    {
        const TBancoDeTeste b = banco();
        // Refreshed at start-up only, so the snapshot followed stays the same.
        Painel fonte(configuracaoFonte(b, 0));
        TEspelhoPainel espelho(*fonte.painel, QStringLiteral("janela"));
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, 0));
        QVERIFY2(fonte.painel->FormCreate(), qPrintable(fonte.erros.join(u'\n')));
        QSignalSpy refreshFonte(fonte.painel.get(), &TPainel::refreshTerminado);
        fonte.painel->comecar();
        QVERIFY(refreshFonte.wait(20000));
        QCOMPARE(refreshFonte.first().first().toBool(), true);
        QTRY_VERIFY(espelho.servidor().publicacao().instantaneo()->numero() >= 1);
        if (TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::OutraFabrica
            && TBancoDeTeste::tipoQuantidade().startsWith(QLatin1String("NUMERIC"))) {
            // 0.15 + 1.15 + 0.2 kept as decimals by the schema.
            const TSetor& costura = fonte.painel->cdsProducao().setores().at(1);
            QVERIFY2(!costura.TOTAL_PEND.inteira(), qPrintable(costura.TOTAL_PEND.texto()));
        }

        // The numbers grow old at the source before anyone follows it.
        QElapsedTimer espera;
        espera.start();
        QTest::qWait(400);
        const qint64 idadeNaFonte = fonte.painel->relogioMs() - *fonte.painel->idadeDados().ultimoSucesso();
        QVERIFY(idadeNaFonte >= 400);

        Painel seguidor(configuracaoSeguidor(espelho.servidor().porta(), 1000));
        QVERIFY2(seguidor.painel->FormCreate(), qPrintable(seguidor.erros.join(u'\n')));
        QVERIFY(seguidor.painel->seguindoFonte());
        QSignalSpy refreshSeguidor(seguidor.painel.get(), &TPainel::refreshTerminado);
        QSignalSpy telas(seguidor.painel.get(), &TPainel::telaExibida);
        seguidor.painel->comecar();
        QVERIFY(refreshSeguidor.wait(10000));
        QCOMPARE(refreshSeguidor.first().first().toBool(), true);
        QCOMPARE(seguidor.erros, QStringList());
        QTRY_VERIFY(telas.size() >= 1);

        compararPaginas(*fonte.painel, *seguidor.painel);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(seguidor.painel->textoPeriodo(), fonte.painel->textoPeriodo());
        QCOMPARE(seguidor.painel->ultimaAtualizacao(), fonte.painel->ultimaAtualizacao());
        QCOMPARE(seguidor.painel->textoAtualizacao(), fonte.painel->textoAtualizacao());
        QCOMPARE(seguidor.painel->datasResultado().DataServidor, fonte.painel->datasResultado().DataServidor);
        QCOMPARE(seguidor.painel->datasResultado().DataSaidaInicial, fonte.painel->datasResultado().DataSaidaInicial);
        QCOMPARE(seguidor.painel->datasResultado().DataSaidaFinal, fonte.painel->datasResultado().DataSaidaFinal);
        // Not a statement sent; and one source for many screens needs no spreading of its followers' reads.
        QCOMPARE(seguidor.painel->comandosUltima(), 0);
        QCOMPARE(seguidor.painel->tmConsultaDados().interval(), 1000 * msPorSegundo);
        // As old as at the source, not as new as the transfer: both clocks count from the same moment.
        const qint64 idadeSeguidor = seguidor.painel->relogioMs() - *seguidor.painel->idadeDados().ultimoSucesso();
        const qint64 idadeFonte = fonte.painel->relogioMs() - *fonte.painel->idadeDados().ultimoSucesso();
        QVERIFY2(idadeSeguidor >= idadeNaFonte, qPrintable(QString::number(idadeSeguidor)));
        // The transfer can only add to the age (the source stamps its answer before it travels), never take off.
        QVERIFY2(idadeSeguidor - idadeFonte < 1500 && idadeFonte - idadeSeguidor < 50,
            qPrintable(QStringLiteral("%1 %2").arg(idadeSeguidor).arg(idadeFonte)));
        QCOMPARE(seguidor.painel->idadeDados().ultimaDuracao(), fonte.painel->idadeDados().ultimaDuracao());

        // Asked again, the source has the same result: a 304, the same snapshot kept, and the age still the
        // source's, grown meanwhile.
        const auto paginas = seguidor.painel->cdsProducao().paginas();
        QTest::qWait(200);
        refreshSeguidor.clear();
        seguidor.painel->comecar();
        QVERIFY(refreshSeguidor.wait(10000));
        QCOMPARE(refreshSeguidor.first().first().toBool(), true);
        QCOMPARE(seguidor.painel->cdsProducao().paginas(), paginas);
        QCOMPARE(seguidor.erros, QStringList());
        const qint64 idadeDepois = seguidor.painel->relogioMs() - *seguidor.painel->idadeDados().ultimoSucesso();
        QVERIFY2(idadeDepois >= idadeSeguidor + 200,
            qPrintable(QStringLiteral("%1 %2").arg(idadeSeguidor).arg(idadeDepois)));

        // Its own rotation: a key on the follower moves the follower only.
        const auto antes = fonte.painel->posicaoExibida();
        const auto antesSeguidor = seguidor.painel->posicaoExibida();
        seguidor.painel->tecla(TTecla::Baixo);
        QVERIFY(seguidor.painel->posicaoExibida().setor != antesSeguidor.setor
            || seguidor.painel->posicaoExibida().tela != antesSeguidor.tela);
        QCOMPARE(fonte.painel->posicaoExibida().setor, antes.setor);
        QCOMPARE(fonte.painel->pausado(), false);
        seguidor.painel->parar();
        fonte.painel->parar();
    }

    /// The answer itself: whole once per snapshot, 304 for the tag it had, the age with every answer, and
    /// 503 before the source has read anything.
    void theResultAnswer()
    {
        const TBancoDeTeste b = banco();
        Painel fonte(configuracaoFonte(b, 0));
        TEspelhoPainel espelho(*fonte.painel, QStringLiteral("servidor"));
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, 0));
        const quint16 porta = espelho.servidor().porta();
        const auto cedo = ClienteHttp::pedir(porta, "GET", "/api/resultado.json");
        QCOMPARE(cedo.status, 503);
        QCOMPARE(cedo.cabecalho("Retry-After"), QByteArray("1"));

        QVERIFY2(fonte.painel->FormCreate(), qPrintable(fonte.erros.join(u'\n')));
        QSignalSpy refresh(fonte.painel.get(), &TPainel::refreshTerminado);
        fonte.painel->comecar();
        QVERIFY(refresh.wait(20000));
        QTRY_VERIFY(espelho.servidor().publicacao().instantaneo()->numero() >= 1);

        const auto r = ClienteHttp::pedir(porta, "GET", "/api/resultado.json");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.cabecalho("Content-Type"), QByteArray("application/json; charset=utf-8"));
        const QByteArray etag = r.cabecalho("ETag");
        QVERIFY(etag.startsWith('"') && etag.endsWith('"'));
        bool ok = false;
        const qint64 idade1 = r.cabecalho("X-Varquelin-Idade-Ms").toLongLong(&ok);
        QVERIFY(ok && idade1 >= 0);
        const QJsonObject o = QJsonDocument::fromJson(r.corpo).object();
        QCOMPARE(o.value(QStringLiteral("formato")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("setores")).toArray().size(), 2);
        // Pairs as exact texts, never JSON numbers.
        QVERIFY(o.value(QStringLiteral("setores"))
                    .toArray()
                    .at(0)
                    .toObject()
                    .value(QStringLiteral("totalPend"))
                    .isString());
        QVERIFY(!r.corpo.contains(b.arquivo().toUtf8()));

        QTest::qWait(100);
        const auto inalterado
            = ClienteHttp::pedir(porta, "GET", "/api/resultado.json", "If-None-Match: " + etag + "\r\n");
        QCOMPARE(inalterado.status, 304);
        QCOMPARE(inalterado.corpo, QByteArray());
        const qint64 idade2 = inalterado.cabecalho("X-Varquelin-Idade-Ms").toLongLong(&ok);
        QVERIFY(ok);
        QVERIFY2(idade2 >= idade1 + 100, qPrintable(QStringLiteral("%1 %2").arg(idade1).arg(idade2)));
        // The same bytes to every request of the snapshot.
        QCOMPARE(ClienteHttp::pedir(porta, "GET", "/api/resultado.json").corpo, r.corpo);
        // Compressed for a client that takes "deflate" (as Qt's does), with a tag of its own.
        const auto z = ClienteHttp::pedir(porta, "GET", "/api/resultado.json", "Accept-Encoding: gzip, deflate\r\n");
        QCOMPARE(z.status, 200);
        QCOMPARE(z.cabecalho("Content-Encoding"), QByteArray("deflate"));
        QVERIFY(z.cabecalho("ETag") != etag);
        QByteArray comTamanho(4, '\0');
        qToBigEndian(quint32(r.corpo.size()), comTamanho.data());
        QCOMPARE(qUncompress(comTamanho + z.corpo), r.corpo);
        const auto recusado
            = ClienteHttp::pedir(porta, "GET", "/api/resultado.json", "Accept-Encoding: deflate;q=0\r\n");
        QCOMPARE(recusado.cabecalho("Content-Encoding"), QByteArray());
        QCOMPARE(recusado.corpo, r.corpo);
        fonte.painel->parar();
    }

    /// A source that asks to wait (Retry-After, before its first refresh) is asked again after that wait, a
    /// tenth more at most; one that cannot be reached after the fixed wait. Both far sooner than the interval.
    void retryAfterIsHonoured()
    {
        const TBancoDeTeste b = banco();
        const quint16 porta = portaLivre();
        Painel seguidor(configuracaoSeguidor(porta, 1000));
        QVERIFY2(seguidor.painel->FormCreate(), qPrintable(seguidor.erros.join(u'\n')));
        seguidor.painel->comecar();
        QTRY_VERIFY_WITH_TIMEOUT(!seguidor.erros.isEmpty(), 10000);
        const int fixa = TCicloAtualizacao::segundosNovaLeituraFonte * msPorSegundo;
        QTRY_VERIFY_WITH_TIMEOUT(seguidor.painel->tmConsultaDados().ativo(), 10000);
        QVERIFY2(seguidor.painel->tmConsultaDados().interval() >= fixa
                && seguidor.painel->tmConsultaDados().interval() <= fixa + fixa / 10,
            qPrintable(QString::number(seguidor.painel->tmConsultaDados().interval())));

        Painel fonte(configuracaoFonte(b, 5));
        TEspelhoPainel espelho(*fonte.painel, QStringLiteral("servidor"));
        QVERIFY(!espelho.iniciar(QHostAddress::LocalHost, porta));
        QTRY_VERIFY_WITH_TIMEOUT(seguidor.painel->Erros().textoAtual().contains(QLatin1String("503")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(seguidor.painel->tmConsultaDados().ativo(), 10000);
        const int pedida = 1 * msPorSegundo;
        QVERIFY2(seguidor.painel->tmConsultaDados().interval() >= pedida
                && seguidor.painel->tmConsultaDados().interval() <= pedida + pedida / 10,
            qPrintable(QString::number(seguidor.painel->tmConsultaDados().interval())));
        seguidor.painel->parar();
    }

    /// A source that is not there gives the error box and, as time passes, the stale band; a source that
    /// answers but has no data yet is an error too; when it has, the follower recovers by itself. A source that
    /// goes away again turns the band back on, while the pages stay.
    void unreachableSourceThenRecovery()
    {
        const TBancoDeTeste b = banco();
        const quint16 porta = portaLivre();
        Painel seguidor(configuracaoSeguidor(porta, 1));
        QVERIFY2(seguidor.painel->FormCreate(), qPrintable(seguidor.erros.join(u'\n')));
        seguidor.painel->comecar();
        QTRY_VERIFY_WITH_TIMEOUT(!seguidor.erros.isEmpty(), 10000);
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(porta);
        QVERIFY2(seguidor.erros.first().contains(QStringLiteral("A fonte dos dados %1 não pôde ser lida").arg(url)),
            qPrintable(seguidor.erros.first()));
        QCOMPARE(seguidor.painel->Erros().textoAtual(), seguidor.erros.first());
        QTRY_VERIFY_WITH_TIMEOUT(seguidor.painel->dadosAntigos(), 10000);
        // Tried again soon, not given up.
        QTRY_VERIFY_WITH_TIMEOUT(seguidor.painel->idadeDados().falhasSeguidas() >= 3, 10000);

        // The source comes up on that port, serving before its first refresh: it answers, with no data.
        Painel fonte(configuracaoFonte(b, 5));
        auto espelho = std::make_unique<TEspelhoPainel>(*fonte.painel, QStringLiteral("servidor"));
        QVERIFY(!espelho->iniciar(QHostAddress::LocalHost, porta));
        QTRY_VERIFY_WITH_TIMEOUT(seguidor.painel->Erros().textoAtual().contains(QLatin1String("503")), 10000);
        QVERIFY(seguidor.painel->cdsProducao().setores().empty());

        QVERIFY2(fonte.painel->FormCreate(), qPrintable(fonte.erros.join(u'\n')));
        fonte.painel->comecar();
        QTRY_VERIFY_WITH_TIMEOUT(seguidor.painel->cdsProducao().setores().size() == 2, 20000);
        QCOMPARE(seguidor.painel->Erros().textoAtual(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!seguidor.painel->dadosAntigos(), 10000);
        compararPaginas(*fonte.painel, *seguidor.painel);
        QVERIFY(!QTest::currentTestFailed());

        // Gone again: the error, the band, and the pages of the last good result.
        fonte.painel->parar();
        espelho.reset();
        QTRY_VERIFY_WITH_TIMEOUT(seguidor.painel->Erros().textoAtual().contains(url), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(seguidor.painel->dadosAntigos(), 10000);
        QCOMPARE(seguidor.painel->cdsProducao().setores().size(), size_t(2));
        seguidor.painel->parar();
    }

    /// A URL that cannot be followed stops the start-up with the settings' error, before any connection.
    void refusedUrlStopsTheStartUp_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::newRow("https") << QByteArray("https://127.0.0.1:8443");
        QTest::newRow("malformed") << QByteArray("http//127.0.0.1:8080");
    }

    void refusedUrlStopsTheStartUp()
    {
        QFETCH(QByteArray, url);
        Painel seguidor("[BANCO_DADOS]\nPATH=127.0.0.1/1:/nao/existe.fdb\n[CONFIG]\n[FONTE]\nURL=" + url + '\n');
        QSignalSpy falhou(seguidor.painel.get(), &TPainel::inicioFalhou);
        QVERIFY(!seguidor.painel->FormCreate());
        QCOMPARE(falhou.size(), 1);
        QCOMPARE(seguidor.erros.size(), 1);
        QVERIFY2(seguidor.erros.first().startsWith(QStringLiteral("URL=") + QString::fromUtf8(url) + " em [FONTE]"),
            qPrintable(seguidor.erros.first()));
        // Not the database's error: it was never tried.
        QVERIFY2(!seguidor.erros.first().contains(QLatin1String("nao/existe")), qPrintable(seguidor.erros.first()));
        QVERIFY(!seguidor.painel->seguindoFonte());
    }
};

QTEST_MAIN(tst_FonteDados)
#include "tst_FonteDados.moc"
