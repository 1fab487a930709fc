#include "TExecutorDistribuicao.h"

#include "TTrabalhadorDistribuicao.h"

namespace {
std::atomic_int proximoExecutor { 0 };
}

TExecutorDistribuicao::TExecutorDistribuicao(TParametrosConexao conexao, QString pastaTrace, QObject* parent)
    : QObject(parent)
    , m_thread(std::make_unique<QThread>())
{
    qRegisterMetaType<std::shared_ptr<TResultadoDistribuicao>>();
    qRegisterMetaType<TResultadoDistribuicao>();
    const QString nomeConexao = QStringLiteral("varquelin_distribuicao_%1").arg(proximoExecutor++);
    m_thread->setObjectName(nomeConexao);
    m_trabalhador = new TTrabalhadorDistribuicao(std::move(conexao), std::move(pastaTrace), nomeConexao, m_cancelado);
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
            m_emExecucao = false;
            emit concluido(*resultado);
        });
    connect(m_trabalhador, &TTrabalhadorDistribuicao::falhou, this, [this](const QString& erro) {
        m_emExecucao = false;
        emit falhou(erro);
    });
    m_thread->start();
}

TExecutorDistribuicao::~TExecutorDistribuicao()
{
    m_cancelado->store(true);
    m_thread->quit();
    if (m_thread->wait(esperaMaximaMs))
        return;
    // A statement is still waiting on the server. The run ends when the server answers, then the
    // thread finishes, the worker closes its connection there, and the thread deletes itself.
    QThread* entregue = m_thread.release();
    Q_UNUSED(entregue)
}

void TExecutorDistribuicao::iniciar(const TFiltros& filtros)
{
    if (m_emExecucao)
        return;
    m_emExecucao = true;
    QMetaObject::invokeMethod(
        m_trabalhador, [trabalhador = m_trabalhador, filtros] { trabalhador->executar(filtros); },
        Qt::QueuedConnection);
}
