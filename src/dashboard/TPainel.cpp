#include "TPainel.h"

#include "core/TErro.h"
#include "dashboard/ExplicarFalha.h"
#include "dashboard/TTemporizador.h"
#include "engine/DataServidor.h"
#include "engine/TAberturaConexao.h"
#include "engine/TExecutorDistribuicao.h"
#include "engine/TValidacaoFiltros.h"
#include "firebird/TConexaoFb.h"
#include "settings/TListaSenhas.h"

#include <QLocale>
#include <algorithm>

namespace {
/// A failed start-up is tried again after the refresh interval, or this when that is 0.
constexpr int segundosNovaTentativa = 30;

} // namespace

TPainel::TPainel(TOpcoesPrograma opcoes, QString modo, QObject* parent)
    : QObject(parent)
    , m_opcoes(std::move(opcoes))
    , m_modo(std::move(modo))
    , m_configuracao(std::make_unique<TParametros>(m_opcoes.arquivoConfiguracao))
{
    m_relogio.start();
    m_idadeDados.iniciar(relogioMs());
    m_tmConsultaDados = new TTemporizador(this);
    m_tmConsultaDados->setInterval(10'000);
    connect(m_tmConsultaDados, &TTemporizador::timeout, this,
        [this] { m_erros.protegido([this] { AtualizarConsulta(); }); });
    m_tmTempo = new TTemporizador(this);
    m_tmTempo->setInterval(1);
    connect(m_tmTempo, &TTemporizador::timeout, this, &TPainel::tmTempoTimer);
    m_tmIdade = new TTemporizador(this);
    m_tmIdade->setInterval(qMax(1, m_opcoes.msPorSegundo * 15));
    connect(m_tmIdade, &TTemporizador::timeout, this, [this] { m_erros.protegido([this] { atualizarIdade(); }); });
    m_tmPausa = new TTemporizador(this);
    connect(m_tmPausa, &TTemporizador::timeout, this, [this] { m_erros.protegido([this] { acompanharPausa(); }); });
    m_pausa.definirDuracao(qint64(minutosPausa()) * 60 * m_opcoes.msPorSegundo);
}

TPainel::~TPainel()
{
    m_tmConsultaDados->setEnabled(false);
    m_tmTempo->setEnabled(false);
    // The executor leaves a run in progress to end on its own; see TExecutorDistribuicao.
    m_distribuicao.reset();
    m_sqlCon.reset();
}

bool TPainel::FormCreate()
{
    m_registro.inicio(m_modo, m_opcoes.arquivoConfiguracao);
    try {
        // The file as read when the dashboard was made serves the first start-up; a start-up tried again
        // reads it again, so that a corrected file is taken without a restart.
        if (!std::exchange(m_configuracaoNova, false))
            m_configuracao = std::make_unique<TParametros>(m_opcoes.arquivoConfiguracao);
        if (!m_configuracao->ErroDoArquivo().isEmpty())
            throw TErro(m_configuracao->ErroDoArquivo());
        m_registro.configuracao(*m_configuracao, TListaSenhas::arquivoPadrao(m_opcoes.pastaPrograma));
        ConectarBanco();
        m_distribuicao = std::make_unique<TExecutorDistribuicao>(*m_parametrosConexao, m_opcoes.pastaTrace);
        connect(m_distribuicao.get(), &TExecutorDistribuicao::concluido, this,
            [this](TResultadoDistribuicao& r) { m_erros.protegido([&] { aoConcluir(std::move(r)); }); });
        connect(m_distribuicao.get(), &TExecutorDistribuicao::falhou, this,
            [this](const TFalha& falha) { m_erros.protegido([&] { aoFalhar(falha); }); });
        connect(m_distribuicao.get(), &TExecutorDistribuicao::mensagem, this, &TPainel::progressoMensagem);
        connect(m_distribuicao.get(), &TExecutorDistribuicao::contagemIniciada, this, &TPainel::progressoContagem);
        connect(m_distribuicao.get(), &TExecutorDistribuicao::percentual, this, &TPainel::progressoPercentual);
        m_dataReferencia = LerCarimboServidor(*m_sqlCon).semHora();
        // From here on the engine reads on its own connection; an idle attachment would only hold a
        // place on the factory's server (and go stale when the server restarts).
        m_sqlCon.reset();
        definirPeriodo(
            TextoPeriodo(m_configuracao->DataInicial(m_dataReferencia), m_configuracao->DataFinal(m_dataReferencia)));
        // The summary opens every cycle of a rotation; with nothing rotating there is no cycle.
        m_cdsProducao.definirResumo(m_configuracao->RESUMO && m_configuracao->TEMPO_ATUALIZACAO > 0);
        m_pausa.definirDuracao(qint64(m_configuracao->MINUTOS_PAUSA) * 60 * m_opcoes.msPorSegundo);
        m_iniciado = true;
        m_registro.iniciado(m_textoPeriodo);
        if (!m_configuracao->Avisos().isEmpty())
            m_erros.reportar(avisosConfiguracao(), TRelatorErros::Tipo::Aviso);
        return true;
    } catch (const TErro& e) {
        descartarInicio();
        m_registro.inicioFalhou(e.texto());
        m_erros.reportar(explicarErroBanco(e.falha()));
        emit inicioFalhou();
    } catch (const std::exception& e) {
        descartarInicio();
        m_registro.inicioFalhou(QString::fromLocal8Bit(e.what()));
        m_erros.reportar(QString::fromLocal8Bit(e.what()));
        emit inicioFalhou();
    }
    return false;
}

void TPainel::descartarInicio()
{
    m_iniciado = false;
    m_distribuicao.reset();
    m_parametrosConexao.reset();
    m_dataReferencia = {};
    definirPeriodo(QString());
    m_sqlCon.reset();
}

void TPainel::ConectarBanco()
{
    m_sqlCon.reset();
    TAberturaConexao::TAberta aberta
        = TAberturaConexao(*m_configuracao, m_opcoes.pastaPrograma).abrir([this](const QString& arquivo) {
              m_registro.bibliotecaCliente(arquivo);
          });
    m_sqlCon = std::move(aberta.conexao);
    m_registro.motorBanco(m_sqlCon->servidor().descricao());
    m_registro.conjuntoAnexo(m_sqlCon->descricaoConjunto());
    m_parametrosConexao = std::move(aberta.parametros);
}

QString TPainel::explicarErroBanco(const TFalha& falha) const
{
    return ExplicarFalha(falha, m_configuracao->PATH, m_configuracao->arquivo());
}

QString TPainel::avisosConfiguracao() const
{
    return m_configuracao->Avisos().join(u'\n');
}

void TPainel::definirPeriodo(const QString& texto)
{
    m_textoPeriodo = texto;
    emit statusMudou();
}

QString TPainel::TextoPeriodo(TDataHora inicio, TDataHora fim)
{
    // The locale's date separator: the first character of its short date format that is not a letter.
    QString separador = QStringLiteral("/");
    const QString formato = QLocale().dateFormat(QLocale::ShortFormat);
    for (QChar c : formato) {
        if (!c.isLetter()) {
            separador = c;
            break;
        }
    }
    const QString dma = QStringLiteral("dd%1MM%1yyyy").arg(separador);
    return QStringLiteral("Periodo %1 até %2").arg(inicio.data().toString(dma), fim.data().toString(dma));
}

QString TPainel::MensagemSemPendencias(const QString& setores)
{
    const QString lista = setores.simplified();
    if (lista.isEmpty())
        return QStringLiteral("Nenhuma produção pendente no período.");
    return QStringLiteral("Nenhuma produção pendente no período para os setores %1.").arg(lista);
}

QString TPainel::textoAtualizacao() const
{
    if (!m_ultimaAtualizacao.isValid())
        return {};
    return QStringLiteral("Atualizado às %1").arg(QLocale().toString(m_ultimaAtualizacao.time(), QLocale::ShortFormat));
}

qint64 TPainel::intervaloMs(int segundos) const
{
    return std::clamp<qint64>(segundos, 0, TParametros::segundosMaximos) * m_opcoes.msPorSegundo;
}

void TPainel::comecar()
{
    // The first refresh runs from the event loop right away.
    m_tmConsultaDados->setInterval(1);
    m_tmConsultaDados->setEnabled(true);
    m_tmIdade->setEnabled(true);
}

void TPainel::parar()
{
    m_tmPausa->setEnabled(false);
    m_tmConsultaDados->setEnabled(false);
    m_tmTempo->setEnabled(false);
    m_tmIdade->setEnabled(false);
    m_distribuicao.reset();
    encerrarProgresso();
}

void TPainel::exibir(const TTelaSetor& tela)
{
    m_exibindoVazio = false;
    m_posicaoExibida = { tela.Setor, tela.Tela, tela.Telas };
    emit telaExibida(tela);
}

void TPainel::exibirVazio()
{
    m_exibindoVazio = true;
    m_posicaoExibida = {};
    // No page is left to hold: the rotation takes the first page of the data that come back.
    if (pausado()) {
        m_pausa.soltar();
        acompanharPausa();
    }
    emit semPendencias(MensagemSemPendencias(m_configuracao->SETORES));
}

void TPainel::exibirAtual()
{
    if (const std::optional<TTelaSetor> tela = m_cdsProducao.Atual(m_area))
        exibir(*tela);
}

void TPainel::reexibir()
{
    if (m_configuracaoNova)
        return;
    if (m_cdsProducao.vazia()) {
        if (m_exibindoVazio)
            exibirVazio();
        return;
    }
    exibirAtual();
}

void TPainel::AtualizarConsulta()
{
    m_tmConsultaDados->setEnabled(false);
    if (!m_iniciado && !FormCreate()) {
        const int segundos = m_configuracao->TEMPO_ATUALIZACAO_CONSULTA > 0 ? m_configuracao->TEMPO_ATUALIZACAO_CONSULTA
                                                                            : segundosNovaTentativa;
        m_tmConsultaDados->setInterval(intervaloMs(segundos));
        m_tmConsultaDados->setEnabled(true);
        return;
    }
    m_tmConsultaDados->setInterval(intervaloMs(m_configuracao->TEMPO_ATUALIZACAO_CONSULTA));
    try {
        const TFiltros filtros = TFiltros::daConfiguracao(*m_configuracao, m_dataReferencia);
        const bool valido = TValidacaoFiltros::ValidarFiltros(filtros, [this](const QString& aviso) {
            m_registro.refreshFalhou(aviso);
            m_erros.reportar(aviso, TRelatorErros::Tipo::Aviso);
        });
        if (!valido) {
            passoFinal(false);
            return;
        }
        m_emCurso = true;
        emit refreshIniciado();
        m_duracaoExecucao.start();
        m_inicioExecucaoMs = relogioMs();
        m_idadeDados.refreshIniciado(m_inicioExecucaoMs);
        m_distribuicao->iniciar(filtros);
    } catch (...) {
        encerrarProgresso();
        passoFinal(false);
        throw;
    }
}

void TPainel::aoConcluir(TResultadoDistribuicao&& resultado)
{
    encerrarProgresso();
    const QStringList avisosDaExecucao = resultado.avisos;
    m_duracaoUltimaMs = m_duracaoExecucao.elapsed();
    m_comandosUltima = resultado.Comandos;
    try {
        CarregarResultado(std::move(resultado));
    } catch (...) {
        passoFinal(false);
        throw;
    }
    m_registro.refreshConcluido(static_cast<int>(m_cdsProducao.setores().size()));
    // The trouble is over. The settings' warnings were shown once, when the file was read: a box that
    // still shows them stays until it is dismissed, and once dismissed they do not come back.
    if (m_configuracao->Avisos().isEmpty() || m_erros.textoAtual() != avisosConfiguracao())
        m_erros.limpar();
    for (const QString& aviso : avisosDaExecucao)
        m_erros.reportar(aviso, TRelatorErros::Tipo::Aviso);
    passoFinal(true);
}

void TPainel::aoFalhar(const TFalha& falha)
{
    encerrarProgresso();
    passoFinal(false);
    m_registro.refreshFalhou(falha.texto);
    m_erros.reportar(explicarErroBanco(falha));
}

void TPainel::encerrarProgresso()
{
    if (!std::exchange(m_emCurso, false))
        return;
    emit progressoEncerrado();
}

void TPainel::passoFinal(bool sucesso)
{
    m_tmConsultaDados->setEnabled(true);
    m_idadeDados.refreshTerminado(relogioMs(), sucesso);
    atualizarIdade();
    emit refreshTerminado(sucesso);
}

void TPainel::CarregarResultado(TResultadoDistribuicao resultado)
{
    m_dataReferencia = resultado.DataServidor.semHora();
    m_diaServidor.ancorar(resultado.DataServidor, m_inicioExecucaoMs);
    // The window the run read, so that the status text always matches the rows.
    definirPeriodo(TextoPeriodo(resultado.DataSaidaInicial, resultado.DataSaidaFinal));
    m_cdsProducao.Carregar(std::move(resultado));
    m_ultimaAtualizacao = QDateTime::currentDateTime();
    // The screen shows the new numbers at once: the same place rebuilt from the new snapshot, or the word
    // that nothing is pending. The rotation goes on from there at its own pace.
    // A page that cannot be built is reported; the data are loaded all the same.
    m_erros.protegido([this] {
        if (m_cdsProducao.vazia())
            exibirVazio();
        else
            exibirAtual();
    });
    // Running, it keeps its pace; after the first load (or a tick that failed) it starts: the first
    // tick comes at once.
    if (!m_tmTempo->enabled())
        m_tmTempo->setEnabled(true);
}

void TPainel::tmTempoTimer()
{
    m_erros.protegido([this] {
        m_tmTempo->setInterval(intervaloMs(m_configuracao->TEMPO_ATUALIZACAO));
        m_tmTempo->setEnabled(false);
        acompanharDia();
        // A held page stays; the tick only keeps the pace.
        const std::optional<TTelaSetor> tela = pausado() ? std::optional<TTelaSetor>() : m_cdsProducao.Avancar(m_area);
        if (tela)
            exibir(*tela);
        m_tmTempo->setEnabled(true);
        if (tela)
            emit paginaExibida();
    });
}

void TPainel::acompanharDia()
{
    if (!m_cdsProducao.AcompanharDia(m_diaServidor.hoje(relogioMs())))
        return;
    m_dataReferencia = m_cdsProducao.DataReferencia();
    reexibir();
    emit diaMudou();
}

void TPainel::atualizarIdade()
{
    acompanharDia();
    const qint64 intervalo = Configuracao() ? intervaloMs(Configuracao()->TEMPO_ATUALIZACAO_CONSULTA) : 0;
    m_antigos = m_idadeDados.antigos(relogioMs(), intervalo);
    emit statusMudou();
    m_registro.dadosAntigos(m_antigos, m_ultimaAtualizacao);
}

int TPainel::minutosPausa() const
{
    return m_configuracao->MINUTOS_PAUSA;
}

bool TPainel::pausado() const
{
    return m_pausa.segurando(relogioMs());
}

void TPainel::tecla(TTecla tecla, int digito)
{
    m_erros.protegido([&] {
        // Before the first page, or while nothing is pending, there is no page to hold or step from: a hold
        // would only keep the first page of the data that come off the screen.
        if (!pausado() && m_posicaoExibida.tela < 1)
            return;
        const TPedidoRotacao pedido = m_pausa.tecla(tecla, relogioMs(), digito);
        if (moverPorTecla(pedido) && pedido.movimento == TPedidoRotacao::Movimento::IrParaSetor)
            m_pausa.segurar(relogioMs());
        // A release (Space, Home) ends the hold here: the rotation goes on from the page on screen.
        acompanharPausa();
    });
}

bool TPainel::moverPorTecla(const TPedidoRotacao& pedido)
{
    using M = TPedidoRotacao::Movimento;
    // Nothing on screen to step from: no start-up yet, or nothing pending.
    if (pedido.movimento == M::Nenhum || m_configuracaoNova || m_cdsProducao.vazia())
        return false;
    std::optional<TTelaSetor> tela;
    switch (pedido.movimento) {
    case M::TelaSeguinte:
        tela = m_cdsProducao.Avancar(m_area);
        break;
    case M::TelaAnterior:
        tela = m_cdsProducao.Recuar(m_area);
        break;
    case M::SetorSeguinte:
        tela = m_cdsProducao.SetorSeguinte(m_area);
        break;
    case M::SetorAnterior:
        tela = m_cdsProducao.SetorAnterior(m_area);
        break;
    case M::IrParaSetor:
        tela = m_cdsProducao.IrPara(pedido.codigo, m_area);
        break;
    case M::Nenhum:
        break;
    }
    if (!tela)
        return false;
    exibir(*tela);
    emit paginaExibida();
    return true;
}

void TPainel::acompanharPausa()
{
    const qint64 agora = relogioMs();
    QString texto;
    m_tmPausa->setEnabled(false);
    if (m_pausa.segurando(agora)) {
        const qint64 fim = m_pausa.fimMs();
        if (fim < 0) {
            texto = QStringLiteral("Pausado: tecle Home ou Espaço para voltar à rotação");
        } else {
            const QDateTime volta = QDateTime::currentDateTime().addMSecs(fim - agora);
            texto = QStringLiteral("Pausado: a rotação volta sozinha às %1")
                        .arg(QLocale().toString(volta.time(), QLocale::ShortFormat));
            m_tmPausa->setInterval(std::max<qint64>(1, fim - agora));
            m_tmPausa->setEnabled(true);
        }
    } else if (!m_textoPausa.isEmpty()) {
        terminarPausa();
    }
    if (texto != m_textoPausa) {
        m_textoPausa = texto;
        emit statusMudou();
    }
}

void TPainel::terminarPausa()
{
    // The time is up: the rotation goes on from the page on screen, a whole interval on.
    m_pausa.soltar();
    m_tmTempo->setEnabled(false);
    m_tmTempo->setEnabled(m_iniciado && !m_cdsProducao.vazia());
}
