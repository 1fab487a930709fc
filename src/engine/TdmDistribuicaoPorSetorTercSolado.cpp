/*
 * Reads the pending production from the database and returns it as sorted sectors. GerarDados
 * leads the run inside one read transaction: server date, window, pending rows, soles and totals
 * in batches, then the assembly, which takes its soles and totals from the maps filled before it.
 * The order matters, since LerPendencias also records the character sets and decimal places that
 * the batched lookups use. SoladosDosProdutos runs the sole lookup without the pending statement.
 * The maps and warnings belong to one run and are emptied around it.
 */
#include "TdmDistribuicaoPorSetorTercSolado.h"

#include "DataServidor.h"
#include "LeituraCursor.h"
#include "RegrasSolado.h"
#include "TBuscasEmLote.h"
#include "TComandosDistribuicao.h"
#include "TMontagemSetores.h"
#include "TRastroConsulta.h"
#include "TValidacaoFiltros.h"
#include "core/TErro.h"
#include "core/TextoVisivel.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"
#include "settings/TParametros.h"

#include <QElapsedTimer>
#include <algorithm>

// Only a reference to the connection is kept, so the connection must outlive this object.
TdmDistribuicaoPorSetorTercSolado::TdmDistribuicaoPorSetorTercSolado(TConexaoFb& conexao, QString pastaTrace)
    : m_conexao(conexao)
    , m_pastaTrace(std::move(pastaTrace))
{
}

TResultadoDistribuicao TdmDistribuicaoPorSetorTercSolado::GerarDados(
    const TFiltros& filtros, TRelatorProgresso& relator)
{
    // The reporter is finished on every path, also when the run ends by an error.
    struct TFinalizador
    {
        TRelatorProgresso& relator;
        ~TFinalizador()
        {
            // Runs while the run's own error unwinds: a reporter failure must not replace it.
            try {
                relator.Finalizar();
            } catch (...) {
            }
        }
    } finalizador { relator };

    m_comandosNaExecucao = 0;
    m_linhasNaExecucao = 0;
    m_tempos = {};
    // Cleared here and on both ways out, so a sole or total of one run never answers for another.
    LimparExecucao();

    // The window validates before it asks for a run; a record that slips through is not sent.
    QString aviso;
    if (!TValidacaoFiltros::ValidarFiltros(filtros, [&aviso](const QString& m) { aviso = m; }))
        throw TErro(aviso);

    // Shown before the first exchange with the server, which may keep the run waiting.
    relator.ExibirMensagem(QStringLiteral("Consultando dados..."));
    // The connection's counter runs on across runs, so a run's share is a difference: 40 before
    // and 46 after make 6.
    const int comandosAntes = m_conexao.comandos();
    try {
        // Every read of the run goes through this transaction, so the soles and totals come from
        // the same snapshot as the rows.
        TTransacaoFb transacao = m_conexao.iniciarLeitura();
        const TDataHora dataServidor = LerCarimboServidor(m_conexao, transacao);
        const TFiltros janela = JanelaDaExecucao(filtros, dataServidor);
        QElapsedTimer relogio;
        relogio.start();
        // Must come before BuscarSoladosETotais, which needs the codes of these rows and the
        // column details noted while reading them.
        TLinhasPendencia linhas = ConsultarPendencias(transacao, janela);
        m_tempos.consulta = relogio.restart();
        m_linhasNaExecucao = static_cast<int>(linhas.size());
        // The code lists are copied out here, before the rows are moved into OrganizarDados.
        BuscarSoladosETotais(transacao, janela, QStringList(linhas.produtos().begin(), linhas.produtos().end()),
            QStringList(linhas.programas().begin(), linhas.programas().end()));

        TResultadoDistribuicao resultado;
        resultado.DataServidor = dataServidor;
        resultado.DataSaidaInicial = janela.DataSaidaInicial;
        resultado.DataSaidaFinal = janela.DataSaidaFinal;
        relogio.restart();
        resultado.setores = OrganizarDados(transacao, janela, std::move(linhas), relator);
        m_tempos.montagem = relogio.elapsed();
        // Copied before LimparExecucao empties the list.
        resultado.avisos = m_avisos;
        transacao.commit();
        m_comandosNaExecucao = m_conexao.comandos() - comandosAntes;
        LimparExecucao();
        return resultado;
    } catch (...) {
        // The transaction was rolled back (with the connection lost, only released) on the way out.
        m_comandosNaExecucao = m_conexao.comandos() - comandosAntes;
        // The row count and timings are left as they stand, so they can still be read after a
        // failure.
        LimparExecucao();
        throw;
    }
}

