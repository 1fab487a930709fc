#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class TPNGObject;

/// The drawing panel of the progress overlay: paints its whole surface white and the current frame scaled
/// into the frame area. Its own colour is red, which shows only through the status label that takes it.
class TPanelDraw : public QWidget
{
    Q_OBJECT

public:
    explicit TPanelDraw(QWidget* pai);

    /// Shows the picture at once: decoded and scaled here, painted before returning when the panel is visible.
    /// A picture that does not decode throws TErro and leaves the current frame on screen.
    void DefinirImagem(const TPNGObject& quadro);
    /// Where the frame is drawn, in the panel's coordinates; an empty area draws no frame.
    void DefinirAreaQuadro(const QRect& area);

    const QRect& areaQuadro() const { return m_areaQuadro; }
    /// The frame as drawn (already scaled to the frame area).
    const QImage& quadro() const { return m_quadro; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void escalar();

    QImage m_original;
    QImage m_quadro;
    QRect m_areaQuadro;
};
