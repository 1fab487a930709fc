#pragma once

#include <QPoint>
#include <QSize>
#include <memory>

class QFrame;
class QWidget;
class TPainel;
class TProgresso;
struct TMedidasJanela;

/// The progress overlay: the panel in the window's lower right corner that shows the engine's progress
/// while a refresh runs (TProgresso draws its frames and texts). Its frames are the window's children; it
/// follows the window's size between runs and keeps the size a run started with until the run ends.
class TSobreposicaoProgresso
{
public:
    TSobreposicaoProgresso(QWidget& janela, TPainel& painel);
    ~TSobreposicaoProgresso();
    Q_DISABLE_COPY_MOVE(TSobreposicaoProgresso)

    QFrame* pnProgresso() const { return m_pnProgresso; }
    /// Sizes the panel for the window's measures (not while a run shows on it) and places it in the corner.
    void aplicarMedidas(const TMedidasJanela& medidas);
    /// The panel in its corner, on top, shown.
    void mostrar();
    /// The overlay for the run under way, at the window's scale: it follows the engine's messages, count and
    /// percentages.
    void iniciar(double escala);
    /// The run ended: the last frame, then the overlay goes (the panel is hidden when the refresh ends).
    void encerrar();
    void esconder();
    /// The overlay goes at once (the window closes).
    void descartar();

    /// The panel's top-left corner for a client area of the given size: 25 and 50 pixels of the design
    /// from the right and bottom edges, scaled with the window.
    static QPoint Posicao(QSize areaCliente, QSize painel);

private:
    QWidget& m_janela;
    TPainel& m_painel;
    QFrame* m_pnProgresso = nullptr;
    QFrame* m_pnStatus = nullptr;
    std::unique_ptr<TProgresso> m_progresso;
    /// The engine's latest percentage not yet drawn (-1: none waiting).
    int m_percentualPendente = -1;
};