// Empties the lookups and warnings only; the character sets and decimal places stay until
// LerPendencias reads the next statement.
void TdmDistribuicaoPorSetorTercSolado::LimparExecucao()
{
    m_solados.clear();
    m_totaisProg.clear();
    m_avisos.clear();
}

bool TdmDistribuicaoPorSetorTercSolado::conexaoPerdida() const
{
    return m_conexao.perdida();
}

void TdmDistribuicaoPorSetorTercSolado::definirLotes(int produtos, int programas)
{
    // At least 1, so a chunk is never empty: 0 and -5 both become 1.
    m_produtosPorLote = std::max(produtos, 1);
    m_programasPorLote = std::max(programas, 1);
}

TFiltros TdmDistribuicaoPorSetorTercSolado::JanelaDaExecucao(const TFiltros& filtros, TDataHora dataServidor)
{
    TFiltros janela = filtros;
    // Both day counts are needed; with only one of them the dates of the filters stand.
    if (filtros.NumDiasAntes && filtros.NumDiasApos) {
        // Without the hour, runs at 08:00 and at 17:00 of one server day count from the same
        // point.
        const TDataHora dia = dataServidor.semHora();
        janela.DataSaidaInicial = TParametros::SomarDiasUteis(*filtros.NumDiasAntes, false, dia);
        janela.DataSaidaFinal = TParametros::SomarDiasUteis(*filtros.NumDiasApos, true, dia);
    }
    return janela;
}

std::map<QString, QString> TdmDistribuicaoPorSetorTercSolado::SoladosDosProdutos(
    const QStringList& produtos, const QString& grupo, const QString& subGrupo)
{
    TFiltros filtros;
    filtros.GrupoMPrima = grupo;
    filtros.SubGrupoMPrima = subGrupo;
    const int comandosAntes = m_conexao.comandos();
    LimparExecucao();
    TTransacaoFb transacao = m_conexao.iniciarLeitura();
    BuscarSoladosETotais(transacao, filtros, produtos, {});
    // The text returned is not used. The call makes a product without an entry fail with
    // std::out_of_range instead of being silently absent from the result.
    for (const QString& produto : produtos)
        Solado(transacao, filtros, produto);
    transacao.commit();
    m_comandosNaExecucao = m_conexao.comandos() - comandosAntes;
    // Moved out before LimparExecucao, which would otherwise empty the answer.
    std::map<QString, QString> solados = std::move(m_solados);
    LimparExecucao();
    return solados;
}

void TdmDistribuicaoPorSetorTercSolado::BuscarSoladosETotais(
    TTransacaoFb& transacao, const TFiltros& filtros, const QStringList& produtos, const QStringList& programas)
{
    TBuscasEmLote buscas(m_conexao, m_produtosPorLote, m_programasPorLote);
    // Without a run's statement (SoladosDosProdutos) the codes are taken to be in the database's set.
    const TCodificacaoFb conjunto = m_conjuntoProd.nome().isEmpty() ? m_conexao.codificacaoBanco() : m_conjuntoProd;
    QElapsedTimer relogio;
    relogio.start();
    m_solados = buscas.Solados(
        transacao, conjunto, filtros.GrupoMPrima, filtros.SubGrupoMPrima, TBuscasEmLote::PrimeiroDeCadaChave(produtos));
    m_tempos.solados = relogio.restart();
    // The run's programs all come from its window: asked by it, no list of them is sent.
    m_totaisProg = buscas.TotaisDaJanela(
        transacao, m_conjuntoProg, m_casasQtde, filtros.DataSaidaInicial, FimDaJanela(filtros), programas);
    m_tempos.totais = relogio.elapsed();
}

