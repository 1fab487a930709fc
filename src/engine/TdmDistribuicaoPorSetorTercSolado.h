#pragma once

#include "TConsultaSql.h"
#include "TFiltros.h"
#include "core/TRelatorProgresso.h"
#include "TResultadoDistribuicao.h"
#include "firebird/TCodificacaoFb.h"

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

class TComandoFb;
class TConexaoFb;
class TCursorFb;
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
/// first row wins) and one grouped statement per chunk of programs for the program totals.
class TdmDistribuicaoPorSetorTercSolado
{
public:
    /// `conexao`: an attachment of the calling thread, which outlives this object; `pastaTrace`:
    /// the folder in which the trace folder "SQL" is created.
    TdmDistribuicaoPorSetorTercSolado(TConexaoFb& conexao, QString pastaTrace);

    TdmDistribuicaoPorSetorTercSolado(const TdmDistribuicaoPorSetorTercSolado&) = delete;
    TdmDistribuicaoPorSetorTercSolado& operator=(const TdmDistribuicaoPorSetorTercSolado&) = delete;

    /// The checks in their order; the first that fails calls `avisar` once with its message.
    static bool ValidarFiltros(const TFiltros& filtros, const std::function<void(const QString&)>& avisar);
    static bool CampoPreenchido(
        const QString& valor, const QString& nomeCampo, const std::function<void(const QString&)>& avisar);

    /// One run. Returns a new result; nothing the caller holds is touched, so a failed run leaves
    /// the previous result as it was. Always calls relator.Finalizar(), on every path.
    /// Throws TErro with the database's own text on failure (TErroFb with its status codes), and
    /// with the validation's message for a filter record that ValidarFiltros refuses.
    TResultadoDistribuicao GerarDados(const TFiltros& filtros, TRelatorProgresso& relator);

    /// A comma (or space) list as SQL string literals: `01,02` -> `'01', '02'`.
    /// Empty items are left out (the sector list: `01,,02` -> `'01', '02'`).
    static QString ListaEntreAspas(const QString& lista);
    /// The same with the empty items kept (the sample-order types: `AM,` -> `'AM', ''`).
    static QString ListaEntreAspasComVazios(const QString& lista);
    /// The lines of the pending-production statement for `filtros`, with the sample-order types as
    /// read from PARAM. Throws TErro when there is no type: "IN ()" is a syntax error on the server.
    static QStringList LinhasConsulta(const TFiltros& filtros, const QString& tiposAmostra);
    /// The three lines of the sole lookup of one product.
    static QStringList LinhasSolado(const QString& produto, const QString& grupo, const QString& subGrupo);
    /// One block that runs the sole lookup of `quantidade` products given as parameters (NULL: no
    /// product) and returns each product's position and its first row's abbreviation. The parameters
    /// are of the type of the column the codes are compared with, PRODUTO_MPRIMA.PROD_FTP, so they go
    /// in its character set.
    static QString BlocoSolados(int quantidade, const QString& grupo, const QString& subGrupo);
    /// The program totals of the programs given as one parameter, each program ended by a line feed. The list is
    /// in `conjunto`, the set of ITENSPV.PROG_IT, as long as a VARCHAR of that set may be.
    static QString ComandoTotaisProg(const TCodificacaoFb& conjunto);
    /// Characters of program codes (with their line ends) that the list of a totals block holds.
    static int CaracteresDaLista(const TCodificacaoFb& conjunto);

    /// Writes <pastaTrace>/SQL/<name>.sql (Windows-1252, CR LF). A folder that cannot be created:
    /// nothing is written. A file that cannot be written: throws TErro (the run makes it a warning).
    static void GravarSqlConsulta(const TConsultaSql& consulta, const QString& pastaTrace);
    /// How the trace writes a date parameter: the system's short date, the time only when not midnight.
    static QString DataCurta(const TDataHora& data);

    /// The soles of `produtos` by the run's rules (first row's abbreviation, none or empty: "N/A",
    /// cut to 50; one lookup per first 8 characters, the first product of a key winning), keyed by
    /// those 8 characters; read in a read-only transaction of its own.
    std::map<QString, QString> SoladosDosProdutos(
        const QStringList& produtos, const QString& grupo, const QString& subGrupo);

