#include "TCicloAtualizacao.h"

#include "core/Memoria.h"
#include "core/TErro.h"
#include "dashboard/TIdadePainel.h"
#include "dashboard/TInicioPainel.h"
#include "dashboard/TRegistroEstado.h"
#include "dashboard/TRelatorErros.h"
#include "dashboard/TSeguidorFonte.h"
#include "dashboard/TTemporizador.h"
#include "engine/TExecutorDistribuicao.h"
#include "engine/TValidacaoFiltros.h"
#include "settings/TParametros.h"

#include <algorithm>
#include <utility>

namespace {
/// A failed start-up is tried again after the refresh interval, or this when that is 0.
constexpr int segundosNovaTentativa = 30;
} // namespace

TCicloAtualizacao::TCicloAtualizacao(const TInicioPainel& inicio, TRelatorErros& erros, TRegistroEstado& registro,
    TIdadePainel& idade, Passos passos, QObject* parent)
    : QObject(parent)
    , m_inicio(inicio)
    , m_erros(erros)
    , m_registro(registro)
    , m_idade(idade)
    , m_passos(std::move(passos))
{
    m_preparacao.setMaxThreadCount(1);
    m_preparacao.setObjectName(QStringLiteral("varquelin_preparacao"));
    m_tmConsultaDados = new TTemporizador(this);
    m_tmConsultaDados->setInterval(10'000);
    connect(m_tmConsultaDados, &TTemporizador::timeout, this,
        [this] { m_erros.protegido([this] { AtualizarConsulta(); }); });
}

TCicloAtualizacao::~TCicloAtualizacao()
{
    m_tmConsultaDados->setEnabled(false);
    // A result being made ready is finished (it reads nothing of this object); one not started is dropped.
    m_preparacao.clear();
    m_preparacao.waitForDone();
    // The executor leaves a run in progress to end on its own; see TExecutorDistribuicao.
    m_distribuicao.reset();
    m_seguidor.reset();
}

void TCicloAtualizacao::criarExecutor(const TParametrosConexao& parametros, const QString& pastaTrace)
{
    m_seguidor.reset();
    m_leituraFonte.reset();
    m_distribuicao = std::make_unique<TExecutorDistribuicao>(parametros, pastaTrace);
    connect(m_distribuicao.get(), &TExecutorDistribuicao::concluido, this,
        [this](TResultadoDistribuicao& r) { m_erros.protegido([&] { aoConcluir(std::move(r)); }); });
    connect(m_distribuicao.get(), &TExecutorDistribuicao::falhou, this,
        [this](const TFalha& falha) { m_erros.protegido([&] { aoFalhar(falha); }); });
    connect(m_distribuicao.get(), &TExecutorDistribuicao::mensagem, this, &TCicloAtualizacao::progressoMensagem);
    connect(
        m_distribuicao.get(), &TExecutorDistribuicao::contagemIniciada, this, &TCicloAtualizacao::progressoContagem);
    connect(m_distribuicao.get(), &TExecutorDistribuicao::percentual, this, &TCicloAtualizacao::progressoPercentual);
}

void TCicloAtualizacao::criarSeguidor(const QUrl& fonte)
{
    m_distribuicao.reset();
    m_seguidor = std::make_unique<TSeguidorFonte>(fonte);
    connect(m_seguidor.get(), &TSeguidorFonte::concluido, this,
        [this](TResultadoDistribuicao& r, const TLeituraResultado& leitura) {
            m_erros.protegido([&] { aoLerFonte(std::move(r), leitura); });
        });
    connect(m_seguidor.get(), &TSeguidorFonte::inalterado, this,
        [this](const TLeituraResultado& leitura) { m_erros.protegido([&] { aoFonteInalterada(leitura); }); });
    connect(m_seguidor.get(), &TSeguidorFonte::falhou, this,
        [this](const TFalha& falha) { m_erros.protegido([&] { aoFalhar(falha); }); });
}

void TCicloAtualizacao::descartarExecutor()
{
    m_distribuicao.reset();
    // A read cut short by this says nothing to a cycle that no longer follows the source.
    if (m_seguidor)
        m_seguidor->disconnect(this);
    m_seguidor.reset();
}

qint64 TCicloAtualizacao::intervaloEspalhado(qint64 intervaloMs, QRandomGenerator& sorteio)
{
    if (intervaloMs <= 0)
        return intervaloMs;
    return intervaloMs + qint64(sorteio.bounded(quint64(intervaloMs / 10) + 1));
}

void TCicloAtualizacao::AtualizarConsulta()
{
    m_tmConsultaDados->setEnabled(false);
    if (!m_inicio.iniciado() && !m_passos.iniciar()) {
        const int segundos = m_inicio.configuracao().TEMPO_ATUALIZACAO_CONSULTA > 0
            ? m_inicio.configuracao().TEMPO_ATUALIZACAO_CONSULTA
            : segundosNovaTentativa;
        // Screens whose server was down since a power cut do not all attach again at the same moment.
        m_tmConsultaDados->setInterval(intervaloEspalhado(m_inicio.intervaloMs(segundos), m_sorteio));
        m_tmConsultaDados->setEnabled(true);
        return;
    }
    // Stopped (the window closing): a refresh that ended meanwhile may have armed the timer again.
    if (!m_seguidor && !m_distribuicao)
        return;
    const qint64 intervalo = m_inicio.intervaloMs(m_inicio.configuracao().TEMPO_ATUALIZACAO_CONSULTA);
    if (m_seguidor) {
        // One instance reads for many: its followers need no spreading.
        m_tmConsultaDados->setInterval(intervalo);
        lerFonte();
        return;
    }
    m_tmConsultaDados->setInterval(intervaloEspalhado(intervalo, m_sorteio));
    try {
        const TFiltros filtros = TFiltros::daConfiguracao(m_inicio.configuracao(), m_passos.dataReferencia());
        const bool valido = TValidacaoFiltros::ValidarFiltros(filtros, [this](const QString& aviso) {
            m_registro.refreshFalhou(aviso);
            m_erros.reportar(aviso, TRelatorErros::Tipo::Aviso);
        });
        if (!valido) {
            passoFinal(false);
            return;
        }
        m_emCurso = true;
        emit iniciado();
        m_duracaoExecucao.start();
        m_inicioExecucaoMs = m_idade.relogioMs();
        m_idade.dados().refreshIniciado(m_inicioExecucaoMs);
        m_distribuicao->iniciar(filtros);
    } catch (...) {
        encerrarProgresso();
        passoFinal(false);
        throw;
    }
}

void TCicloAtualizacao::lerFonte()
{
    m_emCurso = true;
    emit iniciado();
    m_duracaoExecucao.start();
    m_inicioExecucaoMs = m_idade.relogioMs();
    m_idade.dados().refreshIniciado(m_inicioExecucaoMs);
    // A transfer on the factory's network; the whole refresh interval at most, and never less than a minute.
    m_seguidor->buscar(int(std::min<qint64>(
        std::max(m_inicio.intervaloMs(60), m_tmConsultaDados->interval()), m_inicio.intervaloMs(600))));
}

void TCicloAtualizacao::fonteLida(const TLeituraResultado& leitura)
{
    const qint64 agora = m_idade.relogioMs();
    TLeituraFonte f;
    f.leitura = leitura;
    f.lidoMs = agora - leitura.idadeMs;
    f.inicioMs = f.lidoMs - std::max<qint64>(0, leitura.duracaoMs);
    m_leituraFonte = f;
}

void TCicloAtualizacao::aoLerFonte(TResultadoDistribuicao&& resultado, const TLeituraResultado& leitura)
{
    fonteLida(leitura);
    aoConcluir(std::move(resultado));
}

void TCicloAtualizacao::aoFonteInalterada(const TLeituraResultado& leitura)
{
    encerrarProgresso();
    fonteLida(leitura);
    m_duracaoUltimaMs = m_duracaoExecucao.elapsed();
    limparErros();
    passoFinal(true);
}

void TCicloAtualizacao::limparErros()
{
    // The trouble is over. The settings' warnings were shown once, when the file was read: a box that
    // still shows them stays until it is dismissed, and once dismissed they do not come back.
    if (m_inicio.configuracao().Avisos().isEmpty() || m_erros.textoAtual() != m_inicio.avisos())
        m_erros.limpar();
}

void TCicloAtualizacao::aoConcluir(TResultadoDistribuicao&& resultado)
{
    m_duracaoUltimaMs = m_duracaoExecucao.elapsed();
    entregar(std::move(resultado));
}

void TCicloAtualizacao::entregar(TResultadoDistribuicao&& resultado)
{
    encerrarProgresso();
    m_comandosUltima = resultado.Comandos;
    auto preparar = m_passos.preparar();
    // The task owns the result: nothing of it is shared with this thread until it comes back ready.
    auto tarefa = [this, preparar = std::move(preparar),
                      resultado = std::make_shared<TResultadoDistribuicao>(std::move(resultado))]() mutable {
        std::shared_ptr<const TInstantaneoPronto> pronto;
        QString falha;
        // The engine's rows were freed on its own thread: their pages go back before the pages are built here.
        DevolverMemoria();
        try {
            pronto = preparar(std::move(*resultado));
        } catch (const TErro& e) {
            falha = e.texto();
        } catch (const std::exception& e) {
            falha = QString::fromLocal8Bit(e.what());
        }
        resultado.reset();
        // Queued to this object's thread; the destructor waits for this task before the object goes.
        QMetaObject::invokeMethod(
            this, [this, pronto, falha] { m_erros.protegido([&] { aoPreparar(pronto, falha); }); },
            Qt::QueuedConnection);
    };
    m_preparacao.start(std::move(tarefa));
}

void TCicloAtualizacao::prepararAparte(std::function<std::shared_ptr<const TInstantaneoPronto>()> preparar,
    std::function<void(std::shared_ptr<const TInstantaneoPronto>)> usar)
{
    m_preparacao.start([this, preparar = std::move(preparar), usar = std::move(usar)]() mutable {
        std::shared_ptr<const TInstantaneoPronto> pronto;
        QString falha;
        try {
            pronto = preparar();
        } catch (const TErro& e) {
            falha = e.texto();
        } catch (const std::exception& e) {
            falha = QString::fromLocal8Bit(e.what());
        }
        // What it held (a snapshot's pages) goes here, not on the cycle's thread.
        preparar = nullptr;
        QMetaObject::invokeMethod(
            this,
            [this, pronto, falha, usar = std::move(usar)] {
                m_erros.protegido([&] {
                    if (pronto)
                        usar(pronto);
                    else
                        m_erros.reportar(falha);
                });
            },
            Qt::QueuedConnection);
    });
}

void TCicloAtualizacao::liberar(std::shared_ptr<const void> antigo)
{
    if (antigo)
        m_preparacao.start([antigo = std::move(antigo)]() mutable {
            antigo.reset();
            DevolverMemoria();
        });
}

void TCicloAtualizacao::aoPreparar(const std::shared_ptr<const TInstantaneoPronto>& pronto, const QString& falha)
{
    if (!pronto) {
        passoFinal(false);
        m_registro.refreshFalhou(falha);
        m_erros.reportar(falha);
        return;
    }
    int setores = 0;
    try {
        setores = m_passos.carregar(pronto);
    } catch (...) {
        passoFinal(false);
        throw;
    }
    m_registro.refreshConcluido(setores);
    limparErros();
    for (const QString& aviso : pronto->avisos)
        m_erros.reportar(aviso, TRelatorErros::Tipo::Aviso);
    passoFinal(true);
}

void TCicloAtualizacao::aoFalhar(const TFalha& falha)
{
    encerrarProgresso();
    if (m_seguidor) {
        // The source may only be starting (a power cut): the next try comes soon, not a whole interval later.
        const qint64 logo = m_inicio.intervaloMs(segundosNovaLeituraFonte);
        const qint64 intervalo = m_tmConsultaDados->interval();
        m_tmConsultaDados->setInterval(intervalo > 0 ? std::min(intervalo, logo) : logo);
    }
    passoFinal(false);
    m_registro.refreshFalhou(falha.texto);
    if (m_seguidor)
        m_erros.reportar(falha.texto);
    else
        m_erros.reportar(m_inicio.explicar(falha), TRelatorErros::Tipo::Erro, TInicioPainel::explicarEmPublico(falha));
}

void TCicloAtualizacao::encerrarProgresso()
{
    if (!std::exchange(m_emCurso, false))
        return;
    emit progressoEncerrado();
}

void TCicloAtualizacao::passoFinal(bool sucesso)
{
    m_tmConsultaDados->setEnabled(true);
    m_idade.dados().refreshTerminado(m_idade.relogioMs(), sucesso);
    // A source's numbers are as old as the source says, however fast they came.
    if (sucesso && m_seguidor && m_leituraFonte)
        m_idade.dados().lidoNaFonte(m_leituraFonte->lidoMs, m_leituraFonte->leitura.duracaoMs);
    m_passos.terminado();
    emit terminou(sucesso);
}
