#include "ComparaResultado.h"
#include "DadosDeTeste.h"
#include "TBancoDeTeste.h"
#include "TRelatorGravador.h"
#include "engine/TExecutorDistribuicao.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TConexaoFb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {
TParametrosConexao parametros(const QString& arquivo)
{
    TParametrosConexao p;
    p.banco = arquivo;
    return p;
}

int conexoesDoExecutor()
{
    return TConexaoFb::abertas();
}

/// Writes down what the executor delivers, in order, and on which thread.
class TEscuta : public QObject
{
public:
    explicit TEscuta(TExecutorDistribuicao& e)
    {
        connect(&e, &TExecutorDistribuicao::mensagem, this,
            [this](const QString& t) { anotar(QStringLiteral("mensagem:") + t); });
        connect(&e, &TExecutorDistribuicao::contagemIniciada, this,
            [this](int n) { anotar(QStringLiteral("contagem:%1").arg(n)); });
        connect(&e, &TExecutorDistribuicao::percentual, this, [this](int v) {
            percentuais << v;
            anotar(QStringLiteral("percentual"));
        });
        connect(&e, &TExecutorDistribuicao::concluido, this, [this](const TResultadoDistribuicao& r) {
            resultado = r;
            anotar(QStringLiteral("concluido"));
            ++fins;
        });
        connect(&e, &TExecutorDistribuicao::falhou, this, [this](const TFalha& falha) {
            erro = falha.texto;
            anotar(QStringLiteral("falhou"));
            ++fins;
        });
    }
    void anotar(const QString& evento)
    {
        if (QThread::currentThread() != qApp->thread())
            foraDaThreadPrincipal = true;
        // Consecutive percentages fold into one entry, to compare the order of the rest.
        if (!(evento == QLatin1String("percentual") && !eventos.isEmpty() && eventos.last() == evento))
            eventos << evento;
    }

    QStringList eventos;
    QList<int> percentuais;
    TResultadoDistribuicao resultado;
    QString erro;
    int fins = 0;
    bool foraDaThreadPrincipal = false;
};

QString muitasLinhas(int quantas)
{
    // One program and one product per row: the distribution asks the server twice per row.
    return DadosDeTeste::fabricaPequena()
        + QStringLiteral(R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
    WHILE (I < %1) DO
    BEGIN
        INSERT INTO ITENSPV VALUES (100, :I + 10, 'Q' || :I, 'F', 'X' || :I, 'A');
        INSERT INTO ITENSPVGRADE VALUES (100, :I + 10, 34, 1);
        INSERT INTO PRODUCAO_SETOR_PREV VALUES ('Q' || :I, '01', '2026-12-14');
        INSERT INTO PRODUTO_MPRIMA VALUES ('X' || :I, 'S1', 1);
        I = I + 1;
    END
END^
SET TERM ; ^
)")
              .arg(quantas);
}
} // namespace

/// The engine on its worker thread: what the window receives, in which order, and a safe end.
class tst_ExecutorDistribuicao : public QObject
{
    Q_OBJECT

private slots:
    void sinaisEmOrdem();
    void umaExecucaoPorVez();
    void falhaComTextoDoBancoEDepoisExecucaoBoa();
    void conexaoReabertaDepoisDeFalhar();
    void destruirDuranteExecucao();
    void vigiaEsperaOPrimeiroBomEDobraACadaCancelamento();

private:
    QTemporaryDir m_trace;
};

void tst_ExecutorDistribuicao::sinaisEmOrdem()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    TExecutorDistribuicao executor(parametros(banco.arquivo()), m_trace.path());
    TEscuta escuta(executor);
    TBancoDeTeste::carregarCliente();

    QVERIFY(!executor.emExecucao());
    executor.iniciar(DadosDeTeste::filtros());
    QVERIFY(executor.emExecucao());
    QTRY_COMPARE_WITH_TIMEOUT(escuta.fins, 1, 60000);
    QVERIFY(!executor.emExecucao());

    QCOMPARE(escuta.eventos,
        QStringList({ QStringLiteral("mensagem:Consultando dados..."), QStringLiteral("contagem:5"),
            QStringLiteral("mensagem:Organizando as Informações..."), QStringLiteral("percentual"),
            QStringLiteral("concluido") }));
    QCOMPARE(escuta.percentuais, QList<int>({ 20, 40, 60, 80, 100 }));
    QVERIFY(!escuta.foraDaThreadPrincipal);

    // The same result as the engine gives on this thread.
    auto db = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    QCOMPARE(linhasDoResultado(escuta.resultado), linhasDoResultado(dm.GerarDados(DadosDeTeste::filtros(), relator)));
    QVERIFY(!escuta.resultado.DataServidor.vazia());
}

