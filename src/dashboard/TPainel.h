#pragma once

#include "core/TDataHora.h"
#include "core/TFalha.h"
#include "dashboard/TDiaDoServidor.h"
#include "dashboard/TIdadeDados.h"
#include "dashboard/TOpcoesPrograma.h"
#include "dashboard/TPausaRotacao.h"
#include "dashboard/TRegistroEstado.h"
#include "dashboard/TRelatorErros.h"
#include "engine/TFiltros.h"
#include "engine/TParametrosConexao.h"
#include "engine/TResultadoDistribuicao.h"
#include "pages/TRotacaoSetores.h"
#include "settings/TParametros.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

class TConexaoFb;
class TExecutorDistribuicao;
class TTemporizador;

/// The dashboard without a face: it starts the system (settings, connection, engine, base date), refreshes
/// the data on its interval through the engine (which works on its own thread: no caller ever waits for the
/// database after start-up), turns through the sectors of its snapshot one screenful at a time, and keeps
/// the data's age, the status texts, the error reporter and the log. The window, the web server's mode and
/// the export are faces on it: each gives the screen size that screenfuls are cut for and shows what the
/// signals hand it.
///
/// Every timer and handler catches at its boundary and hands errors to `Erros()`.
class TPainel : public QObject
{
    Q_OBJECT
public:
    /// `modo` is the log's name for the face: "window", "serve" or "export".
    TPainel(TOpcoesPrograma opcoes, QString modo, QObject* parent = nullptr);
    ~TPainel() override;

    const TOpcoesPrograma& opcoes() const { return m_opcoes; }
    /// The screen size (the window's client area) that screenfuls are cut for. A change lays the screen out
    /// again only when `reexibir()` is called, so that a burst of resizes is laid out once.
    void definirArea(QSize area) { m_area = area; }
    QSize area() const { return m_area; }

    /// The start-up steps: settings, connection, engine, base date, status text, empty snapshot.
    /// On failure the error is reported, nothing half-made is kept, and false is returned; the
    /// refresh timer tries again.
    bool FormCreate();
    bool iniciado() const { return m_iniciado; }
    /// The first refresh at once, then the refresh and age timers on their intervals.
    void comecar();
    /// Everything stops; a run under way ends on its own.
    void parar();

    TRelatorErros& Erros() { return m_erros; }
    const TRelatorErros& Erros() const { return m_erros; }
    /// The settings of the last start-up (none before the first one).
    const TParametros* Configuracao() const { return m_configuracaoNova ? nullptr : m_configuracao.get(); }
    /// The `[WEB]` section, as read when the dashboard was made (the web server starts before the database).
    const TConfiguracaoWeb& ConfiguracaoWeb() const { return m_configuracao->WEB; }
    TDataHora DataReferencia() const { return m_dataReferencia; }
    /// The snapshot of the last good result, with the rotation's place in it.
    const TRotacaoSetores& cdsProducao() const { return m_cdsProducao; }
    /// "Periodo dd/MM/yyyy até dd/MM/yyyy" of the data on screen (empty before a start-up).
    QString textoPeriodo() const { return m_textoPeriodo; }
    /// "Atualizado às hh:mm" (empty before the first good refresh).
    QString textoAtualizacao() const;
    TTemporizador& tmConsultaDados() const { return *m_tmConsultaDados; }
    TTemporizador& tmTempo() const { return *m_tmTempo; }
    bool refreshEmCurso() const { return m_emCurso; }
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
    bool dadosAntigos() const { return m_antigos; }
    /// How old the numbers are, on the monotonic clock (`relogioMs()`).
    const TIdadeDados& idadeDados() const { return m_idadeDados; }
    qint64 relogioMs() const { return m_relogioDeTeste ? m_relogioDeTeste() : m_relogio.elapsed(); }
    /// Tests set the monotonic clock (milliseconds) that the data age and the server's day are read on.
    void definirRelogio(std::function<qint64()> relogio) { m_relogioDeTeste = std::move(relogio); }
    /// The screen shown again from the snapshot for the area as it is now: after a resize or a change of
    /// screen. Keeps the sector and the screenful number.
    void reexibir();

