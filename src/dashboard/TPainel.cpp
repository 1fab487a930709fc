#include "TPainel.h"

#include "core/Registro.h"
#include "core/TErro.h"
#include "dashboard/TTemporizador.h"

#include <QLocale>
#include <QUrl>
#include <algorithm>

TPainel::TPainel(TOpcoesPrograma opcoes, QString modo, QObject* parent)
    : QObject(parent)
    , m_opcoes(std::move(opcoes))
    , m_modo(std::move(modo))
    , m_inicio(m_opcoes, m_registro)
    , m_idade(m_opcoes.msPorSegundo)
    , m_rotacao(m_inicio, m_erros, m_idade, [this] { acompanharDia(); })
    , m_ciclo(m_inicio, m_erros, m_registro, m_idade,
          { [this] { return FormCreate(); }, [this] { return m_dataReferencia; },
              [this] {
                  // The place on screen and the screen's size as they are now; the rest is the worker's.
                  return [rotacao = m_rotacao.setores(), area = m_rotacao.area(), andon = m_andon.ativo()](
                             TResultadoDistribuicao&& r) {
                      auto pronto = TInstantaneoPronto::Montar(std::move(r), rotacao, area);
                      // The andon reads the summary on the window's thread: it is summed here.
                      if (andon)
                          pronto->paginas->resumo();
                      return pronto;
                  };
              },
              [this](std::shared_ptr<const TInstantaneoPronto> p) { return CarregarResultado(std::move(p)); },
              [this] { atualizarIdade(); } })
{
    connect(&m_idade, &TIdadePainel::tique, this, [this] { m_erros.protegido([this] { atualizarIdade(); }); });
    connect(&m_rotacao, &TConducaoRotacao::telaExibida, this, [this](const TTelaSetor& tela) {
        TTelaSetor comAndon = tela;
        comAndon.Andon = m_andon.situacao();
        emit telaExibida(comAndon);
    });
    connect(&m_rotacao, &TConducaoRotacao::semPendencias, this, &TPainel::semPendencias);
    connect(&m_rotacao, &TConducaoRotacao::paginaExibida, this, &TPainel::paginaExibida);
    connect(&m_rotacao, &TConducaoRotacao::pausaMudou, this, &TPainel::statusMudou);
    connect(&m_ciclo, &TCicloAtualizacao::iniciado, this, &TPainel::refreshIniciado);
    connect(&m_ciclo, &TCicloAtualizacao::progressoMensagem, this, &TPainel::progressoMensagem);
    connect(&m_ciclo, &TCicloAtualizacao::progressoContagem, this, &TPainel::progressoContagem);
    connect(&m_ciclo, &TCicloAtualizacao::progressoPercentual, this, &TPainel::progressoPercentual);
    connect(&m_ciclo, &TCicloAtualizacao::progressoEncerrado, this, &TPainel::progressoEncerrado);
    connect(&m_ciclo, &TCicloAtualizacao::terminou, this, &TPainel::refreshTerminado);
    m_rotacao.definirDuracaoPausa(tempos().pausaMs);
}

TPainel::~TPainel()
{
    m_ciclo.tmConsultaDados().setEnabled(false);
    m_rotacao.tmTempo().setEnabled(false);
    // The executor leaves a run in progress to end on its own; see TExecutorDistribuicao.
    m_ciclo.descartarExecutor();
    m_inicio.descartar();
}

void TPainel::definirArea(QSize area)
{
    m_rotacao.definirArea(area);
    aplicarLegibilidade();
}

void TPainel::definirTela(QSize resolucao, QSizeF milimetros)
{
    m_resolucao = resolucao;
    m_milimetros = milimetros;
    aplicarLegibilidade();
}

TLegibilidade TPainel::legibilidade() const
{
    const TParametros& c = m_inicio.configuracao();
    return TLegibilidade::Para(
        c.DISTANCIA, c.POLEGADAS, m_resolucao.isValid() ? m_resolucao : m_rotacao.area(), m_milimetros);
}

void TPainel::aplicarLegibilidade()
{
    m_rotacao.setores().definirAlturaMaiuscula(legibilidade().alturaMaiusculaMinima());
}

