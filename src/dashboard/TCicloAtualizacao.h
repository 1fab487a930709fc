#pragma once

#include "core/TFalha.h"
#include "dashboard/TFormatoResultado.h"
#include "engine/TFiltros.h"
#include "engine/TParametrosConexao.h"
#include "engine/TResultadoDistribuicao.h"
#include "pages/TInstantaneoPronto.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class TExecutorDistribuicao;
class TIdadePainel;
class TInicioPainel;
class TRegistroEstado;
class TRelatorErros;
class TSeguidorFonte;
class TTemporizador;

/// The refresh cycle: on its timer, a start-up when none has succeeded yet (tried again on the refresh
/// interval), then the filters checked and a run started on the engine, whose end (good or failed) arms the
/// timer again. The engine works on its own thread; nothing here waits for the database.
///
/// After the first refresh every wait is the refresh interval plus a random part of up to a tenth of it, so
/// that screens started together (after a power cut) do not all query the server at the same moments.
///
/// With a source (`criarSeguidor`) the cycle reads another instance's result instead of running the engine:
/// the same load, the same timer, and the data's age that of the source (when it read the numbers), not of
/// the transfer. A failed read is tried again after at most a few seconds.
///
/// A good run's result is made ready to be shown (TInstantaneoPronto) on a thread of the cycle's own, one
/// result after another in the order they came, and only then loaded on the cycle's thread: loading a big
/// result is a swap of pointers, and the snapshot it replaces is freed on that thread too.
class TCicloAtualizacao : public QObject
{
    Q_OBJECT
public:
    /// What the cycle asks of the dashboard it serves.
    struct Passos
    {
        /// A start-up; whether it succeeded.
        std::function<bool()> iniciar;
        /// The base date the filters count their days from.
        std::function<TDataHora()> dataReferencia;
        /// What turns a result into the snapshot ready to be shown: taken on the cycle's thread when a result
        /// comes (it copies what it needs, such as the place on screen), run on the cycle's preparing thread.
        std::function<std::function<std::shared_ptr<const TInstantaneoPronto>(TResultadoDistribuicao&&)>()> preparar;
        /// Loads a ready snapshot (may throw); the number of sectors it holds.
        std::function<int(std::shared_ptr<const TInstantaneoPronto>)> carregar;
        /// After every refresh, good or failed, with the refresh timer running again.
        std::function<void()> terminado;
    };

    TCicloAtualizacao(const TInicioPainel& inicio, TRelatorErros& erros, TRegistroEstado& registro, TIdadePainel& idade,
        Passos passos, QObject* parent = nullptr);
    ~TCicloAtualizacao() override;

    /// The engine for the connection a start-up chose.
    void criarExecutor(const TParametrosConexao& parametros, const QString& pastaTrace);
    /// Results read from the instance at `fonte` (http://host:port) instead of the database.
    void criarSeguidor(const QUrl& fonte);
    /// Everything stops; a run under way ends on its own (see TExecutorDistribuicao).
    void descartarExecutor();
    /// Whether results come from a source instead of the database.
    bool seguindoFonte() const { return m_seguidor != nullptr; }

    /// A source's last good result as this cycle maps it onto its own monotonic clock: when the source loaded
    /// the numbers and when its run started. None when the data come from the database.
    struct TLeituraFonte
    {
        TLeituraResultado leitura;
        qint64 lidoMs = 0;
        qint64 inicioMs = 0;
    };
    const std::optional<TLeituraFonte>& leituraFonte() const { return m_leituraFonte; }

    /// The random part of the waits (tests fix it).
    void definirSemente(quint32 semente) { m_sorteio.seed(semente); }
    /// The wait after a refresh: `intervaloMs` plus 0 to a tenth of it, from `sorteio`.
    static qint64 intervaloEspalhado(qint64 intervaloMs, QRandomGenerator& sorteio);
    /// How long a failed read of the source waits at most before the next (seconds of the clock); a source
    /// that answers with Retry-After is asked again after that many seconds, at least one.
    static constexpr int segundosNovaLeituraFonte = 5;

    TTemporizador& tmConsultaDados() const { return *m_tmConsultaDados; }
    bool emCurso() const { return m_emCurso; }
    qint64 duracaoUltimaMs() const { return m_duracaoUltimaMs; }
    qint64 comandosUltima() const { return m_comandosUltima; }
    /// The monotonic moment the refresh under way started (its run reads the server's time stamp first).
    qint64 inicioExecucaoMs() const { return m_inicioExecucaoMs; }
    void encerrarProgresso();
    /// A good result, from the engine or from any other source of results: made ready off this thread, then
    /// loaded, and the refresh ends (`terminou`). Results are loaded in the order they are handed in.
    void entregar(TResultadoDistribuicao&& resultado);
    /// Any other snapshot made ready the same way (the pages of a new day): `preparar` on the preparing thread,
    /// after what is queued there, then `usar` with it on this thread; an error is reported.
    void prepararAparte(std::function<std::shared_ptr<const TInstantaneoPronto>()> preparar,
        std::function<void(std::shared_ptr<const TInstantaneoPronto>)> usar);
    /// Lets go of a replaced snapshot (or anything big) on the preparing thread, after what is queued there.
    void liberar(std::shared_ptr<const void> antigo);

signals:
    void iniciado();
    void progressoMensagem(const QString& texto);
    void progressoContagem(int total);
    void progressoPercentual(int valor);
    void progressoEncerrado();
    void terminou(bool sucesso);

private:
    void AtualizarConsulta();
    void aoConcluir(TResultadoDistribuicao&& resultado);
    /// On the cycle's thread: a result made ready, or why it could not be.
    void aoPreparar(const std::shared_ptr<const TInstantaneoPronto>& pronto, const QString& falha);
    void aoFalhar(const TFalha& falha);
    void lerFonte();
    void aoLerFonte(TResultadoDistribuicao&& resultado, const TLeituraResultado& leitura);
    void aoFonteInalterada(const TLeituraResultado& leitura);
    void fonteLida(const TLeituraResultado& leitura);
    /// The errors of a trouble that is over go; the settings' warnings stay as long as their box does.
    void limparErros();
    void passoFinal(bool sucesso);

    const TInicioPainel& m_inicio;
    TRelatorErros& m_erros;
    TRegistroEstado& m_registro;
    TIdadePainel& m_idade;
    Passos m_passos;
    std::unique_ptr<TExecutorDistribuicao> m_distribuicao;
    std::unique_ptr<TSeguidorFonte> m_seguidor;
    std::optional<TLeituraFonte> m_leituraFonte;
    QRandomGenerator m_sorteio { QRandomGenerator::global()->generate() };
    TTemporizador* m_tmConsultaDados = nullptr;
    bool m_emCurso = false;
    QElapsedTimer m_duracaoExecucao;
    qint64 m_duracaoUltimaMs = -1;
    qint64 m_comandosUltima = -1;
    qint64 m_inicioExecucaoMs = 0;
    /// One thread: results are made ready in the order they come. Emptied before anything else goes.
    QThreadPool m_preparacao;
};
