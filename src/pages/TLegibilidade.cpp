/*
 * Turns a viewing distance and a screen's size into a least cap height, and finds the font size
 * that reaches it. Para and ParaNavegador settle the millimetres per pixel, from which the height
 * in pixels follows; PixelsFonte then tries sizes against the measured font. Measurements are kept
 * in one table shared by all threads behind a mutex, while the rest depends on its arguments or on
 * the object.
 */
#include "TLegibilidade.h"

#include "pages/TAparencia.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>

namespace {
constexpr double mmPorPolegada = 25.4;
/// A CSS pixel is 1/96 of an inch.
constexpr double mmPorPixelCss = mmPorPolegada / 96;

double diagonal(QSize resolucao)
{
    return std::hypot(double(resolucao.width()), double(resolucao.height()));
}
} // namespace

TLegibilidade TLegibilidade::Para(double distancia, double polegadas, QSize resolucao, QSizeF fisicoMm)
{
    TLegibilidade l;
    l.m_distancia = std::max(0.0, distancia);
    l.m_resolucao = resolucao;
    // Without a resolution the millimetres per pixel stay 0, so ativa() is false and the least
    // height is 0, even when a distance was given.
    if (resolucao.width() <= 0 || resolucao.height() <= 0)
        return l;
    if (polegadas > 0) {
        // A 55 inch diagonal at 1920 x 1080 is 1397 mm over about 2203 pixels, or 0.634 mm a
        // pixel. At 4 m the capitals need 23.2 mm, about 36.6 pixels.
        l.m_mmPorPixel = MmPorPixel(polegadas, resolucao);
        l.m_origem = Origem::Polegadas;
    } else if (fisicoMm.width() > 0 && fisicoMm.height() > 0) {
        // One factor from the two diagonals serves both axes, which takes the pixels as square.
        l.m_mmPorPixel = std::hypot(fisicoMm.width(), fisicoMm.height()) / diagonal(resolucao);
        l.m_origem = Origem::Tela;
    }
    return l;
}

TLegibilidade TLegibilidade::ParaNavegador(double distancia, double polegadas, QSize telaCss)
{
    TLegibilidade l = Para(distancia, polegadas, telaCss);
    // Para received no physical size, so with a valid screen no origin means no diagonal was
    // given. A CSS pixel is about 0.265 mm, so 4 m asks for about 87.7 pixels.
    if (l.m_origem == Origem::Nenhuma && telaCss.width() > 0 && telaCss.height() > 0) {
        l.m_mmPorPixel = mmPorPixelCss;
        l.m_origem = Origem::PixelCss;
    }
    return l;
}

double TLegibilidade::diagonalPolegadas() const
{
    return m_mmPorPixel > 0 ? m_mmPorPixel * diagonal(m_resolucao) / mmPorPolegada : 0;
}

QString TLegibilidade::descricao() const
{
    if (m_distancia <= 0)
        return QStringLiteral("no DISTANCIA: the design's sizes");
    const QString origem = m_origem == Origem::Polegadas ? QStringLiteral("POLEGADAS")
        : m_origem == Origem::Tela                       ? QStringLiteral("the size the screen reports")
        : m_origem == Origem::PixelCss                   ? QStringLiteral("the CSS pixel")
                                                         : QString();
    // Past this check a screen size is known, so the empty origin text above is never printed.
    if (!ativa())
        return QStringLiteral("DISTANCIA=%1 m, but no POLEGADAS and the screen reports no size: the design's sizes")
            .arg(m_distancia);
    return QStringLiteral("DISTANCIA=%1 m on a %2\" screen of %3 x %4 px (from %5, %6 mm a pixel): capitals at "
                          "least %7 mm, %8 px")
        .arg(m_distancia)
        .arg(diagonalPolegadas(), 0, 'f', 1)
        .arg(m_resolucao.width())
        .arg(m_resolucao.height())
        .arg(origem)
        .arg(m_mmPorPixel, 0, 'f', 3)
        .arg(alturaMaiusculaMm(), 0, 'f', 1)
        .arg(alturaMaiusculaMinima(), 0, 'f', 1);
}

double TLegibilidade::MmPorPixel(double polegadas, QSize resolucao)
{
    const double d = diagonal(resolucao);
    return polegadas > 0 && d > 0 ? polegadas * mmPorPolegada / d : 0;
}

double TLegibilidade::AlturaMaiuscula(int pixels, bool negrito)
{
    // Fonts are measured on every layout: each size once.
    static QMutex trava;
    static QHash<int, double> medidas;
    // Size and weight share one key: 20 regular is 40 and 20 bold is 41, so no two pairs collide.
    const int chave = pixels * 2 + (negrito ? 1 : 0);
    {
        const QMutexLocker travado(&trava);
        if (auto it = medidas.constFind(chave); it != medidas.cend())
            return *it;
    }
    // Measured with the lock released, so threads wanting a known size do not wait. Two threads
    // may measure the same size; the second insert just replaces an equal value.
    const QFontMetricsF m(TAparencia::fonte(pixels, negrito));
    // Hinting may round the drawn capitals below the font's nominal cap height: the least of the three.
    const double altura = std::min({ m.capHeight(), m.tightBoundingRect(QStringLiteral("H")).height(),
        m.tightBoundingRect(QStringLiteral("1")).height() });
    const QMutexLocker travado(&trava);
    medidas.insert(chave, altura);
    return altura;
}

// For a height of 36.6 the search starts at 48 and needs capitals of 37.6; at exactly 0.73 of the
// size it would stop at 52. The divisor must stay above the face's real ratio, or the search could
// start past the smallest size that fits.
int TLegibilidade::PixelsFonte(double altura, bool negrito)
{
    if (altura <= 0)
        return 1;
    // Capitals are about 0.73 of the pixel size in this face: start a little below and go up.
    int pixels = std::max(1, int(std::floor(altura / 0.76)));
    // A pixel to spare: hinting may round the drawn capitals a pixel below the metrics' figure.
    while (AlturaMaiuscula(pixels, negrito) < altura + 1)
        ++pixels;
    return pixels;
}

int TLegibilidade::PixelsFonteNoMinimo(int pixels, double altura, bool negrito)
{
    // A height of 0 leaves the design's size alone. A minimum only enlarges: if the height needs
    // 52, a size of 32 becomes 52 and 60 stays 60.
    return altura > 0 ? std::max(pixels, PixelsFonte(altura, negrito)) : pixels;
}
