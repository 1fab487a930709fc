#pragma once

#include "app/TDiaDoServidor.h"
#include "app/TIdadeDados.h"
#include "app/TOpcoesPrograma.h"
#include "app/TRegistroEstado.h"
#include "app/TRotacaoSetores.h"
#include "engine/TFiltros.h"
#include "engine/TParametrosConexao.h"
#include "engine/TResultadoDistribuicao.h"
#include "settings/TDataHora.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QScreen;
class QStatusBar;
class QTableView;
class TConexaoFb;
class TExecutorDistribuicao;
class TParametros;
class TProgresso;
class TRelatorErros;
class TTemporizador;
class TVisaoPagina;

/// The dashboard's one window: it starts the system, refreshes the data on its interval through
/// the engine (which works on its own thread: this window never waits for the database after
/// start-up), and turns through the sectors of its snapshot.
///
/// Every timer and event handler catches at its boundary and hands errors to `Erros()`.
class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmPrincipal(TOpcoesPrograma opcoes, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    /// The start-up steps: settings, connection, engine, base date, status text, empty snapshot.
    /// On failure the error is reported, nothing half-made is kept, and false is returned; the
    /// refresh timer tries again.
    bool FormCreate();
    bool iniciado() const { return m_iniciado; }

    TRelatorErros& Erros() const { return *m_erros; }
    const TParametros* Configuracao() const { return m_configuracao.get(); }
    TDataHora DataReferencia() const { return m_dataReferencia; }
    /// The snapshot of the last good result, with the rotation's place in it.
    const TRotacaoSetores& cdsProducao() const { return m_cdsProducao; }
    TVisaoPagina& visaoPagina() const { return *m_visao; }
    QFrame* pnProgresso() const { return m_pnProgresso; }
    QLabel* textoStatus() const { return m_sbPeriodo; }
    QLabel* textoAtualizacao() const { return m_sbAtualizacao; }
    TTemporizador& tmConsultaDados() const { return *m_tmConsultaDados; }
    TTemporizador& tmTempo() const { return *m_tmTempo; }
    bool refreshEmCurso() const { return m_progresso != nullptr; }
    QDateTime ultimaAtualizacao() const { return m_ultimaAtualizacao; }
    /// The last good refresh: how long it ran and how many statements it sent (-1: none yet).
    qint64 duracaoUltimaMs() const { return m_duracaoUltimaMs; }
    qint64 comandosUltima() const { return m_comandosUltima; }
    /// The screenful last shown: the sector's position in the snapshot (-1: none yet), screenful k of n.
    struct PosicaoExibida
    {
        int setor = -1;
        int tela = 0;
        int telas = 0;
    };
    PosicaoExibida posicaoExibida() const { return m_posicaoExibida; }
    /// How old the numbers are, on the window's monotonic clock (`relogioMs()`).
    const TIdadeDados& idadeDados() const { return m_idadeDados; }
    qint64 relogioMs() const { return m_relogioDeTeste ? m_relogioDeTeste() : m_relogio.elapsed(); }
    /// Tests set the monotonic clock (milliseconds) that the data age and the server's day are read on.
    void definirRelogio(std::function<qint64()> relogio) { m_relogioDeTeste = std::move(relogio); }

    /// "Periodo dd/MM/yyyy até dd/MM/yyyy" with the locale's date separator.
    static QString TextoPeriodo(TDataHora inicio, TDataHora fim);
    /// The panel's top-left corner for a client area of the given size: 25 and 50 pixels of the design
    /// from the right and bottom edges, scaled with the window.
    static QPoint PosicaoProgresso(QSize areaCliente, QSize painel);
    /// The line shown when a refresh finds nothing pending, naming the configured sector list if any.
    static QString MensagemSemPendencias(const QString& setores);

signals:
    /// A refresh ended (successfully or not) and the refresh timer runs again.
    void refreshTerminado(bool sucesso);
    /// A start-up (settings, password, connection, the server's date) failed; it is tried again later.
    void inicioFalhou();
    /// A rotation tick showed a page.
    void paginaExibida();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void criarLayout();
    void maximizar();
    void ConectarBanco();
    QString avisosConfiguracao() const;
    QString explicarErroBanco(const QString& erro) const;
    TDataHora DataServidor() const;
    void descartarInicio();

    void tmConsultaDadosTimer();
    void AtualizarConsulta();
    TFiltros preencherFiltros() const;
    void aoConcluir(TResultadoDistribuicao&& resultado);
    void aoFalhar(const QString& erro);
    void encerrarProgresso();
    void passoFinal(bool sucesso);
    void CarregarResultado(TResultadoDistribuicao resultado);
    void tmTempoTimer();
    /// Sizes everything but the grid for the window's size.
    void aplicarMedidas();
    /// The screen shown again from the snapshot for the window as it is now: after a reload, a resize or
    /// a change of screen. Keeps the sector and the screenful number.
    void reexibir();
    /// A kiosk PC may boot before its TV is on: when the window lands on another screen, or its screen
    /// changes size, the window fills that screen again.
    void acompanharTela();
    void mudouDeTela(QScreen* tela);
    void preencherTela();
    void atualizarIdade();
    /// When the server's day has moved on since the snapshot's base date, the pages are built again
    /// with the new day: yesterday's rows turn overdue and reach the TOTAL row without a refresh.
    void acompanharDia();
    qint64 intervaloMs(int segundos) const;

    TOpcoesPrograma m_opcoes;
    std::unique_ptr<TRelatorErros> m_erros;
    TRegistroEstado m_registro;
    std::unique_ptr<TParametros> m_configuracao;
    std::optional<TParametrosConexao> m_parametrosConexao;
    std::unique_ptr<TConexaoFb> m_sqlCon;
    std::unique_ptr<TExecutorDistribuicao> m_distribuicao;
    TDataHora m_dataReferencia;
    TRotacaoSetores m_cdsProducao;
    bool m_iniciado = false;
    bool m_mostrada = false;
    QDateTime m_ultimaAtualizacao;
    QElapsedTimer m_duracaoExecucao;
    qint64 m_duracaoUltimaMs = -1;
    qint64 m_comandosUltima = -1;
    PosicaoExibida m_posicaoExibida;
    QElapsedTimer m_relogio;
    std::function<qint64()> m_relogioDeTeste;
    TIdadeDados m_idadeDados;
    TDiaDoServidor m_diaServidor;
    /// The monotonic moment the refresh under way started (its run reads the server's time stamp first).
    qint64 m_inicioExecucaoMs = 0;

    TVisaoPagina* m_visao = nullptr;
    QLabel* m_sbPeriodo = nullptr;
    QLabel* m_sbAtualizacao = nullptr;
    QStatusBar* m_sbStatus = nullptr;
    bool m_reexibicaoPendente = false;
    QFrame* m_pnProgresso = nullptr;
    QFrame* m_pnStatus = nullptr;
    TTemporizador* m_tmConsultaDados = nullptr;
    TTemporizador* m_tmTempo = nullptr;
    TTemporizador* m_tmIdade = nullptr;
    std::unique_ptr<TProgresso> m_progresso;
    /// The engine's latest percentage not yet drawn (-1: none waiting).
    int m_percentualPendente = -1;
};