QString TdmDistribuicaoPorSetorTercSolado::Solado(TTransacaoFb&, const TFiltros&, const QString& produto)
{
    // Answered from the map that BuscarSoladosETotais filled, with no statement sent. A product
    // absent from it throws std::out_of_range and ends the run, rather than giving a detail with
    // an empty sole.
    return m_solados.at(produto);
}

TPares TdmDistribuicaoPorSetorTercSolado::TotalProg(TTransacaoFb&, const QString& programa)
{
    // Also from memory: a program without an entry throws instead of counting as zero.
    return m_totaisProg.at(programa);
}

QString TdmDistribuicaoPorSetorTercSolado::LerTiposAmostra(TConexaoFb& conexao, TTransacaoFb& transacao)
{
    TComandoFb comando = conexao.preparar(transacao,
        TConsultaSql(QStringLiteral("sqlParamAmostra"), TComandosDistribuicao::LinhasTiposAmostra()).texto());
    TCursorFb cursor = comando.abrir(transacao);
    // Only the first row counts; with no row the text is empty.
    if (cursor.proxima())
        return TextoDaColuna(cursor, 0);
    return {};
}

TComandoFb TdmDistribuicaoPorSetorTercSolado::PrepararConsulta(
    TConexaoFb& conexao, TTransacaoFb& transacao, const TConsultaSql& consulta)
{
    TComandoFb comando = conexao.prepararComNomes(transacao, consulta.texto());
    // Values are bound by name, so the names set in MontarConsulta must match those written in the
    // statement.
    for (const auto& [nome, valor] : consulta.parametros())
        comando.definir(nome, valor);
    return comando;
}

TConsultaSql TdmDistribuicaoPorSetorTercSolado::MontarConsulta(const TFiltros& janela, const QString& tiposAmostra)
{
    TConsultaSql consulta(QStringLiteral("sqlConsulta"), TComandosDistribuicao::LinhasConsulta(janela, tiposAmostra));
    consulta.definirParametro(QStringLiteral("DATA_SAIDA_INI"), janela.DataSaidaInicial);
    // BuscarSoladosETotais passes the same computed end, so the program totals cover the same span
    // as the rows.
    consulta.definirParametro(QStringLiteral("DATA_SAIDA_FINAL"), FimDaJanela(janela));
    return consulta;
}

// An end of 10 March 00:00 becomes 11 March 00:00 less one millisecond, that is 10 March
// 23:59:59.999. An end that already has an hour, such as 18:00, is kept as it is.
TDataHora TdmDistribuicaoPorSetorTercSolado::FimDaJanela(const TFiltros& janela)
{
    // A planned exit kept as a time stamp may carry the hour it is due: the window's last day counts
    // until its end, not only at midnight. A DATE column compares the same either way.
    return janela.DataSaidaFinal == janela.DataSaidaFinal.semHora()
        ? janela.DataSaidaFinal.somarDias(1).somarMilissegundos(-1)
        : janela.DataSaidaFinal;
}

TLinhasPendencia TdmDistribuicaoPorSetorTercSolado::ConsultarPendencias(
    TTransacaoFb& transacao, const TFiltros& filtros)
{
    // Read first because the sample types become part of the statement's text.
    const QString tipos = LerTiposAmostra(m_conexao, transacao);
    // Done before the statement is built, so a refused sector list is neither traced nor sent.
    if (!filtros.Setores.isEmpty())
        TValidacaoFiltros::RecusarTextoSemCodigo(
            m_conexao.codificacaoBanco(), filtros.Setores, QStringLiteral("SETORES"));
    m_sqlConsulta.limpar();
    m_sqlConsulta = MontarConsulta(filtros, tipos);
    try {
        // Written before the statement is prepared, so the trace is there to read even when the
        // server rejects the statement. Only TErro becomes a warning; another exception ends the
        // run.
        TRastroConsulta::Gravar(m_sqlConsulta, m_pastaTrace);
    } catch (const TErro& erro) {
        // The trace is for people reading along; a full disk must not stop the dashboard.
        m_avisos << erro.texto();
    }
    TComandoFb comando = PrepararConsulta(m_conexao, transacao, m_sqlConsulta);
    return LerPendencias(transacao, comando);
}

