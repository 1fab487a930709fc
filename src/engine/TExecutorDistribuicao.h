#pragma once

#include "TFiltros.h"
#include "TParametrosConexao.h"
#include "TResultadoDistribuicao.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>

class TTrabalhadorDistribuicao;

/// Runs the pending-production engine on a worker thread, so the window keeps painting and
/// turning pages while the server works.
///
/// Ownership rule: this object (window thread) owns the thread and nothing else. The worker, its
/// database connection and the engine are created, used and destroyed on the worker thread only;
/// the window never touches them. Filter records go in by value, results come out by value through
/// queued signals, and the window then owns what it received. When the executor goes away during
/// a run, the run is told to stop and the thread is left to finish and clean up after itself: the
/// engine is never freed under a run, and the window never waits more than a few seconds.
class TExecutorDistribuicao : public QObject
{
    Q_OBJECT
public:
    TExecutorDistribuicao(TParametrosConexao conexao, QString pastaTrace, QObject* parent = nullptr);
    ~TExecutorDistribuicao() override;

    /// Starts a run (window thread). The caller validated the filters already. Ignored while a run
    /// is under way: one run at a time.
    void iniciar(const TFiltros& filtros);
    bool emExecucao() const { return m_emExecucao; }

    /// The longest the destructor waits for a run to stop.
    static constexpr int esperaMaximaMs = 3500;

signals:
    void mensagem(const QString& texto);
    void contagemIniciada(int total);
    /// Only when the percentage changes.
    void percentual(int valor);
    /// The last signal of a good run. The result is the receivers' to read; one of them may take it
    /// (move from it), so that a large result reaches the window without a copy.
    void concluido(TResultadoDistribuicao& resultado);
    /// The last signal of a failed run, with the database's own text.
    void falhou(const QString& erro);

private:
    std::unique_ptr<QThread> m_thread; ///< Let go of (it deletes itself) when it outlives the executor.
    TTrabalhadorDistribuicao* m_trabalhador = nullptr; ///< Lives on m_thread, deleted there by deleteLater.
    std::shared_ptr<std::atomic_bool> m_cancelado = std::make_shared<std::atomic_bool>(false);
    bool m_emExecucao = false;
};

// For receivers that connect with Qt::QueuedConnection themselves.
Q_DECLARE_METATYPE(TResultadoDistribuicao)
