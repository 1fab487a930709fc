#pragma once

#include "TConsultaSql.h"
#include "TFiltros.h"
#include "TLinhasPendencia.h"
#include "TResultadoDistribuicao.h"
#include "core/TRelatorProgresso.h"
#include "firebird/TCodificacaoFb.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class TComandoFb;
class TConexaoFb;
class TTransacaoFb;

/// The pending-production engine: from a filter record, the pairs still pending per sector,
/// date, program and sole, read from the factory's database.
///
/// Threading: a plain object that lives on ONE thread, the thread that uses `conexao`. The window
/// runs it on a worker thread through TExecutorDistribuicao.
///
/// Transactions: a run reads inside one read-only SNAPSHOT transaction of its own, started at the
/// run's start and ended before the run returns, on every path: every statement of a run sees the
/// same committed state and no transaction outlives the run. Statements are prepared for the run
/// and freed before that transaction ends.
///
/// Statements: a handful per run whatever the data size. The server's date, the sample-order types,
/// the main statement, one block per chunk of products for the soles (each product's own lookup,
/// first row wins) and one statement for the program totals, asked by the run's window (TBuscasEmLote). The
/// statement texts are TComandosDistribuicao's, the trace TRastroConsulta's and the accumulation into
/// sectors TMontagemSetores'.
class TdmDistribuicaoPorSetorTercSolado
{
public:
    /// `conexao`: an attachment of the calling thread, which outlives this object; `pastaTrace`:
    /// the folder in which the trace folder "SQL" is created.
    TdmDistribuicaoPorSetorTercSolado(TConexaoFb& conexao, QString pastaTrace);
    virtual ~TdmDistribuicaoPorSetorTercSolado() = default;

    TdmDistribuicaoPorSetorTercSolado(const TdmDistribuicaoPorSetorTercSolado&) = delete;
    TdmDistribuicaoPorSetorTercSolado& operator=(const TdmDistribuicaoPorSetorTercSolado&) = delete;

    /// One run. Returns a new result; nothing the caller holds is touched, so a failed run leaves
    /// the previous result as it was. Always calls relator.Finalizar(), on every path.
    /// Throws TErro with the database's own text on failure (TErroFb with its status codes), and
    /// with the validation's message for a filter record that TValidacaoFiltros refuses.
    TResultadoDistribuicao GerarDados(const TFiltros& filtros, TRelatorProgresso& relator);

    /// The soles of `produtos` by the run's rules (first row's abbreviation, none or empty: "N/A",
    /// kept whole; one lookup per distinct product code), keyed by the whole product code; read in a
    /// read-only transaction of its own.
    std::map<QString, QString> SoladosDosProdutos(
        const QStringList& produtos, const QString& grupo, const QString& subGrupo);

    /// Statements sent to the server by the last run (or by the run under way).
    int comandosNaExecucao() const { return m_comandosNaExecucao; }
    /// Rows of the pending-production statement read by the last run.
    int linhasNaExecucao() const { return m_linhasNaExecucao; }
    /// Where the last run's time went, in milliseconds: what a benchmark weighs against the statement.
    struct TTempos
    {
        qint64 consulta = 0; ///< the main statement, prepared, executed and fetched
        qint64 solados = 0; ///< the soles' blocks
        qint64 totais = 0; ///< the program totals
        qint64 montagem = 0; ///< the rows summed into sectors
    };
    const TTempos& temposNaExecucao() const { return m_tempos; }
    /// The connection was lost in the last run: it is of no further use.
    bool conexaoPerdida() const;

    /// Products per sole block and programs per totals block, at most. A block takes its codes in
    /// TComandosDistribuicao::listasPorBloco lists of up to 32,765 bytes (the longest VARCHAR) in their
    /// set, so the lists cut it first: some 4,000 codes of 6 characters in UTF8. Tests set small chunks.
    void definirLotes(int produtos, int programas);
    static constexpr int produtosPorLotePadrao = 20000;
    static constexpr int programasPorLotePadrao = 20000;

    const TConsultaSql& sqlConsulta() const { return m_sqlConsulta; }

    /// The run's window of dates: `filtros`' own, or the business days around the server's date.
    static TFiltros JanelaDaExecucao(const TFiltros& filtros, TDataHora dataServidor);
    /// The sample-order types as PARAM holds them (empty: no row).
    static QString LerTiposAmostra(TConexaoFb& conexao, TTransacaoFb& transacao);
    /// The last moment the window's last day counts for (DATA_SAIDA_FINAL's value).
    static TDataHora FimDaJanela(const TFiltros& janela);
    /// The main statement for the run's window, with its parameters, in the form `janela` chooses.
    /// Throws TErro as TComandosDistribuicao::LinhasConsulta does.
    static TConsultaSql MontarConsulta(const TFiltros& janela, const QString& tiposAmostra);
    static TComandoFb PrepararConsulta(TConexaoFb& conexao, TTransacaoFb& transacao, const TConsultaSql& consulta);

protected:
    // The steps a run asks of the database for its rows' soles and program totals. Measurements and
    // the oracle's tests replace them with one statement per product and per program.

    /// Reads the rows of the prepared main statement.
    virtual TLinhasPendencia LerPendencias(TTransacaoFb& transacao, TComandoFb& comando);
    /// Before the accumulation: the soles of `produtos` and the totals of `programas` (each once, in the
    /// order first met), in chunks.
    virtual void BuscarSoladosETotais(
        TTransacaoFb& transacao, const TFiltros& filtros, const QStringList& produtos, const QStringList& programas);
    /// The sole of one product and the total of one program, as the accumulation asks for them.
    virtual QString Solado(TTransacaoFb& transacao, const TFiltros& filtros, const QString& produto);
    virtual TPares TotalProg(TTransacaoFb& transacao, const QString& programa);

    TConexaoFb& conexao() { return m_conexao; }

    // State of the run under way, emptied at its start and at its end: the soles by product and the
    // program totals that the accumulation asks for.
    std::map<QString, QString> m_solados;
    std::map<QString, TPares> m_totaisProg;

private:
    TLinhasPendencia ConsultarPendencias(TTransacaoFb& transacao, const TFiltros& filtros);
    /// Takes the rows: they are let go once they are in the sectors.
    std::vector<TSetor> OrganizarDados(
        TTransacaoFb& transacao, const TFiltros& filtros, TLinhasPendencia linhas, TRelatorProgresso& relator);
    void LimparExecucao();

    TConexaoFb& m_conexao;
    QString m_pastaTrace;
    TConsultaSql m_sqlConsulta { QStringLiteral("sqlConsulta") };
    int m_produtosPorLote = produtosPorLotePadrao;
    int m_programasPorLote = programasPorLotePadrao;

    /// The set ITENSPV.PROG_IT arrived in (read from the main statement): the totals block's list goes in it.
    TCodificacaoFb m_conjuntoProg;
    /// The set ITENSPV.PROD_IT arrived in: the sole block's lists go in it (none before a run's statement,
    /// when the database's set is taken).
    TCodificacaoFb m_conjuntoProd;
    /// The decimal places of the main statement's QTDE (-1: floating): the program totals are read at them.
    int m_casasQtde = 0;
    QStringList m_avisos;
    int m_comandosNaExecucao = 0;
    int m_linhasNaExecucao = 0;
    TTempos m_tempos;
};