    /// A key from a person at the board: it steps through the pages, jumps to a sector or holds the rotation
    /// (see TPausaRotacao). Refreshes go on while held; the held page is rebuilt from new data. A hold ends
    /// by itself `MINUTOS_PAUSA` minutes after the last key; then, or with Home, the rotation goes on from
    /// the page on screen, a whole page interval later.
    void tecla(TTecla tecla, int digito = -1);
    /// Whether a person holds the page.
    bool pausado() const;
    /// The status bar's text while held ("" otherwise): when the rotation comes back by itself.
    QString textoPausa() const { return m_textoPausa; }
    /// MINUTOS_PAUSA as in effect.
    int minutosPausa() const;

    /// "Periodo dd/MM/yyyy até dd/MM/yyyy" with the locale's date separator.
    static QString TextoPeriodo(TDataHora inicio, TDataHora fim);
    /// The line shown when a refresh finds nothing pending, naming the configured sector list if any.
    static QString MensagemSemPendencias(const QString& setores);

signals:
    /// Show this screenful.
    void telaExibida(const TTelaSetor& tela);
    /// Nothing pending: show this line in place of the grid.
    void semPendencias(const QString& mensagem);
    /// The status texts (`textoPeriodo()`, `textoAtualizacao()`) or the data's age changed.
    void statusMudou();
    /// A refresh starts its run on the engine; the engine's progress follows until `progressoEncerrado`.
    void refreshIniciado();
    void progressoMensagem(const QString& texto);
    void progressoContagem(int total);
    void progressoPercentual(int valor);
    void progressoEncerrado();
    /// A refresh ended (successfully or not) and the refresh timer runs again.
    void refreshTerminado(bool sucesso);
    /// A start-up (settings, password, connection, the server's date) failed; it is tried again later.
    void inicioFalhou();
    /// A rotation tick or a key showed a page.
    void paginaExibida();
    /// The server's day moved on since the snapshot was read: the pages and the summary now count its rows
    /// against the new day (`DataReferencia()`), without a refresh.
    void diaMudou();

private:
    void ConectarBanco();
    QString avisosConfiguracao() const;
    QString explicarErroBanco(const TFalha& falha) const;
    void descartarInicio();
    void definirPeriodo(const QString& texto);

    void AtualizarConsulta();
    void aoConcluir(TResultadoDistribuicao&& resultado);
    void aoFalhar(const TFalha& falha);
    void encerrarProgresso();
    void passoFinal(bool sucesso);
    void CarregarResultado(TResultadoDistribuicao resultado);
    void tmTempoTimer();
    void exibirAtual();
    void exibir(const TTelaSetor& tela);
    void exibirVazio();
    void atualizarIdade();
    /// When the server's day has moved on since the snapshot's base date, the pages are built again
    /// with the new day: yesterday's rows turn overdue and reach the TOTAL row without a refresh.
    void acompanharDia();
    qint64 intervaloMs(int segundos) const;
    /// Carries out the move a key asked for; whether a screenful was shown.
    bool moverPorTecla(const TPedidoRotacao& pedido);
    /// The hold's status text and the timer that ends it, after a key or when it ends.
    void acompanharPausa();
    void terminarPausa();

    TOpcoesPrograma m_opcoes;
    QString m_modo;
    QSize m_area;
    TRelatorErros m_erros;
    TRegistroEstado m_registro;
    std::unique_ptr<TParametros> m_configuracao;
    /// Read at construction and not yet used by a start-up: the first start-up takes it as it is.
    bool m_configuracaoNova = true;
    std::optional<TParametrosConexao> m_parametrosConexao;
    std::unique_ptr<TConexaoFb> m_sqlCon;
    std::unique_ptr<TExecutorDistribuicao> m_distribuicao;
    TDataHora m_dataReferencia;
    TRotacaoSetores m_cdsProducao;
    QString m_textoPeriodo;
    bool m_iniciado = false;
    bool m_emCurso = false;
    bool m_exibindoVazio = false;
    bool m_antigos = false;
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

    TTemporizador* m_tmConsultaDados = nullptr;
    TTemporizador* m_tmTempo = nullptr;
    TTemporizador* m_tmIdade = nullptr;
    TPausaRotacao m_pausa;
    QString m_textoPausa;
    /// Ends a hold when its time is up.
    TTemporizador* m_tmPausa = nullptr;
};
