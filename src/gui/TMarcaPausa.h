#pragma once

#include <QWidget>

/// The hold mark in the header band: a pause sign (two upright bars) drawn in the band's text colour, so that it
/// reads from across the hall and needs no glyph from the font.
class TMarcaPausa : public QWidget
{
    Q_OBJECT
public:
    explicit TMarcaPausa(QWidget* parent = nullptr);

    /// The sign's height in pixels; the widget is that tall and keeps a gap before it.
    void definirAltura(int altura);
    /// The two bars, in the widget's coordinates.
    QRectF barraEsquerda() const;
    QRectF barraDireita() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int m_altura = 30;
};
