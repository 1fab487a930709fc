#pragma once

#include "core/TDataHora.h"
#include "dashboard/TAndon.h"
#include "dashboard/TCicloAtualizacao.h"
#include "dashboard/TConducaoRotacao.h"
#include "dashboard/TIdadePainel.h"
#include "dashboard/TInicioPainel.h"
#include "dashboard/TOpcoesPrograma.h"
#include "dashboard/TPausaRotacao.h"
#include "dashboard/TRegistroEstado.h"
#include "dashboard/TRelatorErros.h"
#include "dashboard/TTemposPainel.h"
#include "engine/TResultadoDistribuicao.h"
#include "history/THistorico.h"
#include "pages/TLegibilidade.h"
#include "pages/TRotacaoSetores.h"
#include "settings/TParametros.h"

#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QSizeF>
#include <functional>
#include <memory>

class TTemporizador;

/// The dashboard without a face: it starts the system (settings, connection, engine, base date), refreshes
/// the data on its interval through the engine (which works on its own thread: no caller ever waits for the
/// database after start-up), turns through the sectors of its snapshot one screenful at a time, and keeps
/// the data's age, the status texts, the error reporter and the log. The window, the web server's mode and
/// the export are faces on it: each gives the screen size that screenfuls are cut for and shows what the
/// signals hand it.
///
/// It owns one part per job and wires them: the start-up (TInicioPainel), the refresh cycle
/// (TCicloAtualizacao), the rotation driver (TConducaoRotacao) and the data's age (TIdadePainel).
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
    void definirArea(QSize area);
    QSize area() const { return m_rotacao.area(); }
    /// The screen the face shows on: its resolution and the size it reports in millimetres (empty: none). The
    /// viewing distance ([TELA] DISTANCIA, POLEGADAS) is judged on it; a face that gives none is judged on its
    /// area as a screen of POLEGADAS.
    void definirTela(QSize resolucao, QSizeF milimetros);
    /// The viewing distance's rule on the face's screen, with the settings of the last start-up.
    TLegibilidade legibilidade() const;

    /// The start-up steps: settings, connection, engine, base date, status text, empty snapshot.
    /// On failure the error is reported, nothing half-made is kept, and false is returned; the
    /// refresh timer tries again.
    bool FormCreate();
    bool iniciado() const { return m_inicio.iniciado(); }
    /// The first refresh at once, then the refresh and age timers on their intervals.
    void comecar();
    /// Everything stops; a run under way ends on its own.
    void parar();

    TRelatorErros& Erros() { return m_erros; }
    const TRelatorErros& Erros() const { return m_erros; }
    /// The settings of the last start-up (none before the first one).
    const TParametros* Configuracao() const { return m_inicio.configuracaoNova() ? nullptr : &m_inicio.configuracao(); }
    /// The `[WEB]` section, as read when the dashboard was made (the web server starts before the database).
    const TConfiguracaoWeb& ConfiguracaoWeb() const { return m_inicio.configuracao().WEB; }
    TDataHora DataReferencia() const { return m_dataReferencia; }
    /// The server date and the window of exit dates of the result on screen (empty before the first).
    const TDatasResultado& datasResultado() const { return m_datasResultado; }
    /// Whether the data come from another instance ([FONTE] URL) instead of the database.
    bool seguindoFonte() const { return m_ciclo.seguindoFonte(); }
    /// The random part of the refresh waits (tests fix it).
    void definirSemente(quint32 semente) { m_ciclo.definirSemente(semente); }
    /// The refresh interval the data's age is judged by: this instance's, or its source's when longer.
    qint64 intervaloIdadeMs() const;
    /// The snapshot of the last good result, with the rotation's place in it.
    const TRotacaoSetores& cdsProducao() const { return m_rotacao.setores(); }
    /// "Periodo dd/MM/yyyy até dd/MM/yyyy" of the data on screen (empty before a start-up).
    QString textoPeriodo() const { return m_textoPeriodo; }
    /// "Atualizado às hh:mm" (empty before the first good refresh).
    QString textoAtualizacao() const;
    TTemporizador& tmConsultaDados() const { return m_ciclo.tmConsultaDados(); }
    TTemporizador& tmTempo() const { return m_rotacao.tmTempo(); }
    bool refreshEmCurso() const { return m_ciclo.emCurso(); }
    QDateTime ultimaAtualizacao() const { return m_ultimaAtualizacao; }
    /// The last good refresh: how long it ran and how many statements it sent (-1: none yet).
    qint64 duracaoUltimaMs() const { return m_ciclo.duracaoUltimaMs(); }
    qint64 comandosUltima() const { return m_ciclo.comandosUltima(); }
    /// The screenful last shown: the sector's position in the snapshot (-1: none yet), screenful k of n.
    using PosicaoExibida = TConducaoRotacao::PosicaoExibida;
    PosicaoExibida posicaoExibida() const { return m_rotacao.posicaoExibida(); }
    bool dadosAntigos() const { return m_idade.antigos(); }
    /// How old the numbers are, on the monotonic clock (`relogioMs()`).
    const TIdadeDados& idadeDados() const { return m_idade.dados(); }
    qint64 relogioMs() const { return m_idade.relogioMs(); }
    /// Tests set the monotonic clock (milliseconds) that the data age and the server's day are read on.
    void definirRelogio(std::function<qint64()> relogio) { m_idade.definirRelogio(std::move(relogio)); }
    /// Tests put their own alarm for the band's moment in place of the timer's (the panel takes it).
    void definirDespertador(TDespertador* despertador) { m_idade.definirDespertador(despertador); }
    /// The screen shown again from the snapshot for the area as it is now: after a resize or a change of
    /// screen. Keeps the sector and the screenful number.
    void reexibir();

    /// Each sector with a limit ([LIMITES]) against it, for the snapshot on screen (never null).
    std::shared_ptr<const TSituacaoAndon> andon() const { return m_andon.situacao(); }

    /// A key from a person at the board: Enter with no digits typed acknowledges the sectors over their limit
    /// (the error box, a window of its own, takes the Enter that closes it first). Otherwise it steps through the
    /// pages, jumps to a sector or holds the rotation (see TPausaRotacao). Refreshes go on while held; the held page is
    /// rebuilt from new data. A hold ends by itself `MINUTOS_PAUSA` minutes after the last key; then, or with Home, the
    /// rotation goes on from the page on screen, a whole page interval later.
    void tecla(TTecla tecla, int digito = -1);
    /// Whether a person holds the page.
    bool pausado() const;
    /// The status bar's text while held ("" otherwise): when the rotation comes back by itself.
    QString textoPausa() const { return m_rotacao.textoPausa(); }
    /// MINUTOS_PAUSA as in effect.
    int minutosPausa() const;
    /// The settings' times in milliseconds, as the faces use them (for no settings before the first start-up).
    TTemposPainel tempos() const;
    /// The history the good refreshes go to (none when HISTORICO is empty or before the first start-up).
    const THistorico* historico() const { return m_historico.get(); }
    /// The pending pairs' movement of the summary on screen, decided from the history after each good refresh
    /// (none without a history, or before the first is decided).
    const std::shared_ptr<const TMovimentoResumo>& movimento() const { return m_movimento; }
    /// Tests put their own wall clock in place of the PC's: the refreshes' times, and so the history and the
    /// shift, go by it.
    void definirRelogioParede(std::function<QDateTime()> relogio) { m_relogioParede = std::move(relogio); }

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
    /// A sector went over or under its limit, or an acknowledgement was given (`andon()`).
    void andonMudou();
    /// The server's day moved on since the snapshot was read: the pages and the summary now count its rows
    /// against the new day (`DataReferencia()`), without a refresh.
    void diaMudou();
    /// A new `movimento()`.
    void movimentoMudou();

