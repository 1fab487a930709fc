#pragma once

#include "TFiltros.h"
#include "TParametrosConexao.h"
#include "TResultadoDistribuicao.h"
#include "core/TFalha.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

class TPontoCancelamento;
class TTrabalhadorDistribuicao;

/// Runs the pending-production engine on a worker thread, so the window keeps painting and
/// turning pages while the server works.
///
/// Ownership rule: this object (window thread) owns the thread and nothing else. The worker, its
/// attachment and the engine are created, used and destroyed on the worker thread only; the window
/// never touches them. Filter records go in by value, results come out by value through queued
/// signals, and the window then owns what it received. When the executor goes away during a run,
/// the statement is cancelled on the server, the run is told to stop and the thread is left to
/// finish and clean up after itself: the engine is never freed under a run, and the window never
/// waits more than a few seconds.
///
/// Watchdog: a run that goes on past max(5 × the last good run, 2 minutes) is cancelled on the
/// server (fb_cancel_raise), and its network connection closed (fb_cancel_abort) when the server
/// does not answer within a few seconds; the run then fails as a lost connection, and the next run
/// attaches anew. Until a first good run the limit is the ceiling (30 minutes); each cancel in a row
/// doubles the next limit, up to the ceiling.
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

    /// Chunk sizes of the engine's batched lookups (tests make them small).
    void definirLotes(int produtos, int programas);
    /// The watchdog's floor, the wait between fb_cancel_raise and fb_cancel_abort, and its ceiling
    /// (tests shorten them).
    void definirVigia(int minimoMs, int esperaAbortarMs, int tetoMs = vigiaTetoMs);
    /// How long the watchdog lets the next run go on.
    qint64 limiteVigiaMs() const;

    /// The longest the destructor waits for a run to stop.
    static constexpr int esperaMaximaMs = 3500;
    static constexpr int vigiaMinimoMs = 120'000;
    static constexpr int vigiaTetoMs = 30 * 60'000;
    static constexpr int esperaAbortarMs = 5'000;

signals:
    void mensagem(const QString& texto);
    void contagemIniciada(int total);
    /// Only when the percentage changes.
    void percentual(int valor);
    /// The last signal of a good run. The result is the receivers' to read; one of them may take it
    /// (move from it), so that a large result reaches the window without a copy.
    void concluido(TResultadoDistribuicao& resultado);
    /// The last signal of a failed run: the database's own text, its codes, and whether the connection
    /// is gone.
    void falhou(const TFalha& falha);

private:
    void vigiaDisparou();
    void terminar();

    std::unique_ptr<QThread> m_thread; ///< Let go of (it deletes itself) when it outlives the executor.
    TTrabalhadorDistribuicao* m_trabalhador = nullptr; ///< Lives on m_thread, deleted there by deleteLater.
    std::shared_ptr<std::atomic_bool> m_cancelado = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<TPontoCancelamento> m_cancelamento;
    bool m_emExecucao = false;
    QTimer m_vigia;
    QTimer m_abortar;
    QElapsedTimer m_duracao;
    std::optional<qint64> m_ultimaBoaMs; ///< None before the first good run.
    int m_cancelamentosSeguidos = 0; ///< Watchdog cancels since the last good run.
    int m_vigiaMinimoMs = vigiaMinimoMs;
    int m_vigiaTetoMs = vigiaTetoMs;
    bool m_canceladoPeloVigia = false;
};

// For receivers that connect with Qt::QueuedConnection themselves.
Q_DECLARE_METATYPE(TResultadoDistribuicao)