TLinhasPendencia TdmDistribuicaoPorSetorTercSolado::LerPendencias(TTransacaoFb& transacao, TComandoFb& comando)
{
    TLinhasPendencia linhas;
    TCursorFb cursor = comando.abrir(transacao);
    // The positions are looked up once by name, ahead of the loop, so the column order of the
    // statement does not matter.
    const int cPROG_IT = IndiceDaColuna(cursor, QStringLiteral("PROG_IT"));
    const int cPROD_IT = IndiceDaColuna(cursor, QStringLiteral("PROD_IT"));
    const int cDTSAIDA_PS = IndiceDaColuna(cursor, QStringLiteral("DTSAIDA_PS"));
    const int cQTDE = IndiceDaColuna(cursor, QStringLiteral("QTDE"));
    const int cSETOR = IndiceDaColuna(cursor, QStringLiteral("SETOR"));
    const int cDESC_SETOR = IndiceDaColuna(cursor, QStringLiteral("DESC_SETOR"));
    const int cDATA_BAIXA = IndiceDaColuna(cursor, QStringLiteral("DATA_BAIXA"));
    // Taken from the cursor even when it returns no rows, since BuscarSoladosETotais runs in that
    // case too.
    m_conjuntoProg = cursor.codificacao(cPROG_IT);
    m_conjuntoProd = cursor.codificacao(cPROD_IT);
    m_casasQtde = cursor.casasDecimais(cQTDE);
    while (cursor.proxima()) {
        // A fresh record for each row, so nothing carries over from the one before.
        TLinhaPendencia linha;
        linha.PROG_IT = TextoDaColuna(cursor, cPROG_IT);
        linha.PROD_IT = TextoDaColuna(cursor, cPROD_IT);
        linha.DTSAIDA_PS = cursor.dataHora(cDTSAIDA_PS);
        linha.QTDE = QuantidadeDaColuna(cursor, cQTDE);
        linha.SETOR = TextoDaColuna(cursor, cSETOR);
        linha.DESC_SETOR = TextoDaColuna(cursor, cDESC_SETOR);
        linha.DATA_BAIXA = cursor.dataHora(cDATA_BAIXA);
        linhas.Acrescentar(linha);
    }
    return linhas;
}

std::vector<TSetor> TdmDistribuicaoPorSetorTercSolado::OrganizarDados(
    TTransacaoFb& transacao, const TFiltros& filtros, TLinhasPendencia linhas, TRelatorProgresso& relator)
{
    // The two functions capture the arguments by reference and read the maps, so the maps must be
    // filled by now and the object must not outlive this call.
    TMontagemSetores montagem(
        !filtros.Setores.isEmpty(), [&](const QString& produto) { return Solado(transacao, filtros, produto); },
        [&](const QString& programa) { return TotalProg(transacao, programa); });
    // The size is taken before the rows are moved away. It matches the one Incrementar made per
    // row below, so 100 rows count up to 100.
    relator.IniciarContagem(static_cast<int>(linhas.size()));
    relator.ExibirMensagem(QStringLiteral("Organizando as Informações..."));
    // The rows go in whole: the accumulation lets them go before the sectors are handed out.
    montagem.Acumular(std::move(linhas));
    std::vector<TSetor> setores = montagem.SetoresComPendencia([&relator] { relator.Incrementar(); });
    // The texts as every face shows them, once the lookups by code are done: a bidirectional control in a
    // code would reverse it on screen ("\u202E21" reads 12).
    for (TSetor& setor : setores) {
        // Done after grouping and sorting, which went by the whole codes: two sectors that differ
        // only in a removed character stay separate, though they then read alike.
        setor.SETOR = SemCaracteresDeFormato(setor.SETOR);
        setor.DESC_SETOR = SemCaracteresDeFormato(setor.DESC_SETOR);
        for (TDetalhe& detalhe : setor.CDS_DETALHES) {
            detalhe.PROG = SemCaracteresDeFormato(detalhe.PROG);
            detalhe.SOLADO = SemCaracteresDeFormato(detalhe.SOLADO);
        }
        for (TSolado& solado : setor.CDS_SOLADOS)
            solado.DESCRICAO = SemCaracteresDeFormato(solado.DESCRICAO);
    }
    return setores;
}
