#include "TfrmPrincipal.h"

#include "app/TAparencia.h"
#include "app/TRelatorErros.h"
#include "app/TTemporizador.h"
#include "app/TVisaoPagina.h"
#include "engine/DataServidor.h"
#include "engine/TExecutorDistribuicao.h"
#include "engine/TValidacaoFiltros.h"
#include "firebird/TClienteFb.h"
#include "firebird/TConexaoFb.h"
#include "progress/TProgresso.h"
#include "settings/TErro.h"
#include "settings/TListaSenhas.h"
#include "settings/TParametros.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <utility>

namespace {
/// A failed start-up is tried again after the refresh interval, or this when that is 0.
constexpr int segundosNovaTentativa = 30;

template<typename F> void protegido(TRelatorErros& erros, F&& passo)
{
    try {
        passo();
    } catch (const TErro& e) {
        erros.reportar(e.texto());
    } catch (const std::exception& e) {
        erros.reportar(QString::fromLocal8Bit(e.what()));
    }
}
} // namespace

TfrmPrincipal::TfrmPrincipal(TOpcoesPrograma opcoes, QWidget* parent)
    : QMainWindow(parent)
    , m_opcoes(std::move(opcoes))
    , m_erros(std::make_unique<TRelatorErros>(this))
{
    m_relogio.start();
    m_idadeDados.iniciar(relogioMs());
    criarLayout();
    m_tmConsultaDados = new TTemporizador(this);
    m_tmConsultaDados->setInterval(10'000);
    connect(m_tmConsultaDados, &TTemporizador::timeout, this, &TfrmPrincipal::tmConsultaDadosTimer);
    m_tmTempo = new TTemporizador(this);
    m_tmTempo->setInterval(1);
    connect(m_tmTempo, &TTemporizador::timeout, this, &TfrmPrincipal::tmTempoTimer);
    m_tmIdade = new TTemporizador(this);
    m_tmIdade->setInterval(qMax(1, m_opcoes.msPorSegundo * 15));
    connect(m_tmIdade, &TTemporizador::timeout, this, [this] { protegido(*m_erros, [this] { atualizarIdade(); }); });
}

TfrmPrincipal::~TfrmPrincipal()
{
    m_tmConsultaDados->setEnabled(false);
    m_tmTempo->setEnabled(false);
    // The executor leaves a run in progress to end on its own; see TExecutorDistribuicao.
    m_distribuicao.reset();
    m_progresso.reset();
    m_sqlCon.reset();
}

void TfrmPrincipal::criarLayout()
{
    setWindowTitle(QStringLiteral("Varquelin"));
    setFont(TAparencia::fonte(11));
    resize(1305, 675);
    move(535, 170);

    m_visao = new TVisaoPagina(this);
    setCentralWidget(m_visao);

    m_sbStatus = new QStatusBar(this);
    m_sbStatus->setSizeGripEnabled(false);
    m_sbPeriodo = new QLabel(m_sbStatus);
    m_sbPeriodo->setTextFormat(Qt::PlainText);
    m_sbAtualizacao = new QLabel(m_sbStatus);
    m_sbAtualizacao->setTextFormat(Qt::PlainText);
    m_sbStatus->addWidget(m_sbPeriodo);
    m_sbStatus->addWidget(m_sbAtualizacao);
    setStatusBar(m_sbStatus);

    m_pnProgresso = new QFrame(this);
    m_pnProgresso->setObjectName(QStringLiteral("pnProgresso"));
    m_pnProgresso->setAutoFillBackground(true);
    m_pnStatus = new QFrame(m_pnProgresso);
    m_pnStatus->setObjectName(QStringLiteral("pnStatus"));
    m_pnProgresso->hide();
    aplicarMedidas();
}

void TfrmPrincipal::aplicarMedidas()
{
    const TMedidasJanela medidas = MedirJanela(size());
    m_visao->aplicarJanela(medidas);
    m_sbStatus->setFixedHeight(medidas.AlturaStatus);
    m_sbStatus->setFont(TAparencia::fonte(medidas.PixelsFonteStatus));
    m_sbPeriodo->setFixedWidth(medidas.LarguraPeriodo);
    m_sbAtualizacao->setMinimumWidth(medidas.LarguraAtualizacao);
    // A refresh under way keeps the panel it started with: its overlay was built for that size.
    if (!m_progresso) {
        m_pnProgresso->setFixedSize(medidas.PainelProgresso);
        m_pnStatus->setGeometry(0, medidas.PainelProgresso.height() - medidas.AlturaStatusProgresso,
            medidas.PainelProgresso.width(), medidas.AlturaStatusProgresso);
    }
    m_pnProgresso->move(PosicaoProgresso(size(), m_pnProgresso->size()));
}

void TfrmPrincipal::maximizar()
{
    if (!m_opcoes.pastaExportacao.isEmpty())
        return; // the export renders at the size it set
    // Without a window manager (a kiosk session that starts only this program) a request to
    // maximise changes nothing; the geometry of the whole screen does the same everywhere.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool TfrmPrincipal::FormCreate()
{
    maximizar();
    m_registro.inicio(m_opcoes.pastaExportacao.isEmpty() ? QStringLiteral("window") : QStringLiteral("export"),
        m_opcoes.arquivoConfiguracao);
    try {
        m_configuracao = std::make_unique<TParametros>(m_opcoes.arquivoConfiguracao);
        if (!m_configuracao->ErroDoArquivo().isEmpty())
            throw TErro(m_configuracao->ErroDoArquivo());
        m_registro.configuracao(*m_configuracao, m_opcoes.pastaPrograma + QStringLiteral("/Varquelin.senhas"));
        ConectarBanco();
        m_distribuicao = std::make_unique<TExecutorDistribuicao>(*m_parametrosConexao, m_opcoes.pastaTrace);
        connect(m_distribuicao.get(), &TExecutorDistribuicao::concluido, this,
            [this](TResultadoDistribuicao& r) { protegido(*m_erros, [&] { aoConcluir(std::move(r)); }); });
        connect(m_distribuicao.get(), &TExecutorDistribuicao::falhou, this,
            [this](const QString& erro) { protegido(*m_erros, [&] { aoFalhar(erro); }); });
        m_dataReferencia = DataServidor();
        // From here on the engine reads on its own connection; an idle attachment would only hold a
        // place on the factory's server (and go stale when the server restarts).
        m_sqlCon.reset();
        m_sbPeriodo->setText(
            TextoPeriodo(m_configuracao->DataInicial(m_dataReferencia), m_configuracao->DataFinal(m_dataReferencia)));
        m_iniciado = true;
        m_registro.iniciado(m_sbPeriodo->text());
        if (!m_configuracao->Avisos().isEmpty())
            m_erros->reportar(avisosConfiguracao(), TRelatorErros::Tipo::Aviso);
        return true;
    } catch (const TErro& e) {
        descartarInicio();
        m_registro.inicioFalhou(e.texto());
        m_erros->reportar(explicarErroBanco(e.texto()));
        emit inicioFalhou();
    } catch (const std::exception& e) {
        descartarInicio();
        m_registro.inicioFalhou(QString::fromLocal8Bit(e.what()));
        m_erros->reportar(QString::fromLocal8Bit(e.what()));
        emit inicioFalhou();
    }
    return false;
}

void TfrmPrincipal::descartarInicio()
{
    m_iniciado = false;
    m_distribuicao.reset();
    m_parametrosConexao.reset();
    m_dataReferencia = {};
    m_sbPeriodo->clear();
    m_sqlCon.reset();
}

void TfrmPrincipal::ConectarBanco()
{
    m_sqlCon.reset();
    TParametrosConexao parametros = TParametrosConexao::padrao();
    parametros.definir(QStringLiteral("Password"), SenhaDaChave());
    parametros.definir(QStringLiteral("Database"), m_configuracao->PATH);
    TClienteFb::carregar(m_opcoes.pastaPrograma);
    m_registro.bibliotecaCliente(m_opcoes.pastaPrograma + u'/' + TClienteFb::nomeArquivo());
    try {
        m_sqlCon = parametros.abrir();
        m_registro.motorBanco(m_sqlCon->servidor().descricao());
    } catch (const TErro& e) {
        throw TErro(QStringLiteral("Não foi possível conectar ao banco de dados %1:\n%2\n"
                                   "Verifique PATH e CHAVE na seção [BANCO_DADOS] do arquivo %3.")
                        .arg(m_configuracao->PATH, e.texto(), m_configuracao->arquivo()));
    }
    m_parametrosConexao = std::move(parametros);
}

QString TfrmPrincipal::explicarErroBanco(const QString& erro) const
{
    // The server and the client library speak English; say in the screen's words what their text means.
    static const QRegularExpression faltando(
        QStringLiteral("(Table|Procedure|Column|Function) unknown"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression semConexao(
        QStringLiteral("(reading|writing) data (from|to) the connection|Unable to complete network request|"
                       "connection (shutdown|lost|rejected)|Connection refused"),
        QRegularExpression::CaseInsensitiveOption);
    if (!m_configuracao)
        return erro;
    if (faltando.match(erro).hasMatch())
        return erro
            + QStringLiteral("\nO banco de dados %1 não tem uma tabela, coluna ou procedimento que o painel lê. "
                             "Verifique se PATH no arquivo %2 aponta para o banco de dados da fábrica.")
                  .arg(m_configuracao->PATH, m_configuracao->arquivo());
    if (semConexao.match(erro).hasMatch())
        return erro
            + QStringLiteral("\nA conexão com o servidor do banco de dados foi perdida ou recusada. "
                             "O painel tenta de novo a cada atualização e continua mostrando os últimos dados.");
    return erro;
}

QString TfrmPrincipal::avisosConfiguracao() const
{
    return m_configuracao->Avisos().join(u'\n');
}

QString TfrmPrincipal::SenhaDaChave() const
{
    return TListaSenhas::SenhaDaChave(
        m_configuracao->CHAVE, m_opcoes.pastaPrograma + QStringLiteral("/Varquelin.senhas"));
}

TDataHora TfrmPrincipal::DataServidor() const
{
    return LerCarimboServidor(*m_sqlCon).semHora();
}

QString TfrmPrincipal::TextoPeriodo(TDataHora inicio, TDataHora fim)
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

QPoint TfrmPrincipal::PosicaoProgresso(QSize areaCliente, QSize painel)
{
    const double escala = MedirJanela(areaCliente).Escala;
    return { areaCliente.width() - painel.width() - int(std::lround(25 * escala)),
        areaCliente.height() - painel.height() - int(std::lround(50 * escala)) };
}

QString TfrmPrincipal::MensagemSemPendencias(const QString& setores)
{
    const QString lista = setores.simplified();
    if (lista.isEmpty())
        return QStringLiteral("Nenhuma produção pendente no período.");
    return QStringLiteral("Nenhuma produção pendente no período para os setores %1.").arg(lista);
}

qint64 TfrmPrincipal::intervaloMs(int segundos) const
{
    return std::clamp<qint64>(segundos, 0, TParametros::segundosMaximos) * m_opcoes.msPorSegundo;
}

void TfrmPrincipal::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    acompanharTela();
    // FormShow: the first refresh runs from the event loop right after the window is shown.
    m_tmConsultaDados->setInterval(1);
    m_tmConsultaDados->setEnabled(true);
    m_tmIdade->setEnabled(true);
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento)
{
    hide();
    m_tmConsultaDados->setEnabled(false);
    m_tmTempo->setEnabled(false);
    m_tmIdade->setEnabled(false);
    m_distribuicao.reset();
    m_progresso.reset();
    QMainWindow::closeEvent(evento);
}

void TfrmPrincipal::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    aplicarMedidas();
    // A resize comes in bursts (a window manager, a screen that appears): the screen is laid out again
    // once, from the event loop, for the size the burst ends with.
    if (!m_reexibicaoPendente) {
        m_reexibicaoPendente = true;
        QTimer::singleShot(0, this, [this] {
            m_reexibicaoPendente = false;
            protegido(*m_erros, [this] { reexibir(); });
        });
    }
}

void TfrmPrincipal::acompanharTela()
{
    if (!m_opcoes.pastaExportacao.isEmpty() || !windowHandle())
        return;
    connect(windowHandle(), &QWindow::screenChanged, this, &TfrmPrincipal::mudouDeTela);
    if (QScreen* tela = screen())
        connect(tela, &QScreen::availableGeometryChanged, this, &TfrmPrincipal::preencherTela, Qt::UniqueConnection);
}

void TfrmPrincipal::mudouDeTela(QScreen* tela)
{
    if (!tela)
        return;
    connect(tela, &QScreen::availableGeometryChanged, this, &TfrmPrincipal::preencherTela, Qt::UniqueConnection);
    preencherTela();
}

void TfrmPrincipal::preencherTela()
{
    // The resize that follows lays the screen out again.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
}

void TfrmPrincipal::reexibir()
{
    if (!m_configuracao)
        return;
    if (m_cdsProducao.vazia()) {
        if (m_visao->exibindoVazio())
            m_visao->exibirVazio(MensagemSemPendencias(m_configuracao->SETORES));
        return;
    }
    if (const std::optional<TTelaSetor> tela = m_cdsProducao.Atual(size())) {
        m_visao->exibir(*tela);
        m_posicaoExibida = { tela->Setor, tela->Tela, tela->Telas };
    }
}

void TfrmPrincipal::tmConsultaDadosTimer()
{
    protegido(*m_erros, [this] { AtualizarConsulta(); });
}

void TfrmPrincipal::AtualizarConsulta()
{
    m_tmConsultaDados->setEnabled(false);
    if (!m_iniciado && !FormCreate()) {
        const int segundos = m_configuracao && m_configuracao->TEMPO_ATUALIZACAO_CONSULTA > 0
            ? m_configuracao->TEMPO_ATUALIZACAO_CONSULTA
            : segundosNovaTentativa;
        m_tmConsultaDados->setInterval(intervaloMs(segundos));
        m_tmConsultaDados->setEnabled(true);
        return;
    }
    m_tmConsultaDados->setInterval(intervaloMs(m_configuracao->TEMPO_ATUALIZACAO_CONSULTA));
    try {
        m_pnProgresso->move(PosicaoProgresso(size(), m_pnProgresso->size()));
        m_pnProgresso->raise();
        m_pnProgresso->show();
        const TFiltros filtros = preencherFiltros();
        const bool valido = TValidacaoFiltros::ValidarFiltros(filtros, [this](const QString& aviso) {
            m_registro.refreshFalhou(aviso);
            m_erros->reportar(aviso, TRelatorErros::Tipo::Aviso);
        });
        if (!valido) {
            passoFinal(false);
            return;
        }
        aplicarMedidas(); // the panel as large as the window is now, for the whole run
        m_progresso
            = std::make_unique<TProgresso>(m_pnStatus, TdmProgresso::pastaRecursos(), MedirJanela(size()).Escala);
        TProgresso* progresso = m_progresso.get();
        // A frame that fails to decode throws here, inside the event loop: it is reported, the run goes on.
        connect(
            m_distribuicao.get(), &TExecutorDistribuicao::mensagem, progresso, [this, progresso](const QString& texto) {
                protegido(*m_erros, [&] { progresso->ExibirMensagem(texto); });
            });
        connect(m_distribuicao.get(), &TExecutorDistribuicao::contagemIniciada, progresso,
            [this, progresso](int total) { protegido(*m_erros, [&] { progresso->IniciarContagem(total); }); });
        // At the end of a large run the engine organises 100,000 rows in a fraction of a second and its hundred
        // percentages arrive together; drawing each frame would hold the window's paints back for that long.
        // Only the latest one queued is drawn, once those already in the queue are through.
        m_percentualPendente = -1;
        connect(m_distribuicao.get(), &TExecutorDistribuicao::percentual, progresso, [this, progresso](int valor) {
            const bool agendado = m_percentualPendente >= 0;
            m_percentualPendente = valor;
            if (agendado)
                return;
            QMetaObject::invokeMethod(
                progresso,
                [this, progresso] {
                    const int ultimo = std::exchange(m_percentualPendente, -1);
                    protegido(*m_erros, [&] { progresso->ExibirPercentual(ultimo); });
                },
                Qt::QueuedConnection);
        });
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

TFiltros TfrmPrincipal::preencherFiltros() const
{
    return TFiltros::daConfiguracao(*m_configuracao, m_dataReferencia);
}

void TfrmPrincipal::aoConcluir(TResultadoDistribuicao&& resultado)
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
    if (m_configuracao->Avisos().isEmpty() || m_erros->textoAtual() != avisosConfiguracao())
        m_erros->limpar();
    for (const QString& aviso : avisosDaExecucao)
        m_erros->reportar(aviso, TRelatorErros::Tipo::Aviso);
    passoFinal(true);
}

void TfrmPrincipal::aoFalhar(const QString& erro)
{
    encerrarProgresso();
    passoFinal(false);
    m_registro.refreshFalhou(erro);
    m_erros->reportar(explicarErroBanco(erro));
}

void TfrmPrincipal::encerrarProgresso()
{
    if (!m_progresso)
        return;
    m_progresso->Finalizar();
    m_progresso.reset();
}

void TfrmPrincipal::passoFinal(bool sucesso)
{
    m_pnProgresso->hide();
    m_tmConsultaDados->setEnabled(true);
    m_idadeDados.refreshTerminado(relogioMs(), sucesso);
    atualizarIdade();
    emit refreshTerminado(sucesso);
}

void TfrmPrincipal::CarregarResultado(TResultadoDistribuicao resultado)
{
    m_dataReferencia = resultado.DataServidor.semHora();
    m_diaServidor.ancorar(resultado.DataServidor, m_inicioExecucaoMs);
    // The window the run read, so that the status text always matches the rows.
    m_sbPeriodo->setText(TextoPeriodo(resultado.DataSaidaInicial, resultado.DataSaidaFinal));
    m_cdsProducao.Carregar(std::move(resultado));
    m_ultimaAtualizacao = QDateTime::currentDateTime();
    // The screen shows the new numbers at once: the same place rebuilt from the new snapshot, or the word
    // that nothing is pending. The rotation goes on from there at its own pace.
    // A page that cannot be built is reported; the data are loaded all the same.
    protegido(*m_erros, [this] {
        if (m_cdsProducao.vazia())
            m_visao->exibirVazio(MensagemSemPendencias(m_configuracao->SETORES));
        else if (const std::optional<TTelaSetor> tela = m_cdsProducao.Atual(size())) {
            m_visao->exibir(*tela);
            m_posicaoExibida = { tela->Setor, tela->Tela, tela->Telas };
        }
    });
    // Running, it keeps its pace; after the first load (or a tick that failed) it starts: the first
    // tick comes at once.
    if (!m_tmTempo->enabled())
        m_tmTempo->setEnabled(true);
}

void TfrmPrincipal::tmTempoTimer()
{
    protegido(*m_erros, [this] {
        m_tmTempo->setInterval(intervaloMs(m_configuracao->TEMPO_ATUALIZACAO));
        m_tmTempo->setEnabled(false);
        acompanharDia();
        const std::optional<TTelaSetor> tela = m_cdsProducao.Avancar(size());
        if (tela) {
            m_visao->exibir(*tela);
            m_posicaoExibida = { tela->Setor, tela->Tela, tela->Telas };
        }
        m_tmTempo->setEnabled(true);
        if (tela)
            emit paginaExibida();
    });
}

void TfrmPrincipal::acompanharDia()
{
    if (!m_cdsProducao.AcompanharDia(m_diaServidor.hoje(relogioMs())))
        return;
    m_dataReferencia = m_cdsProducao.DataReferencia();
    reexibir();
}

void TfrmPrincipal::atualizarIdade()
{
    acompanharDia();
    if (m_ultimaAtualizacao.isValid())
        m_sbAtualizacao->setText(QStringLiteral("Atualizado às %1")
                                     .arg(QLocale().toString(m_ultimaAtualizacao.time(), QLocale::ShortFormat)));
    else
        m_sbAtualizacao->clear();
    const qint64 intervalo = m_configuracao ? intervaloMs(m_configuracao->TEMPO_ATUALIZACAO_CONSULTA) : 0;
    const bool antigos = m_idadeDados.antigos(relogioMs(), intervalo);
    m_visao->definirDadosAntigos(antigos, m_ultimaAtualizacao);
    m_registro.dadosAntigos(antigos, m_ultimaAtualizacao);
}
