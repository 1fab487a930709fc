#include "TTrabalhadorDistribuicao.h"

#include "TRelatorEntreThreads.h"
#include "TdmDistribuicaoPorSetorTercSolado.h"
#include "log/Registro.h"
#include "settings/TErro.h"

#include <QElapsedTimer>

namespace {
// The client library's texts for a connection that is gone (native code -902).
bool conexaoPerdida(const QString& texto)
{
    for (const char* sinal : { "Error reading/writing data to the connection", "data from the connection",
             "data to the connection", "connection shutdown", "connection lost" })
        if (texto.contains(QLatin1String(sinal), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

TTrabalhadorDistribuicao::TTrabalhadorDistribuicao(TParametrosConexao parametros, QString pastaTrace,
    QString nomeConexao, std::shared_ptr<const std::atomic_bool> cancelado)
    : m_parametros(std::move(parametros))
    , m_pastaTrace(std::move(pastaTrace))
    , m_nomeConexao(std::move(nomeConexao))
    , m_cancelado(std::move(cancelado))
{
}

TTrabalhadorDistribuicao::~TTrabalhadorDistribuicao()
{
    fecharConexao();
}

void TTrabalhadorDistribuicao::executar(const TFiltros& filtros)
{
    if (m_cancelado->load())
        return;
    try {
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
        qCDebug(lcMotor, "refresh: %lld ms, %d rows, %d statements, %zu sectors", duracao.elapsed(),
            m_distribuicao->linhasNaExecucao(), m_distribuicao->comandosNaExecucao(), resultado->setores.size());
        emit concluido(std::move(resultado));
    } catch (const TErro& erro) {
        // A lost connection stays "open" for Qt; only its error tells. The next run starts afresh.
        if (!m_distribuicao || !m_conexao.isOpen() || m_distribuicao->ultimoCodigoNativo() == QLatin1String("-902")
            || conexaoPerdida(erro.texto()))
            m_reabrir = true;
        emit falhou(erro.texto());
    } catch (const std::exception& erro) {
        emit falhou(QString::fromLocal8Bit(erro.what()));
    }
}

void TTrabalhadorDistribuicao::abrirConexao()
{
    fecharConexao();
    m_conexao = m_parametros.abrir(m_nomeConexao);
    m_distribuicao = std::make_unique<TdmDistribuicaoPorSetorTercSolado>(m_conexao, m_pastaTrace);
    m_reabrir = false;
}

void TTrabalhadorDistribuicao::fecharConexao()
{
    m_distribuicao.reset();
    if (m_conexao.isValid())
        m_conexao.close();
    m_conexao = QSqlDatabase();
    if (QSqlDatabase::contains(m_nomeConexao))
        QSqlDatabase::removeDatabase(m_nomeConexao);
}