void tst_ExecutorDistribuicao::umaExecucaoPorVez()
{
    TBancoDeTeste banco(muitasLinhas(1000));
    TBancoDeTeste::carregarCliente();
    TExecutorDistribuicao executor(parametros(banco.arquivo()), m_trace.path());
    TEscuta escuta(executor);
    executor.iniciar(DadosDeTeste::filtros());
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(escuta.fins, 1, 120000);
    QCOMPARE(escuta.eventos.count(QStringLiteral("concluido")), 1);
    // A percentage only when it changes: at most 0..100 of them, rising.
    QVERIFY(escuta.percentuais.size() <= 101);
    QVERIFY(std::is_sorted(escuta.percentuais.begin(), escuta.percentuais.end()));
    QCOMPARE(escuta.percentuais.last(), 100);
    QCOMPARE(escuta.resultado.setores[0].TOTAL_PEND, TPares(1015));

    // Once done, the next run is taken.
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(escuta.fins, 2, 120000);
    QCOMPARE(escuta.eventos.count(QStringLiteral("concluido")), 2);
}

void tst_ExecutorDistribuicao::falhaComTextoDoBancoEDepoisExecucaoBoa()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena() + DadosDeTeste::consumoQueFalha()
        + QStringLiteral("INSERT INTO FALHAR VALUES (1);\n"));
    TBancoDeTeste::carregarCliente();
    TExecutorDistribuicao executor(parametros(banco.arquivo()), m_trace.path());
    TEscuta escuta(executor);
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(escuta.fins, 1, 60000);
    QCOMPARE(escuta.eventos.last(), QStringLiteral("falhou"));
    QVERIFY2(escuta.erro.contains(QLatin1String("Consumo indisponivel")), qPrintable(escuta.erro));

    // Repaired on the server (another connection of this process: embedded files are not shared).
    {
        auto escrita = banco.abrir();
        TBancoDeTeste::executar(*escrita, QStringLiteral("DELETE FROM FALHAR"));
    }
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(escuta.fins, 2, 60000);
    QCOMPARE(escuta.eventos.last(), QStringLiteral("concluido"));
    QCOMPARE(escuta.resultado.setores.size(), 2u);
}

void tst_ExecutorDistribuicao::conexaoReabertaDepoisDeFalhar()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena());
    TBancoDeTeste::carregarCliente();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ainda-nao.fdb"));
    TExecutorDistribuicao executor(parametros(arquivo), m_trace.path());
    TEscuta escuta(executor);
    // The database is not there yet: the connection cannot open, the run fails with the driver's text.
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(escuta.fins, 1, 60000);
    QCOMPARE(escuta.eventos, QStringList { QStringLiteral("falhou") });
    QVERIFY(!escuta.erro.isEmpty());

    // Now it is: the next run opens the connection again and succeeds.
    QVERIFY(QFile::copy(banco.arquivo(), arquivo));
    executor.iniciar(DadosDeTeste::filtros());
    QTRY_COMPARE_WITH_TIMEOUT(escuta.fins, 2, 60000);
    QCOMPARE(escuta.eventos.last(), QStringLiteral("concluido"));
    QCOMPARE(escuta.resultado.setores.size(), 2u);
}

void tst_ExecutorDistribuicao::destruirDuranteExecucao()
{
    // The sole lookup keeps the server busy for many seconds: the run is inside a statement.
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena() + QStringLiteral(R"(
SET TERM ^ ;
ALTER PROCEDURE CONSUMO_MPRIMA_WHERE (CONDICAO VARCHAR(4000), AGRUPAR CHAR(1))
RETURNS (PMPRIMA VARCHAR(10), PCONSUMO NUMERIC(15, 4))
AS
DECLARE VARIABLE I INTEGER = 0;
BEGIN
    WHILE (I < 200000000) DO I = I + 1;
    SUSPEND;
END^
SET TERM ; ^
)"));
    TBancoDeTeste::carregarCliente();
    const int antes = conexoesDoExecutor();
    auto executor = std::make_unique<TExecutorDistribuicao>(parametros(banco.arquivo()), m_trace.path());
    TEscuta escuta(*executor);
    executor->iniciar(DadosDeTeste::filtros());
    QTRY_VERIFY_WITH_TIMEOUT(escuta.eventos.contains(QStringLiteral("mensagem:Consultando dados...")), 60000);
    QTest::qWait(500);
    QVERIFY(executor->emExecucao());
    QElapsedTimer relogio;
    relogio.start();
    // The statement is cancelled on the server: the worker is free long before the close bound.
    executor.reset();
    qInfo("executor gone after %lld ms", relogio.elapsed());
    QVERIFY2(relogio.elapsed() < 4000, qPrintable(QString::number(relogio.elapsed())));
    // Nothing arrives after the executor is gone, and the worker closes its connection on its thread.
    QTRY_COMPARE_WITH_TIMEOUT(conexoesDoExecutor(), antes, 30000);
    QCOMPARE(escuta.fins, 0);
}

