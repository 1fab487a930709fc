#pragma once

#include "dashboard/TPausaRotacao.h"
#include "pages/TRotacaoSetores.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>

class TIdadePainel;
class TInicioPainel;
class TRelatorErros;
class TTemporizador;

/// Drives the rotation through the snapshot: one screenful per page interval, the keys of a person at the
/// board, the hold they ask for and its end, and the screen shown again after a resize or new data. It cuts
/// screenfuls for the area the face gave and hands them out by its signals.
class TConducaoRotacao : public QObject
{
    Q_OBJECT
public:
    /// The screenful last shown: the sector's position in the snapshot (-1: none yet), screenful k of n.
    struct PosicaoExibida
    {
        int setor = -1;
        int tela = 0;
        int telas = 0;
    };

    /// `antesDoPasso` runs at every tick before the page turns (the server's day is followed there).
    TConducaoRotacao(const TInicioPainel& inicio, TRelatorErros& erros, const TIdadePainel& idade,
        std::function<void()> antesDoPasso, QObject* parent = nullptr);
    ~TConducaoRotacao() override;

    void definirArea(QSize area) { m_area = area; }
    QSize area() const { return m_area; }
    TRotacaoSetores& setores() { return m_cdsProducao; }
    const TRotacaoSetores& setores() const { return m_cdsProducao; }
    TTemporizador& tmTempo() const { return *m_tmTempo; }
    PosicaoExibida posicaoExibida() const { return m_posicaoExibida; }

    /// New data loaded: the same place rebuilt from them, or the word that nothing is pending; the rotation
    /// goes on from there at its own pace (it starts, its first tick at once, when it was not running).
    void mostrarDados();
    /// See TPainel::reexibir.
    void reexibir();
    void tecla(TTecla tecla, int digito);
    bool pausado() const;
    QString textoPausa() const { return m_textoPausa; }
    void definirDuracaoPausa(qint64 ms) { m_pausa.definirDuracao(ms); }
    /// The digits typed and still waiting for Enter (Enter without them acknowledges the andon).
    QString digitosPendentes() const { return m_pausa.digitos(relogioMs()); }
    void parar();

    /// The line shown when a refresh finds nothing pending, naming the configured sector list if any.
    static QString MensagemSemPendencias(const QString& setores);

signals:
    void telaExibida(const TTelaSetor& tela);
    void semPendencias(const QString& mensagem);
    void paginaExibida();
    /// The hold's status text changed.
    void pausaMudou();

private:
    qint64 relogioMs() const;
    void tmTempoTimer();
    void exibirAtual();
    void exibir(const TTelaSetor& tela);
    void exibirVazio();
    /// The page after the one on screen, built and laid out on a thread of its own while this one is shown,
    /// so that turning to it (a tick or a key) costs no build here.
    void adiantarSeguinte(const TTelaSetor& tela);
    /// Carries out the move a key asked for; whether a screenful was shown.
    bool moverPorTecla(const TPedidoRotacao& pedido);
    /// The hold's status text and the timer that ends it, after a key or when it ends.
    void acompanharPausa();
    void terminarPausa();

    const TInicioPainel& m_inicio;
    TRelatorErros& m_erros;
    const TIdadePainel& m_idade;
    std::function<void()> m_antesDoPasso;
    QSize m_area;
    TRotacaoSetores m_cdsProducao;
    bool m_exibindoVazio = false;
    PosicaoExibida m_posicaoExibida;
    TTemporizador* m_tmTempo = nullptr;
    TPausaRotacao m_pausa;
    QString m_textoPausa;
    /// Ends a hold when its time is up.
    TTemporizador* m_tmPausa = nullptr;
    /// The page whose follower was last built ahead: its snapshot (only compared: holding it would free a
    /// replaced snapshot here) and its place in it.
    const TInstantaneoPaginas* m_paginasAdiantadas = nullptr;
    int m_setorAdiantado = -2;
    /// One thread; emptied before anything else goes.
    QThreadPool m_adiantamento;
};
