#include "TPanelDraw.h"

#include "TPNGObject.h"

#include <QPainter>

TPanelDraw::TPanelDraw(QWidget* pai)
    : QWidget(pai)
{
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(255, 0, 0));
    setPalette(paleta);
    // The whole surface is painted on every paint; nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanelDraw::DefinirImagem(const TPNGObject& quadro)
{
    m_original = quadro.imagem(); // decodes now, so that a damaged picture fails here and never in a paint
    escalar();
    repaint();
}

void TPanelDraw::DefinirAreaQuadro(const QRect& area)
{
    m_areaQuadro = area;
    escalar();
    update();
}

void TPanelDraw::escalar()
{
    // Scaled once per frame change rather than at every paint: a paint is then a plain copy.
    if (m_original.isNull() || m_areaQuadro.isEmpty())
        m_quadro = QImage();
    else if (m_original.size() == m_areaQuadro.size())
        m_quadro = m_original;
    else
        m_quadro = m_original.scaled(m_areaQuadro.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TPanelDraw::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // White over everything: the panel's own red would be painted over at once, so it is not painted at all.
    p.fillRect(rect(), Qt::white);
    if (!m_quadro.isNull())
        p.drawImage(m_areaQuadro.topLeft(), m_quadro);
}
