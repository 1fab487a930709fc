#include "TPainel.h"

#include "core/TErro.h"
#include "dashboard/TTemporizador.h"

#include <QLocale>

TPainel::TPainel(TOpcoesPrograma opcoes, QString modo, QObject* parent)
    : QObject(parent)
    , m_opcoes(std::move(opcoes))
    , m_modo(std::move(modo))
    , m_inicio(m_opcoes, m_registro)
    , m_idade(m_opcoes.msPorSegundo)
    , m_rotacao(m_inicio, m_erros, m_idade, [this] { acompanharDia(); })
    , m_ciclo(m_inicio, m_erros, m_registro, m_idade,
          { [this] { return FormCreate(); }, [this] { return m_dataReferencia; },
              [this](TResultadoDistribuicao&& r) { return CarregarResultado(std::move(r)); },
              [this] { atualizarIdade(); } })
{
    connect(&m_idade, &TIdadePainel::tique, this, [this] { m_erros.protegido([this] { atualizarIdade(); }); });
    connect(&m_rotacao, &TConducaoRotacao::telaExibida, this, &TPainel::telaExibida);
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

bool TPainel::FormCreate()
{
    m_registro.inicio(m_modo, m_opcoes.arquivoConfiguracao);
    try {
        m_inicio.lerConfiguracao();
        m_inicio.conectar();
        m_ciclo.criarExecutor(m_inicio.parametrosConexao(), m_opcoes.pastaTrace);
        m_dataReferencia = m_inicio.lerDataServidor();
        const TParametros& configuracao = m_inicio.configuracao();
        definirPeriodo(
            TextoPeriodo(configuracao.DataInicial(m_dataReferencia), configuracao.DataFinal(m_dataReferencia)));
        // The summary opens every cycle of a rotation; with nothing rotating there is no cycle.
        m_rotacao.setores().definirResumo(configuracao.RESUMO && configuracao.TEMPO_ATUALIZACAO > 0);
        m_rotacao.definirDuracaoPausa(tempos().pausaMs);
        abrirHistorico(configuracao);
        m_inicio.concluir();
        m_registro.iniciado(m_textoPeriodo);
        if (!configuracao.Avisos().isEmpty())
            m_erros.reportar(m_inicio.avisos(), TRelatorErros::Tipo::Aviso);
        return true;
    } catch (const TErro& e) {
        descartarInicio();
        m_registro.inicioFalhou(e.texto());
        m_erros.reportar(m_inicio.explicar(e.falha()));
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

int TPainel::CarregarResultado(TResultadoDistribuicao resultado)
{
    m_dataReferencia = resultado.DataServidor.semHora();
    m_idade.ancorarDia(resultado.DataServidor, m_ciclo.inicioExecucaoMs());
    // The window the run read, so that the status text always matches the rows.
    definirPeriodo(TextoPeriodo(resultado.DataSaidaInicial, resultado.DataSaidaFinal));
    m_rotacao.setores().Carregar(std::move(resultado));
    m_ultimaAtualizacao = QDateTime::currentDateTime();
    if (m_historico)
        m_historico->registrar(m_ultimaAtualizacao, m_rotacao.setores().paginas());
    // The screen shows the new numbers at once.
    m_rotacao.mostrarDados();
    return static_cast<int>(m_rotacao.setores().setores().size());
}

void TPainel::abrirHistorico(const TParametros& configuracao)
{
    // A one-off export adds nothing to the history of the screens.
    const QString caminho = m_modo == QLatin1String("export") ? QString()
        : m_opcoes.arquivoHistorico                           ? *m_opcoes.arquivoHistorico
                                                              : configuracao.caminhoHistorico();
    if (m_historico && m_historico->caminho() == caminho && m_diasHistorico == configuracao.HISTORICO_DIAS)
        return;
    m_historico.reset();
    m_diasHistorico = configuracao.HISTORICO_DIAS;
    if (caminho.isEmpty())
        return;
    m_historico = std::make_unique<THistorico>(caminho, m_diasHistorico);
    connect(m_historico.get(), &THistorico::aviso, this,
        [this](const QString& texto) { m_erros.reportar(texto, TRelatorErros::Tipo::Aviso); });
}

void TPainel::acompanharDia()
{
    if (!m_rotacao.setores().AcompanharDia(m_idade.hoje()))
        return;
    m_dataReferencia = m_rotacao.setores().DataReferencia();
    reexibir();
    emit diaMudou();
}

void TPainel::atualizarIdade()
{
    acompanharDia();
    const qint64 intervalo = tempos().consultaMs;
    const bool antigos = m_idade.reavaliar(intervalo);
    emit statusMudou();
    m_registro.dadosAntigos(antigos, m_ultimaAtualizacao);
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
    m_rotacao.tecla(tecla, digito);
}
