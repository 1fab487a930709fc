#include "ClienteHttp.h"
#include "TBancoDeTeste.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "dashboard/TTemporizador.h"
#include "gui/TFaixaMovimento.h"
#include "gui/TVisaoPagina.h"
#include "pages/TExportacaoPagina.h"
#include "pages/TInstantaneoPaginas.h"
#include "web/TEspelhoPainel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <map>
#include <optional>

namespace {
/// A sector's pairs as the fixture's own rows give them.
struct TSetorConhecido
{
    qint64 atrasado = 0;
    qint64 hoje = 0;
    qint64 aSeguir = 0;
    qint64 total() const { return atrasado + hoje + aSeguir; }
};
using TEstadoConhecido = std::map<QString, TSetorConhecido>;

/// The change the board must show of each sector ("" for the factory): a number of pairs, or none (words).
using TMudancas = std::map<QString, std::optional<qint64>>;

QJsonObject objeto(const QByteArray& corpo)
{
    return QJsonDocument::fromJson(corpo).object();
}

/// The band's text of a change, written here by hand: arrow, sign and the Brazilian grouping.
QString naFaixa(std::optional<qint64> mudanca)
{
    if (!mudanca)
        return QStringLiteral("sem histórico");
    const QString numero = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(qAbs(*mudanca));
    if (*mudanca < 0)
        return QStringLiteral("▼&nbsp;−") + numero;
    if (*mudanca > 0)
        return QStringLiteral("▲&nbsp;+") + numero;
    return QStringLiteral("=&nbsp;0");
}
} // namespace

/// The movement shown and served, against the database's known states: the program refreshes a fixture on a
/// test clock while the rows change between refreshes (pairs produced, new orders, a refresh that fails, a
/// restart, a weekend, midnight), and every figure of the summary, a sector's band, the exported CSV,
/// /api/historico.json, /api/movimento.json and /metrics is compared with numbers known from the rows, not
/// computed by the program's code.
class tst_Movimento_Referencia : public QObject
{
    Q_OBJECT

    static constexpr int msPorSegundo = 20;

    /// One run of the program on the database, its web server, and the window's face for the band.
    struct TPrograma
    {
        std::unique_ptr<TPainel> painel;
        std::unique_ptr<TEspelhoPainel> espelho;
        quint16 porta = 0;
        QStringList erros;
    };

    std::unique_ptr<TBancoDeTeste> m_banco;
    QTemporaryDir m_pasta;
    QDateTime m_agora;
    std::unique_ptr<TPrograma> m_programa;
    /// Every good refresh recorded so far, by its time: the states the history must hold.
    std::map<QDateTime, TEstadoConhecido> m_gravados;

    QString arquivoHistorico() const { return m_pasta.filePath(QStringLiteral("historico.db")); }