    /// Statements sent to the server by the last run (or by the run under way).
    int comandosNaExecucao() const { return m_comandosNaExecucao; }
    /// Rows of the pending-production statement read by the last run.
    int linhasNaExecucao() const { return m_linhasNaExecucao; }
    /// The connection was lost in the last run: it is of no further use.
    bool conexaoPerdida() const;

    /// Products per sole block and programs per totals block, at most: Firebird takes 64 KB of
    /// statement text and 32,765 bytes in a VARCHAR (a totals block takes that many bytes of program
    /// codes in their set); a sole block is also cut to keep its parameters, counted in bytes of their
    /// set, within 64 KB. Tests set small chunks.
    void definirLotes(int produtos, int programas);
    static constexpr int produtosPorLotePadrao = 100;
    static constexpr int programasPorLotePadrao = 1500;

    /// For measurements and the oracle: one statement per product and per program, as the first
    /// design did. `original` adds the rest of the first design (the main statement executed a
    /// second time to count its rows, a program total asked for every new detail row).
    void definirUmPorUm(bool ativo, bool original = false)
    {
        m_umPorUm = ativo;
        m_modoOriginal = ativo && original;
    }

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

    static TFiltros JanelaDaExecucao(const TFiltros& filtros, TDataHora dataServidor);
    void RecusarTextoSemCodigo(const QString& valor, const QString& chave) const;
    std::vector<TLinhaPendencia> ConsultarPendencias(TTransacaoFb& transacao, const TFiltros& filtros);
    QString LerTiposAmostra(TTransacaoFb& transacao);
    TComandoFb PrepararConsulta(TTransacaoFb& transacao);
    std::vector<TLinhaPendencia> BuscarPendencias(TTransacaoFb& transacao, TComandoFb& comando);
    static std::vector<QString> PrimeiroDeCadaChave(const QStringList& produtos);
    void BuscarSolados(TTransacaoFb& transacao, const TFiltros& filtros, const std::vector<QString>& produtos);
    TComandoFb PrepararBlocoSolados(TTransacaoFb& transacao, const TFiltros& filtros, int& lote);
    void BuscarTotaisProg(TTransacaoFb& transacao, const std::vector<TLinhaPendencia>& linhas);
    QString SoladoUmPorUm(TTransacaoFb& transacao, const QString& produto, const TFiltros& filtros);
    double TotalProgUmPorUm(TTransacaoFb& transacao, const QString& programa);
    void OrganizarDados(TTransacaoFb& transacao, const TFiltros& filtros, const std::vector<TLinhaPendencia>& linhas,
        TRelatorProgresso& relator);
    void AcumularSetor(TTransacaoFb& transacao, const TFiltros& filtros, const TLinhaPendencia& linha);
    void AcumularDetalhe(
        TTransacaoFb& transacao, const TFiltros& filtros, const TLinhaPendencia& linha, TSetorEmMontagem& setor);
    static void IncluirSolado(TSetorEmMontagem& setor, const QString& descricao);
    void RemoverSetoresSemPendencia();
    TResultadoDistribuicao Resultado(TDataHora dataServidor, const TFiltros& filtros);
    void LimparExecucao();

    TConexaoFb& m_conexao;
    QString m_pastaTrace;
    TConsultaSql m_sqlConsulta { QStringLiteral("sqlConsulta") };
    TConsultaSql m_sqlParamAmostra;
    TConsultaSql m_sqlTotalProg;
    int m_produtosPorLote = produtosPorLotePadrao;
    int m_programasPorLote = programasPorLotePadrao;

    // State of the run under way, emptied at its start and at its end.
    std::map<QString, TSetorEmMontagem> m_cdsPrinc;
    std::map<QString, QString> m_cdsProdutoSolado;
    std::map<QString, double> m_totaisProg;
    /// The set ITENSPV.PROG_IT arrived in (read from the main statement): the totals block's list goes in it.
    TCodificacaoFb m_conjuntoProg;
    QStringList m_avisos;
    int m_comandosNaExecucao = 0;
    int m_linhasNaExecucao = 0;
    bool m_umPorUm = false;
    bool m_modoOriginal = false;
};
