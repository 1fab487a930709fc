#pragma once

#include "TFiltros.h"
#include "TParametrosConexao.h"
#include "TResultadoDistribuicao.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <memory>

class TdmDistribuicaoPorSetorTercSolado;

/// The engine's side of TExecutorDistribuicao: lives on the worker thread, and so do its
/// connection and its engine, which it creates and destroys there. Its signals are the only way
/// out; they reach the window queued.
class TTrabalhadorDistribuicao : public QObject
{
    Q_OBJECT
public:
    TTrabalhadorDistribuicao(TParametrosConexao parametros, QString pastaTrace, QString nomeConexao,
        std::shared_ptr<const std::atomic_bool> cancelado);
    ~TTrabalhadorDistribuicao() override;

    /// One run, on the worker thread. Ends with exactly one of concluido or falhou.
    void executar(const TFiltros& filtros);

signals:
    void mensagem(const QString& texto);
    void contagemIniciada(int total);
    void percentual(int valor);
    void concluido(std::shared_ptr<TResultadoDistribuicao> resultado);
    void falhou(const QString& erro);

private:
    void abrirConexao();
    void fecharConexao();

    TParametrosConexao m_parametros;
    QString m_pastaTrace;
    QString m_nomeConexao;
    std::shared_ptr<const std::atomic_bool> m_cancelado;
    QSqlDatabase m_conexao;
    std::unique_ptr<TdmDistribuicaoPorSetorTercSolado> m_distribuicao;
    /// The connection is opened at the first run, and again after a run that lost it.
    bool m_reabrir = true;
    /// A connection opened again after this is a reconnection (logged as such).
    bool m_jaConectou = false;
};
