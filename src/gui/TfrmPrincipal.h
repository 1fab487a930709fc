#pragma once

#include "dashboard/TOpcoesPrograma.h"
#include "dashboard/TPausaRotacao.h"

#include <QMainWindow>
#include <memory>

class QFrame;
class QKeyEvent;
class QLabel;
class QScreen;
class QStatusBar;
class QTimer;
class QVBoxLayout;
class TCaixaErros;
class TEnergiaTela;
class TPainel;
class TSobreposicaoProgresso;
class TVisaoPagina;

/// The dashboard's window: a face on the dashboard's core (TPainel), which it owns. It gives the core its size, shows
/// the screenfuls, the status bar and the data's age that the core publishes, the progress overlay while a refresh
/// runs (TSobreposicaoProgresso), and the errors in the notices' band under the grid (TCaixaErros); the screen's
/// power is TEnergiaTela's. It fills its screen, and
/// follows the screen when it changes.
///
/// The person's keys (TTecla) are read whatever part of the window has the focus, and handed to the core.
/// The picture (band, grid and status bar) stands in a frame placed at the layout's `Quadro`, on black; every
/// `[CONFIG] MINUTOS_DESLOCAMENTO` minutes it moves a step along the burn-in path (TDeslocamento.h).
///
/// Every event handler catches at its boundary and hands errors to the core's reporter.
class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    /// The window owns its core, made for `opcoes`.
    explicit TfrmPrincipal(TOpcoesPrograma opcoes, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    /// Fills the screen and starts the core (see TPainel::FormCreate); the first refresh runs once shown.
    bool FormCreate();
    /// Closes the window for good, as a stop signal does: with `--kiosk` the only way to close it.
    void encerrar();
    /// Close requests ignored so far (`--kiosk`).
    int pedidosIgnorados() const { return m_pedidosIgnorados; }

    TPainel& painel() const { return *m_painel; }
    TCaixaErros& caixaErros() const { return *m_caixaErros; }
    TVisaoPagina& visaoPagina() const { return *m_visao; }
    /// The screen's care, made with the window and started when it is first shown (tests set its clock).
    TEnergiaTela& energiaTela() const { return *m_energiaTela; }
    QFrame* pnProgresso() const;
    QLabel* textoStatus() const { return m_sbPeriodo; }
    QLabel* textoAtualizacao() const { return m_sbAtualizacao; }
    QLabel* textoPausa() const { return m_sbPausa; }
    /// A person holds the page (`texto`: when the rotation comes back by itself): the band's hold mark, the
    /// notices' band and the status bar's text.
    void mostrarPausa(bool pausado, const QString& texto);
    QStatusBar* barraStatus() const { return m_sbStatus; }
    /// The frame of the picture: band, grid and status bar.
    QWidget* quadro() const { return m_quadro; }
    /// The burn-in path's step the picture stands at (0: home).
    long long passoDeslocamento() const { return m_passoDeslocamento; }
    /// The picture to the path's next step; the shift's timer calls it.
    void avancarDeslocamento();

    /// The panel's top-left corner for a client area of the given size: 25 and 50 pixels of the design
    /// from the right and bottom edges, scaled with the window.
    static QPoint PosicaoProgresso(QSize areaCliente, QSize painel);

signals:
    /// One of the person's keys (`digito` 0 to 9 with TTecla::Digito, -1 otherwise).
    void teclaLida(TTecla tecla, int digito);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void criarLayout();
    /// The black background and, on it, the frame the picture is laid out in.
    QVBoxLayout* criarQuadro();
    void ligarPainel();
    void maximizar();
    /// Sizes everything but the grid for the window's size.
    void aplicarMedidas();
    void mostrarStatus();
    /// Hands the key on when it is one of the person's keys; false for any other key.
    bool lerTecla(const QKeyEvent& evento);
    void iniciarProgresso();
    void encerrarProgresso();
    /// A kiosk PC may boot before its TV is on: when the window lands on another screen, or its screen
    /// changes size, the window fills that screen again.
    void acompanharTela();
    void mudouDeTela(QScreen* tela);
    /// The screen the viewing distance is judged on.
    void seguirTela(const QScreen* tela);
    void preencherTela();
    /// The picture at its home moved by the path's current step.
    void posicionarQuadro();
    /// The shift's timer on the interval of the settings in use, stopped (and the picture home) when they
    /// turn it off or there are none yet.
    void armarDeslocamento();
    /// Keeps the screen awake while the board runs, and off outside the settings' HORARIO.
    void ligarEnergiaTela();
    /// Outside the hours a key wakes the board for MINUTOS_PAUSA minutes after the last key; true when the key
    /// only woke it.
    bool acordarComTecla();

    std::unique_ptr<TPainel> m_painel;
    std::unique_ptr<TCaixaErros> m_caixaErros;
    bool m_mostrada = false;
    bool m_encerrando = false;
    int m_pedidosIgnorados = 0;
    bool m_reexibicaoPendente = false;
    QWidget* m_quadro = nullptr;
    TVisaoPagina* m_visao = nullptr;
    QLabel* m_sbPeriodo = nullptr;
    QLabel* m_sbAtualizacao = nullptr;
    QLabel* m_sbPausa = nullptr;
    QStatusBar* m_sbStatus = nullptr;
    std::unique_ptr<TSobreposicaoProgresso> m_sobreposicao;
    QTimer* m_tmDeslocamento = nullptr;
    long long m_passoDeslocamento = 0;
    std::unique_ptr<TEnergiaTela> m_energiaTela;
};