private:
    void descartarInicio();
    void definirPeriodo(const QString& texto);
    /// A good run's result, made ready off this thread, becomes the snapshot on screen; the number of its
    /// sectors.
    int CarregarResultado(std::shared_ptr<const TInstantaneoPronto> pronto);
    void atualizarIdade();
    /// When the server's day has moved on since the snapshot's base date, the pages are built again
    /// with the new day: yesterday's rows turn overdue and reach the TOTAL row without a refresh.
    void acompanharDia();
    /// The andon of the snapshot on screen, from its summary (made off this thread when limits are set).
    void avaliarAndon();
    /// The history of the settings just read: kept while its file and days stay the same.
    void abrirHistorico(const TParametros& configuracao);
    /// The rotation's screenfuls follow the viewing distance on the screen as it is now.
    void aplicarLegibilidade();

    TOpcoesPrograma m_opcoes;
    QString m_modo;
    TRelatorErros m_erros;
    TRegistroEstado m_registro;
    TInicioPainel m_inicio;
    TIdadePainel m_idade;
    TConducaoRotacao m_rotacao;
    TCicloAtualizacao m_ciclo;
    TDataHora m_dataReferencia;
    QString m_textoPeriodo;
    QDateTime m_ultimaAtualizacao;
    TDatasResultado m_datasResultado;
    /// The snapshot (only compared) and the day whose pages are being made for the new day.
    const TInstantaneoPaginas* m_diaBase = nullptr;
    TDataHora m_diaPedido;
    std::unique_ptr<THistorico> m_historico;
    int m_diasHistorico = 0;
    TAndon m_andon;
    std::shared_ptr<const TMovimentoResumo> m_movimento;
    std::function<QDateTime()> m_relogioParede = [] { return QDateTime::currentDateTime(); };
    QSize m_resolucao;
    QSizeF m_milimetros;
};
