/*
 * Runs the engine over a connection that is kept from one run to the next. executar opens it when
 * m_reabrir asks, hands the filters to the engine and sends the result or the failure out as a
 * signal. A failure that cost the connection sets m_reabrir again, so recovery happens at the
 * start of the following run.
 */
#include "TTrabalhadorDistribuicao.h"

#include "TPontoCancelamento.h"
#include "TRelatorEntreThreads.h"
#include "TdmDistribuicaoPorSetorTercSolado.h"
#include "core/Registro.h"
#include "core/TErro.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TErroFb.h"

#include <QElapsedTimer>
#include <ibase.h>

TTrabalhadorDistribuicao::TTrabalhadorDistribuicao(TParametrosConexao parametros, QString pastaTrace,
    std::shared_ptr<const std::atomic_bool> cancelado, std::shared_ptr<TPontoCancelamento> cancelamento)
    : m_parametros(std::move(parametros))
    , m_pastaTrace(std::move(pastaTrace))
    , m_cancelado(std::move(cancelado))
    , m_cancelamento(std::move(cancelamento))
{
}

TTrabalhadorDistribuicao::~TTrabalhadorDistribuicao()
{
    fecharConexao();
}

void TTrabalhadorDistribuicao::definirLotes(int produtos, int programas)
{
    // Kept as well as passed on, because the engine may not exist yet and abrirConexao builds a
    // new one each time. If either size is zero or negative, the engine keeps the sizes it has.
    m_produtosPorLote = produtos;
    m_programasPorLote = programas;
    if (m_distribuicao && produtos > 0 && programas > 0)
        m_distribuicao->definirLotes(produtos, programas);
}

void TTrabalhadorDistribuicao::executar(const TFiltros& filtros)
{
    if (m_cancelado->load())
        return;
    try {
        // Taking the request clears it, so m_reabrir carries it from here, even if this opening
        // fails.
        if (m_cancelamento->tomarPedidoDeNovaConexao())
            m_reabrir = true;
        if (m_reabrir) {
            const bool reconexao = m_jaConectou;
            abrirConexao();
            m_jaConectou = true;
            if (reconexao)
                qCInfo(lcMotor) << "reconnected to the database";
        }
        QElapsedTimer duracao;
        duracao.start();
        TRelatorEntreThreads relator(*this, m_cancelado);
        auto resultado = std::make_shared<TResultadoDistribuicao>(m_distribuicao->GerarDados(filtros, relator));
        resultado->Comandos = m_distribuicao->comandosNaExecucao();
        qCDebug(lcMotor, "refresh: %lld ms, %d rows, %d statements, %zu sectors", duracao.elapsed(),
            m_distribuicao->linhasNaExecucao(), m_distribuicao->comandosNaExecucao(), resultado->setores.size());
        emit concluido(std::move(resultado));
    } catch (const TErroFb& erro) {
        // Known by the status codes, never by the text: the next run attaches anew. A run cancelled
        // by the watchdog is handled the same way (its attachment is still detached properly).
        TFalha falha = erro.falha();
        // The null test comes first because a failed opening leaves no m_conexao to ask.
        falha.conexaoPerdida
            = !m_conexao || m_conexao->perdida() || falha.conexaoPerdida || falha.contem(isc_cancelled);
        if (falha.conexaoPerdida)
            m_reabrir = true;
        emit falhou(falha);
    } catch (const TErro& erro) {
        TFalha falha = erro.falha();
        // An error such as a refused filter keeps a connection that is open.
        falha.conexaoPerdida = !m_conexao;
        if (falha.conexaoPerdida)
            m_reabrir = true;
        emit falhou(falha);
    } catch (const std::exception& erro) {
        emit falhou(TFalha { QString::fromLocal8Bit(erro.what()), false, {} });
    }
}

void TTrabalhadorDistribuicao::abrirConexao()
{
    fecharConexao();
    m_conexao = m_parametros.abrir();
    // The set learned from the first attachment is kept for later openings.
    if (m_parametros.conjunto.isEmpty())
        m_parametros.conjunto = m_conexao->conjuntoAnexo();
    qCInfo(lcMotor).noquote() << QStringLiteral("database engine: %1").arg(m_conexao->servidor().descricao());
    m_cancelamento->definir(m_conexao->cancelamento());
    m_distribuicao = std::make_unique<TdmDistribuicaoPorSetorTercSolado>(*m_conexao, m_pastaTrace);
    if (m_produtosPorLote > 0 && m_programasPorLote > 0)
        m_distribuicao->definirLotes(m_produtosPorLote, m_programasPorLote);
    // Last on purpose: if a step above throws, the flag stays true and the next run starts over.
    m_reabrir = false;
}

void TTrabalhadorDistribuicao::fecharConexao()
{
    // The engine goes first because it was built on a reference to the connection; the cancel
    // handle is withdrawn before the connection is released.
    m_distribuicao.reset();
    m_cancelamento->definir(nullptr);
    m_conexao.reset();
}
