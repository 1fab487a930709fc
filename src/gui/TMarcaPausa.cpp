/*
 * Draws two upright bars in a fixed-size widget, with every measure derived from one height.
 */
#include "TMarcaPausa.h"

#include <QPainter>

TMarcaPausa::TMarcaPausa(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("marcaPausa"));
    definirAltura(m_altura);
}

void TMarcaPausa::definirAltura(int altura)
{
    m_altura = std::max(altura, 6);
    // The gap before the sign keeps it apart from the header text or the data's age.
    setFixedSize(m_altura * 3 / 2, m_altura);
    update();
}

QRectF TMarcaPausa::barraEsquerda() const
{
    const double largura = m_altura * 0.3;
    // Measured back from the right edge, so the spare width falls on the left. At height 30 the
    // widget is 45 wide: this bar spans 18 to 27, the other 36 to 45.
    return { width() - m_altura * 0.9, 0, largura, double(m_altura) };
}

QRectF TMarcaPausa::barraDireita() const
{
    return barraEsquerda().translated(m_altura * 0.6, 0);
}

void TMarcaPausa::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(palette().color(QPalette::WindowText));
    pintor.drawRect(barraEsquerda());
    pintor.drawRect(barraDireita());
}
