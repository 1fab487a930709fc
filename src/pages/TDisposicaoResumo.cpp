#include "TDisposicaoResumo.h"

#include "pages/TAparencia.h"
#include "pages/TModeloPagina.h"
#include "pages/TResumoFabrica.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {
// The design, in pixels of the 1600 × 900 window: the grid's fonts on lines a little taller than its rows.
constexpr double alturaLinha = 56;
constexpr double alturaBarra = 34;
constexpr int pixelsFonte = 32;
constexpr int pixelsTitulo = 24;
constexpr double margem = 8;
/// A number column is never narrower than the grid's total columns, so that numbers stand apart.
constexpr double larguraMinimaNumero = 150;
/// The sector column takes at most this share of the width, the bar at least this one.
constexpr double maximoSetor = 0.34;
constexpr double minimoBarra = 0.22;

int pixels(double valor)
{
    return std::max(1, int(std::floor(valor + 1e-9)));
}

/// Code and '-' always whole, the description elided to what is left of `largura`.
QString textoSetor(const TLinhaResumo& linha, const QFontMetricsF& m, double largura)
{
    if (m.horizontalAdvance(linha.Setor) <= largura)
        return linha.Setor;
    const QString inicio = linha.Codigo + QLatin1Char('-');
    const double resto = largura - m.horizontalAdvance(inicio);
    if (resto <= 0)
        return m.elidedText(linha.Setor, Qt::ElideRight, largura);
    return inicio + m.elidedText(linha.Descricao, Qt::ElideRight, resto);
}

TPares valor(const TLinhaResumo& l, int coluna)
{
    switch (coluna) {
    case TDisposicaoResumo::colunaAtrasados:
        return l.Atrasados;
    case TDisposicaoResumo::colunaHoje:
        return l.Hoje;
    case TDisposicaoResumo::colunaDepois:
        return l.Depois;
    default:
        return l.total();
    }
}

const QString& titulo(int coluna)
{
    static const QString titulos[] = { TResumoFabrica::tituloSetor, TResumoFabrica::tituloAtrasados,
        TResumoFabrica::tituloHoje, TResumoFabrica::tituloDepois, TResumoFabrica::tituloTotal };
    return titulos[coluna];
}
} // namespace

int TDisposicaoResumo::quantidadeLinhas(int tela, int setores) const
{
    return std::clamp(setores - primeiraLinha(tela), 0, LinhasPorTela);
}

int TDisposicaoResumo::inicioColuna(int coluna) const
{
    int x = 0;
    for (int c = 0; c < coluna; ++c)
        x += Larguras[size_t(c)];
    return x;
}

QFont TDisposicaoResumo::fonte(bool negrito) const
{
    return TAparencia::fonte(PixelsFonte, negrito);
}

QFont TDisposicaoResumo::fonteTitulo() const
{
    return TAparencia::fonte(PixelsFonteTitulo, true);
}

TDisposicaoResumo DisporResumo(const TResumoFabrica& resumo, QSize areaCliente)
{
    TDisposicaoResumo d;
    d.Janela = MedirJanela(areaCliente);
    const double e = d.Janela.Escala;
    d.AlturaLinha = pixels(alturaLinha * e);
    d.AlturaBarra = pixels(alturaBarra * e);
    d.PixelsFonte = pixels(pixelsFonte * e);
    d.PixelsFonteTitulo = pixels(pixelsTitulo * e);
    d.Margem = pixels(margem * e);
    // The titles' line above, the factory's line below every screenful.
    d.LinhasPorTela = std::max(1, d.Janela.AreaGrade.height() / d.AlturaLinha - 2);
    const int linhas = int(resumo.Setores.size());
    d.Telas = std::max(1, (linhas + d.LinhasPorTela - 1) / d.LinhasPorTela);

    const QFontMetricsF comum(d.fonte());
    const QFontMetricsF negrito(d.fonte(true));
    const QFontMetricsF titulos(d.fonteTitulo());
    const double largura = d.Janela.AreaGrade.width();
    const double folga = 2 * d.Margem + 2;

    // Numbers whole: as wide as the widest text of the column, the total line (bold) included.
    double numeros = 0;
    for (int c = TDisposicaoResumo::colunaAtrasados; c <= TDisposicaoResumo::colunaTotal; ++c) {
        double maior = std::max(titulos.horizontalAdvance(titulo(c)),
            negrito.horizontalAdvance(TModeloPagina::FormatarAgrupado(valor(resumo.Fabrica, c))));
        for (const TLinhaResumo& l : resumo.Setores)
            maior = std::max(maior, comum.horizontalAdvance(TModeloPagina::FormatarAgrupado(valor(l, c))));
        d.Larguras[size_t(c)] = int(std::ceil(std::max(maior + folga, larguraMinimaNumero * e)));
        numeros += d.Larguras[size_t(c)];
    }
    double setor = std::max(titulos.horizontalAdvance(titulo(TDisposicaoResumo::colunaSetor)),
        negrito.horizontalAdvance(resumo.Fabrica.Setor));
    for (const TLinhaResumo& l : resumo.Setores)
        setor = std::max(setor, comum.horizontalAdvance(l.Setor));
    const double limite = std::min(largura * maximoSetor, largura - numeros - largura * minimoBarra);
    d.Larguras[TDisposicaoResumo::colunaSetor] = std::max(1, int(std::min(std::ceil(setor + folga), limite)));
    d.Larguras[TDisposicaoResumo::colunaBarra]
        = std::max(0, int(largura) - d.inicioColuna(TDisposicaoResumo::colunaBarra));

    const double texto = d.Larguras[TDisposicaoResumo::colunaSetor] - 2 * d.Margem;
    for (const TLinhaResumo& l : resumo.Setores)
        d.TextosSetores << textoSetor(l, comum, texto);
    d.TextoFabrica = negrito.elidedText(resumo.Fabrica.Setor, Qt::ElideRight, texto);
    return d;
}

QString TextoCabecalhoResumo(int tela, int telas)
{
    return telas > 1 ? QStringLiteral("RESUMO (%1/%2)").arg(tela).arg(telas) : QStringLiteral("RESUMO");
}
