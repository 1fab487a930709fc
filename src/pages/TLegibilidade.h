#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

/// How large a text must be on one screen for its farthest reader. A text read from d metres needs
/// capitals (and digits) at least d × 5.8 mm tall (20 minutes of arc); a screen's millimetres per pixel come
/// from its diagonal and its resolution. No distance: no minimum, every size is the design's.
///
/// The window, the export and the web page all size their texts through this one rule: its minimum cap
/// height, in pixels of the screen, goes to the layout (DisporPagina, DisporResumo, MedirJanela), which
/// gives no text of a number or a state a smaller one.
class TLegibilidade
{
public:
    /// Where the screen's size came from.
    enum class Origem
    {
        /// Neither a diagonal nor a size the screen reports: the design's sizes.
        Nenhuma,
        /// The settings' POLEGADAS.
        Polegadas,
        /// The size the screen reports (QScreen::physicalSize).
        Tela,
        /// A browser's CSS pixel, 1/96 of an inch by definition.
        PixelCss,
    };

    /// Millimetres of cap height per metre of distance.
    static constexpr double mmPorMetro = 5.8;

    /// No distance.
    TLegibilidade() = default;
    /// `distancia` metres (0 or less: none) on a screen of `resolucao` pixels: its diagonal `polegadas`
    /// when above 0, else `fisicoMm` (the size the screen reports) when it has both sides.
    static TLegibilidade Para(double distancia, double polegadas, QSize resolucao, QSizeF fisicoMm = {});
    /// The same for a browser that gives its screen in CSS pixels: without a diagonal, the CSS pixel's own size.
    static TLegibilidade ParaNavegador(double distancia, double polegadas, QSize telaCss);

    /// Whether a distance applies (a distance and a screen size were both given).
    bool ativa() const { return m_mmPorPixel > 0 && m_distancia > 0; }
    double distancia() const { return m_distancia; }
    Origem origem() const { return m_origem; }
    QSize resolucao() const { return m_resolucao; }
    double mmPorPixel() const { return m_mmPorPixel; }
    /// The screen's diagonal as used, in inches; 0 without a screen size.
    double diagonalPolegadas() const;
    /// distancia × 5.8 mm, in millimetres.
    double alturaMaiusculaMm() const { return m_distancia * mmPorMetro; }
    /// The same in pixels of the screen; 0 when no distance applies.
    double alturaMaiusculaMinima() const { return ativa() ? alturaMaiusculaMm() / m_mmPorPixel : 0; }
    /// One line for --check: the distance, the screen's size and where it came from, the cap height.
    QString descricao() const;

    /// A screen's millimetres per pixel from its diagonal and its resolution (square pixels).
    static double MmPorPixel(double polegadas, QSize resolucao);
    /// The height of the capitals of the dashboard's face at `pixels` (QFontMetricsF::capHeight, and the ink
    /// of an "H" and of the digits as they are drawn, whichever is the least).
    static double AlturaMaiuscula(int pixels, bool negrito = false);
    /// The smallest pixel size of the dashboard's face whose capitals are at least `altura` pixels tall;
    /// 1 for 0 or less.
    static int PixelsFonte(double altura, bool negrito = false);
    /// `pixels`, or the size PixelsFonte gives for `altura` when that is larger.
    static int PixelsFonteNoMinimo(int pixels, double altura, bool negrito = false);

private:
    double m_distancia = 0;
    double m_mmPorPixel = 0;
    QSize m_resolucao;
    Origem m_origem = Origem::Nenhuma;
};
