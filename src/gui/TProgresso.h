#pragma once

#include "TdmProgresso.h"
#include "core/TContadorProgresso.h"
#include "core/TRelatorProgresso.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

class QLabel;
class QWidget;
class TPNGObject;
class TPanelDraw;

/// The progress reporter of one engine run, drawn over a panel of the window.
///
/// Construction covers the host's parent with a white TPanelDraw showing the ring frame of the current
/// percentage and, along its bottom edge, a 24-pixel status line; the host and its visible children are hidden
/// until Finalizar gives them back. The reporter lives on the window's thread and is never called from another:
/// the engine works on a worker thread and a relay forwards only the changes of percentage and status text.
/// None of these methods lets the event loop run; the window thread's own loop paints between the calls.
///
/// Finalizar removes the overlay and restores the host; after it the reporter is only released.
/// The caption of a host is its "text" property (a QLabel's text), cleared by Finalizar when the host has one.
class TProgresso : public QObject, public TRelatorProgresso
{
    Q_OBJECT

public:
    /// Builds and shows the overlay with frame 0 and "Aguarde... Gerando Relatório". The host must have a
    /// parent widget. Frames that cannot be loaded throw TErro before anything on screen is touched.
    /// `escala` is the window's scale (1 for the design's 1600 × 900): the status line, its font and the
    /// largest frame follow it.
    explicit TProgresso(
        QWidget* host, const QString& pastaQuadros = TdmProgresso::pastaRecursos(), double escala = 1.0);
    ~TProgresso() override;
    Q_DISABLE_COPY(TProgresso)

    void ExibirMensagem(const QString& texto) override;
    /// The rows of the run: counter and shown percent go back to 0, the frame on screen stays.
    void IniciarContagem(int total) override;
    /// One row done; the frame changes only when the truncated percentage does.
    void Incrementar() override;
    void Finalizar() override;

    /// Shows the frame of a percentage (0 to 100) directly, for the relay that counts on the engine's thread.
    /// Like Incrementar, it throws TErro when the frame's picture does not decode (the frame on screen stays):
    /// a caller that reaches it through the event loop must catch it there.
    void ExibirPercentual(int percentual);
    /// The percentage whose frame is on screen.
    int quadroExibido() const { return m_quadroExibido; }

private:
    void construirPainel();
    void ocultarHost();
    void mostrarQuadro(int percentual);
    void removerPainel();

    QPointer<QLabel> m_rotulo;
    QPointer<TPanelDraw> m_painel;
    QPointer<QWidget> m_host;
    std::unique_ptr<TdmProgresso> m_modulo;
    QPointer<QWidget> m_pai;
    TContadorProgresso m_contador;
    int m_quadroExibido = 0;
    double m_escala = 1.0;
    // Borrowed from m_modulo; not used once it is released.
    std::array<const TPNGObject*, 101> m_quadros {};
    QList<QPointer<QWidget>> m_filhosOcultos;
};
