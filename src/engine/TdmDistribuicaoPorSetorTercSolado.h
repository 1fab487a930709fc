#pragma once

#include "TConsultaSql.h"
#include "TFiltros.h"
#include "TRelatorProgresso.h"
#include "TResultadoDistribuicao.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

/// The pending-production engine: from a filter record, the pairs still pending per sector,
/// date, program and sole, read from the factory's database.
///
/// Threading: a plain object that lives on ONE thread, the thread that opened `conexao`
/// (a Qt connection belongs to the thread that opened it). The window runs it on a worker thread
/// through TExecutorDistribuicao.
///
/// Transactions: a run reads inside one snapshot transaction of its own, started on the connection
/// at the run's start and ended (commit, or rollback on failure) before the run returns, so every
/// statement of a run sees the same committed state and no transaction outlives the run. Each
/// statement is prepared for the run and dropped before that transaction ends.
class TdmDistribuicaoPorSetorTercSolado
{
public:
    /// `conexao`: an open connection of the calling thread; `pastaTrace`: the folder in which the
    /// trace folder "SQL" is created.
    TdmDistribuicaoPorSetorTercSolado(QSqlDatabase conexao, QString pastaTrace);

    TdmDistribuicaoPorSetorTercSolado(const TdmDistribuicaoPorSetorTercSolado&) = delete;
    TdmDistribuicaoPorSetorTercSolado& operator=(const TdmDistribuicaoPorSetorTercSolado&) = delete;

    /// The checks in their order; the first that fails calls `avisar` once with its message.
    static bool ValidarFiltros(const TFiltros& filtros, const std::function<void(const QString&)>& avisar);
    static bool CampoPreenchido(
        const QString& valor, const QString& nomeCampo, const std::function<void(const QString&)>& avisar);

    /// One run. Returns a new result; nothing the caller holds is touched, so a failed run leaves
    /// the previous result as it was. Always calls relator.Finalizar(), on every path.
    /// Throws TErro with the database's own text on failure, and with the validation's message for
    /// a filter record that ValidarFiltros refuses (the caller validates first).
    TResultadoDistribuicao GerarDados(const TFiltros& filtros, TRelatorProgresso& relator);

    /// A comma (or space) list as SQL string literals: `01,02` -> `'01', '02'`.
    static QString ListaEntreAspas(const QString& lista);
    /// The lines of the pending-production statement for `filtros`, with the sample-order types as
    /// read from PARAM. Throws TErro when there is no type: "IN ()" is a syntax error on the server.
    static QStringList LinhasConsulta(const TFiltros& filtros, const QString& tiposAmostra);
    /// The three lines of the sole lookup of one product.
    static QStringList LinhasSolado(const QString& produto, const QString& grupo, const QString& subGrupo);

    /// Writes <pastaTrace>/SQL/<name>.sql (Windows-1252, CR LF). A folder that cannot be created:
    /// nothing is written. A file that cannot be written: throws TErro.
    static void GravarSqlConsulta(const TConsultaSql& consulta, const QString& pastaTrace);
    /// How the trace writes a date parameter: the system's short date, the time only when not midnight.
    static QString DataCurta(const TDataHora& data);

    /// The product's sole description from the run's cache, asking the server on a miss.
    QString SoladoDoProduto(const QString& produto, const QString& grupo, const QString& subGrupo);
    /// Pairs ordered for the whole program; a program asked before in the same run is answered
    /// from memory.
    double TotalDoProg(const QString& programa);

    /// Statements sent to the server by the last run (or by the run under way).
    int comandosNaExecucao() const { return m_comandosNaExecucao; }
    /// Rows of the pending-production statement read by the last run.
    int linhasNaExecucao() const { return m_linhasNaExecucao; }
    /// The native code of the last database error seen ("-902": the connection was lost).
    const QString& ultimoCodigoNativo() const { return m_ultimoCodigoNativo; }

    /// For measurements only: runs the way the first design did (the main statement executed a
    /// second time to count its rows, a program total asked for every new detail row).
    void definirModoOriginal(bool ativo) { m_modoOriginal = ativo; }

    const TConsultaSql& sqlConsulta() const { return m_sqlConsulta; }

private:
    /// One row of the pending-production statement, texts without their padding.
    struct TLinhaPendencia
    {
        QString PROG_IT;
        QString PROD_IT;
        QString SETOR;
        QString DESC_SETOR;
        TDataHora DTSAIDA_PS;
        TDataHora DATA_BAIXA;
        double QTDE = 0;
        qint64 QTDE_INTEIRA = 0;
    };
    /// A sector while it is built: keyed maps, handed out as sorted vectors at the end.
    struct TSetorEmMontagem
    {
        TSetor setor;
        std::map<std::tuple<qint64, QString, QString>, TDetalhe> detalhes;
        std::set<QString> solados;
    };

    TDataHora LerDataServidor();
    std::vector<TLinhaPendencia> ConsultarPendencias(const TFiltros& filtros);
    QString LerTiposAmostra();
    std::vector<TLinhaPendencia> BuscarPendencias();
    void OrganizarDados(
        const TFiltros& filtros, const std::vector<TLinhaPendencia>& linhas, TRelatorProgresso& relator);
    void AcumularSetor(const TFiltros& filtros, const TLinhaPendencia& linha);
    void AcumularDetalhe(const TFiltros& filtros, const TLinhaPendencia& linha, TSetorEmMontagem& setor);
    static void IncluirSolado(TSetorEmMontagem& setor, const QString& descricao);
    void RemoverSetoresSemPendencia();
    TResultadoDistribuicao Resultado(TDataHora dataServidor);

    QSqlQuery Executar(const TConsultaSql& consulta);
    [[noreturn]] void Falhar(const QSqlError& erro);

    QSqlDatabase m_conexao;
    QString m_pastaTrace;
    TConsultaSql m_sqlConsulta { QStringLiteral("sqlConsulta") };
    TConsultaSql m_sqlSolado { QStringLiteral("sqlSolado") };
    TConsultaSql m_sqlParamAmostra;
    TConsultaSql m_sqlTotalProg;
    TConsultaSql m_sqlDataServidor;

    // State of the run under way, emptied at its start.
    std::map<QString, TSetorEmMontagem> m_cdsPrinc;
    std::map<QString, QString> m_cdsProdutoSolado;
    std::map<QString, double> m_totaisProg;
    int m_comandosNaExecucao = 0;
    int m_linhasNaExecucao = 0;
    QString m_ultimoCodigoNativo;
    bool m_modoOriginal = false;
};
