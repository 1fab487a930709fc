#include "TDisposicaoResumo.h"

#include "pages/TAparencia.h"
#include "pages/TLegibilidade.h"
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
/// What the bar keeps at the least when the numbers and codes of large type need the rest.
constexpr double barraMinima = 0.08;
/// A summary of one screenful grows to at most this times the window's scale, as a page does.
constexpr double ampliacaoMaxima = 2;

// Rounds down to whole pixels, at least 1. The 1e-9 keeps a product such as 55.9999999999, whole
// but for floating-point error, at 56 instead of 55.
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
    // When not even the code and '-' fit, the whole text is elided instead.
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

// Indexed by the column constants, so the order must follow colunaSetor to colunaTotal. The bar
// has no entry and must not be asked for.
const QString& titulo(int coluna)
{
    static const QString titulos[] = { TResumoFabrica::tituloSetor, TResumoFabrica::tituloAtrasados,
        TResumoFabrica::tituloHoje, TResumoFabrica::tituloDepois, TResumoFabrica::tituloTotal };
    return titulos[coluna];
}
} // namespace

// The last screenful gets the remainder and one past the end gets 0: with 12 lines per screenful
// and 30 sectors, screenful 3 shows 30 - 24 = 6.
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

namespace {
/// The summary at scale `e`: fonts, lines and columns. Whether its numbers leave the sector and the bar
/// their room, and whether `linhas` lines fit the grid area at the lines' own height.
struct TMedidaResumo
{
    TDisposicaoResumo d;
    bool cabeLargura = true;
    bool cabeAltura = true;
    /// How many of the sector column's texts (the sectors', the total line's) show whole.
    int inteiros = 0;
};

TMedidaResumo medirResumo(
    const TResumoFabrica& resumo, const TMedidasJanela& janela, double e, int linhas, int pixelsTituloMinimo)
{
    TMedidaResumo m;
    TDisposicaoResumo& d = m.d;
    d.Janela = janela;
    d.AlturaLinha = pixels(alturaLinha * e);
    d.AlturaBarra = pixels(alturaBarra * e);
    d.PixelsFonte = pixels(pixelsFonte * e);
    d.PixelsFonteTitulo = std::max(pixels(pixelsTitulo * e), pixelsTituloMinimo);
    d.Margem = pixels(margem * e);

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
        // The least width keeps numbers apart at the window's scale; larger type needs no more room between.
        d.Larguras[size_t(c)]
            = int(std::ceil(std::max(maior + folga, larguraMinimaNumero * std::min(e, janela.Escala))));
        numeros += d.Larguras[size_t(c)];
    }
    // The sectors' codes are never elided: the numbers leave room for them and a short bar.
    double codigos = 0;
    for (const TLinhaResumo& l : resumo.Setores)
        codigos = std::max(codigos, comum.horizontalAdvance(l.Codigo + QStringLiteral("-\u2026")));
    codigos = std::ceil(codigos + folga);
    m.cabeLargura = numeros + codigos <= largura * (1 - barraMinima);
    double setor = std::max(titulos.horizontalAdvance(titulo(TDisposicaoResumo::colunaSetor)),
        negrito.horizontalAdvance(resumo.Fabrica.Setor));
    for (const TLinhaResumo& l : resumo.Setores)
        setor = std::max(setor, comum.horizontalAdvance(l.Setor));
    const double limite = std::max(std::min(codigos, largura - numeros),
        std::min(largura * maximoSetor, largura - numeros - largura * minimoBarra));
    d.Larguras[TDisposicaoResumo::colunaSetor] = std::max(1, int(std::min(std::ceil(setor + folga), limite)));
    const double texto = d.Larguras[TDisposicaoResumo::colunaSetor] - 2 * d.Margem;
    m.inteiros = negrito.horizontalAdvance(resumo.Fabrica.Setor) <= texto ? 1 : 0;
    for (const TLinhaResumo& l : resumo.Setores)
        m.inteiros += comum.horizontalAdvance(l.Setor) <= texto ? 1 : 0;
    d.Larguras[TDisposicaoResumo::colunaBarra]
        = std::max(0, int(largura) - d.inicioColuna(TDisposicaoResumo::colunaBarra));
    m.cabeAltura = linhas * d.AlturaLinha <= d.Janela.AreaGrade.height();
    return m;
}
} // namespace

TDisposicaoResumo DisporResumo(const TResumoFabrica& resumo, QSize areaCliente, double alturaMaiuscula)
{
    const TMedidasJanela janela = MedirJanela(areaCliente, alturaMaiuscula);
    // The titles' line above, the factory's line below every screenful.
    const int linhas = int(resumo.Setores.size()) + 2;
    // Never below the window's scale, nor below the one whose capitals its readers need (the total line is bold).
    double e = janela.Escala;
    const int tituloMinimo = alturaMaiuscula > 0 ? TLegibilidade::PixelsFonte(alturaMaiuscula, true) : 1;
    if (alturaMaiuscula > 0)
        e = std::max({ e, double(TLegibilidade::PixelsFonte(alturaMaiuscula)) / pixelsFonte,
            double(TLegibilidade::PixelsFonte(alturaMaiuscula, true)) / pixelsFonte });
    TMedidaResumo m = medirResumo(resumo, janela, e, linhas, tituloMinimo);
    // Numbers too wide for the screen at the distance's size: the largest size at which they are whole.
    for (double menor = e * 0.97; !m.cabeLargura && menor >= janela.Escala; menor *= 0.97)
        m = medirResumo(resumo, janela, e = menor, linhas, tituloMinimo);
    if (m.cabeAltura && m.cabeLargura) {
        // One screenful: it grows, as a small page does, up to twice the window's scale, and its lines share
        // whatever height is left.
        double cabe = e;
        double naoCabe = std::max(ampliacaoMaxima * janela.Escala, e);
        // Growing never elides a sector's text that was whole.
        const int inteiros = m.inteiros;
        const auto cabeEm = [&](double escala) {
            const TMedidaResumo t = medirResumo(resumo, janela, escala, linhas, tituloMinimo);
            return t.cabeAltura && t.cabeLargura && t.inteiros >= inteiros;
        };
        if (naoCabe > cabe && cabeEm(naoCabe))
            cabe = naoCabe;
        else
            while (naoCabe - cabe > 1e-3) {
                const double meio = (cabe + naoCabe) / 2;
                (cabeEm(meio) ? cabe : naoCabe) = meio;
            }
        m = medirResumo(resumo, janela, cabe, linhas, tituloMinimo);
        TDisposicaoResumo& d = m.d;
        const int altura = std::min(d.Janela.AreaGrade.height() / linhas, d.AlturaLinha * 2);
        d.AlturaBarra = std::max(d.AlturaBarra, int(altura * alturaBarra / alturaLinha));
        d.AlturaLinha = std::max(d.AlturaLinha, altura);
    }
    TDisposicaoResumo& d = m.d;
    d.LinhasPorTela = std::max(1, d.Janela.AreaGrade.height() / d.AlturaLinha - 2);
    d.Telas = std::max(1, (int(resumo.Setores.size()) + d.LinhasPorTela - 1) / d.LinhasPorTela);
    const QFontMetricsF comum(d.fonte());
    const QFontMetricsF negrito(d.fonte(true));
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