    void escreverConfiguracao(const QByteArray& turno)
    {
        QFile ini(m_pasta.filePath(QStringLiteral("Varquelin.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            qFatal("cannot write the settings");
        ini.write("[BANCO_DADOS]\nPATH=" + m_banco->arquivo().toUtf8()
            + "\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\nNUM_DIAS_APOS_DATABASE=5\nGRUPO_MPRIMA=05\nTIPO_SERVICO=P\n"
              "TERCEIROS=N\nRESUMO=S\nTEMPO_ATUALIZACAO=10\nTEMPO_ATUALIZACAO_CONSULTA=3600\nINICIO_TURNO="
            + turno + "\nHISTORICO=" + arquivoHistorico().toUtf8() + '\n');
    }

    /// The program started (its first refresh at `agora`): whether that refresh was good.
    bool iniciar()
    {
        m_programa = std::make_unique<TPrograma>();
        TOpcoesPrograma opcoes;
        opcoes.arquivoConfiguracao = m_pasta.filePath(QStringLiteral("Varquelin.ini"));
        opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
        opcoes.pastaTrace = m_pasta.path();
        opcoes.msPorSegundo = msPorSegundo;
        m_programa->painel = std::make_unique<TPainel>(opcoes, QStringLiteral("window"));
        TPainel& painel = *m_programa->painel;
        painel.definirArea(QSize(1600, 900));
        painel.definirRelogioParede([this] { return m_agora; });
        painel.Erros().setInterceptador([p = m_programa.get()](const QString& t, TRelatorErros::Tipo tipo) {
            if (tipo == TRelatorErros::Tipo::Erro)
                p->erros << t;
        });
        m_programa->espelho = std::make_unique<TEspelhoPainel>(painel, QStringLiteral("janela"));
        if (m_programa->espelho->iniciar(QHostAddress::LocalHost, 0))
            return false;
        m_programa->porta = m_programa->espelho->servidor().porta();
        if (!painel.FormCreate())
            return false;
        return atualizar([&painel] { painel.comecar(); });
    }

    /// One refresh at `agora`, its movement decided when it is good.
    bool atualizar(const std::function<void()>& disparar = {})
    {
        TPainel& painel = *m_programa->painel;
        QSignalSpy terminou(&painel, &TPainel::refreshTerminado);
        QSignalSpy movimento(&painel, &TPainel::movimentoMudou);
        const quint64 antes = m_programa->espelho->servidor().publicacao().instantaneo()->numero();
        if (disparar)
            disparar();
        else {
            painel.tmConsultaDados().setInterval(1);
            painel.tmConsultaDados().setEnabled(true);
        }
        if (!terminou.wait(20'000) || !terminou.first().first().toBool())
            return false;
        if (!movimento.wait(20'000))
            return false;
        // The web's snapshot is made on the server's own thread.
        QElapsedTimer espera;
        espera.start();
        while (
            m_programa->espelho->servidor().publicacao().instantaneo()->numero() == antes && espera.elapsed() < 20'000)
            QTest::qWait(10);
        m_programa->espelho->publicarEstado();
        return true;
    }

    void executar(const QString& sql)
    {
        const auto conexao = m_banco->abrir();
        for (const QString& comando : sql.split(QStringLiteral(";\n")))
            TBancoDeTeste::executar(*conexao, comando);
    }

    /// Every figure the program shows and serves of the refresh at `agora` against the known state `estado`
    /// and the changes `turno` and `dia` (since the shift, since the previous working day).
    void conferir(const TEstadoConhecido& estado, const TMudancas& turno, const TMudancas& dia)
    {
        TPainel& painel = *m_programa->painel;
        const auto paginas = painel.cdsProducao().paginas();
        const auto resumo = paginas->resumo();
        const auto movimento = painel.movimento();
        QVERIFY(movimento);

        // The summary's numbers.
        QCOMPARE(int(resumo->Setores.size()), int(estado.size()));
        for (const TLinhaResumo& l : resumo->Setores) {
            QVERIFY2(estado.count(l.Codigo), qPrintable(l.Codigo));
            const TSetorConhecido& s = estado.at(l.Codigo);
            QCOMPARE(l.Atrasados, TPares(s.atrasado));
            QCOMPARE(l.Hoje, TPares(s.hoje));
            QCOMPARE(l.Depois, TPares(s.aSeguir));
        }

        // The movement decided, line by line, and the factory's.
        const auto comparar = [](const TVariacao& v, std::optional<qint64> esperado, const QString& onde) {
            if (esperado)
                QVERIFY2(v.Diferenca == std::optional(TPares(*esperado)),
                    qPrintable(onde + QStringLiteral(": %1 instead of %2").arg(v.texto()).arg(*esperado)));
            else
                QVERIFY2(
                    !v.Diferenca && v.Motivo == QStringLiteral("sem histórico"), qPrintable(onde + u' ' + v.texto()));
        };
        QCOMPARE(int(movimento->Setores.size()), int(estado.size()));
        for (const TMovimentoLinha& l : movimento->Setores) {
            comparar(l.Turno, turno.at(l.Codigo), l.Codigo + QStringLiteral(" since the shift"));
            comparar(l.DiaAnterior, dia.at(l.Codigo), l.Codigo + QStringLiteral(" since the previous day"));
        }
        comparar(movimento->Fabrica.Turno, turno.at(QString()), QStringLiteral("factory since the shift"));
        comparar(movimento->Fabrica.DiaAnterior, dia.at(QString()), QStringLiteral("factory since the previous day"));

        // Each sector's page band, as the window shows it.
        TVisaoPagina visao;
        visao.resize(1600, 809);
        visao.definirMovimento(movimento);
        for (int i = 0; i < paginas->quantidade(); ++i) {
            visao.exibir(paginas->tela(i, 1, QSize(1600, 900)));
            const QString codigo = paginas->pagina(i)->CodigoSetor;
            const QString texto = visao.faixaMovimento()->text();
            QVERIFY2(!visao.faixaMovimento()->isHidden(), qPrintable(codigo));
            QVERIFY2(texto.contains(
                         QStringLiteral("DESDE %1: ").arg(movimento->InicioTurno.toString(QStringLiteral("HH:mm")))
                         + (turno.at(codigo) ? QString() : naFaixa(std::nullopt))),
                qPrintable(texto));
            if (turno.at(codigo))
                QVERIFY2(texto.contains(naFaixa(turno.at(codigo))), qPrintable(codigo + u' ' + texto));
            QVERIFY2(texto.contains(naFaixa(dia.at(codigo))), qPrintable(codigo + u' ' + texto));
        }

        // The summary's CSV: the two change columns, empty when there is nothing to compare with.
        const QStringList csv = QString::fromUtf8(TExportacaoPagina::ConteudoCsvResumo(*resumo, movimento.get()))
                                    .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(csv.size(), int(estado.size()) + 1);
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        const auto campo = [&brasil](std::optional<qint64> v) { return v ? brasil.toString(*v) : QString(); };
        for (qsizetype k = 1; k < csv.size(); ++k) {
            const QStringList campos = csv[k].split(u';');
            const QString codigo = campos.at(0).section(u'-', 0, 0);
            QCOMPARE(campos.size(), 7);
            QCOMPARE(campos.at(4), brasil.toString(estado.at(codigo).total()));
            QCOMPARE(campos.at(5), campo(turno.at(codigo)));
            QCOMPARE(campos.at(6), campo(dia.at(codigo)));
        }

        // /metrics: the pairs and the changes; a change that is not known has no sample.
        const QByteArray metricas = ClienteHttp::pedir(m_programa->porta, "GET", "/metrics").corpo;
        for (const auto& [codigo, s] : estado) {
            const QByteArray setor = "varquelin_pares{setor=\"" + codigo.toUtf8() + "\",situacao=\"";
            QVERIFY2(metricas.contains(setor + "atrasado\"} " + QByteArray::number(s.atrasado) + '\n'),
                metricas.constData());
            QVERIFY2(metricas.contains(setor + "hoje\"} " + QByteArray::number(s.hoje) + '\n'), metricas.constData());
            QVERIFY2(
                metricas.contains(setor + "a_seguir\"} " + QByteArray::number(s.aSeguir) + '\n'), metricas.constData());
        }
        for (const auto& [desde, mudancas] :
            { std::pair { QByteArray("turno"), turno }, std::pair { QByteArray("dia_anterior"), dia } })
            for (const auto& [codigo, v] : mudancas) {
                const QByteArray nome
                    = "varquelin_variacao_pares{setor=\"" + codigo.toUtf8() + "\",desde=\"" + desde + "\"} ";
                if (v)
                    QVERIFY2(metricas.contains(nome + QByteArray::number(*v) + '\n'), metricas.constData());
                else
                    QVERIFY2(!metricas.contains(nome), metricas.constData());
            }

        // /api/movimento.json: exact numbers, null where the board has words.
        const QJsonObject mov = objeto(ClienteHttp::pedir(m_programa->porta, "GET", "/api/movimento.json").corpo);
        const QJsonObject setores = mov.value(QStringLiteral("setores")).toObject();
        QCOMPARE(setores.size(), qsizetype(estado.size()));
        const auto numero = [](const QJsonObject& l, const char* qual) -> std::optional<qint64> {
            const QJsonValue v = l.value(QLatin1String(qual)).toObject().value(QStringLiteral("pares"));
            return v.isNull() ? std::nullopt : std::optional(qint64(v.toDouble()));
        };
        for (const auto& [codigo, s] : estado) {
            QCOMPARE(numero(setores.value(codigo).toObject(), "turno"), turno.at(codigo));
            QCOMPARE(numero(setores.value(codigo).toObject(), "diaAnterior"), dia.at(codigo));
        }
        QCOMPARE(numero(mov.value(QStringLiteral("fabrica")).toObject(), "turno"), turno.at(QString()));

        // /api/historico.json: every good refresh so far, as the rows were then, and nothing else.
        const QByteArray alvo
            = "/api/historico.json?desde=" + m_gravados.begin()->first.toUTC().toString(Qt::ISODate).toUtf8();
        const QJsonArray historico = objeto(ClienteHttp::pedir(m_programa->porta, "GET", alvo).corpo)
                                         .value(QStringLiteral("historico"))
                                         .toArray();
        std::map<QDateTime, TEstadoConhecido> lidos;
        for (const QJsonValue& v : historico) {
            const QJsonObject e = v.toObject();
            const QDateTime hora = QDateTime::fromString(e.value(QStringLiteral("hora")).toString(), Qt::ISODateWithMs);
            lidos[hora][e.value(QStringLiteral("setor")).toString()]
                = { qint64(e.value(QStringLiteral("atrasado")).toDouble()),
                      qint64(e.value(QStringLiteral("hoje")).toDouble()),
                      qint64(e.value(QStringLiteral("a_seguir")).toDouble()) };
            QCOMPARE(qint64(e.value(QStringLiteral("total")).toDouble()),
                lidos[hora][e.value(QStringLiteral("setor")).toString()].total());
        }
        QCOMPARE(lidos.size(), m_gravados.size());
        for (const auto& [hora, gravado] : m_gravados) {
            QVERIFY2(lidos.count(hora), qPrintable(hora.toString(Qt::ISODate)));
            for (const auto& [codigo, s] : gravado) {
                const TSetorConhecido& l = lidos.at(hora).at(codigo);
                QVERIFY2(l.atrasado == s.atrasado && l.hoje == s.hoje && l.aSeguir == s.aSeguir,
                    qPrintable(hora.toString(Qt::ISODate) + u' ' + codigo));
            }
        }
    }

    /// A good refresh at `hora` (UTC, the test's clock) whose rows are `estado`, checked.
    void refrescarEConferir(const QDateTime& hora, const TEstadoConhecido& estado, const TMudancas& turno,
        const TMudancas& dia, bool comecar = false)
    {
        m_agora = hora;
        QVERIFY2(comecar ? iniciar() : atualizar(), qPrintable(m_programa->erros.join(u'\n')));
        m_gravados[hora] = estado;
        conferir(estado, turno, dia);
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TBancoDeTeste::carregarCliente();
    }

    void aWeekOfChangesShownAndServedAsTheRowsSay()
    {
        m_banco = std::make_unique<TBancoDeTeste>(
            QString(), QStringList { QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql") });
        escreverConfiguracao("06:00");
        const auto sexta = [](int h, int m) { return QDateTime(QDate(2026, 3, 6), QTime(h, m), QTimeZone::utc()); };
        const auto segunda = [](int h, int m) { return QDateTime(QDate(2026, 3, 9), QTime(h, m), QTimeZone::utc()); };
        const std::optional<qint64> nada;

        // The fixture: 01-CORTE 1,500 pairs overdue (1001) and 40 due today (1002); 02-COSTURA MÃO 25 later (1003).
        // A new install before the shift: nothing to compare with.
        refrescarEConferir(sexta(5, 50), { { "01", { 1500, 40, 0 } }, { "02", { 0, 0, 25 } } },
            { { "01", nada }, { "02", nada }, { "", nada } }, { { "01", nada }, { "02", nada }, { "", nada } }, true);

        // Pairs produced: 1002's only ticket left the cutting sector.
        executar(QStringLiteral("INSERT INTO PRODUCAO_SETOR VALUES ('1002', 'F2', '01', CURRENT_DATE)"));
        refrescarEConferir(sexta(6, 20), { { "01", { 1500, 0, 0 } }, { "02", { 0, 0, 25 } } },
            { { "01", -40 }, { "02", 0 }, { "", -40 } }, { { "01", nada }, { "02", nada }, { "", nada } });

        // A new order: 60 pairs for sewing, due tomorrow.
        executar(
            QStringLiteral("INSERT INTO ITENSPV VALUES (1, 4, '1004', 'F4', 'P1', 'A');\n"
                           "INSERT INTO ITENSPVGRADE VALUES (1, 4, 40, 60);\n"
                           "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('1004', '02', DATEADD(1 DAY TO CURRENT_DATE))"));
        const TEstadoConhecido comPedido { { "01", { 1500, 0, 0 } }, { "02", { 0, 0, 85 } } };
        refrescarEConferir(sexta(9, 0), comPedido, { { "01", -40 }, { "02", 60 }, { "", 20 } },
            { { "01", nada }, { "02", nada }, { "", nada } });

        // A refresh that fails records nothing and leaves the movement as it was.
        executar(QStringLiteral("DELETE FROM PARAM WHERE PARAM_PA = 'TIPO_PEDIDO_AMOSTRA'"));
        m_agora = sexta(9, 30);
        QVERIFY(!atualizar());
        executar(QStringLiteral("INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM')"));
        conferir(
            comPedido, { { "01", -40 }, { "02", 60 }, { "", 20 } }, { { "01", nada }, { "02", nada }, { "", nada } });

        // The program restarted within the shift: the history, and so the change since the shift, is still there.
        m_programa.reset();
        refrescarEConferir(sexta(10, 0), comPedido, { { "01", -40 }, { "02", 60 }, { "", 20 } },
            { { "01", nada }, { "02", nada }, { "", nada } }, true);

        // The weekend, without refreshes: 1004 sewn, a new order of 100 pairs for cutting due today. Monday's
        // first refresh has nothing of its shift before it, and compares with Friday's 06:20.
        executar(QStringLiteral("INSERT INTO PRODUCAO_SETOR VALUES ('1004', 'F4', '02', CURRENT_DATE);\n"
                                "INSERT INTO ITENSPV VALUES (1, 5, '1005', 'F5', 'P1', 'A');\n"
                                "INSERT INTO ITENSPVGRADE VALUES (1, 5, 41, 100);\n"
                                "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('1005', '01', CURRENT_DATE)"));
        refrescarEConferir(segunda(6, 25), { { "01", { 1500, 100, 0 } }, { "02", { 0, 0, 25 } } },
            { { "01", nada }, { "02", nada }, { "", nada } }, { { "01", 100 }, { "02", 0 }, { "", 100 } });

        // 1005 cut. Since the shift: against 06:25. Friday has nothing within half an hour before 07:00: words.
        executar(QStringLiteral("INSERT INTO PRODUCAO_SETOR VALUES ('1005', 'F5', '01', CURRENT_DATE)"));
        refrescarEConferir(segunda(7, 0), { { "01", { 1500, 0, 0 } }, { "02", { 0, 0, 25 } } },
            { { "01", -100 }, { "02", 0 }, { "", -100 } }, { { "01", nada }, { "02", nada }, { "", nada } });

        // Midnight within a night shift (22:00): today's rows turn overdue; the pairs in all do not change, and
        // that is no change at all, never worse.
        m_programa.reset();
        escreverConfiguracao("22:00");
        executar(QStringLiteral("INSERT INTO ITENSPV VALUES (1, 6, '1006', 'F6', 'P1', 'A');\n"
                                "INSERT INTO ITENSPVGRADE VALUES (1, 6, 42, 70);\n"
                                "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('1006', '01', CURRENT_DATE)"));
        refrescarEConferir(segunda(22, 10), { { "01", { 1500, 70, 0 } }, { "02", { 0, 0, 25 } } },
            { { "01", nada }, { "02", nada }, { "", nada } }, { { "01", nada }, { "02", nada }, { "", nada } }, true);
        executar(QStringLiteral("UPDATE PRODUCAO_SETOR_PREV SET DTSAIDA_PS = DATEADD(-1 DAY TO DTSAIDA_PS)"));
        refrescarEConferir(QDateTime(QDate(2026, 3, 10), QTime(0, 20), QTimeZone::utc()),
            { { "01", { 1570, 0, 0 } }, { "02", { 0, 0, 25 } } }, { { "01", 0 }, { "02", 0 }, { "", 0 } },
            { { "01", nada }, { "02", nada }, { "", nada } });
        const auto movimento = m_programa->painel->movimento();
        QVERIFY(movimento->meiaNoiteNoTurno());
        QCOMPARE(int(movimento->Setores.at(0).Turno.sentido()), int(TSentidoMovimento::Igual));
        m_programa.reset();
    }
};

QTEST_MAIN(tst_Movimento_Referencia)
#include "tst_Movimento_Referencia.moc"
