#pragma once

#include "TFiltros.h"
#include "TParametrosConexao.h"
#include "TResultadoDistribuicao.h"
#include "core/TFalha.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class TConexaoFb;
class TPontoCancelamento;
class TdmDistribuicaoPorSetorTercSolado;

/// The engine's side of TExecutorDistribuicao: lives on the worker thread, and so do its
/// attachment and its engine, which it creates and destroys there. Its signals are the only way
/// out; they reach the window queued.
class TTrabalhadorDistribuicao : public QObject
{
    Q_OBJECT
public:
    TTrabalhadorDistribuicao(TParametrosConexao parametros, QString pastaTrace,
        std::shared_ptr<const std::atomic_bool> cancelado, std::shared_ptr<TPontoCancelamento> cancelamento);
    ~TTrabalhadorDistribuicao() override;

    /// One run, on the worker thread. Ends with exactly one of concluido or falhou.
    void executar(const TFiltros& filtros);
    /// Chunk sizes of the engine's batched lookups (tests make them small).
    void definirLotes(int produtos, int programas);

signals:
    void mensagem(const QString& texto);
    void contagemIniciada(int total);
    void percentual(int valor);
    void concluido(std::shared_ptr<TResultadoDistribuicao> resultado);
    /// `falha.conexaoPerdida`: the attachment is gone (or was cancelled) and the next run attaches anew.
    void falhou(const TFalha& falha);

private:
    void abrirConexao();
    void fecharConexao();

    TParametrosConexao m_parametros;
    QString m_pastaTrace;
    std::shared_ptr<const std::atomic_bool> m_cancelado;
    std::shared_ptr<TPontoCancelamento> m_cancelamento;
    std::unique_ptr<TConexaoFb> m_conexao;
    std::unique_ptr<TdmDistribuicaoPorSetorTercSolado> m_distribuicao;
    int m_produtosPorLote = 0;
    int m_programasPorLote = 0;
    /// The connection is opened at the first run, and again after a run that lost it.
    bool m_reabrir = true;
    /// A connection opened again after this is a reconnection (logged as such).
    bool m_jaConectou = false;
};
