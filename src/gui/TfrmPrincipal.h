#pragma once

#include "dashboard/TOpcoesPrograma.h"

#include <QMainWindow>
#include <memory>

class QFrame;
class QLabel;
class QScreen;
class QStatusBar;
class TCaixaErros;
class TEnergiaTela;
class TPainel;
class TProgresso;
class TVisaoPagina;

/// The dashboard's window: a face on the dashboard's core (TPainel), which it owns. It gives the core its size, shows
/// the screenfuls, the status bar and the data's age that the core publishes, the progress overlay while a refresh
/// runs, and the error box. It fills its screen, and follows the screen when it changes.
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

    TPainel& painel() const { return *m_painel; }
    TCaixaErros& caixaErros() const { return *m_caixaErros; }
    TVisaoPagina& visaoPagina() const { return *m_visao; }
    QFrame* pnProgresso() const { return m_pnProgresso; }
    QLabel* textoStatus() const { return m_sbPeriodo; }
    QLabel* textoAtualizacao() const { return m_sbAtualizacao; }

    /// The panel's top-left corner for a client area of the given size: 25 and 50 pixels of the design
    /// from the right and bottom edges, scaled with the window.
    static QPoint PosicaoProgresso(QSize areaCliente, QSize painel);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void criarLayout();
    void ligarPainel();
    void maximizar();
    /// Sizes everything but the grid for the window's size.
    void aplicarMedidas();
    void mostrarStatus();
    void iniciarProgresso();
    void encerrarProgresso();
    /// A kiosk PC may boot before its TV is on: when the window lands on another screen, or its screen
    /// changes size, the window fills that screen again.
    void acompanharTela();
    void mudouDeTela(QScreen* tela);
    void preencherTela();
    /// Keeps the screen awake while the board runs, and off outside the settings' HORARIO.
    void ligarEnergiaTela();

    std::unique_ptr<TPainel> m_painel;
    std::unique_ptr<TCaixaErros> m_caixaErros;
    bool m_mostrada = false;
    bool m_reexibicaoPendente = false;
    TVisaoPagina* m_visao = nullptr;
    QLabel* m_sbPeriodo = nullptr;
    QLabel* m_sbAtualizacao = nullptr;
    QStatusBar* m_sbStatus = nullptr;
    QFrame* m_pnProgresso = nullptr;
    QFrame* m_pnStatus = nullptr;
    std::unique_ptr<TProgresso> m_progresso;
    /// The engine's latest percentage not yet drawn (-1: none waiting).
    int m_percentualPendente = -1;
    std::unique_ptr<TEnergiaTela> m_energiaTela;
};
