#include "TExecutorDistribuicao.h"

#include "TPontoCancelamento.h"
#include "TTrabalhadorDistribuicao.h"

TExecutorDistribuicao::TExecutorDistribuicao(TParametrosConexao conexao, QString pastaTrace, QObject* parent)
    : QObject(parent)
    , m_thread(std::make_unique<QThread>())
    , m_cancelamento(std::make_shared<TPontoCancelamento>())
{
    qRegisterMetaType<std::shared_ptr<TResultadoDistribuicao>>();
    qRegisterMetaType<TResultadoDistribuicao>();
    qRegisterMetaType<TFalha>();
    m_thread->setObjectName(QStringLiteral("varquelin_distribuicao"));
    m_trabalhador
        = new TTrabalhadorDistribuicao(std::move(conexao), std::move(pastaTrace), m_cancelado, m_cancelamento);
    m_trabalhador->moveToThread(m_thread.get());
    // The worker dies on its own thread, after its last run.
    connect(m_thread.get(), &QThread::finished, m_trabalhador, &QObject::deleteLater);
    // Only takes effect when the executor let go of a thread that was still busy; otherwise the
    // destructor deletes the thread and the pending deletion goes with it.
    connect(m_thread.get(), &QThread::finished, m_thread.get(), &QObject::deleteLater);

    connect(m_trabalhador, &TTrabalhadorDistribuicao::mensagem, this, &TExecutorDistribuicao::mensagem);
    connect(m_trabalhador, &TTrabalhadorDistribuicao::contagemIniciada, this, &TExecutorDistribuicao::contagemIniciada);
    connect(m_trabalhador, &TTrabalhadorDistribuicao::percentual, this, &TExecutorDistribuicao::percentual);
    connect(m_trabalhador, &TTrabalhadorDistribuicao::concluido, this,
        [this](const std::shared_ptr<TResultadoDistribuicao>& resultado) {
            m_ultimaBoaMs = m_duracao.elapsed();
            m_cancelamentosSeguidos = 0;
            terminar();
            emit concluido(*resultado);
        });
    connect(m_trabalhador, &TTrabalhadorDistribuicao::falhou, this, [this](const TFalha& falha) {
        const bool peloVigia = m_canceladoPeloVigia;
        const qint64 ms = m_duracao.elapsed();
        terminar();
        if (!peloVigia) {
            emit falhou(falha);
            return;
        }
        ++m_cancelamentosSeguidos;
        // Whatever the server answered to the cancel, its attachment is not trusted again: the
        // worker attaches anew at the next run (see vigiaDisparou).
        TFalha cancelada = falha;
        cancelada.conexaoPerdida = true;
        cancelada.texto = QStringLiteral("A atualização passou de %1 s e foi cancelada no servidor.\n%2")
                              .arg((ms + 500) / 1000)
                              .arg(falha.texto);
        emit falhou(cancelada);
    });

    m_vigia.setSingleShot(true);
    // A coarse timer may fire 5 % early: the limit is a promise to a slow database.
    m_vigia.setTimerType(Qt::PreciseTimer);
    m_abortar.setSingleShot(true);
    m_abortar.setInterval(esperaAbortarMs);
    connect(&m_vigia, &QTimer::timeout, this, &TExecutorDistribuicao::vigiaDisparou);
    // The server did not hear the cancel: closing the connection frees the worker at once.
    connect(&m_abortar, &QTimer::timeout, this, [this] { m_cancelamento->abortar(); });
    m_thread->start();
}

TExecutorDistribuicao::~TExecutorDistribuicao()
{
    m_cancelado->store(true);
    // The statement under way stops on the server too; it would otherwise run on for nobody.
    m_cancelamento->interromper();
    m_thread->quit();
    if (m_thread->wait(esperaMaximaMs))
        return;
    // The server does not answer. The run ends when it does (or when the connection times out),
    // then the thread finishes, the worker lets its attachment go there, and the thread deletes
    // itself.
    m_cancelamento->abortar();
    QThread* entregue = m_thread.release();
    Q_UNUSED(entregue)
}

void TExecutorDistribuicao::iniciar(const TFiltros& filtros)
{
    if (m_emExecucao)
        return;
    m_emExecucao = true;
    m_canceladoPeloVigia = false;
    m_duracao.start();
    m_vigia.start(static_cast<int>(limiteVigiaMs()));
    QMetaObject::invokeMethod(
        m_trabalhador, [trabalhador = m_trabalhador, filtros] { trabalhador->executar(filtros); },
        Qt::QueuedConnection);
}

void TExecutorDistribuicao::definirLotes(int produtos, int programas)
{
    QMetaObject::invokeMethod(
        m_trabalhador,
        [trabalhador = m_trabalhador, produtos, programas] { trabalhador->definirLotes(produtos, programas); },
        Qt::QueuedConnection);
}

void TExecutorDistribuicao::definirVigia(int minimoMs, int esperaAbortar, int tetoMs)
{
    m_vigiaMinimoMs = minimoMs;
    m_vigiaTetoMs = tetoMs;
    m_abortar.setInterval(esperaAbortar);
}

qint64 TExecutorDistribuicao::limiteVigiaMs() const
{
    // Before a good run nothing says how long this database's statement takes: a big factory's first
    // refresh takes minutes, and cancelling it at the floor would cancel it for good.
    if (!m_ultimaBoaMs)
        return m_vigiaTetoMs;
    const qint64 base = std::max<qint64>(5 * *m_ultimaBoaMs, m_vigiaMinimoMs);
    // Each cancel in a row doubles the next limit, up to the ceiling: a statement grown slower is
    // shown at last instead of being cancelled at every interval.
    const qint64 teto = std::max<qint64>(base, m_vigiaTetoMs);
    qint64 limite = base;
    for (int i = 0; i < m_cancelamentosSeguidos && limite < teto; ++i)
        limite *= 2;
    return std::min<qint64>({ limite, teto, std::numeric_limits<int>::max() });
}

void TExecutorDistribuicao::vigiaDisparou()
{
    if (!m_emExecucao)
        return;
    m_canceladoPeloVigia = true;
    m_cancelamento->pedirNovaConexao();
    m_cancelamento->interromper();
    m_abortar.start();
}

void TExecutorDistribuicao::terminar()
{
    m_emExecucao = false;
    m_vigia.stop();
    m_abortar.stop();
}