bool TPainel::FormCreate()
{
    m_registro.inicio(m_modo, m_opcoes.arquivoConfiguracao);
    try {
        m_inicio.lerConfiguracao();
        const TParametros& configuracao = m_inicio.configuracao();
        if (configuracao.temFonte()) {
            // Another instance reads the database for this one: no connection, not even for the server's date.
            m_ciclo.criarSeguidor(QUrl(configuracao.FONTE_URL));
        } else {
            m_inicio.conectar();
            m_ciclo.criarExecutor(m_inicio.parametrosConexao(), m_opcoes.pastaTrace);
            m_dataReferencia = m_inicio.lerDataServidor();
            definirPeriodo(
                TextoPeriodo(configuracao.DataInicial(m_dataReferencia), configuracao.DataFinal(m_dataReferencia)));
        }
        // The summary opens every cycle of a rotation; with nothing rotating there is no cycle.
        m_rotacao.setores().definirResumo(configuracao.RESUMO && configuracao.TEMPO_ATUALIZACAO > 0);
        m_rotacao.definirDuracaoPausa(tempos().pausaMs);
        aplicarLegibilidade();
        abrirHistorico(configuracao);
        m_andon.definirLimites(configuracao.LIMITES);
        m_inicio.concluir();
        m_registro.iniciado(configuracao.temFonte()
                ? QStringLiteral("showing the data of %1").arg(configuracao.FONTE_URL)
                : m_textoPeriodo);
        if (const QString avisos = m_inicio.avisos(); !avisos.isEmpty())
            m_erros.reportar(avisos, TRelatorErros::Tipo::Aviso);
        return true;
    } catch (const TErro& e) {
        descartarInicio();
        m_registro.inicioFalhou(e.texto());
        m_erros.reportar(
            m_inicio.explicar(e.falha()), TRelatorErros::Tipo::Erro, TInicioPainel::explicarEmPublico(e.falha()));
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
    m_inicio.descartar();
    m_ciclo.descartarExecutor();
    m_dataReferencia = {};
    definirPeriodo(QString());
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
    return TConducaoRotacao::MensagemSemPendencias(setores);
}

QString TPainel::textoAtualizacao() const
{
    if (!m_ultimaAtualizacao.isValid())
        return {};
    return QStringLiteral("Atualizado às %1").arg(QLocale().toString(m_ultimaAtualizacao.time(), QLocale::ShortFormat));
}

void TPainel::comecar()
{
    // The first refresh runs from the event loop right away.
    m_ciclo.tmConsultaDados().setInterval(1);
    m_ciclo.tmConsultaDados().setEnabled(true);
    m_idade.ligar(true);
    // Before the first good refresh the band's rule counts from start-up: its alarm is armed from now.
    m_idade.reavaliar(tempos().consultaMs);
}

void TPainel::parar()
{
    m_rotacao.parar();
    m_ciclo.tmConsultaDados().setEnabled(false);
    m_idade.ligar(false);
    m_ciclo.descartarExecutor();
    m_ciclo.encerrarProgresso();
}

void TPainel::reexibir()
{
    m_rotacao.reexibir();
}

int TPainel::CarregarResultado(std::shared_ptr<const TInstantaneoPronto> pronto)
{
    m_dataReferencia = pronto->DataServidor.semHora();
    // The server's time stamp is read as a run starts: here, or at the source.
    const auto& fonte = m_ciclo.leituraFonte();
    m_idade.ancorarDia(pronto->DataServidor, fonte ? fonte->inicioMs : m_ciclo.inicioExecucaoMs());
    m_datasResultado = { pronto->DataServidor, pronto->DataSaidaInicial, pronto->DataSaidaFinal };
    // The window the run read, so that the status text always matches the rows.
    definirPeriodo(TextoPeriodo(pronto->DataSaidaInicial, pronto->DataSaidaFinal));
    // The snapshot replaced may be big: it is let go of off this thread.
    m_ciclo.liberar(m_rotacao.setores().Carregar(pronto->paginas));
    m_ultimaAtualizacao
        = fonte && fonte->leitura.atualizadoEm.isValid() ? fonte->leitura.atualizadoEm : m_relogioParede();
    if (m_historico) {
        m_historico->registrar(m_ultimaAtualizacao, m_rotacao.setores().paginas());
        // Queued behind the write: the refresh just recorded is in what it reads.
        m_historico->calcularMovimento(
            m_rotacao.setores().paginas(), m_ultimaAtualizacao, m_inicio.configuracao().inicioTurno());
    }
    avaliarAndon();
    // The screen shows the new numbers at once.
    m_rotacao.mostrarDados();
    return static_cast<int>(m_rotacao.setores().setores().size());
}

void TPainel::abrirHistorico(const TParametros& configuracao)
{
    const QString caminho = m_opcoes.arquivoHistorico ? *m_opcoes.arquivoHistorico : configuracao.caminhoHistorico();
    if (m_historico && m_historico->caminho() == caminho && m_diasHistorico == configuracao.HISTORICO_DIAS)
        return;
    m_historico.reset();
    if (m_movimento) {
        m_movimento.reset();
        emit movimentoMudou();
    }
    m_diasHistorico = configuracao.HISTORICO_DIAS;
    if (caminho.isEmpty())
        return;
    // A one-off export adds nothing to the history of the screens; it only reads the movement from it.
    m_historico = std::make_unique<THistorico>(caminho, m_diasHistorico, nullptr, m_modo == QLatin1String("export"));
    connect(m_historico.get(), &THistorico::aviso, this,
        [this](const QString& texto) { m_erros.reportar(texto, TRelatorErros::Tipo::Aviso); });
    connect(m_historico.get(), &THistorico::movimentoPronto, this,
        [this](std::shared_ptr<const TMovimentoResumo> movimento) {
            m_movimento = std::move(movimento);
            emit movimentoMudou();
        });
}

void TPainel::acompanharDia()
{
    const TDataHora agora = m_idade.hoje();
    const TRotacaoSetores& rotacao = m_rotacao.setores();
    if (agora.vazia() || rotacao.vazia() || !(rotacao.DataReferencia() < agora.semHora()))
        return;
    const TDataHora hoje = agora.semHora();
    // The same sectors, their pages built again with the new day off this thread, once per snapshot and day.
    const std::shared_ptr<const TInstantaneoPaginas> base = rotacao.paginas();
    if (base.get() == m_diaBase && hoje == m_diaPedido)
        return;
    m_diaBase = base.get();
    m_diaPedido = hoje;
    m_ciclo.prepararAparte(
        [base, rotacao, area = m_rotacao.area(), hoje, andon = m_andon.ativo()] {
            TResultadoDistribuicao mesmos;
            mesmos.DataServidor = hoje;
            mesmos.setores = base->setores();
            auto pronto = TInstantaneoPronto::Montar(std::move(mesmos), rotacao, area);
            if (andon)
                pronto->paginas->resumo();
            return pronto;
        },
        [this, anterior = base.get()](std::shared_ptr<const TInstantaneoPronto> pronto) {
            // A newer snapshot came meanwhile: it follows the day itself.
            if (m_rotacao.setores().paginas().get() != anterior)
                return;
            m_ciclo.liberar(m_rotacao.setores().Carregar(pronto->paginas));
            m_dataReferencia = m_rotacao.setores().DataReferencia();
            // Midnight moves today's pairs into overdue: a sector may pass its limit without a refresh.
            avaliarAndon();
            reexibir();
            emit diaMudou();
        });
}

void TPainel::atualizarIdade()
{
    acompanharDia();
    const bool antigos = m_idade.reavaliar(intervaloIdadeMs());
    emit statusMudou();
    m_registro.dadosAntigos(antigos, m_ultimaAtualizacao);
}

qint64 TPainel::intervaloIdadeMs() const
{
    const qint64 proprio = tempos().consultaMs;
    const auto& fonte = m_ciclo.leituraFonte();
    // A source that refreshes less often than this instance asks has numbers that old by design.
    if (fonte && proprio > 0)
        return std::max(proprio, fonte->leitura.intervaloMs);
    return proprio;
}

int TPainel::minutosPausa() const
{
    return m_inicio.configuracao().MINUTOS_PAUSA;
}

TTemposPainel TPainel::tempos() const
{
    return TTemposPainel::de(Configuracao(), m_inicio.configuracao(), m_opcoes.msPorSegundo);
}

bool TPainel::pausado() const
{
    return m_rotacao.pausado();
}

void TPainel::tecla(TTecla tecla, int digito)
{
    if (tecla == TTecla::Enter && m_rotacao.digitosPendentes().isEmpty() && m_andon.reconhecer()) {
        qCInfo(lcApp).noquote()
            << QStringLiteral("andon acknowledged: %1 sectors over their limit").arg(m_andon.situacao()->excedidos());
        emit andonMudou();
        reexibir();
        return;
    }
    m_rotacao.tecla(tecla, digito);
}

void TPainel::avaliarAndon()
{
    const std::shared_ptr<const TInstantaneoPaginas> paginas = m_rotacao.setores().paginas();
    if (!m_andon.ativo() && m_andon.situacao()->Setores.empty())
        return;
    const std::shared_ptr<const TSituacaoAndon> antes = m_andon.situacao();
    m_erros.protegido([&] {
        if (!m_andon.ativo() || !paginas)
            m_andon.avaliar(TResumoFabrica {});
        else
            m_andon.avaliar(*paginas->resumo());
    });
    const std::shared_ptr<const TSituacaoAndon> agora = m_andon.situacao();
    if (antes->excedidos() != agora->excedidos() || antes->pendentes() != agora->pendentes()
        || antes->Setores.size() != agora->Setores.size())
        qCInfo(lcApp).noquote() << QStringLiteral("andon: %1 sectors over their limit, %2 not acknowledged")
                                       .arg(agora->excedidos())
                                       .arg(agora->pendentes());
    emit andonMudou();
}