namespace {
std::atomic_int s_reconexoes = 0;
QtMessageHandler s_anterior = nullptr;

void contarReconexoes(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (texto == QLatin1String("reconnected to the database"))
        ++s_reconexoes;
    s_anterior(tipo, contexto, texto);
}
} // namespace

void tst_ExecutorDistribuicao::vigiaEsperaOPrimeiroBomEDobraACadaCancelamento()
{
    TBancoDeTeste banco(DadosDeTeste::fabricaPequena() + DadosDeTeste::consumoLento());
    TBancoDeTeste::carregarCliente();
    auto escrita = banco.abrir();
    const auto lento = [&](bool sim) {
        TBancoDeTeste::executar(*escrita, QStringLiteral("DELETE FROM LENTO"));
        if (sim)
            TBancoDeTeste::executar(*escrita, QStringLiteral("INSERT INTO LENTO VALUES (2000000000)"));
    };
    s_reconexoes = 0;
    s_anterior = qInstallMessageHandler(contarReconexoes);
    const auto restaurar = qScopeGuard([] { qInstallMessageHandler(s_anterior); });

    constexpr int piso = 1500;
    constexpr int teto = 6000;
    TExecutorDistribuicao executor(parametros(banco.arquivo()), m_trace.path());
    executor.definirVigia(piso, 500, teto);
    TEscuta escuta(executor);
    bool perdida = false;
    connect(&executor, &TExecutorDistribuicao::falhou, this, [&](const TFalha& f) { perdida = f.conexaoPerdida; });
    // One run; how long it took, and whether it was cancelled by the watchdog.
    const auto rodar = [&] {
        const int antes = escuta.fins;
        QElapsedTimer relogio;
        relogio.start();
        executor.iniciar(DadosDeTeste::filtros());
        [&] { QTRY_COMPARE_WITH_TIMEOUT(escuta.fins, antes + 1, 60000); }();
        return relogio.elapsed();
    };
    const auto cancelada = [&] {
        return escuta.eventos.last() == QLatin1String("falhou")
            && escuta.erro.startsWith(QStringLiteral("A atualização passou de")) && perdida;
    };

    // Before a good run: the ceiling, not the floor, however slow the statement.
    QCOMPARE(executor.limiteVigiaMs(), qint64(teto));
    lento(true);
    qint64 ms = rodar();
    QVERIFY2(cancelada(), qPrintable(escuta.erro));
    QVERIFY2(ms >= teto - 100 && ms < teto + 4000, qPrintable(QString::number(ms)));
    QCOMPARE(executor.limiteVigiaMs(), qint64(teto));

    // A good run sets the limit from its time; then every cancel in a row doubles the next one, up to
    // the ceiling, and every run after a cancel attaches anew.
    lento(false);
    rodar();
    QCOMPARE(escuta.eventos.last(), QStringLiteral("concluido"));
    QCOMPARE(s_reconexoes.load(), 1);
    qint64 limite = executor.limiteVigiaMs();
    QVERIFY2(limite >= piso && limite < teto / 2, qPrintable(QString::number(limite)));
    lento(true);
    for (int vez = 1; vez <= 3; ++vez) {
        ms = rodar();
        QVERIFY2(cancelada(), qPrintable(escuta.erro));
        QVERIFY2(ms >= limite - 100 && ms < limite + 4000, qPrintable(QStringLiteral("%1 of %2").arg(ms).arg(limite)));
        QCOMPARE(s_reconexoes.load(), vez);
        const qint64 seguinte = executor.limiteVigiaMs();
        QCOMPARE(seguinte, std::min<qint64>(2 * limite, teto));
        limite = seguinte;
    }
    QCOMPARE(limite, qint64(teto));
    lento(false);
    rodar();
    QCOMPARE(escuta.eventos.last(), QStringLiteral("concluido"));
    QCOMPARE(s_reconexoes.load(), 4);
    QVERIFY(executor.limiteVigiaMs() < teto / 2);
}

QTEST_GUILESS_MAIN(tst_ExecutorDistribuicao)
#include "tst_ExecutorDistribuicao.moc"
